/*
 * Keeps the players' clocks under two schemes that share one stored time per player. With the
 * classic timer that time counts down, from grace time to phase time and then to separate extra
 * time; without it, the time counts up towards the match duration. checkTimeLimit is the periodic
 * entry and picks the scheme. For classic clocks the server decides and broadcasts its state,
 * while the other side counts along for display until the next broadcast replaces its values.
 */
#include "rules/game/vxgame.h"

#include "common/all/clock.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxvotingphasestate.h"

#include <algorithm>
#include <vector>

namespace {

// A player's remaining seconds on the board; 0 when none are left.
constexpr int32_t kPlayerTimeBarAction = 69;
// The local player's extra time has run out.
constexpr int32_t kExtraTimeOverAction = 20075;

// The phase times of the classic clocks by broad phase; planning takes the
// match's own length.
constexpr int32_t kClockBeginTurnPhase = 20028;
constexpr int32_t kClockEndTurnPhase = 20037;
constexpr int32_t kClockVotingPhase = 20038;
constexpr int32_t kClockPlanningPhase = 20040;
constexpr int32_t kShortPhaseSeconds = 45;
constexpr int32_t kOtherPhaseSeconds = 60;

// A phase clock is over once it stands at this many seconds; it is never
// counted below.
constexpr int32_t kPhaseTimeFloor = -2;

int32_t secondsNow()
{
    return static_cast<int32_t>(Clock::millisecondsSinceEpoch() / 1000);
}

} // namespace

bool VXGame::isClockRunning(int32_t playerID) const
{
    const auto found = mClockRunning.find(playerID);
    // A player without an entry counts as running.
    return found == mClockRunning.end() || found->second;
}

std::vector<VXPlayer*> VXGame::getPlayingSeats() const
{
    std::vector<VXPlayer*> seats;
    for (Player* player : getPlayers()) {
        auto* seat = dynamic_cast<VXPlayer*>(player);
        if (seat && !seat->isNeutralPlayer())
            seats.push_back(seat);
    }
    return seats;
}

int32_t VXGame::getPhaseClockTime() const
{
    // Without a current turn the ID is 0, which gives the default of 60 seconds.
    switch (getCurrentTurn() ? getCurrentTurn()->getCurrentBroadPhaseID() : 0) {
    case kClockBeginTurnPhase:
    case kClockEndTurnPhase:
    case kClockVotingPhase:
        return kShortPhaseSeconds;
    case kClockPlanningPhase:
        return mClassicTimer;
    default:
        return kOtherPhaseSeconds;
    }
}

// Classic clocks on the authority

void VXGame::startClassicTimers()
{
    runGuarded([&] {
        if (!isClassicTimerOn() || !isServerMode())
            return;
        for (const VXPlayer* seat : getPlayingSeats())
            startClassicClock(seat->getPlayerID(), "startClassicTimers");
        // Sent once after the loop, so the other side gets the clocks of all seats in one command.
        broadcastClocks();
    });
}

void VXGame::startClassicTimerForPlayer(int32_t playerID)
{
    runGuarded([&] {
        if (!isClassicTimerOn() || !isServerMode() || isNeutralOrAbsent(playerID))
            return;
        startClassicClock(playerID, "startClassicTimerForPlayer");
        broadcastClocks();
    });
}

// Without a grace time the clock waits, stopped at the planning length,
// until the player's own clock command starts it.
void VXGame::startClassicClock(int32_t playerID, const char* caller)
{
    // Set even when the clock starts at once: it marks the time now running as grace time. With a
    // grace of 10 the clock counts from 10 down to -2, and tickAuthorityClocks then clears the
    // mark and sets the phase time.
    mClockAwaitingStart[playerID] = true;
    if (mClassicTimerGrace != -1) {
        logGameCommand("# classic clock started for player %d (%s)", playerID, caller);
        mClockRunning[playerID] = true;
        setElapsedTime(playerID, mClassicTimerGrace);
        return;
    }
    logGameCommand("# classic clock stopped for player %d", playerID);
    mClockRunning[playerID] = false;
    setElapsedTime(playerID, mClassicTimer);
}

void VXGame::stopClassicTimerForPlayer(int32_t playerID)
{
    runGuarded([&] {
        if (!isClassicTimerOn() || !isServerMode())
            return;
        logGameCommand("# classic clock stopped for player %d", playerID);
        // Only the flag changes. The time left stays stored, and a later clock command goes on
        // from it unless the player was still awaiting the start.
        mClockRunning[playerID] = false;
        broadcastClocks();
    });
}

void VXGame::broadcastClocks()
{
    auto* command = new VXGameCommand_ClockCommand(this);
    // Carries the complete maps, because the receiver replaces its own with them instead of
    // merging.
    command->setClockData(mClockRunning, getPlayerTimeUsed(), mExtraTimeLeft);
    sendCommandToAllPlayers(command);
}

// Clock commands

void VXGame::sendClockCommand()
{
    runGuarded([&] {
        if (!isClassicTimerOn())
            return;
        auto* command = new VXGameCommand_ClockCommand(this);
        // Only the player's ID is set, no clock data: the server works out the time itself in
        // receiveClockCommand.
        command->setPlayerID(getMyPlayerID());
        sendGameCommand(getMyPlayerID(), command);
    });
}

void VXGame::receiveClockCommand(int32_t senderID, const std::map<int32_t, bool>& running,
                                 const std::map<int32_t, int32_t>& time, const std::map<int32_t, int32_t>& extra)
{
    runGuarded([&] {
        // Away from the server the command is a broadcast, and its maps replace the local ones. On
        // the server it is a player's request to start the clock, and the maps are ignored.
        if (!isServerMode()) {
            mClockRunning = running;
            setPlayerTimeUsed(time);
            mExtraTimeLeft = extra;
            return;
        }
        // The player's time is set once per phase, by the first command.
        const auto awaiting = mClockAwaitingStart.find(senderID);
        // A missing entry counts as awaiting. In the voting phase the first command sets 45
        // seconds; a second one finds the mark cleared and leaves the remaining time as it is.
        if (awaiting == mClockAwaitingStart.end() || awaiting->second)
            setElapsedTime(senderID, getPhaseClockTime());
        logGameCommand("# classic clock started for player %d (receiveClockCommand)", senderID);
        mClockRunning[senderID] = true;
        mClockAwaitingStart[senderID] = false;
        broadcastClocks();
    });
}

// The periodic step

bool VXGame::checkTimeLimit()
{
    return runGuarded(false, [&](bool& result) {
        if (isClassicTimerOn()) {
            result = tickClassicClocks();
            return;
        }
        if (getDuration() == 0 || !isRunTimer() || isGameOver())
            return;
        int32_t elapsed = 0;
        if (!startTick(elapsed))
            return;
        for (VXPlayer* seat : getPlayingSeats()) {
            const int32_t playerID = seat->getPlayerID();
            if (!isClockRunning(playerID))
                continue;
            int32_t used = 0;
            // A player without a stored time is not counted: used stays 0 and the bar shows the
            // full duration.
            if (hasElapsedTime(playerID)) {
                used = getElapsedTime(playerID) + elapsed;
                setElapsedTime(playerID, used);
            }
            // With a duration of 1800, 1795 seconds used and 10 elapsed, 1805 is stored, the bar
            // gets 0 and the server removes the player.
            queueTimeBar(playerID, std::max(getDuration() - used, 0));
            if (isServerMode() && used >= getDuration())
                removeTimedOutPlayer(*seat);
        }
        setLastTickSecond(secondsNow());
        result = true;
    });
}

// Gives the whole seconds since the last tick and answers false below one second. The first call
// only sets the starting point, so it answers false. The last tick is not moved on here: the
// caller does that after counting, or the same seconds would be counted again.
bool VXGame::startTick(int32_t& elapsed)
{
    const int32_t now = secondsNow();
    if (getLastTickSecond() == 0)
        setLastTickSecond(now);
    elapsed = now - getLastTickSecond();
    return elapsed >= 1;
}

bool VXGame::tickClassicClocks()
{
    int32_t elapsed = 0;
    // The game-over test comes first, so a finished match does not even set a starting point.
    if (isGameOver() || !startTick(elapsed))
        return false;
    if (isServerMode())
        tickAuthorityClocks(elapsed);
    else
        tickMirroredClocks(elapsed);
    setLastTickSecond(secondsNow());
    return true;
}

int32_t VXGame::countDownPhaseTime(int32_t playerID, int32_t elapsed)
{
    if (!hasElapsedTime(playerID))
        return 0;
    // With 1 second left and 5 elapsed the result is -2, not -4. A player without a stored time
    // answers 0 above, which the authority takes as time not yet over.
    const int32_t left = std::max(getElapsedTime(playerID) - elapsed, kPhaseTimeFloor);
    setElapsedTime(playerID, left);
    return left;
}

// The value before it is held at 0, so that extra time that runs out
// answers below 0; a player without extra time keeps the phase time.
int32_t VXGame::countDownExtraTime(int32_t playerID, int32_t elapsed, int32_t phaseTime)
{
    const auto found = mExtraTimeLeft.find(playerID);
    if (found == mExtraTimeLeft.end())
        return phaseTime;
    // With 3 seconds left and 5 elapsed, 0 is stored and -2 returned. With exactly 5 left the
    // answer is 0, which is not yet time up; that follows on the next tick.
    const int32_t left = found->second - elapsed;
    found->second = std::max(left, 0);
    return left;
}

void VXGame::tickAuthorityClocks(int32_t elapsed)
{
    bool changed = false;
    // Collected first and acted on after the loop, so that the clocks of all seats are counted
    // before the game state is touched.
    std::vector<int32_t> timedOut;
    for (const VXPlayer* seat : getPlayingSeats()) {
        const int32_t playerID = seat->getPlayerID();
        if (!isClockRunning(playerID))
            continue;
        const int32_t phaseTime = countDownPhaseTime(playerID, elapsed);
        // The authority goes on only at -2, two seconds after the phase time reached 0, whereas
        // the mirrored clocks turn to extra time at 0.
        if (phaseTime > kPhaseTimeFloor)
            continue;
        auto awaiting = mClockAwaitingStart.find(playerID);
        if (awaiting != mClockAwaitingStart.end() && awaiting->second && mClassicTimerGrace != -1) {
            // The grace time is over: the phase time starts.
            awaiting->second = false;
            setElapsedTime(playerID, getPhaseClockTime());
            changed = true;
            continue;
        }
        // Without extra time the phase time of -2 comes back, so time is up at once. A clock that
        // is still running afterwards ends here again on the next tick, so timeUpForPlayer has to
        // cope with repeated calls for one player.
        if (countDownExtraTime(playerID, elapsed, phaseTime) < 0) {
            timedOut.push_back(playerID);
            changed = true;
        }
    }
    for (int32_t playerID : timedOut)
        timeUpForPlayer(playerID);
    // Ordinary counting is not sent, since the other side counts by itself; only a new phase time
    // or a time-up is.
    if (changed)
        broadcastClocks();
}

void VXGame::tickMirroredClocks(int32_t elapsed)
{
    for (const VXPlayer* seat : getPlayingSeats()) {
        const int32_t playerID = seat->getPlayerID();
        if (!isClockRunning(playerID))
            continue;
        const int32_t phaseTime = countDownPhaseTime(playerID, elapsed);
        if (phaseTime > 0) {
            queueTimeBar(playerID, phaseTime);
            continue;
        }
        // While extra time lasts, no time bar is queued. The bar is set to 0 only once the result
        // falls below 0.
        if (countDownExtraTime(playerID, elapsed, phaseTime) >= 0)
            continue;
        queueTimeBar(playerID, 0);
        // Other players' clocks only empty their bar; the extra action is for the local player's
        // own time.
        if (playerID == getMyPlayerID()) {
            auto* extraTimeOver = new DisplayAction(kExtraTimeOverAction);
            extraTimeOver->addArg(getGameID());
            extraTimeOver->addArg(true);
            ClientApplication::instance()->postDisplayAction(extraTimeOver);
        }
    }
}

void VXGame::queueTimeBar(int32_t playerID, int32_t seconds)
{
    auto* timeBar = new DisplayAction(kPlayerTimeBarAction);
    timeBar->addArg(getGameID());
    timeBar->addArg(playerID);
    timeBar->addArg(seconds);
    queueDisplayAction(timeBar);
}

// Acting for a player whose time is up

void VXGame::timeUpForPlayer(int32_t playerID)
{
    runGuarded([&] {
        // What happens depends on the state the current state machine is in. Without a turn,
        // machine or state the pointer is null, the casts fail and nothing is done; the same goes
        // for states not named here.
        GameTurn* turn = getCurrentTurn();
        StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
        StateMachineState* state = machine ? machine->getCurrentState() : nullptr;
        // The list, order and voting states act for the player themselves. In the planning phase
        // the player is instead reported as having reached the synch point.
        if (auto* lists = dynamic_cast<VXListSelectState*>(state))
            lists->pickFirstValidForPlayer(playerID);
        else if (auto* orders = dynamic_cast<VXSimultaneousQueuedPlayState*>(state))
            orders->handleTimeExpired(playerID);
        else if (auto* vote = dynamic_cast<VXVotingPhaseState*>(state))
            vote->handleTimeExpired(playerID);
        else if (dynamic_cast<VXPlanningPhaseState*>(state))
            state->synchPointReached(playerID);
    });
}

// Duration timing

void VXGame::stopPlayerTimer(int32_t playerID)
{
    // The two flags are the state the clock must be in and the state it gets, so stopping a
    // stopped clock changes nothing.
    setDurationClock(playerID, true, false);
}

void VXGame::startPlayerTimer(int32_t playerID)
{
    setDurationClock(playerID, false, true);
}

void VXGame::startPlayerTimers()
{
    for (const VXPlayer* seat : getPlayingSeats())
        setDurationClock(seat->getPlayerID(), false, true);
}

// Only a player with an entry of the one state gets the other; players
// without an entry keep none.
void VXGame::setDurationClock(int32_t playerID, bool from, bool to)
{
    // The classic timer sets the running flags itself, so these calls must not touch them while it
    // is on.
    if (isClassicTimerOn() || getDuration() == 0)
        return;
    // Looked up with find because operator[] would add a stopped entry, and isClockRunning would
    // then no longer count that player as running.
    const auto found = mClockRunning.find(playerID);
    if (found != mClockRunning.end() && found->second == from)
        found->second = to;
}
