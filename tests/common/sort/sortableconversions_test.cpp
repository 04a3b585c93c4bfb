/*
 * Checks both list conversions between archetypes and sortables: on the tested lists they keep
 * length, order and null places, and converting back turns a record that is not an archetype into
 * null.
 */
#include "common/property/action.h"
#include "common/sort/sortableconversions.h"
#include "sortfixture.h"

#include <gtest/gtest.h>

namespace {

class SortableConversionsTest : public SortTest
{
};

} // namespace

TEST_F(SortableConversionsTest, NullsStayAndOtherRecordsBecomeNull)
{
    Archetype* card = addCard("card", 1, 1, "Ash");
    Archetype* other = addCard("other", 1, 2, "Crow");
    Action action;

    const SortableList sortables = toSortableList({card, nullptr, other});
    EXPECT_EQ(namesOf(sortables), (Names{"card", "null", "other"}));
    EXPECT_EQ(toArchetypeList({other, &action, nullptr, card}), (std::vector<Archetype*>{other, nullptr, nullptr, card}));
}
