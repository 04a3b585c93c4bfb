#include "common/networking/lobbyservice.h"

#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"

#include <algorithm>

namespace {

LobbyService* sInstance = nullptr;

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
