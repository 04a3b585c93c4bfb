#pragma once

#include "common/client/displayaction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Account;
class Lobby;
class NetworkCommand;
class NetworkService;

// The process-wide holder of the client's state towards the service: the
// network service, the current account, the current and joined lobbies, the
// match, tournament and draft timers, the count of seconds without an answer
// from the server and the queue of display actions. Logic and network code
// post display actions here; the event loop's pump takes the queue after every
// pass and hands each action to the user interface.
class ClientApplication
{
public:
    // Created on first use; the same object afterwards.
    static ClientApplication* instance();
    // The application when one exists; creates none.
    static ClientApplication* existingInstance() { return sInstance; }

    ClientApplication(const ClientApplication&) = delete;
    ClientApplication& operator=(const ClientApplication&) = delete;
    virtual ~ClientApplication();

    // Hands the command to the network service, which drops it; the caller
    // keeps the command.
    void sendCommand(NetworkCommand* command);
    // Shown every command handed to sendCommand before the network service
    // gets it; an empty one shows nothing. For tests.
    using CommandObserver = std::function<void(const NetworkCommand& command)>;
    void setCommandObserver(CommandObserver observer) { mCommandObserver = std::move(observer); }
    // Takes ownership; the action waits for the pump.
    void postDisplayAction(DisplayAction* displayAction);
    // Posts an action of the type with the arguments in their order.
    template <class... Arguments>
    void postAction(int32_t type, const Arguments&... arguments)
    {
        auto action = std::make_unique<DisplayAction>(type);
        (action->addArg(arguments), ...);
        postDisplayAction(action.release());
    }
    // The queue, for the pump, which empties it.
    DisplayActionList& getDisplayActionQueue() { return mDisplayActions; }
    void clearDisplayActions();

    // The periodic work of every pass of the event loop: the network step and
    // one tick per whole second of each running timer.
    void updateTimers();
    void updateNetwork();
    // Attaches the network service, creating it when there is none, and gives
    // it. The application attaches it at construction and it stays attached;
    // the application keeps no pointer to it, because the service can be
    // released and created afresh, so sendCommand and updateNetwork reach
    // whichever service is the current one.
    NetworkService* attachNetworkService();

    Account* getCurrentAccount() const { return mCurrentAccount; }
    void clearCurrentAccount() { mCurrentAccount = nullptr; }
    // The current account's id; 0 without one.
    int32_t getCurrentAccountID() const;
    // The registry's account of the id, created when unknown.
    void setCurrentAccount(int32_t accountID);

    // The server this client is connected to (1 or 2).
    int32_t getServerRegion() const;
    void setServerRegion(int32_t region);

    Lobby* getLobby() const { return mLobby; }
    // The current lobby's group id, the group of every lobby notice; 0
    // without one.
    int32_t getLobbyGroupID() const;
    void setLobby(Lobby* lobby);
    void clearLobbyIfCurrent(Lobby* lobby);
    void addJoinedLobby(Lobby* lobby);
    void removeJoinedLobbyByGroupID(int32_t groupID);
    void removeJoinedLobby(Lobby* lobby);
    const std::vector<Lobby*>& getJoinedLobbies() const { return mJoinedLobbies; }

    // All four 0 clear the tournament state.
    void setTournamentInfo(int32_t tournamentID, int32_t round, int32_t timerSeconds, int32_t lobbyGroupID);
    int32_t getTournamentID() const { return mTournamentID; }
    int32_t getTournamentRound() const { return mTournamentRound; }
    int32_t getTournamentTimerSeconds() const { return mTournamentTimer.seconds; }
    int32_t getTournamentLobbyID() const { return mTournamentLobbyID; }
    int32_t getTournamentLobbyType() const { return mTournamentLobbyType; }
    void setTournamentLobbyType(int32_t lobbyType) { mTournamentLobbyType = lobbyType; }
    int32_t getTournamentTimeRemaining() const;

    // A length of 0 stops the timer.
    void setMatchTimer(int32_t seconds);
    void setDraftTimer(int32_t seconds);
    int32_t getDraftTimerSeconds() const { return mDraftTimer.seconds; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    bool isLeaveConfirmed() const { return mLeaveConfirmed; }
    void setLeaveConfirmed(bool confirmed) { mLeaveConfirmed = confirmed; }
    bool isDebugLogging() const { return mDebugLogging; }
    // The switch of the properties log (PropertySet::dump) and of the network
    // trace; off until turned on, and nothing in the client turns it on.
    void setDebugLogging(bool enabled) { mDebugLogging = enabled; }

    // Called every ten seconds while an account is current; warns once when
    // the silence reaches exactly a minute and pings the server.
    void addNoResponseSeconds(int32_t seconds);
    // Called whenever the server answers.
    void resetNoResponseCounter() { mNoResponseSeconds = 0; }
    int32_t getNoResponseSeconds() const { return mNoResponseSeconds; }

    void setReconnecting(bool reconnecting);
    bool isReconnecting() const { return mReconnecting; }

    // Appends one line to "hv_client.log" in the working directory.
    void logClient(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    // A countdown that posts at most one tick per whole second.
    struct Countdown {
        int32_t seconds = 0;
        int64_t start = 0;
        int64_t lastTick = 0;

        void set(int32_t length, int64_t now);
        // Whether a tick is due now; records it when it is.
        bool takeTick(int64_t now);
        int32_t remaining(int64_t now) const;
    };

    ClientApplication();
    static int64_t now();
    bool canTick() const;

    Account* mCurrentAccount = nullptr;
    CommandObserver mCommandObserver;
    DisplayActionList mDisplayActions;
    bool mDebugLogging = false;
    Countdown mMatchTimer;
    int32_t mTournamentID = 0;
    int32_t mTournamentRound = 0;
    Countdown mTournamentTimer;
    Countdown mDraftTimer;
    int32_t mTournamentLobbyID = 0;
    int32_t mTournamentLobbyType = 0;
    int32_t mLeagueID = 0;
    bool mLeaveConfirmed = false;
    int32_t mNoResponseSeconds = 0;
    bool mReconnecting = false;
    std::vector<Lobby*> mJoinedLobbies;
    Lobby* mLobby = nullptr;

    static ClientApplication* sInstance;
};
