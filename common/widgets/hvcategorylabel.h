#pragma once

#include "common/widgets/hvlabel.h"

#include <QPixmap>
#include <QString>

// A tile of a category list, 370 by 114 pixels: icon, title, divider and
// description on the skin's overlay frame, rendered once into a pixmap.
class HVCategoryLabel : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kWidth = 370;
    static constexpr int kHeight = 114;
    static constexpr int kTitlePointSize = 16;
    static constexpr int kTitleFontId = 2;

    HVCategoryLabel(QWidget* parent, const char* name);

    void setCategoryId(int id) { mCategoryId = id; }
    int categoryId() const { return mCategoryId; }
    void setTitle(const QString& title) { mTitle = title; }
    const QString& title() const { return mTitle; }
    void setDescription(const QString& description) { mDescription = description; }
    const QString& description() const { return mDescription; }
    // The named picture of the kind as the icon.
    void setIcon(const QString& name, int kind);
    // Takes the category's id as the label's and renders.
    void refresh();
    // A change of selection renders again.
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    // Where the title is written, on one line beside the icon.
    QRect titleRect() const;

protected:
    void render();
    void paintEvent(QPaintEvent* event) override;
    // A tile enabled or disabled once rendered renders again: it would
    // otherwise keep the look of its former state, greyed while it can be
    // chosen, or choosable while a click on it chooses nothing.
    void changeEvent(QEvent* event) override;

private:
    int mCategoryId = 0;
    bool mSelected = false;
    QString mTitle;
    QString mDescription;
    QPixmap mIcon;
    QPixmap mBuffer;
};
