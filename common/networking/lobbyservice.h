#pragma once

#include "common/account/serverqualifiedid.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Lobby;

// The client's registry of the service's groups and of the user's social
// lists. It does not own the lobbies it registers.
class LobbyService
{
public:
    static LobbyService* instance();

    LobbyService(const LobbyService&) = delete;
    LobbyService& operator=(const LobbyService&) = delete;
    virtual ~LobbyService();

    // Registers the lobby under its group id; an id already registered keeps
    // its first lobby. Asserts that there is a lobby.
    void addLobby(Lobby* lobby);
    // Forgets the lobby's registration. Asserts that there is a lobby.
    void removeLobby(Lobby* lobby);
    // The lobby registered under the id, else under the normalised id; null
    // when neither is registered.
    Lobby* getLobby(ServerQualifiedID groupID) const;

    // A copy of the buddy list (account ids); empty when it was never filled.
    std::vector<int32_t> getBuddyList() const;
    void setBuddyList(const std::vector<int32_t>& accountIDs);

private:
    // The kinds of account lists.
    static constexpr int32_t kBuddyList = 1;

    LobbyService() = default;

    std::map<ServerQualifiedID, Lobby*> mLobbies;
    std::map<int32_t, std::vector<int32_t>> mAccountLists;
};

// The id's low 29 bits in decimal, followed by "-" and the region code when
// the id belongs to the other of the two regional servers.
std::string formatServerQualifiedID(ServerQualifiedID id);
