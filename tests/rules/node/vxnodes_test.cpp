/*
 * Checks the game's node classes from two sides: their byte streams and their trace output. The
 * stream tests create nodes, write them to bytes and read the bytes into fresh nodes, with
 * createNode turning a class ID into an owned node and readInto demanding that a read uses up its
 * whole input. They need only the registered factories, whereas the trace test runs on the board
 * fixture, because evaluating a node needs a game, cards and an environment.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/node/actionnode.h"
#include "common/node/expressiontreenode.h"
#include "rules/node/gamenodefactories.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxemittextmessagenode.h"
#include "rules/node/vxsetenvironmentnode.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/assertions.h"
#include "testsupport/testfactories.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Returns null both when the factory yields nothing and when it yields a component that is no
// expression tree node; in the second case the component is still freed by created.
std::unique_ptr<ExpressionTreeNode> createNode(int32_t classID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* node = dynamic_cast<ExpressionTreeNode*>(created.get());
    // Ownership moves only once the cast has worked. Without the release two pointers would delete
    // the same node; an unconditional release would leak a component of another class.
    if (node)
        created.release();
    return std::unique_ptr<ExpressionTreeNode>(node);
}

bool readInto(ExpressionTreeNode& node, const Bytes& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    // Bytes left over count as a failure, so a node that reads fewer fields than were written is
    // caught even if its own read reports success.
    return node.reconstructComponentFromData(stream) && stream.remaining() == 0;
}

class VXNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run before the first createNode, which finds its classes through the factory.
        registerTestFactories();
        registerGameNodeFactories();
    }

    TemporaryLogDirectory mLogs;
};

// Each node carries its engine base's whole stream under its own id and
// version, so the base's version-dependent fields are all there.
TEST_F(VXNodeTest, EveryNodeClassIsStoredUnderItsOwnHeaderAndReadsBackToTheSameBytes)
{
    const struct {
        int32_t classID;
        const char* name;
        int32_t version;
    } classes[] = {
        {20047, "VXActionNode", 3},          {20082, "VXActionPlayNode", 4},     {20061, "VXEachExpression", 1},
        {20078, "VXEmitTextMessageNode", 2}, {20060, "VXLastActionQueryNode", 1}, {20050, "VXMacroNode", 1},
        {20065, "VXMoveActionNode", 1},      {20062, "VXPileQueryNode", 1},      {20051, "VXSetEnvironmentNode", 2},
        {20081, "VXSumExpression", 1},       {20066, "VXTargetQueryNode", 2},    {20048, "VXValueNode", 1},
    };
    for (const auto& nodeClass : classes) {
        SCOPED_TRACE(nodeClass.name);
        auto written = createNode(nodeClass.classID);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->getClassName(), nodeClass.name);
        EXPECT_EQ(written->getVersion(), nodeClass.version);
        const Bytes bytes = archiveBytes(*written);
        // The pair of ID and version is expected twice in a row. The compared length comes from
        // the encoded header, so it still fits when a number takes more or fewer bytes.
        const Bytes header = compactInteger(nodeClass.classID) + compactInteger(nodeClass.version);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size())),
                  header + header);
        // The written node holds default values, so equal bytes alone would prove little; that
        // readInto leaves nothing unread is what shows the fields were consumed.
        auto read = createNode(nodeClass.classID);
        EXPECT_TRUE(readInto(*read, bytes));
        EXPECT_EQ(archiveBytes(*read), bytes);
        // A stream cut in half fails the read without an assertion.
        auto cut = createNode(nodeClass.classID);
        EXPECT_FALSE(readInto(*cut, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2))));
    }
}

TEST_F(VXNodeTest, TheTwoNodesWithAFieldOfTheirOwnStoreItLast)
{
    VXEmitTextMessageNode text;
    text.setNodeTarget(20057);
    Bytes bytes = archiveBytes(text);
    // 20057 takes three bytes in compact form, hence the last three; a target of another encoded
    // length would need another offset.
    EXPECT_EQ(Bytes(bytes.end() - 3, bytes.end()), compactInteger(20057));
    VXEmitTextMessageNode textRead;
    // Preset to 9 so that the 0 found after reading can only have come from the stream.
    textRead.setNodeTarget(9);
    ASSERT_TRUE(readInto(textRead, archiveBytes(VXEmitTextMessageNode())));
    EXPECT_EQ(textRead.getNodeTarget(), 0);

    VXSetEnvironmentNode environment;
    EXPECT_EQ(environment.getTargetPlayArea(), 0);
    environment.setRecordTarget(true);
    bytes = archiveBytes(environment);
    // Makes sure that the flag really is the last byte, since the next step overwrites that byte.
    ASSERT_EQ(bytes.back(), 1);
    // Any value but 0 reads back as set.
    bytes.back() = 5;
    VXSetEnvironmentNode environmentRead;
    ASSERT_TRUE(readInto(environmentRead, bytes));
    EXPECT_TRUE(environmentRead.isRecordTarget());
}

TEST_F(VXNodeTest, AnEngineActionNodeIsNotReadAsTheGamesOne)
{
    ActionNode engineNode;
    engineNode.setPropertyKey(20);
    VXActionNode node;
    EXPECT_FALSE(readInto(node, archiveBytes(engineNode)));
    // The whole log must equal this line, so the read has to stop at the class ID; any further
    // error text would fail the test.
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 20047, but got 44\n");
}

TEST_F(VXNodeTest, TheActionNodeKeepsItsPropertyKey)
{
    VXActionNode node;
    node.setPropertyKey(20646);
    VXActionNode read;
    ASSERT_TRUE(readInto(read, archiveBytes(node)));
    EXPECT_EQ(read.getPropertyKey(), 20646);
}

// The trace of a rule's evaluation names each game node's level by the
// node's own text, whatever the evaluation then finds.
TEST_F(VXNodeBoardTest, EachNodeOpensItsTraceLevelWithItsOwnText)
{
    // The flag narrowing selects getValidTargets instead of evaluate. The openings are matched to
    // the letter, with uneven brackets and inner spaces, so changing a node's trace text means
    // changing its row.
    const struct {
        int32_t classID;
        bool narrowing;
        const char* opening;
    } cases[] = {
        {20047, false, "(VXActionNode"},
        {20082, false, "(VXActionPlayNode"},
        {20078, false, "(VXEmitTextMessageNode"},
        {20078, true, "gvt:VXEmitTextMessageNode"},
        {20060, false, "(VXlast action query container"},
        {20060, true, "(gvt:VXLastActionQueryNode"},
        {20050, false, "(VXMacroNode"},
        {20050, true, "(gvt:VXMacroNode"},
        {20065, false, "( VXMoveActionNode"},
        {20051, false, "(VXSetEnvironmentNode"},
        {20051, true, "(gvt:VXSetEnvironmentNode"},
        {20066, false, "(VXTarget Query Node"},
        {20066, true, "(gvt:VXTargetQueryNode"},
        {20048, false, "(VXValueNode"},
        {20048, true, "(gvt:VXValueNode"},
    };
    placeGalaxyAndBlackHole();
    mEnvironment.setPlayer(mSeat1);
    mEnvironment.setOriginCard(mUnit);
    startGeneralLog();
    mEnvironment.enableDebugging();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.opening);
        auto node = createNode(entry.classID);
        ASSERT_NE(node, nullptr);
        // A node may refuse its empty set-up; its level is opened first.
        catchException([&] {
            if (entry.narrowing) {
                CardList candidates = {mShip};
                node->getValidTargets(candidates, &mEnvironment);
            } else {
                ValueData result;
                node->evaluate(result, &mEnvironment);
            }
        });
        // Taken in every round, because the comparison looks at the first line and text from an
        // earlier node would otherwise stand there.
        const std::string trace = takeGeneralLog();
        // Indentation is dropped and the text cut at the first line break. For two spaces,
        // "(VXValueNode" and a break, start is 2 and the break is at 14, which leaves 12
        // characters; without a break the rest of the text is taken.
        const size_t start = trace.find_first_not_of(' ');
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(trace.substr(start, trace.find('\n', start) - start), entry.opening) << trace;
    }
}

} // namespace
