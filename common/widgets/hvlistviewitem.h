#pragma once

#include <QColor>
#include <QTreeWidgetItem>

// A row of the skinned list views with its own text and background colours
// in every column and an optional fixed height. Its type is UserType plus
// its run-time type number (1011; the game's rows pass their own).
class HVListViewItem : public QTreeWidgetItem
{
public:
    static constexpr int kRtti = 1011;

    explicit HVListViewItem(int rtti = kRtti) : QTreeWidgetItem(UserType + rtti) {}
    explicit HVListViewItem(QTreeWidget* parent, int rtti = kRtti) : QTreeWidgetItem(parent, UserType + rtti) {}
    explicit HVListViewItem(QTreeWidgetItem* parent, int rtti = kRtti) : QTreeWidgetItem(parent, UserType + rtti) {}

    int rtti() const { return type() - UserType; }

    void setTextColor(const QColor& colour);
    void setBackgroundColor(const QColor& colour);
    QColor textColor() const { return mTextColor; }
    QColor backgroundColor() const { return mBackgroundColor; }
    // Every column of the row is this high; 0 leaves the height to the view.
    void setFixedHeight(int height);
    int fixedHeight() const { return mFixedHeight; }

    // The colours, and the fixed height as the size hint.
    QVariant data(int column, int role) const override;

private:
    QColor mTextColor = Qt::black;
    QColor mBackgroundColor = Qt::white;
    int mFixedHeight = 0;
};
