#include "common/all/hverror.h"
#include "common/game/commandlogfields.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxvotingphasestate.h"

#include <cstring>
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

void assertCurrentTurn(const Game& game)
{
    hv_assert_quoted(game.getCurrentTurn(), "mCurrentTurn");
}

constexpr const char kQueuedCommandPrefix[] = "queuedCommand\t";

} // namespace

// The three orders and the cancel raise their failure with the state dump
// when the orders state is not current; checkRemoteInput raises it for a
// refused input.

bool VXGame::changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("changeProduction\t%d\t%d\t%d\t%d", playerID, cardID, type, number);
        if (isGameOver()) {
            log("Game is ended, not doing changeProduction");
            accepted = true;
            return;
        }
        auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(*this);
        checkRemoteInput(state != nullptr, true, __LINE__,
                         "changeProduction returned false! playerid: %d, cardID: %d type: %d number: %d, matchID: %d",
                         playerID, cardID, type, number, getMatchID());
        state->changeProduction(playerID, cardID, type, number);
        accepted = true;
    });
}

bool VXGame::moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("moveEntityToFleet\t%d\t%d\t%d", playerID, cardID, fleetID);
        if (isGameOver()) {
            log("Game is ended, not doing moveEntityToFleet");
            accepted = true;
            return;
        }
        auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(*this);
        checkRemoteInput(state != nullptr, true, __LINE__,
                         "moveEntityttoFleet returned false! playerid: %d, cardID: %d fleetID: %d, matchID: %d",
                         playerID, cardID, fleetID, getMatchID());
        state->moveEntityToFleet(playerID, cardID, fleetID);
        accepted = true;
    });
}

bool VXGame::setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t waypointID)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("setWaypointForFleet\t%d\t%d\t%d", playerID, fleetID, waypointID);
        if (isGameOver()) {
            log("Game is ended, not doing setWaypointForFleet");
            accepted = true;
            return;
        }
        auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(*this);
        checkRemoteInput(state != nullptr, true, __LINE__,
                         "setWaypointForFleet returned false! playerid: %d, fleetID: %d, waypointID: %dmatchID: %d",
                         playerID, fleetID, waypointID, getMatchID());
        state->setWaypointForFleet(playerID, fleetID, waypointID);
        accepted = true;
    });
}

bool VXGame::cancelCardPlay(int32_t playerID, int32_t elementID)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("cancelCardPlay\t%d\t%d", playerID, elementID);
        if (isGameOver()) {
            log("Game is ended, not doing cancelCardPlay");
            accepted = true;
            return;
        }
        checkRemoteInput(currentStateAs<VXSimultaneousQueuedPlayState>(*this) != nullptr, true, __LINE__,
                         "cancelCardPlay returned false! playerid: %d, elementID: %d matchID: %d", playerID,
                         elementID, getMatchID());
        accepted = true;
    });
}

bool VXGame::listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("listItemSelected\t%d\t%d\t%d", playerID, listID, item);
        if (isGameOver()) {
            log("Game is ended, not doing listItemSelected");
            accepted = true;
            return;
        }
        bool taken = true;
        if (auto* lists = currentStateAs<VXListSelectState>(*this))
            taken = lists->listItemSelectd(playerID, listID, item, localInput);
        else if (auto* orders = currentStateAs<VXSimultaneousQueuedPlayState>(*this))
            taken = orders->listItemSelected(playerID, listID, item, localInput);
        if (!taken)
            logGameCommand("# listItemSelected returned false!");
        accepted = true;
    });
}

bool VXGame::voterDrag(int32_t playerID, int32_t category, int32_t entityID)
{
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        logGameCommand("voterDrag\t%d\t%d\t%d", playerID, category, entityID);
        if (isGameOver()) {
            log("Game is ended, not doing voterDrag");
            accepted = true;
            return;
        }
        if (auto* state = currentStateAs<VXVotingPhaseState>(*this))
            state->voterDrag(playerID, category, entityID);
        else
            logGameCommand("# voterDrag rejected.");
        accepted = true;
    });
}

bool VXGame::receiveQueuedCommand(int32_t playerID, QueuedCommand* order)
{
    std::unique_ptr<QueuedCommand> owned(order);
    return runGuarded(false, [&](bool& accepted) {
        assertCurrentTurn(*this);
        hv_assert(owned);
        owned->writeLogLine();
        if (isGameOver()) {
            log("Game is ended, not doing receiveQueuedCommand");
            accepted = true;
            return;
        }
        if (auto* state = currentStateAs<VXSimultaneousQueuedPlayState>(*this)) {
            if (!state->receiveQueuedCommand(playerID, owned))
                logGameCommand("# queuedCommand returned false!");
        } else {
            logGameCommand("# queuedCommand receieved in wrong state.");
        }
        accepted = true;
    });
}

// Replay

void VXGame::executeLogCommand(char* line)
{
    if (line && std::strncmp(line, kQueuedCommandPrefix, sizeof(kQueuedCommandPrefix) - 1) == 0) {
        char* cursor = line + sizeof(kQueuedCommandPrefix) - 1;
        QueuedCommand* order = QueuedCommand::createFromLogLine(this, cursor);
        if (!order)
            return;
        const int32_t playerID = order->getPlayerID();
        const int32_t orderID = order->getID();
        const bool result = receiveQueuedCommand(playerID, order);
        log("receiveQueuedCommand(%d, %d) => %d", playerID, orderID, static_cast<int32_t>(result));
        return;
    }
    if (!line || line[0] == '#') {
        Game::executeLogCommand(line);
        return;
    }
    std::string copy(line);
    CommandLogFields fields(copy.data());
    const std::string name = fields.readName();
    const auto read = [&fields] { return fields.readInteger(); };
    if (name == "changeProduction") {
        const int32_t player = read(), card = read(), type = read(), number = read();
        log("changeProduction(%d, %d, %d, %d) => %d", player, card, type, number,
            static_cast<int32_t>(changeProduction(player, card, type, number)));
    } else if (name == "moveEntityToFleet") {
        const int32_t player = read(), card = read(), fleet = read();
        log("moveEntityToFleet(%d, %d, %d) => %d", player, card, fleet,
            static_cast<int32_t>(moveEntityToFleet(player, card, fleet)));
    } else if (name == "setWaypointForFleet") {
        const int32_t player = read(), fleet = read(), waypoint = read();
        log("setWaypointForFleet(%d, %d, %d) => %d", player, fleet, waypoint,
            static_cast<int32_t>(setWaypointForFleet(player, fleet, waypoint)));
    } else if (name == "cancelCardPlay") {
        const int32_t player = read(), element = read();
        log("cancelCardPlay(%d, %d) => %d", player, element, static_cast<int32_t>(cancelCardPlay(player, element)));
    } else if (name == "listItemSelected") {
        const int32_t player = read(), list = read(), item = read();
        log("listItemSelected(%d, %d, %d) => %d", player, list, item,
            static_cast<int32_t>(listItemSelected(player, list, item, false)));
    } else if (name == "voterDrag") {
        const int32_t player = read(), category = read(), entity = read();
        log("voterDrag(%d, %d, %d) => %d", player, category, entity,
            static_cast<int32_t>(voterDrag(player, category, entity)));
    } else {
        Game::executeLogCommand(line);
    }
}
