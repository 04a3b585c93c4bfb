/*
 * Checks how a game keeps its elements by id and what becomes of them when it is destroyed. A
 * second table of clones takes precedence on lookup, counters hand out the numbers, and further
 * tests cover options, the random source, card collection, ignore lists and the lookup that makes
 * missing cards. A game deletes the elements still registered with it, so those living on the
 * stack must be taken out before the test ends. Small probe classes record what they see in their
 * destructors to show the order of that cleanup.
 */
#include "common/all/binarystream.h"
#include "common/all/mtrandomsource.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/playelement.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ElementRegistryTest, ASecondElementUnderAnIdIsRefusedAndLogged)
{
    RulesTestGame game;
    PlayElement first, second, replacement;
    EXPECT_TRUE(game.addPlayElement(5, &first));
    // The refusal leaves the first element in place. To exchange it, setPlayElement has to be
    // used, which overwrites the entry without complaint.
    EXPECT_FALSE(game.addPlayElement(5, &second));
    EXPECT_EQ(game.getPlayElement(5), &first);
    EXPECT_EQ(game.generalLog(), "adding element: 5\nELEMENT ALREADY IN MAP!\n");
    EXPECT_TRUE(game.setPlayElement(5, &replacement));
    EXPECT_EQ(game.getPlayElement(5), &replacement);
    // This also takes the stack object out of the game before the game is destroyed. The second
    // call finds nothing and says so with false.
    EXPECT_TRUE(game.removePlayElement(5));
    EXPECT_FALSE(game.removePlayElement(5));
    EXPECT_EQ(game.getPlayElement(5), nullptr);
}

TEST(ElementRegistryTest, AClonePrecedesTheElementOfItsId)
{
    Game game;
    PlayElement element, clone;
    game.addPlayElement(7, &element);
    game.setClonePlayElement(7, &clone);
    EXPECT_EQ(game.getPlayElement(7), &clone);
    // This question looks past the clones at the element table itself, while getPlayElement
    // answers with the clone.
    EXPECT_TRUE(game.isRegisteredElement(7, &element));
    EXPECT_FALSE(game.isRegisteredElement(7, &clone));
    // A clone needs no element under its id, and one object may stand under several ids.
    game.setClonePlayElement(8, &clone);
    EXPECT_EQ(game.getPlayElement(8), &clone);
    game.removeClonePlayElement(7);
    // No clone has id 9; removing it has no effect and needs no check beforehand.
    game.removeClonePlayElement(9);
    EXPECT_EQ(game.getPlayElement(7), &element);
    game.removeClonePlayElement(8);
    game.removePlayElement(7);
}

TEST(ElementRegistryTest, AnElementShadowedByACloneStillLeavesTheGame)
{
    Game game;
    PlayElement clone;
    auto* element = new PlayElement;
    // The element has no player, so it gets its number from counter 0, and the first one is 1.
    element->addToGame(&game);
    game.setClonePlayElement(element->getElementID(), &clone);
    // Looking up id 1 now gives the clone. The destructor still has to remove the element's own
    // entry, or the game would keep a pointer to a deleted object.
    delete element;
    EXPECT_FALSE(game.isRegisteredElement(1, element));
    game.removeClonePlayElement(1);
    EXPECT_EQ(game.getPlayElement(1), nullptr);
}

TEST(ElementRegistryTest, CountersStartAtZeroAndCountOnWhenUsed)
{
    Game game;
    // Asking for the next number doesn't use it up, so the second call gives 1 again.
    EXPECT_EQ(game.getNextElementNumber(4), 1);
    EXPECT_EQ(game.getNextElementNumber(4), 1);
    EXPECT_EQ(game.getElementCounter(6), 0);
    // Merely asking leaves a counter at zero behind for 4 and 6. Counter 0 is there although
    // nobody asked for it, and 3 is missing because it is first used below.
    EXPECT_EQ(game.getElementCounters(), (std::map<int32_t, int32_t>{{0, 0}, {4, 0}, {6, 0}}));
    EXPECT_EQ(game.nextElementNumber(3), 1);
    EXPECT_EQ(game.nextElementNumber(3), 2);
    EXPECT_EQ(game.getElementCounter(3), 2);
    // The counter holds the last number used, so after 40 the next one is 41.
    game.setElementCounter(3, 40);
    EXPECT_EQ(game.getNextElementNumber(3), 41);
    EXPECT_EQ(game.nextElementNumber(0), 1);
}

TEST(ElementRegistryTest, OptionsAreZeroUntilSet)
{
    Game game;
    // An option that was never set can't be told from one set to zero.
    EXPECT_EQ(game.getGameOption("noshuffle"), 0);
    game.setGameOption("noshuffle", 1);
    game.setGameOption("noshuffle", 3);
    EXPECT_EQ(game.getGameOption("noshuffle"), 3);
    EXPECT_EQ(game.getGameOption("skipnodrawmsgs"), 0);
}

TEST(ElementRegistryTest, SeedingKeepsTheSeedAndRestartsTheSequence)
{
    Game game;
    EXPECT_EQ(game.getRandomSource(), nullptr);
    game.seedRandomSource(77);
    MTRandomSource* source = game.getRandomSource();
    const uint32_t first = source->next32();
    game.seedRandomSource(77);
    // Seeding again reuses the same source object, so a pointer taken earlier stays valid and
    // starts its sequence anew.
    EXPECT_EQ(game.getRandomSource(), source);
    EXPECT_EQ(source->next32(), first);
    EXPECT_EQ(game.getRandomSeed(), 77);
}

// An element that, while it is being deleted, asks the game twice to drop
// its id and keeps the answers.
class ProbeElement : public PlayElement
{
public:
    explicit ProbeElement(std::vector<bool>& answers) : mAnswers(answers) {}
    // Runs before the destructor of PlayElement, so the entry is still there for the first
    // question unless something else has removed it.
    ~ProbeElement() override
    {
        mAnswers.push_back(getGame()->removePlayElement(getElementID()));
        mAnswers.push_back(getGame()->removePlayElement(getElementID()));
    }

private:
    std::vector<bool>& mAnswers;
};

TEST(ElementRegistryTest, TheDestructorKeepsEntriesWhileItDeletes)
{
    // Declared outside the block because the probe still in the game writes to it when the game is
    // destroyed.
    std::vector<bool> answers;
    {
        Game game;
        (new ProbeElement(answers))->addToGame(&game);
        auto* deleted = new ProbeElement(answers);
        deleted->addToGame(&game);
        delete deleted;
        // On an ordinary delete the first request removes the entry and the second finds none.
        EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    }
    // During the game's own destructor both requests succeed: the entry stays in the table, so the
    // table doesn't change while it is being gone through.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, true}));
}

// An element that notes, when deleted, whether it was still attached to a
// container.
class DetachProbe : public PlayElement
{
public:
    explicit DetachProbe(std::vector<bool>& attached) : mAttached(attached) {}
    // The container is read before the base class destructor can detach the element, so null means
    // that the game had detached it earlier.
    ~DetachProbe() override { mAttached.push_back(getContainingElement() != nullptr); }

private:
    std::vector<bool>& mAttached;
};

TEST(ElementRegistryTest, TheDestructorDetachesEveryElementBeforeDeletingIt)
{
    std::vector<bool> attached;
    {
        Game game;
        auto* pile = new PilePlayArea;
        pile->addToGame(&game);
        auto* card = new DetachProbe(attached);
        card->setPlayerID(1);
        card->addToGame(&game);
        auto* held = new DetachProbe(attached);
        held->setPlayerID(1);
        held->addToGame(&game);
        // Makes a chain of three: the pile holds the card and the card bears the other. Whichever
        // is deleted first, neither probe may still point to a container.
        card->moveTo(pile, kPlayAreaContainmentType);
        held->moveTo(card, kBorneContainmentType);
    }
    EXPECT_EQ(attached, (std::vector<bool>{false, false}));
}

// A pile that counts its deletions.
class CountedPile : public PilePlayArea
{
public:
    explicit CountedPile(int32_t& deletions) : mDeletions(deletions) {}
    // Counts every destructor run, so a pile deleted by both the game and its area would push the
    // total above 3.
    ~CountedPile() override { ++mDeletions; }

private:
    int32_t& mDeletions;
};

TEST(ElementRegistryTest, TheDestructorDeletesAnAreasPilesOnceWhateverTheirIds)
{
    int32_t deletions = 0;
    {
        Game game;
        for (int32_t id : {10, 11, 12})
            (new CountedPile(deletions))->addToGameWithID(&game, id);
        // A restored area whose piles carry lower ids than itself.
        std::vector<uint8_t> bytes = archiveBytes(PlayerPlayArea());
        // The archive of an empty area ends with the ids of its piles. The last three bytes are
        // replaced by 10, 11 and 12, the piles entered above, and the hand turns out to be 12.
        bytes.resize(bytes.size() - 3);
        bytes.insert(bytes.end(), {0x0A, 0x0B, 0x0C});
        auto* area = new PlayerPlayArea;
        // With id 13 the area comes after its piles in id order, so the piles are reached first
        // when the game is destroyed.
        area->addToGameWithID(&game, 13);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(area->reconstructComponentFromData(stream));
        ASSERT_EQ(area->getHand(), game.getPlayElement(12));
    }
    EXPECT_EQ(deletions, 3);
}

// A turn that lists one play area of the match.
class AreaTurn : public GameTurn
{
public:
    // The area is only referred to. It is entered into the game separately.
    explicit AreaTurn(PlayArea* area) : mArea(area) {}
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mArea);
        return true;
    }

private:
    PlayArea* mArea;
};

TEST(ElementRegistryTest, CardsInPlayAreThoseOfTheTurnsAreas)
{
    RulesTestGame game;
    Card* kept = game.addCard(1);
    CardList cards{kept};
    // Collecting needs a current turn, since the turn is what names the play areas.
    EXPECT_HV_ASSERT(game.collectAllCards(cards), "mCurrentTurn");
    game.setCurrentTurn(new GameTurn);
    // A plain turn adds no area here, which still counts as success and leaves the list as it was.
    EXPECT_TRUE(game.collectAllCards(cards));
    EXPECT_EQ(cards, (CardList{kept}));

    auto* area = new PlayArea;
    area->addToGame(&game);
    Card* card = game.addCard(1);
    Card* attached = game.addCard(1);
    card->moveTo(area, kPlayAreaContainmentType);
    attached->moveTo(card, kBorneContainmentType);
    game.setCurrentTurn(new AreaTurn(area));
    EXPECT_TRUE(game.collectAllCards(cards));
    // The cards found are appended behind what the list already held, and a card is followed by
    // the one attached to it.
    EXPECT_EQ(cards, (CardList{kept, card, attached}));
}

TEST(ElementRegistryTest, PlayerAreaCardsComeInSeatOrder)
{
    RulesTestGame game;
    game.addPlayer(new Player);
    game.addPlayer(new Player);
    // The card of player 2 is made and moved first, so neither creation nor movement order could
    // give the expected result by chance.
    Card* second = game.addCard(2);
    Card* first = game.addCard(1);
    second->moveTo(game.getPlayer(2)->getPlayArea()->getDrawDeck(), kPlayAreaContainmentType);
    first->moveTo(game.getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    CardList cards;
    EXPECT_TRUE(game.collectPlayerAreaCards(cards));
    EXPECT_EQ(cards, (CardList{first, second}));
}

TEST(ElementRegistryTest, IgnoreListsHoldCardsOnce)
{
    RulesTestGame game;
    Card* card = game.addCard(1);
    Card* other = game.addCard(1);
    // The list takes the same card twice, and one removal undoes one addition: after the first the
    // card is still ignored, after the second it no longer is.
    game.addIgnoreActive(card);
    game.addIgnoreActive(card);
    game.removeIgnoreActive(card);
    EXPECT_TRUE(game.isIgnoreActive(card));
    game.removeIgnoreActive(card);
    EXPECT_FALSE(game.isIgnoreActive(card));

    // This list is separate from the one above and is asked with its own calls. A null card is not
    // answered with false but asserts.
    game.addToIgnorePlayerList(other);
    EXPECT_TRUE(game.isCardInIgnorePlayerList(other));
    EXPECT_FALSE(game.isCardInIgnorePlayerList(card));
    game.removeFromIgnorePlayerList(other);
    EXPECT_FALSE(game.isCardInIgnorePlayerList(other));
    EXPECT_HV_ASSERT(game.isCardInIgnorePlayerList(nullptr), "card");
}


// A match seen from player 2, whose error log lies in a temporary directory.
class CardLookupTest : public ::testing::Test
{
protected:
    void SetUp() override { mGame.setMyPlayerID(2); }

    // Declared before the game and therefore destroyed after it, so the log directory exists for
    // as long as the game can write to it.
    TemporaryLogDirectory mLogs;
    RulesTestGame mGame;
};

TEST_F(CardLookupTest, AKnownElementIsAnsweredAsACardOrNull)
{
    auto* area = new PlayArea;
    area->addToGame(&mGame);
    Card* card = mGame.addCard(1);
    // The id is taken, but by a play area. The answer is null, and neither a new card nor an error
    // results, since the element is known.
    EXPECT_EQ(mGame.getOrCreateCardForID(area->getElementID(), 1), nullptr);
    EXPECT_EQ(mGame.getOrCreateCardForForcedID(card->getElementID(), 1), card);
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
    EXPECT_FALSE(mGame.isGameOver());
}

TEST_F(CardLookupTest, AnUnknownIdIsReportedAndGetsANewCard)
{
    Card* created = mGame.getOrCreateCardForID(100009, 1);
    ASSERT_NE(created, nullptr);
    // The plain lookup doesn't keep the requested id: the new card gets the next number of player
    // 1, which is 100001. The forced lookup below enters its card under 100009 itself.
    EXPECT_EQ(created->getElementID(), 100001);
    EXPECT_EQ(created->getPlayerID(), 1);
    EXPECT_EQ(mGame.getPlayElement(100001), created);
    Card* forced = mGame.getOrCreateCardForForcedID(100009, 1);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->getElementID(), 100009);
    EXPECT_EQ(mGame.getPlayElement(100009), forced);

    // Each miss is this client's error, reported under its player.
    const std::string log = mLogs.read("hv_error.log");
    EXPECT_NE(log.find("Player 2, Couldn't get card from element may in getOrCreateCardForForID!: Game.cpp: "),
              std::string::npos);
    EXPECT_NE(log.find("Player 2, Couldn't get card from element may in getOrCreateCardForForcedID!: Game.cpp: "),
              std::string::npos);
    EXPECT_NE(log.find(": Card: 100009, player: 1: "), std::string::npos);
    // A miss does more than log: although a card is returned, the match is over.
    EXPECT_TRUE(mGame.isGameOver());
}

TEST_F(CardLookupTest, TheAuthorityReportsAMissAsItsOwnError)
{
    // Someone has to sit in seat 1 for the authority to have a receiver for its command.
    mGame.addPlayer(new Player);
    mGame.setServerMode(true);
    EXPECT_NE(mGame.getOrCreateCardForID(300004, 3), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("getOrCreateCardForForID!"), std::string::npos);
    // The popped command belongs to the caller, hence the smart pointer. If none was queued the
    // cast gives null and the check fails as well.
    std::unique_ptr<GameCommand> fatalError(mGame.popOutgoingCommand(1));
    EXPECT_NE(dynamic_cast<GameCommand_FatalError*>(fatalError.get()), nullptr);
}

TEST(ElementRegistryTest, ClearingForgetsTheElementsWithoutDeletingThem)
{
    Game game;
    PlayElement element, clone;
    game.addPlayElement(3, &element);
    game.setClonePlayElement(4, &clone);
    EXPECT_EQ(game.getClonePlayElements(), (std::map<int32_t, PlayElement*>{{4, &clone}}));
    // Both elements live on the stack, so clearing may only forget them. The clone table isn't
    // touched, which is why id 4 is still found and has to be removed by hand.
    game.clearPlayElements();
    EXPECT_EQ(game.getPlayElement(3), nullptr);
    EXPECT_EQ(game.getPlayElement(4), &clone);
    game.removeClonePlayElement(4);
}

} // namespace
