#include "controllerfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/propertyset.h"
#include "common/game/pileplayarea.h"
#include "common/networking/networkcommand.h"
#include "common/game/playerplayarea.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxstartofgamestate.h"
#include "testsupport/qtapplication.h"
#include "testsupport/standalonematch.h"
#include "testsupport/streambytes.h"

#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int64_t kClockSeconds = 1750000000;
constexpr int32_t kPlanningPhase = 20040;
constexpr int32_t kErrorBoxAction = 9;
constexpr int32_t kOpenGameScreenAction = 17;
constexpr int32_t kElementDisplayAction = 20059;

// The archetype ids of the cards in the player's hand, in order.
std::vector<int32_t> handOf(Game& game, int32_t playerID)
{
    CardList cards;
    game.getPlayer(playerID)->getPlayArea()->getHand()->collectAllCards(cards);
    std::vector<int32_t> hand;
    for (const Card* card : cards)
        hand.push_back(card->getArchetypeID());
    return hand;
}

// The class ids of the stacked states, the top first.
std::vector<int32_t> stackOf(Game& game)
{
    std::vector<int32_t> stack;
    StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
    for (StateMachineState* state = machine ? machine->getCurrentState() : nullptr; state;
         state = state->getPreviousState())
        stack.push_back(state->getClassID());
    return stack;
}

// The orders state when it is the current state and waits for the player's
// Done, else null.
VXSimultaneousQueuedPlayState* ordersWaitingFor(Game& game, int32_t playerID)
{
    StateMachine* machine = game.getCurrentTurn() ? game.getCurrentTurn()->findCurrentStateMachine() : nullptr;
    auto* orders = dynamic_cast<VXSimultaneousQueuedPlayState*>(machine ? machine->getCurrentState() : nullptr);
    if (!orders || orders->getStep() != VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState
        || orders->isPlayerDone(playerID))
        return nullptr;
    return orders;
}

int32_t phaseOf(Game& game)
{
    return game.getCurrentTurn() ? game.getCurrentTurn()->getCurrentPhase() : 0;
}

// The application's display actions of the type, their first arguments as
// texts; all are forgotten.
std::vector<std::string> takePosted(int32_t type)
{
    std::vector<std::string> posted;
    for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue()) {
        if (action->getType() != type)
            continue;
        const ValueData& argument = action->getArg(0);
        posted.push_back(argument.isStringValue() ? argument.getValueAsString()
                                                  : std::to_string(argument.getValueAsInteger()));
    }
    ClientApplication::instance()->clearDisplayActions();
    return posted;
}

} // namespace

// Matches of this client alone on the stored records of a nine-system map,
// on a fixed clock. The tutorial's script waits for a press of a button,
// then for the selection of the computer's holder card, and ends.
class StandaloneMatchTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        testApplication();
        Clock::setFixedTime(kClockSeconds * 1000);
        ValueData selectComputer = StandaloneMatchRecords::waitValue(5, {});
        const ValueData player2 = stringValue("player2");
        selectComputer.setIntValueMapEntry(1, &player2);
        ASSERT_TRUE(mRecords.write(9, 5, {StandaloneMatchRecords::waitValue(2, {}), selectComputer}));
    }
    void TearDown() override
    {
        Game::setCurrentGame(nullptr);
        ControllerTest::TearDown();
    }

    static std::unique_ptr<VXMainController> controllerFor(const std::string& scenario)
    {
        auto controller = std::make_unique<VXMainController>();
        controller->setLoggingEnabled(true);
        controller->loadTutorialDB(scenario);
        return controller;
    }
    static std::unique_ptr<VXMainController> practiceController()
    {
        std::unique_ptr<VXMainController> controller = controllerFor(StandaloneMatchRecords::kPracticeScenario);
        controller->setUseAIValues(true);
        controller->setPlayerDeckName(StandaloneMatchRecords::kHumanDeckID);
        return controller;
    }
    // Runs the event loop past the controller's first synch.
    static void passFirstSynch()
    {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The seed the record says the set-up used.
    std::string takeSeed()
    {
        const std::string record = takeRecord(VXMainController::kMatchID);
        const size_t line = record.find("setup\t");
        return line == std::string::npos ? "" : record.substr(line + 6, record.find('\n', line) - line - 6);
    }

    // The human answers his open research list, empty on these records,
    // and presses Done where the planning waits for him; the computer has
    // pressed its own. The press is recorded and the match is not over.
    void playHumanTurn(VXMainController& controller)
    {
        ASSERT_EQ(phaseOf(controller), kPlanningPhase);
        VXSimultaneousQueuedPlayState* orders = ordersWaitingFor(controller, 1);
        ASSERT_NE(orders, nullptr) << "stack " << ::testing::PrintToString(stackOf(controller));
        EXPECT_TRUE(orders->isPlayerDone(2)) << "the computer pressed Done in its planning turn";
        if (!orders->haveAllChoicesForPlayer(1)) {
            EXPECT_TRUE(controller.listItemSelected(1, 0, 0, true));
        }
        takeRecord(VXMainController::kMatchID);
        controller.buttonPressed(1, 1, false);
        EXPECT_NE(takeRecord(VXMainController::kMatchID).find("buttonPressed\t1\t1"), std::string::npos);
        ASSERT_FALSE(controller.isGameOver());
    }

    StandaloneMatchRecords mRecords;
};

// A practice match against the computer counts a started game on the
// logged-in account and sets up the human at 1 with the deck from the deck
// store, the computer at 2 with the scenario's, the fixed accounts and ids
// and the scenario's options; the start of the game runs through to
// the first planning phase with both hands dealt, and the shuffle is seeded
// from the clock.
TEST_F(StandaloneMatchTest, APracticeMatchStartsFromTheScenarioAndTheDeckStore)
{
    constexpr int32_t kAccountID = 4242;
    Account* account = AccountRegistry::instance()->findOrCreate(kAccountID);
    account->setProperty(VXMainController::kGamesStartedKey, integerValue(4));
    ClientApplication::instance()->setCurrentAccount(kAccountID);
    std::vector<std::string> sent;
    ClientApplication::instance()->setCommandObserver(
        [&sent](const NetworkCommand& command) { sent.push_back(command.getClassName()); });
    std::unique_ptr<VXMainController> controller = practiceController();
    ASSERT_TRUE(controller->startGame());
    ClientApplication::instance()->setCommandObserver({});
    ClientApplication::instance()->clearCurrentAccount();
    EXPECT_EQ(sent, std::vector<std::string>{"AccountCommand_SetPreferences"});
    ValueData started;
    ASSERT_TRUE(account->getSortValue(VXMainController::kGamesStartedKey, started));
    EXPECT_EQ(started.getValueAsInteger(), 5);
    EXPECT_EQ(takePosted(kOpenGameScreenAction), std::vector<std::string>{"-5"});
    passFirstSynch();
    EXPECT_EQ(controller->getMatchID(), -5);
    EXPECT_EQ(controller->getGameID(), 1);
    EXPECT_EQ(controller->getMyPlayerID(), 1);
    EXPECT_TRUE(controller->isServerMode());
    EXPECT_TRUE(controller->isStandaloneGame());
    EXPECT_EQ(Game::getCurrentGame(), controller.get());
    ASSERT_NE(controller->getAIController(), nullptr);
    EXPECT_EQ(controller->getAIController()->getPlayerID(), 2);
    EXPECT_EQ(controller->getAIController()->getAIMode(), 1) << "practice plays on the tuning values";
    EXPECT_EQ(controller->getPlayer(1)->getAccountID(), -1000);
    EXPECT_EQ(controller->getPlayer(2)->getAccountID(), -1001);
    EXPECT_EQ(AccountRegistry::instance()->find(-1000)->getName(), "Vudezu");
    EXPECT_EQ(AccountRegistry::instance()->find(-1001)->getName(), "Gorx");
    EXPECT_EQ(controller->getGameOption("nostartingunits"), 1);
    EXPECT_EQ(controller->getGameOption("player1"), controller->getPlayer(1)->getHolderCard()->getElementID());
    EXPECT_EQ(controller->getGameOption("player2"), controller->getPlayer(2)->getHolderCard()->getElementID());
    ASSERT_NE(controller->getNeutralPlayer(), nullptr);
    EXPECT_EQ(controller->getGameOption("player3"), controller->getNeutralPlayer()->getHolderCard()->getElementID());
    EXPECT_EQ(controller->getGameOption("galaxy"), controller->getGalaxyID());
    EXPECT_EQ(controller->getMapID(), StandaloneMatchRecords::kMapID);
    EXPECT_EQ(controller->getPlayerController(), nullptr);
    EXPECT_EQ(takeSeed(), std::to_string(kClockSeconds));
    EXPECT_EQ(controller->getTurnNumber(), 1);
    EXPECT_EQ(phaseOf(*controller), kPlanningPhase);
    EXPECT_EQ(handOf(*controller, 1).size(), 6u);
    EXPECT_EQ(handOf(*controller, 2).size(), 6u);
    EXPECT_FALSE(controller->isGameOver());
}

// A scripted scenario outside practice games shuffles with the fixed seed,
// so every run deals the same hands; in practice mode the clock seeds it.
TEST_F(StandaloneMatchTest, AScriptedScenarioDealsTheSameCardsEveryRun)
{
    std::vector<std::vector<int32_t>> hands;
    for (const int64_t seconds : {kClockSeconds, kClockSeconds + 77}) {
        SCOPED_TRACE(seconds);
        Clock::setFixedTime(seconds * 1000);
        {
            std::unique_ptr<VXMainController> controller = controllerFor(StandaloneMatchRecords::kTutorialScenario);
            ASSERT_TRUE(controller->startGame());
            passFirstSynch();
            ASSERT_NE(controller->getPlayerController(), nullptr);
            EXPECT_EQ(takeSeed(), "12301830");
            hands.push_back(handOf(*controller, 1));
            EXPECT_EQ(hands.back().size(), 6u);
        }
        std::unique_ptr<VXMainController> practice = controllerFor(StandaloneMatchRecords::kTutorialScenario);
        practice->setUseAIValues(true);
        ASSERT_TRUE(practice->startGame());
        EXPECT_EQ(takeSeed(), std::to_string(seconds));
    }
    EXPECT_EQ(hands[0], hands[1]);
}

// The tutorial seat starts its script at the first synch and then lets the
// match go on only along it: a wrong input is refused and changes nothing;
// the awaited ones move the script on to its end, after which every input
// passes.
TEST_F(StandaloneMatchTest, ATutorialRefusesWrongInputAndPlaysItsScriptToTheEnd)
{
    std::unique_ptr<VXMainController> controller = controllerFor(StandaloneMatchRecords::kTutorialScenario);
    ASSERT_TRUE(controller->startGame());
    VXPlayerController* seat = controller->getPlayerController();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->getPlayerID(), 1);
    EXPECT_EQ(seat->getScriptName(), StandaloneMatchRecords::kTutorialScript);
    EXPECT_EQ(controller->getAIController()->getAIMode(), 0) << "a tutorial's computer stays passive";
    EXPECT_EQ(seat->getStep(), 0);
    passFirstSynch();
    EXPECT_EQ(seat->getStep(), 1);
    EXPECT_EQ(seat->getExpectedInput(), 2);

    const std::vector<int32_t> hand = handOf(*controller, 1);
    CardList cards;
    controller->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(cards);
    takeRecord(VXMainController::kMatchID);
    controller->deleteDisplayActions();
    EXPECT_FALSE(controller->cardPlayed(1, cards.front()->getElementID(), false, false));
    EXPECT_EQ(takeRecord(VXMainController::kMatchID), "");
    EXPECT_EQ(handOf(*controller, 1), hand);
    EXPECT_TRUE(takeShownTypes(*controller).empty());
    EXPECT_EQ(seat->getStep(), 1);

    controller->buttonPressed(1, 1, false);
    EXPECT_NE(takeRecord(VXMainController::kMatchID).find("buttonPressed\t1\t1"), std::string::npos);
    EXPECT_EQ(seat->getStep(), 2);
    EXPECT_EQ(seat->getExpectedInput(), 5);
    const int32_t computerHolder = controller->getPlayer(2)->getHolderCard()->getElementID();
    EXPECT_FALSE(controller->cardSelected(1, controller->getPlayer(1)->getHolderCard()->getElementID(), false, false));
    EXPECT_TRUE(controller->cardSelected(1, computerHolder, false, false));
    EXPECT_EQ(seat->getStep(), 3);
    EXPECT_EQ(seat->getExpectedInput(), 0);
    EXPECT_TRUE(controller->cardSelected(1, cards.front()->getElementID(), false, false));
    EXPECT_EQ(seat->getStep(), 4);
}

// Without a scenario, or without a deck for either seat, nothing starts:
// the missing part is logged and shown in an error box.
TEST_F(StandaloneMatchTest, AMatchWithoutAScenarioOrADeckDoesNotStart)
{
    // The human's deck is looked up by its key, never read from a file.
    const std::string deckFile = mData.path() + "/data/decks/" + StandaloneMatchRecords::kHumanDeckID + ".vxk";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(deckFile)));
    const struct
    {
        const char* name;
        const char* scenario;
        std::string deck;
        const char* shown;
    } cases[] = {
        {"no scenario", nullptr, StandaloneMatchRecords::kHumanDeckID, "no scenario is loaded"},
        {"unknown deck", "practice", "Nobody's fleet", "no deck \"Nobody's fleet\""},
        {"deck named by its file", "practice", deckFile, "no deck"},
        {"scenario without an opponent", "missing", StandaloneMatchRecords::kHumanDeckID, "no deck for the opponent"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto controller = std::make_unique<VXMainController>();
        if (testCase.scenario)
            controller->loadTutorialDB(testCase.scenario);
        controller->setPlayerDeckName(testCase.deck);
        EXPECT_FALSE(controller->startGame());
        const std::vector<std::string> shown = takePosted(kErrorBoxAction);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown.front().find(testCase.shown), std::string::npos) << shown.front();
        EXPECT_EQ(controller->getCurrentTurn(), nullptr);
        EXPECT_EQ(controller->getMatchID(), 0);
        EXPECT_NE(mLogs.read("hv_error.log").find(testCase.shown), std::string::npos);
    }
}

// The human's name comes from the login setting; a scenario property of
// the wrong type is logged and left out, and the match starts without it.
TEST_F(StandaloneMatchTest, AScenarioPropertyOfTheWrongTypeIsSkipped)
{
    mSettings.settings().writeEntry("/Vexhall/login/username", "Ana");
    std::unique_ptr<VXMainController> controller = practiceController();
    PropertySet* properties = controller->getTutorialDB()->getScenarioProperties();
    ASSERT_NE(properties, nullptr);
    properties->setProperty(VXMainController::kHumanNameKey, integerValue(5));
    properties->setProperty(VXMainController::kGameOptionsKey, stringValue("nostartingunits"));
    properties->setProperty(VXMainController::kComputerAvatarKey, integerValue(12));
    ASSERT_TRUE(controller->startGame());
    EXPECT_EQ(AccountRegistry::instance()->find(-1000)->getName(), "Ana");
    ValueData avatar;
    ASSERT_TRUE(AccountRegistry::instance()->find(-1001)->getSortValue(VXMainController::kAvatarKey, avatar));
    EXPECT_EQ(avatar.getValueAsInteger(), 12);
    EXPECT_EQ(controller->getGameOption("nostartingunits"), 0);
    const std::string errors = mLogs.read("hv_error.log");
    EXPECT_NE(errors.find("the name of account -1000 is no text"), std::string::npos) << errors;
    EXPECT_NE(errors.find("scenario property 24054 is no list"), std::string::npos) << errors;
}

// A practice match plays whole turns with nobody but the two seats: the
// human answers a breakthrough's research list (empty, as his holder knows
// nothing) and presses Done in each planning phase, the computer, left
// passive, answers and presses its own, and the press carries the match
// through the rest of the turn into the next turn's planning.
TEST_F(StandaloneMatchTest, APracticeMatchPlaysWholeTurns)
{
    std::unique_ptr<VXMainController> controller = practiceController();
    ASSERT_TRUE(controller->startGame());
    controller->getAIController()->setAIMode(0);
    passFirstSynch();
    for (int32_t turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_EQ(controller->getTurnNumber(), turn);
        ASSERT_NO_FATAL_FAILURE(playHumanTurn(*controller));
        EXPECT_EQ(controller->getTurnNumber(), turn + 1);
    }
}

// A match saved in its planning phase and restored into a new controller
// stands where it stood: turn, phase, states, hands and element counters;
// its next input is taken and recorded and carries it into the next turn.
TEST_F(StandaloneMatchTest, ARestoredMatchGoesOnAtTheNextInput)
{
    std::vector<uint8_t> bytes;
    std::vector<int32_t> stack;
    std::vector<int32_t> hands[2];
    std::map<int32_t, int32_t> counters;
    {
        std::unique_ptr<VXMainController> original = practiceController();
        ASSERT_TRUE(original->startGame());
        original->getAIController()->setAIMode(0);
        passFirstSynch();
        ASSERT_NO_FATAL_FAILURE(playHumanTurn(*original));
        ASSERT_EQ(original->getTurnNumber(), 2);
        ASSERT_NE(ordersWaitingFor(*original, 1), nullptr);
        stack = stackOf(*original);
        hands[0] = handOf(*original, 1);
        hands[1] = handOf(*original, 2);
        counters = original->getElementCounters();
        std::unique_ptr<BinaryStream> saved = original->convertComponentToData();
        ASSERT_NE(saved, nullptr);
        bytes = bytesOf(*saved);
    }
    takeRecord(VXMainController::kMatchID);
    auto restored = std::make_unique<VXMainController>();
    restored->setLoggingEnabled(true);
    restored->setAIEnabled(true);
    restored->setMyPlayerID(1);
    restored->setServerMode(true);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored->reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    Game::setCurrentGame(restored.get());
    EXPECT_EQ(restored->getTurnNumber(), 2);
    EXPECT_EQ(phaseOf(*restored), kPlanningPhase);
    EXPECT_EQ(stackOf(*restored), stack);
    EXPECT_EQ(handOf(*restored, 1), hands[0]);
    EXPECT_EQ(handOf(*restored, 2), hands[1]);
    EXPECT_EQ(restored->getElementCounters(), counters);
    ASSERT_NO_FATAL_FAILURE(playHumanTurn(*restored));
    EXPECT_EQ(restored->getTurnNumber(), 3);
    // The restored computer seat plans the new turn itself.
    ASSERT_NO_FATAL_FAILURE(playHumanTurn(*restored));
    EXPECT_EQ(restored->getTurnNumber(), 4);
}

// The scenario's start-of-game rules run in the start's starting-units step,
// with the starting units switched off too: after the map and the element
// display, before the first hands; their commands run with the step's,
// so the rule's switch of the computer to passive play holds when the
// first planning begins.
TEST_F(StandaloneMatchTest, TheScenarioRulesRunAfterTheMapAndBeforeTheFirstHands)
{
    std::unique_ptr<VXMainController> controller = practiceController();
    struct Seen
    {
        int32_t step = 0;
        bool galaxy = false;
        bool elementsShown = false;
        size_t hands = 0;
    };
    std::vector<Seen> seen;
    VXMainController* game = controller.get();
    addRuleSet(*controller->getTutorialDB(), 1, [&seen, game](EvaluationEnvironment* environment) {
        StateMachine* machine = game->getCurrentTurn()->findCurrentStateMachine();
        const auto* start = dynamic_cast<VXStartOfGameState*>(machine ? machine->getCurrentState() : nullptr);
        Seen now;
        now.step = start ? start->getStep() : -1;
        now.galaxy = game->getGalaxy() != nullptr;
        for (const DisplayAction* action : game->getDisplayActions())
            now.elementsShown = now.elementsShown || action->getType() == kElementDisplayAction;
        now.hands = handOf(*game, 1).size() + handOf(*game, 2).size();
        seen.push_back(now);
        auto* passive = new VXCommandObject_SetAIMode(environment);
        passive->setAIMode(0);
        environment->addCommandObject(passive);
    });
    ASSERT_TRUE(controller->startGame());
    passFirstSynch();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].step, VXStartOfGameState::kCreateStartingUnitsStartOfGameState);
    EXPECT_TRUE(seen[0].galaxy);
    EXPECT_TRUE(seen[0].elementsShown);
    EXPECT_EQ(seen[0].hands, 0u);
    EXPECT_EQ(controller->getAIController()->getAIMode(), 0);
    EXPECT_EQ(handOf(*controller, 1).size(), 6u);
    EXPECT_EQ(phaseOf(*controller), kPlanningPhase);
}
