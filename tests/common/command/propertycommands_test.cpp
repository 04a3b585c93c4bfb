/*
 * Tests of the commands that set, ready, modify and remove properties, each built from the shared
 * mEnvironment and run against the card, play area or null target it names. A command works from
 * the target its environment had at construction, so a test changes the target first and builds
 * the next command afterwards. Modifier amounts are checked through the game: the command gives an
 * element id, and the modifier found under it shows the value it was built with. Undo differs by
 * command: set and removed properties stay as they are, while an added modifier is taken away
 * again.
 */
#include "commandfixture.h"

#include "common/command/commandobject_modifyproperty.h"
#include "common/command/commandobject_readycard.h"
#include "common/command/commandobject_removeproperty.h"
#include "common/command/commandobject_setproperty.h"
#include "common/command/commandobject_unreadycard.h"
#include "common/game/attributemodifier.h"
#include "common/game/playerplayarea.h"

namespace {

constexpr int32_t kStrengthKey = 40;

class PropertyCommandTest : public CommandTest
{
protected:
    // A modifier of the source card adding the amount to the key of mCard.
    void addExistingModifier(Card* source, int32_t key, int32_t amount)
    {
        // Puts the modifier on the card directly, with no command involved, so that a limit test
        // can start from amounts already in place. Its last value is set by hand to the same
        // amount.
        auto* modifier = new AttributeModifier;
        modifier->setGame(&mGame);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        const ValueData value = integerValue(amount);
        modifier->setup(source, mAction, key, &value, &environment);
        mCard->addModifier(key, modifier, &environment);
        modifier->setLastValue(amount);
    }

    // The value the command's modifier was built with.
    ValueData modifierValue(const CommandObject_ModifyProperty& command)
    {
        // The cast gives null both for an id the game does not know and for an element of another
        // class. The value returned then is a default one, so callers check its type before they
        // read it.
        auto* modifier = dynamic_cast<AttributeModifier*>(mGame.getPlayElement(command.getAttributeModifierID()));
        EXPECT_NE(modifier, nullptr);
        ValueData value;
        if (modifier)
            modifier->getCalculatorValue(value);
        return value;
    }

    size_t modifierCount(int32_t key)
    {
        // The list pointer is dereferenced unchecked, which relies on the card handing out a list
        // even for a key without modifiers; the tests count 0 that way.
        std::vector<AttributeModifier*>* modifiers = nullptr;
        mCard->getModifierList(key, modifiers);
        return modifiers->size();
    }
};

} // namespace

TEST_F(PropertyCommandTest, SetPropertyStoresTheValueResolvedAtConstructionForGood)
{
    std::unique_ptr<ValueData> tree = treeOf(integerValue(6));
    CommandObject_SetProperty command(kStrengthKey, tree.get(), &mEnvironment);
    // One evaluation after construction and still one after the run: the tree is resolved in the
    // constructor, and the run stores the 6 kept there.
    EXPECT_EQ(FixedValueNode::sEvaluations, 1);
    EXPECT_TRUE(command.getValue().isIntegerValue());
    EXPECT_EQ(command.getCommandTypeName(), "CommandObject_SetProperty");

    ASSERT_TRUE(run(command));
    EXPECT_EQ(FixedValueNode::sEvaluations, 1);
    EXPECT_EQ(integerProperty(mCard, kStrengthKey), 6);
    // The undo only traces: the property keeps its value.
    EXPECT_TRUE(command.undoCommand());
    EXPECT_EQ(integerProperty(mCard, kStrengthKey), 6);
    EXPECT_TRUE(command.getWillExpire());

    // An element that is not a card takes the property, yet has no undo.
    PlayerPlayArea* area = mPlayer->getPlayArea();
    mEnvironment.setTarget(area);
    const ValueData seven = integerValue(7);
    CommandObject_SetProperty onPile(kStrengthKey, &seven, &mEnvironment);
    ASSERT_TRUE(run(onPile));
    ValueData stored;
    ASSERT_TRUE(area->getProperty(kStrengthKey, stored));
    EXPECT_EQ(stored.getValueAsInteger(), 7);
    EXPECT_FALSE(onPile.undoCommand());

    mEnvironment.setTarget(nullptr);
    CommandObject_SetProperty untargeted(kStrengthKey, &seven, &mEnvironment);
    EXPECT_FALSE(run(untargeted));
}

TEST_F(PropertyCommandTest, ReadyAndUnreadySetTheFlagAndTellTheDisplay)
{
    // The flag is what property 777 must hold after the run. Readying, for example, stores 1,
    // sends display action 109 and emits event 79.
    struct Case {
        bool ready;
        int32_t flag;
        int32_t displayAction;
        int32_t event;
    };
    for (const Case& readyCase : {Case{true, 1, 109, 79}, Case{false, 0, 110, 80}}) {
        std::unique_ptr<CommandObject_SetProperty> command;
        if (readyCase.ready)
            command = std::make_unique<CommandObject_ReadyCard>(&mEnvironment);
        else
            command = std::make_unique<CommandObject_UnreadyCard>(&mEnvironment);
        EXPECT_EQ(command->getEmittedEvent(), readyCase.event);
        EXPECT_EQ(command->getPropertyKey(), 777);
        ASSERT_TRUE(run(*command));
        EXPECT_EQ(integerProperty(mCard, 777), readyCase.flag);
        // Both action ids are asked for, so a display action of the opposite command would show up
        // as a second entry and fail the comparison.
        EXPECT_EQ(takeDisplayActionsOf({109, 110}),
                  (std::vector<std::vector<int32_t>>{{readyCase.displayAction, kGameID, mCard->getElementID()}}));
        // Undo reports success but leaves the flag as the run set it, as with any property set by
        // this family of commands.
        EXPECT_TRUE(command->undoCommand());
        EXPECT_EQ(integerProperty(mCard, 777), readyCase.flag);
    }
    // A command that sets nothing shows nothing.
    mEnvironment.setTarget(nullptr);
    CommandObject_ReadyCard untargeted(&mEnvironment);
    EXPECT_FALSE(run(untargeted));
    EXPECT_TRUE(takeDisplayActionsOf({109, 110}).empty());
    // The factory's objects carry their events before they are read.
    EXPECT_EQ(CommandObject_ReadyCard().getEmittedEvent(), 79);
    EXPECT_EQ(CommandObject_UnreadyCard().getEmittedEvent(), 80);
}

TEST_F(PropertyCommandTest, ModifyPropertyAddsTheModifierUntilItIsUndone)
{
    const ValueData two = integerValue(2);
    // The first flag chooses the card acted on: true for the environment's target, false for the
    // origin card. The last one says whether a modifier is built at all; without it the modifier
    // id stays 0.
    CommandObject_ModifyProperty command(true, kStrengthKey, two, &mEnvironment, true);
    const int32_t modifierID = command.getAttributeModifierID();
    ASSERT_NE(modifierID, 0);
    // The modifier is an element of the game before the command runs.
    EXPECT_NE(mGame.getPlayElement(modifierID), nullptr);
    EXPECT_EQ(modifierCount(kStrengthKey), 0u);
    MessageParameterList parameters;
    EXPECT_TRUE(command.getMessageParameters(parameters));
    EXPECT_TRUE(parameters.empty());

    ASSERT_TRUE(run(command));
    EXPECT_EQ(modifierCount(kStrengthKey), 1u);
    // Undo takes the modifier from the card and from the game as well, so its id no longer
    // resolves and the second run has nothing to add.
    EXPECT_TRUE(command.undoCommand());
    EXPECT_EQ(modifierCount(kStrengthKey), 0u);
    EXPECT_EQ(mGame.getPlayElement(modifierID), nullptr);
    // Gone, the modifier is not found again: nothing changes.
    EXPECT_TRUE(run(command));
    EXPECT_EQ(modifierCount(kStrengthKey), 0u);
    EXPECT_TRUE(command.undoCommand());

    // Without a modifier the command runs and changes nothing.
    CommandObject_ModifyProperty withoutModifier(true, kStrengthKey, two, &mEnvironment, false);
    EXPECT_EQ(withoutModifier.getAttributeModifierID(), 0);
    EXPECT_TRUE(run(withoutModifier));
    EXPECT_EQ(modifierCount(kStrengthKey), 0u);

    // Acting on the origin card itself, and on no card at all.
    CommandObject_ModifyProperty onOrigin(false, kStrengthKey, two, &mEnvironment, true);
    ASSERT_TRUE(run(onOrigin));
    std::vector<AttributeModifier*>* originModifiers = nullptr;
    mOrigin->getModifierList(kStrengthKey, originModifiers);
    EXPECT_EQ(originModifiers->size(), 1u);
    mEnvironment.setTarget(mPlayer->getPlayArea());
    CommandObject_ModifyProperty onPile(true, kStrengthKey, two, &mEnvironment, true);
    mGame.generalLog(true);
    EXPECT_FALSE(run(onPile));
    EXPECT_NE(mGame.generalLog().find("Couldn't get card!!"), std::string::npos);
}

TEST_F(PropertyCommandTest, TheEffectLimitCapsTheSourceCardsModifiersOfTheKey)
{
    mAction->setValue(kEffectLimitKey, 3);
    // The second source shares the origin's archetype id, so the last case shows that the limit
    // counts by source card and not by archetype.
    Card* otherSource = addCard(mOrigin->getArchetypeID());
    // What is built is the smaller of the command's 2 and the room left under the limit of 3. With
    // 2 in place the room is 1; with 1 and 3 in place it is 3 - 4 = -1, so the new modifier brings
    // the total back down to 3; with 1 in place the full 2 fits.
    struct Case {
        const char* name;
        std::vector<int32_t> existing;
        bool otherSourceOrKey;
        int32_t built;
    };
    for (const Case& limitCase : {Case{"Room for one more", {2}, false, 1}, Case{"Already past it", {1, 3}, false, -1},
                                  Case{"Under the limit", {1}, false, 2},
                                  Case{"Other sources and keys do not count", {2, 2}, true, 2}}) {
        // The same card serves every case, so modifiers left from the previous one would count
        // against the limit of the next.
        mCard->removeAllModifiers();
        for (const int32_t amount : limitCase.existing) {
            if (limitCase.otherSourceOrKey)
                addExistingModifier(otherSource, kStrengthKey, amount);
            else
                addExistingModifier(mOrigin, kStrengthKey, amount);
        }
        // This one comes from the counted source but sits on the neighbouring key. If keys were
        // not told apart, its 3 would use up the whole limit and the command would build 0 instead
        // of 2.
        if (limitCase.otherSourceOrKey)
            addExistingModifier(mOrigin, kStrengthKey + 1, 3);
        CommandObject_ModifyProperty command(true, kStrengthKey, integerValue(2), &mEnvironment, true);
        const ValueData built = modifierValue(command);
        ASSERT_TRUE(built.isIntegerValue()) << limitCase.name;
        EXPECT_EQ(built.getValueAsInteger(), limitCase.built) << limitCase.name;
    }

    // A value that does not resolve to an integer is not capped.
    mCard->removeAllModifiers();
    // The 5 in place is already past the limit of 3, so an integer would certainly be cut here;
    // the boolean comes through unchanged.
    addExistingModifier(mOrigin, kStrengthKey, 5);
    CommandObject_ModifyProperty uncapped(true, kStrengthKey, booleanValue(true), &mEnvironment, true);
    EXPECT_TRUE(uncapped.getValue().isBooleanValue());

    // An expression stays one, so that its modifier keeps calculating, unless
    // the limit cuts it to the room left.
    const auto twoByRule = treeOf(integerValue(2));
    // The rule yields 2. Under limit 3 with 1 in place it just fits and stays an expression; with
    // 2 in place only 1 is left, and the command holds the plain integer 1. A limit of 0 means no
    // limit. As 0 also marks a kept rule in cappedTo, a cut to exactly 0 cannot be written as a
    // case here.
    struct RuleCase {
        const char* name;
        int32_t limit;
        int32_t existing;
        int32_t cappedTo;  // 0: the rule is kept
    };
    for (const RuleCase& ruleCase : {RuleCase{"A rule under the limit", 3, 1, 0},
                                     RuleCase{"A rule without limit", 0, 2, 0},
                                     RuleCase{"A rule past the limit", 3, 2, 1}}) {
        SCOPED_TRACE(ruleCase.name);
        mAction->setValue(kEffectLimitKey, ruleCase.limit);
        mCard->removeAllModifiers();
        addExistingModifier(mOrigin, kStrengthKey, ruleCase.existing);
        CommandObject_ModifyProperty command(true, kStrengthKey, *twoByRule, &mEnvironment, true);
        if (ruleCase.cappedTo == 0) {
            EXPECT_TRUE(command.getValue().isExpressionTreeValue());
        } else {
            ASSERT_TRUE(command.getValue().isIntegerValue());
            EXPECT_EQ(command.getValue().getValueAsInteger(), ruleCase.cappedTo);
        }
    }
}

TEST_F(PropertyCommandTest, RemovePropertyRemovesOneKeyOrAListForGood)
{
    // Keys 5, 6 and 7 get 50, 60 and 70, so the untouched key 6 can be told from the removed ones
    // around it.
    for (const int32_t key : {5, 6, 7})
        mCard->setProperty(key, integerValue(key * 10));
    const ValueData keys = integerListValue({5, 7});
    CommandObject_RemoveProperty command(true, &keys, &mEnvironment);
    ASSERT_TRUE(run(command));
    // The undo comes before the checks on purpose: it returns true, yet keys 5 and 7 still read as
    // -1, which is what integerProperty gives for a missing property.
    EXPECT_TRUE(command.undoCommand());
    EXPECT_EQ(integerProperty(mCard, 5), -1);
    EXPECT_EQ(integerProperty(mCard, 6), 60);
    EXPECT_EQ(integerProperty(mCard, 7), -1);

    const ValueData six = integerValue(6);
    CommandObject_RemoveProperty single(true, &six, &mEnvironment);
    ASSERT_TRUE(run(single));
    EXPECT_EQ(integerProperty(mCard, 6), -1);

    // A text names no key; it removes nothing and still succeeds.
    mCard->setProperty(8, integerValue(80));
    // The text spells the number of a key that exists, so the 80 surviving shows that it is not
    // parsed into one.
    const ValueData text = stringValue("8");
    CommandObject_RemoveProperty unhandled(true, &text, &mEnvironment);
    EXPECT_TRUE(run(unhandled));
    EXPECT_EQ(integerProperty(mCard, 8), 80);

    mEnvironment.setTarget(mPlayer->getPlayArea());
    CommandObject_RemoveProperty onPile(true, &six, &mEnvironment);
    mGame.generalLog(true);
    EXPECT_FALSE(run(onPile));
    EXPECT_NE(mGame.generalLog().find("CARD IS NULL IIN COMMANDOBJECT_REMOVEPROPERTY!!"), std::string::npos);
}
