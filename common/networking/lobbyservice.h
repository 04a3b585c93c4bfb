#pragma once

#include "common/account/serverqualifiedid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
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

    // Empties the account lists, the adjourned games, the pending resume
    // offer and the joined groups; the registered lobbies stay.
    void reset();
    // Records the group as joined after leaving the joined groups it
    // replaces; an unknown group records nothing.
    void enterLobby(int32_t groupID);
    // Unless a tournament runs and the leave was not confirmed, tells the
    // leave observer and then, with a current account, asks the service to
    // let the user leave the group.
    void leaveLobby(int32_t groupID);
    // Told the group id of each lobby the user left: the main window drops
    // the lobby's screens from its history.
    using LeaveObserver = std::function<void(int32_t groupID)>;
    void setLeaveObserver(LeaveObserver observer) { mLeaveObserver = std::move(observer); }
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

    // Adjourned games, known by (match id, game id), with their players'
    // account ids in the order the service gave them.
    using AdjournedGameKey = std::pair<int32_t, int32_t>;
    // Replaces an earlier record of the key.
    void setAdjournedGame(const AdjournedGameKey& key, const std::vector<int32_t>& players);
    // False when the game was not recorded.
    bool removeAdjournedGame(int32_t matchID, int32_t gameID);
    // An unrecorded key is recorded with no players.
    std::vector<int32_t> getAdjournedGamePlayers(int32_t matchID, int32_t gameID);
    // Appends, in key order, the account's games whose players are all
    // members of the current lobby and online or away; nothing without a
    // current lobby.
    void getRestartableGames(std::vector<AdjournedGameKey>& games, int32_t accountID) const;
    // Tells the current lobby which of the known account's games can be
    // resumed; true when it told anything.
    bool announceAdjournedGames(int32_t accountID);
    // Forgets the game; the user's own deletion is sent to the service, and
    // the user hears of it or of another player's.
    void deleteAdjournedGame(int32_t matchID, int32_t gameID, int32_t deletingAccountID);
    // Remembers the offer; the user's own is sent, another player's is put
    // to the user as a question. An unknown offering account fails an
    // assertion.
    void offerResume(int32_t matchID, int32_t gameID, int32_t offeringAccountID);
    // The answer to the pending offer: the user's own is sent. A refusal
    // withdraws the question and, unless quiet, says who refused or, for the
    // service's error codes (0 and below), why the resume failed.
    void answerResumeOffer(int32_t answeringAccountID, bool accept, bool quiet);
    AdjournedGameKey getPendingOffer() const { return {mPendingOfferMatchID, mPendingOfferGameID}; }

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
    std::map<AdjournedGameKey, std::vector<int32_t>> mAdjournedGames;
    int32_t mPendingOfferMatchID = 0;
    int32_t mPendingOfferGameID = 0;
    LeaveObserver mLeaveObserver;
};

// The id's low 29 bits in decimal, followed by "-" and the region code when
// the id belongs to the other of the two regional servers.
std::string formatServerQualifiedID(ServerQualifiedID id);
