#include "common/all/binarystream.h"
#include "common/game/attributemodifier.h"
#include "common/client/displayaction.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/rules/returnvaluemap.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"
#include "rules/state/listchoices.h"
#include "rules/state/vxqueuedactionplayedstate.h"
#include "planningfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kScout = PlanningMatch::kScout;
constexpr int32_t kCitizen = PlanningMatch::kCitizen;
constexpr int32_t kProductionClass = QueuedCommand_ChangeProduction::kClassID;

using OrdersStateTest = PlanningTest;

std::unique_ptr<QueuedCommand> productionOrder(PlanningMatch& match, int32_t playerID, int32_t nodeOwner,
                                               int32_t type, int32_t number)
{
    auto order = std::make_unique<QueuedCommand_ChangeProduction>();
    order->setGame(&match.game);
    order->setPlayerID(playerID);
    order->setParameters(match.nodeID(nodeOwner), type, number);
    return order;
}

// The build types of the player's production orders, in list order.
std::vector<int32_t> productionTypes(const PlanningMatch& match, int32_t playerID)
{
    std::vector<int32_t> types;
    for (const auto& [classID, parameters] : match.listOf(playerID))
        types.push_back(classID == kProductionClass ? parameters.at(QueuedCommand_ChangeProduction::kTypeKey) : 0);
    return types;
}

int32_t countDisplayActions(VXGame& game, int32_t type)
{
    int32_t count = 0;
    for (const DisplayAction* action : game.getDisplayActions())
        count += action->getType() == type ? 1 : 0;
    return count;
}

TEST_F(OrdersStateTest, AMergedOrderMovesToTheEndOnlyWhenItsNewValuesPass)
{
    PlanningMatch match(7, mNodeArchetype);
    VXSimultaneousQueuedPlayState& orders = *match.orders;
    const int32_t node = match.nodeID(1);
    EXPECT_TRUE(orders.changeProduction(1, node, kScout, 1));
    EXPECT_TRUE(orders.changeProduction(1, node, kCitizen, 1));
    EXPECT_EQ(productionTypes(match, 1), (std::vector<int32_t>{kScout, kCitizen}));
    // 4 points left: a second scout is charged 4 and its order moves to the
    // end; a third citizen would need 4 more and is refused in place.
    EXPECT_TRUE(orders.changeProduction(1, node, kScout, 2));
    EXPECT_EQ(productionTypes(match, 1), (std::vector<int32_t>{kCitizen, kScout}));
    EXPECT_EQ(match.listOf(1).back().second.at(QueuedCommand_ChangeProduction::kNumberKey), 2);
    EXPECT_FALSE(orders.changeProduction(1, node, kCitizen, 3));
    EXPECT_EQ(productionTypes(match, 1), (std::vector<int32_t>{kCitizen, kScout}));
    // Another player's node is refused and nothing joins a list.
    EXPECT_FALSE(orders.changeProduction(1, match.nodeID(2), kScout, 1));
    EXPECT_TRUE(match.listOf(2).empty());
    EXPECT_EQ(match.listOf(1).size(), 2u);
    // The board was shown each accepted change.
    EXPECT_GE(countDisplayActions(match.game, QueuedCommand_ChangeProduction::kProductionDisplayType), 3);
}

TEST_F(OrdersStateTest, AReceivedOrderStaysWithItsSenderUnlessItJoinsAList)
{
    PlanningMatch match(7, mNodeArchetype);
    struct {
        const char* name;
        int32_t sender;
        std::unique_ptr<QueuedCommand> order;
        bool accepted;
        bool kept;
    } cases[] = {
        {"a new order joins the list", 2, productionOrder(match, 2, 2, kScout, 1), true, true},
        {"an order absorbed by the first", 2, productionOrder(match, 2, 2, kScout, 2), true, false},
        {"another player's node", 2, productionOrder(match, 2, 1, kScout, 1), false, false},
        {"an order naming another player", 2, productionOrder(match, 1, 1, kScout, 1), false, false},
        {"an order that is no order", 2, std::make_unique<QueuedCommand>(), false, false},
    };
    for (auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        testCase.order->setGame(&match.game);
        if (testCase.order->getPlayerID() == 0)
            testCase.order->setPlayerID(testCase.sender);
        QueuedCommand* given = testCase.order.get();
        EXPECT_EQ(match.orders->receiveQueuedCommand(testCase.sender, testCase.order), testCase.accepted);
        EXPECT_EQ(testCase.order == nullptr, testCase.kept);
        if (testCase.kept) {
            EXPECT_EQ(match.orders->getQueuedCommands().at(2).back(), given);
        }
    }
    // One order, carrying the second number; player 1's list untouched.
    ASSERT_EQ(match.listOf(2).size(), 1u);
    EXPECT_EQ(match.listOf(2)[0].second.at(QueuedCommand_ChangeProduction::kNumberKey), 2);
    EXPECT_TRUE(match.listOf(1).empty());
    // Received orders are not shown on this board.
    EXPECT_EQ(countDisplayActions(match.game, QueuedCommand_ChangeProduction::kProductionDisplayType), 0);
}

TEST_F(OrdersStateTest, TheAuthorityOfAnOnlineMatchTakesOrdersOnlyFromTheClients)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setStandaloneGame(false);
    VXSimultaneousQueuedPlayState& orders = *match.orders;
    EXPECT_FALSE(orders.changeProduction(1, match.nodeID(1), kScout, 1));
    EXPECT_FALSE(orders.moveEntityToFleet(1, match.nodeID(1), QueuedCommand_MoveEntityToFleet::kNewFleet));
    EXPECT_FALSE(orders.setWaypointForFleet(1, match.nodeID(1), match.nodeID(2)));
    EXPECT_TRUE(match.listOf(1).empty());
    std::unique_ptr<QueuedCommand> received = productionOrder(match, 1, 1, kScout, 1);
    EXPECT_TRUE(orders.receiveQueuedCommand(1, received));
    EXPECT_EQ(match.listOf(1).size(), 1u);
}

TEST_F(OrdersStateTest, TheLastDoneEndsTheOrdersAndTheAuthorityHandsItsListsToTheTurn)
{
    for (const bool serverMode : {true, false}) {
        SCOPED_TRACE(serverMode ? "authority" : "client");
        PlanningMatch match(7, mNodeArchetype);
        match.game.setServerMode(serverMode);
        match.game.setGeneralLogEnabled(true);
        ASSERT_TRUE(match.orders->changeProduction(1, match.nodeID(1), kScout, 1));
        const QueuedCommand* given = match.orders->getQueuedCommands().at(1).front();
        EXPECT_TRUE(match.game.donePushed(1));
        EXPECT_TRUE(match.orders->isPlayerDone(1));
        EXPECT_FALSE(match.orders->isPlayerDone(2));
        EXPECT_NE(takeGeneralLog().find("player 2 hasn't hit done yet."), std::string::npos);
        EXPECT_EQ(match.machine->getCurrentState(), match.orders);
        EXPECT_TRUE(match.game.donePushed(2));
        // The planning phase ends with its orders.
        EXPECT_EQ(match.machine->getStateCount(), 0u);
        auto& handed = match.turn->getQueuedCommandListMap();
        if (serverMode) {
            ASSERT_EQ(handed.count(1), 1u);
            EXPECT_EQ(handed.at(1), (std::vector<QueuedCommand*>{const_cast<QueuedCommand*>(given)}));
        } else {
            EXPECT_TRUE(handed.empty());
        }
    }
}

TEST_F(OrdersStateTest, TheDoneButtonIsShownOnAClientAndEndsTheOrdersOfTheLastPlayer)
{
    for (const bool serverMode : {true, false}) {
        SCOPED_TRACE(serverMode ? "authority" : "client");
        PlanningMatch match(7, mNodeArchetype);
        match.game.setServerMode(serverMode);
        EXPECT_TRUE(match.game.buttonPressed(2, 1, false));
        EXPECT_TRUE(match.orders->isPlayerDone(2));
        int32_t shown = 0;
        for (const DisplayAction* action : match.game.getDisplayActions()) {
            if (action->getType() == 20076) {
                ++shown;
                EXPECT_EQ(action->getArg(1).getValueAsInteger(), 2);
                EXPECT_TRUE(action->getArg(2).getValueAsBoolean());
            }
        }
        EXPECT_EQ(shown, serverMode ? 0 : 1);
        EXPECT_TRUE(match.game.buttonPressed(1, 1, false));
        // The planning phase ends with its orders.
        EXPECT_EQ(match.machine->getStateCount(), 0u);
    }
}

TEST_F(OrdersStateTest, TheEndOfACardsDragCancelsItsQueuedPlay)
{
    PlanningMatch match(7, mNodeArchetype);
    addAction(600)->setTechCost(VXAction::kLifeTech, 1);
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&match.game, 1);
    card->setArchetypeID(define(30, {}));
    const int32_t cardID = card->getElementID();
    std::unique_ptr<QueuedCommand> play = std::make_unique<QueuedCommand_PlayCard>();
    play->setGame(&match.game);
    play->setPlayerID(1);
    static_cast<QueuedCommand_PlayCard&>(*play).setParameters(cardID, 600, cardID, 0, 0);
    ASSERT_TRUE(match.orders->receiveQueuedCommand(1, play));
    ASSERT_TRUE(card->isActionQueued(600, cardID));
    const auto reservedLife = [&] {
        ValueData reserved;
        return match.game.getPlayer(1)->getHolderCard()->getProperty(VXCard::kReservedLifeKey, reserved)
                   ? reserved.getValueAsInteger()
                   : 0;
    };
    ASSERT_EQ(reservedLife(), 1);
    match.game.deleteDisplayActions();
    EXPECT_TRUE(match.game.dragStopped(1, cardID));
    // One order of the card, now without an action; its tech is free again.
    ASSERT_EQ(match.listOf(1).size(), 1u);
    EXPECT_EQ(match.listOf(1)[0].second.at(QueuedCommand_PlayCard::kActionIDKey), 0);
    EXPECT_FALSE(card->isActionQueued(600, cardID));
    EXPECT_EQ(reservedLife(), 0);
    // The local player is shown afresh which cards he can use.
    EXPECT_EQ(countDisplayActions(match.game, 112), 1);
}

TEST_F(OrdersStateTest, ScriptedOrdersJoinTheListsUncheckedInAStandaloneGame)
{
    for (const bool standalone : {true, false}) {
        SCOPED_TRACE(standalone ? "standalone" : "online");
        PlanningMatch match(7, mNodeArchetype);
        match.game.setStandaloneGame(standalone);
        // Player 2 could not give this order himself: the node is player 1's.
        std::unique_ptr<QueuedCommand> scripted = productionOrder(match, 2, 1, kScout, 1);
        QueuedCommand* order = scripted.get();
        match.turn->addScriptedCommand(scripted.release());
        match.orders->runScriptedCommands({});
        EXPECT_EQ(match.machine->getCurrentState(), match.orders);
        EXPECT_EQ(match.orders->getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
        if (standalone) {
            EXPECT_EQ(match.orders->getQueuedCommands().at(2), (std::vector<QueuedCommand*>{order}));
            EXPECT_TRUE(match.turn->getScriptedCommands().empty());
        } else {
            EXPECT_TRUE(match.listOf(2).empty());
            EXPECT_EQ(match.turn->getScriptedCommands(), (std::vector<QueuedCommand*>{order}));
        }
    }
}

TEST_F(OrdersStateTest, StoredWithItsOrdersAndReadBack)
{
    PlanningMatch match(7, mNodeArchetype);
    ASSERT_TRUE(match.orders->changeProduction(1, match.nodeID(1), kScout, 1));
    ASSERT_TRUE(match.orders->changeProduction(1, match.nodeID(1), kCitizen, 2));
    std::unique_ptr<QueuedCommand> received = productionOrder(match, 2, 2, kScout, 2);
    ASSERT_TRUE(match.orders->receiveQueuedCommand(2, received));
    match.orders->donePushed(2);
    const std::vector<uint8_t> bytes = archiveBytes(*match.orders);

    VXSimultaneousQueuedPlayState read;
    read.setStateMachine(match.machine);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(read.getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
    EXPECT_TRUE(read.isPlayerDone(2));
    EXPECT_FALSE(read.isPlayerDone(1));
    for (const int32_t playerID : {1, 2}) {
        const auto& original = match.orders->getQueuedCommands().at(playerID);
        const auto& copy = read.getQueuedCommands().at(playerID);
        ASSERT_EQ(copy.size(), original.size());
        for (size_t index = 0; index < copy.size(); ++index) {
            EXPECT_NE(copy[index], original[index]);
            EXPECT_EQ(copy[index]->getClassID(), original[index]->getClassID());
            EXPECT_EQ(copy[index]->getGame(), &match.game);
            EXPECT_EQ(copy[index]->getValue().getValueAsIntIntMap(), original[index]->getValue().getValueAsIntIntMap());
        }
    }
    // A stream cut short in the orders fails, and leaves nothing behind.
    VXSimultaneousQueuedPlayState cut;
    cut.setStateMachine(match.machine);
    BinaryStream shortStream;
    load(shortStream, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
    EXPECT_HV_ASSERT(cut.reconstructComponentFromData(shortStream), "false");
}

TEST_F(OrdersStateTest, ResearchAndArtifactChoicesAreApplied)
{
    PlanningMatch match(7, mNodeArchetype);
    auto* player = static_cast<VXPlayer*>(match.game.getPlayer(1));
    // A breakthrough turn for a player who knows Life, and an artifact
    // planet of his without a tech.
    player->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue({20147}));
    match.game.setBreakthroughSchedule(match.game.getTurnNumber(), 2, 1);
    match.nodes[0]->setProperty(Card::kKeywordsKey, integerListValue({20130}));
    match.nodes[0]->setProperty(VXCard::kControllerKey, integerValue(player->getHolderCard()->getElementID()));
    match.orders->setupListChoicesForPlayer(1);
    int32_t before[5] = {};
    player->getTechValues(before[0], before[1], before[2], before[3], before[4]);
    // List key 0 is the research list under the holder card: one more life.
    EXPECT_TRUE(match.orders->listItemSelected(1, 0, 20002, true));
    int32_t after[5] = {};
    player->getTechValues(after[0], after[1], after[2], after[3], after[4]);
    EXPECT_EQ(after[0], before[0] + 1);
    EXPECT_EQ(after[1], before[1]);
    // A star system's list sets its artifact tech and shows it.
    match.game.deleteDisplayActions();
    EXPECT_TRUE(match.orders->listItemSelected(1, match.nodeID(1), 20003, true));
    ValueData tech;
    ASSERT_TRUE(match.nodes[0]->getProperty(VXCard::kArtifactTechKey, tech));
    EXPECT_EQ(tech.getValueAsInteger(), 20003);
    const DisplayActionList& shown = match.game.getDisplayActions();
    ASSERT_EQ(countDisplayActions(match.game, 20027), 1);
    for (const DisplayAction* action : shown) {
        if (action->getType() == 20027) {
            EXPECT_EQ(action->getArg(1).getValueAsInteger(), match.nodeID(1));
            EXPECT_EQ(action->getArg(2).getValueAsIntegerList(), (IntegerList{20003}));
        }
    }
    // A power-play choice is no choice of this state: an error on the
    // authority, which goes on, a fatal error on a client.
    EXPECT_TRUE(match.orders->listItemSelected(1, -1, 3, false));
    EXPECT_NE(mLogs.read("hv_error.log").find("got power play choice in vxsimulataneousqueuedplaystate."),
              std::string::npos);
    match.game.setServerMode(false);
    const std::unique_ptr<Exception> fatal = catchException([&] { match.orders->listItemSelected(1, -1, 3, false); });
    ASSERT_NE(fatal, nullptr);
    EXPECT_EQ(fatal->getErrorMsg(), "got power play choice in vxsimulataneousqueuedplaystate.");
}

// A card action chosen again in the same turn becomes the card's order at
// once: it merges with the card's queued play.
TEST_F(OrdersStateTest, ARepeatedActionOfAQueuedCardJoinsItsOrder)
{
    PlanningMatch match(7, mNodeArchetype);
    addAction(600);
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&match.game, 1);
    card->setArchetypeID(define(30, {}));
    const int32_t cardID = card->getElementID();
    std::unique_ptr<QueuedCommand> play = std::make_unique<QueuedCommand_PlayCard>();
    play->setGame(&match.game);
    play->setPlayerID(1);
    static_cast<QueuedCommand_PlayCard&>(*play).setParameters(cardID, 600, cardID, 0, 0);
    ASSERT_TRUE(match.orders->receiveQueuedCommand(1, play));
    std::unique_ptr<QueuedCommand> production = productionOrder(match, 1, 1, kScout, 1);
    ASSERT_TRUE(match.orders->receiveQueuedCommand(1, production));
    EXPECT_TRUE(match.orders->actionPlayed(1, cardID, 600, cardID));
    // The play that merged it was checked again and moved to the end.
    ASSERT_EQ(match.listOf(1).size(), 2u);
    EXPECT_EQ(match.listOf(1)[0].first, kProductionClass);
    EXPECT_EQ(match.listOf(1)[1].first, QueuedCommand_PlayCard::kClassID);
    EXPECT_EQ(match.listOf(1)[1].second.at(QueuedCommand_PlayCard::kActionIDKey), 600);
    EXPECT_EQ(match.orders->getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
    EXPECT_EQ(match.machine->getReturnValueMapCount(), 0u);
}

TEST_F(OrdersStateTest, AChosenActionOfAnElementThatIsNoCardOrOfAnotherActionIsRefused)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setGeneralLogEnabled(true);
    // States of the planning phase, which can show its dialog again.
    match.turn->setPhase(20040);
    StateMachine* machine = match.turn->createStateMachine();
    machine->pushState(new VXPlanningPhaseState(machine));
    auto* orders = new VXSimultaneousQueuedPlayState(machine);
    machine->pushState(orders);
    const int32_t board = match.board->getElementID();
    const int32_t node = match.nodeID(1);
    const struct {
        int32_t elementID;
        int32_t actionID;
        std::string trace;
    } cases[] = {
        {99999, 600, "couldn't get element from id 99999!"},
        {board, 600, "couldn't get card from element " + std::to_string(board) + "!"},
        {node, 4999, "Couldnt'g et action from card " + std::to_string(node)},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.trace);
        takeGeneralLog();
        EXPECT_FALSE(orders->actionPlayed(1, testCase.elementID, testCase.actionID, node));
        EXPECT_NE(takeGeneralLog().find(testCase.trace), std::string::npos);
        EXPECT_TRUE(match.listOf(1).empty());
        EXPECT_EQ(machine->getReturnValueMapCount(), 0u);
    }
}

} // namespace

namespace {

// The computer seat gives no orders yet: it presses Done, unless the game
// is over.
TEST_F(OrdersStateTest, TheComputerSeatPressesDoneUnlessTheGameIsOver)
{
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        PlanningMatch match(7, mNodeArchetype);
        VXAIController computer;
        computer.setGame(&match.game);
        computer.setPlayerID(2);
        if (over)
            match.game.setGameOver();
        computer.doPlanningPhase();
        EXPECT_EQ(match.orders->isPlayerDone(2), !over);
        EXPECT_FALSE(match.orders->isPlayerDone(1));
        EXPECT_EQ(match.machine->getCurrentState(), match.orders);
    }
}

} // namespace

namespace {

constexpr int32_t kHasArtifacts = 20130;
constexpr int32_t kKnowsOrder = 20145;
const IntegerList kArtifactTechs{20006, 20003, 20002, 20004, 20005};

// An artifact planet without a tech on the board, controlled by the player.
VXCard* addArtifactPlanet(PlanningMatch& match, int32_t playerID, int32_t archetypeID)
{
    auto* planet = new VXCard;
    planet->addCardToGameForPlayer(&match.game, playerID);
    planet->setArchetypeID(archetypeID);
    planet->moveTo(match.board, kPlayAreaContainmentType);
    planet->setInPlay(true);
    planet->setProperty(Card::kKeywordsKey, integerListValue({kHasArtifacts}));
    planet->setProperty(VXCard::kControllerKey,
                        integerValue(match.game.getPlayer(playerID)->getHolderCard()->getElementID()));
    return planet;
}

// This turn has a breakthrough.
void breakthroughNow(PlanningMatch& match)
{
    match.game.setBreakthroughSchedule(match.game.getTurnNumber(), 3, 1);
}

int32_t matchHolderID(PlanningMatch& match, int32_t playerID)
{
    return match.game.getPlayer(playerID)->getHolderCard()->getElementID();
}

// The list choices queued for the seat, as (player, list, choice).
std::vector<std::vector<int32_t>> takeSentChoices(VXGame& game, int32_t seat)
{
    std::vector<std::vector<int32_t>> sent;
    for (const auto& choice : takeCommandsSent<VXGameCommand_ListItemSelected>(game, seat))
        sent.push_back({choice->getPlayerID(), choice->getListID(), choice->getChoice()});
    return sent;
}

// A breakthrough without knowledge still asks for a choice, from an empty
// list; Done waits for it, and a time-out answers it with 0 and presses
// Done.
TEST_F(OrdersStateTest, AnEmptyResearchListIsAnsweredWithZeroWhenTimeRunsOut)
{
    PlanningMatch match(7, mNodeArchetype, breakthroughNow);
    EXPECT_FALSE(match.game.buttonPressed(1, 1, false));
    EXPECT_FALSE(match.orders->isPlayerDone(1));
    match.orders->handleTimeExpired(1);
    EXPECT_TRUE(match.orders->isPlayerDone(1));
    EXPECT_TRUE(match.orders->haveAllChoicesForPlayer(1));
    EXPECT_NE(match.commandLog().find("listItemSelected\t1\t" + std::to_string(matchHolderID(match, 1)) + "\t0\n"),
              std::string::npos);
}

// On the authority of an online match a seat whose time runs out is told
// its Done, which the authority then presses for it and relays to the
// other seat.
TEST_F(OrdersStateTest, ATimeOutTellsTheSeatItsDoneAndPressesIt)
{
    PlanningMatch match(7, mNodeArchetype, [](PlanningMatch& m) {
        m.game.setStandaloneGame(false);
        m.game.setDuration(600);
    });
    const auto donesSentTo = [&](int32_t seat) {
        std::vector<std::pair<int32_t, int32_t>> sent;
        for (const auto& done : takeCommandsSent<GameCommand_ButtonPressed>(match.game, seat))
            sent.emplace_back(done->getPlayerID(), done->getButtonID());
        return sent;
    };
    donesSentTo(1);
    donesSentTo(2);
    match.orders->handleTimeExpired(1);
    EXPECT_TRUE(match.orders->isPlayerDone(1));
    EXPECT_FALSE(match.orders->isPlayerDone(2));
    const std::vector<std::pair<int32_t, int32_t>> player1Done = {{1, 1}};
    EXPECT_EQ(donesSentTo(1), player1Done);
    EXPECT_EQ(donesSentTo(2), player1Done);
}

TEST_F(OrdersStateTest, ArtifactPlanetsOfferTheFiveTechsAndKeepDoneWaitingUntilBothAreAnswered)
{
    VXCard* planets[2] = {};
    const int32_t planetArchetype = define(40, {});
    PlanningMatch match(7, mNodeArchetype, [&](PlanningMatch& m) {
        for (VXCard*& planet : planets)
            planet = addArtifactPlanet(m, 1, planetArchetype);
        m.game.setBreakthroughSchedule(m.game.getTurnNumber() + 5, 3, 1);
    });
    match.game.setGeneralLogEnabled(true);
    // Rebuilding the display shows both lists, with the planning controls.
    match.orders->reconnectPlayer();
    std::vector<std::vector<int32_t>> dialogs;
    for (const DisplayAction* action : match.game.getDisplayActions()) {
        if (action->getType() == 20026) {
            EXPECT_EQ(action->getArg(2).getValueAsIntegerList(), kArtifactTechs);
            dialogs.push_back({action->getArg(1).getValueAsInteger()});
        }
    }
    EXPECT_EQ(dialogs, (std::vector<std::vector<int32_t>>{{planets[0]->getElementID()}, {planets[1]->getElementID()}}));
    EXPECT_EQ(countDisplayActions(match.game, 20075), 1);
    match.game.deleteDisplayActions();

    // The board hears of the choices left to make only with the last answer.
    const auto choicesLeftShown = [&] {
        std::vector<bool> shown;
        for (const DisplayAction* action : match.game.getDisplayActions()) {
            if (action->getType() == 20075)
                shown.push_back(action->getArg(1).getValueAsBoolean());
        }
        return shown;
    };
    EXPECT_TRUE(match.game.listItemSelected(1, planets[1]->getElementID(), 20004, true));
    EXPECT_EQ(planets[1]->getIntegerProperty(VXCard::kArtifactTechKey), 20004);
    EXPECT_TRUE(choicesLeftShown().empty());
    EXPECT_FALSE(match.game.buttonPressed(1, 1, false));
    EXPECT_FALSE(match.orders->isPlayerDone(1));
    EXPECT_NE(takeGeneralLog().find("Player has not finished list choices yet."), std::string::npos);
    // Only the open list is shown again.
    match.game.deleteDisplayActions();
    match.orders->reconnectPlayer();
    ASSERT_EQ(countDisplayActions(match.game, 20026), 1);
    for (const DisplayAction* action : match.game.getDisplayActions()) {
        if (action->getType() == 20026) {
            EXPECT_EQ(action->getArg(1).getValueAsInteger(), planets[0]->getElementID());
        }
    }
    match.game.deleteDisplayActions();

    EXPECT_TRUE(match.game.listItemSelected(1, planets[0]->getElementID(), 20006, true));
    EXPECT_TRUE(match.orders->haveAllChoicesForPlayer(1));
    EXPECT_EQ(choicesLeftShown(), std::vector<bool>{false});
    match.game.deleteDisplayActions();
    match.orders->reconnectPlayer();
    EXPECT_EQ(countDisplayActions(match.game, 20075), 0);
    EXPECT_EQ(countDisplayActions(match.game, 20026), 0);
    EXPECT_TRUE(match.game.buttonPressed(1, 1, false));
    EXPECT_TRUE(match.orders->isPlayerDone(1));
}

// The lists of a breakthrough turn: a research list of the techs the holder
// knows, in the order Order, Mind, Life, Cyber, Entropy, unless research is
// off; the extra research lists the holder grants; an artifact list for each
// planet of the player whose tech is not set. A card without artifacts loses
// the artifact tech it held.
TEST_F(OrdersStateTest, TheListsFollowTheHoldersKnowledgeThePlanetsAndTheResearchOption)
{
    constexpr int32_t kKnowsLife = 20147;
    constexpr int32_t kExtraResearchKey = 20800;
    const int32_t planetArchetype = define(40, {});
    for (const int32_t noResearch : {0, 1}) {
        SCOPED_TRACE(noResearch);
        VXCard* planets[4] = {};
        PlanningMatch match(7, mNodeArchetype, [&](PlanningMatch& m) {
            Card* holder = m.game.getPlayer(1)->getHolderCard();
            holder->setProperty(Card::kKeywordsKey, integerListValue({kKnowsLife, kKnowsOrder}));
            holder->setProperty(kExtraResearchKey, integerValue(2));
            const struct {
                int32_t playerID;
                int32_t tech;
            } placed[] = {{1, 20001}, {1, 20003}, {2, 0}, {1, 20004}};
            for (int32_t index = 0; index < 4; ++index) {
                planets[index] = addArtifactPlanet(m, placed[index].playerID, planetArchetype);
                planets[index]->setProperty(VXCard::kArtifactTechKey, integerValue(placed[index].tech));
            }
            planets[3]->setProperty(Card::kKeywordsKey, integerListValue({}));
            m.game.setGameOption("noresearch", noResearch);
            breakthroughNow(m);
        });
        match.orders->showDialogs();
        // (type, key, next breakthrough or 0, values) of each dialog shown.
        using Dialog = std::tuple<int32_t, int32_t, int32_t, IntegerList>;
        std::vector<Dialog> dialogs;
        for (const DisplayAction* action : match.game.getDisplayActions()) {
            if (action->getType() == 20025)
                dialogs.emplace_back(20025, action->getArg(3).getValueAsInteger(), action->getArg(1).getValueAsInteger(),
                                     action->getArg(2).getValueAsIntegerList());
            else if (action->getType() == 20026)
                dialogs.emplace_back(20026, action->getArg(1).getValueAsInteger(), 0,
                                     action->getArg(2).getValueAsIntegerList());
        }
        const int32_t next = match.game.getNextBreakthroughTurn();
        ASSERT_NE(next, match.game.getTurnNumber());
        const IntegerList known{20006, 20002};
        std::vector<Dialog> expected{{20025, -101, next, known}, {20025, -100, next, known},
                                     {20026, planets[0]->getElementID(), 0, kArtifactTechs}};
        if (noResearch == 0)
            expected.emplace_back(20025, matchHolderID(match, 1), next, known);
        std::sort(expected.begin(), expected.end(),
                  [](const Dialog& a, const Dialog& b) { return std::get<1>(a) < std::get<1>(b); });
        EXPECT_EQ(dialogs, expected);
        EXPECT_FALSE(planets[3]->hasProperty(VXCard::kArtifactTechKey));
        EXPECT_EQ(planets[1]->getIntegerProperty(VXCard::kArtifactTechKey), 20003);
    }
}

// With "noartifacts" and no breakthrough nobody gets a list; the local
// player is told his planning controls have nothing to ask.
TEST_F(OrdersStateTest, WithoutArtifactsOrBreakthroughThereIsNoList)
{
    PlanningMatch match(7, mNodeArchetype, [&](PlanningMatch& m) {
        addArtifactPlanet(m, 1, define(40, {}));
        m.game.setGameOption("noartifacts", 1);
        m.game.setBreakthroughSchedule(m.game.getTurnNumber() + 5, 3, 1);
    });
    EXPECT_TRUE(match.orders->haveAllChoicesForPlayer(1));
    match.orders->setupListChoicesForPlayer(1);
    ASSERT_EQ(countDisplayActions(match.game, 20075), 1);
    for (const DisplayAction* action : match.game.getDisplayActions()) {
        if (action->getType() == 20075) {
            EXPECT_FALSE(action->getArg(1).getValueAsBoolean());
        }
    }
    EXPECT_TRUE(match.game.buttonPressed(1, 1, false));
    EXPECT_TRUE(match.orders->isPlayerDone(1));
}

// Only an open list offered to the player takes a choice, and only a value
// it offers; a refused choice changes nothing and is not passed on. A
// client passes on its user's choices, not those it is told of.
TEST_F(OrdersStateTest, AChoiceIsTakenOnlyOnceForAnOfferedListAndValue)
{
    VXCard* planet = nullptr;
    PlanningMatch match(7, mNodeArchetype, [&](PlanningMatch& m) {
        planet = addArtifactPlanet(m, 1, define(40, {}));
        m.game.getPlayer(1)->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue({kKnowsOrder}));
        breakthroughNow(m);
    });
    match.game.setStandaloneGame(false);
    match.game.setServerMode(false);
    auto* player = static_cast<VXPlayer*>(match.game.getPlayer(1));
    const auto orderTech = [player] {
        int32_t values[5] = {};
        player->getTechValues(values[0], values[1], values[2], values[3], values[4]);
        return values[4];
    };
    const int32_t before = orderTech();
    const int32_t research = matchHolderID(match, 1);
    // Key 0 stands for the holder card's research list. The tech rises once
    // the other seat has answered its own (empty) research list too.
    EXPECT_TRUE(match.orders->listItemSelected(1, 0, 20006, true));
    EXPECT_EQ(orderTech(), before);
    EXPECT_TRUE(match.orders->listItemSelected(2, 0, 0, false));
    EXPECT_EQ(orderTech(), before + 1);
    EXPECT_EQ(takeSentChoices(match.game, 1), (std::vector<std::vector<int32_t>>{{1, research, 20006}}));
    const struct {
        int32_t playerID;
        int32_t listKey;
        int32_t value;
    } refused[] = {
        {1, research, 20006},                   // answered already
        {1, planet->getElementID(), 20001},     // not offered
        {1, planet->getElementID(), 0},         // not offered by a list with values
        {1, match.nodeID(1), 20003},            // no list of his
        {2, planet->getElementID(), 20003},     // another player's list
    };
    for (const auto& choice : refused) {
        SCOPED_TRACE(testing::Message() << choice.playerID << " " << choice.listKey << " " << choice.value);
        EXPECT_FALSE(match.orders->listItemSelected(choice.playerID, choice.listKey, choice.value, true));
        EXPECT_TRUE(takeSentChoices(match.game, choice.playerID).empty());
    }
    EXPECT_EQ(orderTech(), before + 1);
    EXPECT_FALSE(planet->hasProperty(VXCard::kArtifactTechKey) &&
                 planet->getIntegerProperty(VXCard::kArtifactTechKey) != 0);
    // The user's choice made elsewhere closes his dialog and goes nowhere.
    match.game.deleteDisplayActions();
    EXPECT_TRUE(match.orders->listItemSelected(1, planet->getElementID(), 20003, false));
    EXPECT_EQ(countDisplayActions(match.game, kCloseTechChoiceAction), 1);
    EXPECT_TRUE(takeSentChoices(match.game, 1).empty());
    EXPECT_TRUE(match.orders->haveAllChoicesForPlayer(1));
}

// Both seats know the order tech: whichever answer arrives first, the
// raises are made in the order of the seats once both are in, so each
// holder's modifier has the same id on every machine.
TEST_F(OrdersStateTest, ResearchRaisesComeInSeatOrderWhateverOrderTheAnswersArrive)
{
    constexpr int32_t kOrderTechKey = 20618;
    std::vector<std::vector<int32_t>> modifierIDs;
    for (const bool firstSeatFirst : {true, false}) {
        PlanningMatch match(7, mNodeArchetype, [](PlanningMatch& m) {
            for (const int32_t playerID : {1, 2})
                m.game.getPlayer(playerID)->getHolderCard()->setProperty(Card::kKeywordsKey,
                                                                         integerListValue({kKnowsOrder}));
            breakthroughNow(m);
        });
        const int32_t seats[2] = {firstSeatFirst ? 1 : 2, firstSeatFirst ? 2 : 1};
        for (const int32_t playerID : seats)
            EXPECT_TRUE(match.orders->listItemSelected(playerID, 0, 20006, playerID == 1));
        std::vector<int32_t> ids;
        for (const int32_t playerID : {1, 2}) {
            std::vector<AttributeModifier*>* modifiers = nullptr;
            ASSERT_TRUE(match.game.getPlayer(playerID)->getHolderCard()->getModifierList(kOrderTechKey, modifiers));
            ASSERT_EQ(modifiers->size(), 1u) << playerID;
            ids.push_back(modifiers->front()->getElementID());
        }
        modifierIDs.push_back(ids);
    }
    EXPECT_LT(modifierIDs[0][0], modifierIDs[0][1]);
    EXPECT_EQ(modifierIDs[0], modifierIDs[1]);
}

// A seat whose only lists are extra research lists may press Done without
// answering: its list is dropped with the orders, and the other seat's
// answered raise is still made. Done stops the seat's clock; the end of
// the orders starts every seat's clock again.
TEST_F(OrdersStateTest, ExtraResearchLeftUnansweredDropsOnlyItsOwnRaise)
{
    constexpr int32_t kOrderTechKey = 20618;
    constexpr int32_t kExtraResearchKey = 20800;
    constexpr int32_t kFirstExtraList = -100;
    PlanningMatch match(7, mNodeArchetype, [](PlanningMatch& m) {
        m.game.setDuration(600);
        for (const int32_t playerID : {1, 2}) {
            Card* holder = m.game.getPlayer(playerID)->getHolderCard();
            holder->setProperty(Card::kKeywordsKey, integerListValue({kKnowsOrder}));
            holder->setProperty(kExtraResearchKey, integerValue(1));
            m.game.setClockRunning(playerID, false);
        }
    });
    EXPECT_EQ(match.game.getClockRunning(), (std::map<int32_t, bool>{{1, true}, {2, true}}));
    // The extra choices are this turn's only.
    for (const int32_t playerID : {1, 2})
        EXPECT_FALSE(match.game.getPlayer(playerID)->getHolderCard()->hasProperty(kExtraResearchKey)) << playerID;
    EXPECT_TRUE(match.orders->listItemSelected(2, kFirstExtraList, 20006, false));
    EXPECT_TRUE(match.game.donePushed(1));
    EXPECT_FALSE(match.game.isClockRunning(1));
    EXPECT_TRUE(match.game.isClockRunning(2));
    EXPECT_TRUE(match.game.donePushed(2));
    EXPECT_EQ(match.machine->getStateCount(), 0u);
    EXPECT_EQ(match.game.getClockRunning(), (std::map<int32_t, bool>{{1, true}, {2, true}}));
    for (const int32_t playerID : {1, 2}) {
        std::vector<AttributeModifier*>* modifiers = nullptr;
        const bool raised = match.game.getPlayer(playerID)->getHolderCard()->getModifierList(kOrderTechKey, modifiers)
                            && !modifiers->empty();
        EXPECT_EQ(raised, playerID == 2) << playerID;
    }
}

// The computer seat answers its lists as the orders start and only then
// plans, so its Done is taken; a research list of a seat without knowledge
// is empty, the seat is not asked and the list takes 0.
TEST_F(OrdersStateTest, TheComputerSeatAnswersItsListsBeforeItPlans)
{
    const struct
    {
        IntegerList keywords;
        int32_t answer;
    } cases[] = {{{kKnowsOrder}, 20006}, {{}, 0}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.answer);
        PlanningMatch match(7, mNodeArchetype, [&testCase](PlanningMatch& m) {
            m.game.setGeneralLogEnabled(true);
            m.game.setAIEnabled(true);
            m.game.getAIController()->setPlayerID(2);
            m.game.getPlayer(2)->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue(testCase.keywords));
            breakthroughNow(m);
        });
        EXPECT_TRUE(match.orders->isPlayerDone(2));
        EXPECT_TRUE(match.orders->haveAllChoicesForPlayer(2));
        const std::string log = takeGeneralLog();
        const size_t answered = log.find("VXSimultaneousQueuedPlayState::listItemSelected 2, " +
                                         std::to_string(matchHolderID(match, 2)) + ", " +
                                         std::to_string(testCase.answer) + ", 0");
        ASSERT_NE(answered, std::string::npos);
        EXPECT_LT(answered, log.find("TURN # "));
        EXPECT_FALSE(match.orders->isPlayerDone(1));
    }
}

// A card play whose check ends without an answer, or with a refusal, is a
// failed play: no order, and the orders wait again. The orders stand in the
// step after a check, as a saved game can hold them.
TEST_F(OrdersStateTest, APlayWhoseCheckGivesNoAnswerOrARefusalFails)
{
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        PlanningMatch match(7, mNodeArchetype);
        match.game.setGeneralLogEnabled(true);
        std::vector<uint8_t> bytes = archiveBytes(*match.orders);
        // Waiting (5), no orders, nobody done, no lists open: the step
        // becomes the one after a check (2).
        const std::vector<uint8_t> waiting{0x05, 0x00, 0x02, 0x01, 0x00, 0x02, 0x00, 0x02, 0x01, 0x00, 0x02, 0x00};
        const auto step = std::search(bytes.begin(), bytes.end(), waiting.begin(), waiting.end());
        ASSERT_NE(step, bytes.end());
        *step = VXSimultaneousQueuedPlayState::kGetActionsPlayState;
        VXSimultaneousQueuedPlayState restored(match.machine);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(restored.reconstructComponentFromData(stream));
        ASSERT_EQ(restored.getStep(), VXSimultaneousQueuedPlayState::kGetActionsPlayState);
        if (answered) {
            auto* refusal = new ReturnValueMap;
            refusal->setBooleanValue(kResultReturn, false);
            match.machine->pushReturnValueMap(refusal);
        }
        takeGeneralLog();
        EXPECT_TRUE(restored.restoreState());
        EXPECT_EQ(restored.getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
        EXPECT_NE(takeGeneralLog().find("Play Card Failed!!"), std::string::npos);
        EXPECT_TRUE(restored.getQueuedCommands().empty());
        EXPECT_EQ(match.machine->getReturnValueMapCount(), 0u);
    }
}

// The parameters of each order the match sent for player 1, in the order
// sent; the commands are deleted.
std::vector<IntIntMap> ordersSentByPlayer1(PlanningMatch& match)
{
    std::vector<IntIntMap> sent;
    for (const auto& order : takeCommandsSent<VXGameCommand_QueuedCommand>(match.game, 1)) {
        if (order->getQueuedCommand())
            sent.push_back(order->getQueuedCommand()->getValue().getValueAsIntIntMap());
        EXPECT_EQ(order->getPlayerID(), 1);
        EXPECT_EQ(order->getState(), VXSimultaneousQueuedPlayState::kClassID);
    }
    return sent;
}

// A client sends a copy of each order it takes; the authority's own and a
// standalone game's orders go nowhere.
TEST_F(OrdersStateTest, AClientSendsACopyOfEachOrderItTakes)
{
    for (const bool standalone : {false, true}) {
        SCOPED_TRACE(standalone);
        PlanningMatch match(7, mNodeArchetype);
        match.game.setStandaloneGame(standalone);
        match.game.setServerMode(standalone);
        ASSERT_TRUE(match.orders->changeProduction(1, match.nodeID(1), kScout, 1));
        ASSERT_FALSE(match.orders->changeProduction(1, match.nodeID(2), kScout, 1));
        const std::vector<IntIntMap> sent = ordersSentByPlayer1(match);
        if (standalone) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], match.listOf(1).at(0).second);
        }
    }
}

// A checked card play is sent whatever this seat's list made of it: the
// authority checks it again on the same match and refuses it as well. Here
// player 1 repeats an ability queued on player 2's card, which needs no
// second check of the play, and his list refuses a play of a card he does not
// control.
TEST_F(OrdersStateTest, AClientSendsACardPlayItsListRefusedAllTheSame)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setStandaloneGame(false);
    match.game.setServerMode(false);
    addAction(600);
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&match.game, 2);
    card->setArchetypeID(define(30, {}));
    const int32_t cardID = card->getElementID();
    card->addQueuedAction(600, cardID);
    EXPECT_TRUE(match.orders->actionPlayed(1, cardID, 600, cardID));
    EXPECT_EQ(match.orders->getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
    EXPECT_TRUE(match.listOf(1).empty());
    const std::vector<IntIntMap> sent = ordersSentByPlayer1(match);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(QueuedCommand_PlayCard::kCardIDKey), cardID);
    EXPECT_EQ(sent[0].at(QueuedCommand_PlayCard::kActionIDKey), 600);
}

// The end of a card's drag is sent whatever this seat's check made of it:
// a play of a card player 1 does not control is refused here, and sent.
TEST_F(OrdersStateTest, AClientSendsTheEndOfADragItRefusedAllTheSame)
{
    PlanningMatch match(7, mNodeArchetype);
    match.game.setStandaloneGame(false);
    match.game.setServerMode(false);
    auto* card = new VXCard;
    card->addCardToGameForPlayer(&match.game, 2);
    card->setArchetypeID(define(31, {}));
    const int32_t cardID = card->getElementID();
    EXPECT_TRUE(match.game.dragStopped(1, cardID));
    EXPECT_TRUE(match.listOf(1).empty());
    const std::vector<IntIntMap> sent = ordersSentByPlayer1(match);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(QueuedCommand_PlayCard::kCardIDKey), cardID);
    EXPECT_EQ(sent[0].at(QueuedCommand_PlayCard::kActionIDKey), 0);
}

// A card whose playability the test decides.
class DecidedCard : public VXCard
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        return mPlayable;
    }

    bool mPlayable = false;
};

// The local player is shown the cards he can use now, each once: his own
// cards' manual actions that are playable or already queued, and his hand
// cards whose play is playable. The authority of an online match shows
// nobody's.
TEST_F(OrdersStateTest, TheLocalPlayerIsShownHisUsableCards)
{
    const int32_t costly = define(21, {{VXCard::kLifeKey, integerValue(3)}});
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online authority" : "standalone");
        // Outlive the match, whose tables point at them.
        std::vector<std::unique_ptr<VXAction>> actions;
        PlanningMatch match(7, mNodeArchetype);
        match.game.setMyPlayerID(1);
        match.game.setStandaloneGame(!online);
        match.turn->setPhase(20040);
        constexpr int32_t kEvent = 27;
        match.turn->setCurrentEvent(kEvent);
        const int32_t phase = match.turn->getCurrentBroadPhaseID();
        int32_t nextActionID = 30060;
        const auto card = [&](int32_t controller, bool playable, std::vector<bool> automatic) {
            auto* made = new DecidedCard;
            made->addCardToGameForPlayer(&match.game, 1);
            made->setArchetypeID(mNodeArchetype);
            made->moveTo(match.board, kPlayAreaContainmentType);
            made->setInPlay(true);
            made->setProperty(VXCard::kControllerKey,
                              integerValue(match.game.getPlayer(controller)->getHolderCard()->getElementID()));
            made->mPlayable = playable;
            for (const bool isAutomatic : automatic) {
                actions.push_back(std::make_unique<VXAction>());
                actions.back()->setActionID(++nextActionID);
                actions.back()->setAutomatic(isAutomatic);
                made->installAction(kEvent, phase, made, actions.back().get(), made->getElementID());
                match.game.installAction(kEvent, phase, made, actions.back().get(), made->getElementID());
            }
            return made;
        };
        const auto inHand = [&](int32_t archetypeID) {
            auto* held = new VXCard;
            held->addCardToGameForPlayer(&match.game, 1);
            held->setArchetypeID(archetypeID);
            held->moveTo(match.game.getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
            return held;
        };
        VXCard* manual = card(1, true, {false, false});
        card(2, true, {false});
        card(1, true, {true});
        VXCard* queued = card(1, false, {false});
        queued->addQueuedAction(nextActionID, queued->getElementID());
        card(1, false, {false});
        VXCard* playable = inHand(mNodeArchetype);
        inHand(costly);
        match.game.deleteDisplayActions();
        std::vector<Player*> players;
        match.orders->updateHints(players);
        std::vector<std::vector<int32_t>> hints;
        for (const DisplayAction* action : match.game.getDisplayActions()) {
            if (action->getType() == 112)
                hints.push_back(action->getArg(1).getValueAsIntegerList());
        }
        if (online) {
            EXPECT_TRUE(hints.empty());
            continue;
        }
        EXPECT_EQ(hints, (std::vector<std::vector<int32_t>>{
                             {manual->getElementID(), queued->getElementID(), playable->getElementID()}}));
        EXPECT_NE(std::find(players.begin(), players.end(), match.game.getPlayer(1)), players.end());
        match.game.deleteDisplayActions();
    }
}

} // namespace
