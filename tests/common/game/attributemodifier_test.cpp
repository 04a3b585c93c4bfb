/*
 * Checks how AttributeModifier takes its type from an action, resolves or keeps its rule during
 * setup, runs that rule for its source card and comes back from an archive. The fixture builds
 * actions that carry a modifier type and cuts a modifier's own bytes out of its archive. Test
 * rules report through static members of RuleTestNode, which keep their values from one evaluation
 * to the next. A type has to be known, from the action or from setModifierType, by the time setup
 * runs.
 */
#include "rulescardfixture.h"

#include "common/all/binarystream.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A modifier that writes the header of an older format.
class OlderModifier : public AttributeModifier
{
public:
    explicit OlderModifier(int32_t version) : mVersion(version) {}
    // Overriding this changes the reported version but not the body: the trailing fields of the
    // current format are still written, so the test using this class has to cut them off itself.
    int32_t getVersion() const override { return mVersion; }

private:
    int32_t mVersion;
};

class AttributeModifierTest : public RulesCardTest
{
protected:
    Action* actionOfType(int32_t actionID, int32_t modifierType)
    {
        Action* action = addAction(actionID, 5, 27);
        // Setup takes the modifier type from value 4 of the action. A 0 there still gives a static
        // modifier, as the evaluation count in the first test shows.
        action->setValue4(modifierType);
        return action;
    }

    // The bytes of the modifier's archive after the element part.
    std::vector<uint8_t> ownFields(const AttributeModifier& modifier)
    {
        BinaryStream elementPart;
        // The qualified call bypasses the override in AttributeModifier, so this stream holds the
        // element part alone and its length tells where the modifier's own fields begin. The 3
        // added below skips the leading header.
        modifier.PlayElement::convertComponentToData(elementPart);
        const std::vector<uint8_t> bytes = archiveBytes(modifier);
        return std::vector<uint8_t>(bytes.begin() + 3 + elementPart.getLength(), bytes.end());
    }

    // An empty environment of the game, as the modifier keeps it.
    std::vector<uint8_t> emptyEnvironmentBytes()
    {
        // Built afresh so that the expected archive need not spell out the environment's own
        // layout.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        return archiveBytes(environment);
    }
};

} // namespace

TEST_F(AttributeModifierTest, TheActionDecidesTheTypeAndAStaticValueIsResolvedAtOnce)
{
    const auto rule = RuleTestNode::answering(integerValue(4));
    // The counter is static and would otherwise include evaluations made before this point.
    RuleTestNode::sEvaluations = 0;
    // Logging must be on before setup runs, because the text checked below is written during
    // setup.
    mGame.generalLog(true);
    AttributeModifier* fixed = newModifier(kStrengthKey, *rule, kStaticAttributeModifierType, mSource);
    auto* byAction = new AttributeModifier;
    byAction->setGame(&mGame);
    byAction->setup(mSource, actionOfType(9401, 0), kStrengthKey, rule.get(), &mEnvironment);
    auto* dynamic = new AttributeModifier;
    dynamic->setGame(&mGame);
    dynamic->setup(mSource, actionOfType(9402, kDynamicAttributeModifierType), kStrengthKey, rule.get(),
                   &mEnvironment);
    // The two static modifiers evaluated their rule, the dynamic one did not.
    EXPECT_EQ(RuleTestNode::sEvaluations, 2);
    EXPECT_NE(mGame.generalLog().find("AttributeModifier::setup from card: 100001, action: 9402, propertykey: 40, "
                                      "value: (value unhandled type: expression tree)"),
              std::string::npos);

    // In the static modifier the rule has been replaced by its answer, 4. The dynamic one still
    // holds the expression tree, ready for later evaluations.
    ValueData calculatorValue;
    byAction->getCalculatorValue(calculatorValue);
    ASSERT_TRUE(calculatorValue.isIntegerValue());
    EXPECT_EQ(calculatorValue.getValueAsInteger(), 4);
    dynamic->getCalculatorValue(calculatorValue);
    EXPECT_TRUE(calculatorValue.isExpressionTreeValue());
    EXPECT_EQ(byAction->getAction()->getActionID(), 9401);
    EXPECT_EQ(dynamic->getSourceCard(), mSource);
    EXPECT_EQ(fixed->getPropertyKey(), kStrengthKey);
    delete byAction;
    delete dynamic;
    delete fixed;
}

TEST_F(AttributeModifierTest, SetupRequiresACardAValueAndAType)
{
    const ValueData number = integerValue(1);
    AttributeModifier modifier;
    modifier.setGame(&mGame);
    // Each call makes one more argument valid, so a later check fires each time: card, then value,
    // then type. The null action is accepted as such; the last call fails because neither an
    // action nor setModifierType supplied a type.
    EXPECT_HV_ASSERT(modifier.setup(nullptr, nullptr, kStrengthKey, &number, &mEnvironment), "card");
    EXPECT_HV_ASSERT(modifier.setup(mSource, nullptr, kStrengthKey, nullptr, &mEnvironment), "calculatorValue");
    EXPECT_HV_ASSERT(modifier.setup(mSource, nullptr, kStrengthKey, &number, &mEnvironment),
                     "mAttributeModifierType != kInvalidAttributeModifierType");
}

TEST_F(AttributeModifierTest, RulesRunOnBehalfOfTheSourceCard)
{
    Card* card = addCardInPlay();
    // A marker for what the caller already keeps in the environment. It has to be unchanged after
    // the rule ran on behalf of the card.
    mEnvironment.setInt(kOriginObjectKey, 77);
    const auto rule = RuleTestNode::answering(integerValue(1));
    AttributeModifier* modifier = newModifier(kStrengthKey, *rule, kStaticAttributeModifierType, card);
    EXPECT_EQ(RuleTestNode::sSeenActionSource, card->getElementID());
    EXPECT_EQ(mEnvironment.getInt(kOriginObjectKey), 77);
    delete modifier;

    // The inherited values of setup reach every later evaluation.
    mEnvironment.setCustomNumber2(6);
    mEnvironment.setModifierFlag(true);
    const auto inherited = RuleTestNode::readingInheritedValues();
    modifier = newModifier(kStrengthKey, *inherited, kDynamicAttributeModifierType, card);
    // With the environment back at 0 and false, the 61 expected below can come only from the 6 and
    // the true that the modifier remembered at setup.
    mEnvironment.setCustomNumber2(0);
    mEnvironment.setModifierFlag(false);
    // Clears the ID left by the first modifier, which used the same card and would hide a missing
    // update.
    RuleTestNode::sSeenActionSource = 0;
    int32_t value = 0;
    bool changed = false;
    EXPECT_TRUE(modifier->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 61);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(modifier->isModifying());
    EXPECT_EQ(RuleTestNode::sSeenActionSource, card->getElementID());
    EXPECT_EQ(mEnvironment.getInt(kOriginObjectKey), 77);
    EXPECT_FALSE(mEnvironment.getModifierFlag());
    // Nothing differs from the first call, so the result is the same and changed has to be set
    // back to false, although it comes in as true.
    EXPECT_TRUE(modifier->calculate(&mEnvironment, value, changed));
    EXPECT_FALSE(changed);
    delete modifier;
}

TEST_F(AttributeModifierTest, TheArchiveKeepsEveryField)
{
    mEnvironment.setCustomNumber2(6);
    mEnvironment.setModifierFlag(true);
    const ValueData three = integerValue(3);
    auto* written = new AttributeModifier;
    written->setGame(&mGame);
    written->setup(mSource, actionOfType(9401, 0), kStrengthKey, &three, &mEnvironment);
    std::vector<uint8_t> expected = {0x41, 0x6A, 0x18, 0x49, 0x4B, 0x02, 0x28, 0x02, 0x01,
                                     0x26, 0x01, 0x04, 0x02, 0x01, 0x03, 0x00, 0x01, 0x01};
    // The stored environment is an empty one: the 6 and the flag set above are not part of it but
    // follow it as the last two bytes.
    const std::vector<uint8_t> environment = emptyEnvironmentBytes();
    expected.insert(expected.end(), environment.begin(), environment.end());
    expected.insert(expected.end(), {0x06, 0x01});
    EXPECT_EQ(ownFields(*written), expected);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3), (std::vector<uint8_t>{0x29, 0x0A, 0x04}));

    AttributeModifier read;
    read.setGame(&mGame);
    read.setElementID(written->getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(stream.remaining(), 0);
    // Comparing the archives covers the fields that have no getter here.
    EXPECT_EQ(archiveBytes(read), bytes);
    EXPECT_EQ(read.getSourceCard(), mSource);
    EXPECT_EQ(read.getPropertyKey(), kStrengthKey);
    delete written;

    // A truncated archive is an error in the data.
    BinaryStream truncated;
    load(truncated, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    AttributeModifier broken;
    broken.setGame(&mGame);
    EXPECT_HV_ASSERT(broken.reconstructComponentFromData(truncated), "false");
}

TEST_F(AttributeModifierTest, OlderArchivesLackTheInheritedValues)
{
    mEnvironment.setCustomNumber2(6);
    mEnvironment.setModifierFlag(true);
    const ValueData three = integerValue(3);
    // Version 1 loses both trailing bytes, version 2 just the flag, version 3 nothing. A field
    // that was cut off has to read as 0 or false even though the environment held 6 and true.
    for (int32_t version : {1, 2, 3}) {
        OlderModifier written(version);
        written.setGame(&mGame);
        // There is no action to supply the type, so it has to be set before setup asserts that it
        // is valid.
        written.setModifierType(kStaticAttributeModifierType);
        written.setup(mSource, nullptr, kStrengthKey, &three, &mEnvironment);
        std::vector<uint8_t> bytes = archiveBytes(written);
        // The older formats end before the static number, respectively the
        // inherited flag.
        bytes.resize(bytes.size() - (version == 1 ? 2 : version == 2 ? 1 : 0));
        AttributeModifier read;
        read.setGame(&mGame);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(read.reconstructComponentFromData(stream)) << "version " << version;
        EXPECT_EQ(stream.remaining(), 0);
        // A plain AttributeModifier writes the current format, so both trailing fields are present
        // again whatever version was read, each in one byte at the very end.
        const std::vector<uint8_t> rewritten = archiveBytes(read);
        const uint8_t staticNumber = rewritten[rewritten.size() - 2];
        const uint8_t inherited = rewritten.back();
        EXPECT_EQ(staticNumber, version == 1 ? 0 : 6) << "version " << version;
        EXPECT_EQ(inherited, version == 3 ? 1 : 0) << "version " << version;
    }
}
