#include "common/all/componentfactory.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/containmenttype.h"
#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/node/macronode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "rules/game/gameclassfactories.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "testsupport/waitingstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The records of the seats' match: ships of set 1, the racial card of race
// 20017 (card 579 of set 100) and a deck for each seat.
constexpr int32_t kRace = 20017;
const std::vector<std::string> kDeckIDs = {"first", "second"};
// The display of a seat joining the table, its race text fifth.
constexpr int32_t kAddPlayerDisplay = 102;

void writeMatchRecords()
{
    MatchRecords records;
    const auto ship = [&records](int32_t number, const char* title) {
        return records.define(
            1, number, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}, {Card::kTitleKey, stringValue(title)}});
    };
    const int32_t scout = ship(31, "Scout");
    const int32_t cruiser = ship(32, "Cruiser");
    records.define(100, 579, {{Card::kTitleKey, stringValue("Vanguard")}});
    records.addDeck(kDeckIDs[0], kRace, {scout, scout, cruiser});
    records.addDeck(kDeckIDs[1], kRace, {cruiser, scout});
    ASSERT_EQ(records.write(), "");
}

// Both seats' games dealt the stored decks.
void dealStoredDecks(LoopbackMatch& match)
{
    ASSERT_NO_FATAL_FAILURE(writeMatchRecords());
    ASSERT_TRUE(match.dealDecks(kDeckIDs[0], kDeckIDs[1]));
}

class LoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        ASSERT_NO_FATAL_FAILURE(dealStoredDecks(mMatch));
        mMatch.startTurn(1);
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }

    // A waiting state, and over it the commands' run: one dummy
    // event per id.
    static void runDummyEvents(VXGame& game, const std::vector<int32_t>& eventIDs)
    {
        StateMachine* machine = machineOf(game);
        machine->pushState(new WaitingState(machine));
        EvaluationEnvironment environment;
        environment.setGame(&game);
        CommandObjectList commands;
        for (const int32_t eventID : eventIDs) {
            auto* command = new CommandObject_DummyEvent(&environment);
            command->setEmittedEvent(eventID);
            commands.push_back(command);
        }
        HandleResponseState* running = machine->createHandleResponseState();
        running->setCommands(commands);
        machine->pushState(running);
    }

    TemporaryDataDirectory mData;
    LoopbackMatch mMatch;
};

// The seats read the same records from the files: the authority binds its
// cards to the stored definitions, the client knows none of them, and both
// name the race by the stored racial card.
TEST_F(LoopbackTest, BothSeatsDealTheStoredDecks)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        std::vector<std::string> races;
        for (const DisplayAction* shown : game->getDisplayActions()) {
            if (shown->getType() == kAddPlayerDisplay)
                races.push_back(shown->getArg(4).getValueAsString());
        }
        EXPECT_EQ(races, (std::vector<std::string>{"vanguard", "vanguard"}));
        CardList cards;
        game->getPlayer(1)->getPlayArea()->getDrawDeck()->collectAllCards(cards);
        std::multiset<std::string> titles;
        for (Card* card : cards) {
            std::string title;
            titles.insert(card->getName(title));
        }
        const std::multiset<std::string> expected = game == &mMatch.authority()
                                                        ? std::multiset<std::string>{"Scout", "Scout", "Cruiser"}
                                                        : std::multiset<std::string>{"a card", "a card", "a card"};
        EXPECT_EQ(titles, expected);
    }
    EXPECT_EQ(mMatch.firstDifference(), "");
}

// The authority ends each event's emission at once and sends its synch
// point; the client waits in each emission until that synch point arrives.
TEST_F(LoopbackTest, DummyEventsRunOnBothSeatsTheClientWaitingForTheAuthoritysSynchPoints)
{
    StackBalance authorityBalance(*machineOf(mMatch.authority()));
    StackBalance clientBalance(*machineOf(mMatch.client()));
    runDummyEvents(mMatch.authority(), {20082, 20083});
    runDummyEvents(mMatch.client(), {20082, 20083});
    EXPECT_EQ(machineOf(mMatch.authority())->getStateCount(), 1u);
    StateMachine* client = machineOf(mMatch.client());
    ASSERT_EQ(client->getStateCount(), 3u);
    auto* waiting = dynamic_cast<VXProcessEventEmissionState*>(client->getCurrentState());
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getEventID(), 20082);
    EXPECT_NE(mMatch.firstDifference(), "");

    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), 2);
    EXPECT_EQ(mMatch.firstDifference(), "");
    EXPECT_EQ(client->getCurrentState()->getClassID(), WaitingState::kClassID);
    // The run's results were handed down to the combat phase.
    for (StateMachine* machine : {machineOf(mMatch.authority()), client}) {
        EXPECT_EQ(machine->getReturnValueMapCount(), 1u);
        machine->clearStates();
        machine->clearReturnValueMaps();
    }
}

// A synch point that ends the client's emission makes the client answer with
// nothing, so the exchange ends; a client that keeps answering would hit the
// bound instead of hanging.
TEST_F(LoopbackTest, TheExchangeEndsWhenBothGamesAreQuiet)
{
    EXPECT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), 0);
}

// Also a card that stays in its pile is compared.
TEST_F(LoopbackTest, ACardChangedOnTheClientIsReported)
{
    EXPECT_EQ(mMatch.firstDifference(), "");
    CardList cards;
    mMatch.client().getPlayer(1)->getPlayArea()->getDrawDeck()->collectAllCards(cards);
    ASSERT_EQ(cards.size(), 3u);
    const auto reported = [this](const std::string& named) {
        const std::string difference = mMatch.firstDifference();
        EXPECT_EQ(difference.rfind(named, 0), 0u) << difference;
    };
    // Handed to the other seat in the pile.
    cards.back()->setPlayerID(2);
    reported("card " + std::to_string(cards.back()->getElementID()) + " owner: authority 1, client 2");
    cards.back()->setPlayerID(1);
    EXPECT_EQ(mMatch.firstDifference(), "");
    // Over to the other seat: the pile, of a lower id, no longer holds it.
    PlayElement* pile = cards.front()->getContainingElement();
    cards.front()->moveTo(mMatch.client().getPlayer(2)->getHolderCard(), kPlayAreaContainmentType);
    reported("PilePlayArea " + std::to_string(pile->getElementID()) + " archive: ");
    ASSERT_LT(pile->getElementID(), cards.front()->getElementID());
}

// One change on the client's side in what the seats must agree on beyond
// the cards' places: the difference names it, and putting it back makes the
// seats alike again.
TEST_F(LoopbackTest, AChangeOnOneSeatIsNamed)
{
    const int32_t shipID = mMatch.addCard(1, 1000031, true);
    mMatch.setProperty(shipID, VXCard::kHullCurrentKey, integerValue(5));
    ASSERT_EQ(mMatch.firstDifference(), "");
    VXGame& client = mMatch.client();
    PlayElement* ship = client.getPlayElement(shipID);
    const std::string hull = "card " + std::to_string(shipID) + " property " + std::to_string(VXCard::kHullCurrentKey);
    const std::string holder = "card " + std::to_string(client.getPlayer(2)->getHolderCard()->getElementID())
                               + " property " + std::to_string(LoopbackMatch::kPowerGoalKey);
    const uint32_t drawn = client.getRandomSource()->getDrawCount();
    const struct
    {
        std::function<void()> change;
        std::function<void()> undo;
        std::string named;
    } cases[] = {
        {[&] { ship->setProperty(VXCard::kHullCurrentKey, integerValue(4)); },
         [&] { ship->setProperty(VXCard::kHullCurrentKey, integerValue(5)); }, hull + ": authority 5, client 4"},
        {[&] { client.getPlayer(2)->getHolderCard()->setProperty(LoopbackMatch::kPowerGoalKey, integerValue(7)); },
         [&] { client.getPlayer(2)->getHolderCard()->removeProperty(LoopbackMatch::kPowerGoalKey); },
         holder + ": authority none, client 7"},
        {[&] { client.setGameOption("fog", 1); }, [&] { mMatch.authority().setGameOption("fog", 1); },
         "game options: authority , client fog:1 "},
        {[&] { client.setEffectDuration(-3, 2); }, [&] { client.getEffectDurationMap().erase(-3); },
         "effect durations: authority , client -3:2 "},
        {[&] {
             mMatch.setRandomPositionCompared(true);
             client.getRandomSource()->next32();
         },
         [&] {
             mMatch.authority().getRandomSource()->next32();
             mMatch.setRandomPositionCompared(false);
         },
         "random source position: authority " + std::to_string(drawn) + ", client " + std::to_string(drawn + 1)},
        {[&] { client.seedRandomSource(7); },
         [&] {
             for (VXGame* game : {&mMatch.authority(), &client})
                 game->seedRandomSource(LoopbackMatch::kRandomSeed);
         },
         "random source: authority " + std::to_string(LoopbackMatch::kRandomSeed) + ", client 7"},
    };
    for (const auto& each : cases) {
        each.change();
        const std::string difference = mMatch.firstDifference();
        EXPECT_EQ(difference.substr(0, each.named.size()), each.named) << difference;
        each.undo();
        EXPECT_EQ(mMatch.firstDifference(), "") << "after undoing " << each.named;
    }
}

// What one seat keeps for itself while it plans is not compared: the
// planning values of its planets and the queued plays of its cards, which
// only the seat that validated the orders records.
TEST_F(LoopbackTest, WhatASeatKeepsWhileItPlansIsNotCompared)
{
    const int32_t shipID = mMatch.addCard(1, 1000031, true);
    auto* ship = dynamic_cast<VXCard*>(mMatch.authority().getPlayElement(shipID));
    ASSERT_NE(ship, nullptr);
    ship->addQueuedAction(Card::kDefaultPlayActionID, shipID);
    ship->setProperty(VXCard::kPlanningBuildPointsKey, integerValue(3));
    EXPECT_EQ(mMatch.firstDifference(), "");
    ship->setProperty(VXCard::kHullCurrentKey, integerValue(2));
    EXPECT_NE(mMatch.firstDifference(), "") << "the card is still compared";
}

// A saved value that shares a rule's tree is read back owning it, and says
// so when the restored match is saved: that word alone may differ between
// the saved and the restored bytes. A list's elements saved as copies, or a
// changed value, are named by their first byte.
TEST_F(LoopbackTest, ARestoredMatchSavesTheSameBytesButForTheTreesItNowOwns)
{
    const auto bytesAndRestored = [](const ValueData& value) {
        BinaryStream saved;
        value.convertComponentToData(saved);
        ValueData restored;
        EXPECT_TRUE(restored.reconstructComponentFromData(saved));
        BinaryStream again;
        restored.convertComponentToData(again);
        return std::pair{bytesOf(saved), bytesOf(again)};
    };
    const std::unique_ptr<ValueData> tree = treeValueOf(MacroNode());
    const ValueData sharedTree(*tree);
    const auto [treeSaved, treeRestored] = bytesAndRestored(sharedTree);
    ASSERT_NE(treeSaved, treeRestored);
    EXPECT_EQ(LoopbackMatch::firstOtherByte(treeSaved, treeRestored), LoopbackMatch::kSameBytes);

    ValueData list;
    list.ensureValueDataList();
    list.getValueAsValueDataList().push_back(std::make_unique<ValueData>(integerValue(5)));
    const ValueData copiedList(list);
    const auto [listSaved, listRestored] = bytesAndRestored(copiedList);
    EXPECT_NE(LoopbackMatch::firstOtherByte(listSaved, listRestored), LoopbackMatch::kSameBytes);

    const std::vector<uint8_t> five = bytesAndRestored(integerValue(5)).first;
    const std::vector<uint8_t> six = bytesAndRestored(integerValue(6)).first;
    EXPECT_EQ(LoopbackMatch::firstOtherByte(five, six), five.size() - 1);
    EXPECT_EQ(LoopbackMatch::firstOtherByte(five, joinedBytes(five, {0})), five.size());
}

// A message that every game answers with the same message to every seat.
class EchoCommand : public GameCommand
{
public:
    static constexpr int32_t kClassID = 9990;

    EchoCommand() = default;
    explicit EchoCommand(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "EchoCommand"; }
    NetworkCommand* clone() const override { return cloneOnGame<EchoCommand>(); }
    bool execute() override
    {
        GameCommand::execute();
        requireGame()->sendGameCommand(0, new EchoCommand(requireGame()));
        return true;
    }
};

TEST_F(LoopbackTest, AMessageLoopEndsAtTheBoundOfDeliveries)
{
    ComponentFactory::registerPersistentClass<EchoCommand>();
    mMatch.authority().sendGameCommand(0, new EchoCommand(&mMatch.authority()));
    EXPECT_FALSE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), LoopbackMatch::kMaxDeliveries + 1);
    // Nothing is left queued.
    EXPECT_TRUE(mMatch.deliverAll());
}

// A message that asks for nothing in return.
class QuietCommand : public GameCommand
{
public:
    static constexpr int32_t kClassID = 9991;

    QuietCommand() = default;
    explicit QuietCommand(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "QuietCommand"; }
    NetworkCommand* clone() const override { return cloneOnGame<QuietCommand>(); }
};

// A long match delivers more messages than the bound in all, but no single
// exchange does: the bound counts the deliveries of one exchange.
TEST_F(LoopbackTest, TheBoundOfDeliveriesHoldsForEachExchangeNotForTheWholeMatch)
{
    ComponentFactory::registerPersistentClass<QuietCommand>();
    constexpr int kPerExchange = LoopbackMatch::kMaxDeliveries / 2 + 1;
    for (int exchange = 0; exchange < 3; ++exchange) {
        for (int sent = 0; sent < kPerExchange; ++sent)
            mMatch.authority().sendGameCommand(0, new QuietCommand(&mMatch.authority()));
        EXPECT_TRUE(mMatch.deliverAll()) << exchange;
    }
    EXPECT_EQ(mMatch.getDeliveries(), 3 * kPerExchange);
}

// Each seat ends in turn the phase it waits in while that phase has no steps
// yet; the begin-turn, draw, end-of-turn and cleanup phases and the victory
// check run by themselves, the client's behind the authority's synch points,
// and nobody loses; movement, bombing (there is no war), combat with no
// contested system, conquest, production and destiny, whose events nothing
// answers, run through on their own. The seats exchange what they send after
// each end.
TEST(LoopbackMatchTest, AGameRunsIntoItsSecondTurnWithoutADifference)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    TemporaryDataDirectory data;
    setTestNetworkDefaults();
    LoopbackMatch match;
    ASSERT_NO_FATAL_FAILURE(dealStoredDecks(match));
    for (VXGame* game : {&match.authority(), &match.client()})
        ASSERT_TRUE(game->advanceTurn());
    match.giveStandings();
    ASSERT_TRUE(match.deliverAll());
    EXPECT_EQ(match.firstDifference(), "");
    std::vector<int32_t> phases;
    for (int ended = 0; ended < 40 && match.authority().getTurnNumber() < 2; ++ended) {
        phases.push_back(match.authority().getCurrentTurn()->getCurrentPhase());
        for (VXGame* game : {&match.authority(), &match.client()})
            game->getCurrentTurn()->getCurrentStateMachine()->popState();
        ASSERT_TRUE(match.deliverAll());
        ASSERT_EQ(match.firstDifference(), "") << "after phase " << phases.back();
    }
    // Ending the planning orders ends the planning phase; deploy, with no
    // orders, and the rest of the turn run through on their own.
    EXPECT_EQ(phases, (std::vector<int32_t>{41, 20040}));
    EXPECT_EQ(match.client().getTurnNumber(), 2);
    for (VXGame* game : {&match.authority(), &match.client()})
        EXPECT_EQ(game->getCurrentTurn()->getCurrentPhase(), 20040);
}

TEST(LoopbackMatchTest, TheProcessWideGameStateIsLeftAsItWasFound)
{
    Game* before = Game::getCurrentGame();
    {
        LoopbackMatch match;
        EXPECT_EQ(Game::findGame(LoopbackMatch::kAuthorityGameID), &match.authority());
        EXPECT_EQ(Game::findGame(LoopbackMatch::kClientGameID), &match.client());
        EXPECT_EQ(Game::getCurrentGame(), before);
    }
    EXPECT_EQ(Game::getCurrentGame(), before);
    EXPECT_EQ(Game::findGame(LoopbackMatch::kAuthorityGameID), before);
}

} // namespace
