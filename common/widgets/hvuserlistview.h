#pragma once

#include "common/widgets/hvlistview.h"

class HVListViewItem;

// The list of lobby users, one row per account. The style fills its rows and
// reads its display flags.
class HVUserListView : public HVListView
{
    Q_OBJECT

public:
    explicit HVUserListView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    int lobbyId() const { return mLobbyId; }
    void setLobbyId(int lobbyId) { mLobbyId = lobbyId; }
    // The style colours names by online status.
    bool showsStatusColours() const { return mShowStatusColours; }
    void setShowStatusColours(bool show) { mShowStatusColours = show; }
    // The first column holds the account's status icon.
    bool showsStatusIcon() const { return mShowStatusIcon; }
    void setShowStatusIcon(bool show) { mShowStatusIcon = show; }

    // Sets the list up once its flags are set: the list view's set-up, the
    // icon column when shown, then "Username"; the rows keep the order they
    // are added in.
    void applyFontSize() override;
    // The account's row, made on top when it has none, filled anew; nothing
    // for an account the registry does not know.
    virtual void updateAccount(int accountId);

protected:
    // The row of the account (its id under Qt::UserRole in column 0), made
    // on top of the list when missing.
    HVListViewItem* itemForAccount(int accountId);

private:
    int mLobbyId = 0;
    bool mShowStatusColours = true;
    bool mShowStatusIcon = true;
};
