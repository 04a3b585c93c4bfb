#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/returnvaluemap.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A command class of its own id and version; it has no fields of its own.
class StoredCommand : public CommandObject
{
public:
    static constexpr int32_t kClassID = 999;

    StoredCommand() { mCommandTypeName = "StoredCommand"; }
    explicit StoredCommand(EvaluationEnvironment* environment) : CommandObject(environment)
    {
        mCommandTypeName = "StoredCommand";
    }

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "StoredCommand"; }

    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        writeHeader(stream);
        CommandObject::convertComponentToData(stream);
        return endWriting(stream);
    }

    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        int32_t version = 0;
        return readHeader(stream, version) && CommandObject::reconstructComponentFromData(stream);
    }

    void setReturnValues(ReturnValueMap* returnValues) { mReturnValueMap = returnValues; }
    Action* getAction() const { return mAction; }
    PlayElement* getTarget() const { return mTarget; }
};

// A command of the first format, whose stream lacks the count of emitted
// events.
class FirstFormatCommand : public CommandObject
{
public:
    int32_t getVersion() const override { return 1; }
};

class CommandObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mCard = mGame.addCard(1);
        mAction = new Action;
        mAction->setActionID(9301);
        mAction->setDuration(5);
        ActionDB::instance().addToCache(mAction);
        mEnvironment.setGame(&mGame);
    }

    void TearDown() override
    {
        ActionDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
    Card* mCard = nullptr;
    Action* mAction = nullptr;
    EvaluationEnvironment mEnvironment;
};

} // namespace

TEST_F(CommandObjectTest, ACommandBuiltFromAnEnvironmentIsAnElementOfItsGame)
{
    mEnvironment.setOriginCard(mCard);
    auto* first = new CommandObject(&mEnvironment);
    auto* second = new CommandObject(&mEnvironment);
    EXPECT_EQ(first->getElementID(), 1);
    EXPECT_EQ(second->getElementID(), 2);
    EXPECT_EQ(mGame.getPlayElement(2), second);
    EXPECT_EQ(first->getCommandTypeName(), "CommandObject");
    EXPECT_EQ(first->getOriginatingCard(), mCard);

    // The environment the command keeps is a copy of the one it was built in.
    mEnvironment.setOriginCard(nullptr);
    EXPECT_EQ(first->getOriginatingCard(), mCard);
    EvaluationEnvironment copied;
    first->copyEventEnvironmentTo(&copied);
    EXPECT_EQ(copied.getOriginCard(), mCard);

    delete first;
    EXPECT_EQ(mGame.getPlayElement(1), nullptr);
    // Only concrete commands run and undo.
    CommandObject plain(&copied);
    CommandResult result;
    EXPECT_HV_ASSERT(plain.doCommand(result), "false");
    EXPECT_HV_ASSERT(plain.undoCommand(), "false");
    EvaluationEnvironment gameless;
    EXPECT_HV_ASSERT(CommandObject{&gameless}, "mGame");
}

TEST_F(CommandObjectTest, TheDurationComesFromTheAlternateDurationOrTheCurrentAction)
{
    struct Case {
        bool withAction;
        int32_t alternateDuration;
        bool willExpire;
        int32_t duration;
    };
    for (const Case& durationCase : {Case{true, 3, true, 3}, Case{true, 0, true, 5}, Case{false, 0, true, 0},
                                     Case{false, 4, true, 4}, Case{true, 3, false, 0}}) {
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setCurrentAction(durationCase.withAction ? mAction : nullptr);
        environment.setAlternateDuration(durationCase.alternateDuration);
        CommandObject command(&environment);
        command.setWillExpire(durationCase.willExpire);
        EXPECT_EQ(command.getDuration(), durationCase.duration)
            << "action " << durationCase.withAction << ", alternate " << durationCase.alternateDuration;
    }
}

TEST_F(CommandObjectTest, TakingTheReturnValuesHandsThemOverForGood)
{
    StoredCommand command(&mEnvironment);
    EXPECT_EQ(command.takeReturnValueMap(), nullptr);
    const std::vector<uint8_t> untaken = archiveBytes(command);
    // Not pushed, then the flag 1 of a missing map.
    EXPECT_EQ(std::vector<uint8_t>(untaken.end() - 2, untaken.end()), (std::vector<uint8_t>{0x00, 0x01}));

    auto* returnValues = new ReturnValueMap;
    returnValues->setIntegerValue(4, 44);
    command.setReturnValues(returnValues);
    const std::vector<uint8_t> owned = archiveBytes(command);
    EXPECT_EQ(owned.size(), untaken.size() + archiveBytes(*returnValues).size());

    std::unique_ptr<ReturnValueMap> taken(command.takeReturnValueMap());
    EXPECT_EQ(taken.get(), returnValues);
    // Pushed, and the map is written as missing.
    const std::vector<uint8_t> pushed = archiveBytes(command);
    EXPECT_EQ(std::vector<uint8_t>(pushed.end() - 2, pushed.end()), (std::vector<uint8_t>{0x01, 0x01}));

    // The command goes and the map stays with its new owner.
    auto* leaving = new StoredCommand(&mEnvironment);
    auto* kept = new ReturnValueMap;
    leaving->setReturnValues(kept);
    std::unique_ptr<ReturnValueMap> keptOwner(leaving->takeReturnValueMap());
    delete leaving;
    EXPECT_EQ(keptOwner->getIntegerValue(1), 0);
}

TEST_F(CommandObjectTest, AStoredCommandReadsBackWithItsReferences)
{
    mAction->setDuration(0);
    mEnvironment.setOriginCard(mCard);
    StoredCommand written(&mEnvironment);
    written.setTarget(mCard);
    written.setEmittedPreEvent(11);
    written.setEmittedEvent(12);
    written.setWillExpire(false);
    written.setIsOwned(true);
    written.setStateToPush(250);
    written.decrementNumEmittedEvents();
    auto* returnValues = new ReturnValueMap;
    returnValues->setIntegerValue(3, 33);
    written.setReturnValues(returnValues);
    written.getOriginatingCard();
    const std::vector<uint8_t> bytes = archiveBytes(written);
    // The class's own header opens the class's part, the command part and the
    // element part alike: 999 and version 3.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{0x27, 0x3E, 0x03, 0x27, 0x3E, 0x03, 0x27, 0x3E, 0x03}));

    // The game's restore gives every element its game and id first.
    StoredCommand read;
    read.setGame(&mGame);
    read.setElementID(written.getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(read.getCommandTypeName(), "StoredCommand");
    EXPECT_EQ(read.getOriginatingCard(), mCard);
    EXPECT_EQ(read.getTarget(), mCard);
    EXPECT_EQ(read.getEmittedPreEvent(), 11);
    EXPECT_EQ(read.getEmittedEvent(), 12);
    EXPECT_FALSE(read.getWillExpire());
    EXPECT_TRUE(read.getIsOwned());
    EXPECT_EQ(read.getStateToPush(), 250);
    EXPECT_EQ(read.getNumEmittedEvents(), 0);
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

TEST_F(CommandObjectTest, StoredReferencesMustResolve)
{
    Card* target = mGame.addCard(1);
    StoredCommand written(&mEnvironment);
    written.setTarget(target);
    const std::vector<uint8_t> bytes = archiveBytes(written);
    delete target;
    StoredCommand read;
    read.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(stream), "false");

    // A stored command without target reads with none.
    StoredCommand untargeted(&mEnvironment);
    BinaryStream untargetedStream;
    load(untargetedStream, archiveBytes(untargeted));
    StoredCommand readUntargeted;
    readUntargeted.setGame(&mGame);
    ASSERT_TRUE(readUntargeted.reconstructComponentFromData(untargetedStream));
    EXPECT_EQ(readUntargeted.getTarget(), nullptr);
}

TEST_F(CommandObjectTest, AFirstFormatStreamHasNoCountOfEmittedEvents)
{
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
    read.setGame(&mGame);
    read.decrementNumEmittedEvents();
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(stream.remaining(), 0);
    EXPECT_EQ(read.getNumEmittedEvents(), 0);
    EXPECT_EQ(read.getEmittedPreEvent(), 7);
    EXPECT_EQ(read.getEmittedEvent(), 8);
}

TEST_F(CommandObjectTest, TheRegistryCreatesCommandsByClassID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(CommandObject::kClassID));
    auto* command = dynamic_cast<CommandObject*>(created.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getCommandTypeName(), "CommandObject");
    EXPECT_EQ(command->getGame(), nullptr);
    EXPECT_EQ(command->getNumEmittedEvents(), 1);
    EXPECT_TRUE(command->getWillExpire());
}

TEST(CommandResultTest, TheReturnValuesAreTheResultsOwnCopy)
{
    ReturnValueMap top;
    top.setIntegerValue(2, 20);
    CommandResult result;
    result.setReturnValueMap(top);
    top.setIntegerValue(2, 21);
    EXPECT_EQ(result.getReturnValueMap().getIntegerValue(2), 20);
    ValueData value;
    value.setInteger(30);
    result.setReturnValue(3, value);
    EXPECT_EQ(result.getReturnValueMap().getIntegerValue(3), 30);
    EXPECT_FALSE(top.hasKey(3));
}
