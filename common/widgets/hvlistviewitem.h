#pragma once

#include <QColor>
#include <QTreeWidgetItem>

// A row of the skinned list views with its own text and background colours.
class HVListViewItem : public QTreeWidgetItem
{
public:
    static constexpr int kRtti = 1011;

    explicit HVListViewItem(QTreeWidget* parent) : QTreeWidgetItem(parent, UserType + kRtti) {}

    // Every column of the row takes the colour.
    void setTextColor(const QColor& colour);
    void setBackgroundColor(const QColor& colour);
    QColor textColor() const { return mTextColor; }
    QColor backgroundColor() const { return mBackgroundColor; }

private:
    QColor mTextColor = Qt::black;
    QColor mBackgroundColor = Qt::white;
};
