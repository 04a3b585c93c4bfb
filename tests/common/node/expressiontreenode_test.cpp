/*
 * Checks the base class of the expression tree: its map from integer keys to values, and the
 * archive form it shares with its subclasses. A small subclass, registered with the factory before
 * a test runs, shows how a class level wraps the base level. Values go in through setNodeValue or
 * setNodeKeyMap, out to a stream through convertComponentToData, and come back through
 * readComponent as an object of the class that wrote them.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/node/expressiontreenode.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ValueData nodeInteger(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

// A node class of its own level: its header and one field around the base
// level, as every concrete node writes itself.
class LevelledNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19991;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "LevelledNode"; }

    // The base call writes a header too, and because the ID and version getters are virtual it is
    // this class's header. The stream therefore holds header, header, base data, mField, and
    // reading has to follow the same order.
    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        writeHeader(stream);
        ExpressionTreeNode::convertComponentToData(stream);
        stream.writeInt(mField);
        return endWriting(stream);
    }

    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        int32_t version = 0;
        if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
            || !stream.readInt(mField))
            return false;
        return endReading(stream);
    }

    int32_t mField = 0;
};

class ExpressionTreeNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        // Without this entry the factory could not turn class ID 19991 back into a LevelledNode,
        // and the round trip would fail.
        ComponentFactory::registerPersistentClass<LevelledNode>();
    }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(ExpressionTreeNodeTest, APlainNodeCannotEvaluateOrNarrowTargets)
{
    ExpressionTreeNode node;
    ValueData result;
    CardList targets;
    EXPECT_HV_ASSERT(node.evaluate(result, nullptr), "false");
    EXPECT_HV_ASSERT(node.getValidTargets(targets, nullptr), "false");
}

TEST_F(ExpressionTreeNodeTest, NodeValuesAreCopiesReplacedByKey)
{
    ExpressionTreeNode node;
    EXPECT_EQ(node.getNodeValue(22), nullptr);
    const ValueData first = nodeInteger(1);
    node.setNodeValue(22, first);
    node.setNodeValue(22, nodeInteger(2));
    ASSERT_NE(node.getNodeValue(22), nullptr);
    // The stored value has its own address, so first can change or die without touching the node.
    EXPECT_NE(node.getNodeValue(22), &first);
    EXPECT_EQ(node.getNodeValue(22)->getValueAsInteger(), 2);
    EXPECT_EQ(node.getNodeKeyMap().size(), 1u);

    // The argument refers to the very value being replaced; freeing the old value before copying
    // it would read a dead object.
    node.setNodeValue(22, *node.getNodeValue(22));
    EXPECT_EQ(node.getNodeValue(22)->getValueAsInteger(), 2);
}

TEST_F(ExpressionTreeNodeTest, SetNodeKeyMapReplacesTheValuesByCopies)
{
    ExpressionTreeNode source;
    source.setNodeValue(4, nodeInteger(40));
    source.setNodeValue(30, nodeInteger(300));
    ExpressionTreeNode node;
    node.setNodeValue(23, nodeInteger(1));
    node.setNodeKeyMap(source.getNodeKeyMap());

    EXPECT_EQ(node.getNodeValue(23), nullptr);
    ASSERT_NE(node.getNodeValue(30), nullptr);
    EXPECT_NE(node.getNodeValue(30), source.getNodeValue(30));
    EXPECT_EQ(node.getNodeValue(30)->getValueAsInteger(), 300);
    EXPECT_EQ(source.getNodeValue(4)->getValueAsInteger(), 40);

    // Here source and destination are the same map. Clearing it before copying would leave 0
    // entries instead of 2.
    node.setNodeKeyMap(node.getNodeKeyMap());
    EXPECT_EQ(node.getNodeKeyMap().size(), 2u);
}

TEST_F(ExpressionTreeNodeTest, ArchiveBytesAndRoundTripThroughTheFactory)
{
    ExpressionTreeNode node;
    node.setNodeValue(4, nodeInteger(2));
    BinaryStream stream;
    node.convertComponentToData(stream);
    EXPECT_EQ(bytesOf(stream),
              (std::vector<uint8_t>{0x27, 0x02, 0x01, 0x01, 0x04, 0x26, 0x01, 0x04, 0x02, 0x01, 0x02}));

    std::unique_ptr<ExpressionTreeNode> read;
    EXPECT_TRUE(readComponent(stream, read));
    ASSERT_NE(read->getNodeValue(4), nullptr);
    EXPECT_EQ(read->getNodeValue(4)->getValueAsInteger(), 2);
}

TEST_F(ExpressionTreeNodeTest, EveryLevelWritesTheConcreteClassHeader)
{
    LevelledNode node;
    node.setNodeValue(4, nodeInteger(2));
    node.mField = 6;
    BinaryStream stream;
    node.convertComponentToData(stream);
    const std::vector<uint8_t> header = {0x47, 0xE1, 0x04, 0x02};
    std::vector<uint8_t> expected = header;
    expected.insert(expected.end(), header.begin(), header.end());
    expected.insert(expected.end(), {0x01, 0x04, 0x26, 0x01, 0x04, 0x02, 0x01, 0x02, 0x06});
    EXPECT_EQ(bytesOf(stream), expected);

    std::unique_ptr<ExpressionTreeNode> read;
    EXPECT_TRUE(readComponent(stream, read));
    auto* levelled = dynamic_cast<LevelledNode*>(read.get());
    ASSERT_NE(levelled, nullptr);
    EXPECT_EQ(levelled->mField, 6);
    EXPECT_EQ(levelled->getNodeValue(4)->getValueAsInteger(), 2);
}

TEST_F(ExpressionTreeNodeTest, ReadingAnotherClassOrAShortMapFails)
{
    BinaryStream foreign;
    nodeInteger(1).convertComponentToData(foreign);
    ExpressionTreeNode node;
    // The stream starts with a ValueData, whose class ID is 22, while the node wants its own 39.
    // The read stops there and logs both numbers.
    EXPECT_FALSE(node.reconstructComponentFromData(foreign));
    EXPECT_EQ(mLogs.read("hv_error.log"), "Wanted classID 39, but got 22\n");

    BinaryStream shortMap;
    // These are the bytes of the one-entry archive above with the fourth raised from 1 to 2: the
    // map announces two entries and the stream ends after the first.
    load(shortMap, {0x27, 0x02, 0x01, 0x02, 0x04, 0x26, 0x01, 0x04, 0x02, 0x01, 0x02});
    EXPECT_FALSE(node.reconstructComponentFromData(shortMap));
    // A failed read does not roll back: the entry for key 4 was stored before the second one was
    // missed.
    EXPECT_EQ(node.getNodeValue(4)->getValueAsInteger(), 2);
}
