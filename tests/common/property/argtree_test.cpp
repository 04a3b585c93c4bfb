/*
 * Checks that an argument tree survives conversion to a value map and back, copying, and
 * archiving. In map form a node keeps its value under its value key and its children as a list of
 * maps under kChildrenKey. Records of versions 1 to 3 are written by hand to see how the value-set
 * flag is derived for them.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/property/argtree.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

namespace {

class ArgTreeTest : public ::testing::Test
{
protected:
    void SetUp() override { registerTestFactories(); }

    static std::unique_ptr<ValueData> mapWith(int32_t key, const ValueData& value)
    {
        auto map = std::make_unique<ValueData>();
        map->setIntValueMapEntry(key, &value);
        return map;
    }

    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(ArgTreeTest, AnEmptyMapGivesValueKeyOne)
{
    ArgTree tree;
    ValueData empty;
    empty.ensureIntValueMap();
    // The key is set to 4 first, so the 1 found afterwards has to come from the build.
    tree.setValueKey(4);
    tree.buildFromValueMap(&empty);
    EXPECT_EQ(tree.getValueKey(), 1);
    EXPECT_EQ(tree.getValueCopy()->getValueAsInteger(), 0);
    EXPECT_EQ(tree.getChildCount(), 0);
    EXPECT_FALSE(tree.isValueSet());

    ValueData notAMap;
    notAMap.setInteger(3);
    tree.buildFromValueMap(&notAMap);
    EXPECT_EQ(tree.getValueKey(), 1);
    EXPECT_HV_ASSERT(tree.buildFromValueMap(nullptr), "val");
}

TEST_F(ArgTreeTest, MapsBecomeTreesAndBack)
{
    ValueData seven;
    seven.setInteger(70);
    ValueData nine;
    nine.setInteger(90);
    ValueData children;
    children.ensureValueDataList();
    children.getValueAsValueDataList().push_back(mapWith(7, seven));
    children.getValueAsValueDataList().push_back(mapWith(9, nine));
    ValueData text;
    text.setString("root");
    std::unique_ptr<ValueData> map = mapWith(5, text);
    // One map carries both parts of the node: key 5 holds its own value, and kChildrenKey, which
    // is -1, holds the list of children.
    map->setIntValueMapEntry(ArgTree::kChildrenKey, &children);

    ArgTree tree;
    tree.buildFromValueMap(map.get());
    EXPECT_EQ(tree.getValueKey(), 5);
    EXPECT_EQ(tree.getValueCopy()->getValueAsString(), "root");
    EXPECT_TRUE(tree.isValueSet());
    ASSERT_EQ(tree.getChildCount(), 2);
    // Children are counted from 1, so child 3 of two is null. In the value list further down the
    // same children sit at 0 and 1: list[1] is child 2, with key 9 and value 90.
    EXPECT_EQ(tree.getChild(1)->getValueKey(), 7);
    EXPECT_EQ(tree.getChild(2)->getValueKey(), 9);
    EXPECT_EQ(tree.getChild(2)->getPosition(), 2);
    EXPECT_EQ(tree.getChild(3), nullptr);

    const std::unique_ptr<ValueData> back = tree.toValueMap();
    const IntValueMap& entries = back->getValueAsIntValueMap();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at(5)->getValueAsString(), "root");
    const ValueDataList& list = entries.at(-1)->getValueAsValueDataList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->getValueAsIntValueMap().at(9)->getValueAsInteger(), 90);
}

TEST_F(ArgTreeTest, CopiesKeepNodeIdsAndReadsTakeNewOnes)
{
    ArgTree tree;
    ArgTree child(0, 1);
    // setChild stores a copy, so aux1 has to be set before that call to reach the tree.
    child.setAux1(3);
    tree.setChild(1, &child);
    const ArgTree copy(tree);
    EXPECT_EQ(copy.getNodeID(), tree.getNodeID());
    EXPECT_EQ(copy.getChild(1)->getNodeID(), tree.getChild(1)->getNodeID());
    EXPECT_EQ(copy.getChild(1)->getAux1(), 3);
    EXPECT_NE(tree.getChild(1), &child);
    EXPECT_HV_ASSERT(tree.setChild(2, nullptr), "childNode");

    BinaryStream stream;
    tree.convertComponentToData(stream);
    std::unique_ptr<ArgTree> read;
    ASSERT_TRUE(readComponent(stream, read));
    // Reading gives new node ids to the root and its child alike, while a field such as aux1 comes
    // back as written. A copy, in contrast, shares the ids of its source.
    EXPECT_NE(read->getNodeID(), tree.getNodeID());
    EXPECT_NE(read->getChild(1)->getNodeID(), tree.getChild(1)->getNodeID());
    EXPECT_EQ(read->getChild(1)->getAux1(), 3);
}

TEST_F(ArgTreeTest, ArchiveBytesOfANewNode)
{
    ArgTree tree;
    BinaryStream stream;
    tree.convertComponentToData(stream);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x27, 0x16, 0x04, 0x00, 0x00, 0x26, 0x01, 0x04, 0x02, 0x01,
                                                     0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(ArgTreeTest, OlderRecordsDeriveTheValueSetFlag)
{
    // The flag is worked out from the rest of the record: in version 2 under key 8, {0, 4} leaves
    // the value unset while {4} sets it, and in version 1 under key 5 even {5} does not.
    const struct {
        int32_t version;
        int32_t valueKey;
        IntegerList value;
        bool valueSet;
    } cases[] = {
        {2, 8, {0, 4}, false}, {2, 8, {4}, true}, {3, 3, {5}, true}, {1, 5, {5}, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.version * 100 + testCase.valueKey);
        BinaryStream stream;
        stream.writeInt(ArgTree::kClassID);
        stream.writeInt(testCase.version);
        stream.writeInt(0);
        stream.writeInt(testCase.valueKey);
        ValueData value;
        value.ensureIntegerList();
        value.getValueAsIntegerList() = testCase.value;
        value.convertComponentToData(stream);
        stream.writeInt(0);
        // From version 2 on the record holds aux1, here 6, and from version 3 one more integer. A
        // version 1 record ends before them, and aux1 then stays 0.
        if (testCase.version >= 2)
            stream.writeInt(6);
        if (testCase.version >= 3)
            stream.writeInt(7);
        ArgTree tree;
        ASSERT_TRUE(tree.reconstructComponentFromData(stream));
        EXPECT_EQ(tree.isValueSet(), testCase.valueSet);
        EXPECT_EQ(tree.getAux1(), testCase.version >= 2 ? 6 : 0);
    }
}

TEST_F(ArgTreeTest, AShortRecordFailsTheAssertion)
{
    ArgTree tree;
    BinaryStream stream;
    tree.convertComponentToData(stream);
    // Covers an empty stream, a cut inside the record and a record that lacks just its last byte.
    // The reader asserts in each of these cases.
    for (int32_t cut : {0, 3, stream.getLength() - 1}) {
        BinaryStream shortened;
        shortened.setData(bytesOf(stream).data(), cut);
        ArgTree read;
        EXPECT_HV_ASSERT(read.reconstructComponentFromData(shortened), "false");
    }
}
