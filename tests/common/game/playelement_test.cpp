/*
 * Checks how play elements get their ids, sit in containers, keep suppressed effects and task
 * values, and come back from an archive. Containment has two sides, a list in the container and a
 * pointer and type in the element, and the moving tests follow both. PlayElementTest adds elements
 * to a game and looks at the game's registry and the containers' lists. PlayElementArchiveTest
 * extends it with one fixed arrangement of three elements, whose bytes are compared, restored and
 * broken.
 */
#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/playelement.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The top bit of a 32-bit id turns a question into its negation: 5 | kNotFlag asks whether effect
// 5 is not suppressed. The literal is too large for int32_t, hence the cast.
constexpr int32_t kNotFlag = static_cast<int32_t>(0x80000000u);

// A game whose elements are created for the test and owned by the game.
class PlayElementTest : public ::testing::Test
{
protected:
    // The owner must be set before addToGame, which derives the id from it: the first element of
    // owner 3 gets 300001, that of owner 0 gets 1.
    PlayElement* addElement(int32_t playerID)
    {
        auto* element = new PlayElement;
        element->setPlayerID(playerID);
        element->addToGame(&mGame);
        return element;
    }

    static ValueData integerList(const IntegerList& values)
    {
        ValueData data;
        data.ensureIntegerList();
        data.getValueAsIntegerList() = values;
        return data;
    }

    IntegerList suppressedEffects(const PlayElement* element) const
    {
        ValueData data;
        return element->getProperty(PlayElement::kSuppressEffectKey, data) ? data.getValueAsIntegerList()
                                                                            : IntegerList{};
    }

    RulesTestGame mGame;
};

// Each owner has its own running count, and the id is owner * 100000 + count. The rows mix owners
// to expose a shared counter: the last one is 300003 although three elements of other owners came
// in between.
TEST_F(PlayElementTest, ElementIDsCountOnPerOwner)
{
    const struct {
        int32_t playerID;
        int32_t elementID;
    } cases[] = {{3, 300001}, {3, 300002}, {0, 1}, {2, 200001}, {0, 2}, {3, 300003}};
    for (const auto& expected : cases) {
        PlayElement* element = addElement(expected.playerID);
        EXPECT_EQ(element->getElementID(), expected.elementID);
        EXPECT_EQ(mGame.getPlayElement(expected.elementID), element);
        EXPECT_EQ(element->getGame(), &mGame);
    }
}

TEST_F(PlayElementTest, EntersTheGameUnderItsGameID)
{
    mGame.setGameID(44);
    EXPECT_EQ(addElement(1)->getGameID(), 44);
}

// Winding the counter back to 0 gives the second element 100001 again. addToGame still returns
// true, yet the registry goes on naming the first. Deleting the second must leave that entry
// alone, so removal can't go by the id without checking which element is registered.
TEST_F(PlayElementTest, ARefusedIDIsKeptAndLeavesTheRegisteredElementAlone)
{
    PlayElement* first = addElement(1);
    mGame.setElementCounter(1, 0);
    auto* second = new PlayElement;
    second->setPlayerID(1);
    EXPECT_TRUE(second->addToGame(&mGame));
    EXPECT_EQ(second->getElementID(), 100001);
    EXPECT_EQ(mGame.getPlayElement(100001), first);
    delete second;
    EXPECT_EQ(mGame.getPlayElement(100001), first);
}

// addToGameWithID overwrites an entry where addToGame leaves it. Deleting the element that was
// pushed out must not remove the replacement under the same id.
TEST_F(PlayElementTest, AGivenIDReplacesTheEntry)
{
    PlayElement* first = addElement(1);
    auto* replacement = new PlayElement;
    EXPECT_TRUE(replacement->addToGameWithID(&mGame, first->getElementID()));
    EXPECT_EQ(mGame.getPlayElement(100001), replacement);
    EXPECT_EQ(replacement->getElementID(), 100001);
    delete first;
    EXPECT_EQ(mGame.getPlayElement(100001), replacement);
}

TEST_F(PlayElementTest, DestructionLeavesTheGameAndTheContainer)
{
    PlayElement* container = addElement(0);
    PlayElement* element = addElement(1);
    element->moveTo(container, kPlayAreaContainmentType);
    delete element;
    EXPECT_EQ(mGame.getPlayElement(100001), nullptr);
    EXPECT_FALSE(container->hasContainedElements());
}

// An element may be listed several times, even under one type, and each entry counts: four under
// type 3 and one under type 1 make 5.
TEST_F(PlayElementTest, ContainedListsKeepHeldOrder)
{
    PlayElement holder;
    PlayElement a, b, c;
    holder.addContainedElement(&a, 3);
    holder.addContainedElement(&b, 3);
    holder.addContainedElementAtFront(&c, 3);
    holder.addContainedElement(&a, 1);
    holder.addContainedElement(&a, 3);
    EXPECT_EQ(holder.getContainedElements(3), (PlayElementList{&c, &a, &b, &a}));
    EXPECT_EQ(holder.countContainedElements(), 5);

    // Takes out the first a and leaves the later one, so c a b a becomes c b a.
    holder.removeContainedElement(&a, 3);
    EXPECT_EQ(holder.getContainedElements(3), (PlayElementList{&c, &b, &a}));
    holder.removeContainedElement(&b, 2);
    holder.removeContainedElementFromAll(&a);
    EXPECT_EQ(holder.getContainedElements(3), (PlayElementList{&c, &b}));
    EXPECT_TRUE(holder.getContainedElements(1).empty());
    holder.removeContainedElementFromAll(&b);
    holder.removeContainedElementFromAll(&c);
    EXPECT_FALSE(holder.hasContainedElements());
}

TEST_F(PlayElementTest, MovingLeavesTheOldListsOfTheCurrentType)
{
    PlayElement first, second, extra, element;
    element.moveTo(&first, 3);
    extra.addContainedElement(&element, 3);
    element.addExtraContainer(&extra);
    element.moveTo(&second, 1);
    EXPECT_TRUE(first.getContainedElements(3).empty());
    EXPECT_TRUE(extra.getContainedElements(3).empty());
    EXPECT_EQ(second.getContainedElements(1), (PlayElementList{&element}));
    EXPECT_EQ(element.getContainingElement(), &second);
    EXPECT_EQ(element.getCurrentContainmentType(), 1);

    // The old type given leaves the lists of that type only.
    first.addContainedElement(&element, 2);
    element.setContainingElement(&first);
    // This form names the old type, 2, then the new one, 3. It clears type 2 in first, the
    // containing element at this moment, while second's entry under type 1 stays beside the new
    // one under 3.
    element.moveTo(&second, 2, 3);
    EXPECT_TRUE(first.getContainedElements(2).empty());
    EXPECT_EQ(second.getContainedElements(1), (PlayElementList{&element}));
    EXPECT_EQ(second.getContainedElements(3), (PlayElementList{&element}));
    EXPECT_EQ(element.getCurrentContainmentType(), 3);
    second.removeContainedElementFromAll(&element);
}

// The old entry goes before the new one is added, so moving a within a b gives b a, with no
// duplicate.
TEST_F(PlayElementTest, MovingIntoTheSameListPutsTheElementLast)
{
    PlayElement holder, a, b;
    a.moveTo(&holder, 3);
    b.moveTo(&holder, 3);
    a.moveTo(&holder, 3);
    EXPECT_EQ(holder.getContainedElements(3), (PlayElementList{&b, &a}));
    holder.removeContainedElementFromAll(&a);
    holder.removeContainedElementFromAll(&b);
}

// Types are walked in ascending order, so the card under type 1 comes before the one under type 3,
// although it was moved in later. A card is followed at once by the cards it holds. The plain
// element is skipped, and collectContainedCards stays on the first level.
TEST_F(PlayElementTest, CollectsCardsDepthFirstByContainmentType)
{
    PlayElement* area = addElement(0);
    Card* bottom = mGame.addCard(1);
    Card* top = mGame.addCard(1);
    Card* attached = mGame.addCard(1);
    PlayElement* plain = addElement(1);
    top->moveTo(area, 3);
    bottom->moveTo(area, 1);
    attached->moveTo(top, 1);
    plain->moveTo(area, 3);

    CardList all;
    area->collectAllCards(all);
    EXPECT_EQ(all, (CardList{bottom, top, attached}));
    CardList direct;
    area->collectContainedCards(direct);
    EXPECT_EQ(direct, (CardList{bottom, top}));
}

TEST_F(PlayElementTest, SuppressedEffectsAnswerTheNotFlagTurnedRound)
{
    const struct {
        bool present;
        IntegerList suppressed;
        int32_t asked;
        bool expected;
    } cases[] = {
        {true, {5}, 5, true},    {true, {5}, 5 | kNotFlag, false}, {true, {}, 5, false},
        {true, {}, 5 | kNotFlag, true}, {false, {}, 5, false},     {false, {}, 5 | kNotFlag, true},
        {true, {4, 6}, 5, false},
    };
    for (const auto& test : cases) {
        PlayElement element;
        // Rows that are not present leave the property unset, which has to answer just like an
        // empty list: false to 5, true to 5 | kNotFlag.
        if (test.present)
            element.setProperty(PlayElement::kSuppressEffectKey, integerList(test.suppressed));
        EXPECT_EQ(element.hasSuppressEffect(test.asked), test.expected) << test.asked;
    }
}

// Qualified calls run PlayElement's own versions even where Card overrides them. The list holds 5,
// so a plain element would answer true to 5; the card answers false to both questions, and the log
// has a line for each.
TEST_F(PlayElementTest, AnUnloadedCardSuppressesNothingEitherWay)
{
    Card* card = mGame.addCard(1);
    card->PlayElement::setProperty(PlayElement::kSuppressEffectKey, integerList({5}));
    mGame.generalLog(true);
    EXPECT_FALSE(card->PlayElement::hasSuppressEffect(5));
    EXPECT_FALSE(card->PlayElement::hasSuppressEffect(5 | kNotFlag));
    EXPECT_EQ(mGame.generalLog(), "No instance data in has Suppresseffect.\n"
                                  "No instance data in has Suppresseffect.\n");
}

TEST_F(PlayElementTest, SuppressEffectTestsLogTheirFindings)
{
    PlayElement* element = addElement(1);
    element->addSuppressEffect(7);
    mGame.generalLog(true);
    ValueData effect;
    effect.setInteger(7);
    EXPECT_TRUE(element->hasSuppressEffect(effect));
    EXPECT_FALSE(element->hasSuppressEffect(8));
    effect.setString("7");
    EXPECT_FALSE(element->hasSuppressEffect(effect));
    EXPECT_FALSE(element->hasSuppressEffect(integerList({7})));
    EXPECT_EQ(mGame.generalLog(), "hasSuppressEffect(valueData): 7 (7)\nMatched\nNot Matched.\n"
                                  "Card.hasSuppressEffect(valueData) can't get type! 6\n");
}

TEST_F(PlayElementTest, SuppressedEffectsAreAddedAndRemovedOneAtATime)
{
    PlayElement* element = addElement(1);
    element->removeSuppressEffect(3);
    EXPECT_FALSE(element->hasProperty(PlayElement::kSuppressEffectKey));
    element->addSuppressEffect(3);
    element->addSuppressEffect(4);
    element->addSuppressEffect(3);
    // The list is 3 4 3 here. Removal takes the first match and no more, so an effect added twice
    // stays suppressed until it is removed twice.
    element->removeSuppressEffect(3);
    EXPECT_EQ(suppressedEffects(element), (IntegerList{4, 3}));
    element->removeSuppressEffect(9);
    EXPECT_EQ(suppressedEffects(element), (IntegerList{4, 3}));

    ValueData effect;
    effect.setInteger(8);
    element->addSuppressEffect(effect);
    // A string is not read as a number, so 4 stays in the list.
    effect.setString("4");
    element->removeSuppressEffect(effect);
    EXPECT_EQ(suppressedEffects(element), (IntegerList{4, 3, 8}));
    mGame.generalLog(true);
    element->addSuppressEffect(integerList({1}));
    element->removeSuppressEffect(integerList({4}));
    EXPECT_EQ(suppressedEffects(element), (IntegerList{4, 3, 8}));
    EXPECT_EQ(mGame.generalLog(), "PlayElement::addSuppressEffect(ValueData) couldnt' get type: 6\n"
                                  "PlayElement::removeSuppressEffect(valueData) couldn't get type: 6\n");
}

TEST_F(PlayElementTest, ASuppressEffectPropertyOfAnotherTypeFails)
{
    PlayElement element;
    ValueData text;
    text.setString("5");
    element.setProperty(PlayElement::kSuppressEffectKey, text);
    EXPECT_HV_ASSERT(element.hasSuppressEffect(5), "suppressEffectData.isIntegerListValue()");
    EXPECT_HV_ASSERT(element.addSuppressEffect(5), "keywordData.isIntegerListValue()");
    EXPECT_HV_ASSERT(element.removeSuppressEffect(5), "keywordData.isIntegerListValue()");
}

// Keys 4121, 4123 and 4124 stand behind the task type, transport target and reinforce target. A
// missing property, here the task target, and one of another type, here the string 14, both read
// as 0.
TEST_F(PlayElementTest, TaskPropertiesReadAsIntegers)
{
    PlayElement element;
    ValueData value;
    value.setInteger(12);
    element.setProperty(4121, value);
    value.setInteger(13);
    element.setProperty(4123, value);
    value.setString("14");
    element.setProperty(4124, value);
    EXPECT_EQ(element.getTaskType(), 12);
    EXPECT_EQ(element.getTaskTarget(), 0);
    EXPECT_EQ(element.getTransportTarget(), 13);
    EXPECT_EQ(element.getReinforceTarget(), 0);
}

// Element 100001 of game 9 with its own containment type 5, held by element
// 1 as a pile's card, holding element 100002 borne and an empty stacked list.
class PlayElementArchiveTest : public PlayElementTest
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.setGameID(9);
        mContainer = addElement(0);
        mElement = addElement(1);
        mHeld = addElement(1);
        // The element's own containment type, 5, is separate from the type it is currently held
        // under, 3. Different values show that the archive keeps them apart.
        mElement->setContainmentType(5);
        mElement->moveTo(mContainer, 3);
        mHeld->moveTo(mElement, 1);
        // Asking for a list that does not exist creates it empty, and the archive then stores it
        // as a second type without entries.
        mElement->getContainedElements(2);
    }

    PlayElement* mContainer = nullptr;
    PlayElement* mElement = nullptr;
    PlayElement* mHeld = nullptr;
};

// Tests change this array by position: 9 is the containing element, 13 the first byte of the held
// element's id, and the last byte the player id. A field added before these shifts them.
const std::vector<uint8_t> kElementBytes = {
    0x27, 0x0A, 0x01,       // class 167, version 1
    0x09,                   // game id
    0x41, 0x6A, 0x18,       // element id 100001
    0x03,                   // current containment type
    0x05,                   // own containment type
    0x01,                   // containing element
    0x02,                   // two containment types
    0x01, 0x01, 0x42, 0x6A, 0x18, // borne: 100002
    0x02, 0x00,             // stacked: none
    0x27, 0x01, 0x01, 0x00, // property set 23, version 1, no properties
    0x01,                   // player id
};

TEST_F(PlayElementArchiveTest, WritesItsFieldsInOrder)
{
    EXPECT_EQ(archiveBytes(*mElement), kElementBytes);
}

// Container and held elements are looked up through the game, so setGame comes before the read.
// The element id and game id are in the stream but are not applied: restored keeps 0 for both.
TEST_F(PlayElementArchiveTest, RestoresThroughTheGame)
{
    mElement->addSuppressEffect(6);
    BinaryStream stream;
    mElement->convertComponentToData(stream);

    PlayElement restored;
    restored.setGame(&mGame);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_EQ(restored.getElementID(), 0);
    EXPECT_EQ(restored.getGameID(), 0);
    EXPECT_EQ(restored.getContainingElement(), mContainer);
    EXPECT_EQ(restored.getCurrentContainmentType(), 3);
    EXPECT_EQ(restored.getContainmentType(), 5);
    EXPECT_EQ(restored.getContainedElements(1), (PlayElementList{mHeld}));
    EXPECT_EQ(restored.countContainedElements(), 1);
    EXPECT_EQ(restored.getPlayerID(), 1);
    EXPECT_TRUE(restored.hasSuppressEffect(6));
    restored.setContainingElement(nullptr);
}

TEST_F(PlayElementArchiveTest, TaskPropertiesAreSavedWithTheElement)
{
    mElement->setTaskType(20002);
    mElement->setTaskTarget(100007);
    mElement->setTransportTarget(100008);
    BinaryStream stream;
    mElement->convertComponentToData(stream);

    PlayElement restored;
    restored.setGame(&mGame);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_EQ(restored.getTaskType(), 20002);
    EXPECT_EQ(restored.getTaskTarget(), 100007);
    EXPECT_EQ(restored.getTransportTarget(), 100008);
    EXPECT_EQ(restored.getReinforceTarget(), 0);
    restored.setContainingElement(nullptr);
}

// Reading adds to what an element has and does not reset it. The archive of loose names no
// container and no lists, so those set beforehand remain; an exact copy needs a fresh element to
// read into.
TEST_F(PlayElementArchiveTest, ANoneContainerAndUnstoredTypesLeaveWhatIsThere)
{
    PlayElement loose;
    BinaryStream stream;
    loose.convertComponentToData(stream);

    PlayElement other;
    PlayElement restored;
    restored.setGame(&mGame);
    restored.setContainingElement(mContainer);
    restored.addContainedElement(&other, 4);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_EQ(restored.getContainingElement(), mContainer);
    EXPECT_EQ(restored.getContainedElements(4), (PlayElementList{&other}));
    restored.setContainingElement(nullptr);
}

TEST_F(PlayElementArchiveTest, UnknownIdsAndShortStreamsFail)
{
    std::vector<uint8_t> unknownContainer = kElementBytes;
    unknownContainer[9] = 0x02;
    std::vector<uint8_t> unknownHeld = kElementBytes;
    unknownHeld[13] = 0x47;
    // The third entry lacks the last byte, the player id. The fourth ends after five bytes, in the
    // middle of the element id.
    const std::vector<std::vector<uint8_t>> broken = {
        unknownContainer, unknownHeld, std::vector<uint8_t>(kElementBytes.begin(), kElementBytes.end() - 1),
        std::vector<uint8_t>(kElementBytes.begin(), kElementBytes.begin() + 5)};
    for (const auto& bytes : broken) {
        BinaryStream stream;
        load(stream, bytes);
        PlayElement restored;
        restored.setGame(&mGame);
        EXPECT_HV_ASSERT(restored.reconstructComponentFromData(stream), "false");
        // The container's id comes before the held elements in the stream, so a read can fail with
        // the container already set. The link is cleared before restored is destroyed.
        restored.setContainingElement(nullptr);
    }
}

} // namespace
