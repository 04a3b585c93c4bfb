/*
 * Checks that evaluating a message node files one command in the environment's list for the
 * current state, effects or costs, and that a command with a message shows it whatever the
 * environment's flag says. The tests set the state, evaluate, take the command out of the list and
 * run it on its own. The rest covers the target call and the two stored forms, read from literal
 * bytes, whole and cut short.
 */
#include "leafnodefixture.h"

#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandresult.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/node/emittextmessagenode.h"
#include "common/rules/evaluationstate.h"
#include "testsupport/streambytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class EmitTextMessageNodeTest : public LeafNodeTest
{
protected:
    // Reading a version 1 node adds its text to the message store, which all tests in the process
    // share; dropping it keeps one test's entries out of the next.
    void TearDown() override { MessageDB::destroyInstance(); }

    // The one text-message command the evaluation filed in the list.
    static std::unique_ptr<CommandObject_EmitTextMessage> onlyCommand(const CommandObjectList& commands)
    {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A wrong count
        // or type yields null, so callers assert on the pointer before using it.
        EXPECT_EQ(commands.size(), 1u);
        if (commands.size() != 1)
            return nullptr;
        auto* command = dynamic_cast<CommandObject_EmitTextMessage*>(commands.front());
        EXPECT_NE(command, nullptr);
        return std::unique_ptr<CommandObject_EmitTextMessage>(command);
    }
};

} // namespace

// The node builds its command even where the environment keeps silent, and
// gives the environment its flag back.
TEST_F(EmitTextMessageNodeTest, EvaluatingFilesOneCommandThatShowsTheMessage)
{
    EmitTextMessageNode node;
    node.setMessageText("#actor# win#s#.");
    node.setMessageTargetClass(4);
    for (const bool noEmit : {false, true}) {
        SCOPED_TRACE(noEmit);
        mEnvironment.setNoEmit(noEmit);
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        // Discards earlier log lines, so that the prefix check below meets this evaluation's first
        // line.
        trace();
        ASSERT_TRUE(node.evaluate(result, &mEnvironment));
        // The command is built while the flag is cleared.
        const std::string lines = trace();
        EXPECT_EQ(lines.rfind("  (EmitTextMessageNode\n", 0), 0u);
        EXPECT_NE(lines.find("    noEmitSet to: 0\n"), std::string::npos);
        EXPECT_TRUE(lines.ends_with("  ) => true\n"));
        EXPECT_TRUE(result.isBooleanValue() && result.getValueAsBoolean());
        EXPECT_EQ(mEnvironment.getNoEmit(), noEmit);
        CommandObjectList effects;
        mEnvironment.getEffectCommandObjects(effects);
        // The unique_ptr will free the command, so the environment has to forget it first; its
        // list would otherwise keep a dangling pointer.
        mEnvironment.clearEffectCommandObjects();
        std::unique_ptr<CommandObject_EmitTextMessage> command = onlyCommand(effects);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getMessageText(), "#actor# win#s#.");
        EXPECT_EQ(command->getMessageTargetClass(), 4);

        // doCommand gets no environment, so the 0 it logs was kept in the command when it was
        // built. In the second round the environment's own flag is already true again.
        CommandResult run;
        EXPECT_TRUE(command->doCommand(run));
        EXPECT_NE(trace().find("noEmitSet to: 0"), std::string::npos);
    }
}

TEST_F(EmitTextMessageNodeTest, ANodeWithoutAMessageFilesASilentCommandAmongTheCosts)
{
    EmitTextMessageNode node;
    mEnvironment.setCurrentEvaluationState(kEvaluatingCosts);
    ValueData result;
    ASSERT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_FALSE(mEnvironment.getNoEmit());
    CommandObjectList costs;
    mEnvironment.getCostCommandObjects(costs);
    mEnvironment.clearCostCommandObjects();
    std::unique_ptr<CommandObject_EmitTextMessage> command = onlyCommand(costs);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getMessageText(), "");
    // 1 is the class of a node on which none was set.
    EXPECT_EQ(command->getMessageTargetClass(), 1);

    // Drops the evaluation's lines, so the 1 found below comes from running the command, although
    // the environment's flag is false.
    mGame.generalLog(true);
    CommandResult run;
    EXPECT_TRUE(command->doCommand(run));
    EXPECT_NE(mGame.generalLog().find("noEmitSet to: 1"), std::string::npos);
}

TEST_F(EmitTextMessageNodeTest, TheNodeNarrowsNoTargets)
{
    EmitTextMessageNode node;
    Card* card = addToHand(1);
    CardList targets{card};
    trace();
    EXPECT_FALSE(node.getValidTargets(targets, &mEnvironment));
    // False does not mean an emptied list here: the one candidate stays.
    EXPECT_EQ(targets, CardList{card});
    const std::string lines = trace();
    EXPECT_NE(lines.find("(gvt:EmitTextMessageNode"), std::string::npos);
    EXPECT_NE(lines.find(") => false"), std::string::npos);
}

// Version 2 stores the message as an owned object, version 1 its text, which
// a reader adds to the message store.
TEST_F(EmitTextMessageNodeTest, BothStoredFormsRead)
{
    EmitTextMessageNode written;
    // The test does not delete it, as the node owns it from setMessage on.
    auto* message = new Message;
    message->setMessageID(5);
    written.setMessage(message);
    written.setMessageTargetClass(4);
    // Headers (48, version 2) of the node and of its base, no node values,
    // the message (337, version 1, id 5, no parameters), class 4.
    const Bytes version2{0x20, 0x03, 0x02, 0x20, 0x03, 0x02, 0x00, 0x00, 0x21, 0x15, 0x01, 0x05, 0x00, 0x04};
    EXPECT_EQ(archiveBytes(written), version2);

    EmitTextMessageNode read;
    // A message set beforehand shows that reading replaces it.
    read.setMessageText("replaced");
    BinaryStream stream;
    load(stream, version2);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    ASSERT_NE(read.getMessage(), nullptr);
    EXPECT_EQ(read.getMessage()->getMessageID(), 5);
    EXPECT_EQ(read.getMessageTargetClass(), 4);

    const Bytes version1{0x20, 0x03, 0x01, 0x20, 0x03, 0x01, 0x00, 0x02, 'G', 'o', 0x00, 0x02};
    EmitTextMessageNode old;
    BinaryStream oldStream;
    load(oldStream, version1);
    ASSERT_TRUE(old.reconstructComponentFromData(oldStream));
    ASSERT_NE(old.getMessage(), nullptr);
    EXPECT_EQ(old.getMessage()->getText(), "Go");
    EXPECT_EQ(old.getMessageTargetClass(), 2);

    // Cut before the node's base, its message or its class.
    for (size_t cut : {0, 3, 7, 8, 13}) {
        BinaryStream truncated;
        // Of the 14 bytes, a cut at 3 leaves just the first header, one at 8 ends right before the
        // message, and one at 13 drops only the class.
        truncated.setData(version2.data(), static_cast<int32_t>(cut));
        EmitTextMessageNode shortRead;
        EXPECT_FALSE(shortRead.reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}
