#pragma once

#include "common/account/serverqualifiedid.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Lobby;
class Match;

// The client's registry of the service's groups and of the user's social
// lists. It does not own the lobbies it registers.
class LobbyService
{
public:
    static LobbyService* instance();
    // Forgets the instance and deletes it; the lobbies stay with their owners.
    static void destroyInstance();

    LobbyService(const LobbyService&) = delete;
    LobbyService& operator=(const LobbyService&) = delete;
    virtual ~LobbyService();

    // Registers the lobby under its group id; an id already registered keeps
    // its first lobby. Asserts that there is a lobby.
    void addLobby(Lobby* lobby);
    // Forgets the lobby's registration, when it is the lobby registered under
    // its id, and drops it from the joined lobbies. Asserts that there is a
    // lobby.
    void removeLobby(Lobby* lobby);
    // The lobby registered under the id, else under the normalised id; null
    // when neither is registered.
    Lobby* getLobby(ServerQualifiedID groupID) const;
    // The lobby of the id when it is a match; null otherwise.
    Match* getMatch(ServerQualifiedID groupID) const;
    size_t getLobbyCount() const { return mLobbies.size(); }

    // Empties the account lists and the joined groups; the registered lobbies
    // stay.
    void reset();
    // Records the group as joined after leaving the joined groups it
    // replaces; an unknown group records nothing.
    void enterLobby(int32_t groupID);
    // Asks the service to let the user leave the group, unless a tournament
    // runs and the leave was not confirmed.
    void leaveLobby(int32_t groupID);
    const std::vector<int32_t>& getJoinedLobbies() const { return mJoinedLobbies; }

    // A copy of the buddy list (account ids); empty when it was never filled.
    std::vector<int32_t> getBuddyList() const;
    void setBuddyList(const std::vector<int32_t>& accountIDs);
    // A copy of the ignore list; empty when it was never filled.
    std::vector<int32_t> getIgnoreList() const;
    void setIgnoreList(const std::vector<int32_t>& accountIDs);
    bool isBuddy(int32_t accountID) const;
    bool isIgnored(int32_t accountID) const;
    // Appends the id, also when it is already there.
    void addBuddy(int32_t accountID);
    void addIgnore(int32_t accountID);
    // Removes the first occurrence of the id.
    void removeBuddy(int32_t accountID);
    void removeIgnore(int32_t accountID);

private:
    // The kinds of account lists.
    static constexpr int32_t kBuddyList = 1;
    static constexpr int32_t kIgnoreList = 2;

    std::vector<int32_t> getAccountList(int32_t kind) const;
    bool isInAccountList(int32_t kind, int32_t accountID) const;
    void removeFromAccountList(int32_t kind, int32_t accountID);

    LobbyService() = default;

    std::map<ServerQualifiedID, Lobby*> mLobbies;
    // Entering the group leaves the joined lobby.
    bool replaces(const Lobby& entered, const Lobby& joined) const;
    // A running tournament refuses to let the user leave the group unasked.
    bool tournamentRefusesLeave(int32_t groupID) const;

    std::map<int32_t, std::vector<int32_t>> mAccountLists;
    std::vector<int32_t> mJoinedLobbies;
};

// The id's low 29 bits in decimal, followed by "-" and the region code when
// the id belongs to the other of the two regional servers.
std::string formatServerQualifiedID(ServerQualifiedID id);
