#pragma once

#include <QTreeWidget>

// The list of lobby users. The style fills its rows and reads its display
// flags.
class HVUserListView : public QTreeWidget
{
    Q_OBJECT

public:
    using QTreeWidget::QTreeWidget;

    // The style colours names by online status.
    bool showsStatusColours() const { return mShowStatusColours; }
    void setShowStatusColours(bool show) { mShowStatusColours = show; }
    // The first column holds the account's status icon.
    bool showsStatusIcon() const { return mShowStatusIcon; }
    void setShowStatusIcon(bool show) { mShowStatusIcon = show; }

private:
    bool mShowStatusColours = true;
    bool mShowStatusIcon = true;
};
