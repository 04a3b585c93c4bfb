#include "commandfixture.h"
#include "storedcommand.h"

#include "common/command/commandobject.h"
#include "common/property/action.h"
#include "common/rules/returnvaluemap.h"
#include "testsupport/streambytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class CommandObjectArchiveTest : public CommandTest
{
protected:
    // A command of every field: the fixture's origin card (100006) and card
    // (100007) as originating card and target, pre-event 11, event 300, kept
    // for no duration, owned, state 250 to push, no further event, and a
    // return-value map holding 3 = 33.
    std::unique_ptr<StoredCommand> fullCommand()
    {
        auto command = std::make_unique<StoredCommand>(&mEnvironment);
        command->setTarget(mCard);
        command->setEmittedPreEvent(11);
        command->setEmittedEvent(300);
        command->setWillExpire(false);
        command->setIsOwned(true);
        command->setStateToPush(250);
        command->decrementNumEmittedEvents();
        command->getOriginatingCard();
        auto* returnValues = new ReturnValueMap;
        returnValues->setIntegerValue(3, 33);
        command->setReturnValues(returnValues);
        return command;
    }

    // The game's restore gives every element its game and id before it reads.
    static bool readInto(CommandObject& command, Game& game, int32_t elementID, const Bytes& bytes)
    {
        command.setGame(&game);
        command.setGameID(game.getGameID());
        command.setElementID(elementID);
        BinaryStream stream;
        load(stream, bytes);
        return command.reconstructComponentFromData(stream) && stream.remaining() == 0;
    }
};

} // namespace

// The class's own header (999, version 3) opens the class's part, the
// command part and the element part alike. The element part: game 5,
// element -1, containment types 0 and 0, no container, no contained
// elements, an empty property set (class 23, version 1), player 0. Then the
// type name, originating card 100006 (46 6A 18), target 100007 (47 6A 18), no
// action, pre-event 11, event 300 (2C 12), not expiring, owned, the
// environment in its own form, not pushing, state 250 (2A 0F), count 0, not
// pushed, and the map (class 377) after the flag 0 of a present pointer.
TEST_F(CommandObjectArchiveTest, TheStoredFormHoldsEveryFieldInOrder)
{
    ASSERT_EQ(mOrigin->getElementID(), 100006);
    ASSERT_EQ(mCard->getElementID(), 100007);
    const std::unique_ptr<StoredCommand> command = fullCommand();
    const Bytes head = {0x27, 0x3E, 0x03, 0x27, 0x3E, 0x03, 0x27, 0x3E, 0x03, 0x05, 0x10, 0x00, 0x00, 0x00,
                        0x00, 0x27, 0x01, 0x01, 0x00, 0x00, 0x0D, 0x53, 0x74, 0x6F, 0x72, 0x65, 0x64, 0x43,
                        0x6F, 0x6D, 0x6D, 0x61, 0x6E, 0x64, 0x00, 0x46, 0x6A, 0x18, 0x47, 0x6A, 0x18, 0x00,
                        0x0B, 0x2C, 0x12, 0x00, 0x01};
    const Bytes tail = {0x00, 0x2A, 0x0F, 0x00, 0x00, 0x00, 0x29, 0x17, 0x01, 0x01, 0x03, 0x26, 0x01, 0x04, 0x02, 0x01,
                        0x21, 0x02};
    EXPECT_EQ(archiveBytes(*command), head + archiveBytes(command->getEnvironment()) + tail);
}

TEST_F(CommandObjectArchiveTest, AStoredCommandReadsBackWithItsReferences)
{
    const std::unique_ptr<StoredCommand> written = fullCommand();
    const Bytes bytes = archiveBytes(*written);
    StoredCommand read;
    ASSERT_TRUE(readInto(read, mGame, written->getElementID(), bytes));
    EXPECT_EQ(read.getCommandTypeName(), "StoredCommand");
    EXPECT_EQ(read.getOriginatingCard(), mOrigin);
    EXPECT_EQ(read.getTarget(), mCard);
    EXPECT_EQ(read.getAction(), nullptr);
    EXPECT_EQ(read.getEmittedPreEvent(), 11);
    EXPECT_EQ(read.getEmittedEvent(), 300);
    EXPECT_FALSE(read.getWillExpire());
    EXPECT_TRUE(read.getIsOwned());
    EXPECT_EQ(read.getStateToPush(), 250);
    EXPECT_EQ(read.getNumEmittedEvents(), 0);
    EXPECT_EQ(read.getEnvironment().getCurrentAction(), mAction);
    EXPECT_EQ(archiveBytes(read), bytes);
    std::unique_ptr<ReturnValueMap> readValues(read.takeReturnValueMap());
    ASSERT_NE(readValues, nullptr);
    EXPECT_EQ(readValues->getIntegerValue(3), 33);

    // Read as another class, the stream fails at its first header.
    CommandObject other;
    other.setGame(&mGame);
    BinaryStream again;
    load(again, bytes);
    EXPECT_FALSE(other.reconstructComponentFromData(again));
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 178, but got 999\n");
}

// A taken map is the state machine's: it is stored as missing, and a read
// command owns none. The reader takes the missing map's flag too, so that a
// stream goes on right after the command.
TEST_F(CommandObjectArchiveTest, ATakenMapIsStoredAsMissing)
{
    const std::unique_ptr<StoredCommand> written = fullCommand();
    std::unique_ptr<ReturnValueMap> taken(written->takeReturnValueMap());
    const Bytes bytes = archiveBytes(*written);
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), (Bytes{0x01, 0x01}));
    StoredCommand read;
    ASSERT_TRUE(readInto(read, mGame, written->getElementID(), bytes));
    EXPECT_EQ(read.takeReturnValueMap(), nullptr);
    EXPECT_EQ(archiveBytes(read), bytes);
}

// Stored element ids must name elements of the game: a target of 0 is none,
// a target that is gone, or an originating card that is no card, fails.
TEST_F(CommandObjectArchiveTest, StoredReferencesMustResolve)
{
    StoredCommand untargeted(&mEnvironment);
    StoredCommand readUntargeted;
    ASSERT_TRUE(readInto(readUntargeted, mGame, untargeted.getElementID(), archiveBytes(untargeted)));
    EXPECT_EQ(readUntargeted.getTarget(), nullptr);

    Card* gone = mGame.addCard(1);
    StoredCommand targeted(&mEnvironment);
    targeted.setTarget(gone);
    const Bytes toGone = archiveBytes(targeted);
    delete gone;
    StoredCommand readToGone;
    EXPECT_HV_ASSERT(readInto(readToGone, mGame, targeted.getElementID(), toGone), "false");

    // The originating card's id names an element that is no card.
    StoredCommand originated(&mEnvironment);
    ASSERT_EQ(originated.getOriginatingCard(), mOrigin);
    const Bytes fromOrigin = archiveBytes(originated);
    PlayElement notACard;
    mGame.setPlayElement(mOrigin->getElementID(), &notACard);
    StoredCommand readFromOther;
    EXPECT_HV_ASSERT(readInto(readFromOther, mGame, originated.getElementID(), fromOrigin), "false");
    mGame.setPlayElement(mOrigin->getElementID(), mOrigin);
}

// A first-format command part lacks the count of emitted events, which
// reads as 1.
TEST_F(CommandObjectArchiveTest, AFirstFormatStreamHasNoCountOfEmittedEvents)
{
    class FirstFormatCommand : public CommandObject
    {
    public:
        int32_t getVersion() const override { return 1; }
    };
    FirstFormatCommand written;
    written.addToGame(&mGame);
    BinaryStream stream;
    written.writeHeader(stream);
    written.PlayElement::convertComponentToData(stream);
    stream.writeString("CommandObject");
    for (int32_t field : {0, 0, 0, 7, 8, 1, 0})
        stream.writeInt(field);
    mEnvironment.convertComponentToData(stream);
    for (int32_t field : {0, 0, 0, 1})
        stream.writeInt(field);

    FirstFormatCommand read;
    ASSERT_TRUE(readInto(read, mGame, written.getElementID(), bytesOf(stream)));
    EXPECT_EQ(read.getNumEmittedEvents(), 1);
    EXPECT_EQ(read.getEmittedPreEvent(), 7);
    EXPECT_EQ(read.getEmittedEvent(), 8);
}

// A stored action is looked up through the originating card; an id that
// neither the card nor the action store knows fails the read.
TEST_F(CommandObjectArchiveTest, AStoredActionMustBeKnownToTheOriginatingCard)
{
    StoredCommand written(&mEnvironment);
    ASSERT_EQ(written.getOriginatingCard(), mOrigin);
    written.setAction(mAction);
    StoredCommand known;
    ASSERT_TRUE(readInto(known, mGame, written.getElementID(), archiveBytes(written)));
    EXPECT_EQ(known.getAction(), mAction);

    Action unknownAction;
    unknownAction.setActionID(9499);
    written.setAction(&unknownAction);
    StoredCommand unknown;
    EXPECT_HV_ASSERT(readInto(unknown, mGame, written.getElementID(), archiveBytes(written)), "false");
}
