/*
 * Keeps the client's view of the lobbies: which are registered by group id, which the user has
 * joined, the buddy and ignore lists, and the adjourned games. Lobbies enter through addLobby and
 * must go through removeLobby before they die, as plain pointers are kept. Entering a room may
 * leave others first, and leaving is refused while an unconfirmed tournament holds the user.
 * Resuming a game runs in two steps: offerResume remembers the match and game, and
 * answerResumeOffer uses them. Actions of the current account are sent to the server, while those
 * of other accounts are only shown.
 */
#include "common/networking/lobbyservice.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_acceptadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace {

// Created by the first call of instance() and set back to null by the destructor.
LobbyService* sInstance = nullptr;

// The top room and the tournament room.
constexpr int32_t kTopGroupID = 1;
constexpr int32_t kTournamentRoomID = 5;
// Rooms of this type stay when a league is entered, as general rooms do.
constexpr int32_t kKeptWithLeagueType = 3;
constexpr int32_t kTournamentIDKey = 4053;

// The match belongs to the tournament under way.
bool isCurrentTournamentMatch(const Lobby& lobby)
{
    // A lobby without the value, or with one that is not an integer, does not count as a match of
    // the tournament.
    ValueData tournamentID;
    return lobby.getSortValue(kTournamentIDKey, tournamentID) && tournamentID.isIntegerValue()
           && tournamentID.getValueAsInteger() == ClientApplication::instance()->getTournamentID();
}

constexpr int32_t kNoticeAction = 2;
constexpr int32_t kResumeQuestionAction = 49;
constexpr int32_t kResumeWithdrawnAction = 50;
constexpr int32_t kOnlineStatus = 2;
constexpr int32_t kAwayStatus = 3;
// The service's reasons for a failed resume.
constexpr int32_t kPlayerNotFoundError = -1;
// These codes are negative because they arrive in the place of an account id; refusalText tells
// the two apart.
constexpr int32_t kPlayerAbsentError = -2;
constexpr int32_t kPlayerInTournamentError = -3;

bool contains(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The account is known and online or away.
bool isAvailable(int32_t accountID)
{
    const Account* account = AccountRegistry::instance()->find(accountID);
    return account && (account->getStatus() == kOnlineStatus || account->getStatus() == kAwayStatus);
}

// Translates the pattern with its placeholders still in it; callers fill them in afterwards, so
// the lookup key stays constant.
QString resumeText(const char* text)
{
    return QCoreApplication::translate("Resume", text);
}

// A notice line in the current lobby's chat.
void postNotice(const std::string& text)
{
    ClientApplication* application = ClientApplication::instance();
    application->postAction(kNoticeAction, application->getLobbyGroupID(), text);
}

void postNotice(const QString& text)
{
    postNotice(text.toStdString());
}

// What the user hears of a refused resume; empty when nothing is said.
QString refusalText(int32_t answeringAccountID, const QString& match)
{
    // The order matters: the user's own id first, then a known account, and only then the error
    // codes. An unlisted negative value such as -7 gives the unknown error text with that number,
    // while an unregistered id such as 42 gives an empty string.
    if (answeringAccountID == ClientApplication::instance()->getCurrentAccountID())
        return resumeText("You decline to resume match: %1").arg(match);
    // Both values go into a single arg call, so a display name that happens to contain %2 is not
    // itself filled in.
    if (const Account* account = AccountRegistry::instance()->find(answeringAccountID))
        return resumeText("%1 declines to resume match: %2").arg(QString::fromStdString(account->getDisplayName()), match);
    switch (answeringAccountID) {
    case kPlayerNotFoundError:
        return resumeText("Couldn't get one of the players for Match %1").arg(match);
    case kPlayerAbsentError:
        return resumeText("One of the players for Match %1 is not in this lobby.").arg(match);
    case kPlayerInTournamentError:
        return resumeText("One of the players for Match %1 is in a tournament.").arg(match);
    default:
        if (answeringAccountID < 0)
            return resumeText("An unknown error (%1) has occurred.").arg(answeringAccountID);
        return {};
    }
}

} // namespace

LobbyService* LobbyService::instance()
{
    if (!sInstance)
        sInstance = new LobbyService;
    return sInstance;
}

void LobbyService::destroyInstance()
{
    // The pointer is not cleared here because the destructor does it. Deleting null does nothing,
    // so a call without an instance is harmless, and a later instance() builds a new service.
    delete sInstance;
}

LobbyService::~LobbyService()
{
    // The comparison keeps the destruction of some other LobbyService object from clearing the
    // shared pointer.
    if (sInstance == this)
        sInstance = nullptr;
}

void LobbyService::addLobby(Lobby* lobby)
{
    hv_assert(lobby);
    // A group id that is already present keeps its first lobby, since emplace does not overwrite.
    mLobbies.emplace(lobby->getGroupID(), lobby);
}

void LobbyService::removeLobby(Lobby* lobby)
{
    hv_assert(lobby);
    const auto found = mLobbies.find(lobby->getGroupID());
    // Only the registered lobby leaves: a second lobby of the same group id
    // (never registered, addLobby keeps the first) going away must not drop
    // the entry of the first, which would then be unreachable.
    if (found == mLobbies.end() || found->second != lobby)
        return;
    mLobbies.erase(found);
    const auto joined = std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), lobby->getGroupID());
    if (joined != mJoinedLobbies.end())
        mJoinedLobbies.erase(joined);
    // The application's joined lobbies point at the lobby; it goes from
    // there too, so that no dangling pointer outlives it.
    if (ClientApplication* application = ClientApplication::existingInstance())
        application->removeJoinedLobby(lobby);
}

// Tries the id as given first, and its normalized form only when that finds nothing. Null means
// that neither is registered.
Lobby* LobbyService::getLobby(ServerQualifiedID groupID) const
{
    auto found = mLobbies.find(groupID);
    if (found == mLobbies.end())
        found = mLobbies.find(normalizeAccountID(groupID));
    return found != mLobbies.end() ? found->second : nullptr;
}

// The registered lobbies and the leave observer stay; only the lists, the joined ids, the
// adjourned games and the pending offer are cleared.
void LobbyService::reset()
{
    mAccountLists.clear();
    mJoinedLobbies.clear();
    mAdjournedGames.clear();
    mPendingOfferMatchID = 0;
    mPendingOfferGameID = 0;
}

// Tells whether entering one lobby means leaving a joined one; a lobby never replaces itself.
bool LobbyService::replaces(const Lobby& entered, const Lobby& joined) const
{
    const int32_t groupID = entered.getGroupID();
    if (joined.getGroupID() == groupID)
        return false;
    // For a league only the type of the joined lobby counts, and the rules below for the top room
    // and for contained groups are not reached.
    if (entered.isLeague())
        return joined.getLobbyType() != Lobby::kGeneralRoomType && joined.getLobbyType() != kKeptWithLeagueType;
    // Entering the tournament room, group 5, keeps a joined tournament.
    if (groupID == kTournamentRoomID && joined.isTournament())
        return false;
    // The top room stays, and so does a lobby that lies inside the entered room: entering group 8
    // keeps a joined lobby whose containing group is 8.
    return joined.getGroupID() != kTopGroupID && joined.getContainingGroupID() != groupID;
}

void LobbyService::enterLobby(int32_t groupID)
{
    const Lobby* entered = getLobby(groupID);
    if (!entered)
        return;
    if (entered->isLeague() || entered->getLobbyType() == Lobby::kGeneralRoomType) {
        // Works on a copy because leaveLobby erases from mJoinedLobbies, which would invalidate
        // the iterators of a loop over the member.
        const std::vector<int32_t> joined = mJoinedLobbies;
        for (const int32_t joinedID : joined) {
            const Lobby* lobby = getLobby(joinedID);
            if (lobby && replaces(*entered, *lobby))
                leaveLobby(joinedID);
        }
    } else if (entered->isMatch() && isCurrentTournamentMatch(*entered)) {
        // Takes back an earlier confirmation, so that leaving this match has to be confirmed anew.
        ClientApplication::instance()->setLeaveConfirmed(false);
    }
    // Keeps each id at most once in the list, so the single erase in leaveLobby is enough.
    if (std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), groupID) == mJoinedLobbies.end())
        mJoinedLobbies.push_back(groupID);
}

// Refuses only while a tournament id is set and the leave is not confirmed. The tournament's
// lobby, the tournament room and a match of the current tournament are then held; other groups may
// be left.
bool LobbyService::tournamentRefusesLeave(int32_t groupID) const
{
    const ClientApplication* application = ClientApplication::instance();
    if (application->getTournamentID() == 0 || application->isLeaveConfirmed())
        return false;
    if (groupID == application->getTournamentLobbyID() || groupID == kTournamentRoomID) {
        logError("tried to leave lobby %d without confirm", groupID);
        return true;
    }
    const Lobby* lobby = getLobby(groupID);
    if (lobby && isCurrentTournamentMatch(*lobby)) {
        logError("tried to leave tournament match without confirm %d", groupID);
        return true;
    }
    return false;
}

void LobbyService::leaveLobby(int32_t groupID)
{
    if (tournamentRefusesLeave(groupID))
        return;
    // The screen of the group goes from the history whether or not the
    // server is told.
    if (mLeaveObserver)
        mLeaveObserver(groupID);
    ClientApplication* application = ClientApplication::instance();
    // Without a current account nothing is sent, and the group stays among the joined ones.
    const Account* me = application->getCurrentAccount();
    if (!me)
        return;
    // The request lives on the stack, so its address is valid only until this function returns.
    LobbyCommand_Leave request;
    request.setAccountID(me->getID());
    request.setGroupID(groupID);
    application->sendCommand(&request);
    const Lobby* lobby = getLobby(groupID);
    if (lobby && lobby->isLeague())
        application->setLeagueID(0);
    // Only the joined entry goes; the lobby itself stays registered until removeLobby.
    const auto joined = std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), groupID);
    if (joined != mJoinedLobbies.end())
        mJoinedLobbies.erase(joined);
}

// Null both for an unknown group and for a lobby that is not a match.
Match* LobbyService::getMatch(ServerQualifiedID groupID) const
{
    return dynamic_cast<Match*>(getLobby(groupID));
}

std::vector<int32_t> LobbyService::getAccountList(int32_t kind) const
{
    const auto found = mAccountLists.find(kind);
    return found == mAccountLists.end() ? std::vector<int32_t>() : found->second;
}

// Searches the stored list in place, without the copy that getAccountList makes and without
// creating a list for an unknown kind.
bool LobbyService::isInAccountList(int32_t kind, int32_t accountID) const
{
    const auto found = mAccountLists.find(kind);
    return found != mAccountLists.end()
           && std::find(found->second.begin(), found->second.end(), accountID) != found->second.end();
}

// Removes the first occurrence only; an id that is not in the list changes nothing.
void LobbyService::removeFromAccountList(int32_t kind, int32_t accountID)
{
    std::vector<int32_t>& list = mAccountLists[kind];
    const auto found = std::find(list.begin(), list.end(), accountID);
    if (found != list.end())
        list.erase(found);
}

std::vector<int32_t> LobbyService::getBuddyList() const
{
    return getAccountList(kBuddyList);
}

void LobbyService::setBuddyList(const std::vector<int32_t>& accountIDs)
{
    mAccountLists[kBuddyList] = accountIDs;
}

std::vector<int32_t> LobbyService::getIgnoreList() const
{
    return getAccountList(kIgnoreList);
}

void LobbyService::setIgnoreList(const std::vector<int32_t>& accountIDs)
{
    mAccountLists[kIgnoreList] = accountIDs;
}

bool LobbyService::isBuddy(int32_t accountID) const
{
    return isInAccountList(kBuddyList, accountID);
}

bool LobbyService::isIgnored(int32_t accountID) const
{
    return isInAccountList(kIgnoreList, accountID);
}

// Appends without looking for the id first, so an id added twice takes two removals before isBuddy
// turns false.
void LobbyService::addBuddy(int32_t accountID)
{
    mAccountLists[kBuddyList].push_back(accountID);
}

void LobbyService::addIgnore(int32_t accountID)
{
    mAccountLists[kIgnoreList].push_back(accountID);
}

void LobbyService::removeBuddy(int32_t accountID)
{
    removeFromAccountList(kBuddyList, accountID);
}

void LobbyService::removeIgnore(int32_t accountID)
{
    removeFromAccountList(kIgnoreList, accountID);
}

void LobbyService::setAdjournedGame(const AdjournedGameKey& key, const std::vector<int32_t>& players)
{
    mAdjournedGames[key] = players;
}

bool LobbyService::removeAdjournedGame(int32_t matchID, int32_t gameID)
{
    return mAdjournedGames.erase({matchID, gameID}) > 0;
}

// An unknown game gets an empty entry by this lookup, which is why the method is not const.
// getRestartableGames passes over such an entry, as no account is among its players.
std::vector<int32_t> LobbyService::getAdjournedGamePlayers(int32_t matchID, int32_t gameID)
{
    return mAdjournedGames[{matchID, gameID}];
}

// Appends to games the ones that the account plays in and whose players are all members of the
// current lobby and online or away. For a game of 7 and 8 asked for account 7, an offline 8 keeps
// it out.
void LobbyService::getRestartableGames(std::vector<AdjournedGameKey>& games, int32_t accountID) const
{
    const Lobby* lobby = ClientApplication::instance()->getLobby();
    if (!lobby)
        return;
    std::vector<int32_t> members;
    lobby->getAllMembers(members);
    for (const auto& [key, players] : mAdjournedGames) {
        const bool allPresent = std::all_of(players.begin(), players.end(),
            [&members](int32_t player) { return contains(members, player) && isAvailable(player); });
        if (contains(players, accountID) && allPresent)
            games.push_back(key);
    }
}

bool LobbyService::announceAdjournedGames(int32_t accountID)
{
    const AccountRegistry* accounts = AccountRegistry::instance();
    const Account* account = accounts->find(accountID);
    std::vector<AdjournedGameKey> games;
    // An unknown account leaves games empty and so returns below, which means account is not null
    // where its name is used.
    if (account)
        getRestartableGames(games, accountID);
    if (games.empty())
        return false;
    const std::string heading = "You have the following Adjourned Games that may be restarted:";
    if (accountID == ClientApplication::instance()->getCurrentAccountID())
        postNotice(heading);
    else
        postNotice(account->getDisplayName() + " has joined this lobby. " + heading);
    for (const AdjournedGameKey& key : games) {
        std::string line = "Match" + std::to_string(key.first) + ": ";
        // The keys were just taken from this map, so at() finds them. For match 12 the line reads
        // "Match12: A and B."
        const std::vector<int32_t>& players = mAdjournedGames.at(key);
        for (size_t i = 0; i < players.size(); ++i)
            line += (i > 0 ? " and " : "") + accounts->getDisplayName(players[i]);
        postNotice(line + ".");
    }
    return true;
}

void LobbyService::deleteAdjournedGame(int32_t matchID, int32_t gameID, int32_t deletingAccountID)
{
    // The local entry goes whoever deletes the game, even when the account is unknown and no
    // notice follows.
    mAdjournedGames.erase({matchID, gameID});
    ClientApplication* application = ClientApplication::instance();
    const std::string match = "Match" + std::to_string(matchID) + ".";
    if (deletingAccountID == application->getCurrentAccountID()) {
        LobbyCommand_DeleteAdjournedGame deletion;
        deletion.setAccountID(deletingAccountID);
        deletion.setMatchID(matchID);
        deletion.setGameID(gameID);
        deletion.setCurrentLobbyID(application->getLobbyGroupID());
        application->sendCommand(&deletion);
        postNotice("You have deleted adjourned game " + match);
    } else if (const Account* account = AccountRegistry::instance()->find(deletingAccountID)) {
        postNotice(account->getDisplayName() + " has deleted adjourned game " + match);
    }
}

void LobbyService::offerResume(int32_t matchID, int32_t gameID, int32_t offeringAccountID)
{
    // Only one offer is remembered; a new one overwrites it, and answerResumeOffer then refers to
    // the new one.
    mPendingOfferMatchID = matchID;
    mPendingOfferGameID = gameID;
    const QString match = QString::fromStdString(formatServerQualifiedID(matchID));
    ClientApplication* application = ClientApplication::instance();
    if (offeringAccountID == application->getCurrentAccountID()) {
        LobbyCommand_OfferAdjournedGame offer;
        offer.setAccountID(offeringAccountID);
        offer.setMatchID(matchID);
        offer.setGameID(gameID);
        offer.setCurrentLobbyID(application->getLobbyGroupID());
        application->sendCommand(&offer);
        postNotice(resumeText("You offer to resume match: %1").arg(match));
        return;
    }
    // From here on the offer comes from somebody else, whose account must be registered because
    // the name is needed for both texts.
    const Account* account = AccountRegistry::instance()->find(offeringAccountID);
    hv_assert(account);
    const QString name = QString::fromStdString(account->getDisplayName());
    application->postAction(kResumeQuestionAction,
        resumeText("%1 has offered to resume Match %2. Would you like Resume this game?").arg(name, match).toStdString());
    postNotice(resumeText("%1 offers to resume match: %2").arg(name, match));
}

// Handles the user's own answer as well as that of others. Only the user's own is sent on, and
// quiet suppresses the notices but not the command.
void LobbyService::answerResumeOffer(int32_t answeringAccountID, bool accept, bool quiet)
{
    ClientApplication* application = ClientApplication::instance();
    const QString match = QString::fromStdString(formatServerQualifiedID(mPendingOfferMatchID));
    if (answeringAccountID == application->getCurrentAccountID()) {
        LobbyCommand_AcceptAdjournedGame answer;
        answer.setAccountID(answeringAccountID);
        answer.setMatchID(mPendingOfferMatchID);
        answer.setGameID(mPendingOfferGameID);
        answer.setCurrentLobbyID(application->getLobbyGroupID());
        answer.setAccept(accept);
        application->sendCommand(&answer);
        if (accept && !quiet)
            postNotice(resumeText("You agree to resume match: %1").arg(match));
    }
    if (accept)
        return;
    // Reached for refusals only, and posted even when quiet, so that just the chat line is left
    // out.
    application->postAction(kResumeWithdrawnAction);
    const QString refusal = quiet ? QString() : refusalText(answeringAccountID, match);
    if (!refusal.isEmpty())
        postNotice(refusal);
}

// Joins the local part of the id and the suffix for its server, in that order.
std::string formatServerQualifiedID(ServerQualifiedID id)
{
    return std::to_string(getLocalID(id)) + getForeignServerSuffix(id);
}
