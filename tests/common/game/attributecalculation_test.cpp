/*
 * Checks how a card turns a base value and its modifiers into an attribute, and what is posted to
 * the user interface on the way. The tests put modifiers on cards, calculate with the fixture's
 * environment and compare the result, the display actions and the number of rule evaluations.
 * Evaluation counts and pending display actions carry over from step to step, so they are reset or
 * taken just before the step that is measured. Modifiers that a card removes by removeModifier are
 * deleted by it, while mapped ones and those it does not list stay with the test.
 */
#include "rulescardfixture.h"

#include "common/game/validattrmodfilter.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Adds a shared rule for filters and a short way to calculate the strength attribute to the card
// fixture.
class AttributeCalculationTest : public RulesCardTest
{
protected:
    void SetUp() override
    {
        RulesCardTest::SetUp();
        // The answer 0 holds modifiers back just as well as another would: what counts is that the
        // rule evaluates, not its value.
        mHoldingRule = RuleTestNode::answering(integerValue(0));
    }

    // Mode 1, the default, adds the modifiers to the base. This short form turns negative results
    // into 0.
    int32_t strength(Card* card, int32_t base, int32_t mode = 1)
    {
        return card->calculateAttribute(&mEnvironment, kStrengthKey, base, mode);
    }

    // A filter installed on the card that holds back every modifier of the
    // key: its expression evaluates. The filter shares the tree, which the
    // test keeps.
    ValidAttrModFilter* addHoldingFilter(Card* card, int32_t key, Card* parent)
    {
        auto* filter = new ValidAttrModFilter;
        filter->addToGame(&mGame);
        filter->setKey(key);
        filter->setFilterExpression(mHoldingRule.get());
        // The parent decides how long the filter works: suppressing the parent's game text lifts
        // it, and removeAttrModFiltersFrom finds it by this card.
        filter->setParentCard(parent);
        card->addAttrModFilter(filter);
        return filter;
    }

    std::unique_ptr<ValueData> mHoldingRule;
};

// A card that notes, each time it is asked to recompute its attributes or
// to re-read one, whether the cache was bypassed and whom the environment
// names (the key 0 for a recomputation of all).
class UpdateNotingCard : public Card
{
public:
    // One noted call. The pointers are only compared, to tell whose environment was used, and are
    // not followed.
    struct Update {
        int32_t key;
        bool bypassed;
        const Game* game;
        const Card* origin;
        const Player* player;
        // Compares member by member, so that whole lists of notes can be checked with one
        // EXPECT_EQ.
        bool operator==(const Update&) const = default;
    };

    // Notes the call and reports success without recomputing anything, so a test sees the request
    // itself and no effects of it.
    bool updateAttributes(EvaluationEnvironment* environment) override
    {
        note(0, environment);
        return true;
    }

    // Unlike updateAttributes, this still gives the real value, so code that uses the answer
    // behaves as with a plain card.
    int32_t getAttributeValue(int32_t key, EvaluationEnvironment* environment) override
    {
        note(key, environment);
        return Card::getAttributeValue(key, environment);
    }

    // Notes in the order of the calls. Setting up a card may add some, so tests clear the list
    // before the step they check.
    std::vector<Update> mUpdates;

private:
    // The environment must not be null here, although a plain card answers getAttributeValue for
    // some keys without one.
    void note(int32_t key, EvaluationEnvironment* environment)
    {
        mUpdates.push_back({key, isBypassingAttributeCache(), environment->getGame(), environment->getOriginCard(),
                            environment->getPlayer()});
    }
};

} // namespace

TEST_F(AttributeCalculationTest, TheModeCombinesTheModifiersWithTheBase)
{
    // With base 5, mode 1 gives 5 + 2 - 1 = 6. Mode 2 takes the largest value, the base included,
    // so 3 and 4 leave 5. Mode 3 takes the smallest, and mode 4 the modifier added last. In mode 5
    // a 0 does not displace the 3, whichever comes first, and in mode 6 the base stays as it is.
    const struct {
        int32_t mode;
        std::initializer_list<int32_t> values;
        int32_t expected;
    } cases[] = {
        {1, {2, -1}, 6}, {2, {3, 8}, 8}, {3, {3, 8}, 3}, {4, {3, 8}, 8}, {4, {8, 3}, 3},
        {5, {3, 0}, 3},  {5, {0, 3}, 3}, {6, {3, 8}, 5}, {2, {3, 4}, 5},
    };
    for (const auto& combined : cases) {
        // A new card for each case, since modifiers stay on a card and would pile up.
        Card* card = addCardInPlay();
        for (int32_t value : combined.values)
            addNumberModifier(card, kStrengthKey, value);
        EXPECT_EQ(strength(card, 5, combined.mode), combined.expected) << "mode " << combined.mode;
    }
}

TEST_F(AttributeCalculationTest, NegativeResultsAreZeroUnlessAllowed)
{
    Card* card = addCardInPlay();
    addNumberModifier(card, kStrengthKey, -6);
    bool modified = false;
    // 2 - 6 = -4, which comes through only because the last argument allows negative results.
    EXPECT_EQ(card->calculateAttribute(&mEnvironment, kStrengthKey, 2, 1, modified, false, true), -4);
    EXPECT_EQ(strength(card, 2), 0);
    // The uncached form cuts off at 0 too, and still reports that modifiers had a part in the
    // result.
    EXPECT_EQ(card->calculateAttributeUncached(&mEnvironment, kStrengthKey, 2, 1, modified), 0);
    EXPECT_TRUE(modified);
    EXPECT_HV_ASSERT(card->calculateAttribute(nullptr, kStrengthKey, 2, 1), "environment");
}

// Sums wrap around on overflow, as the rules' addition does (installed
// integers: CardKeywordTest).
TEST_F(AttributeCalculationTest, SumsWrapAroundOnOverflow)
{
    Card* card = addCardInPlay();
    addNumberModifier(card, kStrengthKey, INT32_MAX);
    bool modified = false;
    // 2 + 2147483647 wraps to -2147483647, which is INT32_MIN + 1. Negative results have to be
    // allowed, or the answer would be 0.
    EXPECT_EQ(card->calculateAttribute(&mEnvironment, kStrengthKey, 2, 1, modified, false, true), INT32_MIN + 1);

    Card* target = addCardInPlay();
    Card* holder = mPlayer->getHolderCard();
    AttributeModifier* first = newModifier(kStrengthKey, integerValue(INT32_MAX), kStaticAttributeModifierType, mSource);
    AttributeModifier* second = newModifier(kStrengthKey, integerValue(3), kStaticAttributeModifierType, mSource);
    holder->addMappedModifier(target->getElementID(), kStrengthKey, first, &mEnvironment);
    holder->addMappedModifier(target->getElementID(), kStrengthKey, second, &mEnvironment);
    // Mapped modifiers have no base: 2147483647 + 3 wraps to INT32_MIN + 2, and the negative sum
    // is not cut off at 0.
    EXPECT_EQ(holder->calculateMappedModifier(target, kStrengthKey, &mEnvironment), INT32_MIN + 2);
    // Mapped modifiers stay the property of their maker, so the test deletes them, after the last
    // calculation that reads them.
    delete first;
    delete second;
}

TEST_F(AttributeCalculationTest, OnlyACardInPlayOrIgnoredActiveConsultsItsModifiers)
{
    const Archetype* definition = addDefinition(1, "Sentinel");
    Card* card = addCard(definition->getArchetypeID());
    addNumberModifier(card, kStrengthKey, 3);
    // The card is not in play yet, so the modifier of 3 is left out and the base passed in comes
    // back.
    EXPECT_EQ(strength(card, 5), 5);
    card->setProperty(kStrengthKey, integerValue(7));
    // A stored property takes the place of the base passed in, so 7 wins over 5.
    EXPECT_EQ(strength(card, 5), 7);
    mGame.addIgnoreActive(card);
    // Being ignored as active is enough for the modifier to count: 7 + 3 = 10.
    EXPECT_EQ(strength(card, 5), 10);
    mGame.removeIgnoreActive(card);
    // Being in play has the same effect once the exception is taken back.
    card->setInPlay(true);
    EXPECT_EQ(strength(card, 5), 10);
}

TEST_F(AttributeCalculationTest, AStaticModifierIsEvaluatedOnceADynamicOneEveryTime)
{
    const Archetype* definition = addDefinition(1, "Beacon");
    Card* beacon = addCard(definition->getArchetypeID());
    beacon->setProperty(50, integerValue(3));
    Card* fixed = addCardInPlay();
    Card* following = addCardInPlay();
    // The counter is static and still holds what earlier tests added.
    RuleTestNode::sEvaluations = 0;
    const auto rule = RuleTestNode::readingProperty(beacon, 50);
    fixed->addModifier(kStrengthKey, newModifier(kStrengthKey, *rule, kStaticAttributeModifierType, mSource),
                       &mEnvironment);
    following->addModifier(kStrengthKey, newModifier(kStrengthKey, *rule, kDynamicAttributeModifierType, mSource),
                           &mEnvironment);
    // Both modifiers have been added, but only the static one has evaluated its rule so far.
    EXPECT_EQ(RuleTestNode::sEvaluations, 1);
    EXPECT_EQ(strength(fixed, 1), 4);
    EXPECT_EQ(strength(following, 1), 4);

    beacon->setProperty(50, integerValue(7));
    // The static modifier keeps the 3 it read when it was added, so 1 + 3 = 4, while the dynamic
    // one reads the new 7 and gives 8.
    EXPECT_EQ(strength(fixed, 1), 4);
    EXPECT_EQ(strength(following, 1), 8);
    // One evaluation when the static modifier was added, and one for each of the two calculations
    // with the dynamic one.
    EXPECT_EQ(RuleTestNode::sEvaluations, 3);
}

// A rule of the modifier reads the card it modifies; without a player of its
// own the environment acts for the source card's owner, and both are put back.
TEST_F(AttributeCalculationTest, AModifierIsCalculatedForItsCardOnBehalfOfItsSourcesOwner)
{
    // The source belongs to a second player and the modified card to the first, so the test can
    // tell which owner the environment acts for.
    mGame.addPlayer(new Player);
    Card* source = mGame.getPlayer(2)->getHolderCard();
    Card* card = addCard(addDefinition(1, "Beacon")->getArchetypeID());
    card->setInPlay(true);
    card->setProperty(50, integerValue(6));
    const auto rule = RuleTestNode::readingOriginProperty(50);
    card->addModifier(kStrengthKey, newModifier(kStrengthKey, *rule, kDynamicAttributeModifierType, source),
                      &mEnvironment);
    // The first half depends on this: the source's owner steps in only while the environment has
    // no player.
    ASSERT_EQ(mEnvironment.getPlayer(), nullptr);

    // The rule reads property 50 of the card being modified: 1 + 6 = 7.
    EXPECT_EQ(strength(card, 1), 7);
    EXPECT_EQ(RuleTestNode::sSeenOrigin, card);
    EXPECT_EQ(RuleTestNode::sSeenPlayer, mGame.getPlayer(2));
    // The environment named the fixture's source card before the calculation and must do so again,
    // since the caller goes on using it.
    EXPECT_EQ(mEnvironment.getOriginCard(), mSource);
    EXPECT_EQ(mEnvironment.getPlayer(), nullptr);

    // A player set by the caller takes precedence over the source's owner, and is still set
    // afterwards.
    mEnvironment.setPlayer(mPlayer);
    card->setProperty(50, integerValue(2));
    EXPECT_EQ(strength(card, 1), 3);
    EXPECT_EQ(RuleTestNode::sSeenPlayer, mPlayer);
    EXPECT_EQ(mEnvironment.getPlayer(), mPlayer);
}

TEST_F(AttributeCalculationTest, AChangedAttributeIsPostedWithWhetherModifiersChangeIt)
{
    Card* card = addCardInPlay();
    addNumberModifier(card, kStrengthKey, 2);
    // Adding the modifier may have posted actions of its own, so these are taken away first.
    takeDisplayActions();
    bool modified = false;
    EXPECT_EQ(card->calculateAttribute(&mEnvironment, kStrengthKey, 5, 1, modified, true, false), 7);
    EXPECT_TRUE(modified);
    auto posted = takeDisplayActions(104);
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0]->getNumArgs(), 5u);
    EXPECT_EQ(posted[0]->getArg(0).getValueAsInteger(), mGame.getGameID());
    EXPECT_EQ(posted[0]->getArg(1).getValueAsInteger(), card->getElementID());
    EXPECT_EQ(posted[0]->getArg(2).getValueAsInteger(), kStrengthKey);
    EXPECT_EQ(posted[0]->getArg(3).getValueAsInteger(), 7);
    EXPECT_TRUE(posted[0]->getArg(4).getValueAsBoolean());

    // Nothing changed: nothing is posted, unless the cache is bypassed.
    EXPECT_EQ(strength(card, 5), 7);
    // The second calculation gives the same 7 as the first, and an unchanged value is not
    // announced again.
    EXPECT_TRUE(takeDisplayActions(104).empty());
    // The uncached form posts even though the value is still 7.
    EXPECT_EQ(card->calculateAttributeUncached(&mEnvironment, kStrengthKey, 5, 1, modified), 7);
    EXPECT_EQ(takeDisplayActions(104).size(), 1u);
}

// A card-type modifier takes its value as it is added; any other modifier
// waits for the first calculation of its attribute.
TEST_F(AttributeCalculationTest, ACardTypeModifierIsCalculatedAsItIsAdded)
{
    Card* card = addCardInPlay();
    const auto rule = RuleTestNode::answering(integerValue(4));
    for (const int32_t key : {Card::kCardTypeKey, kStrengthKey}) {
        // Dynamic for both keys, so that the difference below comes from the key and not from the
        // kind of modifier.
        AttributeModifier* modifier = newModifier(key, *rule, kDynamicAttributeModifierType, mSource);
        RuleTestNode::sEvaluations = 0;
        card->addModifier(key, modifier, &mEnvironment);
        const bool calculated = key == Card::kCardTypeKey;
        EXPECT_EQ(RuleTestNode::sEvaluations, calculated ? 1 : 0) << key;
        // Until it is first calculated, a modifier reports 0 as its last value.
        EXPECT_EQ(modifier->getLastValue(), calculated ? 4 : 0) << key;
    }
}

TEST_F(AttributeCalculationTest, DisabledAndBooleanModifiersContributeNothing)
{
    Card* card = addCardInPlay();
    AttributeModifier* disabled = addNumberModifier(card, kStrengthKey, 4);
    EXPECT_EQ(strength(card, 1), 5);
    disabled->disable();
    // Disabling sets the last value to -1, which differs from the 0 of the next calculation, so
    // that calculation reports a change.
    EXPECT_EQ(disabled->getLastValue(), -1);
    EXPECT_FALSE(disabled->isModifying());
    // Starts at 9 to show that a refused calculation still overwrites the value with 0.
    int32_t value = 9;
    bool changed = false;
    EXPECT_FALSE(disabled->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(disabled->getLastValue(), 0);
    EXPECT_EQ(strength(card, 1), 1);

    const auto yes = RuleTestNode::answering(booleanValue(true));
    AttributeModifier* boolean = newModifier(kStrengthKey, *yes, kDynamicAttributeModifierType, mSource);
    card->addModifier(kStrengthKey, boolean, &mEnvironment);
    // A rule that answers a boolean is calculated successfully but adds no number, so the strength
    // stays at 1.
    EXPECT_TRUE(boolean->calculate(&mEnvironment, value, changed));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(boolean->isModifying());
    EXPECT_EQ(strength(card, 1), 1);

    const auto text = RuleTestNode::answering(stringValue("x"));
    AttributeModifier* textual = newModifier(kStrengthKey, *text, kDynamicAttributeModifierType, mSource);
    // A text is no valid answer for a number attribute and stops at an assertion instead of
    // counting as 0.
    EXPECT_HV_ASSERT(textual->calculate(&mEnvironment, value, changed), "false");
    // This modifier was not added to a card, so the test has to delete it.
    delete textual;
}

TEST_F(AttributeCalculationTest, AFilterHoldsBackPositiveModifiersOfItsKey)
{
    Card* card = addCardInPlay();
    const Archetype* definition = addDefinition(2, "Warden");
    Card* parent = addCard(definition->getArchetypeID());
    addHoldingFilter(card, kStrengthKey, parent);
    addNumberModifier(card, kStrengthKey, 4);
    takeDisplayActions();
    // Turns the log on, so that the line about the filtered modifier can be read back below.
    mGame.generalLog(true);
    EXPECT_EQ(strength(card, 5), 5);
    EXPECT_NE(mGame.generalLog().find("attrMod is filtered."), std::string::npos);
    // The strength equals the base of 5, yet an action is posted: that the modifier became held
    // back counts as a change.
    EXPECT_EQ(takeDisplayActions(104).size(), 1u);
    // The modifier stays held back: no change.
    EXPECT_EQ(strength(card, 5), 5);
    EXPECT_TRUE(takeDisplayActions(104).empty());

    addNumberModifier(card, kStrengthKey, -2);
    // The filter stops the +4 but lets the -2 through, so 5 - 2 = 3.
    EXPECT_EQ(strength(card, 5), 3);
    // Other keys are not judged.
    addNumberModifier(card, kStrengthKey + 1, 4);
    // The filter was set up for the strength key alone, so here 5 + 4 = 9.
    EXPECT_EQ(card->calculateAttribute(&mEnvironment, kStrengthKey + 1, 5, 1), 9);
    // While the parent's game text is suppressed the filter lets everything
    // through; the release counts as a change.
    strength(card, 5);
    // The calculation just before settles the state, so that what is posted next comes from the
    // release alone.
    takeDisplayActions();
    mGame.suppressGameText(parent);
    // With the filter lifted both modifiers count: 5 + 4 - 2 = 7.
    EXPECT_EQ(strength(card, 5), 7);
    EXPECT_EQ(takeDisplayActions(104).size(), 1u);

    // Removing the parent's filters releases the modifiers for good.
    mGame.unsuppressGameText(parent);
    // The parent's text works again here, so without this removal the filter would hold the +4
    // back once more.
    card->removeAttrModFiltersFrom(parent);
    EXPECT_EQ(strength(card, 5), 7);
}

TEST_F(AttributeCalculationTest, RemovingModifiersDeletesThemAndRereadsTheAttribute)
{
    Card* card = addCardInPlay();
    Card* other = addCardInPlay();
    AttributeModifier* kept = addNumberModifier(card, kStrengthKey, 2);
    card->addModifier(kStrengthKey, newModifier(kStrengthKey, integerValue(3), kStaticAttributeModifierType, other),
                      &mEnvironment);
    card->addModifier(kStrengthKey, newModifier(kStrengthKey, integerValue(4), kStaticAttributeModifierType, other),
                      &mEnvironment);
    EXPECT_TRUE(card->hasModifierFrom(other));
    std::vector<AttributeModifier*> fromOther;
    card->collectModifiersFrom(other, fromOther);
    // Both modifiers of the other card are found, and the one from a different source is left out.
    EXPECT_EQ(fromOther.size(), 2u);

    card->removeModifiersFromAllKeys(other, false);
    EXPECT_FALSE(card->hasModifierFrom(other));
    // Only the modifier of 2 is left over the base of 0.
    EXPECT_EQ(strength(card, 0), 2);

    // A modifier the card does not list changes nothing and posts nothing.
    AttributeModifier* stranger = newModifier(kStrengthKey, integerValue(9), kStaticAttributeModifierType, mSource);
    takeDisplayActions();
    card->removeModifier(kStrengthKey, stranger, &mEnvironment);
    EXPECT_TRUE(takeDisplayActions().empty());
    // The game still knows the modifier, so the call that did not find it in the card's list has
    // not deleted it either.
    EXPECT_EQ(mGame.getPlayElement(stranger->getElementID()), stranger);
    delete stranger;

    // The id is read beforehand because removeModifier deletes the object; afterwards only a
    // lookup by id is possible.
    const int32_t keptID = kept->getElementID();
    card->removeModifier(kStrengthKey, kept, &mEnvironment);
    EXPECT_EQ(mGame.getPlayElement(keptID), nullptr);
    EXPECT_EQ(strength(card, 0), 0);
}

// The game layer's card caches its attributes: every removal of modifiers
// or filters has it recompute past that cache, in the caller's environment
// or one of the card's own.
TEST_F(AttributeCalculationTest, EveryRemovalRecomputesPastTheCache)
{
    using Update = UpdateNotingCard::Update;
    Card* parent = addCard(addDefinition(2, "Warden")->getArchetypeID());
    // Each case names one way of removing and the note it must leave. The key is 0 where
    // everything is recomputed and the strength key where one attribute is re-read.
    const struct {
        const char* removal;
        // A plain function pointer is enough, since the lambdas below capture nothing and get all
        // they need as arguments.
        void (*remove)(UpdateNotingCard& card, AttributeModifier& modifier, Card& parent,
                       EvaluationEnvironment& environment);
        bool callersEnvironment;
        int32_t key;
        bool cardAsOrigin;
    } cases[] = {
        {"removeModifier",
         [](UpdateNotingCard& card, AttributeModifier& modifier, Card&, EvaluationEnvironment& environment) {
             // The one removal that is handed an environment, and therefore the one whose note
             // shows the caller's.
             card.removeModifier(kStrengthKey, &modifier, &environment);
         },
         true, 0, false},
        {"removeModifiersFrom",
         [](UpdateNotingCard& card, AttributeModifier& modifier, Card&, EvaluationEnvironment&) {
             card.removeModifiersFrom(kStrengthKey, modifier.getSourceCard(), false);
         },
         false, kStrengthKey, true},
        {"removeAllModifiers of the key",
         [](UpdateNotingCard& card, AttributeModifier&, Card&, EvaluationEnvironment&) {
             card.removeAllModifiers(kStrengthKey);
         },
         false, kStrengthKey, true},
        {"removeAllModifiers",
         [](UpdateNotingCard& card, AttributeModifier&, Card&, EvaluationEnvironment&) { card.removeAllModifiers(); },
         false, 0, true},
        {"removeAttrModFiltersFrom",
         [](UpdateNotingCard& card, AttributeModifier&, Card& parent, EvaluationEnvironment&) {
             card.removeAttrModFiltersFrom(&parent);
         },
         false, 0, false},
    };
    for (const auto& removal : cases) {
        SCOPED_TRACE(removal.removal);
        // The card is made by hand because the fixture's helpers create plain cards; it then joins
        // the game as a card of player 1.
        auto* card = new UpdateNotingCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setInPlay(true);
        AttributeModifier* modifier = addNumberModifier(card, kStrengthKey, 3);
        addHoldingFilter(card, kStrengthKey, parent);
        // Drops the notes made while the card was set up, so that what follows belongs to the
        // removal.
        card->mUpdates.clear();

        removal.remove(*card, *modifier, *parent, mEnvironment);
        // The fixture's environment names its source card and no player. An environment of the
        // card's own names the card's player, and the card itself as origin except when filters
        // are removed.
        const Update expected = removal.callersEnvironment
                                    ? Update{0, true, &mGame, mSource, nullptr}
                                    : Update{removal.key, true, &mGame, removal.cardAsOrigin ? card : nullptr, mPlayer};
        // Exactly one note: a removal must not recompute twice.
        EXPECT_EQ(card->mUpdates, std::vector<Update>{expected});
        // The bypass lasts only for the recomputation; if it stayed on, later readings would go
        // past the cache as well.
        EXPECT_FALSE(card->isBypassingAttributeCache());
    }
}

// A card that leaves play starts afresh: every modifier, of every key, is
// deleted, and the attributes are recomputed past the cache in an
// environment of the card's own, unless the match has ended.
TEST_F(AttributeCalculationTest, ResettingDeletesEveryModifierAndRecomputesUnlessTheGameEnded)
{
    // The same steps run in a match still going on and in one that has ended, where the modifiers
    // go but nothing is recomputed.
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "ended" : "running");
        auto* card = new UpdateNotingCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setInPlay(true);
        // Only the ids are kept, because the reset deletes the modifiers and pointers to them
        // would dangle.
        const int32_t strengthID = addNumberModifier(card, kStrengthKey, 3)->getElementID();
        // The dynamic keyword key is the telling one: clearModifiers leaves its modifiers alive,
        // while a reset has to delete them too.
        const int32_t keywordID = addNumberModifier(card, Card::kDynamicKeywordKey, 12)->getElementID();
        card->mUpdates.clear();
        mGame.setGameEnded(ended);

        card->resetModifiersAndUses();
        EXPECT_TRUE(card->getModifiedKeys().empty());
        EXPECT_EQ(mGame.getPlayElement(strengthID), nullptr);
        EXPECT_EQ(mGame.getPlayElement(keywordID), nullptr);
        // The base comes back unchanged. This calculation adds no note of its own, as the single
        // note checked below shows.
        EXPECT_EQ(strength(card, 5), 5);
        EXPECT_FALSE(card->isBypassingAttributeCache());
        if (ended) {
            EXPECT_TRUE(card->mUpdates.empty());
            // Without a recomputation there is no note to look at.
            continue;
        }
        ASSERT_EQ(card->mUpdates.size(), 1u);
        const UpdateNotingCard::Update& update = card->mUpdates.front();
        EXPECT_TRUE(update.bypassed);
        EXPECT_EQ(update.game, &mGame);
        EXPECT_EQ(update.origin, card);
        EXPECT_EQ(update.player, mPlayer);
    }
}

TEST_F(AttributeCalculationTest, DynamicKeywordModifiersAreOnlyDroppedFromTheirList)
{
    Card* card = addCardInPlay();
    AttributeModifier* keyword = addNumberModifier(card, Card::kDynamicKeywordKey, 12);
    AttributeModifier* strengthModifier = addNumberModifier(card, kStrengthKey, 3);
    const int32_t strengthID = strengthModifier->getElementID();
    // For this key only the list is emptied, while the same call for the strength key deletes its
    // modifier.
    card->clearModifiers(Card::kDynamicKeywordKey);
    card->clearModifiers(kStrengthKey);
    std::vector<AttributeModifier*>* modifiers = nullptr;
    // The list is still there after clearing, only without entries.
    EXPECT_TRUE(card->getModifierList(Card::kDynamicKeywordKey, modifiers));
    EXPECT_TRUE(modifiers->empty());
    // Reading the modifier is allowed because it is still alive; it no longer hangs on the card,
    // so the test deletes it at the end.
    EXPECT_TRUE(keyword->isEnabled());
    EXPECT_EQ(mGame.getPlayElement(strengthID), nullptr);
    delete keyword;
}

TEST_F(AttributeCalculationTest, MappedModifiersAddUpForTheirTarget)
{
    mGame.setGameID(3);
    Card* target = addCardInPlay();
    // Mapped modifiers sit on the holder card but work on another one, so the target's id goes
    // along in every call.
    Card* holder = mPlayer->getHolderCard();
    AttributeModifier* first = newModifier(kStrengthKey, integerValue(2), kStaticAttributeModifierType, mSource);
    AttributeModifier* second = newModifier(kStrengthKey, integerValue(5), kStaticAttributeModifierType, mSource);
    holder->addMappedModifier(target->getElementID(), kStrengthKey, first, &mEnvironment);
    holder->addMappedModifier(target->getElementID(), kStrengthKey, second, &mEnvironment);
    // A disabled modifier stays in the map without counting, so the sum is 2 and not 7.
    second->disable();
    takeDisplayActions();
    EXPECT_EQ(holder->calculateMappedModifier(target, kStrengthKey, &mEnvironment), 2);
    // The action names both cards, the target and the holder, next to the key and the sum.
    auto posted = takeDisplayActions(123);
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0]->getNumArgs(), 6u);
    EXPECT_EQ(posted[0]->getArg(0).getValueAsInteger(), mGame.getGameID());
    EXPECT_EQ(posted[0]->getArg(1).getValueAsInteger(), target->getElementID());
    EXPECT_EQ(posted[0]->getArg(2).getValueAsInteger(), kStrengthKey);
    EXPECT_EQ(posted[0]->getArg(3).getValueAsInteger(), holder->getElementID());
    EXPECT_EQ(posted[0]->getArg(4).getValueAsInteger(), 2);
    EXPECT_TRUE(posted[0]->getArg(5).getValueAsBoolean());

    second->enable();
    EXPECT_EQ(holder->calculateMappedModifier(target, kStrengthKey, &mEnvironment), 7);
    // Takes the first modifier out of the map without deleting it, which is why the test still
    // deletes it below.
    holder->removeMappedModifier(target->getElementID(), kStrengthKey, first, &mEnvironment);
    EXPECT_EQ(holder->calculateMappedModifier(target, kStrengthKey, &mEnvironment), 5);
    // Without a target there is nothing to add up, and the answer is 0 instead of an error.
    EXPECT_EQ(holder->calculateMappedModifier(nullptr, kStrengthKey, &mEnvironment), 0);
    delete first;
    delete second;
}

TEST_F(AttributeCalculationTest, TheModifierTextIsTheLastTextOfASourceInPlay)
{
    const Archetype* definition = addDefinition(3, "Herald");
    Card* card = addCard(definition->getArchetypeID());
    card->setProperty(Card::kModifierTextKey, stringValue("Plain"));
    Card* inPlay = addCardInPlay();
    Card* outOfPlay = addCard(0);
    std::string text;
    card->getModifierText(text);
    // With no modifier the stored property is used, in lower case.
    EXPECT_EQ(text, "plain");
    takeDisplayActions();
    std::vector<AttributeModifier*> added;
    // The third source is out of play, so its text is passed over although it was added last.
    for (auto [source, value] : {std::pair{inPlay, "First"}, std::pair{inPlay, "Second"}, std::pair{outOfPlay, "Third"}}) {
        added.push_back(newModifier(Card::kModifierTextKey, stringValue(value), kStaticAttributeModifierType, source));
        card->addModifier(Card::kModifierTextKey, added.back(), &mEnvironment);
    }
    card->getModifierText(text);
    // The card itself was not put in play; for the text it is the source of each modifier that has
    // to be.
    EXPECT_EQ(text, "second");

    // The user interface hears of each text as it is added, whatever its
    // source, and of the text left once one goes.
    const auto postedText = [card](const std::unique_ptr<DisplayAction>& posted) {
        EXPECT_EQ(posted->getArg(1).getValueAsInteger(), card->getElementID());
        EXPECT_EQ(posted->getArg(2).getValueAsInteger(), Card::kModifierTextKey);
        EXPECT_TRUE(posted->getArg(4).getValueAsBoolean());
        return posted->getArg(3).getValueAsString();
    };
    auto posted = takeDisplayActions(104);
    ASSERT_EQ(posted.size(), 3u);
    // Posted texts keep their capitals as they are added, whereas getModifierText gives lower
    // case.
    EXPECT_EQ(postedText(posted[0]), "First");
    EXPECT_EQ(postedText(posted[1]), "Second");
    EXPECT_EQ(postedText(posted[2]), "Third");
    card->removeModifier(Card::kModifierTextKey, added[1], &mEnvironment);
    posted = takeDisplayActions(104);
    ASSERT_EQ(posted.size(), 1u);
    // After a removal the text that remains is posted, in the lower case that getModifierText
    // gives.
    EXPECT_EQ(postedText(posted[0]), "first");
}

TEST_F(AttributeCalculationTest, AttributeValuesOfTheCard)
{
    const Archetype* definition = addDefinition(4, "Scout");
    Card* card = addCard(definition->getArchetypeID());
    card->setProperty(kStrengthKey, integerValue(6));
    card->setProperty(kStrengthKey + 1, stringValue("six"));
    // Two cards in the player's hand, to be counted through the hand key below.
    for (int i = 0; i < 2; ++i)
        mGame.addCard(1)->moveTo(mPlayer->getPlayArea()->getHand(), kPlayAreaContainmentType);
    EXPECT_EQ(card->getAttributeValue(0, &mEnvironment), 0);
    // The element id, like a stored property, is read without an environment.
    EXPECT_EQ(card->getAttributeValue(Card::kGenericIDKey, nullptr), card->getElementID());
    EXPECT_EQ(card->getAttributeValue(Card::kCardsInHandKey, &mEnvironment), 2);
    EXPECT_EQ(card->getAttributeValue(kStrengthKey, nullptr), 6);
    // A stored text counts as 0 when a number is asked for.
    EXPECT_EQ(card->getAttributeValue(kStrengthKey + 1, nullptr), 0);

    // One match in the list is enough: the stored 6 is there, the 1 does not matter.
    EXPECT_TRUE(card->attributeValueIn(kStrengthKey, integerListValue({1, 6}), &mEnvironment));
    EXPECT_FALSE(card->attributeValueIn(kStrengthKey, integerListValue({3}), &mEnvironment));
    addNumberModifier(card, kStrengthKey, 3);
    // The modifier does not count yet, because the card is not in play.
    EXPECT_FALSE(card->attributeValueIn(kStrengthKey, integerListValue({3}), &mEnvironment));
    card->setInPlay(true);
    // Neither the stored 6 nor the sum of 9 is in the list; once the card is in play, the
    // modifier's own value of 3 is enough for a match.
    EXPECT_TRUE(card->attributeValueIn(kStrengthKey, integerListValue({3}), &mEnvironment));
}
