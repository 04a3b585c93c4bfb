// Feeds arbitrary bytes to the archive readers of the core values and of the
// game's match and turn, actions and archetypes. A reader may fail or throw
// an Exception record; it must never crash or read outside the buffer.

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/property/collectiondata.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxaction.h"
#include "rules/property/vxarchetype.h"
#include "rules/property/vxdeck.h"
#include "rules/state/allcomponentfactories.h"
#include "unloggedruns.h"


#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Returns a value only so that a static variable's initialiser can run it.
bool initialise()
{
    discardErrorLogs();
    // A stored match holds persistent objects of every kind.
    registerAllComponentFactories();
    return true;
}

// Runs one reader on its own stream over the input, so each reader starts at the first byte
// whatever the one before consumed. Exception records are thrown as pointers, so the handler has
// to delete them. Anything else thrown passes through and is reported by the fuzzer as a crash.
template <class Read>
void guarded(const uint8_t* data, size_t size, Read read)
{
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    try {
        read(stream);
    } catch (Exception* thrown) {
        delete thrown;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static is initialised once per process, on the first input, so the
    // factories are registered before any reader runs and not again for later inputs.
    static const bool initialised = initialise();
    (void)initialised;
    // The owner lives inside the lambda, so an object already handed to it is freed during
    // unwinding when the read throws.
    guarded(data, size, [](BinaryStream& s) { std::unique_ptr<PersistentComponent> o; readOwnedPointer(s, o); });
    guarded(data, size, [](BinaryStream& s) { ValueData v; v.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) { PropertySet p; p.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) { Exception e; e.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) { CollectionData c; c.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) { VXGame g; g.reconstructComponentFromData(s); });
    // The game is attached before the read, so it is in place while the turn is restored. It is
    // also declared first: locals are destroyed in reverse order, so the turn goes while its game
    // still exists. The card, modifier, fleet and player readers below keep the same order.
    guarded(data, size, [](BinaryStream& s) {
        VXGame g;
        VXGameTurn t;
        t.setGame(&g);
        t.reconstructComponentFromData(s);
    });
    guarded(data, size, [](BinaryStream& s) { VXAction a; a.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) { VXArchetype a; a.reconstructComponentFromData(s); });
    guarded(data, size, [](BinaryStream& s) {
        VXGame g;
        VXCard c;
        c.setGame(&g);
        c.reconstructComponentFromData(s);
    });
    guarded(data, size, [](BinaryStream& s) {
        VXGame g;
        VXAttributeModifier m;
        m.setGame(&g);
        m.reconstructComponentFromData(s);
    });
    guarded(data, size, [](BinaryStream& s) {
        VXGame g;
        VXFleet f;
        f.setGame(&g);
        f.reconstructComponentFromData(s);
    });
    guarded(data, size, [](BinaryStream& s) {
        VXGame g;
        VXPlayer p;
        p.setGame(&g);
        p.reconstructComponentFromData(s);
    });
    guarded(data, size, [](BinaryStream& s) { VXDeck d; d.reconstructComponentFromData(s); });
    // The match messages: the session, setup and serialized-game commands,
    // the game's setup, launch and end-of-game statistics.
    for (int32_t classID : {140, 262, 67, 144, 308, 65, 66, 139, 325, 326, 20009, 20049, 20102}) {
        guarded(data, size, [classID](BinaryStream& s) {
            // The factory picks the type from the class id, so every id in the list needs a
            // registered creator: the result is used without a null test.
            std::unique_ptr<PersistentComponent> command(ComponentFactory::instance().create(classID));
            command->reconstructComponentFromData(s);
        });
    }
    // Zero tells libFuzzer that the input was processed normally, even when every reader refused
    // it, so it may join the corpus.
    return 0;
}
