#pragma once

#include "common/widgets/hvpixmapsprite.h"

#include <QColor>
#include <QPixmap>
#include <QString>

// A clickable picture with hover and pressed pictures, an optional label
// drawn by the text engine and toggle behaviour. It reports through its
// container's button signals: the element index and the button id.
class HVButtonSprite : public HVPixmapSprite
{
public:
    static constexpr int kRtti = 1005;

    HVButtonSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);
    ~HVButtonSprite() override;

    int rtti() const override { return kRtti; }
    void mousePress(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void render() override;
    // The pressed and hover pictures follow the state.
    void setSelected(bool selected) override;
    void setFocused(bool focused) override;

    // "<base>", "<base>_over" and "<base>_down" of the kind; the item takes
    // the normal picture's size.
    void loadPixmaps(const QString& base, int kind);
    void setButtonID(int id) { mButtonID = id; }
    int buttonID() const { return mButtonID; }
    void setToggleButton(bool toggle) { mToggleButton = toggle; }
    void setToggled(bool toggled);
    bool isToggled() const { return mToggled; }
    void setText(const QString& text);
    void setTextFlags(int flags);
    void setPointSize(int pointSize);
    void setFontId(int fontId);

private:
    void changed();

    QPixmap mNormal;
    QPixmap mHover;
    QPixmap mPressed;
    int mButtonID = 0;
    QString mText;
    QColor mTextColor = Qt::black;
    int mTextFlags = 0;
    int mPointSize = 11;
    int mFontId = 1;
    bool mToggled = false;
    bool mToggleButton = false;
    int mPressedButtons = 0;
};
