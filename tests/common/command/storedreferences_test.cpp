#include "commandfixture.h"

#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_kill.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandobject_removetoken.h"
#include "common/command/commandobject_shuffle.h"

#include <functional>

// A stored command names players and elements by their ids; a saved game or
// a peer's bytes that name one the game does not know, or an element of
// another class, must fail to read instead of leaving the command pointing at
// nothing.

namespace {

using ReferenceBytes = std::vector<uint8_t>;

// Player 9 is not seated.
constexpr int32_t kUnseatedPlayerID = 9;

class StoredReferenceTest : public CommandTest
{
protected:
    // The bytes with the reference that ends `fromEnd` bytes before their end
    // replaced; the stored reference must be what the test expects.
    static ReferenceBytes replaced(const ReferenceBytes& bytes, size_t fromEnd, const ReferenceBytes& stored,
                                   const ReferenceBytes& replacement)
    {
        EXPECT_GE(bytes.size(), fromEnd + stored.size());
        const auto at = bytes.end() - static_cast<std::ptrdiff_t>(fromEnd + stored.size());
        EXPECT_EQ(ReferenceBytes(at, at + static_cast<std::ptrdiff_t>(stored.size())), stored);
        ReferenceBytes result(bytes.begin(), at);
        result.insert(result.end(), replacement.begin(), replacement.end());
        result.insert(result.end(), at + static_cast<std::ptrdiff_t>(stored.size()), bytes.end());
        return result;
    }

    // A fresh command of the written one's class, which reads the bytes in
    // this game.
    std::unique_ptr<CommandObject> freshOf(const CommandObject& written)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(written.getClassID()));
        std::unique_ptr<CommandObject> read(dynamic_cast<CommandObject*>(created.release()));
        EXPECT_NE(read, nullptr);
        if (read) {
            read->setGame(&mGame);
            read->setGameID(written.getGameID());
            read->setElementID(written.getElementID());
        }
        return read;
    }
};

// A command and where its reference stands: the bytes after it, and what is
// written there instead.
struct StoredReferenceCase {
    const char* name;
    std::function<CommandObject*(EvaluationEnvironment*)> build;
    std::function<size_t(const CommandObject&)> bytesAfter;
    std::function<ReferenceBytes(const CommandObject&)> stored;
    std::function<ReferenceBytes(const StoredReferenceTest&)> replacement;
};

ReferenceBytes actingPlayer(const CommandObject&)
{
    return compactInteger(1);
}

ReferenceBytes unseatedPlayer(const StoredReferenceTest&)
{
    return compactInteger(kUnseatedPlayerID);
}

// The bytes of a discard's move ids and the two flags after them.
size_t afterDiscardMoves(const CommandObject& command)
{
    size_t length = 2;
    for (const CommandObject_Move* move : dynamic_cast<const CommandObject_Discard&>(command).getMoveCommands())
        length += compactInteger(move->getElementID()).size();
    return length;
}

ReferenceBytes firstDiscardMove(const CommandObject& command)
{
    const auto& discard = dynamic_cast<const CommandObject_Discard&>(command);
    return compactInteger(discard.getMoveCommands().front()->getElementID());
}

} // namespace

TEST_F(StoredReferenceTest, AReferenceTheGameDoesNotKnowFailsTheRead)
{
    // An element of another class than the one stored: the target card.
    const int32_t cardID = mCard->getElementID();
    const auto card = [cardID](const StoredReferenceTest&) { return compactInteger(cardID); };
    const StoredReferenceCase cases[] = {
        // Tokens, property, player, token type.
        {"token adder's player",
         [](EvaluationEnvironment* e) { return new CommandObject_AddToken(true, 90, integerValue(2), e); },
         [](const CommandObject&) { return size_t{1}; }, actingPlayer, unseatedPlayer},
        {"token remover's player",
         [](EvaluationEnvironment* e) { return new CommandObject_RemoveToken(true, 90, integerValue(2), e); },
         [](const CommandObject&) { return size_t{1}; }, actingPlayer, unseatedPlayer},
        // Player, position, clone id, holder event.
        {"move's player",
         [](EvaluationEnvironment* e) { return new CommandObject_Move(e, CommandObject_Move::kPermanentMove); },
         [](const CommandObject&) { return size_t{3}; }, actingPlayer, unseatedPlayer},
        // Player, number to draw, reshuffle checks.
        {"draw's player", [](EvaluationEnvironment* e) { return new CommandObject_DrawCard(6, 1, 1, 2, e); },
         [](const CommandObject&) { return size_t{2}; }, actingPlayer, unseatedPlayer},
        // Play area, player.
        {"shuffle's player", [](EvaluationEnvironment* e) { return new CommandObject_Shuffle(6, e); },
         [](const CommandObject&) { return size_t{0}; }, actingPlayer, unseatedPlayer},
        // Discard command id (none yet), player.
        {"kill's player", [](EvaluationEnvironment* e) { return new CommandObject_Kill(e); },
         [](const CommandObject&) { return size_t{0}; }, actingPlayer, unseatedPlayer},
        {"kill's discard that is a card", [](EvaluationEnvironment* e) { return new CommandObject_Kill(e); },
         [](const CommandObject&) { return size_t{1}; }, [](const CommandObject&) { return compactInteger(0); }, card},
        // Player, the count and ids of the moves, two flags.
        {"discard's player",
         [](EvaluationEnvironment* e) { return new CommandObject_Discard(e, CommandObject_Discard::kOrdinaryDiscard); },
         [](const CommandObject& c) { return afterDiscardMoves(c) + 1; }, actingPlayer, unseatedPlayer},
        {"discard's move that is a card",
         [](EvaluationEnvironment* e) { return new CommandObject_Discard(e, CommandObject_Discard::kOrdinaryDiscard); },
         [](const CommandObject& c) { return afterDiscardMoves(c) - firstDiscardMove(c).size(); }, firstDiscardMove,
         card},
    };
    for (const StoredReferenceCase& reference : cases) {
        SCOPED_TRACE(reference.name);
        std::unique_ptr<CommandObject> written(reference.build(&mEnvironment));
        const ReferenceBytes bytes = archiveBytes(*written);
        const ReferenceBytes unknown = replaced(bytes, reference.bytesAfter(*written), reference.stored(*written),
                                                reference.replacement(*this));
        // The bytes as written read back.
        std::unique_ptr<CommandObject> read = freshOf(*written);
        ASSERT_NE(read, nullptr);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(read->reconstructComponentFromData(stream));
        EXPECT_EQ(stream.remaining(), 0);
        if (auto* discard = dynamic_cast<CommandObject_Discard*>(written.get())) {
            // The copy holds the written discard's moves: the written one
            // lets go of them, so that each is deleted once.
            CommandResult handedOn;
            discard->doCommand(handedOn);
            handedOn.clearFollowUpCommands();
        }
        // A command of the same element id reads next.
        read.reset();
        std::unique_ptr<CommandObject> refusing = freshOf(*written);
        ASSERT_NE(refusing, nullptr);
        BinaryStream refused;
        load(refused, unknown);
        EXPECT_HV_ASSERT(refusing->reconstructComponentFromData(refused), "false");
    }
}
