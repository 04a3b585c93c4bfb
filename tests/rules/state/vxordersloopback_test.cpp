#include "common/game/containmenttype.h"
#include "common/game/card.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/game/vxfleet.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/computerseat.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kOrdersRace = 20017;
constexpr int32_t kScoutCostKey = 20721;
constexpr int32_t kStandardUnitKeyword = 20080;
constexpr int32_t kScoutUnitClass = 20031;
constexpr int32_t kOrdersUnitClassKey = 105;
constexpr int32_t kOrdersZapType = 20016;

// Each seat's deck of scouts, which are the race's standard scout too, a
// flare to play, and the main play action.
void writeOrdersRecords(int32_t& flare, int32_t& scout)
{
    MatchRecords records;
    scout = records.define(1, 41,
                           {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                            {Card::kTitleKey, stringValue("Scout")},
                            {Card::kKeywordsKey, integerListValue({kStandardUnitKeyword})},
                            {kOrdersUnitClassKey, integerValue(kScoutUnitClass)},
                            {VXPlayer::kRaceKey, integerValue(kOrdersRace)}});
    records.define(100, 579, {{Card::kTitleKey, stringValue("Vanguard")}});
    flare = records.define(1, 42,
                           {{Card::kCardTypeKey, integerValue(kOrdersZapType)}, {Card::kTitleKey, stringValue("Flare")}});
    VXAction& play = records.addAction(Card::kDefaultPlayActionID);
    play.setActionType(1);
    play.setDefaultAction(true);
    records.addDeck("first", kOrdersRace, {scout, scout});
    records.addDeck("second", kOrdersRace, {scout});
    ASSERT_EQ(records.write(), "");
}

// The seat's homeworld, on both games an industrial planet of the seat held
// by its holder card, with 8 build points and scouts at 3.
VXCard* homeworldOf(VXGame& game, int32_t seat)
{
    Card* holder = game.getPlayer(seat)->getHolderCard();
    return dynamic_cast<VXCard*>(game.getPlayElement(holder->getIntegerProperty(VXCard::kHomePlanetKey)));
}

void makeIndustrial(VXGame& game, int32_t seat)
{
    VXCard* homeworld = homeworldOf(game, seat);
    Card* holder = game.getPlayer(seat)->getHolderCard();
    homeworld->moveTo(holder, kBorneContainmentType);
    homeworld->setInPlay(true);
    homeworld->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
    homeworld->setProperty(VXCard::kControllerKey, integerValue(holder->getElementID()));
    homeworld->setProperty(VXCard::kBuildPointsKey, integerValue(8));
    homeworld->setProperty(kScoutCostKey, integerValue(3));
}

VXSimultaneousQueuedPlayState* ordersOf(VXGame& game)
{
    return dynamic_cast<VXSimultaneousQueuedPlayState*>(
        game.getCurrentTurn()->getCurrentStateMachine()->getCurrentState());
}

// Both games in turn 1's planning orders, each seat with an industrial
// homeworld, on the records written first.
void startPlanning(LoopbackMatch& match, int32_t& flare, int32_t& scout)
{
    ASSERT_NO_FATAL_FAILURE(writeOrdersRecords(flare, scout));
    ASSERT_TRUE(match.dealDecks("first", "second"));
    for (VXGame* game : {&match.authority(), &match.client()}) {
        ASSERT_TRUE(game->advanceTurn());
        game->setMatchID(game->getGameID());
        game->setLoggingEnabled(true);
        game->setGeneralLogEnabled(true);
    }
    match.giveStandings();
    for (VXGame* game : {&match.authority(), &match.client()}) {
        makeIndustrial(*game, 1);
        makeIndustrial(*game, 2);
    }
    ASSERT_TRUE(match.deliverAll());
    // The start of the game has no steps of its own yet.
    for (VXGame* game : {&match.authority(), &match.client()})
        game->getCurrentTurn()->getCurrentStateMachine()->popState();
    ASSERT_TRUE(match.deliverAll());
    // Each seat's board reports the planning phase.
    ASSERT_TRUE(reachPlanningSynchPoint(match.authority(), LoopbackMatch::kAuthoritySeat));
    ASSERT_TRUE(reachPlanningSynchPoint(match.client(), LoopbackMatch::kClientSeat));
    ASSERT_TRUE(match.deliverAll());
    ASSERT_EQ(match.firstDifference(), "");
    ASSERT_NE(ordersOf(match.authority()), nullptr);
    ASSERT_NE(ordersOf(match.client()), nullptr);
}

// Player's order to build scouts at the element, on the game.
QueuedCommand* scoutOrder(VXGame& game, int32_t playerID, int32_t elementID, int32_t scouts)
{
    auto* order = new QueuedCommand_ChangeProduction;
    order->setGame(&game);
    order->setPlayerID(playerID);
    order->setParameters(elementID, QueuedCommand_ChangeProduction::kBuildQueueScout, scouts);
    return order;
}

// The general log of the game so far, forgotten.
std::string takeLog(const TemporaryDataDirectory& data, const VXGame& game)
{
    QFile file(QString::fromStdString(data.path()) + QString("/hv_general_%1.log").arg(game.getMatchID()));
    std::string text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll().toStdString();
    file.remove();
    return text;
}

size_t countOf(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t found = text.find(line); found != std::string::npos; found = text.find(line, found + 1))
        ++count;
    return count;
}

// Both games in turn 1's planning orders, on a data directory of the test's
// own; the records' flare and scout.
class OrdersLoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        mData.emplace();
        setTestNetworkDefaults();
        mMatch.emplace();
        ASSERT_NO_FATAL_FAILURE(startPlanning(*mMatch, mFlare, mScout));
    }

    // Seat 2's units, on both games, in play at its homeworld in one fleet
    // of the seat; the fleet's id.
    int32_t fleetOfTwo(int32_t unit, int32_t companion)
    {
        int32_t firstFleet = 0;
        for (VXGame* game : {&mMatch->authority(), &mMatch->client()}) {
            const int32_t holderID = game->getPlayer(2)->getHolderCard()->getElementID();
            for (int32_t id : {unit, companion}) {
                PlayElement* card = game->getPlayElement(id);
                card->moveTo(homeworldOf(*game, 2), kBorneContainmentType);
                card->setProperty(VXCard::kControllerKey, integerValue(holderID));
            }
            const int32_t fleetID = game->addEnittyToNewFleet(dynamic_cast<VXCard*>(game->getPlayElement(unit)),
                                                              homeworldOf(*game, 2), 2, false);
            auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID));
            EXPECT_NE(fleet, nullptr);
            if (fleet)
                fleet->addEntity(dynamic_cast<VXCard*>(game->getPlayElement(companion)));
            EXPECT_TRUE(firstFleet == 0 || fleetID == firstFleet);
            firstFleet = fleetID;
        }
        EXPECT_EQ(mMatch->firstDifference(), "");
        return firstFleet;
    }
    // The breakthrough's empty lists, then Done, on both seats.
    void finishPlanning()
    {
        VXGame& authority = mMatch->authority();
        VXGame& client = mMatch->client();
        EXPECT_TRUE(client.listItemSelected(2, 0, 0, true));
        EXPECT_TRUE(authority.listItemSelected(1, 0, 0, true));
        EXPECT_TRUE(client.buttonPressedWithText(2, 1, ""));
        EXPECT_TRUE(authority.buttonPressed(1, 1, false));
        ASSERT_TRUE(mMatch->deliverAll());
    }

    std::optional<TemporaryDataDirectory> mData;
    std::optional<LoopbackMatch> mMatch;
    int32_t mFlare = 0;
    int32_t mScout = 0;
};

// Both seats plan: the client's card play, production change and Done
// travel to the authority, seat 1 orders as the authority's input; the
// authority's orders reach the client once before the deploy phase, and both
// build the same units and resolve the same play. A foreign or malformed
// order from the client changes nothing.
TEST_F(OrdersLoopbackTest, BothSeatsDeployTheSameOrdersWithoutADifference)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    const int32_t home1 = homeworldOf(authority, 1)->getElementID();
    const int32_t home2 = homeworldOf(authority, 2)->getElementID();

    // Seat 2 plays a flare of its hand on its client: the play is queued.
    const int32_t played = mMatch->addCard(2, mFlare, true);
    EXPECT_TRUE(client.actionPlayed(2, played, Card::kDefaultPlayActionID, 0, false, false));

    // Seat 2 plans on its client; seat 1's order comes in as input of the
    // authority, whose own interface gives none.
    EXPECT_TRUE(client.changeProduction(2, home2, QueuedCommand_ChangeProduction::kBuildQueueScout, 2));
    EXPECT_TRUE(authority.changeProduction(1, home1, QueuedCommand_ChangeProduction::kBuildQueueScout, 1));
    EXPECT_TRUE(ordersOf(authority)->getQueuedCommands().empty());
    EXPECT_TRUE(authority.receiveQueuedCommand(1, scoutOrder(authority, 1, home1, 1)));
    // The client also sends an order in seat 1's name and one for no planet.
    for (QueuedCommand* bad : {scoutOrder(client, 1, home1, 2), scoutOrder(client, 2, 99999, 1)}) {
        auto* command = new VXGameCommand_QueuedCommand(&client);
        command->setPlayerID(2);
        command->setQueuedCommand(bad);
        client.sendGameCommand(2, command);
    }
    ASSERT_TRUE(mMatch->deliverAll());
    const auto& planned = ordersOf(authority)->getQueuedCommands();
    ASSERT_EQ(planned.size(), 2u);
    ASSERT_EQ(planned.at(1).size(), 1u);
    ASSERT_EQ(planned.at(2).size(), 2u);
    EXPECT_NE(dynamic_cast<QueuedCommand_PlayCard*>(planned.at(2).front()), nullptr);
    for (VXGame* game : {&authority, &client}) {
        EXPECT_EQ(game->getPlayElement(played)->getContainingElement(), game->getPlayer(2)->getPlayArea()->getHand())
            << "a queued play waits for the deploy phase";
    }
    const auto scoutsOf = [&planned](int32_t seat) {
        const IntIntMap& values = planned.at(seat).back()->getValue().getValueAsIntIntMap();
        return values.at(QueuedCommand_ChangeProduction::kNumberKey);
    };
    EXPECT_EQ(scoutsOf(2), 2);
    EXPECT_EQ(scoutsOf(1), 1);
    EXPECT_EQ(countOf(takeLog(*mData, authority), "queuedcommand failed validation!"), 1u);

    // Turn 1 brings a breakthrough; without knowledge each seat answers its
    // empty research list with 0, which reaches the other game once.
    EXPECT_TRUE(client.listItemSelected(2, 0, 0, true));
    EXPECT_TRUE(authority.listItemSelected(1, 0, 0, true));
    ASSERT_TRUE(mMatch->deliverAll());
    for (VXGame* game : {&authority, &client}) {
        EXPECT_TRUE(ordersOf(*game)->haveAllChoicesForPlayer(1));
        EXPECT_TRUE(ordersOf(*game)->haveAllChoicesForPlayer(2));
        EXPECT_EQ(countOf(takeLog(*mData, *game), "VXSimultaneousQueuedPlayState::processPlayerListChoice"), 2u);
    }
    // Done on the client goes to the authority, the authority's to the
    // client.
    EXPECT_TRUE(client.buttonPressedWithText(2, 1, ""));
    EXPECT_TRUE(authority.buttonPressed(1, 1, false));
    ASSERT_TRUE(mMatch->deliverAll());
    EXPECT_EQ(mMatch->firstDifference(), "");
    const std::string authorityLog = takeLog(*mData, authority);
    const std::string clientLog = takeLog(*mData, client);
    EXPECT_EQ(countOf(authorityLog, "sending queuedcomamndmap"), 1u);
    EXPECT_EQ(countOf(clientLog, "VXDeployPhaseState::synchPointReached"), 1u);
    for (VXGame* game : {&authority, &client}) {
        SCOPED_TRACE(game == &authority ? "authority" : "client");
        const std::string& log = game == &authority ? authorityLog : clientLog;
        // Each seat's planet builds its queue, seat 1's first.
        const size_t first = log.find("build queue: bomber: 0, citizen: 0, cruiser: 0, scout: 1");
        const size_t second = log.find("build queue: bomber: 0, citizen: 0, cruiser: 0, scout: 2");
        EXPECT_NE(first, std::string::npos);
        EXPECT_NE(second, std::string::npos);
        EXPECT_LT(first, second);
        // The turn went on past the deploy phase into the next one.
        EXPECT_FALSE(game->isGameOver());
        EXPECT_EQ(game->getTurnNumber(), 2);
        // The flare was played and went to its discard pile.
        EXPECT_EQ(game->getPlayElement(played)->getContainingElement(),
                  game->getPlayer(2)->getPlayArea()->getDiscardPile());
        EXPECT_EQ(homeworldOf(*game, 2)->getIntegerProperty(QueuedCommand_ChangeProduction::kBuildQueueScout), 0);
        EXPECT_EQ(homeworldOf(*game, 1)->getIntegerProperty(VXCard::kBuildPointsKey), 5);
        EXPECT_EQ(homeworldOf(*game, 2)->getIntegerProperty(VXCard::kBuildPointsKey), 2);
    }
}

} // namespace

// A unit that seat 2 moves out of its fleet of two into a new fleet on its
// client: the order goes to the authority, whose order map brings the fleets
// back, and both seats end the planning with the unit in the same new fleet.
TEST_F(OrdersLoopbackTest, AUnitMovedIntoANewFleetComesBackInTheOrderMapAlike)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    const int32_t unit = mMatch->addCard(2, mScout, false);
    const int32_t companion = mMatch->addCard(2, mScout, false);
    int32_t firstFleet = 0;
    ASSERT_NO_FATAL_FAILURE(firstFleet = fleetOfTwo(unit, companion));

    EXPECT_TRUE(client.moveEntityToFleet(2, unit, -1));
    const int32_t newFleet = client.getPlayElement(unit)->getIntegerProperty(VXCard::kFleetKey);
    EXPECT_NE(newFleet, firstFleet) << "the order applies on the client at once";
    ASSERT_TRUE(mMatch->deliverAll());
    ASSERT_EQ(ordersOf(authority)->getQueuedCommands().at(2).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(finishPlanning());

    EXPECT_EQ(mMatch->firstDifference(), "");
    for (VXGame* game : {&authority, &client}) {
        SCOPED_TRACE(game == &authority ? "authority" : "client");
        EXPECT_FALSE(game->isGameOver());
        EXPECT_EQ(game->getTurnNumber(), 2);
        EXPECT_EQ(game->getPlayElement(unit)->getIntegerProperty(VXCard::kFleetKey), newFleet);
        EXPECT_EQ(game->getPlayElement(companion)->getIntegerProperty(VXCard::kFleetKey), firstFleet);
        auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(newFleet));
        ASSERT_NE(fleet, nullptr);
        EXPECT_EQ(fleet->getLocationID(), homeworldOf(*game, 2)->getElementID());
    }
}

// A computer opponent bound to the client plays its seat as the user
// does: its research answer, its production order and its Done reach the
// authority, which then has the seat's choice and order and waits for the
// other seat alone, and both games stay alike.
TEST_F(OrdersLoopbackTest, AComputerSeatOnTheClientSendsItsAnswersAndOrders)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    const int32_t home2 = homeworldOf(client, 2)->getElementID();
    VXAIController seat;
    seat.setGame(&client);
    seat.setPlayerID(LoopbackMatch::kClientSeat);
    ASSERT_FALSE(ordersOf(authority)->haveAllChoicesForPlayer(2));
    seat.doListSelected(0, {});
    seat.giveOrder(scoutOrder(client, 2, home2, 2));
    ASSERT_TRUE(mMatch->deliverAll());
    EXPECT_TRUE(ordersOf(authority)->haveAllChoicesForPlayer(2));
    const auto& planned = ordersOf(authority)->getQueuedCommands();
    ASSERT_TRUE(planned.contains(2));
    EXPECT_EQ(planned.at(2).size(), 1u);
    EXPECT_EQ(ordersOf(client)->getQueuedCommands().at(2).size(), 1u);
    EXPECT_EQ(mMatch->firstDifference(), "");
    // A passive seat only presses Done.
    seat.doPlanningPhase();
    ASSERT_TRUE(mMatch->deliverAll());
    EXPECT_TRUE(ordersOf(authority)->isPlayerDone(2));
    EXPECT_FALSE(ordersOf(authority)->isPlayerDone(1));
}


// A computer opponent on the client that splits its fleet by the units'
// objectives sends the fleet moves to the authority as it sends its other
// orders: the authority holds them, and both seats end the planning with
// the units in the same two new fleets.
TEST_F(OrdersLoopbackTest, AComputerSeatOnTheClientSendsItsFleetMoves)
{
    VXGame& authority = mMatch->authority();
    VXGame& client = mMatch->client();
    const int32_t unit = mMatch->addCard(2, mScout, false);
    const int32_t companion = mMatch->addCard(2, mScout, false);
    int32_t firstFleet = 0;
    ASSERT_NO_FATAL_FAILURE(firstFleet = fleetOfTwo(unit, companion));
    client.getPlayElement(unit)->setTaskType(kControlTask);
    client.getPlayElement(unit)->setTaskTarget(homeworldOf(client, 1)->getElementID());
    client.getPlayElement(companion)->setTaskType(kControlTask);
    client.getPlayElement(companion)->setTaskTarget(homeworldOf(client, 2)->getElementID());
    VXAIController seat;
    seat.setGame(&client);
    seat.setPlayerID(LoopbackMatch::kClientSeat);

    seat.groupAssignedUnits();
    ASSERT_TRUE(mMatch->deliverAll());
    const auto& planned = ordersOf(authority)->getQueuedCommands();
    ASSERT_TRUE(planned.contains(2));
    EXPECT_EQ(planned.at(2).size(), 2u);
    EXPECT_EQ(ordersOf(client)->getQueuedCommands().at(2).size(), 2u);
    ASSERT_NO_FATAL_FAILURE(finishPlanning());

    EXPECT_EQ(mMatch->firstDifference(), "");
    for (VXGame* game : {&authority, &client}) {
        SCOPED_TRACE(game == &authority ? "authority" : "client");
        EXPECT_EQ(game->getTurnNumber(), 2);
        const int32_t unitFleet = game->getPlayElement(unit)->getIntegerProperty(VXCard::kFleetKey);
        const int32_t companionFleet = game->getPlayElement(companion)->getIntegerProperty(VXCard::kFleetKey);
        EXPECT_NE(unitFleet, firstFleet);
        EXPECT_NE(companionFleet, firstFleet);
        EXPECT_NE(unitFleet, companionFleet);
        EXPECT_EQ(game->getPlayElement(firstFleet), nullptr) << "the emptied fleet is gone";
        EXPECT_NE(dynamic_cast<VXFleet*>(game->getPlayElement(unitFleet)), nullptr);
        EXPECT_NE(dynamic_cast<VXFleet*>(game->getPlayElement(companionFleet)), nullptr);
    }
}

// The authority restored while its seat's research list is open shows that
// list again, as the screen that opens a restored match has it do; the
// seat's answer then finishes the planning on both seats alike.
TEST_F(OrdersLoopbackTest, ARestoredAuthorityShowsItsSeatsOpenListAgain)
{
    mMatch->authority().deleteDisplayActions();
    ASSERT_EQ(mMatch->restoreAuthority([](VXGame&) {}), "");
    int32_t dialogs = 0;
    for (const DisplayAction* action : mMatch->authority().getDisplayActions())
        dialogs += action->getType() == kTechChoiceDialog;
    EXPECT_EQ(dialogs, 1);
    ASSERT_NO_FATAL_FAILURE(finishPlanning());
    EXPECT_EQ(mMatch->firstDifference(), "");
    EXPECT_EQ(mMatch->authority().getTurnNumber(), 2);
}
