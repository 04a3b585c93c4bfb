#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/command/movingcard.h"
#include "common/game/cardfixture.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/node/eplayarea.h"
#include "common/state/discardcardstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A card that goes to the bottom of wherever it is moved or discarded to.
class DiscardHookCard : public MovingCard
{
public:
    bool discardMoveHook(PlayElement* element, int32_t mode) override { return moveHook(element, mode); }
};

// A card that refuses every move, as one being discarded already does.
class StuckCard : public DiscardHookCard
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override { return false; }
};

// A discard that notes, at each step's synch point, the cost cards its
// environment holds.
class CostNotingDiscard : public DiscardCardState
{
public:
    CostNotingDiscard(StateMachine* machine, std::vector<std::vector<int32_t>>& noted)
        : DiscardCardState(machine), mNoted(noted)
    {
    }

    bool synchPointReached(int32_t playerID) override
    {
        CardList costCards;
        getEnvironment()->getCostCards(costCards);
        std::vector<int32_t> ids;
        for (const Card* card : costCards)
            ids.push_back(card->getElementID());
        mNoted.push_back(ids);
        return DiscardCardState::synchPointReached(playerID);
    }

private:
    std::vector<std::vector<int32_t>>& mNoted;
};

// One seat of a match of players 1 and 2: its game's turn has a machine
// whose bottom state acts for player 1, whose hand holds the card whose
// rule discards and whose draw deck the given number of cards. Seats made
// alike hold the same cards under the same element ids.
struct DiscardSeat
{
    DiscardSeat(Journal& journal, bool authority, bool standalone, int32_t archetypeID, int32_t deckSize)
        : archetypeID(archetypeID)
    {
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        game.setMyPlayerID(authority ? 1 : 2);
        game.setServerMode(authority);
        game.setStandaloneGame(standalone);
        game.seedRandomSource(11);
        auto* turn = new PlayPhaseTurn;
        turn->setGame(&game);
        turn->setActivePlayer(game.getPlayer(1));
        game.setCurrentTurn(turn);
        machine = new ScriptedMachine(journal);
        machine->setGame(&game);
        turn->setCurrentStateMachine(machine);
        auto* bottom = new BottomState(machine, journal);
        machine->pushState(bottom);
        bottom->getEnvironment()->setPlayer(game.getPlayer(1));
        origin = addCard(hand());
        for (int32_t index = 0; index < deckSize; ++index)
            addCard(drawDeck());
    }

    PilePlayArea* drawDeck() const { return game.getPlayer(1)->getPlayArea()->getDrawDeck(); }
    PilePlayArea* discardPile() const { return game.getPlayer(1)->getPlayArea()->getDiscardPile(); }
    PilePlayArea* hand() const { return game.getPlayer(1)->getPlayArea()->getHand(); }

    // A card of player 1 with the seat's definition, at the bottom of the
    // pile.
    Card* addCard(PlayElement* pile)
    {
        auto* card = new DiscardHookCard;
        card->addCardToGameForPlayer(&game, 1);
        card->setArchetypeID(archetypeID);
        card->moveTo(pile, kPlayAreaContainmentType);
        return card;
    }

    CardList cardsIn(PlayElement* pile) const
    {
        CardList cards;
        pile->collectAllCards(cards);
        return cards;
    }

    static std::vector<int32_t> idsOf(const CardList& cards)
    {
        std::vector<int32_t> ids;
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
        return ids;
    }

    std::vector<int32_t> idsIn(PlayElement* pile) const { return idsOf(cardsIn(pile)); }

    // The parameters of a discard of player 1, without the left-out key.
    ReturnValueMap* parameters(int32_t number, int32_t pile, bool random, bool cost, int32_t leftOut = 0) const
    {
        auto* parameters = new ReturnValueMap;
        const std::pair<int32_t, int32_t> integers[] = {{kPlayerReturn, 1}, {kCardPlayedReturn, origin->getElementID()},
            {kDiscardReturn, 1}, {kNumShownReturn, number}, {kPlayAreaReturn, pile}};
        for (const auto& [key, value] : integers) {
            if (key != leftOut)
                parameters->setIntegerValue(key, value);
        }
        for (const auto& [key, value] : {std::pair{kRandomReturn, random}, {kCostModReturn, cost}}) {
            if (key != leftOut)
                parameters->setBooleanValue(key, value);
        }
        return parameters;
    }

    // Pushes the parameters and the state.
    void discard(int32_t number, int32_t pile = kDrawDeckPlayArea, bool random = false, bool cost = false)
    {
        machine->pushReturnValueMap(parameters(number, pile, random, cost));
        machine->pushState(new DiscardCardState(machine));
    }

    DiscardCardState* waiting() const { return dynamic_cast<DiscardCardState*>(machine->getCurrentState()); }

    // The count the ended state handed back, taken off the stack.
    int32_t handedBack() const
    {
        std::unique_ptr<ReturnValueMap> result(machine->popReturnValueMap());
        EXPECT_NE(result, nullptr);
        return result && result->hasIntegerKey(kDiscardReturn) ? result->getIntegerValue(kDiscardReturn) : -1;
    }

    // A discard report of the card as the authority sends it.
    std::unique_ptr<GameCommand_DiscardCard> reportOf(Card* card)
    {
        auto report = std::make_unique<GameCommand_DiscardCard>(&game);
        report->setupCard(card);
        report->setPlayerID(1);
        return report;
    }

    // A command as this seat receives it: archived, read back and bound to
    // the seat's game.
    std::unique_ptr<GameCommand> received(const GameCommand& sent)
    {
        BinaryStream stream;
        load(stream, archiveBytes(sent));
        int32_t classID = 0;
        EXPECT_TRUE(stream.peekInt(classID));
        std::unique_ptr<GameCommand> command(dynamic_cast<GameCommand*>(ComponentFactory::instance().create(classID)));
        EXPECT_TRUE(command && command->reconstructComponentFromData(stream));
        command->bindToGame(&game);
        return command;
    }

    // The commands this seat queued for player 2, in order.
    std::vector<std::unique_ptr<GameCommand>> sentToPlayer2()
    {
        std::vector<std::unique_ptr<GameCommand>> sent;
        while (GameCommand* command = game.popOutgoingCommand(2))
            sent.emplace_back(command);
        return sent;
    }

    RulesTestGame game;
    int32_t archetypeID = 0;
    ScriptedMachine* machine = nullptr;
    Card* origin = nullptr;
};

class PileDiscardTest : public CardTest
{
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        mArchetypeID = addDefinition(1, "Scout")->getArchetypeID();
    }

    std::unique_ptr<DiscardSeat> seat(bool authority, int32_t deckSize, bool standalone = false)
    {
        return std::make_unique<DiscardSeat>(mJournal, authority, standalone, mArchetypeID, deckSize);
    }

    // "discard <id>;" for each reported card and "synch;" for each synch
    // point.
    static std::string kindsOf(const std::vector<std::unique_ptr<GameCommand>>& commands)
    {
        std::string kinds;
        for (const auto& command : commands) {
            if (const auto* discard = dynamic_cast<const GameCommand_DiscardCard*>(command.get()))
                kinds += "discard " + std::to_string(discard->getCardID()) + ";";
            else if (dynamic_cast<const GameCommand_SynchPoint*>(command.get()))
                kinds += "synch;";
            else
                kinds += "other;";
        }
        return kinds;
    }

    int32_t mArchetypeID = 0;
    Journal mJournal;
};

} // namespace

// The authority discards from the top, one card a step, reports each card
// and closes each step with a synch point; it hands back how many steps it
// took, whether or not the pile held a card for each.
TEST_F(PileDiscardTest, TheAuthorityDiscardsFromTheTopOneCardAStep)
{
    const struct {
        const char* name;
        int32_t deckSize;
        int32_t number;
        size_t discarded;
        size_t synchPoints;
        int32_t handedBack;
    } cases[] = {
        {"two of five", 5, 2, 2, 2, 2},
        {"three of two", 2, 3, 2, 3, 3},
        {"none", 3, 0, 0, 1, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto authority = seat(true, entry.deckSize);
        const std::vector<int32_t> deck = authority->idsIn(authority->drawDeck());
        {
            StackBalance balance(*authority->machine);
            authority->discard(entry.number);
            EXPECT_EQ(authority->waiting(), nullptr);
            EXPECT_EQ(authority->handedBack(), entry.handedBack);
        }
        const std::vector<int32_t> top(deck.begin(), deck.begin() + entry.discarded);
        EXPECT_EQ(authority->idsIn(authority->discardPile()), top);
        std::string expected;
        for (size_t step = 0; step < entry.synchPoints; ++step)
            expected += (step < top.size() ? "discard " + std::to_string(top[step]) + ";" : "") + "synch;";
        const auto sent = authority->sentToPlayer2();
        EXPECT_EQ(kindsOf(sent), expected);
        for (const auto& command : sent) {
            if (const auto* report = dynamic_cast<const GameCommand_DiscardCard*>(command.get())) {
                EXPECT_EQ(report->getPlayerID(), 1);
                EXPECT_FALSE(report->getCostEffect());
            }
        }
    }
}

TEST_F(PileDiscardTest, TheAuthoritysDiscardsPayTheCost)
{
    auto authority = seat(true, 4);
    const std::vector<int32_t> deck = authority->idsIn(authority->drawDeck());
    std::vector<std::vector<int32_t>> noted;
    authority->machine->pushReturnValueMap(authority->parameters(2, kDrawDeckPlayArea, false, true));
    authority->machine->pushState(new CostNotingDiscard(authority->machine, noted));
    EXPECT_EQ(authority->handedBack(), 2);
    EXPECT_EQ(noted, (std::vector<std::vector<int32_t>>{{deck[0]}, {deck[0], deck[1]}}));
    int reports = 0;
    for (const auto& command : authority->sentToPlayer2()) {
        if (const auto* report = dynamic_cast<const GameCommand_DiscardCard*>(command.get())) {
            EXPECT_TRUE(report->getCostEffect());
            ++reports;
        }
    }
    EXPECT_EQ(reports, 2);
}

// In a standalone game the authority is the only seat: the discard ends
// within the push, and nothing waits for a message.
TEST_F(PileDiscardTest, AStandaloneDiscardEndsWithoutWaiting)
{
    auto authority = seat(true, 4, true);
    StackBalance balance(*authority->machine);
    authority->discard(3, kDrawDeckPlayArea, true);
    EXPECT_EQ(authority->waiting(), nullptr);
    EXPECT_EQ(authority->handedBack(), 3);
    EXPECT_EQ(authority->idsIn(authority->discardPile()).size(), 3u);
    EXPECT_EQ(authority->idsIn(authority->drawDeck()).size(), 1u);
    EXPECT_EQ(authority->game.popOutgoingCommand(2), nullptr);
}

// A random discard leaves the card whose rule discards out while the pile
// has more cards than are asked for; otherwise that card may go too.
TEST_F(PileDiscardTest, ARandomDiscardSparesTheDiscardingCardWhileItCan)
{
    auto authority = seat(true, 0, true);
    PilePlayArea* hand = authority->hand();
    authority->addCard(hand);
    authority->addCard(hand);
    std::vector<int32_t> chosen;
    for (int32_t round = 0; round < 20; ++round) {
        authority->discard(1, kHandPlayArea, true);
        EXPECT_EQ(authority->handedBack(), 1);
        const CardList discarded = authority->cardsIn(authority->discardPile());
        ASSERT_EQ(discarded.size(), 1u);
        EXPECT_NE(discarded.front(), authority->origin);
        chosen.push_back(discarded.front()->getElementID());
        discarded.front()->moveTo(hand, kPlayAreaContainmentType);
    }
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(std::unique(chosen.begin(), chosen.end()) - chosen.begin(), 2) << "both other cards are chosen";

    authority->discard(3, kHandPlayArea, true);
    EXPECT_EQ(authority->handedBack(), 3);
    EXPECT_TRUE(authority->cardsIn(hand).empty());
}

// The mirror discards nothing itself: it applies the authority's reports,
// counts the synch points and ends with the authority's count and piles.
TEST_F(PileDiscardTest, TheMirrorAppliesTheAuthoritysDiscardsStepByStep)
{
    auto authority = seat(true, 5);
    auto mirror = seat(false, 5);
    authority->discard(3, kDrawDeckPlayArea, true, true);
    EXPECT_EQ(authority->handedBack(), 3);
    const auto sent = authority->sentToPlayer2();
    std::string expected;
    for (int32_t cardID : authority->idsIn(authority->discardPile()))
        expected += "discard " + std::to_string(cardID) + ";synch;";
    ASSERT_EQ(kindsOf(sent), expected);

    StackBalance balance(*mirror->machine);
    mirror->discard(3, kDrawDeckPlayArea, true, true);
    ASSERT_NE(mirror->waiting(), nullptr);
    EXPECT_TRUE(mirror->cardsIn(mirror->discardPile()).empty());
    for (size_t index = 0; index < sent.size(); ++index) {
        ASSERT_NE(mirror->waiting(), nullptr) << index;
        EXPECT_TRUE(mirror->received(*sent[index])->execute()) << index;
        if (index == 0) {
            CardList costCards;
            mirror->machine->getCurrentEnvironment()->getCostCards(costCards);
            EXPECT_EQ(DiscardSeat::idsOf(costCards), mirror->idsIn(mirror->discardPile()));
        }
    }
    EXPECT_EQ(mirror->waiting(), nullptr);
    EXPECT_EQ(mirror->handedBack(), 3);
    EXPECT_EQ(mirror->idsIn(mirror->discardPile()), authority->idsIn(authority->discardPile()));
    EXPECT_EQ(mirror->idsIn(mirror->drawDeck()), authority->idsIn(authority->drawDeck()));
    EXPECT_FALSE(mirror->game.isGameOver());
}

// A reported discard of a card outside the pile, or of more cards than were
// asked for, is not applied: the card stays where it is, and the report is
// the sender's error, which ends the mirror's game.
TEST_F(PileDiscardTest, TheMirrorRefusesADiscardThatDoesNotFit)
{
    const struct {
        const char* name;
        int32_t number;
        bool fromHand;
        int32_t alreadyReported;
        const char* line;
    } cases[] = {
        {"not in the pile", 2, true, 0, "not a card of pile 6."},
        {"one too many", 1, false, 1, "1 of 1 cards discarded already."},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto mirror = seat(false, 3);
        mirror->discard(entry.number);
        const CardList deck = mirror->cardsIn(mirror->drawDeck());
        for (int32_t index = 0; index < entry.alreadyReported; ++index)
            EXPECT_TRUE(mirror->reportOf(deck[index])->execute());
        Card* card = entry.fromHand ? mirror->origin : deck.back();
        PlayElement* before = card->getContainingElement();
        EXPECT_FALSE(mirror->reportOf(card)->execute());
        EXPECT_EQ(card->getContainingElement(), before);
        ASSERT_NE(mirror->waiting(), nullptr);
        EXPECT_EQ(mirror->waiting()->getCardsDiscarded(), entry.alreadyReported);
        EXPECT_NE(mirror->game.generalLog().find(entry.line), std::string::npos);
        EXPECT_NE(mLogs.read("hv_error.log").find("discardCard refused! playerid: 1"), std::string::npos);
        EXPECT_TRUE(mirror->game.isGameOver());
    }
}

// The authority chooses its own cards: a report reaching it is refused.
TEST_F(PileDiscardTest, TheAuthorityTakesNoReportedDiscard)
{
    auto mirror = seat(false, 3);
    mirror->discard(1);
    ASSERT_NE(mirror->waiting(), nullptr);
    mirror->game.setServerMode(true);
    EXPECT_FALSE(mirror->waiting()->takeReportedDiscard(1, mirror->cardsIn(mirror->drawDeck()).front()->getElementID()));
    EXPECT_EQ(mirror->waiting()->getCardsDiscarded(), 0);
    EXPECT_NE(mirror->game.generalLog().find("this side chooses the cards."), std::string::npos);
    mirror->machine->clearStates();
}

// Version 2: the cancellable part, then player, origin card, reason, number,
// pile, random and cost flags, the event and the chosen cards; the step
// count is not stored.
TEST_F(PileDiscardTest, AStoredDiscardKeepsItsParametersAndChoice)
{
    auto mirror = seat(false, 3);
    mirror->discard(2, kDrawDeckPlayArea, true, true);
    DiscardCardState* state = mirror->waiting();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(mirror->reportOf(mirror->cardsIn(mirror->drawDeck()).front())->execute());
    EXPECT_TRUE(mirror->received(GameCommand_SynchPoint(&mirror->game))->execute());
    EXPECT_EQ(state->getNextCard(), 1);

    const std::vector<uint8_t> bytes = archiveBytes(*state);
    BinaryStream cancellable;
    state->CancellableStateMachineState::convertComponentToData(cancellable);
    BinaryStream origin;
    origin.writeInt(mirror->origin->getElementID());
    std::vector<uint8_t> expected{0x2A, 0x14, 0x02};
    for (const std::vector<uint8_t>& part : {bytesOf(cancellable), std::vector<uint8_t>{0x01}, bytesOf(origin),
                                             std::vector<uint8_t>{0x01, 0x02, 0x06, 0x01, 0x01, 0x00, 0x00}})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(bytes, expected);

    // A stored choice of cards 5 and 9.
    std::vector<uint8_t> chosen(bytes.begin(), bytes.end() - 1);
    chosen.insert(chosen.end(), {0x02, 0x05, 0x09});
    bool read = false;
    std::vector<uint8_t> rewritten;
    auto restored = readStoredState<DiscardCardState>(mirror->machine, DiscardCardState::kClassID, chosen, read,
                                                      &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(rewritten, chosen);
    EXPECT_EQ(restored->getOriginCardID(), mirror->origin->getElementID());
    EXPECT_EQ(restored->getNumCards(), 2);
    EXPECT_EQ(restored->getPlayArea(), kDrawDeckPlayArea);
    EXPECT_TRUE(restored->getRandom());
    EXPECT_TRUE(restored->getCostEffect());
    EXPECT_EQ(restored->getCardIDs(), (IntegerList{5, 9}));
    EXPECT_EQ(restored->getNextCard(), 0);
    readStoredState<DiscardCardState>(mirror->machine, DiscardCardState::kClassID,
                                      std::vector<uint8_t>(chosen.begin(), chosen.end() - 1), read);
    EXPECT_FALSE(read);
    mirror->machine->clearStates();
}

TEST_F(PileDiscardTest, APileDiscardCommandPushesTheDiscardState)
{
    auto mirror = seat(false, 0);
    HandleResponseState responses(mirror->machine);
    std::unique_ptr<StateMachineState> created(responses.getPushClass(DiscardCardState::kClassID));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getClassID(), 330);
    EXPECT_EQ(created->getStateName(), "DiscardCardState");
}

// Each parameter must be in the map, of its type.
TEST_F(PileDiscardTest, AMissingParameterFailsItsAssertion)
{
    const struct {
        int32_t key;
        const char* expression;
    } cases[] = {
        {kPlayerReturn, "returnValueMap->hasIntegerKey(kPlayerReturn)"},
        {kNumShownReturn, "returnValueMap->hasIntegerKey(kNumShownReturn)"},
        {kRandomReturn, "returnValueMap->hasBooleanKey(kRandomReturn)"},
        {kCostModReturn, "returnValueMap->hasBooleanKey(kCostModReturn)"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.expression);
        auto mirror = seat(false, 1);
        mirror->machine->pushReturnValueMap(mirror->parameters(1, kDrawDeckPlayArea, false, false, entry.key));
        EXPECT_HV_ASSERT(mirror->machine->pushState(new DiscardCardState(mirror->machine)), entry.expression);
        mirror->machine->clearStates();
    }
}

// A card the pile keeps is neither counted nor reported, so that no mirror
// discards it; the step still ends with its synch point.
TEST_F(PileDiscardTest, ACardThatCannotBeDiscardedIsNeitherCountedNorReported)
{
    auto authority = seat(true, 0);
    auto* stuck = new StuckCard;
    stuck->addCardToGameForPlayer(&authority->game, 1);
    stuck->setArchetypeID(mArchetypeID);
    stuck->moveTo(authority->drawDeck(), kPlayAreaContainmentType);
    std::string name;
    stuck->getName(name);
    authority->game.generalLog(true);
    {
        StackBalance balance(*authority->machine);
        authority->discard(1);
        EXPECT_EQ(authority->waiting(), nullptr);
        EXPECT_EQ(authority->handedBack(), 1);
    }
    EXPECT_EQ(authority->idsIn(authority->drawDeck()), std::vector<int32_t>{stuck->getElementID()});
    EXPECT_TRUE(authority->cardsIn(authority->discardPile()).empty());
    EXPECT_EQ(kindsOf(authority->sentToPlayer2()), "synch;");
    EXPECT_NE(authority->game.generalLog().find("DiscardCardState could not discard " + name + "."), std::string::npos);
}
