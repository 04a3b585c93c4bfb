#include "flowcommandfixture.h"

#include "common/command/commandfactories.h"
#include "common/command/commandobject_alternatemultiaction.h"
#include "common/command/commandobject_chainedaction.h"
#include "common/command/commandobject_customchoicedialog.h"
#include "common/command/commandobject_gettarget.h"
#include "common/command/commandobject_multiaction.h"
#include "common/command/commandobject_multiplayer.h"
#include "common/command/commandobject_picklist.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandobject_pushphase.h"

#include <functional>
#include <map>

namespace {

using FlowBytes = std::vector<uint8_t>;

// A flow command built as a rule builds it, the header that opens each of
// its three levels (class id and version), and the bytes of its own fields
// after the command part: the map was not taken, so it is stored whole.
struct FlowStoredForm {
    std::function<CommandObject*(EvaluationEnvironment*)> build;
    FlowBytes header;
    FlowBytes fields;
};

const ValueData& flowNumber()
{
    static const ValueData number = integerValue(2);
    return number;
}

const std::map<int32_t, FlowStoredForm>& flowStoredForms()
{
    static const std::map<int32_t, FlowStoredForm> forms = {
        {206, {[](EvaluationEnvironment* e) { return new CommandObject_PlayCard(e); }, {0x2E, 0x0C, 0x03}, {}}},
        {207,
         {[](EvaluationEnvironment* e) { return new CommandObject_ChainedAction(&flowNumber(), e); },
          {0x2F, 0x0C, 0x03}, {0x00}}},
        // Validating the number of actions.
        {209,
         {[](EvaluationEnvironment* e) {
              return new CommandObject_MultiAction(&flowNumber(), &flowNumber(), &flowNumber(), nullptr, nullptr,
                                                   nullptr, {}, e);
          },
          {0x21, 0x0D, 0x04}, {0x01}}},
        {214,
         {[](EvaluationEnvironment* e) { return new CommandObject_GetTarget(&flowNumber(), &flowNumber(), e); },
          {0x26, 0x0D, 0x03}, {}}},
        {224,
         {[](EvaluationEnvironment* e) {
              return new CommandObject_CustomChoiceDialog(&flowNumber(), &flowNumber(), &flowNumber(), &flowNumber(),
                                                          e);
          },
          {0x20, 0x0E, 0x03}, {}}},
        {227,
         {[](EvaluationEnvironment* e) { return new CommandObject_MultiPlayer(&flowNumber(), &flowNumber(), e); },
          {0x23, 0x0E, 0x03}, {}}},
        {276,
         {[](EvaluationEnvironment* e) {
              return new CommandObject_AlternateMultiAction(&flowNumber(), &flowNumber(), &flowNumber(), nullptr, e);
          },
          {0x24, 0x11, 0x03}, {}}},
        {319, {[](EvaluationEnvironment* e) { return new CommandObject_PickList(e, {}); }, {0x2F, 0x13, 0x03}, {}}},
        {328,
         {[](EvaluationEnvironment* e) {
              IntValueMap nodeKeys;
              nodeKeys[34] = std::make_unique<ValueData>(integerValue(400));
              return new CommandObject_PushPhase(e, nodeKeys);
          },
          {0x28, 0x14, 0x03}, {}}},
    };
    return forms;
}

class FlowCommandArchiveTest : public FlowCommandTest
{
protected:
    // Reads the bytes into a fresh object of the class, as a saved game
    // restores the command: in the game, under the written command's id.
    std::unique_ptr<CommandObject> readBack(int32_t classID, const CommandObject& written, const FlowBytes& bytes)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* read = dynamic_cast<CommandObject*>(created.get());
        EXPECT_NE(read, nullptr);
        if (!read)
            return nullptr;
        created.release();
        std::unique_ptr<CommandObject> command(read);
        command->setGame(&mGame);
        command->setGameID(written.getGameID());
        command->setElementID(written.getElementID());
        BinaryStream stream;
        load(stream, bytes);
        EXPECT_TRUE(command->reconstructComponentFromData(stream));
        EXPECT_EQ(stream.remaining(), 0);
        return command;
    }

    static bool validatesNumActions(const CommandObject& command)
    {
        return dynamic_cast<const CommandObject_MultiAction&>(command).getValidateNumActions();
    }

    // The bytes with the version of all three headers replaced.
    static FlowBytes withVersion(FlowBytes bytes, const FlowBytes& header, uint8_t version)
    {
        for (size_t level = 0; level < 3; ++level) {
            const size_t at = level * header.size();
            EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin() + at));
            bytes[at + header.size() - 1] = version;
        }
        return bytes;
    }
};

} // namespace

TEST_F(FlowCommandArchiveTest, EveryFlowCommandReadsBackToTheSameBytes)
{
    std::vector<int32_t> registered;
    for (const auto& [classID, factory] : commandObjectClasses())
        registered.push_back(classID);
    for (const auto& [classID, form] : flowStoredForms()) {
        SCOPED_TRACE(classID);
        EXPECT_NE(std::find(registered.begin(), registered.end(), classID), registered.end());
        std::unique_ptr<CommandObject> written(form.build(&mEnvironment));
        const FlowBytes bytes = archiveBytes(*written);
        FlowBytes headers;
        for (int level = 0; level < 3; ++level)
            headers.insert(headers.end(), form.header.begin(), form.header.end());
        ASSERT_GT(bytes.size(), headers.size() + form.fields.size());
        EXPECT_EQ(FlowBytes(bytes.begin(), bytes.begin() + headers.size()), headers);
        EXPECT_EQ(FlowBytes(bytes.end() - form.fields.size(), bytes.end()), form.fields);

        std::unique_ptr<CommandObject> read = readBack(classID, *written, bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(archiveBytes(*read), bytes);
        EXPECT_EQ(read->getStateToPush(), written->getStateToPush());
        std::unique_ptr<ReturnValueMap> writtenMap = takeMap(*written);
        std::unique_ptr<ReturnValueMap> readMap = takeMap(*read);
        ASSERT_NE(readMap, nullptr);
        EXPECT_EQ(keysOf(*readMap), keysOf(*writtenMap));
    }
}

// The number of actions is validated unless the command says otherwise; a
// command stored before the flag existed validates it.
TEST_F(FlowCommandArchiveTest, AMultiActionOfVersionThreeValidatesTheNumberOfActions)
{
    const ValueData noValidation = booleanValue(false);
    CommandObject_MultiAction written(&flowNumber(), &flowNumber(), &flowNumber(), nullptr, nullptr, &noValidation,
                                      {}, &mEnvironment);
    FlowBytes bytes = archiveBytes(written);
    ASSERT_EQ(bytes.back(), 0x00);
    EXPECT_FALSE(validatesNumActions(*readBack(209, written, bytes)));

    bytes = withVersion(bytes, {0x21, 0x0D, 0x04}, 0x03);
    bytes.pop_back();
    EXPECT_TRUE(validatesNumActions(*readBack(209, written, bytes)));
}

// Once the state took the map, the map is stored as missing (1) after the
// pushed flag, and the chained action repeats the flag. A stream of version
// 1 has neither the count of emitted events before them nor the repeat.
TEST_F(FlowCommandArchiveTest, AChainedActionOfVersionOneHasNoRepeatedPushedFlag)
{
    CommandObject_ChainedAction written(&flowNumber(), &mEnvironment);
    std::unique_ptr<ReturnValueMap> map = takeMap(written);
    FlowBytes bytes = archiveBytes(written);
    const FlowBytes tail{0x01, 0x01, 0x01, 0x01};
    ASSERT_GT(bytes.size(), tail.size());
    ASSERT_EQ(FlowBytes(bytes.end() - tail.size(), bytes.end()), tail);
    EXPECT_EQ(archiveBytes(*readBack(207, written, bytes)), bytes);

    FlowBytes versionOne = withVersion(bytes, {0x2F, 0x0C, 0x03}, 0x01);
    versionOne.resize(versionOne.size() - tail.size());
    versionOne.insert(versionOne.end(), {0x01, 0x01});
    EXPECT_EQ(archiveBytes(*readBack(207, written, versionOne)), bytes);
}

// The repeated flag must agree with the one that decided who holds the map.
TEST_F(FlowCommandArchiveTest, AChainedActionWhoseFlagsDisagreeFailsToRead)
{
    CommandObject_ChainedAction written(&flowNumber(), &mEnvironment);
    FlowBytes bytes = archiveBytes(written);
    ASSERT_EQ(bytes.back(), 0x00);
    bytes.back() = 0x01;
    CommandObject_ChainedAction read;
    read.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(stream), "false");
}
