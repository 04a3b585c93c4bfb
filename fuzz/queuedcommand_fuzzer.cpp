// Feeds arbitrary bytes to the planning orders' readers: the binary form of
// every order class, as a game message carries it, the stored forms of the
// states that hold orders and choices, as a saved game carries them, and the
// game-record lines, as a record edited by hand would be replayed into a
// match in its planning orders. A reader may fail or throw an
// Exception record; it must never crash, leak or read outside the buffer, and
// what it read must write back.

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/game/game.h"
#include "common/state/statemachine.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "unloggedruns.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

bool initialise()
{
    discardErrorLogs();
    registerAllComponentFactories();
    return true;
}

template <class Run>
void guarded(Run run)
{
    try {
        run();
    } catch (Exception* thrown) {
        delete thrown;
    }
}

void readBinary(Game& game, const uint8_t* data, size_t size)
{
    for (int32_t classID = 20020; classID <= 20024; ++classID) {
        guarded([&] {
            std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
            auto* order = static_cast<QueuedCommand*>(created.get());
            order->setGame(&game);
            BinaryStream stream;
            stream.setData(data, static_cast<int32_t>(size));
            if (order->reconstructComponentFromData(stream) && order->getGame()) {
                BinaryStream written;
                order->convertComponentToData(written);
            }
        });
    }
}

void readLine(Game& game, const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    char* cursor = line.data();
    guarded([&] {
        const std::unique_ptr<QueuedCommand> order(QueuedCommand::createFromLogLine(&game, cursor));
        if (order)
            order->writeLogLine();
    });
}

void readStates(Game& game, const uint8_t* data, size_t size)
{
    StateMachine machine;
    machine.setGame(&game);
    for (const int32_t classID : {VXSimultaneousQueuedPlayState::kClassID, VXListSelectState::kClassID}) {
        guarded([&] {
            std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
            auto* state = static_cast<StateMachineState*>(created.get());
            state->setStateMachine(&machine);
            BinaryStream stream;
            stream.setData(data, static_cast<int32_t>(size));
            if (state->reconstructComponentFromData(stream)) {
                BinaryStream written;
                state->convertComponentToData(written);
            }
        });
    }
}

// The lines replayed into a match of two seats waiting for their orders.
void replayLines(const uint8_t* data, size_t size)
{
    VXGame game;
    game.setGameID(4);
    for (int32_t seat = 0; seat < 2; ++seat)
        game.addPlayer(new VXPlayer);
    auto* turn = static_cast<VXGameTurn*>(game.createGameTurn());
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    StateMachine* machine = turn->createStateMachine();
    machine->pushState(new VXPlanningPhaseState(machine));
    machine->pushState(new VXSimultaneousQueuedPlayState(machine));
    game.replayCommandLog(std::string(reinterpret_cast<const char*>(data), size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialise();
    (void)initialised;
    Game game;
    game.setGameID(3);
    readBinary(game, data, size);
    readLine(game, data, size);
    readStates(game, data, size);
    replayLines(data, size);
    return 0;
}
