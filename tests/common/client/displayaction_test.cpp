/*
 * Checks the argument list of a display action: which kinds of value it accepts and how they are
 * tagged, what it refuses, how reads are bounded, and that a clone stands on its own. The tests
 * build actions directly and need no application or queue.
 */
#include "common/all/propertyset.h"
#include "common/client/displayaction.h"
#include "common/messages/message.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(DisplayActionTest, WrapsEachArgumentKindInItsTag)
{
    PropertySet properties;
    ValueData seven;
    seven.setInteger(7);
    properties.setProperty(4006, seven);

    DisplayAction action(74);
    action.addArg(true);
    action.addArg(12);
    // A string literal converts to bool more readily than to std::string under C++ overload rules,
    // so this argument would end up tagged as a boolean if literals were not handled explicitly.
    action.addArg("text");
    action.addArg(std::string("more"));
    action.addArg(IntegerList{1, 2});
    action.addArg(StringList{"a", "b"});
    action.addArg(properties);
    action.addArg(InstanceID(5, 6));
    action.addArg(InstanceIDList{InstanceID(5, 6), InstanceID(7, 8)});
    action.addArg(IntIntMap{{1, 10}});

    // Entries stand in the order of the addArg() calls above, and both string forms share one tag.
    // A new argument kind needs its entry at the same position.
    const int32_t expectedTypes[] = {kBooleanTypeID,     kIntegerTypeID,    kStringTypeID,     kStringTypeID,
                                     kIntegerListTypeID, kStringListTypeID, kPropertySetTypeID, kInstanceIDTypeID,
                                     kInstanceIDListTypeID, kIntIntMapTypeID};
    // Stops the test on a wrong count, so the loop cannot index past the stored arguments.
    ASSERT_EQ(action.getNumArgs(), std::size(expectedTypes));
    for (size_t i = 0; i < std::size(expectedTypes); ++i)
        EXPECT_EQ(action.getArg(i).getType(), expectedTypes[i]) << "argument " << i;
    EXPECT_EQ(action.getArg(2).getValueAsString(), "text");
    EXPECT_EQ(action.getArg(4).getValueAsIntegerList(), (IntegerList{1, 2}));
    EXPECT_TRUE(action.getArg(6).getValueAsPropertySet().hasProperty(4006));
    EXPECT_EQ(action.getArg(8).getValueAsInstanceIDList().size(), 2u);
    EXPECT_EQ(action.getArg(9).getValueAsIntIntMap().at(1), 10);
}

TEST(DisplayActionTest, RefusesValuesThatDoNotTravelAsArguments)
{
    // Each maker turns an empty value into one kind that addArg() must refuse: a list of values, a
    // message, a map from integers to values, and type 0.
    const std::function<void(ValueData&)> makers[] = {
        [](ValueData& value) { value.ensureValueDataList(); },
        [](ValueData& value) {
            Message message;
            value.setMessage(&message);
        },
        [](ValueData& value) { value.ensureIntValueMap(); },
        [](ValueData& value) { value.setType(0); },
    };
    for (const auto& make : makers) {
        ValueData value;
        make(value);
        DisplayAction action(24);
        // The expected text is a negated string literal. A literal is never null, so that
        // condition always fails and serves to carry the message. The count afterwards shows that
        // the refused value was not stored.
        EXPECT_HV_ASSERT(action.addArg(value), "!\"Invalid type passed to DisplayAction::addArg(): \"");
        EXPECT_EQ(action.getNumArgs(), 0u);
    }
}

TEST(DisplayActionTest, ReadingPastTheLastArgumentFailsTheAssertion)
{
    DisplayAction action(24);
    action.addArg(1);
    EXPECT_TRUE(action.hasArg(0));
    EXPECT_FALSE(action.hasArg(1));
    // With one argument stored, 1 < 1 is false. Callers that are unsure of the count can ask
    // hasArg() first, which answers without asserting.
    EXPECT_HV_ASSERT(action.getArg(1), "index < mArgs.size()");
}

TEST(DisplayActionTest, CloneIsIndependentOfItsSource)
{
    auto original = std::make_unique<DisplayAction>(77);
    original->addArg(3);
    original->addArg("name");
    original->addArg(IntegerList{4});
    // The caller owns what clone() returns. Destroying the source before reading the copy means
    // that text or lists shared between the two would no longer be valid here.
    std::unique_ptr<DisplayAction> copy(original->clone());
    original.reset();

    EXPECT_EQ(copy->getType(), 77);
    ASSERT_EQ(copy->getNumArgs(), 3u);
    EXPECT_EQ(copy->getArg(0).getValueAsInteger(), 3);
    EXPECT_EQ(copy->getArg(1).getValueAsString(), "name");
    EXPECT_EQ(copy->getArg(2).getValueAsIntegerList(), IntegerList{4});
}

TEST(DisplayActionTest, TypeZeroIsNoAction)
{
    // A default-constructed action has type 0 and becomes valid once a type such as 2 is set, even
    // with no arguments.
    DisplayAction action;
    EXPECT_FALSE(action.isValid());
    action.setType(2);
    EXPECT_TRUE(action.isValid());
}

} // namespace
