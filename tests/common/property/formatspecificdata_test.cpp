/*
 * Checks how format-specific card data reaches beyond itself: action ids resolve through the
 * action store, absent properties come from a parent archetype, and inherit lists and AI
 * parameters pass through an archive. The tests share the store singletons that the base fixture
 * resets, so actions and parents must be put into the stores before the data is asked for them.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "recordstorefixture.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

namespace {

class FormatSpecificDataTest : public RecordStoreTest
{
protected:
    // The id is set before the action is cached because lookups go by id. The returned pointer is
    // for comparison and stays with the store; tests do not delete it.
    static Action* cachedAction(int32_t actionID)
    {
        auto* action = new Action;
        action->setActionID(actionID);
        ActionDB::instance().addToCache(action);
        return action;
    }
};

} // namespace

TEST_F(FormatSpecificDataTest, ActionsComeFromTheActionStoreInPropertyOrder)
{
    FormatSpecificData data;
    EXPECT_TRUE(data.getActions().empty());
    // The stale 99 shows that the call empties the list it is given rather than appending to it.
    std::vector<int32_t> ids = {99};
    data.getActionIDs(ids);
    EXPECT_TRUE(ids.empty());

    Action* second = cachedAction(12);
    Action* first = cachedAction(11);
    // Id 13 is in no store, so getActions skips it, while the id list further down still reports
    // it. The order is that of the property, 12 before 11, not that of caching.
    data.setProperty(FormatSpecificData::kActionsKey, integerListValue({12, 13, 11}));
    EXPECT_EQ(data.getActions(), (ActionList{second, first}));

    Action fresh;
    data.addPlayAction(&fresh);
    EXPECT_NE(fresh.getActionID(), 0);
    // Adding the same action again appends its id a second time; duplicates are kept.
    data.addPlayAction(&fresh);
    std::vector<int32_t> all;
    data.getAllActionIDs(all);
    EXPECT_EQ(all, (std::vector<int32_t>{12, 13, 11, fresh.getActionID(), fresh.getActionID()}));
}

TEST_F(FormatSpecificDataTest, MissingPropertiesComeFromTheParent)
{
    std::unique_ptr<Archetype> parent = makeArchetype(8, 1, "Parent");
    parent->setProperty(40, integerValue(4));
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(parent.release()));

    FormatSpecificData data;
    // Set 8 and card number 1 give the parent's id 8000001. The key alone links nothing until
    // resolveParent has looked it up.
    data.setProperty(FormatSpecificData::kParentKey, integerValue(8000001));
    data.setProperty(41, integerValue(5));
    data.resolveParent();
    ASSERT_NE(data.getParent(), nullptr);
    ValueData value;
    ASSERT_TRUE(data.getProperty(Archetype::kTitleKey, value));
    EXPECT_EQ(value.getValueAsString(), "Parent");
    data.setProperty(Archetype::kTitleKey, stringValue("Own"));
    ASSERT_TRUE(data.getProperty(Archetype::kTitleKey, value));
    EXPECT_EQ(value.getValueAsString(), "Own");
    EXPECT_TRUE(data.hasProperty(40));
    ValueData* stored = nullptr;
    ASSERT_TRUE(data.getPropertyPointer(40, stored));
    EXPECT_EQ(stored->getValueAsInteger(), 4);
    EXPECT_FALSE(data.hasProperty(42));
}

TEST_F(FormatSpecificDataTest, ArchiveWritesAllThreeInheritanceKinds)
{
    FormatSpecificData data;
    data.addInherit(3, 7);
    data.setAIParameter(5, 7);
    // The first value for a parameter wins, so 9 is ignored; an unset parameter reads as 0.
    data.setAIParameter(5, 9);
    EXPECT_EQ(data.getAIParameter(5), 7);
    EXPECT_EQ(data.getAIParameter(6), 0);
    BinaryStream stream;
    data.convertComponentToData(stream);

    BinaryStream properties;
    data.getPropertySet()->convertComponentToData(properties);
    std::vector<uint8_t> expected = {0x23, 0x01, 0x02};
    const std::vector<uint8_t> setBytes = bytesOf(properties);
    expected.insert(expected.end(), setBytes.begin(), setBytes.end());
    // Kinds 2, 3 (the id 7) and 4, then the AI parameter 5 = 7.
    for (uint8_t byte : {0x00, 0x01, 0x07, 0x00, 0x01, 0x05, 0x07})
        expected.push_back(byte);
    EXPECT_EQ(bytesOf(stream), expected);

    std::unique_ptr<FormatSpecificData> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getInherits(3), (std::vector<int32_t>{7}));
    EXPECT_TRUE(read->getInherits(2).empty());
    EXPECT_TRUE(read->hasAIParameter(5));
    EXPECT_EQ(read->getParent(), nullptr);
}

TEST_F(FormatSpecificDataTest, RestrictActionsKeepsTheOrderedOnes)
{
    for (int32_t id : {1, 2, 3, 4})
        cachedAction(id);
    FormatSpecificData data;
    data.setProperty(FormatSpecificData::kActionsKey, integerListValue({1, 2, 3}));
    data.setProperty(FormatSpecificData::kPlayActionsKey, integerListValue({4}));
    data.setActionOrder(3, 1);
    data.setActionOrder(1, 2);
    data.setActionOrder(9, 3);
    data.setPlayActionOrder(4, 1);
    // Action 2 has no order and drops out, 9 has an order but is not among the actions, and 3
    // (order 1) comes before 1 (order 2).
    data.restrictActions();
    std::vector<int32_t> all;
    data.getAllActionIDs(all);
    EXPECT_EQ(all, (std::vector<int32_t>{3, 1, 3, 1, 4}));
}
