/*
 * Checks how the deck-builder utilities sort records into groups by a property and narrow them
 * with filters. The fixture stores three archetypes in the shared ArchetypeDB and lists them
 * together with one record of another class. Grouping passes over that record, while filters treat
 * it like the others, so the same input shows both rules. Results are compared by pointer and in
 * input order.
 */
#include "common/all/deckbuilderutilities.h"
#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/sort/filtercriteria.h"
#include "deckbuilderfixture.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A record that is no archetype but answers every key with the set 1.
class OtherRecord : public Sortable
{
public:
    // Succeeds for whatever key is asked, so grouping cannot be leaving this record out for want
    // of a value.
    bool getSortValue(int32_t, ValueData& value) const override
    {
        value.setInteger(1);
        return true;
    }
};

class DeckBuilderGroupingTest : public DeckBuilderTest
{
protected:
    // The base SetUp has to run first, because it prepares the stores that add then fills. The
    // foreign record stands between archetypes, so that losing the input order would show.
    void SetUp() override
    {
        DeckBuilderTest::SetUp();
        mAlpha = add(1, 1, "Alpha");
        mBeta = add(2, 1, "Beta");
        mAlphaToo = add(1, 2, "Alpha");
        mRecords = {mAlpha, &mOther, mBeta, mAlphaToo};
    }

    // The plain pointer is taken before release hands the archetype to the cache; it is good for
    // as long as the cache keeps the record. A fatal ASSERT cannot be used here, since the
    // function returns a value.
    Archetype* add(int32_t setNumber, int32_t cardNumber, const std::string& title)
    {
        auto archetype = makeArchetype(setNumber, cardNumber, title);
        Archetype* added = archetype.get();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        return added;
    }

    Archetype* mAlpha = nullptr;
    Archetype* mBeta = nullptr;
    Archetype* mAlphaToo = nullptr;
    OtherRecord mOther;
    SortableList mRecords;
};

// The caller keeps the criterion alive, because applyFilters is given plain pointers.
std::unique_ptr<FilterCriteria> equalTo(int32_t propertyKey, const ValueData& operand)
{
    auto criterion = std::make_unique<FilterCriteria>();
    criterion->setPropertyKey(propertyKey);
    criterion->setComparison(kEqualComparison);
    criterion->setValue(operand);
    return criterion;
}

} // namespace

TEST_F(DeckBuilderGroupingTest, ArchetypesAreGroupedByTheirValueOfTheKind)
{
    DeckBuilderUtilities::ArchetypeGroups bySet;
    SortableList ungrouped;
    EXPECT_TRUE(utilities().groupArchetypesByIntegerProperty(mRecords, bySet, ungrouped, Archetype::kSetKey));
    EXPECT_EQ(bySet, (DeckBuilderUtilities::ArchetypeGroups{{1, {mAlpha, mAlphaToo}}, {2, {mBeta}}}));
    EXPECT_TRUE(ungrouped.empty());

    // Titles are texts, no integers.
    bySet.clear();
    // The key is answered with a text, so each archetype lands in the ungrouped list, in input
    // order. The foreign record appears in neither result.
    utilities().groupArchetypesByIntegerProperty(mRecords, bySet, ungrouped, Archetype::kTitleKey);
    EXPECT_TRUE(bySet.empty());
    EXPECT_EQ(ungrouped, (SortableList{mAlpha, mBeta, mAlphaToo}));

    DeckBuilderUtilities::ArchetypeTextGroups byTitle;
    ungrouped.clear();
    EXPECT_TRUE(utilities().groupArchetypesByStringProperty(mRecords, byTitle, ungrouped, Archetype::kTitleKey));
    EXPECT_EQ(byTitle, (DeckBuilderUtilities::ArchetypeTextGroups{{"Alpha", {mAlpha, mAlphaToo}}, {"Beta", {mBeta}}}));
    EXPECT_TRUE(ungrouped.empty());

    // A key that no archetype answers.
    byTitle.clear();
    utilities().groupArchetypesByStringProperty(mRecords, byTitle, ungrouped, Archetype::kSubtitleKey);
    EXPECT_TRUE(byTitle.empty());
    EXPECT_EQ(ungrouped, (SortableList{mAlpha, mBeta, mAlphaToo}));
}

TEST_F(DeckBuilderGroupingTest, FiltersApplyOneAfterAnotherInInputOrder)
{
    // Starts with a leftover entry to show that the output is replaced, not appended to. Without
    // filters the whole input passes, the foreign record included.
    SortableList output{mBeta};
    EXPECT_TRUE(utilities().applyFilters(mRecords, output, {}));
    EXPECT_EQ(output, mRecords);

    const auto inSetOne = equalTo(Archetype::kSetKey, integerValue(1));
    const auto titledAlpha = equalTo(Archetype::kTitleKey, stringValue("Alpha"));
    EXPECT_TRUE(utilities().applyFilters(mRecords, output, {inSetOne.get()}));
    EXPECT_EQ(output, (SortableList{mAlpha, &mOther, mAlphaToo}));
    // A record has to pass both filters. The foreign one has the integer 1 for its title too,
    // which does not equal the text Alpha, so the second filter drops it.
    EXPECT_TRUE(utilities().applyFilters(mRecords, output, {inSetOne.get(), titledAlpha.get()}));
    EXPECT_EQ(output, (SortableList{mAlpha, mAlphaToo}));
}
