#include "common/networking/lobbyservice.h"

#include "common/all/hverror.h"
#include "common/lobby/lobby.h"

namespace {

LobbyService* sInstance = nullptr;

} // namespace

LobbyService* LobbyService::instance()
{
    if (!sInstance)
        sInstance = new LobbyService;
    return sInstance;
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
    if (found != mLobbies.end() && found->second == lobby)
        mLobbies.erase(found);
}

Lobby* LobbyService::getLobby(ServerQualifiedID groupID) const
{
    auto found = mLobbies.find(groupID);
    if (found == mLobbies.end())
        found = mLobbies.find(normalizeAccountID(groupID));
    return found != mLobbies.end() ? found->second : nullptr;
}

std::vector<int32_t> LobbyService::getBuddyList() const
{
    const auto found = mAccountLists.find(kBuddyList);
    return found == mAccountLists.end() ? std::vector<int32_t>() : found->second;
}

void LobbyService::setBuddyList(const std::vector<int32_t>& accountIDs)
{
    mAccountLists[kBuddyList] = accountIDs;
}

std::string formatServerQualifiedID(ServerQualifiedID id)
{
    return std::to_string(getLocalID(id)) + getForeignServerSuffix(id);
}
