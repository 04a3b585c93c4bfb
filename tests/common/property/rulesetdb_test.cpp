/*
 * Exercises the rule-set store against real files: numbering of new rule sets, lookup through
 * memory and disk, and refusal of duplicate or mismatched records. Tests usually save through one
 * store instance, destroy it and ask a new one, so that answers come from the files. Actions refer
 * to rule sets by id and depend on the same lookup.
 */
#include "common/all/binarystream.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordcompression.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

class RuleSetDBTest : public RecordStoreTest
{
protected:
    // Saves rule sets of the ids and starts a fresh store.
    static void saveRuleSets(std::initializer_list<int32_t> ids)
    {
        for (int32_t id : ids) {
            auto* ruleSet = new RuleSetData;
            ruleSet->setRuleSetID(id);
            RuleSetDB::instance().addRuleSet(ruleSet);
        }
        ASSERT_TRUE(RuleSetDB::instance().save());
        // Destroying the instance after the save forces the next lookup to open the files just
        // written.
        RuleSetDB::destroyInstance();
    }
};

} // namespace

TEST_F(RuleSetDBTest, NewIdsCountOnAboveTheIndex)
{
    const struct {
        // Numbering starts from 10000, an index id above that moves the counter to one past it,
        // and a new rule set takes the number after the counter. So 10004 gives 10005 and then
        // 10006, while 9000 and 10000 change nothing and leave 10001.
        std::initializer_list<int32_t> stored;
        int32_t next;
    } cases[] = {{{}, 10001},
                 {{9000, 10004}, 10006},
                 {{10000}, 10001},
                 {{10001}, 10003},
                 // An index id that leaves no id after it is passed over.
                 {{9000, INT32_MAX}, 10001}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.next);
        // The store is closed before its directory is removed, so ids from the previous case
        // cannot affect the counter.
        destroyStores();
        std::filesystem::remove_all(mData.path() + "/data/archetypes");
        saveRuleSets(testCase.stored);
        auto* added = new RuleSetData;
        RuleSetDB::instance().addRuleSet(added);
        EXPECT_EQ(added->getRuleSetID(), testCase.next);
        EXPECT_EQ(RuleSetDB::instance().getRuleSet(testCase.next), added);
    }
}

// The counter stops at the largest id: the index id that leaves none after
// it is passed over and logged, and a rule set past the last id is refused.
TEST_F(RuleSetDBTest, NumberingEndsAtTheLargestId)
{
    saveRuleSets({INT32_MAX, INT32_MAX - 3});
    // The message is in the log as soon as the helper returns, before the test opens its own
    // store.
    EXPECT_NE(mLogs.read("hv_error.log").find("Record 2147483647 of \"ruleStorage\" leaves no id after it"),
              std::string::npos);
    RuleSetDB& store = RuleSetDB::instance();
    // INT32_MAX - 3 puts the counter at INT32_MAX - 2, which leaves exactly two numbers to hand
    // out.
    for (const int32_t expected : {INT32_MAX - 1, INT32_MAX}) {
        auto* added = new RuleSetData;
        store.addRuleSet(added);
        EXPECT_EQ(added->getRuleSetID(), expected);
    }
    const auto thrown = catchException([&] { store.addRuleSet(new RuleSetData); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "No rule-set id is left after 2147483647");
    EXPECT_NE(store.getRuleSet(INT32_MAX - 3), nullptr);
}

TEST_F(RuleSetDBTest, StoredRuleSetsReadBack)
{
    saveRuleSets({9000, 10004});
    RuleSetDB& store = RuleSetDB::instance();
    std::vector<int32_t> ids;
    EXPECT_TRUE(store.listIndexEntries(ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{9000, 10004}));
    RuleSetData* ruleSet = store.getRuleSet(10004);
    ASSERT_NE(ruleSet, nullptr);
    EXPECT_EQ(ruleSet->getRuleSetID(), 10004);
    EXPECT_EQ(ruleSet->getExpressionTree(), nullptr);
    // The second lookup returns the same object, so the store keeps what it has read.
    EXPECT_EQ(store.getRuleSet(10004), ruleSet);
    EXPECT_EQ(store.getRuleSet(9001), nullptr);
    // Removal drops the object held in memory but not the stored record, so the next lookup finds
    // the id again. The old pointer is not used after this.
    store.removeRuleSet(10004);
    EXPECT_NE(store.getRuleSet(10004), nullptr);
}

TEST_F(RuleSetDBTest, ADuplicateIdIsAFatalError)
{
    auto* first = new RuleSetData;
    first->setRuleSetID(12);
    RuleSetDB::instance().addRuleSet(first);
    auto* second = new RuleSetData;
    second->setRuleSetID(12);
    const auto thrown = catchException([&] { RuleSetDB::instance().addRuleSet(second); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "ruleSetID: 12 already in lookup Map!!");
    // The refused duplicate leaves the first rule set in place.
    EXPECT_EQ(RuleSetDB::instance().getRuleSet(12), first);
    EXPECT_HV_ASSERT(RuleSetDB::instance().addRuleSet(nullptr), "ruleSet");
}

TEST_F(RuleSetDBTest, ARecordHoldingAnotherIdIsRefused)
{
    IndexedRecordFile records("ruleIndex", "ruleStorage");
    records.open(mData.path() + "/data/archetypes");
    RuleSetData other;
    other.setRuleSetID(8);
    // The record is written past the store: the index says 7 while the contents say 8. Id 7 is
    // refused for the mismatch, and 8 is unknown because the index does not list it.
    ASSERT_TRUE(records.save({7}, [&](int32_t, BinaryStream& storage, int32_t& plainLength) {
        return compressRecord(other, storage, plainLength);
    }));
    records.close();
    EXPECT_EQ(RuleSetDB::instance().getRuleSet(7), nullptr);
    EXPECT_EQ(RuleSetDB::instance().getRuleSet(8), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't read the stored record 7"), std::string::npos);
}

TEST_F(RuleSetDBTest, ActionsFindTheirRuleSetsInTheStore)
{
    saveRuleSets({40});
    Action action;
    action.setTargetRuleSet(RuleSetDB::instance().getRuleSet(40));
    EXPECT_EQ(action.getTargetRuleSetID(), 40);
    EXPECT_EQ(action.getTargetRuleSet(), RuleSetDB::instance().getRuleSet(40));
    action.setTargetRuleSet(nullptr);
    EXPECT_FALSE(action.hasValue(kTargetRuleSetKey));
    // No rule set 41 exists, so the action holds the id but the lookup gives null.
    action.setValue(kCostRuleSetKey, 41);
    EXPECT_EQ(action.getCostRuleSet(), nullptr);
}
