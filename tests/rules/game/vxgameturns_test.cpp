/*
 * Runs a small match through its turns and checks what each step leaves behind: the current turn
 * and its number, the archived turns, the galaxy card's properties and the state kept on the
 * cards. The fixture seats two players and a neutral one, clears the current turn and marks the
 * game as set up, so a first advanceTurn begins turn 0 and a second begins turn 1. Tests about
 * what a new turn clears therefore advance twice. The test that compares client and server builds
 * its own game for each mode and borrows only the galaxy's definition from the fixture.
 */
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "vxcardfixture.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

// Property keys, each read from a different place: this one from the galaxy card, the vote from
// cards in play, the initiative from the seats' holder cards.
constexpr int32_t kCurrentTurnKey = 20697;
constexpr int32_t kVotedForKey = 20734;
constexpr int32_t kInitiativeKey = 20812;
constexpr int32_t kStartOfGameStateID = 20011;

// A turn that tells the test when it is deleted.
class DeletionTrackedTurn : public VXGameTurn
{
public:
    explicit DeletionTrackedTurn(bool& deleted) : mDeleted(deleted) {}
    ~DeletionTrackedTurn() override { mDeleted = true; }

private:
    // A reference to the test's own flag, which must outlive the turn because the destructor
    // writes through it.
    bool& mDeleted;
};

// Follows the chain without null checks, so the game needs a current turn whose machine already
// has a state.
int32_t currentStateID(const Game& game)
{
    return game.getCurrentTurn()->getCurrentStateMachine()->getCurrentState()->getClassID();
}

// Counts over the whole queue, so an unchanged count after the second turn means that the second
// turn queued no further command.
int32_t readyCommandsFor(Game& game, int32_t playerID)
{
    int32_t count = 0;
    for (GameCommand* command : game.getOutgoingCommands(playerID))
        count += dynamic_cast<GameCommand_ReadyForStartOfGame*>(command) ? 1 : 0;
    return count;
}

} // namespace

// Two seats and the neutral seat, set up, with a galaxy card.
class VXGameTurnsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        addPlayer(true);
        mGalaxy = addCard(0, define(3, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        mGame.setCurrentTurn(nullptr);
        mGame.setGameIsSetup(true);
    }

    VXCard* mGalaxy = nullptr;
};

TEST_F(VXGameTurnsTest, TheFirstTurnStartsTheGameAndEachLaterOneKeepsTheTurnBefore)
{
    struct Case {
        const char* name;
        bool serverMode;
        int32_t readyCommands;
        // The current state once the second turn has begun: a client waits
        // for the authority to end the begin-turn event, the authority's
        // begin-turn phase ends by itself and its planning phase waits for
        // its seat's board to report the phase.
        int32_t turnOneState;
    };
    // On the client the ready command is queued once and turn 1 waits in 20063; on the server none
    // is queued and turn 1 gets as far as 20018.
    for (const Case& entry : {Case{"client", false, 1, 20063}, Case{"server", true, 0, 20018}}) {
        VXGame game;
        game.addPlayer(new VXPlayer);
        game.setServerMode(entry.serverMode);
        game.setGameIsSetup(true);
        auto* galaxy = new VXCard;
        galaxy->addCardToGameForPlayer(&game, 0);
        galaxy->setArchetypeID(mGalaxy->getArchetypeID());
        game.setGalaxyID(galaxy->getElementID());
        // The galaxy must be registered before this call, since the number is also written to its
        // property. Starting from 5 gives the zeros below their meaning: advanceTurn has to reset
        // both places, not just leave them alone.
        game.setTurnNumber(5);
        ASSERT_EQ(galaxy->getIntegerProperty(kCurrentTurnKey), 5);

        ASSERT_TRUE(game.advanceTurn()) << entry.name;
        EXPECT_TRUE(game.isGameStarted());
        EXPECT_FALSE(game.isGameReadyForStart());
        EXPECT_EQ(game.getTurnNumber(), 0);
        EXPECT_EQ(game.getCurrentTurn()->getTurnNumber(), 0);
        EXPECT_EQ(galaxy->getIntegerProperty(kCurrentTurnKey), 0);
        EXPECT_EQ(currentStateID(game), kStartOfGameStateID);
        EXPECT_EQ(readyCommandsFor(game, game.getMyPlayerID()), entry.readyCommands) << entry.name;
        // Kept because the next advance replaces the current turn; the same object must then be
        // the one entry in the archive.
        GameTurn* first = game.getCurrentTurn();
        // A win of the turn before halts nothing in the next one.
        game.setGameEnded(true);

        ASSERT_TRUE(game.advanceTurn());
        EXPECT_FALSE(game.isGameEnded());
        EXPECT_EQ(game.getTurnNumber(), 1);
        EXPECT_EQ(game.getCurrentTurn()->getTurnNumber(), 1);
        EXPECT_EQ(galaxy->getIntegerProperty(kCurrentTurnKey), 1);
        EXPECT_EQ(currentStateID(game), entry.turnOneState);
        EXPECT_EQ(game.getArchivedTurns(), (std::list<GameTurn*>{first}));
        EXPECT_EQ(readyCommandsFor(game, game.getMyPlayerID()), entry.readyCommands) << "only the first turn";
    }
}

TEST_F(VXGameTurnsTest, BeforeSetUpOnlyTheWishToStartIsNoted)
{
    mGame.setGameIsSetup(false);
    // The false return goes with a noted wish: no turn is created, and the ready flag is the trace
    // the call leaves. Once a game has really started, that flag is off again, as the test above
    // checks.
    EXPECT_FALSE(mGame.advanceTurn());
    EXPECT_TRUE(mGame.isGameReadyForStart());
    EXPECT_FALSE(mGame.isGameStarted());
    EXPECT_EQ(mGame.getCurrentTurn(), nullptr);
}

TEST_F(VXGameTurnsTest, AMatchThatIsOverGetsNoFurtherTurn)
{
    ASSERT_TRUE(mGame.advanceTurn());
    GameTurn* turn = mGame.getCurrentTurn();
    mGame.setGameOver();
    // The call still returns true when the match is over, so the result alone does not tell
    // whether a turn began. The unchanged turn pointer, number and archive do.
    EXPECT_TRUE(mGame.advanceTurn());
    EXPECT_EQ(mGame.getCurrentTurn(), turn);
    EXPECT_EQ(mGame.getTurnNumber(), 0);
    EXPECT_TRUE(mGame.getArchivedTurns().empty());
}

TEST_F(VXGameTurnsTest, ARestoredMatchNotYetStartedReplacesItsTurnByTurnZero)
{
    bool deleted = false;
    // Allocated on the heap because the game takes it over: advanceTurn deletes it. After that
    // call only the flag may be looked at, not the pointer.
    auto* restored = new DeletionTrackedTurn(deleted);
    restored->setGame(&mGame);
    restored->setTurnNumber(3);
    mGame.setCurrentTurn(restored);
    ASSERT_TRUE(mGame.advanceTurn());
    EXPECT_TRUE(deleted);
    // The restored turn had number 3, yet the new one is 0 and not 4, because the game had not
    // started. The old turn is dropped and not archived.
    EXPECT_EQ(mGame.getCurrentTurn()->getTurnNumber(), 0);
    EXPECT_TRUE(mGame.getArchivedTurns().empty());
}

TEST_F(VXGameTurnsTest, ANewTurnResetsPerTurnUsesVotesAndQueuedPlaysOfEveryCard)
{
    VXAction* perTurn = addAction(501);
    // Value 3 decides how uses are counted: with 1 the count of action 501 returns to 0 in a new
    // turn, with 2 the count of action 502 lasts for the whole game.
    perTurn->setValue3(1);
    VXAction* perGame = addAction(502);
    perGame->setValue3(2);
    const int32_t definition = define(4, {});
    // One card held by a holder card, one at a node of the galaxy.
    VXCard* held = addOn(static_cast<VXCard*>(mGame.getPlayer(1)->getHolderCard()), 1, definition);
    VXCard* node = addOn(mGalaxy, 0, definition);
    VXCard* onNode = addOn(node, 2, definition);
    for (VXCard* card : {held, onNode}) {
        card->installAction(0, 0, card, perTurn, card->getElementID());
        card->installAction(0, 0, card, perGame, card->getElementID());
        card->incrementActionUse(501, card->getElementID());
        card->incrementActionUse(502, card->getElementID());
        card->setProperty(kVotedForKey, integerValue(1));
        card->addQueuedAction(501, card->getElementID());
    }
    ASSERT_TRUE(mGame.advanceTurn());
    // Turn 1 is current after this second advance. The test fixes the state at that point, not
    // which of the two advances did the clearing.
    ASSERT_TRUE(mGame.advanceTurn());
    for (VXCard* card : {held, onNode}) {
        // Neither expected count is -1, so a call that succeeds without writing the count would
        // fail the checks.
        int32_t count = -1;
        ASSERT_TRUE(card->getActionUseCount(501, card->getElementID(), count));
        EXPECT_EQ(count, 0) << card->getElementID();
        ASSERT_TRUE(card->getActionUseCount(502, card->getElementID(), count));
        EXPECT_EQ(count, 1) << "a use counted over the game stays";
        EXPECT_FALSE(card->hasProperty(kVotedForKey));
        EXPECT_FALSE(card->isActionQueued(501, card->getElementID()));
    }
}

// A card played from the hand in the turn's orders ends the turn in its
// discard pile: its queued play is forgotten there as well, as in every
// other pile.
TEST_F(VXGameTurnsTest, ANewTurnForgetsTheQueuedPlaysOfCardsInHandsDecksAndPiles)
{
    const int32_t definition = define(4, {});
    PlayerPlayArea* area = mGame.getPlayer(1)->getPlayArea();
    ASSERT_NE(area, nullptr);
    std::vector<VXCard*> cards;
    // Naming the element type gives the three piles a common pointer type for the loop.
    for (PlayElement* pile : std::initializer_list<PlayElement*>{area->getHand(), area->getDrawDeck(),
                                                                 area->getDiscardPile()}) {
        VXCard* card = addCard(1, definition);
        card->moveTo(pile, kPlayAreaContainmentType);
        // Queued after the move, so that nothing the move itself might clear can make the test
        // pass.
        card->addQueuedAction(501, card->getElementID());
        cards.push_back(card);
    }
    ASSERT_TRUE(mGame.advanceTurn());
    ASSERT_TRUE(mGame.advanceTurn());
    for (VXCard* card : cards)
        EXPECT_FALSE(card->isActionQueued(501, card->getElementID())) << card->getContainingElement()->getElementID();
}

TEST_F(VXGameTurnsTest, AllCardsAreThoseOfTheAreasTheHoldersAndTheGalaxyOnceInAStableOrder)
{
    // This turn brings the board into the search; the cards on it are expected first.
    auto* turn = new BoardTurn(mBoard);
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    const int32_t definition = define(4, {});
    VXCard* onBoard = addNode(1, definition);
    VXCard* node = addOn(mGalaxy, 0, definition);
    VXCard* onNode = addOn(node, 2, definition);
    CardList cards;
    ASSERT_TRUE(mGame.collectAllCards(cards));
    // The comparison is by position, so it catches a card listed twice as well as a changed order:
    // the board's card, the holder cards of seats 1 to 3 with the neutral one last, then the
    // galaxy, its node and the card on that node.
    CardList expected{onBoard};
    for (int32_t playerID : {1, 2, 3})
        expected.push_back(mGame.getPlayer(playerID)->getHolderCard());
    expected.insert(expected.end(), {mGalaxy, node, onNode});
    EXPECT_EQ(cards, expected);
}

TEST_F(VXGameTurnsTest, TheInitiativeOrderStartsAtTheFirstPlayerAndTheNeutralSeatIsAlwaysFour)
{
    addPlayer();
    addPlayer();
    // Seats 1, 2, neutral 3, 4 and 5.
    struct Case {
        int32_t firstPlayerID;
        std::map<int32_t, int32_t> orders;
    };
    // The playing seats form the ring 1, 2, 4, 5. Starting at 4, seat 4 gets 0, seat 5 gets 1,
    // then the ring wraps and seats 1 and 2 get 2 and 3. Neutral seat 3 is skipped and gets 4. No
    // seat has id 9, and the order is then the same as when starting at 1.
    const Case cases[] = {
        {4, {{1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 1}}},
        {1, {{1, 0}, {2, 1}, {3, 4}, {4, 2}, {5, 3}}},
        {2, {{1, 3}, {2, 0}, {3, 4}, {4, 1}, {5, 2}}},
        {9, {{1, 0}, {2, 1}, {3, 4}, {4, 2}, {5, 3}}},
    };
    for (const Case& entry : cases) {
        mGame.setPlayerOrder(entry.firstPlayerID);
        std::map<int32_t, int32_t> written;
        for (int32_t playerID = 1; playerID <= 5; ++playerID)
            written[playerID] = mGame.getPlayer(playerID)->getHolderCard()->getIntegerProperty(kInitiativeKey);
        EXPECT_EQ(written, entry.orders) << entry.firstPlayerID;
        // Each call must announce the order exactly once, with the same map that was written to
        // the holder cards.
        std::vector<std::map<int32_t, int32_t>> shownOrders;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 20001)
                shownOrders.push_back(action->getArg(1).getValueAsIntIntMap());
        }
        EXPECT_EQ(shownOrders, (std::vector<std::map<int32_t, int32_t>>{entry.orders}));
        // Without this, the next case would also find this case's announcement.
        mGame.deleteDisplayActions();
    }
}

TEST_F(VXGameTurnsTest, APhaseAdvanceNeedsACurrentTurnAndMovesItOn)
{
    // Must come before the first advanceTurn, while the fixture's cleared turn is still in place.
    EXPECT_HV_ASSERT(mGame.advancePhase(), "mCurrentTurn");
    ASSERT_TRUE(mGame.advanceTurn());
    ASSERT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 41);
    EXPECT_TRUE(mGame.advancePhase());
    // Only leaving phase 41 is required here; which phase follows is left open.
    EXPECT_NE(mGame.getCurrentTurn()->getCurrentPhase(), 41);
}
