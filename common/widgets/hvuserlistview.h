#pragma once

#include "common/widgets/hvlistview.h"

#include <map>
#include <vector>

class HVLobbyScreen;
class HVPopupMenu;
class HVUserListViewItem;

// The list of lobby users, one row per account, staff and buddies first. The
// style fills its rows and reads its display flags; a right click offers the
// actions on a user (challenge, trade, buddy and ignore lists, guild
// invitation, information), a double click asks for the user's information.
class HVUserListView : public HVListView
{
    Q_OBJECT

public:
    // The entries of the right-click menu.
    enum MenuEntry
    {
        kChallenge = 2,
        kJoinHosted = 3,
        kObserve = 4,
        kTrade = 5,
        kBuddy = 6,
        kIgnore = 7,
        kGuildInvite = 8,
        kGetInfo = 9,
    };

    explicit HVUserListView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    int lobbyId() const { return mLobbyId; }
    void setLobbyId(int lobbyId) { mLobbyId = lobbyId; }
    // The style colours names by online status.
    bool showsStatusColours() const { return mShowStatusColours; }
    void setShowStatusColours(bool show) { mShowStatusColours = show; }
    // The first column holds the account's status icon.
    bool showsStatusIcon() const { return mShowStatusIcon; }
    void setShowStatusIcon(bool show) { mShowStatusIcon = show; }
    // A column with the account's portrait (24 x 24) before the name.
    bool showsPortrait() const { return mShowPortrait; }
    void setShowPortrait(bool show) { mShowPortrait = show; }
    // The column of the user's name: after the icon and portrait columns.
    int nameColumn() const { return (mShowStatusIcon ? 1 : 0) + (mShowPortrait ? 1 : 0); }

    // Sets the list up once its flags are set: the style's hooks, the list
    // view's set-up, the icon and portrait columns when shown, then
    // "Username"; the rows keep the order they are added in.
    void applyFontSize() override;
    // The portrait column keeps its own font size.
    bool isFontSizeFollowed() const override;
    // The account's row, made on top when it has none, filled anew; nothing
    // for an account the registry does not know.
    virtual void updateAccount(int accountId);
    // Rows for the known accounts, in rank order (list rank, then name).
    virtual void setAccounts(const std::vector<int>& accountIds);
    // Removes every row.
    void clear();
    // The account's row, or null.
    HVUserListViewItem* rowOfAccount(int accountId) const;

    // The match of the list's lobby that the account is in, when the lobby
    // screen is shown and lets the user observe it; else 0.
    int matchOfAccount(int accountId, bool showMessages) const;

    // The right-click menu of the row's account; the caller owns it.
    HVPopupMenu* createUserMenu(int accountId);

public slots:
    void userListRightClick(QTreeWidgetItem* item, const QPoint& position);
    void userListDoubleClick(QTreeWidgetItem* item);
    void itemSelected(int entry, int accountId);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The row of the account, made on top of the list when missing.
    HVUserListViewItem* itemForAccount(int accountId);

private:
    // The lobby screen when it is the one shown, else null.
    static HVLobbyScreen* shownLobbyScreen();
    // Observes the match of the account, with the reasons when it cannot.
    void observeMatchOf(int accountId);
    void sendAccountInfo(int accountId);
    void toggleBuddy(int accountId);
    void toggleIgnore(int accountId);

    int mLobbyId = 0;
    std::map<int, HVUserListViewItem*> mAccountRows;
    bool mShowStatusColours = true;
    bool mShowStatusIcon = true;
    bool mShowPortrait = false;
};
