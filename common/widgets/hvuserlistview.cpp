/*
 * Lists accounts as rows and offers the actions on a user by menu and double click. A map from
 * account id to row lets an update find its row again, so each account has one row, and clear()
 * empties the map together with the tree. A right click builds a menu whose entries carry the
 * account id; the choice comes back to itemSelected(), which sends a command to the server or
 * opens a match. Account, buddy and lobby data are looked up by id each time and not kept here.
 */
#include "common/widgets/hvuserlistview.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/account/serverqualifiedid.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/lobby.h"
#include "common/networking/account_command/accountcommand_getaccountinfo.h"
#include "common/networking/lobby_command/lobbycommand_addignore.h"
#include "common/networking/lobby_command/lobbycommand_asktojoinguild.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/sort/sortcriteria.h"
#include "common/sort/sortservice.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvuserlistviewitem.h"

#include <QContextMenuEvent>
#include <QHeaderView>

#include <memory>

namespace {

constexpr int kPortraitFontSize = 12;
constexpr int kLeagueStatus = 8;
constexpr int kOnlineStatus = 2;
// The sortable category of a lobby's matches.
constexpr int32_t kMatchCategory = 2;
const char* const kGuestGroup = "ConventionGuest";

// A null account counts as no guest, so callers that need an account have to test for it
// themselves.
bool isGuest(const Account* account)
{
    return account && account->isInGroup(kGuestGroup);
}

} // namespace

HVUserListView::HVUserListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : HVListView(parent, name, flags)
{
}

// Sets up the look and the columns. The header gets one blank label for each of the status icon
// and the portrait that is switched on, then the name: with both on the name is column 2, with
// neither it is column 0.
void HVUserListView::applyFontSize()
{
    if (HVStyle* style = HVStyle::instance()) {
        style->polishUserListView(this);
        style->polishWidget(this);
    }
    HVListView::applyFontSize();
    // Comes after the style and the base class have set their fonts, so the fixed size wins in a
    // list with portraits.
    if (mShowPortrait) {
        QFont shown = font();
        shown.setPointSize(kPortraitFontSize);
        setFont(shown);
    }
    QStringList labels;
    if (mShowStatusIcon)
        labels.append(" ");
    if (mShowPortrait)
        labels.append(" ");
    labels.append(tr("Username"));
    setHeaderLabels(labels);
    header()->setStretchLastSection(true);
    // Rows keep the order in which they were inserted, which setAccounts() relies on.
    setSortingEnabled(false);
    setRootIsDecorated(false);
    // This method can run more than once on the same list. Without the unique connection each run
    // would add another one, and a double click would send its request several times.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &HVUserListView::userListDoubleClick, Qt::UniqueConnection);
}

// With portraits the font stays at 12 points, so the list must not follow the font size setting.
bool HVUserListView::isFontSizeFollowed() const
{
    return !mShowPortrait && HVListView::isFontSizeFollowed();
}

HVUserListViewItem* HVUserListView::rowOfAccount(int accountId) const
{
    const auto found = mAccountRows.find(accountId);
    return found == mAccountRows.end() ? nullptr : found->second;
}

// Finds the account's row or makes an empty one at the top. It does not check that the account
// exists; updateAccount() does that first.
HVUserListViewItem* HVUserListView::itemForAccount(int accountId)
{
    HVUserListViewItem* row = rowOfAccount(accountId);
    if (!row) {
        row = new HVUserListViewItem();
        // The tree takes ownership of the row; the map only borrows the pointer.
        insertTopLevelItem(0, row);
        mAccountRows[accountId] = row;
    }
    return row;
}

void HVUserListView::updateAccount(int accountId)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    // An unknown account gets no row, and a row it already has stays as it was.
    if (!account)
        return;
    HVUserListViewItem* row = itemForAccount(accountId);
    if (HVStyle* style = HVStyle::instance())
        style->fillUserListItem(row, accountId, this);
    else
        row->setText(nameColumn(), QString::fromStdString(account->getDisplayName()));
    // After the style's fill, so that another server's rows stay grey.
    row->setAccountID(accountId);
}

// Adds or refreshes the rows of the given accounts, ordered by list category and then by
// lower-case name. It does not clear the list: rows of accounts not named here stay, and an
// account that already has a row is refreshed in place without moving. A caller that wants exactly
// this order calls clear() first.
void HVUserListView::setAccounts(const std::vector<int>& accountIds)
{
    SortableList accounts;
    for (int id : accountIds) {
        // Ids without a registered account are dropped here, so the sort sees no null pointers.
        if (Account* account = AccountRegistry::instance()->find(id))
            accounts.push_back(account);
    }
    SortCriteria rank;
    rank.setPropertyKey(Account::kListCategoryKey);
    rank.setDirection(1);
    SortCriteria name;
    name.setPropertyKey(Account::kLowerCaseNameKey);
    name.setDirection(1);
    SortableList sorted;
    // When sorting fails the accounts appear in the order they were passed in.
    if (!SortService::instance()->sort(accounts, sorted, {&rank, &name}))
        sorted = accounts;
    // Each row goes on top: the last first.
    for (auto each = sorted.rbegin(); each != sorted.rend(); ++each)
        updateAccount(static_cast<Account*>(*each)->getID());
}

// The map is emptied along with the rows, since a pointer left in it would lead the next update of
// that account to a row that is gone.
void HVUserListView::clear()
{
    mAccountRows.clear();
    HVListView::clear();
}

void HVUserListView::contextMenuEvent(QContextMenuEvent* event)
{
    // itemAt() expects viewport coordinates, while the menu opens at the global position, so both
    // are derived from the global one.
    userListRightClick(itemAt(viewport()->mapFromGlobal(event->globalPos())), event->globalPos());
}

void HVUserListView::userListRightClick(QTreeWidgetItem* item, const QPoint& position)
{
    // A click on the empty area below the rows has no item and opens no menu.
    if (!item)
        return;
    // The type proves that the item is a user row, which the static cast below depends on.
    if (item->type() != QTreeWidgetItem::UserType + HVUserListViewItem::kRtti) {
        qWarning("HVUserListView::userListRightClick(): Got an invalid item.");
        return;
    }
    // createUserMenu() hands over ownership. The menu is also a child of the list, so without this
    // pointer each right click would leave another one behind until the list is destroyed.
    std::unique_ptr<HVPopupMenu> menu(createUserMenu(static_cast<HVUserListViewItem*>(item)->accountID()));
    menu->exec(position);
}

// Builds the menu for one account, which the caller must delete. Every entry is present each time;
// one that does not apply is disabled rather than left out. The account, the user's own account
// and the lobby may each be null, so the conditions test them before use.
HVPopupMenu* HVUserListView::createUserMenu(int accountId)
{
    ClientApplication* application = ClientApplication::instance();
    const Account* account = AccountRegistry::instance()->find(accountId);
    const Account* me = application->getCurrentAccount();
    const bool own = accountId == HVSettings::getAccountID();
    const int server = getServerNumber(accountId);
    // Server number 0 counts as the user's own server.
    const bool sameServer = server == 0 || server == application->getServerRegion();
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId);
    LobbyService* service = LobbyService::instance();
    // Changes only the label of the challenge entry; whether it can be chosen is decided
    // separately below.
    const bool tiebreaker = lobby && application->getLeagueID() != 0 && !own && lobby->isTiebreakerChallenge(accountId);
    const bool buddy = service->isBuddy(accountId);
    const bool ignored = service->isIgnored(accountId);

    auto* menu = new HVPopupMenu(this, "userListPopup");
    // The conditions are evaluated once, as the menu is built. Observing is looked up without
    // messages, because merely opening the menu should not report why a match cannot be watched.
    // Joining a hosted game is disabled in every case, while "Get Info" is open even for the
    // user's own account.
    const struct
    {
        int id;
        QString text;
        bool enabled;
    } entries[] = {
        {kChallenge, tiebreaker ? tr("Challenge (Tiebreaker)") : tr("Challenge"),
         application->getLeagueID() != 0 && account && account->getStatus() == kLeagueStatus && lobby &&
             lobby->isLeague() && !own},
        {kJoinHosted, tr("Join Hosted Game"), false},
        {kObserve, tr("Observe Match"), matchOfAccount(accountId, false) != 0},
        {kTrade, tr("Trade"),
         mLobbyId == 3 && !own && !(sMainWindow && sMainWindow->isTradePartner(accountId)) && account &&
             account->getStatus() == kOnlineStatus && !isGuest(account) && !isGuest(me)},
        {kBuddy, buddy ? tr("Remove From Buddy List") : tr("Add to Buddy List"), !own},
        {kIgnore, ignored ? tr("UnIgnore") : tr("Ignore"), !own},
        {kGuildInvite, tr("Invite to Guild"),
         !own && sameServer && account && me && me->getGuildID() != 0 && me->isGuildOfficer() &&
             account->getGuildID() == 0 && account->getStatus() == kOnlineStatus},
        {kGetInfo, tr("Get Info"), true},
    };
    for (const auto& entry : entries) {
        // The account id travels with the entry as its parameter, so itemSelected() learns whom
        // the choice concerns without asking which row is selected.
        menu->insertItem(entry.text, entry.id, false, accountId);
        menu->setItemEnabled(entry.id, entry.enabled);
    }
    connect(menu, &HVPopupMenu::activatedWithParameter, this, &HVUserListView::itemSelected);
    return menu;
}

// Carries out a menu choice. Actions aimed at another user are skipped for the user's own account,
// even though the menu already disables them there; observing and account info have no such limit.
void HVUserListView::itemSelected(int entry, int accountId)
{
    ClientApplication* application = ClientApplication::instance();
    const int own = HVSettings::getAccountID();
    const bool forOwn = accountId == own;
    switch (entry) {
    case kChallenge:
        if (!forOwn) {
            LobbyCommand_ChallengeLeaguePlayer challenge;
            challenge.setAccountID(own);
            challenge.setChallengedAccountID(accountId);
            challenge.setLeagueID(application->getLeagueID());
            application->sendCommand(&challenge);
        }
        break;
    case kTrade:
        if (!forOwn) {
            TradeCommand_IssueTradeRequest request;
            request.setIssueToAccountID(accountId);
            request.setGroupID(application->getLobbyGroupID());
            application->sendCommand(&request);
        }
        break;
    case kBuddy:
        if (!forOwn)
            toggleBuddy(accountId);
        break;
    case kIgnore:
        if (!forOwn)
            toggleIgnore(accountId);
        break;
    case kGuildInvite:
        if (!forOwn) {
            LobbyCommand_AskToJoinGuild invite;
            invite.setAccountID(own);
            invite.setTargetAccountID(accountId);
            const Account* me = application->getCurrentAccount();
            // The current account is fetched anew and may be null, in which case the guild id is
            // 0.
            invite.setGuildID(me ? me->getGuildID() : 0);
            application->sendCommand(&invite);
        }
        break;
    case kGetInfo:
        sendAccountInfo(accountId);
        break;
    case kObserve:
        observeMatchOf(accountId);
        break;
    // These ids are accepted without an action, so that they do not reach the warning below.
    case 1:
    case kJoinHosted:
        break;
    default:
        qWarning("Unknown option selected in chat panel: %d", entry);
        break;
    }
}

// Returns the group id of the match the account is in if the user may observe it, else 0. The
// result is also 0 when the main window shows another screen than the lobby or the list's lobby is
// unknown. With showMessages false it serves as a silent test for the menu; observeMatchOf()
// passes true.
int HVUserListView::matchOfAccount(int accountId, bool showMessages) const
{
    const HVLobbyScreen* screen = shownLobbyScreen();
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId);
    if (!screen || !lobby)
        return 0;
    SortableList matches;
    lobby->getChildSortables(kMatchCategory, matches);
    for (Sortable* each : matches) {
        const auto* match = dynamic_cast<const Lobby*>(each);
        // Children that are not lobbies are skipped, as are matches without the account.
        if (!match || !match->hasMember(accountId))
            continue;
        // The user observes: the check is the user's, not the member's.
        const int matchId = match->getGroupID();
        // The first match with the account decides: if it may not be observed the result is 0, and
        // later matches are not tried.
        return screen->canObserve(matchId, HVSettings::getAccountID(), showMessages) ? matchId : 0;
    }
    return 0;
}

void HVUserListView::observeMatchOf(int accountId)
{
    // Looked up again instead of being remembered from the menu, as the match may have ended while
    // the menu was open; the result is then 0 and nothing is opened.
    const int matchId = matchOfAccount(accountId, true);
    if (HVLobbyScreen* screen = shownLobbyScreen(); screen && matchId != 0)
        screen->observeMatch(matchId);
}

HVLobbyScreen* HVUserListView::shownLobbyScreen()
{
    // The cast gives null when the current screen is of another kind, so callers have to handle
    // null even while a main window exists.
    return sMainWindow ? qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen()) : nullptr;
}

void HVUserListView::toggleBuddy(int accountId)
{
    const int own = HVSettings::getAccountID();
    // Decided by the state at this moment, not by the menu's label: if the buddy list changed
    // while the menu was open, the choice does the opposite of what it said. Only a request is
    // sent; no row is touched here.
    if (LobbyService::instance()->isBuddy(accountId)) {
        LobbyCommand_RemoveBuddies remove;
        remove.setAccountID(own);
        // Removing takes a list of ids, here with a single one, while adding names one target.
        remove.setAccountIDs({accountId});
        ClientApplication::instance()->sendCommand(&remove);
    } else {
        LobbyCommand_RequestAddBuddy add;
        add.setAccountID(own);
        add.setTargetUserID(accountId);
        ClientApplication::instance()->sendCommand(&add);
    }
}

void HVUserListView::toggleIgnore(int accountId)
{
    const int own = HVSettings::getAccountID();
    // Works like toggleBuddy(), except that both commands take a list of ids.
    if (LobbyService::instance()->isIgnored(accountId)) {
        LobbyCommand_RemoveIgnore remove;
        remove.setAccountID(own);
        remove.setAccountIDs({accountId});
        ClientApplication::instance()->sendCommand(&remove);
    } else {
        LobbyCommand_AddIgnore add;
        add.setAccountID(own);
        add.setAccountIDs({accountId});
        ClientApplication::instance()->sendCommand(&add);
    }
}

void HVUserListView::userListDoubleClick(QTreeWidgetItem* item)
{
    // The same type test as for the right click guards the cast, but another kind of item is
    // ignored without a warning.
    if (item && item->type() == QTreeWidgetItem::UserType + HVUserListViewItem::kRtti)
        sendAccountInfo(static_cast<HVUserListViewItem*>(item)->accountID());
}

// Shared by the double click and the menu's "Get Info", so both send the same request, with the
// user's present lobby group.
void HVUserListView::sendAccountInfo(int accountId)
{
    AccountCommand_GetAccountInfo info;
    info.setAccountID(accountId);
    info.setGroupID(ClientApplication::instance()->getLobbyGroupID());
    ClientApplication::instance()->sendCommand(&info);
}

#include "moc_hvuserlistview.cpp"
