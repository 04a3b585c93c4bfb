/*
 * Exercises the list of users in a lobby: the order and columns of its rows, which popup menu
 * entries are enabled, and the commands that clicks send. The tests put accounts, buddies and
 * lobbies into shared singletons, build a list for a lobby id and read back its rows or its menu.
 * Where a click is tested, the entry is first enabled by hand, so whether an entry is offered and
 * what it sends are checked apart. Outgoing commands collect in mSent, which has to be emptied
 * between cases that count them.
 */
#include "chatfixture.h"
#include "common/networking/account_command/accountcommand_getaccountinfo.h"
#include "common/networking/lobby_command/accountlistcommand.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvuserlistview.h"
#include "common/widgets/hvuserlistviewitem.h"
#include "testsupport/testmainwindow.h"

#include <QHeaderView>

namespace {

// Adds two helpers to the chat fixture: one builds a list with its lobby and display flags set but
// no accounts, the other reads the shown names back.
class UserListTest : public ChatTest
{
protected:
    std::unique_ptr<HVUserListView> list(int lobbyId, bool icon = true, bool portrait = false)
    {
        auto users = std::make_unique<HVUserListView>(nullptr, "userList");
        users->setLobbyId(lobbyId);
        users->setShowStatusIcon(icon);
        users->setShowPortrait(portrait);
        users->applyFontSize();
        return users;
    }

    // Reads the rows from top to bottom, so a comparison checks the order as well as the content.
    // The column is asked for because the icon and portrait columns move the name to the right.
    static QStringList names(const HVUserListView& users)
    {
        QStringList shown;
        for (int row = 0; row < users.topLevelItemCount(); ++row)
            shown.append(users.topLevelItem(row)->text(users.nameColumn()));
        return shown;
    }
};

// Bob comes first as the one buddy although he is given third; the others follow by name without
// regard to case, so "adam" stands before "Ann". A case-sensitive sort would put "Ann" ahead.
// Nothing is registered under 99, so five ids give four rows.
TEST_F(UserListTest, RowsComeInRankOrderAndUnknownAccountsAreSkipped)
{
    AccountRegistry::instance()->findOrCreate(20)->setName("Zoe");
    AccountRegistry::instance()->findOrCreate(21)->setName("adam");
    LobbyService::instance()->setBuddyList({kBob});
    auto users = list(kRoom);
    users->setAccounts({20, 21, kBob, kAnn, 99});
    EXPECT_EQ(names(*users), (QStringList{"Bob", "adam", "Ann", "Zoe"}));
    ASSERT_NE(users->rowOfAccount(kAnn), nullptr);
    EXPECT_EQ(users->rowOfAccount(kAnn)->accountID(), kAnn);
    EXPECT_EQ(users->rowOfAccount(99), nullptr);
    // Updating an account that already has a row must refresh that row and not add a second one.
    users->updateAccount(kAnn);
    EXPECT_EQ(users->topLevelItemCount(), 4);
    users->clear();
    EXPECT_EQ(users->topLevelItemCount(), 0);
    // The lookup by account has to be emptied together with the rows, or it would hand out a
    // deleted item.
    EXPECT_EQ(users->rowOfAccount(kAnn), nullptr);
}

// The name column is the last one and moves with the flags: column 0 without icon and portrait, 1
// with one of them, 2 with both. A list with portraits keeps a font of 12 points instead of
// following the chosen size.
TEST_F(UserListTest, ColumnsFollowTheIconAndPortraitFlags)
{
    const struct
    {
        bool icon;
        bool portrait;
        QStringList headers;
        bool followsFontSize;
    } cases[] = {
        {false, false, {"Username"}, true},
        {true, false, {" ", "Username"}, true},
        {true, true, {" ", " ", "Username"}, false},
        {false, true, {" ", "Username"}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.headers.join("|").toStdString());
        auto users = list(kRoom, each.icon, each.portrait);
        QStringList headers;
        for (int column = 0; column < users->columnCount(); ++column)
            headers.append(users->headerItem()->text(column));
        EXPECT_EQ(headers, each.headers);
        EXPECT_EQ(users->isFontSizeFollowed(), each.followsFontSize);
        users->setAccounts({kAnn});
        EXPECT_EQ(users->topLevelItem(0)->text(users->nameColumn()), "Ann");
        if (each.portrait) {
            EXPECT_EQ(users->font().pointSize(), 12);
        }
    }
}

// The same two accounts are looked at from the league lobby and from the plain room. In lobby 3
// Ann, with status 2, can be asked to trade and Bob, with status 8, can be challenged; in the room
// neither entry is enabled for them. The user's own row leaves nothing but the account
// information.
TEST_F(UserListTest, MenuEntriesAreEnabledByWhoTheRowIs)
{
    auto league = std::make_unique<Lobby>();
    // This group id is the lobby number 3 of the cases below; it ties the list to a lobby of
    // league type.
    league->setGroupID(3);
    league->setLobbyType(Lobby::kLeagueType);
    LobbyService::instance()->addLobby(league.get());
    AccountRegistry::instance()->find(kAnn)->setStatus(2);
    AccountRegistry::instance()->find(kBob)->setStatus(8);
    LobbyService::instance()->setBuddyList({kBob});
    LobbyService::instance()->setIgnoreList({kBob});
    ClientApplication::instance()->setLeagueID(12);
    using Entry = HVUserListView::MenuEntry;
    const struct
    {
        int lobby;
        int account;
        std::vector<int> enabled;
        const char* buddyText;
        const char* ignoreText;
    } cases[] = {
        {3, kMe, {Entry::kGetInfo}, "Add to Buddy List", "Ignore"},
        {3, kAnn, {Entry::kTrade, Entry::kBuddy, Entry::kIgnore, Entry::kGetInfo}, "Add to Buddy List", "Ignore"},
        {kRoom, kAnn, {Entry::kBuddy, Entry::kIgnore, Entry::kGetInfo}, "Add to Buddy List", "Ignore"},
        {3, kBob, {Entry::kChallenge, Entry::kBuddy, Entry::kIgnore, Entry::kGetInfo}, "Remove From Buddy List",
         "UnIgnore"},
        {kRoom, kBob, {Entry::kBuddy, Entry::kIgnore, Entry::kGetInfo}, "Remove From Buddy List", "UnIgnore"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.lobby) + " " + std::to_string(each.account));
        auto users = list(each.lobby);
        // The caller owns the menu that createUserMenu returns, hence the smart pointer around it.
        std::unique_ptr<HVPopupMenu> menu(users->createUserMenu(each.account));
        EXPECT_EQ(menu->objectName(), "userListPopup");
        std::vector<int> enabled;
        // Walks the entry ids from first to last, so the collected ids come out ascending. The
        // expected lists have to be written in that order too, and an entry added outside this
        // range would go unchecked.
        for (int id = Entry::kChallenge; id <= Entry::kGetInfo; ++id)
            if (menu->isItemEnabled(id))
                enabled.push_back(id);
        EXPECT_EQ(enabled, each.enabled);
        EXPECT_EQ(menu->itemWidget(Entry::kBuddy)->text(), each.buddyText);
        EXPECT_EQ(menu->itemWidget(Entry::kIgnore)->text(), each.ignoreText);
        EXPECT_EQ(menu->itemWidget(Entry::kChallenge)->text(), "Challenge");
    }
}

// Trade is offered to an online member of the trade lobby only while no
// session with him is open and neither side is a convention guest.
TEST_F(UserListTest, TheTradeEntryIsRefusedToAnOpenSessionsPartnerAndToGuests)
{
    HVMainWindow* former = sMainWindow;
    auto window = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
    sMainWindow = window.get();
    AccountRegistry::instance()->find(kAnn)->setStatus(2);
    // Replaces the whole list of group names, so passing false also removes the guest mark that an
    // earlier case left on the account.
    const auto setGuest = [](int account, bool guest) {
        ValueData groups;
        groups.ensureStringList();
        if (guest)
            groups.getValueAsStringList().push_back("ConventionGuest");
        AccountRegistry::instance()->find(account)->setProperty(Account::kGroupNamesKey, groups);
    };
    const struct {
        const char* what;
        bool openSession;
        int guest; // 0: nobody
        bool enabled;
    } cases[] = {
        {"nothing in the way", false, 0, true},
        {"a session with Ann is open", true, 0, false},
        {"Ann is a guest", false, kAnn, false},
        {"the user is a guest", false, kMe, false},
    };
    auto users = list(3);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Ends the session of an earlier case first. Without this the session opened in the second
        // case would still refuse the trade in the third and fourth, and the guest check would not
        // be tested at all.
        window->removeTrade(70);
        if (each.openSession)
            window->setTradePartner(70, kAnn);
        for (int account : {kMe, kAnn})
            setGuest(account, account == each.guest);
        std::unique_ptr<HVPopupMenu> menu(users->createUserMenu(kAnn));
        EXPECT_EQ(menu->isItemEnabled(HVUserListView::kTrade), each.enabled);
    }
    // The list has to go while sMainWindow still points to the window it was used with; left to
    // the end of the scope it would be destroyed after the pointer is switched back.
    users.reset();
    sMainWindow = former;
}

TEST_F(UserListTest, ChallengeAndDoubleClickSendTheirCommands)
{
    ClientApplication::instance()->setLeagueID(12);
    ClientApplication::instance()->setLobby(mRoom.get());
    auto users = list(kRoom);
    users->setAccounts({kAnn, kBob});
    users->resize(200, 200);
    users->show();
    std::unique_ptr<HVPopupMenu> menu(users->createUserMenu(kAnn));
    // A disabled entry ignores the click. Ann's challenge entry is not expected to be enabled in
    // this room, so it is switched on to test what the click sends.
    menu->setItemEnabled(HVUserListView::kChallenge, true);
    menu->popup(QPoint(50, 50));
    QTest::mouseClick(menu->itemWidget(HVUserListView::kChallenge), Qt::LeftButton, {}, QPoint(5, 5));
    const auto challenges = sent<LobbyCommand_ChallengeLeaguePlayer>();
    ASSERT_EQ(challenges.size(), 1u);
    // The challenge goes from the user to the row's account and carries the league id set at the
    // top of the test.
    EXPECT_EQ(challenges[0]->getAccountID(), kMe);
    EXPECT_EQ(challenges[0]->getChallengedAccountID(), kAnn);
    EXPECT_EQ(challenges[0]->getLeagueID(), 12);

    const QRect row = users->visualItemRect(users->rowOfAccount(kBob));
    menu->close();
    // A double click follows a press on the same row.
    QTest::mousePress(users->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(users->viewport(), Qt::LeftButton, {}, row.center());
    // The press before the double click is released too: a button left down
    // for the application keeps every later test's tips away.
    QTest::mouseRelease(users->viewport(), Qt::LeftButton, {}, row.center());
    const auto infos = sent<AccountCommand_GetAccountInfo>();
    ASSERT_EQ(infos.size(), 1u);
    // Here the account id names the row that was double-clicked, not the user as in the challenge,
    // and the group is the lobby.
    EXPECT_EQ(infos[0]->getAccountID(), kBob);
    EXPECT_EQ(infos[0]->getGroupID(), kRoom);
}

// The menu's trade entry asks the row's account to trade in the current
// lobby; on one's own row it asks nobody.
TEST_F(UserListTest, TheTradeEntryAsksTheRowsAccountInTheCurrentLobby)
{
    // Without a current lobby the request still goes out, with group id 0. For the user's own row
    // no request is expected, so its group id is not compared.
    const struct {
        int account;
        bool inLobby;
        size_t requests;
        int groupID;
    } cases[] = {
        {kAnn, true, 1, kRoom},
        {kBob, false, 1, 0},
        {kMe, true, 0, 0},
    };
    auto users = list(kRoom);
    users->setAccounts({kAnn, kBob, kMe});
    users->resize(200, 200);
    users->show();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.account);
        // Both branches are needed because the current lobby outlives a case: Bob's case has to
        // clear the one that Ann's case has set.
        if (each.inLobby)
            ClientApplication::instance()->setLobby(mRoom.get());
        else
            ClientApplication::instance()->clearLobbyIfCurrent(mRoom.get());
        mSent.clear();
        std::unique_ptr<HVPopupMenu> menu(users->createUserMenu(each.account));
        menu->setItemEnabled(HVUserListView::kTrade, true);
        menu->popup(QPoint(50, 50));
        QTest::mouseClick(menu->itemWidget(HVUserListView::kTrade), Qt::LeftButton, {}, QPoint(5, 5));
        const auto requests = sent<TradeCommand_IssueTradeRequest>();
        ASSERT_EQ(requests.size(), each.requests);
        // Counts all commands, not just trade requests, so that a click which also sent something
        // else would fail.
        EXPECT_EQ(mSent.size(), each.requests);
        if (each.requests == 1) {
            EXPECT_EQ(requests[0]->getIssueToAccountID(), each.account);
            EXPECT_EQ(requests[0]->getGroupID(), each.groupID);
        }
    }
}

// The buddy and ignore entries send the command that undoes the row's state
// or sets it, from the user for the row's account; the user's own row
// sends nothing. (The guild invitation stays disabled: this client keeps no
// guild of the user.)
TEST_F(UserListTest, TheBuddyAndIgnoreEntriesToggleTheRowsState)
{
    using Entry = HVUserListView::MenuEntry;
    // The expected texts read "class sender: accounts", with 5 for the user and 8 for Ann. The
    // lists are filled so that looking into the wrong one shows: in the second case Ann is ignored
    // but no buddy, in the fourth she is a buddy but not ignored. Bob's presence in a list must
    // not bring his id into the command.
    const struct {
        const char* name;
        int entry;
        int account;
        std::vector<int32_t> buddies;
        std::vector<int32_t> ignored;
        std::vector<std::string> sent;
    } cases[] = {
        {"a buddy", Entry::kBuddy, kAnn, {kAnn}, {}, {"LobbyCommand_RemoveBuddies 5: 8"}},
        {"not a buddy", Entry::kBuddy, kAnn, {kBob}, {kAnn}, {"LobbyCommand_RequestAddBuddy 5: 8"}},
        {"ignored", Entry::kIgnore, kAnn, {kAnn}, {kBob, kAnn}, {"LobbyCommand_RemoveIgnore 5: 8"}},
        {"not ignored", Entry::kIgnore, kAnn, {kAnn}, {kBob}, {"LobbyCommand_AddIgnore 5: 8"}},
        {"the user's own row", Entry::kBuddy, kMe, {}, {}, {}},
        {"the user's own row", Entry::kIgnore, kMe, {}, {}, {}},
    };
    auto users = list(kRoom);
    users->setAccounts({kAnn, kBob, kMe});
    users->resize(200, 200);
    users->show();
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " " + std::to_string(each.entry));
        // The state is set before the menu is created, because the texts of both entries already
        // depend on it.
        LobbyService::instance()->setBuddyList(each.buddies);
        LobbyService::instance()->setIgnoreList(each.ignored);
        mSent.clear();
        std::unique_ptr<HVPopupMenu> menu(users->createUserMenu(each.account));
        menu->setItemEnabled(each.entry, true);
        menu->popup(QPoint(50, 50));
        QTest::mouseClick(menu->itemWidget(each.entry), Qt::LeftButton, {}, QPoint(5, 5));
        std::vector<std::string> sent;
        for (const auto& command : mSent) {
            std::string text = command->getClassName() + " ";
            // The request to add a buddy names a single target and is not an AccountListCommand,
            // so it needs its own branch. A command of another kind leaves just its class name in
            // the text and fails the comparison.
            if (const auto* list = dynamic_cast<const AccountListCommand*>(command.get())) {
                text += std::to_string(list->getAccountID()) + ":";
                for (const int32_t id : list->getAccountIDs())
                    text += " " + std::to_string(id);
            } else if (const auto* request = dynamic_cast<const LobbyCommand_RequestAddBuddy*>(command.get())) {
                text += std::to_string(request->getAccountID()) + ": " + std::to_string(request->getTargetUserID());
            }
            sent.push_back(text);
        }
        EXPECT_EQ(sent, each.sent);
    }
}

// The bits from 29 up hold the server region of an account id: (2 << 29) | 30 is account 30 of
// region 2, foreign to region 1. Ann's small id has no region bits and counts as local. The rows
// are made by setAccounts, so the grey must survive the list's own filling of the row.
TEST_F(UserListTest, ARowOfAnotherServerStaysGreyAfterTheStyleFillsIt)
{
    setServerRegion(1);
    const int foreign = (2 << 29) | 30;
    AccountRegistry::instance()->findOrCreate(foreign)->setName("Far");
    auto users = list(kRoom);
    users->setAccounts({foreign, kAnn});
    EXPECT_EQ(users->rowOfAccount(foreign)->backgroundColor(), QColor("#eeeeee"));
    EXPECT_EQ(users->rowOfAccount(kAnn)->backgroundColor(), QColor(Qt::white));
}

} // namespace
