// Feeds arbitrary bytes to the readers of the game layer's states, command
// objects and expression nodes, as a saved game or a stored rule tree carries
// them: each class reads the bytes as they are, the bytes after the opening
// of its own stored form, and its own stored form cut where the bytes say.
// A reader may fail or throw an Exception record; it must never crash, leak
// or read outside the buffer, and what it read must write back.

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/command/commandobject.h"
#include "common/node/expressiontreenode.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/allcomponentfactories.h"
#include "unloggedruns.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The class ids of the game layer's states, commands and nodes.
constexpr int32_t kGameClassIDs[] = {
    20011, 20014, 20015, 20016, 20017, 20018, 20025, 20026, 20027, 20029, 20036, 20037, 20038, 20039, 20040,
    20041, 20043, 20044, 20045, 20052, 20057, 20063, 20064, 20086, 20080, 20032, 20071, 20072, 20094, 20012, 20093,
    20030, 20097, 20034, 20033, 20046, 20077, 20090, 20035, 20104, 20069, 20042, 20070, 20088, 20091, 20096,
    20085, 20059, 20031, 20073, 20076, 20098, 20103, 20054, 20075, 20089, 20079, 20099, 20067, 20074, 20095,
    20087, 20068, 20047, 20082, 20061, 20078, 20060, 20050, 20065, 20062, 20051, 20081, 20066, 20048,
};

bool initialise()
{
    discardErrorLogs();
    registerAllComponentFactories();
    return true;
}

// Binds the object to the game before it reads, as a saved game does.
void bind(PersistentComponent& object, VXGame& game, StateMachine* machine)
{
    if (auto* state = dynamic_cast<StateMachineState*>(&object))
        state->setStateMachine(machine);
    else if (auto* command = dynamic_cast<CommandObject*>(&object)) {
        command->setGame(&game);
        command->setGameID(game.getGameID());
    } else if (auto* stateMachine = dynamic_cast<StateMachine*>(&object))
        stateMachine->setGame(&game);
}

std::unique_ptr<PersistentComponent> createBound(int32_t classID, VXGame& game, StateMachine* machine)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    bind(*created, game, machine);
    return created;
}

void readClass(int32_t classID, VXGame& game, StateMachine* machine, const std::vector<uint8_t>& bytes)
{
    try {
        auto created = createBound(classID, game, machine);
        BinaryStream stream;
        stream.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
        if (created->reconstructComponentFromData(stream)) {
            BinaryStream written;
            created->convertComponentToData(written);
        }
    } catch (Exception* thrown) {
        delete thrown;
    }
}

// The stored form of a new object of the class; none for a class whose new
// object cannot be stored before it is built in an environment.
std::vector<uint8_t> storedForm(int32_t classID, VXGame& game, StateMachine* machine)
{
    try {
        auto created = createBound(classID, game, machine);
        BinaryStream written;
        created->convertComponentToData(written);
        const uint8_t* begin = nullptr;
        int32_t length = 0;
        if (written.getData(begin, length))
            return std::vector<uint8_t>(begin, begin + length);
    } catch (Exception* thrown) {
        delete thrown;
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialise();
    (void)initialised;
    VXGame game;
    game.setGameID(3);
    auto* turn = static_cast<VXGameTurn*>(game.createGameTurn());
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    StateMachine* machine = turn->createStateMachine();
    const std::vector<uint8_t> input(data, data + size);
    for (const int32_t classID : kGameClassIDs) {
        readClass(classID, game, machine, input);
        const std::vector<uint8_t> stored = storedForm(classID, game, machine);
        // The opening: the headers of the class and its first base.
        std::vector<uint8_t> opened(stored.begin(), stored.begin() + std::min<size_t>(stored.size(), 8));
        opened.insert(opened.end(), input.begin(), input.end());
        readClass(classID, game, machine, opened);
        const size_t cut = size == 0 ? 0 : data[0] % (stored.size() + 1);
        readClass(classID, game, machine, std::vector<uint8_t>(stored.begin(), stored.begin() + cut));
        machine->clearStates();
    }
    return 0;
}
