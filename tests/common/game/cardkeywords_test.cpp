/*
 * Checks how a card stores, matches and reports keywords, and how it names and dumps itself. The
 * same property key holds either a text, searched by parseKeywords and keywordTextContains and
 * joined by installKey, or an integer list, worked on by addKeyword, removeKeyword and hasKeyword.
 * Modifiers add dynamic keywords on top, either on the card itself or mapped onto it from the
 * holder card of a player. The tests share one card and one evaluation environment from the
 * fixture, and read results back through properties, queued display actions and the general log.
 */
#include "cardfixture.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/textutilities.h"
#include "common/game/attributemodifier.h"
#include "common/node/addexpression.h"
#include "common/rules/evaluationenvironment.h"
#include "ruletestnode.h"
#include "testsupport/assertions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The base SetUp has to run first, since the card is made from a definition entered into the game
// it prepares. The card starts out of play and without keywords, and several tests below rely on
// both.
class CardKeywordTest : public CardTest
{
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        mCard = addCard(addDefinition(7, "Scout")->getArchetypeID());
        mEnvironment.setGame(&mGame);
    }

    // A static modifier of the card under the key, worth the value once it
    // has been calculated.
    AttributeModifier* addModifier(Card* card, int32_t key, int32_t value)
    {
        // The value given here is what the modifier calculates, not its last value. Tests that run
        // no calculation therefore call setLastValue on the returned modifier before they ask for
        // keywords.
        auto* modifier = new AttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(kStaticAttributeModifierType);
        const ValueData calculatorValue = integerValue(value);
        modifier->setup(card, nullptr, key, &calculatorValue, &mEnvironment);
        card->addModifier(key, modifier, &mEnvironment);
        return modifier;
    }

    // Gives an empty list when the card has no keywords property, so a test can't tell a missing
    // property from an empty list this way. It suits integer lists only, not keyword text.
    IntegerList ownKeywords() const
    {
        ValueData keywords;
        return mCard->getProperty(Card::kKeywordsKey, keywords) ? keywords.getValueAsIntegerList() : IntegerList{};
    }

    Card* mCard = nullptr;
    EvaluationEnvironment mEnvironment;
};

struct KeywordTextCase
{
    const char* pattern;
    const char* text;
    bool matches;
};

TEST_F(CardKeywordTest, AKeywordPatternMatchesACommaSeparatedEntry)
{
    // An entry has to match as a whole, whatever its case, and a leading exclamation mark turns
    // the answer around. In the row with four entries, 'ship' occurs at 3 inside 'warships' and at
    // 10 inside 'shipyard'. The whole entry at 20 is not reached, so the answer is false. An empty
    // pattern matches nothing.
    const KeywordTextCase cases[] = {
        {"unique", "Unique, Eternal", true},
        {"unique", "Eternal, Unique", true},
        {"UNIQUE", "eternal, unique", true},
        {"ship", "warships, ship, unique", true},
        {"ship", "warships", false},
        // Only a second occurrence is looked at.
        {"ship", "warships, shipyard, ship, unique", false},
        {"unique", "Eternal", false},
        {"!unique", "Eternal", true},
        {"!unique", "Unique, Eternal", false},
        {"", "Unique", false},
    };
    for (const KeywordTextCase& entry : cases) {
        EXPECT_EQ(mCard->parseKeywords(0, stringValue(entry.pattern), stringValue(entry.text)), entry.matches)
            << entry.pattern << " in " << entry.text;
    }
}

TEST_F(CardKeywordTest, KeywordTextThatIsNoStringMatchesOnlyANegatedPattern)
{
    // A value that is no string counts as text without the keyword: the plain pattern fails and
    // the negated one holds. A pattern that is no string fails outright.
    ValueData invalid;
    invalid.setType(0);
    EXPECT_FALSE(mCard->parseKeywords(0, stringValue("unique"), invalid));
    EXPECT_TRUE(mCard->parseKeywords(0, stringValue("!unique"), integerValue(3)));
    EXPECT_FALSE(mCard->parseKeywords(0, integerValue(3), stringValue("unique")));
}

TEST_F(CardKeywordTest, TheSearchForAKeywordIsLogged)
{
    // The comparison below covers the whole log, so whatever the fixture has logged so far is
    // dropped first.
    mGame.generalLog(true);
    EXPECT_TRUE(mCard->parseKeywords(0, stringValue("ship"), stringValue("Warships, Ship, Unique")));
    // Position 10 counts from zero in the lowercased text: 'warships' takes 0 to 7, the comma 8,
    // the space 9. The wording is compared letter by letter, its spelling included.
    EXPECT_EQ(mGame.generalLog(),
              "PARSEKEYWORDS: looking for 'ship' in 'warships, ship, unique'\n\n"
              "First match in string failed to match completely. Trying to search through the rest of the string.\n"
              "Second occurance found at 10\n"
              "matched!\n\n");
}

TEST_F(CardKeywordTest, TheKeywordTextOfTheCardIsSearched)
{
    // A card without keyword text behaves like one with an empty text, so the negated pattern
    // already holds before any text is set.
    EXPECT_FALSE(mCard->keywordTextContains(stringValue("eternal")));
    EXPECT_TRUE(mCard->keywordTextContains(stringValue("!eternal")));
    mCard->getInstanceData()->setProperty(Card::kKeywordsKey, stringValue("Unique, Eternal"));
    EXPECT_TRUE(mCard->keywordTextContains(stringValue("eternal")));
}

TEST_F(CardKeywordTest, InstalledKeywordTextIsJoinedIntoTheKeywords)
{
    // Installing under the second key reads the text there, 'Unique', appends the new one after a
    // space and stores the result under the first key. The second key keeps its own text. The
    // value passed in is changed as well and comes back holding the joined text.
    mCard->setProperty(Card::kKeywords2Key, stringValue("Unique"));
    ValueData value = stringValue("Eternal");
    EXPECT_TRUE(mCard->installKey(Card::kKeywords2Key, value));
    EXPECT_EQ(value.getValueAsString(), "Unique Eternal");
    ValueData stored;
    ASSERT_TRUE(mCard->getProperty(Card::kKeywordsKey, stored));
    EXPECT_EQ(stored.getValueAsString(), "Unique Eternal");
    ASSERT_TRUE(mCard->getProperty(Card::kKeywords2Key, stored));
    EXPECT_EQ(stored.getValueAsString(), "Unique");

    // A text already there is not added again.
    ValueData again = stringValue("Eternal");
    // The false answer tells the caller that nothing changed: 'Eternal' is already part of 'Unique
    // Eternal'.
    EXPECT_FALSE(mCard->installKey(Card::kKeywordsKey, again));
    ASSERT_TRUE(mCard->getProperty(Card::kKeywordsKey, stored));
    EXPECT_EQ(stored.getValueAsString(), "Unique Eternal");
}

TEST_F(CardKeywordTest, InstalledIntegersAreAddedToTheProperty)
{
    // Any key that doesn't hold keywords will do here. The first install finds no property and
    // stores 3, the second makes it 3 + 2 = 5.
    constexpr int32_t kStrengthKey = 50;
    ValueData first = integerValue(3);
    EXPECT_TRUE(mCard->installKey(kStrengthKey, first));
    ValueData second = integerValue(2);
    EXPECT_TRUE(mCard->installKey(kStrengthKey, second));
    ValueData stored;
    ASSERT_TRUE(mCard->getProperty(kStrengthKey, stored));
    EXPECT_EQ(stored.getValueAsInteger(), 5);

    // The sum wraps around on overflow, as the rules' addition does.
    ValueData largest = integerValue(INT32_MAX);
    // 5 + INT32_MAX passes the top of the range: one step leads to INT32_MIN and the other four to
    // INT32_MIN + 4. The install still reports success.
    EXPECT_TRUE(mCard->installKey(kStrengthKey, largest));
    ASSERT_TRUE(mCard->getProperty(kStrengthKey, stored));
    EXPECT_EQ(stored.getValueAsInteger(), INT32_MIN + 4);
}

TEST_F(CardKeywordTest, AnExpressionThatFailsInstallsNothing)
{
    // A tree value comes from an archive: an addition without operands.
    AddExpression addition;
    // The fields have to be written in the order in which reconstructComponentFromData reads them,
    // with the tree itself last.
    BinaryStream stream;
    stream.writeInt(ValueData::kClassID);
    stream.writeInt(4);
    stream.writeInt(kExpressionTreeTypeID);
    stream.writeInt(1);
    writeOwnedPointer(stream, &addition);
    ValueData tree;
    ASSERT_TRUE(tree.reconstructComponentFromData(stream));
    mGame.generalLog(true);

    // A failed evaluation must not leave a half-made property behind, so besides the false answer
    // the test checks that key 50 doesn't exist at all.
    EXPECT_FALSE(mCard->installKey(50, tree));
    EXPECT_FALSE(mCard->hasProperty(50));
    EXPECT_NE(mGame.generalLog().find("ValueData Expression Tree does not evaluate in ActionNode.installkey"),
              std::string::npos);
}

TEST_F(CardKeywordTest, KeywordsAreAddedAndRemovedOneAtATime)
{
    // Integers may come bare or wrapped in a value, and a repeated one is kept twice. Zero and the
    // text are passed over, which leaves {5, 5, 6}.
    mCard->addKeyword(5);
    mCard->addKeyword(integerValue(5));
    mCard->addKeyword(0);
    mCard->addKeyword(stringValue("Unique"));
    mCard->addKeyword(6);
    EXPECT_EQ(ownKeywords(), (IntegerList{5, 5, 6}));

    // Removing takes out a single occurrence, so one 5 of the two stays. Removing 9, which is not
    // in the list, changes nothing.
    mCard->removeKeyword(integerValue(5));
    mCard->removeKeyword(9);
    EXPECT_EQ(ownKeywords(), (IntegerList{5, 6}));

    mGame.generalLog(true);
    // A boolean is neither added nor removed. Both calls only log its type, 1, and the list stays
    // {5, 6}.
    ValueData flag;
    flag.setBoolean(true);
    mCard->addKeyword(flag);
    mCard->removeKeyword(flag);
    EXPECT_EQ(ownKeywords(), (IntegerList{5, 6}));
    const std::string log = mGame.generalLog();
    EXPECT_NE(log.find("Card.addkeyword(ValueData) couldnt' get type: 1"), std::string::npos);
    EXPECT_NE(log.find("Card.removeKeyword(valueData) couldn't get type: 1"), std::string::npos);
}

TEST_F(CardKeywordTest, KeywordsMustBeAnIntegerList)
{
    // Text is a valid content of this key for the text search, but the integer calls assert on it
    // instead of converting or overwriting it.
    mCard->setProperty(Card::kKeywordsKey, stringValue("Unique"));
    EXPECT_HV_ASSERT(mCard->addKeyword(5), "keywordData.isIntegerListValue()");
    EXPECT_HV_ASSERT(mCard->hasKeyword(5), "keywordData.isIntegerListValue()");
}

TEST_F(CardKeywordTest, TheNotFlagAsksForTheAbsenceOfAKeyword)
{
    // The marker bit asks the opposite question about the number beneath it: with 5 on the card,
    // marked 5 is false and marked 6 is true.
    mCard->addKeyword(5);
    EXPECT_TRUE(mCard->hasKeyword(5));
    EXPECT_FALSE(mCard->hasKeyword(setMarkerBit(5)));
    EXPECT_FALSE(mCard->hasKeyword(6));
    EXPECT_TRUE(mCard->hasKeyword(setMarkerBit(6)));

    // For a list one hit is enough: {6, 5} succeeds through 5, while {6, 7} has none. A text is
    // not converted to a number, so '5' doesn't find keyword 5.
    EXPECT_TRUE(mCard->hasKeyword(integerListValue({6, 5})));
    EXPECT_FALSE(mCard->hasKeyword(integerListValue({6, 7})));
    EXPECT_FALSE(mCard->hasKeyword(stringValue("5")));
}

TEST_F(CardKeywordTest, ACardWhoseGameTextIsSuppressedHasNoKeywords)
{
    // Suppression hides the keyword without removing it. Meanwhile the question for its absence is
    // answered with true and the list stays empty, and lifting the suppression brings 5 back
    // without adding it again.
    mCard->addKeyword(5);
    mGame.suppressGameText(mCard);
    EXPECT_FALSE(mCard->hasKeyword(5));
    EXPECT_TRUE(mCard->hasKeyword(setMarkerBit(5)));
    IntegerList keywords;
    mCard->getKeywordList(keywords);
    EXPECT_TRUE(keywords.empty());

    mGame.unsuppressGameText(mCard);
    EXPECT_TRUE(mCard->hasKeyword(5));
}

TEST_F(CardKeywordTest, DynamicKeywordsCountWhileTheCardIsInPlay)
{
    // The stored 8 and the last modifier's 7 carry the marker bit and must not show up in the
    // list. The second modifier repeats the stored 5, to show that the list names it once.
    mCard->addKeyword(5);
    mCard->addKeyword(setMarkerBit(8));
    addModifier(mCard, Card::kDynamicKeywordKey, 9)->setLastValue(9);
    addModifier(mCard, Card::kDynamicKeywordKey, 5)->setLastValue(5);
    addModifier(mCard, Card::kDynamicKeywordKey, 0)->setLastValue(setMarkerBit(7));

    // Out of play only the card's own unmarked keyword counts, so the modifiers are ignored
    // although their values are already set.
    EXPECT_FALSE(mCard->hasKeyword(9));
    IntegerList keywords;
    mCard->getKeywordList(keywords);
    EXPECT_EQ(keywords, (IntegerList{5}));

    mCard->setInPlay(true);
    EXPECT_TRUE(mCard->hasKeyword(9));
    EXPECT_FALSE(mCard->hasKeyword(7));
    keywords.clear();
    mCard->getKeywordList(keywords);
    EXPECT_EQ(keywords, (IntegerList{5, 9}));
}

TEST_F(CardKeywordTest, DynamicKeywordsArePostedWithoutBeingStored)
{
    // Text can't be merged with integer keywords, so the posted list holds the dynamic 9 alone,
    // and the marked 4 is left out.
    mCard->setProperty(Card::kKeywordsKey, stringValue("Unique"));
    mCard->setInPlay(true);
    addModifier(mCard, Card::kDynamicKeywordKey, 9);
    addModifier(mCard, Card::kDynamicKeywordKey, setMarkerBit(4));
    // Drops what the setup has queued, so that the count below covers the calculation alone.
    takeDisplayActions();

    mCard->calculateDynamicKeywords(&mEnvironment);
    const auto actions = takeDisplayActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->getType(), 104);
    EXPECT_EQ(actions[0]->getArg(2).getValueAsInteger(), Card::kKeywordsKey);
    EXPECT_EQ(actions[0]->getArg(3).getValueAsIntegerList(), (IntegerList{9}));
    // The combined list goes to the display only. Were it written back, the card's keyword text
    // would be lost.
    ValueData stored;
    ASSERT_TRUE(mCard->getProperty(Card::kKeywordsKey, stored));
    EXPECT_EQ(stored.getValueAsString(), "Unique");
}

TEST_F(CardKeywordTest, DynamicKeywordsArePostedOnlyWhenTheyChange)
{
    // The stored list already contains the 9 that the modifier will give, so the posted list stays
    // {5, 9} instead of repeating it.
    mCard->setProperty(Card::kKeywordsKey, integerListValue({5, 9}));
    mCard->setInPlay(true);
    addModifier(mCard, Card::kDynamicKeywordKey, 9);
    takeDisplayActions();

    mCard->calculateDynamicKeywords(&mEnvironment);
    const auto first = takeDisplayActions();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->getArg(3).getValueAsIntegerList(), (IntegerList{5, 9}));

    // Neither the modifier nor the stored list has changed since the first calculation, so nothing
    // is queued.
    mCard->calculateDynamicKeywords(&mEnvironment);
    EXPECT_TRUE(takeDisplayActions().empty());
}

TEST_F(CardKeywordTest, TheHolderCardMapsKeywordsOntoTheCardsOfItsPlayer)
{
    // The modifier is set up on the holder card and then mapped to the element id of the target.
    // The target itself gets no modifier.
    Card* holder = mPlayer->getHolderCard();
    auto* modifier = new AttributeModifier;
    modifier->setGame(&mGame);
    modifier->setModifierType(kStaticAttributeModifierType);
    const ValueData keyword = integerValue(9);
    modifier->setup(holder, nullptr, Card::kDynamicKeywordKey, &keyword, &mEnvironment);
    modifier->setLastValue(9);
    holder->addMappedModifier(mCard->getElementID(), Card::kDynamicKeywordKey, modifier, &mEnvironment);

    // The mapping is found only when the holder's player is named: without a player, or through
    // plain hasKeyword, the card has no 9. Unlike the card's own dynamic keywords, it counts here
    // although the card is not in play.
    EXPECT_TRUE(mCard->hasKeywordForPlayer(9, mPlayer));
    EXPECT_FALSE(mCard->hasKeywordForPlayer(8, mPlayer));
    EXPECT_FALSE(mCard->hasKeywordForPlayer(9, nullptr));
    EXPECT_FALSE(mCard->hasKeyword(9));
    EXPECT_FALSE(holder->checkDynamicMappedKeywords(nullptr, 9));
}

TEST_F(CardKeywordTest, MappedDynamicKeywordsAreCalculatedWithTheTargetAsOriginForTheHoldersPlayer)
{
    ComponentFactory::registerPersistentClass<RuleTestNode>();
    constexpr int32_t kKeywordOfTheTarget = 50;
    Card* holder = mPlayer->getHolderCard();
    // The rule reads property 50 of whatever origin it is evaluated with. Only the target has this
    // property set here, so a result of 9 shows that the origin was the target and not the holder.
    mCard->setProperty(kKeywordOfTheTarget, integerValue(9));
    auto* modifier = new AttributeModifier;
    modifier->setGame(&mGame);
    modifier->setModifierType(kDynamicAttributeModifierType);
    const auto rule = RuleTestNode::readingOriginProperty(kKeywordOfTheTarget);
    modifier->setup(holder, nullptr, Card::kDynamicKeywordKey, rule.get(), &mEnvironment);
    // A target that is no card comes first and is passed over.
    holder->addMappedModifier(mPlayer->getPlayArea()->getElementID(), Card::kDynamicKeywordKey, modifier,
                              &mEnvironment);
    holder->addMappedModifier(mCard->getElementID(), Card::kDynamicKeywordKey, modifier, &mEnvironment);
    mGame.generalLog(true);

    holder->calculateMappedDynamicKeywords(&mEnvironment);
    EXPECT_EQ(modifier->getLastValue(), 9);
    // The node notes what it was evaluated with in static members, so the test needs no access to
    // the modifier's own calculator.
    EXPECT_EQ(RuleTestNode::sSeenOrigin, mCard);
    EXPECT_EQ(RuleTestNode::sSeenPlayer, mPlayer);
    EXPECT_NE(mGame.generalLog().find(std::to_string(holder->getElementID()) + " calculateMappedDynamicKeywords\n"),
              std::string::npos);
    EXPECT_TRUE(mCard->hasKeywordForPlayer(9, mPlayer));

    // A new calculation replaces the last value, so 8 takes the place of 9 instead of joining it.
    mCard->setProperty(kKeywordOfTheTarget, integerValue(8));
    holder->calculateMappedDynamicKeywords(&mEnvironment);
    EXPECT_EQ(modifier->getLastValue(), 8);
    EXPECT_TRUE(mCard->hasKeywordForPlayer(8, mPlayer));
    EXPECT_FALSE(mCard->hasKeywordForPlayer(9, mPlayer));
}

TEST_F(CardKeywordTest, DynamicModifiersSuppressEffects)
{
    // The card is not in play here, yet the modifier counts, which differs from dynamic keywords.
    // The marker bit asks for the absence of the effect, so with 4 present it yields false.
    addModifier(mCard, Card::kDynamicSuppressEffectKey, 4)->setLastValue(4);
    EXPECT_TRUE(mCard->hasDynamicSuppressEffect(4));
    EXPECT_FALSE(mCard->hasDynamicSuppressEffect(5));
    EXPECT_TRUE(mCard->hasSuppressEffect(4));
    EXPECT_FALSE(mCard->hasSuppressEffect(setMarkerBit(4)));
}

TEST_F(CardKeywordTest, CardsAreNamedByTheirTitles)
{
    // One string serves for all calls: each result replaces the former content and is not appended
    // to it.
    std::string text;
    EXPECT_EQ(mCard->getName(text), "Scout");
    // The ids depend on the numbers given out before the card was made, so a fixture that enters
    // more elements for this player changes these texts.
    EXPECT_EQ(mCard->getNameMarkup(text), "<cardtitle cardid=\"card|100006\">Scout</cardtitle>");
    EXPECT_EQ(mCard->describe(text), "Title: Scout Card #100006 Instance of archetype 1000007");

    mCard->setProperty(Card::kSubtitleKey, stringValue("Pathfinder"));
    EXPECT_EQ(mCard->getTitleMarkup(text), "<cardtitle cardid=\"card|100006\">Scout, Pathfinder</cardtitle>");

    // An empty replacement name counts as none and the title is used again; a filled one takes
    // precedence over the title.
    mCard->setProperty(Card::kReplacementNameKey, stringValue(""));
    EXPECT_EQ(mCard->getName(text), "Scout");
    mCard->setProperty(Card::kReplacementNameKey, stringValue("The Scout"));
    EXPECT_EQ(mCard->getName(text), "The Scout");

    // A name from a saved game shows as it stands inside the markup.
    mCard->setProperty(Card::kReplacementNameKey, stringValue("<img src=\"/etc/x\">Scout</cardtitle>"));
    // Angle brackets of the name turn into entities while its quotes stay as they are, so the
    // closing tag inside the name can't end the surrounding one.
    EXPECT_EQ(mCard->getNameMarkup(text), "<cardtitle cardid=\"card|100006\">&lt;img src=\"/etc/x\"&gt;Scout&lt;/cardtitle&gt;"
                                          "</cardtitle>");
}

TEST_F(CardKeywordTest, CardsWithoutTitleHaveFixedNames)
{
    // A card added with archetype 0 has no instance data, which is a different case from a loaded
    // card whose title is missing.
    Card* unloaded = addCard(0);
    std::string text;
    EXPECT_EQ(unloaded->getName(text), "a card");
    EXPECT_EQ(unloaded->describe(text), "(unloaded card)");

    mCard->getInstanceData()->removeProperty(Card::kTitleKey);
    EXPECT_EQ(mCard->getName(text), "this card");
    EXPECT_EQ(mCard->describe(text), ">>> ERROR: NO TITLE SET <<<");

    // The holder card stands for its player and so answers with the player's name instead of a
    // fixed text.
    EXPECT_EQ(mPlayer->getHolderCard()->getName(text), mPlayer->getName());
}

TEST_F(CardKeywordTest, TheDumpListsTheActionsOfTheCard)
{
    // The action must be added to the format specific data as a play action to be listed as one.
    // The whole log is compared, so it is emptied before the dump.
    Action* action = addAction(9201, 5, 27);
    mCard->getInstanceData()->getFormatSpecificData()->addPlayAction(action);
    mGame.generalLog(true);
    mCard->dump(1);
    EXPECT_EQ(mGame.generalLog(), "Title: Scout Card #100006. Instance of archetype 1000007\n"
                                  "    9201 --  (PLAY ACTION) (DEFAULT)\n");
}

} // namespace
