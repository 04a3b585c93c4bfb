#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxvotingphasestate.h"

#include <memory>
#include <string>

namespace {

// The current state of the current turn's machine when it is a T; null
// otherwise.
template <class T>
T* currentStateAs(const Game& game)
{
    const StateMachine* machine = game.getCurrentTurn()->findCurrentStateMachine();
    return machine ? dynamic_cast<T*>(machine->getCurrentState()) : nullptr;
}

// The steps every input of the planning orders and the vote takes, inside
// the game's guard: the current turn, the record line, and nothing more once
// the game is over; otherwise the state takes the input. True once handed
// on, or when the game is over; false after an error. The voter drag and the
// received order answer so too, although their states' own refusals are no
// errors: taken as accepted from the start, an error of theirs would be
// reported as success to the replay trace and to the client, which warns of
// a failed drag.
template <class Record, class Hand>
bool runInput(VXGame& game, const char* name, Record record, Hand hand)
{
    return game.runGuarded(false, [&](bool& accepted) {
        hv_assert_quoted(game.getCurrentTurn(), "mCurrentTurn");
        record();
        if (game.isGameOver()) {
            game.log("Game is ended, not doing %s", name);
        } else {
            hand();
        }
        accepted = true;
    });
}

// The orders state, which must be current: otherwise the failure is raised
// with the state dump, as for a refused input.
VXSimultaneousQueuedPlayState* ordersStateOrFail(VXGame& game, int line, const std::string& failure)
{
    auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(game);
    game.checkRemoteInput(state != nullptr, true, line, "%s", failure.c_str());
    return state;
}

} // namespace

bool VXGame::changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number)
{
    return runInput(
        *this, "changeProduction",
        [&] { logGameCommand("changeProduction\t%d\t%d\t%d\t%d", playerID, cardID, type, number); },
        [&] {
            ordersStateOrFail(*this, __LINE__,
                              formatText("changeProduction returned false! playerid: %d, cardID: %d type: %d "
                                         "number: %d, matchID: %d",
                                         playerID, cardID, type, number, getMatchID()))
                ->changeProduction(playerID, cardID, type, number);
        });
}

bool VXGame::moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID)
{
    return runInput(
        *this, "moveEntityToFleet", [&] { logGameCommand("moveEntityToFleet\t%d\t%d\t%d", playerID, cardID, fleetID); },
        [&] {
            ordersStateOrFail(*this, __LINE__,
                              formatText("moveEntityttoFleet returned false! playerid: %d, cardID: %d fleetID: %d, "
                                         "matchID: %d",
                                         playerID, cardID, fleetID, getMatchID()))
                ->moveEntityToFleet(playerID, cardID, fleetID);
        });
}

bool VXGame::setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t waypointID)
{
    return runInput(
        *this, "setWaypointForFleet",
        [&] { logGameCommand("setWaypointForFleet\t%d\t%d\t%d", playerID, fleetID, waypointID); },
        [&] {
            ordersStateOrFail(*this, __LINE__,
                              formatText("setWaypointForFleet returned false! playerid: %d, fleetID: %d, "
                                         "waypointID: %dmatchID: %d",
                                         playerID, fleetID, waypointID, getMatchID()))
                ->setWaypointForFleet(playerID, fleetID, waypointID);
        });
}

bool VXGame::cancelCardPlay(int32_t playerID, int32_t elementID)
{
    return runInput(
        *this, "cancelCardPlay", [&] { logGameCommand("cancelCardPlay\t%d\t%d", playerID, elementID); },
        [&] {
            ordersStateOrFail(*this, __LINE__,
                              formatText("cancelCardPlay returned false! playerid: %d, elementID: %d matchID: %d",
                                         playerID, elementID, getMatchID()));
        });
}

bool VXGame::listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput)
{
    return runInput(
        *this, "listItemSelected", [&] { logGameCommand("listItemSelected\t%d\t%d\t%d", playerID, listID, item); },
        [&] {
            bool taken = true;
            if (auto* lists = currentStateAs<VXListSelectState>(*this))
                taken = lists->listItemSelectd(playerID, listID, item, localInput);
            else if (auto* orders = currentStateAs<VXSimultaneousQueuedPlayState>(*this))
                taken = orders->listItemSelected(playerID, listID, item, localInput);
            if (!taken)
                logGameCommand("# listItemSelected returned false!");
        });
}

bool VXGame::voterDrag(int32_t playerID, int32_t category, int32_t entityID)
{
    return runInput(
        *this, "voterDrag", [&] { logGameCommand("voterDrag\t%d\t%d\t%d", playerID, category, entityID); },
        [&] {
            if (auto* state = currentStateAs<VXVotingPhaseState>(*this))
                state->voterDrag(playerID, category, entityID);
            else
                logGameCommand("# voterDrag rejected.");
        });
}

bool VXGame::receiveQueuedCommand(int32_t playerID, QueuedCommand* order)
{
    std::unique_ptr<QueuedCommand> owned(order);
    return runInput(
        *this, "receiveQueuedCommand",
        [&] {
            hv_assert(owned);
            owned->writeLogLine();
        },
        [&] {
            if (auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(*this)) {
                if (!state->receiveQueuedCommand(playerID, owned))
                    logGameCommand("# queuedCommand returned false!");
            } else {
                logGameCommand("# queuedCommand receieved in wrong state.");
            }
        });
}
