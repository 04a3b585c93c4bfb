/*
 * Turns changes of timers, tournament state and connection into display actions, which wait in one
 * queue that owns them until they are taken or cleared. updateTimers is the periodic entry: it
 * runs the network step, then asks three Countdown objects whether a tick is due. Commands go the
 * other way, through sendCommand to whichever network service is current. The account and the
 * lobbies are held as plain pointers that the destructor does not delete, so a lobby must be
 * withdrawn here before it dies.
 */
#include "common/client/clientapplication.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/all/hverror.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_ping.h"
#include "common/networking/networkservice.h"
#include "common/networking/serverregion.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

ClientApplication* ClientApplication::sInstance = nullptr;

namespace {

// The warning text in addNoResponseSeconds spells out the same 60, so the two must change
// together.
constexpr int32_t kNoResponseWarningSeconds = 60;
constexpr char kDraftTimerName[] = "draftTimer";

// Display-action types posted here.
constexpr int32_t kNoResponseAction = 24;
constexpr int32_t kMatchTimerTickAction = 74;
constexpr int32_t kTournamentInfoAction = 76;
constexpr int32_t kTournamentTimerTickAction = 77;
constexpr int32_t kDraftTimerAction = 79;
constexpr int32_t kDraftTimerTickAction = 80;
constexpr int32_t kReconnectingAction = 92;
constexpr int32_t kReconnectedAction = 93;

std::string translated(const char* text)
{
    // Qt finds the translation by the context "Misc" and the exact English text, and gives the
    // English back when it finds none. Rewording a text here therefore loses its translation.
    return QCoreApplication::translate("Misc", text).toStdString();
}

} // namespace

ClientApplication* ClientApplication::instance()
{
    // sInstance is set only after the constructor returns, so nothing the constructor runs may
    // call instance(): it would begin a second construction.
    if (!sInstance)
        sInstance = new ClientApplication;
    return sInstance;
}

ClientApplication::ClientApplication()
{
    attachNetworkService();
}

NetworkService* ClientApplication::attachNetworkService()
{
    return NetworkService::instance();
}

ClientApplication::~ClientApplication()
{
    clearDisplayActions();
    NetworkService::release();
    if (sInstance == this)
        sInstance = nullptr;
}

int64_t ClientApplication::now()
{
    // The division drops the fraction: 1999 milliseconds give 1.
    return Clock::millisecondsSinceEpoch() / 1000;
}

void ClientApplication::sendCommand(NetworkCommand* command)
{
    // The observer runs before the hand-over and is skipped for a null command, which still goes
    // on to the service.
    if (mCommandObserver && command)
        mCommandObserver(*command);
    NetworkService::instance()->sendCommand(command);
}

void ClientApplication::postDisplayAction(DisplayAction* displayAction)
{
    mDisplayActions.push_back(displayAction);
}

void ClientApplication::clearDisplayActions()
{
    for (DisplayAction* displayAction : mDisplayActions)
        delete displayAction;
    mDisplayActions.clear();
}

void ClientApplication::Countdown::set(int32_t length, int64_t now)
{
    // A length of 0 or less leaves the old start in place, which is harmless because takeTick
    // looks at the length first.
    seconds = length;
    if (seconds > 0)
        start = lastTick = now;
}

bool ClientApplication::Countdown::takeTick(int64_t now)
{
    // Seconds missed between calls are not made up: with lastTick 100 and now 103 there is one
    // tick, and lastTick becomes 103. A timer that has run out goes on ticking with 0 remaining
    // until its length is set to 0.
    if (seconds <= 0 || now - lastTick <= 0)
        return false;
    lastTick = now;
    return true;
}

int32_t ClientApplication::Countdown::remaining(int64_t now) const
{
    // A length of 30 started at 100 gives 18 at 112, and 0 rather than -10 at 140.
    return static_cast<int32_t>(std::max<int64_t>(0, seconds - (now - start)));
}

bool ClientApplication::canTick() const
{
    return mLobby && mCurrentAccount;
}

void ClientApplication::updateTimers()
{
    updateNetwork();
    if (mMatchTimer.seconds <= 0 && mTournamentTimer.seconds <= 0 && mDraftTimer.seconds <= 0)
        return;
    // One reading of the clock serves all three timers, so their ticks in a pass agree.
    const int64_t time = now();
    // canTick comes first because takeTick records the tick as spent, and because the arguments
    // below read both the lobby and the account.
    if (canTick() && mMatchTimer.takeTick(time)) {
        auto* tick = new DisplayAction(kMatchTimerTickAction);
        tick->addArg(mLobby->getGroupID());
        tick->addArg(mCurrentAccount->getID());
        tick->addArg(mMatchTimer.remaining(time));
        postDisplayAction(tick);
    }
    if (canTick() && mTournamentTimer.takeTick(time)) {
        auto* tick = new DisplayAction(kTournamentTimerTickAction);
        tick->addArg(mTournamentID);
        tick->addArg(mTournamentLobbyID);
        tick->addArg(mTournamentRound);
        tick->addArg(mTournamentTimer.remaining(time));
        postDisplayAction(tick);
    }
    if (canTick() && mDraftTimer.takeTick(time)) {
        auto* tick = new DisplayAction(kDraftTimerTickAction);
        tick->addArg(kDraftTimerName);
        tick->addArg(mDraftTimer.seconds);
        tick->addArg(mDraftTimer.remaining(time));
        postDisplayAction(tick);
    }
}

void ClientApplication::updateNetwork()
{
    NetworkService::instance()->update();
}

void ClientApplication::setCurrentAccount(int32_t accountID)
{
    AccountRegistry* accountService = AccountRegistry::instance();
    hv_assert(accountService);
    mCurrentAccount = accountService->findOrCreate(accountID);
}

int32_t ClientApplication::getServerRegion() const
{
    // The leading :: is needed: without it the method would call itself.
    return ::getServerRegion();
}

void ClientApplication::setServerRegion(int32_t region)
{
    ::setServerRegion(region);
}

int32_t ClientApplication::getCurrentAccountID() const
{
    return mCurrentAccount ? mCurrentAccount->getID() : 0;
}

int32_t ClientApplication::getLobbyGroupID() const
{
    return mLobby ? mLobby->getGroupID() : 0;
}

void ClientApplication::setLobby(Lobby* lobby)
{
    hv_assert(lobby);
    mLobby = lobby;
}

void ClientApplication::clearLobbyIfCurrent(Lobby* lobby)
{
    hv_assert(lobby);
    // Another lobby's closing must not clear the current one.
    if (mLobby == lobby)
        mLobby = nullptr;
}

void ClientApplication::addJoinedLobby(Lobby* lobby)
{
    hv_assert(lobby);
    mJoinedLobbies.push_back(lobby);
}

void ClientApplication::removeJoinedLobbyByGroupID(int32_t groupid)
{
    hv_assert(groupid);
    // The lobby is looked up in the service, so it must still be registered there when this is
    // called.
    Lobby* lobby = LobbyService::instance()->getLobby(groupid);
    hv_assert(lobby);
    removeJoinedLobby(lobby);
}

void ClientApplication::removeJoinedLobby(Lobby* lobby)
{
    hv_assert(lobby);
    const auto found = std::find(mJoinedLobbies.begin(), mJoinedLobbies.end(), lobby);
    if (found != mJoinedLobbies.end())
        mJoinedLobbies.erase(found);
}

void ClientApplication::setTournamentInfo(int32_t tournamentID, int32_t round, int32_t timerSeconds,
                                          int32_t lobbyGroupID)
{
    mTournamentTimer.set(timerSeconds, now());
    mTournamentLobbyID = lobbyGroupID;
    const Lobby* lobby = LobbyService::instance()->getLobby(lobbyGroupID);
    // A lobby the service does not know gives type 0.
    mTournamentLobbyType = lobby ? lobby->getLobbyType() : 0;
    mTournamentID = tournamentID;
    mTournamentRound = round;
    auto* info = new DisplayAction(kTournamentInfoAction);
    info->addArg(tournamentID);
    info->addArg(lobbyGroupID);
    info->addArg(round);
    info->addArg(timerSeconds);
    postDisplayAction(info);
}

int32_t ClientApplication::getTournamentTimeRemaining() const
{
    const int64_t remaining = mTournamentTimer.seconds + mTournamentTimer.start - now();
    return static_cast<int32_t>(std::max<int64_t>(0, remaining));
}

void ClientApplication::setMatchTimer(int32_t seconds)
{
    mMatchTimer.set(seconds, now());
}

void ClientApplication::setDraftTimer(int32_t seconds)
{
    mDraftTimer.set(seconds, now());
    // Unlike setMatchTimer, this announces the new length at once, a length of 0 included.
    auto* timer = new DisplayAction(kDraftTimerAction);
    timer->addArg(kDraftTimerName);
    timer->addArg(seconds);
    postDisplayAction(timer);
}

void ClientApplication::addNoResponseSeconds(int32_t seconds)
{
    mNoResponseSeconds += seconds;
    // The test is for equality so that the warning comes once per silence: steps of ten go from 50
    // to 60 and warn, and 70 stays quiet. A step that jumps over 60 would never warn.
    if (mNoResponseSeconds == kNoResponseWarningSeconds) {
        auto* warning = new DisplayAction(kNoResponseAction);
        warning->addArg(translated("60 seconds have elapsed without a response from the server, you may have "
                                   "lost your connection, in which case you will need to reconnect."));
        postDisplayAction(warning);
    }
    if (mCurrentAccount) {
        NetworkCommand_Ping ping;
        sendCommand(&ping);
    }
}

void ClientApplication::setReconnecting(bool reconnecting)
{
    mReconnecting = reconnecting;
    if (reconnecting) {
        auto* notice = new DisplayAction(kReconnectingAction);
        notice->addArg(translated("Please wait while you are reconnected to your game."));
        notice->addArg(1);
        postDisplayAction(notice);
    } else {
        auto* notice = new DisplayAction(kReconnectedAction);
        notice->addArg(1);
        postDisplayAction(notice);
    }
}

void ClientApplication::logClient(const char* format, ...)
{
    // Opening and closing the file on each call puts every line on file before the method returns.
    std::FILE* file = std::fopen("hv_client.log", "a+");
    hv_assert(file);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}
