/*
 * Checks what a move command settles when it is built, where it puts the card when it runs and
 * what its undo does, and that a kill hands on a discard. Each move takes its card, destination,
 * player, expiry and current action from the shared environment, so the tests set these before
 * building it. Building already has effects: it records the original location, chooses the events
 * and drops the card from the revealed cards. Results are read back from the piles, from the log
 * and from follow-up commands, which the test takes over from the result and owns.
 */
#include "pilecommandfixture.h"

#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_kill.h"
#include "common/command/commandobject_move.h"

#include <sstream>
#include <string>

namespace {

class MoveCommandTest : public PileCommandTest
{
protected:
    // A move of the card to the destination, built as the rule node builds it.
    std::unique_ptr<CommandObject_Move> moveOf(Card* card, PlayElement* destination, int32_t property)
    {
        // The moved card goes in as the origin card and the destination as the target. Both stay
        // set afterwards, so a later command built from this environment sees them unless they are
        // replaced.
        mEnvironment.setOriginCard(card);
        mEnvironment.setTarget(destination);
        return std::make_unique<CommandObject_Move>(&mEnvironment, property);
    }
};

} // namespace

TEST_F(MoveCommandTest, TheDestinationAndTheKindChooseTheEvent)
{
    struct Case {
        const char* name;
        PilePlayArea* (PileCommandTest::*destination)() const;
        int32_t property;
        int32_t event;
    };
    // Kind and destination count together: only a discard move into the discard pile gives 13. The
    // same kind into the draw deck gives 0, and so does a permanent move into the discard pile.
    const Case cases[] = {
        {"to the draw deck", &PileCommandTest::drawDeck, CommandObject_Move::kPermanentMove, 0},
        {"discarded to the draw deck", &PileCommandTest::drawDeck, CommandObject_Move::kDiscardMove, 0},
        {"to the hand", &PileCommandTest::hand, CommandObject_Move::kExpiringMove, 67},
        {"discarded", &PileCommandTest::discardPile, CommandObject_Move::kDiscardMove, 13},
        {"to the discard pile", &PileCommandTest::discardPile, CommandObject_Move::kPermanentMove, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each card starts in the discard pile, so the discarded case goes back to where it began
        // and still has its event.
        Card* card = addPositionedCard(discardPile());
        auto move = moveOf(card, (this->*entry.destination)(), entry.property);
        EXPECT_EQ(move->getEmittedEvent(), entry.event);
        EXPECT_EQ(move->getEmittedPreEvent(), 0);
        EXPECT_EQ(move->getOriginalLocation(), discardPile());
        EvaluationEnvironment events;
        move->copyEventEnvironmentTo(&events);
        // The event player is filled in only for event 67; for the other events it stays null.
        EXPECT_EQ(events.getEventPlayer(), entry.event == 67 ? mPlayer : nullptr);
    }
}

// The player who takes a card into hand is the owner of the card, not the
// player the move is made for; without an acting player the move is made for
// the owner of the destination, else for the owner of the card.
TEST_F(MoveCommandTest, ACardTakenIntoAHandNamesItsOwnerAsTheEventPlayer)
{
    Player* other = new Player;
    mGame.addPlayer(other);
    PilePlayArea* othersHand = other->getPlayArea()->getHand();
    auto* othersCard = new PositionedCard;
    othersCard->addCardToGameForPlayer(&mGame, other->getPlayerID());
    othersCard->moveTo(other->getPlayArea()->getDiscardPile(), kPlayAreaContainmentType);

    // The hand belongs to mPlayer and the card to the other player, so the two possible event
    // players differ.
    auto taken = moveOf(othersCard, hand(), CommandObject_Move::kExpiringMove);
    EXPECT_EQ(taken->getPlayer(), mPlayer);
    EXPECT_EQ(taken->getEmittedEvent(), 67);
    EvaluationEnvironment events;
    taken->copyEventEnvironmentTo(&events);
    EXPECT_EQ(events.getEventPlayer(), other);

    mEnvironment.setPlayer(nullptr);
    auto home = moveOf(othersCard, othersHand, CommandObject_Move::kExpiringMove);
    EXPECT_EQ(home->getPlayer(), other);
    EXPECT_EQ(home->getEmittedEvent(), 67);
    // With no acting player, the owners of the destination and of the card disagree here. The move
    // goes to mPlayer, whose hand it is, so the destination is asked before the card.
    auto givenAway = moveOf(othersCard, hand(), CommandObject_Move::kExpiringMove);
    EXPECT_EQ(givenAway->getPlayer(), mPlayer);
    auto nowhere = moveOf(othersCard, nullptr, CommandObject_Move::kDiscardMove);
    EXPECT_EQ(nowhere->getPlayer(), other);
}

TEST_F(MoveCommandTest, ABorneCardNamesWhereItCameFromAndWentTo)
{
    Card* bearer = addPositionedCard(hand());
    Card* borne = addPositionedCard(bearer, kBorneContainmentType);
    auto move = moveOf(borne, drawDeck(), CommandObject_Move::kPermanentMove);
    // The event before the move depends on the card being borne; the unborne cards in the first
    // test have 0 here.
    EXPECT_EQ(move->getEmittedPreEvent(), 78);
    EvaluationEnvironment events;
    move->copyEventEnvironmentTo(&events);
    // The source entry holds the id of the moved card itself, not that of its bearer.
    EXPECT_EQ(events.getInt(kLastActionSourceKey), borne->getElementID());
    EXPECT_EQ(events.getInt(kLastActionTargetKey), drawDeck()->getElementID());
}

TEST_F(MoveCommandTest, TheMovedCardLeavesTheRevealedCardsOfTheRule)
{
    Card* first = addPositionedCard(drawDeck());
    Card* moved = addPositionedCard(drawDeck());
    Card* last = addPositionedCard(drawDeck());
    mEnvironment.setRevealedCards({first, moved, last});
    // The move is never run: building it already takes the card out of the environment's list, and
    // the other two keep their order.
    auto move = moveOf(moved, hand(), CommandObject_Move::kPermanentMove);
    CardList revealed;
    mEnvironment.getRevealedCards(revealed);
    EXPECT_EQ(idsOf(revealed), idsOf({first, last}));
}

TEST_F(MoveCommandTest, ACardGoingHomeLeavesDiscardsOfWhatItCarries)
{
    Card* card = addPositionedCard(discardPile());
    Card* borne = addPositionedCard(card, kBorneContainmentType);
    Card* stacked = addPositionedCard(card, kStackedContainmentType);
    // This card hangs two levels down, which shows that the discards reach beyond what the moved
    // card holds directly.
    Card* carriedByBorne = addPositionedCard(borne, kBorneContainmentType);
    auto move = moveOf(card, hand(), CommandObject_Move::kPermanentMove);
    // The command is executed directly with its own result, because the follow-up commands must be
    // looked at and not carried out.
    CommandResult result;
    EXPECT_TRUE(move->doCommand(result));
    EXPECT_EQ(idsIn(hand()), std::vector<int32_t>{card->getElementID()});
    const auto followUps = takeFollowUps(result);
    std::vector<int32_t> discarded;
    for (const auto& command : followUps) {
        const auto* discard = dynamic_cast<CommandObject_Discard*>(command.get());
        ASSERT_NE(discard, nullptr);
        EXPECT_EQ(discard->getDiscardReason(), CommandObject_Discard::kOrdinaryDiscard);
        EvaluationEnvironment environment;
        command->copyEnvironmentTo(&environment);
        discarded.push_back(environment.getTarget()->getElementID());
    }
    CardList collected;
    card->collectAllCards(collected);
    // The collected list begins with the moved card itself. It went to the hand and gets no
    // discard, so it is dropped before the comparison.
    collected.erase(collected.begin());
    EXPECT_EQ(discarded, idsOf(collected));
    // The count and the two searches keep the test from passing when both lists lack the same
    // card.
    EXPECT_EQ(discarded.size(), 3u);
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), carriedByBorne->getElementID()), discarded.end());
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), stacked->getElementID()), discarded.end());
}

TEST_F(MoveCommandTest, ADiscardGoesWhereTheCurrentActionSendsItsDiscards)
{
    struct Case {
        const char* name;
        bool withAction;
        int32_t area;
        int32_t position;
        PilePlayArea* (PileCommandTest::*expected)() const;
        bool onTop;
        // The area is looked up first; its position only when there is one.
        const char* traced;
    };
    // Area 0 names no area, so the position 1 beside it is ignored and the card lands at the
    // bottom of the discard pile. With area 11 and position 1 the card is first in the hand; with
    // area 6 and position 2 it is last in the draw deck.
    const Case cases[] = {
        {"no current action", false, 0, 0, &PileCommandTest::discardPile, false, ""},
        {"an action naming no area", true, 0, 1, &PileCommandTest::discardPile, false, ""},
        {"the hand, on top", true, 11, 1, &PileCommandTest::hand, true,
         "Found alternate discard area! 11\nFound alternate discard area Position! 1\n"},
        {"the draw deck, at the bottom", true, 6, 2, &PileCommandTest::drawDeck, false,
         "Found alternate discard area! 6\nFound alternate discard area Position! 2\n"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        mAction->setValue(kDiscardAreaKey, entry.area);
        mAction->setValue(kDiscardAreaPositionKey, entry.position);
        mEnvironment.setCurrentAction(entry.withAction ? mAction : nullptr);
        // Another card must already lie in the pile, or top and bottom would be the same place and
        // the position would go unchecked.
        addPositionedCard((this->*entry.expected)());
        Card* card = addPositionedCard(hand());
        // The destination is the discard pile in each case; it is the running command that turns
        // the card to another pile.
        auto move = moveOf(card, discardPile(), CommandObject_Move::kDiscardMove);
        // The log is emptied first, so that lines from building the move or from an earlier case
        // do not count.
        mGame.generalLog(true);
        EXPECT_TRUE(run(*move));
        const std::vector<int32_t> ids = idsIn((this->*entry.expected)());
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(entry.onTop ? ids.front() : ids.back(), card->getElementID());
        std::istringstream log(mGame.generalLog(true));
        std::string found;
        for (std::string line; std::getline(log, line);)
            if (line.find("Found alternate") != std::string::npos)
                found += line.substr(line.find("Found alternate")) + "\n";
        // The whole text is compared, so an empty entry demands that no lookup was traced, and the
        // order of area and position is checked too.
        EXPECT_EQ(found, entry.traced);
    }
}

TEST_F(MoveCommandTest, OnlyAttachingAndExpiringMovesExpire)
{
    // The environment asks for expiry in each case, so the kind of move alone makes the
    // difference.
    mEnvironment.setWillExpire(true);
    const std::pair<int32_t, bool> cases[] = {
        {CommandObject_Move::kDiscardMove, false},
        {CommandObject_Move::kPermanentMove, false},
        {CommandObject_Move::kAttachMove, true},
        {CommandObject_Move::kExpiringMove, true},
    };
    for (const auto& [property, expires] : cases) {
        SCOPED_TRACE(property);
        auto move = moveOf(addPositionedCard(hand()), drawDeck(), property);
        EXPECT_EQ(move->getWillExpire(), expires);
    }
}

TEST_F(MoveCommandTest, AnExpiringMoveOutOfTheHandStaysWhereItWent)
{
    mEnvironment.setWillExpire(true);
    Card* fromHand = addPositionedCard(hand());
    Card* fromDeck = addPositionedCard(drawDeck());
    auto handMove = moveOf(fromHand, drawDeck(), CommandObject_Move::kExpiringMove);
    auto deckMove = moveOf(fromDeck, hand(), CommandObject_Move::kExpiringMove);
    ASSERT_TRUE(run(*handMove));
    ASSERT_TRUE(run(*deckMove));
    // Both undos succeed, but neither returns the card to its start. The one that came from the
    // hand stays in the draw deck, and the one that came from the draw deck goes to the discard
    // pile.
    EXPECT_TRUE(handMove->undoCommand());
    EXPECT_TRUE(deckMove->undoCommand());
    EXPECT_EQ(fromHand->getContainingElement(), drawDeck());
    EXPECT_EQ(fromDeck->getContainingElement(), discardPile());
}

// Taken back, the card goes where the current action sends its discards, at
// the bottom whatever position the action names.
TEST_F(MoveCommandTest, AnExpiringMoveTakenBackGoesWhereTheActionSendsItsDiscards)
{
    mEnvironment.setWillExpire(true);
    mAction->setValue(kDiscardAreaKey, 6);
    mAction->setValue(kDiscardAreaPositionKey, 1);
    mEnvironment.setCurrentAction(mAction);
    // This card makes the position visible: on top, as position 1 asks, the order would be {card,
    // resting}, while the undo gives {resting, card}.
    Card* resting = addPositionedCard(drawDeck());
    Card* card = addPositionedCard(discardPile());
    auto move = moveOf(card, hand(), CommandObject_Move::kExpiringMove);
    ASSERT_TRUE(run(*move));
    // The run itself ignores the action's discard area, since this is no discard; only the undo
    // uses it.
    ASSERT_EQ(card->getContainingElement(), hand());
    EXPECT_TRUE(move->undoCommand());
    EXPECT_EQ(idsIn(drawDeck()), idsOf({resting, card}));
    EXPECT_TRUE(idsIn(discardPile()).empty());
}

// An attaching move puts the card on its bearer; undone, the card leaves the
// bearer for its discard pile.
TEST_F(MoveCommandTest, AnAttachingMoveIsUndoneIntoTheDiscardPile)
{
    mEnvironment.setWillExpire(true);
    Card* bearer = addPositionedCard(hand());
    Card* card = addPositionedCard(hand());
    auto move = moveOf(card, bearer, CommandObject_Move::kAttachMove);
    ASSERT_TRUE(run(*move));
    EXPECT_EQ(card->getContainingElement(), bearer);
    EXPECT_TRUE(move->undoCommand());
    // The card came from the hand, yet the undo does not put it back there.
    EXPECT_EQ(card->getContainingElement(), discardPile());
    EXPECT_EQ(bearer->getContainingElement(), hand());
}

// Only an attaching or an expiring move may be taken back, and only with its
// card and target.
TEST_F(MoveCommandTest, UndoingAMoveThatCannotBeTakenBackIsAnAssertion)
{
    mEnvironment.setWillExpire(true);
    const struct {
        int32_t property;
        bool withTarget;
        // The text of the failed assertion: "false" for a kind that has no undo, "mTarget" for an
        // attaching move built without a destination.
        const char* failure;
    } cases[] = {
        {CommandObject_Move::kDiscardMove, true, "false"},
        {CommandObject_Move::kPermanentMove, true, "false"},
        {CommandObject_Move::kAttachMove, false, "mTarget"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.property);
        Card* card = addPositionedCard(hand());
        auto move = moveOf(card, testCase.withTarget ? drawDeck() : nullptr, testCase.property);
        // The moves are undone without having run, so the assertions do not depend on where the
        // card is.
        EXPECT_HV_ASSERT(move->undoCommand(), testCase.failure);
    }
}

// A move into the owner's hand counts as a card taken into hand; into
// another pile, or attached, it does not.
TEST_F(MoveCommandTest, OnlyAMoveIntoTheOwnersHandCountsACardTakenIntoHand)
{
    auto* turn = new GameTurn;
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    const struct {
        const char* name;
        int32_t property;
        bool toHand;
        int32_t counted;
    } cases[] = {
        {"permanent, to the hand", CommandObject_Move::kPermanentMove, true, 1},
        {"expiring, to the hand", CommandObject_Move::kExpiringMove, true, 1},
        {"permanent, to the draw deck", CommandObject_Move::kPermanentMove, false, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The turn's count keeps growing over the cases, so each case compares the difference. The
        // last case starts with 2 already added and must add 0.
        const int32_t before = turn->getCardsTakenIntoHand();
        Card* card = addPositionedCard(discardPile());
        auto move = moveOf(card, testCase.toHand ? static_cast<PlayElement*>(hand()) : drawDeck(), testCase.property);
        ASSERT_TRUE(run(*move));
        EXPECT_EQ(turn->getCardsTakenIntoHand() - before, testCase.counted);
    }
}

TEST_F(MoveCommandTest, AMoveWithoutExpiryOnItsEnvironmentIsNotTakenBack)
{
    Card* card = addPositionedCard(drawDeck());
    auto move = moveOf(card, hand(), CommandObject_Move::kExpiringMove);
    ASSERT_TRUE(run(*move));
    // The expiring kind is not enough: the environment never asked for expiry, so the undo reports
    // success and leaves the card in the hand.
    EXPECT_TRUE(move->undoCommand());
    EXPECT_EQ(card->getContainingElement(), hand());
}

TEST_F(MoveCommandTest, AMoveOfNoKnownKindChangesNothingAndStillSucceeds)
{
    // Neither value is one of the four kinds. The run still returns true, so only the log tells
    // that nothing was moved.
    for (int32_t property : {0, 7}) {
        SCOPED_TRACE(property);
        Card* card = addPositionedCard(drawDeck());
        auto move = moveOf(card, hand(), property);
        mGame.generalLog(true);
        EXPECT_TRUE(run(*move));
        EXPECT_EQ(card->getContainingElement(), drawDeck());
        EXPECT_NE(mGame.generalLog().find("Move got invalidkey! " + std::to_string(property)), std::string::npos);
    }
}

TEST_F(MoveCommandTest, AMoveNeedsACard)
{
    // A move can be built without a card; the assertion comes when it runs.
    auto move = moveOf(nullptr, hand(), CommandObject_Move::kPermanentMove);
    EXPECT_HV_ASSERT(run(*move), "mOriginatingCard");
}

// Property 49, the discard pile as original location, player 1, position 1,
// clone id 0 and holder event 3; version 1 stops after the position.
TEST_F(MoveCommandTest, AMoveStoresItsFieldsAfterTheCommandPart)
{
    Card* card = addPositionedCard(discardPile());
    auto written = moveOf(card, hand(), CommandObject_Move::kPermanentMove);
    // Position and holder event get values other than 0, so a field lost in writing or reading
    // shows up.
    written->setPosition(1);
    written->setHolderEvent(3);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    // The last byte is the version. The header occurs three times in a row at the start, and
    // asVersionOne lowers the version in each of them.
    const std::vector<uint8_t> header{0x29, 0x0C, 0x03};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    std::vector<uint8_t> fields{0x21, 0x03};
    // The stored form of the id can differ in length, so its bytes are worked out here and not
    // written into the table.
    const std::vector<uint8_t> location = compactBytes(discardPile()->getElementID());
    fields.insert(fields.end(), location.begin(), location.end());
    fields.insert(fields.end(), {0x01, 0x01, 0x00, 0x03});
    // Guards the next line, which steps back from the end by the number of field bytes.
    ASSERT_GT(bytes.size(), fields.size());
    ASSERT_EQ(std::vector<uint8_t>(bytes.end() - fields.size(), bytes.end()), fields);
    // Writing the object that was read must give the same bytes again, which covers the command
    // part as well as the fields.
    EXPECT_EQ(archiveBytes(*readBack<CommandObject_Move>(*written, bytes)), bytes);

    // The last 2 bytes, clone id and holder event, are cut off, and the rest of the fields count
    // as version 1.
    const auto read = readBack<CommandObject_Move>(*written, asVersionOne(bytes, header, fields.size() - 2, 2));
    // The holder event was written as 3 but falls back to 0, because the shortened stream no
    // longer holds it.
    EXPECT_EQ(read->getHolderEvent(), 0);
    EXPECT_EQ(read->getPosition(), 1);
    EXPECT_EQ(read->getOriginalLocation(), discardPile());
}

TEST_F(MoveCommandTest, AKillHandsOnADiscardForAKill)
{
    Card* card = addPositionedCard(hand());
    mEnvironment.setTarget(card);
    CommandObject_Kill kill(&mEnvironment);
    CommandResult result;
    EXPECT_TRUE(kill.doCommand(result));
    const auto followUps = takeFollowUps(result);
    // The kill discards nothing itself: its whole outcome is this one command, whose reason sets
    // it apart from an ordinary discard.
    ASSERT_EQ(followUps.size(), 1u);
    const auto* discard = dynamic_cast<CommandObject_Discard*>(followUps.front().get());
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->getDiscardReason(), CommandObject_Discard::kKillDiscard);
    EXPECT_FALSE(kill.undoCommand());

    // A pile as target passes the constructor; the assertion about the killed card comes only from
    // the run.
    mEnvironment.setTarget(discardPile());
    CommandObject_Kill notACard(&mEnvironment);
    EXPECT_HV_ASSERT(run(notACard), "killedCard");
}
