/*
 * Runs the sort service's filter, search and sort over named cards and compares the orders that
 * come out. Small helpers build the criteria, and the fixture hands its elements to the service in
 * the order they were added, so ties and untouched lists show up as input order. The collection
 * tests first put a binder into the CollectionDB singleton and also watch its reference count.
 * Null criteria and null elements are expected to trip an assertion.
 */
#include "common/account/account.h"
#include "common/property/action.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/property/collectionitem.h"
#include "common/sort/collectionsortkeys.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/searchcriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/sort/sortservice.h"
#include "sortfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

namespace {

// A key that no card has.
constexpr int32_t kUnsetKey = 500;

// The operand stands on the left of the comparison: kLessComparison with operand 0 passes a card
// whose value is above 0. The caller owns the result, and the criteria lists take raw pointers, so
// it has to outlive the call it is used in.
template <typename Criterion = FilterCriteria>
std::unique_ptr<Criterion> criterion(int32_t key, int32_t comparison, const ValueData& operand)
{
    auto made = std::make_unique<Criterion>();
    made->setPropertyKey(key);
    made->setComparison(comparison);
    made->setValue(operand);
    return made;
}

SortCriteria sortCriterion(int32_t key, int32_t direction, CollectionData* collection = nullptr)
{
    SortCriteria made;
    made.setPropertyKey(key);
    made.setDirection(direction);
    // No reference is added here, and the binder's count is expected to stay at 1 while the
    // criterion lives. A filter criterion differs: it takes over a reference that its caller has
    // to add.
    made.setCollection(collection);
    return made;
}

class SortServiceTest : public SortTest
{
protected:
    // The store is a singleton and outlives a test. Left standing, it would still hold this test's
    // binder when the next one caches its own under the same id, "binder".
    void TearDown() override
    {
        CollectionDB::destroyInstance();
        SortTest::TearDown();
    }

    // A binder in the collection store holding (owned, desired) of the cards
    // by archetype id; the test holds its reference.
    CollectionData* cacheBinder(const std::map<int32_t, std::pair<int32_t, int32_t>>& quantities)
    {
        auto* binder = new CollectionData;
        binder->setCollectionID("binder");
        for (const auto& [archetypeID, counts] : quantities) {
            auto item = std::make_unique<CollectionItem>();
            item->setArchetypeID(archetypeID);
            item->setQuantityOwned(counts.first);
            item->setQuantityDesired(counts.second);
            binder->addItem(archetypeID, item);
        }
        CollectionDB::instance()->addToCache(binder);
        return binder;
    }

    Names filtered(const FilterCriteriaList& criteria) const
    {
        SortableList output;
        // An EXPECT because a googletest ASSERT may only stand in a function that returns void;
        // after a failure the names are still compared.
        EXPECT_TRUE(SortService::instance()->filter(elements(), output, criteria));
        return namesOf(output);
    }

    Names searched(const FilterCriteriaList& criteria) const
    {
        SortableList output;
        EXPECT_TRUE(SortService::instance()->search(elements(), output, criteria));
        return namesOf(output);
    }

    Names sorted(const SortCriteriaList& criteria) const
    {
        SortableList output;
        EXPECT_TRUE(SortService::instance()->sort(elements(), output, criteria));
        return namesOf(output);
    }
};

} // namespace

TEST_F(SortServiceTest, CollectionKeysFilterByTheBinderCountsInInputOrder)
{
    // (owned, desired): a (2, 0), b not in the binder, c (0, 3), d (1, 1).
    const int32_t a = addCard("a", 1, 1, "A")->getArchetypeID();
    addCard("b", 1, 2, "B");
    const int32_t c = addCard("c", 1, 3, "C")->getArchetypeID();
    const int32_t d = addCard("d", 1, 4, "D")->getArchetypeID();
    Action action;
    nameElement("action", &action);
    CollectionData* binder = cacheBinder({{a, {2, 0}}, {c, {0, 3}}, {d, {1, 1}}});

    // The operand is 0 in each row. Surplus is owned minus desired: a 2, b 0, c -3, d 0, so "0 is
    // greater" passes c alone. Shortfall is the reverse and is not cut off at 0: a has -2 and
    // therefore passes "not equal" along with c, which has 3. A card missing from the binder
    // counts as (0, 0), which is why b equals 0.
    const struct {
        int32_t key;
        int32_t comparison;
        bool withBinder;
        Names passing;
    } rows[] = {
        {kQuantityOwnedSortKey, kLessComparison, true, {"a", "d"}},
        {kQuantityDesiredSortKey, kLessComparison, true, {"c", "d"}},
        {kSurplusSortKey, kGreaterComparison, true, {"c"}},
        {kShortfallSortKey, kEqualComparison, true, {"b", "d"}},
        // Not an archetype: a boolean false, which differs from 0.
        {kShortfallSortKey, kNotEqualComparison, true, {"a", "c", "action"}},
        // Without a collection the key is an ordinary property, which cards lack.
        {kQuantityOwnedSortKey, kLessComparison, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " " << row.comparison);
        auto owned = criterion(row.key, row.comparison, integerValue(0));
        if (row.withBinder) {
            // The criterion takes over one reference and gives it back when destroyed. Without
            // this call it would give back the one the test holds; the reset further down comes
            // before the count check for the same reason.
            binder->addReference();
            owned->setCollection(binder);
        }
        EXPECT_EQ(filtered({owned.get()}), row.passing);
        owned.reset();
        EXPECT_EQ(binder->getReferenceCount(), 1);
    }
}

// The binder starts at a count of 1, goes to 2 with the added reference and falls back to 1 when
// replaced. The other collection starts at 0, since only the unique_ptr owns it; setting it twice
// takes it to 1, then 2, then 1 again, and the end of the scope brings it to 0. Reaching 0 must
// not delete it, as it is still read and owned here.
TEST_F(SortServiceTest, ACriterionGivesBackTheCollectionItReplaces)
{
    CollectionData* binder = cacheBinder({});
    auto other = std::make_unique<CollectionData>();
    other->setCollectionID("other");
    {
        FilterCriteria owned;
        binder->addReference();
        owned.setCollection(binder);
        other->addReference();
        owned.setCollection(other.get());
        EXPECT_EQ(binder->getReferenceCount(), 1);
        EXPECT_EQ(other->getReferenceCount(), 1);
        // The same collection again comes with a reference of its own too:
        // the one held before is given back.
        other->addReference();
        owned.setCollection(other.get());
        EXPECT_EQ(other->getReferenceCount(), 1);
    }
    EXPECT_EQ(other->getReferenceCount(), 0);
}

TEST_F(SortServiceTest, AFilterKeepsWhatPassesEveryCriterion)
{
    addCard("a", 1, 1, "Ash");
    addCard("b", 2, 2, "Ash");
    addCard("c", 2, 3, "Crow");
    auto title = criterion(Archetype::kTitleKey, kEqualComparison, stringValue("ash"));
    auto set = criterion(Archetype::kSetKey, kEqualComparison, integerValue(2));
    // A card without the property fails even "not equal to 0", so this criterion passes nobody
    // instead of everybody.
    auto unset = criterion(kUnsetKey, kNotEqualComparison, integerValue(0));

    EXPECT_EQ(filtered({}), (Names{"a", "b", "c"}));
    // The operand "ash" finds the title "Ash", so the text comparison ignores case.
    EXPECT_EQ(filtered({title.get()}), (Names{"a", "b"}));
    EXPECT_EQ(filtered({title.get(), set.get()}), (Names{"b"}));
    EXPECT_EQ(filtered({unset.get()}), Names{});
    // The null stands second, behind a criterion that a and b pass, so it is reached even when the
    // criteria are tried one after the other.
    EXPECT_HV_ASSERT(filtered({title.get(), nullptr}), "criterion");

    SortableList output;
    EXPECT_HV_ASSERT(SortService::instance()->filter({nullptr}, output, {title.get()}), "arch");
    EXPECT_HV_ASSERT(title->matches(nullptr), "sortable");
}

// A card needs to meet only one criterion here, whereas a filter asks for all. With the set first,
// y and z are listed for set 2, then x for a title before "b"; z meets that too but is already in.
// With the title first, x and z lead and y follows. Basilisk appears in neither list, which shows
// that titles are compared in lower case.
TEST_F(SortServiceTest, ASearchListsEachHitOnceAtItsFirstCriterion)
{
    addCard("x", 1, 1, "Ash");
    addCard("y", 2, 2, "Dune");
    addCard("z", 2, 3, "Adder");
    // "Basilisk" sorts before "b" only as long as it is not lower-cased.
    addCard("w", 3, 4, "Basilisk");
    addCard("v", 1, 5, "Crow");
    auto set = criterion<SearchCriteria>(Archetype::kSetKey, kEqualComparison, integerValue(2));
    auto beforeB = criterion<SearchCriteria>(Archetype::kTitleKey, kGreaterComparison, stringValue("b"));
    auto unset = criterion<SearchCriteria>(kUnsetKey, kNotEqualComparison, integerValue(0));

    EXPECT_EQ(searched({}), (Names{"x", "y", "z", "w", "v"}));
    EXPECT_EQ(searched({set.get(), beforeB.get()}), (Names{"y", "z", "x"}));
    EXPECT_EQ(searched({beforeB.get(), set.get()}), (Names{"x", "z", "y"}));
    EXPECT_EQ(searched({unset.get()}), Names{});
    EXPECT_HV_ASSERT(searched({set.get(), nullptr}), "criterion");
    EXPECT_HV_ASSERT(beforeB->matches(nullptr), "sortable");
}

// The first criterion leads and later ones only split its ties. By title alone, b and d (Alpha)
// precede a, c and e (Beta), each group in input order. Adding the set, descending, puts d (2)
// before b (1) and c (3) before a and e, which tie on both keys and keep their order.
TEST_F(SortServiceTest, SortingIsStableOverEveryCriterion)
{
    addCard("a", 1, 1, "Beta");
    addCard("b", 1, 2, "Alpha");
    addCard("c", 3, 3, "Beta");
    addCard("d", 2, 4, "Alpha");
    addCard("e", 1, 5, "Beta");
    SortCriteria title = sortCriterion(Archetype::kTitleKey, 1);
    SortCriteria setDescending = sortCriterion(Archetype::kSetKey, SortCriteria::kDescending);

    EXPECT_EQ(sorted({}), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(sorted({&title}), (Names{"b", "d", "a", "c", "e"}));
    EXPECT_EQ(sorted({&title, &setDescending}), (Names{"d", "b", "c", "a", "e"}));
    EXPECT_EQ(sorted({&setDescending, &title}), (Names{"c", "d", "b", "a", "e"}));
}

TEST_F(SortServiceTest, OnlyDirectionTwoSortsDescending)
{
    // The sets are added as 2, 1, 3, which matches neither expected order, so a sort that leaves
    // the list alone fails in every row.
    addCard("two", 2, 1, "T");
    addCard("one", 1, 2, "O");
    addCard("three", 3, 3, "R");
    const struct {
        int32_t direction;
        Names order;
    } rows[] = {
        {0, {"one", "two", "three"}},
        {1, {"one", "two", "three"}},
        {2, {"three", "two", "one"}},
        {3, {"one", "two", "three"}},
    };
    for (const auto& row : rows) {
        SortCriteria set = sortCriterion(Archetype::kSetKey, row.direction);
        EXPECT_EQ(sorted({&set}), row.order) << row.direction;
    }
}

// In the first row the values count as 5, 0, -1, 0, 0: third leads, the three zeros keep their
// input order whether set or missing, and first ends the list. In the second row a missing text
// ties with "", ahead of "a" and "b".
TEST_F(SortServiceTest, MissingValuesSortAsZeroOrTheEmptyText)
{
    const struct {
        ValueData first, third, fourth;
        Names order;
    } rows[] = {
        // The second and the fifth card have no value.
        {integerValue(5), integerValue(-1), integerValue(0), {"third", "second", "fourth", "fifth", "first"}},
        {stringValue("b"), stringValue(""), stringValue("a"), {"second", "third", "fifth", "fourth", "first"}},
    };
    Archetype* first = addCard("first", 1, 1, "");
    addCard("second", 1, 2, "");
    Archetype* third = addCard("third", 1, 3, "");
    Archetype* fourth = addCard("fourth", 1, 4, "");
    addCard("fifth", 1, 5, "");
    SortCriteria unset = sortCriterion(kUnsetKey, 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first.toString());
        // The same cards serve both rows, so the texts replace the integers of the row before. The
        // second and fifth card are never given the key.
        first->setProperty(kUnsetKey, row.first);
        third->setProperty(kUnsetKey, row.third);
        fourth->setProperty(kUnsetKey, row.fourth);
        EXPECT_EQ(sorted({&unset}), row.order);
    }
}

TEST_F(SortServiceTest, CollectionKeysSortArchetypesByTheBinderCounts)
{
    const int32_t a = addCard("a", 1, 1, "A")->getArchetypeID();
    Archetype* b = addCard("b", 1, 2, "B");
    const int32_t c = addCard("c", 1, 3, "C")->getArchetypeID();
    CollectionData* binder = cacheBinder({{a, {1, 0}}, {c, {3, 0}}});

    SortCriteria owned = sortCriterion(kQuantityOwnedSortKey, SortCriteria::kDescending, binder);
    // A card the binder lacks sorts as 0: b comes last when descending, behind c with 3 and a with
    // 1, and first when ascending.
    EXPECT_EQ(sorted({&owned}), (Names{"c", "a", "b"}));
    EXPECT_EQ(binder->getReferenceCount(), 1);
    owned.setDirection(1);
    EXPECT_EQ(sorted({&owned}), (Names{"b", "a", "c"}));

    // Against a record that is not an archetype neither goes first.
    Account account;
    SortableList output;
    for (const int32_t direction : {1, 2}) {
        owned.setDirection(direction);
        // Both input orders are tried in both directions, because a comparison that favoured
        // either record would turn one of the pairs around.
        for (const SortableList& pair : {SortableList{&account, b}, SortableList{b, &account}}) {
            // The output still holds the pair of the previous round, so the sort has to replace
            // its contents, not append to them.
            ASSERT_TRUE(SortService::instance()->sort(pair, output, {&owned}));
            EXPECT_EQ(output, pair) << direction;
        }
    }
}

TEST_F(SortServiceTest, ActionsAndAccountsSortThroughTheirSortValues)
{
    // Long enough for a sort that is not stable to show it.
    std::vector<std::unique_ptr<Action>> actions(40);
    SortableList actionList;
    for (auto& action : actions) {
        action = std::make_unique<Action>();
        actionList.push_back(action.get());
    }
    SortableList output;
    // The actions have no title, so all forty tie. Descending must keep their order as well, which
    // rules out sorting upwards and then reversing the list.
    for (const int32_t direction : {1, 2}) {
        SortCriteria anyKey = sortCriterion(Archetype::kTitleKey, direction);
        ASSERT_TRUE(SortService::instance()->sort(actionList, output, {&anyKey}));
        EXPECT_EQ(output, actionList) << direction;
    }

    Account zed;
    zed.setName("zed");
    Account amy;
    amy.setName("Amy");
    // Only the names were set, not this key. If it gave the accounts no value they would tie, and
    // zed would stay in front.
    SortCriteria name = sortCriterion(Account::kLowerCaseNameKey, 1);
    ASSERT_TRUE(SortService::instance()->sort({&zed, &amy}, output, {&name}));
    EXPECT_EQ(output, (SortableList{&amy, &zed}));
}

TEST_F(SortServiceTest, SortingRefusesNullCriteriaAndElements)
{
    addCard("a", 1, 1, "A");
    SortCriteria title = sortCriterion(Archetype::kTitleKey, 1);
    SortableList output;
    // There is just one card and so nothing to compare; the null criterion has to be noticed
    // outside the comparison of two elements.
    EXPECT_HV_ASSERT(sorted({&title, nullptr}), "criterion");
    EXPECT_HV_ASSERT(SortService::instance()->sort({elements()[0], nullptr}, output, {&title}), "arch");
}
