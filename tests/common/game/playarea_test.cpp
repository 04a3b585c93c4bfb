/*
 * Checks how play areas, piles and a player's own area hold, shuffle, search, count and archive
 * cards. PlayAreaTest builds loose piles in a match whose random source is seeded with 5489, so
 * card orders and the next draw can be compared with a known sequence. PlayerPlayAreaTest looks at
 * the area and piles of a seated player. The archive tests write a component to a stream, in
 * places alter its bytes, and read it back in a second game where the piles are registered first.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/mtrandomsource.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"
#include "cardfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The first outputs of MT19937 seeded with 5489 (the reference sequence).
constexpr uint32_t kReferenceDraw1 = 3499211612u;
// Five cards cost four draws a pass, so one shuffle of two passes spends draws 1 to 8 and this
// value comes next.
constexpr uint32_t kReferenceDraw9 = 2715962298u;

class PlayAreaTest : public ::testing::Test
{
protected:
    void SetUp() override { mGame.seedRandomSource(5489); }

    // A pile of the match holding n cards of player 1, top card first.
    PilePlayArea* addPile(int32_t n)
    {
        auto* pile = new PilePlayArea;
        pile->addToGame(&mGame);
        for (int32_t i = 0; i < n; ++i)
            mGame.addCard(1)->moveTo(pile, kPlayAreaContainmentType);
        return pile;
    }

    // collectAllCards also descends into cards held by cards: a pile of two with a card stacked on
    // the top one gives three entries, the stacked card second.
    static CardList cardsOf(PlayArea* area)
    {
        CardList cards;
        area->collectAllCards(cards);
        return cards;
    }

    // Entries of order are positions in cards and may repeat: {1, 2, 1} on a b c gives b c b. They
    // must lie inside cards, as operator[] makes no range check.
    static CardList reordered(const CardList& cards, const std::vector<size_t>& order)
    {
        CardList result;
        for (size_t index : order)
            result.push_back(cards[index]);
        return result;
    }

    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
};

TEST_F(PlayAreaTest, ShufflingTwiceDrawsFromTheGamesSource)
{
    PilePlayArea* pile = addPile(5);
    const CardList before = cardsOf(pile);
    EXPECT_TRUE(pile->shuffle());
    // a b c d e become e c a d b after two passes over the reference draws.
    EXPECT_EQ(cardsOf(pile), reordered(before, {4, 2, 0, 3, 1}));
    EXPECT_EQ(mGame.getRandomSource()->next32(), kReferenceDraw9);
}

// The value 1 switches shuffling off, while 0 and 2 leave it on. shuffle returns true either way,
// so a caller can't tell from the result whether the order changed.
TEST_F(PlayAreaTest, ShufflingIsSwitchedOffByTheNoShuffleOption)
{
    const struct {
        int32_t option;
        bool shuffled;
    } cases[] = {{1, false}, {0, true}, {2, true}};
    for (const auto& test : cases) {
        mGame.seedRandomSource(5489);
        mGame.setGameOption("noshuffle", test.option);
        PilePlayArea* pile = addPile(5);
        const CardList before = cardsOf(pile);
        EXPECT_TRUE(pile->shuffle());
        // An unchanged order would also be a possible result of a shuffle; the fixed seed rules
        // that out here, since it gives e c a d b.
        EXPECT_EQ(cardsOf(pile) != before, test.shuffled) << test.option;
        EXPECT_EQ(mGame.getRandomSource()->next32() == kReferenceDraw1, !test.shuffled) << test.option;
    }
}

TEST_F(PlayAreaTest, SmallPilesDrawNothing)
{
    for (int32_t n : {0, 1}) {
        mGame.seedRandomSource(5489);
        PilePlayArea* pile = addPile(n);
        const CardList before = cardsOf(pile);
        pile->shuffle();
        EXPECT_EQ(cardsOf(pile), before);
        EXPECT_EQ(mGame.getRandomSource()->next32(), kReferenceDraw1);
    }
}

// Shuffling works on the pile's kPlayAreaContainmentType list. The marker borne by the pile stays
// in its own list, and the card borne by the top card is not drawn into the pile, whose count
// stays at 2.
TEST_F(PlayAreaTest, ShufflingMovesOnlyTheDirectCards)
{
    PilePlayArea* pile = addPile(2);
    Card* attached = mGame.addCard(1);
    attached->moveTo(pile->getTopCard(), kBorneContainmentType);
    PlayElement* marker = new PlayElement;
    marker->addToGame(&mGame);
    marker->moveTo(pile, kBorneContainmentType);
    pile->shuffle();
    EXPECT_EQ(pile->getContainedElements(kBorneContainmentType), (PlayElementList{marker}));
    EXPECT_EQ(pile->getContainedElements(kPlayAreaContainmentType).size(), 2u);
}

TEST_F(PlayAreaTest, TopBottomAndRandomCards)
{
    PilePlayArea* pile = addPile(3);
    const CardList cards = cardsOf(pile);
    CardList top;
    pile->getTopCards(5, top);
    EXPECT_EQ(top, cards);
    top.clear();
    pile->getTopCards(2, top);
    EXPECT_EQ(top, reordered(cards, {0, 1}));
    // The list starts with b to show that cards are appended. The bottom card comes first, so for
    // a b c a count of 2 adds c, then b.
    CardList bottom{cards[1]};
    pile->getBottomCards(2, bottom);
    EXPECT_EQ(bottom, reordered(cards, {1, 2, 1}));
    CardList none;
    pile->getTopCards(0, none);
    pile->getBottomCards(-1, none);
    EXPECT_TRUE(none.empty());

    CardList random;
    pile->getRandomCards(2, random);
    // a b c become c b a; the pile keeps its order.
    EXPECT_EQ(random, reordered(cards, {2, 1}));
    EXPECT_EQ(cardsOf(pile), cards);
}

TEST_F(PlayAreaTest, TheTopCardIsTheFirstHeldCard)
{
    PilePlayArea* empty = addPile(0);
    EXPECT_EQ(empty->getTopCard(), nullptr);
    Card* found = mGame.addCard(1);
    EXPECT_FALSE(empty->getTopCard(found));
    EXPECT_EQ(found, nullptr);

    PilePlayArea* pile = addPile(2);
    EXPECT_EQ(pile->getTopCard(), cardsOf(pile).front());
    EXPECT_TRUE(pile->getTopCard(found));
    EXPECT_EQ(found, cardsOf(pile).front());

    // The front entry decides: with a plain element there, getTopCard answers null and does not go
    // on to the card behind it. Null therefore does not mean an empty pile.
    auto* marker = new PlayElement;
    marker->addToGame(&mGame);
    pile->addContainedElementAtFront(marker, kPlayAreaContainmentType);
    EXPECT_EQ(pile->getTopCard(), nullptr);
}

// The list passed in holds the candidates and is filtered in place. cardsOf gives top card,
// stacked card, second card, so dropping the stacked one leaves positions 0 and 2. With the
// stacked card as sole candidate the call returns false, unless keepAllTargets is set.
TEST_F(PlayAreaTest, FindingCardsDropsStackedOnesUnlessAllTargetsAreKept)
{
    PilePlayArea* pile = addPile(2);
    Card* stacked = mGame.addCard(1);
    stacked->moveTo(pile->getTopCard(), kStackedContainmentType);
    const CardList cards = cardsOf(pile);
    ASSERT_EQ(cards.size(), 3u);
    EvaluationEnvironment environment;
    environment.setGame(&mGame);
    ValueData value;

    CardList result = cards;
    EXPECT_TRUE(pile->findCardsWithProperty(1, value, result, &environment));
    EXPECT_EQ(result, (CardList{cards[0], cards[2]}));
    result = {stacked};
    EXPECT_FALSE(pile->findCardsWithProperty(1, value, result, &environment));
    environment.setKeepAllTargets(true);
    result = {stacked};
    EXPECT_TRUE(pile->findCardsWithProperty(1, value, result, &environment));
    EXPECT_EQ(result, (CardList{stacked}));
}

// A pile writes its class header three times and a bare area twice, followed by one set of element
// fields. The bare area was never added to a game, so its ids are 0. A fresh pile writes 1 as its
// own containment type, a fresh area 2.
TEST_F(PlayAreaTest, AreasAndPilesArchiveEveryHeader)
{
    PilePlayArea* pile = addPile(1);
    EXPECT_EQ(archiveBytes(*pile), (std::vector<uint8_t>{
                                       0x2D, 0x0A, 0x02, 0x2D, 0x0A, 0x02, 0x2D, 0x0A, 0x02, // class 173 three times
                                       0x00,                   // game id
                                       0x01,                   // element id
                                       0x00, 0x01,             // current and own containment type
                                       0x00,                   // no container
                                       0x01, 0x03, 0x01, 0x41, 0x6A, 0x18, // type 3: card 100001
                                       0x27, 0x01, 0x01, 0x00, // property set
                                       0x00,                   // player id
                                   }));
    PlayArea area;
    EXPECT_EQ(archiveBytes(area), (std::vector<uint8_t>{0x2C, 0x0A, 0x02, 0x2C, 0x0A, 0x02, 0x00, 0x00, 0x00, 0x02,
                                                        0x00, 0x00, 0x27, 0x01, 0x01, 0x00, 0x00}));
}

// The two directions fail differently: a pile reading an area's data returns false, which the
// caller can handle, while an area reading a pile's data stops at an assertion.
TEST_F(PlayAreaTest, ThePileReaderRefusesAnotherClass)
{
    PlayArea area;
    BinaryStream stream;
    area.convertComponentToData(stream);
    PilePlayArea pile;
    EXPECT_FALSE(pile.reconstructComponentFromData(stream));

    BinaryStream pileStream;
    pile.convertComponentToData(pileStream);
    PlayArea restored;
    EXPECT_HV_ASSERT(restored.reconstructComponentFromData(pileStream), "false");
}

// Player 1 seated in a match.
class PlayerPlayAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mArea = mGame.getPlayer(1)->getPlayArea();
        mEnvironment.setGame(&mGame);
    }

    RulesTestGame mGame;
    PlayerPlayArea* mArea = nullptr;
    EvaluationEnvironment mEnvironment;
};

// Ids are the player number times 100000 plus a running count: holder card 1, area 2, draw deck 3,
// discard pile 4, hand 5. Creating them in another order would change the ids by which archives
// name the piles.
TEST_F(PlayerPlayAreaTest, SeatingAPlayerNumbersItsAreaAndPiles)
{
    ASSERT_NE(mArea, nullptr);
    EXPECT_EQ(mGame.getPlayer(1)->getHolderCard()->getElementID(), 100001);
    const struct {
        PlayElement* element;
        int32_t elementID;
        int32_t containmentType;
    } expected[] = {{mArea, 100002, 0},
                    {mArea->getDrawDeck(), 100003, 3},
                    {mArea->getDiscardPile(), 100004, 1},
                    {mArea->getHand(), 100005, 1}};
    // The piles have no containing element and the area's own lists are empty. The area reaches
    // its piles through its getters, not through containment.
    for (const auto& element : expected) {
        EXPECT_EQ(element.element->getElementID(), element.elementID);
        EXPECT_EQ(mGame.getPlayElement(element.elementID), element.element);
        EXPECT_EQ(element.element->getPlayerID(), 1);
        EXPECT_EQ(element.element->getContainmentType(), element.containmentType);
        EXPECT_EQ(element.element->getContainingElement(), nullptr);
    }
    EXPECT_FALSE(mArea->hasContainedElements());
    EXPECT_EQ(mGame.getPlayer(2)->getPlayArea()->getHand()->getElementID(), 200005);
}

// The two lookups number the piles differently, so a code must go to the lookup it was made for: 7
// is the discard pile by enum but the draw deck as a node target. Both are asked on player 1's
// area, yet 16, 26, 30 and 35 lead to piles of the selected player, here player 2. A code that a
// lookup does not know gives null.
TEST_F(PlayerPlayAreaTest, CodesAndNodeTargetsNameDifferentPiles)
{
    PlayerPlayArea* other = mGame.getPlayer(2)->getPlayArea();
    mEnvironment.setSelectedPlayer(mGame.getPlayer(2));
    const struct {
        int32_t code;
        PilePlayArea* byEnum;
        PilePlayArea* byNodeTarget;
    } cases[] = {
        {6, mArea->getDrawDeck(), nullptr},
        {7, mArea->getDiscardPile(), mArea->getDrawDeck()},
        {11, mArea->getHand(), mArea->getDiscardPile()},
        {12, nullptr, mArea->getHand()},
        {16, nullptr, other->getDrawDeck()},
        {26, nullptr, other->getHand()},
        {30, other->getHand(), nullptr},
        {35, other->getDrawDeck(), nullptr},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(mArea->getPlayAreaByEnum(test.code, &mEnvironment), test.byEnum) << test.code;
        EXPECT_EQ(mArea->getNodeTargetPlayArea(test.code, &mEnvironment), test.byNodeTarget) << test.code;
    }
}

TEST_F(PlayerPlayAreaTest, UnknownCodesAreLogged)
{
    mGame.generalLog(true);
    EXPECT_EQ(mArea->getPlayAreaByEnum(8, &mEnvironment), nullptr);
    EXPECT_EQ(mArea->getNodeTargetPlayArea(6, &mEnvironment), nullptr);
    EXPECT_EQ(mGame.generalLog(), "Unhandled ePlayArea in  PlayPlayArea::getPlayAreaByEnum(8)\n"
                                  "Couldn't get node target play area: 6\n");
}

// mEnvironment has no selected player here. These four codes then stop at an assertion instead of
// returning null, so a player must be selected first.
TEST_F(PlayerPlayAreaTest, TheSelectedPlayersPilesNeedASelectedPlayer)
{
    for (int32_t code : {30, 35})
        EXPECT_HV_ASSERT(mArea->getPlayAreaByEnum(code, &mEnvironment), "environment->getSelectedPlayer()");
    for (int32_t code : {16, 26})
        EXPECT_HV_ASSERT(mArea->getNodeTargetPlayArea(code, &mEnvironment), "environment->getSelectedPlayer()");
}

// The cards are moved in an order unlike the expected one, so the result shows the fixed order of
// the piles. heldByArea sits directly in the area and is left out, because collection goes through
// the three piles.
TEST_F(PlayerPlayAreaTest, CollectsDrawDeckThenDiscardPileThenHand)
{
    Card* inHand = mGame.addCard(1);
    Card* discarded = mGame.addCard(1);
    Card* drawn = mGame.addCard(1);
    Card* heldByArea = mGame.addCard(1);
    inHand->moveTo(mArea->getHand(), kPlayAreaContainmentType);
    discarded->moveTo(mArea->getDiscardPile(), kPlayAreaContainmentType);
    drawn->moveTo(mArea->getDrawDeck(), kPlayAreaContainmentType);
    heldByArea->moveTo(mArea, kPlayAreaContainmentType);
    CardList cards;
    mArea->collectAllCards(cards);
    EXPECT_EQ(cards, (CardList{drawn, discarded, inHand}));
}

TEST_F(PlayerPlayAreaTest, ArchivesThePileIds)
{
    EXPECT_EQ(archiveBytes(*mArea), (std::vector<uint8_t>{
                                        0x2E, 0x0A, 0x03, 0x2E, 0x0A, 0x03, 0x2E, 0x0A, 0x03, // class 174 three times
                                        0x00,                   // game id
                                        0x42, 0x6A, 0x18,       // element id 100002
                                        0x00, 0x00, 0x00, 0x00, // containment, container, no lists
                                        0x27, 0x01, 0x01, 0x00, // property set
                                        0x01,                   // player id
                                        0x43, 0x6A, 0x18, 0x44, 0x6A, 0x18, 0x45, 0x6A, 0x18, // the three piles
                                    }));
}

TEST_F(PlayerPlayAreaTest, RestoringTakesTheRegisteredPiles)
{
    BinaryStream stream;
    mArea->convertComponentToData(stream);
    RulesTestGame restoredGame;
    std::vector<PilePlayArea*> piles;
    // The archive names the piles by id and does not contain them, so they must be registered
    // under the same ids before the area is read.
    for (int32_t id : {100003, 100004, 100005}) {
        piles.push_back(new PilePlayArea);
        piles.back()->addToGameWithID(&restoredGame, id);
    }
    auto restored = std::make_unique<PlayerPlayArea>();
    restored->setGame(&restoredGame);
    ASSERT_TRUE(restored->reconstructComponentFromData(stream));
    EXPECT_EQ(restored->getDrawDeck(), piles[0]);
    EXPECT_EQ(restored->getDiscardPile(), piles[1]);
    EXPECT_EQ(restored->getHand(), piles[2]);
    EXPECT_EQ(restored->getPlayerID(), 1);

    // The area owns its piles.
    restored.reset();
    EXPECT_EQ(restoredGame.getPlayElement(100003), nullptr);
    EXPECT_EQ(restoredGame.getPlayElement(100005), nullptr);
}

// The last nine bytes are the three pile ids, three bytes each: the draw deck starts at size - 9,
// the discard pile at size - 6 and the hand at size - 3.
TEST_F(PlayerPlayAreaTest, StoredPilesMustBeDistinctPilesOfTheGame)
{
    const std::vector<uint8_t> bytes = archiveBytes(*mArea);
    std::vector<uint8_t> twice = bytes;
    twice[twice.size() - 6] = 0x43; // the discard pile names the draw deck
    std::vector<uint8_t> notAPile = bytes;
    notAPile[notAPile.size() - 9] = 0x41; // the draw deck names a card
    for (const auto& broken : {twice, notAPile}) {
        RulesTestGame restoredGame;
        // Takes id 100001, so the altered draw deck id does find an element. That read then fails
        // on the element's kind, not on a missing id.
        restoredGame.addCard(1);
        for (int32_t id : {100003, 100004, 100005})
            (new PilePlayArea)->addToGameWithID(&restoredGame, id);
        BinaryStream stream;
        load(stream, broken);
        PlayerPlayArea restored;
        restored.setGame(&restoredGame);
        EXPECT_HV_ASSERT(restored.reconstructComponentFromData(stream), "false");
    }
}

// Both areas read the same bytes and so name the same piles. An area deletes its piles, so a pile
// with two owners would be deleted twice. The refused area is left without a draw deck.
TEST_F(PlayerPlayAreaTest, APileOfAnotherAreaIsRefused)
{
    const std::vector<uint8_t> bytes = archiveBytes(*mArea);
    RulesTestGame restoredGame;
    for (int32_t id : {100003, 100004, 100005})
        (new PilePlayArea)->addToGameWithID(&restoredGame, id);
    auto* first = new PlayerPlayArea;
    first->addToGameWithID(&restoredGame, 100002);
    BinaryStream firstStream;
    load(firstStream, bytes);
    ASSERT_TRUE(first->reconstructComponentFromData(firstStream));

    BinaryStream secondStream;
    load(secondStream, bytes);
    PlayerPlayArea second;
    second.setGame(&restoredGame);
    EXPECT_HV_ASSERT(second.reconstructComponentFromData(secondStream), "false");
    EXPECT_EQ(second.getDrawDeck(), nullptr);
}

// Cards with definitions, so that they carry properties of their own.
class PileFlagTest : public CardTest
{
};

TEST_F(PileFlagTest, CountsCardsWithFlag746)
{
    const int32_t archetypeID = addDefinition(1, "Scout")->getArchetypeID();
    PilePlayArea* pile = mPlayer->getPlayArea()->getHand();
    ValueData flag;
    for (bool set : {true, false, true}) {
        Card* card = addCard(archetypeID);
        flag.setBoolean(set);
        card->setProperty(PilePlayArea::kCountedFlagKey, flag);
        card->moveTo(pile, kPlayAreaContainmentType);
    }
    addCard(archetypeID)->moveTo(pile, kPlayAreaContainmentType);
    EXPECT_EQ(pile->countFlaggedCards(), 2);

    // An integer 1 is not accepted as true. One such card stops the whole count at an assertion,
    // so whatever writes this key must write a boolean.
    Card* wrong = addCard(archetypeID);
    flag.setInteger(1);
    wrong->setProperty(PilePlayArea::kCountedFlagKey, flag);
    wrong->moveTo(pile, kPlayAreaContainmentType);
    EXPECT_HV_ASSERT(pile->countFlaggedCards(), "mTypeID == kBooleanTypeID");
}

TEST(GenericGameFactoriesTest, CreatesElementsAndAreasByClassID)
{
    registerTestFactories();
    for (int32_t classID : {167, 172, 173, 174}) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        // Also guards the next line, which dereferences the pointer: ASSERT_NE leaves the test at
        // once if nothing was created or the class is no PlayElement.
        ASSERT_NE(dynamic_cast<PlayElement*>(created.get()), nullptr);
        EXPECT_EQ(created->getClassID(), classID);
    }
}

} // namespace
