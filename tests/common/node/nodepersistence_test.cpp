/*
 * Writes expression trees to a BinaryStream, reads them back and compares both the bytes and the
 * rebuilt objects. Nodes are built directly or through ComponentFactory and then restored in one
 * of two ways: readComponent picks the class from the stream, while reconstructComponentFromData
 * works on an object whose class is already fixed. The second way has to refuse a stream that
 * belongs to another class or ends early. The fixture registers the classes before a test body
 * runs, because reading by class ID depends on it.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/addexpression.h"
#include "common/node/divideroundexpression.h"
#include "common/node/querynode.h"
#include "common/node/subtractexpression.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class NodePersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFactories(); }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(NodePersistenceTest, AnEmptyAddExpressionCarriesItsHeaderOncePerLevel)
{
    AddExpression add;
    // Each level writes its class ID in two bytes and then a version. ID 36 is 2 * 16 + 4, which
    // gives 0x24 (0x20 plus the low four bits) and 0x02. After the three headers come two empty
    // maps as 0x00 and two absent operands as 0x01.
    EXPECT_EQ(archiveBytes(add), (std::vector<uint8_t>{0x24, 0x02, 0x01, 0x24, 0x02, 0x01, 0x24, 0x02, 0x01, 0x00,
                                                       0x00, 0x01, 0x01}));

    BinaryStream stream;
    add.convertComponentToData(stream);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto* readAdd = dynamic_cast<AddExpression*>(read.get());
    ASSERT_NE(readAdd, nullptr);
    EXPECT_EQ(readAdd->getLHS(), nullptr);
    EXPECT_EQ(readAdd->getRHS(), nullptr);
}

TEST_F(NodePersistenceTest, OperandsValuesAndPropertiesReadBack)
{
    ValueData two;
    two.setInteger(2);
    auto* query = new QueryNode;
    // Property values and node values are separate stores with their own keys: 5 goes to the first
    // and 22 to the second, so a mix-up on reading would show.
    query->setPropValue(5, two);
    auto* round = new DivideRoundExpression;
    round->setRoundUp(false);
    round->setNodeValue(22, two);
    round->setLHS(query);
    AddExpression add;
    // The left operand stays empty and the right one is written last, so the flag of round ends
    // the whole stream.
    add.setRHS(round);

    BinaryStream stream;
    add.convertComponentToData(stream);
    const std::vector<uint8_t> written = bytesOf(stream);
    // The round-down flag closes the division's own level, after its operands.
    EXPECT_EQ(written.back(), 0x00);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(archiveBytes(*read), written);

    auto* readRound = dynamic_cast<DivideRoundExpression*>(dynamic_cast<Expression&>(*read).getRHS());
    ASSERT_NE(readRound, nullptr);
    EXPECT_FALSE(readRound->isRoundUp());
    EXPECT_EQ(readRound->getNodeValue(22)->getValueAsInteger(), 2);
    auto* readQuery = dynamic_cast<QueryNode*>(readRound->getLHS());
    ASSERT_NE(readQuery, nullptr);
    EXPECT_EQ(readQuery->getPropValue(5)->getValueAsInteger(), 2);
    // A key that was never set gives null, not a default value.
    EXPECT_EQ(readQuery->getPropValue(6), nullptr);
}

TEST_F(NodePersistenceTest, ReadingAnotherNodeClassFailsCleanly)
{
    BinaryStream stream;
    AddExpression().convertComponentToData(stream);
    SubtractExpression subtract;
    EXPECT_FALSE(subtract.reconstructComponentFromData(stream));
    // Compared as the whole log, so this check stays before the next failing read.
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 37, but got 36\n");

    // The inner levels check their headers as well.
    const std::vector<uint8_t> innerMismatch = {0x25, 0x02, 0x01, 0x24, 0x02, 0x01, 0x25, 0x02, 0x01,
                                                0x00, 0x00, 0x01, 0x01};
    BinaryStream inner;
    // Only the middle header names 36, so the outermost check passes and the failure has to come
    // from a deeper level.
    inner.setData(innerMismatch.data(), static_cast<int32_t>(innerMismatch.size()));
    EXPECT_FALSE(subtract.reconstructComponentFromData(inner));

    // A truncated stream fails at every cut.
    const std::vector<uint8_t> whole = archiveBytes(AddExpression());
    // The loop stops one short of the 13 bytes, as the full length would read successfully; a
    // fresh object per cut keeps half-read state out of the next try.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        BinaryStream truncated;
        truncated.setData(whole.data(), static_cast<int32_t>(cut));
        AddExpression add;
        EXPECT_FALSE(add.reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}

TEST_F(NodePersistenceTest, EveryRegisteredNodeClassRoundTripsThroughTheFactory)
{
    struct Registered {
        int32_t classID;
        const char* className;
    };
    const std::vector<Registered> classes = {
        {36, "AddExpression"},         {26, "AndExpression"},        {370, "ConcatExpression"},
        {274, "DivideExpression"},     {349, "DivideRoundExpression"}, {31, "EqualToExpression"},
        {25, "Expression"},            {39, "ExpressionTreeNode"},   {32, "GreaterEqualExpression"},
        {30, "GreaterThanExpression"}, {33, "LessEqualExpression"},  {29, "LessThanExpression"},
        {145, "MaxExpression"},        {127, "MinExpression"},       {381, "ModulusExpression"},
        {38, "MultiplyExpression"},    {50, "NegateExpression"},     {34, "NotEqualToExpression"},
        {27, "OrExpression"},          {41, "QueryNode"},            {37, "SubtractExpression"},
        {47, "LastActionQueryNode"},   {366, "MacroNode"},           {74, "SetEnvironmentNode"},
        {40, "ValueNode"},
        {35, "EachExpression"},        {28, "IfThenExpression"},     {135, "IsBorneByExpression"},
        {53, "QueryPlayabilityNode"},  {367, "RepeatExpression"},    {368, "SumExpression"},
        {380, "WhileExpression"},     {48, "EmitTextMessageNode"},
        {44, "ActionNode"},            {49, "ActionPlayNode"},       {115, "MoveActionNode"},
        {43, "QueryPropertiesNode"},   {75, "TargetQueryNode"},     {76, "PileQueryNode"},
    };
    ValueData three;
    three.setInteger(3);
    for (const Registered& registered : classes) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(registered.classID));
        auto* node = dynamic_cast<ExpressionTreeNode*>(created.get());
        ASSERT_NE(node, nullptr) << registered.className;
        EXPECT_EQ(node->getClassID(), registered.classID);
        EXPECT_EQ(node->getClassName(), registered.className);
        // One node value keeps the map from being empty, so the round trip covers an entry as well
        // as the headers.
        node->setNodeValue(23, three);

        BinaryStream stream;
        node->convertComponentToData(stream);
        std::unique_ptr<ExpressionTreeNode> read;
        ASSERT_TRUE(readComponent(stream, read)) << registered.className;
        EXPECT_EQ(read->getClassID(), registered.classID);
        // bytesOf gives the whole buffer even after the read above has moved through it.
        EXPECT_EQ(archiveBytes(*read), bytesOf(stream)) << registered.className;
        // A reader that skipped a trailing field would leave bytes behind.
        EXPECT_FALSE(stream.hasMoreData());
    }
}
