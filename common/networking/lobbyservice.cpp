#include "common/networking/lobbyservice.h"

#include "common/account/account.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"

#include <algorithm>

namespace {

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
    ValueData tournamentID;
    return lobby.getSortValue(kTournamentIDKey, tournamentID) && tournamentID.isIntegerValue()
           && tournamentID.getValueAsInteger() == ClientApplication::instance()->getTournamentID();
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
    delete sInstance;
}

LobbyService::~LobbyService()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void LobbyService::addLobby(Lobby* lobby)
{
    hv_assert(lobby);
    mLobbies.emplace(lobby->getGroupID(), lobby);
}

void LobbyService::removeLobby(Lobby* lobby)
{
    hv_assert(lobby);
    const auto found = mLobbies.find(lobby->getGroupID());
    if (found == mLobbies.end() || found->second != lobby)
        return;
    mLobbies.erase(found);
    const auto joined = std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), lobby->getGroupID());
    if (joined != mJoinedLobbies.end())
        mJoinedLobbies.erase(joined);
    if (ClientApplication* application = ClientApplication::existingInstance())
        application->removeJoinedLobby(lobby);
}

Lobby* LobbyService::getLobby(ServerQualifiedID groupID) const
{
    auto found = mLobbies.find(groupID);
    if (found == mLobbies.end())
        found = mLobbies.find(normalizeAccountID(groupID));
    return found != mLobbies.end() ? found->second : nullptr;
}

void LobbyService::reset()
{
    mAccountLists.clear();
    mJoinedLobbies.clear();
}

bool LobbyService::replaces(const Lobby& entered, const Lobby& joined) const
{
    const int32_t groupID = entered.getGroupID();
    if (joined.getGroupID() == groupID)
        return false;
    if (entered.isLeague())
        return joined.getLobbyType() != Lobby::kGeneralRoomType && joined.getLobbyType() != kKeptWithLeagueType;
    if (groupID == kTournamentRoomID && joined.isTournament())
        return false;
    return joined.getGroupID() != kTopGroupID && joined.getContainingGroupID() != groupID;
}

void LobbyService::enterLobby(int32_t groupID)
{
    const Lobby* entered = getLobby(groupID);
    if (!entered)
        return;
    if (entered->isLeague() || entered->getLobbyType() == Lobby::kGeneralRoomType) {
        const std::vector<int32_t> joined = mJoinedLobbies;
        for (const int32_t joinedID : joined) {
            const Lobby* lobby = getLobby(joinedID);
            if (lobby && replaces(*entered, *lobby))
                leaveLobby(joinedID);
        }
    } else if (entered->isMatch() && isCurrentTournamentMatch(*entered)) {
        ClientApplication::instance()->setLeaveConfirmed(false);
    }
    if (std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), groupID) == mJoinedLobbies.end())
        mJoinedLobbies.push_back(groupID);
}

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
    ClientApplication* application = ClientApplication::instance();
    const Account* me = application->getCurrentAccount();
    if (!me)
        return;
    LobbyCommand_Leave request;
    request.setAccountID(me->getID());
    request.setGroupID(groupID);
    application->sendCommand(&request);
    const Lobby* lobby = getLobby(groupID);
    if (lobby && lobby->isLeague())
        application->setLeagueID(0);
    const auto joined = std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), groupID);
    if (joined != mJoinedLobbies.end())
        mJoinedLobbies.erase(joined);
}

Match* LobbyService::getMatch(ServerQualifiedID groupID) const
{
    return dynamic_cast<Match*>(getLobby(groupID));
}

std::vector<int32_t> LobbyService::getAccountList(int32_t kind) const
{
    const auto found = mAccountLists.find(kind);
    return found == mAccountLists.end() ? std::vector<int32_t>() : found->second;
}

bool LobbyService::isInAccountList(int32_t kind, int32_t accountID) const
{
    const auto found = mAccountLists.find(kind);
    return found != mAccountLists.end()
           && std::find(found->second.begin(), found->second.end(), accountID) != found->second.end();
}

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

std::string formatServerQualifiedID(ServerQualifiedID id)
{
    return std::to_string(getLocalID(id)) + getForeignServerSuffix(id);
}
