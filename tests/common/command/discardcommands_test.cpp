/*
 * Tests the two commands that discard: one for a given card and what it carries, one for a number
 * of cards out of a pile. The tests set up cards and mEnvironment first and build the command
 * after that, because it takes the target, the evaluation state and the flags from the environment
 * as it is built. A card discard prepares moves, which doCommand hands to a CommandResult for the
 * caller to run. A pile discard instead fills a return value map for the state it pushes. Both
 * have their stored bytes pinned and read back.
 */
#include "pilecommandfixture.h"

#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_discardpile.h"
#include "common/command/commandobject_move.h"
#include "common/rules/evaluationstate.h"
#include "testsupport/playerareasturn.h"

namespace {

class DiscardCommandTest : public PileCommandTest
{
protected:
    // Sets the target before it builds the discard, which finds its card in the environment. The
    // target stays set afterwards; each call replaces it.
    std::unique_ptr<CommandObject_Discard> discardOf(Card* card, int32_t reason = CommandObject_Discard::kOrdinaryDiscard)
    {
        mEnvironment.setTarget(card);
        return std::make_unique<CommandObject_Discard>(&mEnvironment, reason);
    }

    // The cards the prepared moves take, in order, each checked to go to its
    // owner's discard pile.
    std::vector<int32_t> movedCards(const CommandObject_Discard& discard)
    {
        std::vector<int32_t> ids;
        for (CommandObject_Move* move : discard.getMoveCommands()) {
            EXPECT_EQ(move->getMoveProperty(), CommandObject_Move::kDiscardMove);
            EXPECT_EQ(move->getDestination(), discardPile());
            // The card to be moved is the origin card of the move's own environment, not its
            // target, so that environment is copied out to read it.
            EvaluationEnvironment environment;
            move->copyEnvironmentTo(&environment);
            ids.push_back(environment.getOriginCard()->getElementID());
        }
        return ids;
    }
};

} // namespace

TEST_F(DiscardCommandTest, ACardIsDiscardedWithEverythingItCarries)
{
    Card* card = addPositionedCard(hand());
    Card* borne = addPositionedCard(card, kBorneContainmentType);
    Card* stacked = addPositionedCard(card, kStackedContainmentType);
    auto discard = discardOf(card);
    EXPECT_EQ(movedCards(*discard), idsOf({card, borne, stacked}));
    EXPECT_EQ(discard->getEmittedEvent(), 13);
    EXPECT_FALSE(discard->getWillExpire());

    CommandResult result;
    // The moves change hands: the discard's list is empty afterwards and the record lists them
    // without owning them, so the test must take and run them. The cards get to the pile through
    // these runs, in the order of the moves.
    EXPECT_TRUE(discard->doCommand(result));
    EXPECT_TRUE(discard->getMoveCommands().empty());
    EXPECT_EQ(result.getFollowUpCommands().size(), 3u);
    for (const auto& move : takeFollowUps(result))
        run(*move);
    EXPECT_EQ(idsIn(discardPile()), idsOf({card, borne, stacked}));
    EXPECT_FALSE(discard->undoCommand());
}

TEST_F(DiscardCommandTest, TheDiscardPreEventNeedsAnActiveTargetAndAnUnstackedOrigin)
{
    // Each later case changes one thing from the first, which alone gives pre-event 50: the origin
    // is stacked, the target is out of play, or there is no origin. These give 0.
    const struct {
        const char* name;
        bool origin;
        bool originStacked;
        bool targetInPlay;
        int32_t preEvent;
    } cases[] = {
        {"an active target, an unstacked origin", true, false, true, 50},
        {"an origin held stacked", true, true, true, 0},
        {"a target not in play", true, false, false, 0},
        {"no origin card", false, false, true, 0},
    };
    auto* turn = new PlayerAreasTurn;
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Card* bearer = addPositionedCard(hand());
        Card* origin = entry.originStacked ? addPositionedCard(bearer, kStackedContainmentType)
                                           : addPositionedCard(hand());
        mEnvironment.setOriginCard(entry.origin ? origin : nullptr);
        Card* target = addPositionedCard(hand());
        target->setInPlay(entry.targetInPlay);
        EXPECT_EQ(discardOf(target)->getEmittedPreEvent(), entry.preEvent);
    }
}

TEST_F(DiscardCommandTest, OnlyTheAuthorityDiscardsAHiddenCardOfTheDrawDeck)
{
    struct Case {
        const char* name;
        bool revealed;
        bool authority;
        bool useGameCommand;
        int32_t discarded;
    };
    // A hidden card asks for a game command on both sides, but only the authority prepares its
    // move. The waiting side comes out with 0 moves, and doCommand still succeeds.
    const Case cases[] = {
        {"revealed, waiting side", true, false, false, 1},
        {"hidden, authority", false, true, true, 1},
        {"hidden, waiting side", false, false, true, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        mGame.setServerMode(entry.authority);
        Card* card = addPositionedCard(drawDeck());
        mEnvironment.setRevealedCards(entry.revealed ? CardList{card} : CardList{});
        auto discard = discardOf(card);
        EXPECT_EQ(discard->getUseGameCommand(), entry.useGameCommand);
        EXPECT_EQ(discard->getMoveCommands().size(), static_cast<size_t>(entry.discarded));
        CommandResult result;
        EXPECT_TRUE(discard->doCommand(result));
        EXPECT_EQ(result.getFollowUpCommands().size(), static_cast<size_t>(entry.discarded));
        // The moves are taken and dropped without being run, because the record would not delete
        // them.
        takeFollowUps(result);
    }
}

TEST_F(DiscardCommandTest, ADiscardThatPaysACostNamesItsCardsInBothEnvironments)
{
    Card* card = addPositionedCard(hand());
    Card* borne = addPositionedCard(card, kBorneContainmentType);
    mEnvironment.setCurrentEvaluationState(kEvaluatingCosts);
    auto discard = discardOf(card);
    EXPECT_TRUE(discard->getCostEffect());
    // Building the discard has also written into the shared environment: it names the card and the
    // one it bears, and the discard's own environment below names the same two.
    CardList costCards;
    mEnvironment.getCostCards(costCards);
    EXPECT_EQ(idsOf(costCards), idsOf({card, borne}));
    EvaluationEnvironment own;
    discard->copyEnvironmentTo(&own);
    costCards.clear();
    own.getCostCards(costCards);
    EXPECT_EQ(idsOf(costCards), idsOf({card, borne}));
}

TEST_F(DiscardCommandTest, AnOrdinaryDiscardOfABorneCardKeepsItsBearerAsLastOwner)
{
    struct Case {
        const char* name;
        int32_t reason;
        bool testing;
        bool recorded;
    };
    const Case cases[] = {
        {"ordinary", CommandObject_Discard::kOrdinaryDiscard, false, true},
        {"kill", CommandObject_Discard::kKillDiscard, false, false},
        {"testing preconditions", CommandObject_Discard::kOrdinaryDiscard, true, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new turn for each case: the first one records a last owner, which would otherwise
        // still be there when the next two expect none.
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        Card* bearer = addPositionedCard(hand());
        Card* borne = addPositionedCard(bearer, kBorneContainmentType);
        mEnvironment.setTestingPreconditions(entry.testing);
        auto discard = discardOf(borne, entry.reason);
        EvaluationEnvironment own;
        discard->copyEnvironmentTo(&own);
        // The bearer is recorded in two places, by id in the discard's own environment and as a
        // card in the turn. Where nothing is recorded they give 0 and null.
        EXPECT_EQ(own.getInt(kLastOwnerKey), entry.recorded ? bearer->getElementID() : 0);
        EXPECT_EQ(mGame.getCurrentTurn()->getLastOwnerCard(), entry.recorded ? bearer : nullptr);
    }
}

TEST_F(DiscardCommandTest, AnUnownedCardLeavesItsHolderAndPlay)
{
    Card* bearer = addPositionedCard(hand());
    Card* unowned = addPositionedCard(bearer, kBorneContainmentType);
    // Player 0 stands for no owner, hence no discard pile to move to: the discard prepares no
    // move, and after doCommand the card is out of play and gone from its bearer.
    unowned->setPlayerID(0);
    unowned->setInPlay(true);
    auto* turn = new PlayerAreasTurn;
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    auto discard = discardOf(unowned);
    EXPECT_TRUE(discard->getMoveCommands().empty());
    CommandResult result;
    EXPECT_TRUE(discard->doCommand(result));
    EXPECT_TRUE(result.getFollowUpCommands().empty());
    EXPECT_FALSE(unowned->isInPlay());
    CardList carried;
    bearer->collectContainedCards(carried);
    EXPECT_TRUE(carried.empty());
}

TEST_F(DiscardCommandTest, ADiscardNeedsACardWithADefinition)
{
    auto noTarget = std::make_unique<CommandObject_Discard>();
    noTarget->setGame(&mGame);
    EXPECT_HV_ASSERT(run(*noTarget), "mTarget");
    // Added without a definition. The discard can still be built for it, and the assertion comes
    // when it is run.
    Card* unknown = mGame.addCard(1);
    unknown->moveTo(discardPile(), kPlayAreaContainmentType);
    auto discard = discardOf(unknown);
    EXPECT_HV_ASSERT(run(*discard), "card->getInstanceData()");
}

// Reason 1, player 1, the move ids, no game command, no cost.
TEST_F(DiscardCommandTest, ADiscardStoresItsMovesByElementID)
{
    Card* card = addPositionedCard(hand());
    addPositionedCard(card, kBorneContainmentType);
    auto written = discardOf(card);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    // Class 197 and version 2, as 5 + 12 * 16 = 197.
    const std::vector<uint8_t> header{0x25, 0x0C, 0x02};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // The third byte counts the moves, one for the card and one for the card it bears. Their ids
    // are given out at run time, so they are taken from the moves.
    std::vector<uint8_t> fields{0x01, 0x01, 0x02};
    for (const CommandObject_Move* move : written->getMoveCommands()) {
        const std::vector<uint8_t> id = compactBytes(move->getElementID());
        fields.insert(fields.end(), id.begin(), id.end());
    }
    fields.insert(fields.end(), {0x00, 0x00});
    ASSERT_GT(bytes.size(), fields.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - fields.size(), bytes.end()), fields);

    // The restored discard holds the written one's moves; the written one
    // lets go of them first so that each is deleted once.
    const std::vector<CommandObject_Move*> moves = written->getMoveCommands();
    // The reader finds the moves by their ids and ends up with the same pointers, so for a moment
    // two discards hold them.
    auto read = readBack<CommandObject_Discard>(*written, bytes);
    EXPECT_EQ(read->getMoveCommands(), moves);
    EXPECT_EQ(archiveBytes(*read), bytes);
    CommandResult handedOn;
    written->doCommand(handedOn);
    handedOn.clearFollowUpCommands();
}

class DiscardPileCommandTest : public PileCommandTest
{
protected:
    // The 1 is the reason, the first field stored; the number may be a plain value or an
    // expression to be evaluated.
    std::unique_ptr<CommandObject_DiscardPile> pileDiscardOf(const ValueData& number, int32_t pile, bool random)
    {
        return std::make_unique<CommandObject_DiscardPile>(&mEnvironment, 1, number, pile, random);
    }
};

TEST_F(DiscardPileCommandTest, APileDiscardHandsItsParametersToTheDiscardState)
{
    mEnvironment.setCurrentEvaluationState(kEvaluatingCosts);
    auto discard = pileDiscardOf(*treeOf(integerValue(3)), 7, true);
    // The expression is evaluated once, while the discard is built, and its result 3 is what the
    // map below holds.
    EXPECT_EQ(FixedValueNode::sEvaluations, 1);
    EXPECT_TRUE(discard->getPushesState());
    EXPECT_EQ(discard->getStateToPush(), 330);
    EXPECT_FALSE(discard->getWillExpire());
    std::unique_ptr<ReturnValueMap> map(discard->takeReturnValueMap());
    ASSERT_NE(map, nullptr);
    const std::pair<int32_t, int32_t> integers[] = {{kPlayerReturn, 1}, {kCardPlayedReturn, mOrigin->getElementID()},
        {kDiscardReturn, 1}, {kNumShownReturn, 3}, {kPlayAreaReturn, 7}};
    for (const auto& [key, value] : integers) {
        EXPECT_TRUE(map->hasIntegerKey(key)) << key;
        EXPECT_EQ(map->getIntegerValue(key), value) << key;
    }
    EXPECT_TRUE(map->hasBooleanKey(kRandomReturn) && map->getBooleanValue(kRandomReturn));
    EXPECT_TRUE(map->hasBooleanKey(kCostModReturn) && map->getBooleanValue(kCostModReturn));
    CommandResult result;
    EXPECT_TRUE(discard->doCommand(result));
    EXPECT_FALSE(discard->undoCommand());
}

TEST_F(DiscardPileCommandTest, OnlyADiscardFromAHandMarksItsEnvironmentAsDiscarding)
{
    // Piles 11 and 30 set the flag, 6 and 7 do not. The first pair spells out its type so that the
    // braces after it can follow.
    for (const auto& [pile, discarding] : {std::pair{11, true}, {30, true}, {6, false}, {7, false}}) {
        SCOPED_TRACE(pile);
        auto discard = pileDiscardOf(integerValue(1), pile, false);
        EvaluationEnvironment own;
        discard->copyEnvironmentTo(&own);
        EXPECT_EQ(own.getDiscarding(), discarding);
    }
}

TEST_F(DiscardPileCommandTest, TheNumberMustComeToAnInteger)
{
    EXPECT_HV_ASSERT(pileDiscardOf(*treeOf(stringValue("three")), 7, false), "numcards.isIntegerValue()");
    // The number is valid this time, so the missing origin card is what stops the construction.
    // Neither discard is ever run.
    mEnvironment.setOriginCard(nullptr);
    EXPECT_HV_ASSERT(pileDiscardOf(integerValue(1), 7, false), "mEnvironment.getOriginCard()");
}

// Reason 1, 3 cards, pile 7, random, no cost.
TEST_F(DiscardPileCommandTest, APileDiscardStoresItsFiveFields)
{
    auto written = pileDiscardOf(integerValue(3), 7, true);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    const std::vector<uint8_t> header{0x2D, 0x0D, 0x03};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // The number is stored as the bare integer 3, without a value header. The last byte is 0
    // because no costs are being evaluated.
    const std::vector<uint8_t> fields{0x01, 0x03, 0x07, 0x01, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - fields.size(), bytes.end()), fields);
    auto read = readBack<CommandObject_DiscardPile>(*written, bytes);
    EXPECT_EQ(archiveBytes(*read), bytes);
}
