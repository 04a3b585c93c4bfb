/*
 * Tests the response window, DoublePassState, in which two players in turn play a response or
 * pass. The fixture leaves a WindowOpener at the bottom of the state machine, and each test pushes
 * a window above it, sends it input directly, then checks the state on top, the holder of priority
 * and the turn's active player. A played response runs ScriptedResolution, which writes what it
 * was handed into the fixture's mPlays. The game mode and mWithPlays have to be set before the
 * window opens, because the push already looks at the first player and can run through to closing.
 */
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/game/card.h"
#include "common/messages/messagedb.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/rulesetdb.h"
#include "common/state/actionplayedstate.h"
#include "common/state/doublepassstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/showntexts.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A match whose players have something to play as the test says.
class ResponseWindowGame : public RulesTestGame
{
public:
    // The answer rests on the set alone, not on the cards or the phase, so with an empty set both
    // players count as having nothing to play.
    bool updateHintsForPlayer(Player* player) override { return mWithPlays.count(player->getPlayerID()) > 0; }

    // Ids of the players who count as having plays. A test fills it before openWindow, since the
    // window asks while it is being pushed.
    std::set<int32_t> mWithPlays;
};

// A response's resolution: it notes the play it was handed and the origin
// card of the window's environment, and ends resolved.
class ScriptedResolution : public ActionPlayedState
{
public:
    ScriptedResolution(StateMachine* machine, std::vector<std::string>& plays)
        : ActionPlayedState(machine), mPlays(plays)
    {
    }

    // Runs the whole response in one go: it takes the play map off the machine, records it, pushes
    // a result map and finishes. The window is therefore back on top by the time its cardPlayed
    // returns.
    bool enterState() override
    {
        // Has to come first, because mEnvironment is read for the origin card below.
        createEnvironment();
        // The play map is taken off the machine and owned here, so it is gone before the result
        // map goes onto the same stack.
        std::unique_ptr<ReturnValueMap> play(mMachine->popReturnValueMap());
        const Card* origin = mEnvironment->getOriginCard();
        // Player 2 playing card 12 with action 5 would give "2 plays 12 action 5 from 12". A final
        // 0 means that the environment had no origin card.
        mPlays.push_back(std::to_string(play->getIntegerValue(kPlayerReturn)) + " plays " +
                         std::to_string(play->getIntegerValue(kCardPlayedReturn)) + " action " +
                         std::to_string(play->getIntegerValue(kActionReturn)) + " from " +
                         std::to_string(origin ? origin->getElementID() : 0));
        // The result is pushed before finishState, so that it is waiting when control goes back to
        // the window below.
        auto* result = new ReturnValueMap;
        result->setBooleanValue(kResultReturn, true);
        mMachine->pushReturnValueMap(result);
        return finishState();
    }

private:
    // Refers to the fixture's list, so the entries are still there after this state has gone.
    std::vector<std::string>& mPlays;
};

// Puts ScriptedResolution in the place of the state that resolves a response, so the tests see
// what the window hands over without running a real card effect.
class ResponseWindowMachine : public StateMachine
{
public:
    explicit ResponseWindowMachine(std::vector<std::string>& plays) : mPlays(plays) {}
    ActionPlayedState* createActionPlayedState() override { return new ScriptedResolution(this, mPlays); }

private:
    std::vector<std::string>& mPlays;
};

// The event emission below the window: it shows the dialog itself and notes
// when the window has closed.
class WindowOpener : public StateMachineState
{
public:
    explicit WindowOpener(StateMachine* machine) : StateMachineState(machine) { setStateName("WindowOpener"); }
    // The environment made here stays on the machine while windows open and close above it, and
    // leaveState pops it again.
    bool enterState() override { return createEnvironment(); }
    bool restoreState() override
    {
        // Counts how often control came back from a state above; 1 after a test's single window
        // means that it closed exactly once.
        ++mRestored;
        return true;
    }
    bool leaveState() override
    {
        mMachine->popEnvironment();
        return true;
    }

    int32_t mRestored = 0;
};

// The action a card plays when its definition has none of its own. SetUp registers an Action under
// this id.
constexpr int32_t kPlayAction = Card::kDefaultPlayActionID;

// Two players of a game run as the authority, player 1 active; each has a
// card of a definition without actions of its own, so that it plays the
// default action.
class ResponseWindowTest : public ::testing::Test
{
protected:
    // Builds the match from the bottom up: factories and network defaults, then players, turn,
    // machine and opener, and last the card definitions. The game and its turn have to be in place
    // before the opener is pushed, because pushing enters the state and creates its environment.
    void SetUp() override
    {
        registerTestFactories();
        // Definitions answer for the account of the client application.
        setTestNetworkDefaults();
        // The tests address these two players as 1 and 2, in the order they are added.
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        // Decides the wording of the shown texts: a pass by player 1 reads "You pass." here, one
        // by player 2 names that player.
        mGame.setMyPlayerID(1);
        // As the authority, the game decides for itself whether a player has plays. The client
        // test turns this off again before it opens its window.
        mGame.setServerMode(true);
        mGame.setStandaloneGame(true);
        auto* turn = new PlayPhaseTurn;
        turn->setGame(&mGame);
        turn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(turn);
        mTurn = turn;
        mMachine.setGame(&mGame);
        mOpener = new WindowOpener(&mMachine);
        // Gives each window a state to return to, so a closed window shows as mOpener being on
        // top.
        mMachine.pushState(mOpener);
        auto* action = new Action;
        action->setActionID(kPlayAction);
        ActionDB::instance().addToCache(action);
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(1));
        archetype->setFormatSpecificData(std::move(data));
        // The id is computed once set and card number are in place, and before the archetype
        // enters the cache and the cards refer to it.
        archetype->computeArchetypeID();
        ArchetypeDB::instance().addToCache(archetype.get());
        // One card for each player, in order: mCards[0] belongs to player 1 and mCards[1] to
        // player 2.
        for (int32_t playerID : {1, 2}) {
            Card* card = mGame.addCard(playerID);
            card->setArchetypeID(archetype->getArchetypeID());
            mCards.push_back(card);
        }
        // The cache was given this same pointer, so the unique_ptr lets go of it rather than
        // deleting it. This waits until the loop has read the id.
        archetype.release();
        mGame.generalLog(true);
    }

    // The states go first, while the databases still exist. The databases are shared by the whole
    // process, so they are destroyed to keep one test's definitions out of the next.
    void TearDown() override
    {
        mMachine.clearStates();
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    // Pushes a window, which looks at the first player at once. If neither player has plays, the
    // window has already closed when this returns, so the pointer is for tests that know it stays
    // open.
    DoublePassState* openWindow()
    {
        auto* window = new DoublePassState(&mMachine);
        mMachine.pushState(window);
        return window;
    }

    // Null when the state on top is not a response window, as after closing, when the opener is on
    // top.
    DoublePassState* window() { return dynamic_cast<DoublePassState*>(mMachine.getCurrentState()); }

    // Returns 0 when no window is on top, which matches neither player, so a comparison fails
    // instead of going through a null pointer.
    int32_t priority() { return window() ? window()->getCurrentPlayer()->getPlayerID() : 0; }

    // Declared first and so destroyed last, after the game and the machine.
    TemporaryLogDirectory mLogs;
    // Declared before mMachine, which keeps a reference to it and hands that on to its states, so
    // the list outlives them.
    std::vector<std::string> mPlays;
    ResponseWindowGame mGame;
    // Points to the turn handed to mGame in SetUp; the fixture does not delete it.
    GameTurn* mTurn = nullptr;
    ResponseWindowMachine mMachine{mPlays};
    WindowOpener* mOpener = nullptr;
    CardList mCards;
};

} // namespace

// mWithPlays stays empty, so both players pass without input and the window is gone before
// openWindow returns.
TEST_F(ResponseWindowTest, PlayersWithoutPlaysPassAutomaticallyAndTheWindowCloses)
{
    StackBalance balance(mMachine);
    openWindow();
    EXPECT_EQ(mMachine.getCurrentState(), mOpener);
    EXPECT_EQ(mOpener->mRestored, 1);
    // The turn is expected to be with player 2, who passes second, and not back with player 1, who
    // was active when the window opened.
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(2));
    // The seats have no known account: noted, and play went on.
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't get account data for account 0"), std::string::npos);
}

TEST_F(ResponseWindowTest, TheWindowClosesOnceEveryPlayerHasPassedInARow)
{
    mGame.mWithPlays = {1, 2};
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    ASSERT_EQ(priority(), 1);
    EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingPlayerWindow);
    // Drops the texts shown so far, so that the comparison below sees just the pass.
    takeShownTexts(mGame);
    // The first argument is the player, the second the button; button 1 passes.
    EXPECT_TRUE(opened->buttonPressed(1, 1));
    // This seat is player 1's: it reads its own pass, then the other's.
    EXPECT_EQ(takeShownTexts(mGame), std::vector<std::string>{"You pass."});
    ASSERT_EQ(priority(), 2);
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(2));
    // One pass of two is not enough: the window stays open and priority moves on to player 2.
    EXPECT_EQ(opened->getPassedList(), (std::map<int32_t, bool>{{1, true}, {2, false}}));
    // Passing by button text works like the button itself. It is the second pass in a row and
    // closes the window, so opened is not used after this.
    EXPECT_TRUE(opened->buttonPressedWithString(2, 1, "pass"));
    EXPECT_EQ(takeShownTexts(mGame), std::vector<std::string>{mGame.getPlayer(2)->getNameMarkup() + " passes."});
    EXPECT_EQ(mMachine.getCurrentState(), mOpener);
}

// A look after a response may leave the turn without an active player; the
// window that closes then hands the turn to the game's first player, not to
// the one who held priority.
TEST_F(ResponseWindowTest, AWindowClosingWithoutAnActivePlayerHandsTheTurnToTheFirstPlayer)
{
    mGame.mWithPlays = {1, 2};
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    EXPECT_TRUE(opened->passPushed(1));
    ASSERT_EQ(priority(), 2);
    mTurn->setActivePlayer(nullptr);
    // Closes the window by hand while player 2 holds priority and has not passed. With no active
    // player set, the turn goes to player 1.
    mMachine.popState();
    EXPECT_EQ(mMachine.getCurrentState(), mOpener);
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(1));
}

TEST_F(ResponseWindowTest, AResolvedResponseClearsThePassesAndTheResponderAnswersLast)
{
    mGame.mWithPlays = {1, 2};
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    EXPECT_TRUE(opened->passPushed(1));
    ASSERT_EQ(priority(), 2);
    // Player 2 responds with its card: the play map, and the window's
    // environment has the card as origin.
    const int32_t cardID = mCards[1]->getElementID();
    // The card's definition has no action of its own, so the window plays kPlayAction with it.
    // Before this call the passes stand at player 1 yes, player 2 no.
    EXPECT_TRUE(opened->cardPlayed(2, cardID));
    EXPECT_EQ(mPlays, (std::vector<std::string>{"2 plays " + std::to_string(cardID) + " action " +
                                                std::to_string(kPlayAction) + " from " + std::to_string(cardID)}));
    // Every pass is cleared: player 1 answers first, the responder last.
    ASSERT_EQ(mMachine.getCurrentState(), opened);
    EXPECT_EQ(opened->getLookStrategy(), DoublePassState::kLookAfterResponse);
    EXPECT_EQ(opened->getPassedList(), (std::map<int32_t, bool>{{1, false}, {2, false}}));
    ASSERT_EQ(priority(), 1);
    // Player 1 passed before the response, but that pass no longer counts, so it takes two new
    // passes to close the window.
    EXPECT_TRUE(opened->passPushed(1));
    ASSERT_EQ(priority(), 2);
    EXPECT_TRUE(opened->passPushed(2));
    EXPECT_EQ(mMachine.getCurrentState(), mOpener);
}

// A response card with two playable actions plays neither: the player is
// told to choose one from the card's menu and keeps priority.
TEST_F(ResponseWindowTest, AResponseCardWithTwoPlayableActionsAsksForTheMenu)
{
    auto archetype = std::make_unique<Archetype>();
    auto data = std::make_unique<FormatSpecificData>();
    data->setProperty(Archetype::kSetKey, integerValue(1));
    // Number 2 sets this definition apart from the fixture's, which has the same set and number 1.
    data->setProperty(Archetype::kCardNumberKey, integerValue(2));
    // Each action is registered under its id and also attached to the definition as a play action.
    // With two to choose from, the window cannot pick one itself.
    for (int32_t actionID : {41, 42}) {
        auto* action = new Action;
        action->setActionID(actionID);
        ActionDB::instance().addToCache(action);
        data->addPlayAction(action);
    }
    archetype->setFormatSpecificData(std::move(data));
    archetype->computeArchetypeID();
    ArchetypeDB::instance().addToCache(archetype.get());
    // The card belongs to player 2, who gets priority after player 1's pass below.
    Card* twoActions = mGame.addCard(2);
    twoActions->setArchetypeID(archetype.release()->getArchetypeID());

    // The texts shown to the players since the last call.
    auto takeTexts = [this] { return takeShownTexts(mGame); };
    mGame.mWithPlays = {1, 2};
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    EXPECT_TRUE(opened->passPushed(1));
    takeTexts();
    // The text is shown on player 2's seat.
    mGame.setMyPlayerID(2);
    // The call returns true although nothing is played: the input is dealt with by the message,
    // not refused.
    EXPECT_TRUE(opened->cardPlayed(2, twoActions->getElementID()));
    EXPECT_TRUE(mPlays.empty());
    EXPECT_EQ(mMachine.getCurrentState(), opened);
    EXPECT_EQ(priority(), 2);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{
                         "This card has more than 1 valid action, right-click to select which action to take."}));
    // Nothing was resolved, so player 1's earlier pass still stands and this one completes the
    // round.
    EXPECT_TRUE(opened->passPushed(2));
}

TEST_F(ResponseWindowTest, InputThatIsNotThePlayerWithPriorityIsRefused)
{
    mGame.mWithPlays = {1, 2};
    struct Case
    {
        const char* name;
        std::function<bool(DoublePassState&)> input;
        // Null when the case makes no check on the log.
        const char* logLine;
    };
    const std::vector<Case> cases{
        {"a pass of another player", [](DoublePassState& w) { return w.passPushed(2); },
         "Wrong player pushed pass! got player: 2, wanted player: 1"},
        {"another player's button", [](DoublePassState& w) { return w.buttonPressed(2, 1); },
         "Wrong player pushed pass! got player: 2, wanted player: 1"},
        {"another player's card", [this](DoublePassState& w) { return w.cardPlayed(2, mCards[1]->getElementID()); },
         "Wrong player played a response! got player: 2, wanted player: 1"},
        {"another player's action",
         [this](DoublePassState& w) { return w.actionPlayed(2, mCards[1]->getElementID(), kPlayAction); },
         "Wrong player played a response! got player: 2, wanted player: 1"},
        {"button 2", [](DoublePassState& w) { return w.buttonPressed(1, 2); }, nullptr},
        {"a button text other than pass", [](DoublePassState& w) { return w.buttonPressedWithString(1, 1, "done"); },
         nullptr},
        {"an element that is no card", [this](DoublePassState& w) { return w.cardPlayed(1, mGame.getPlayer(1)->getPlayArea()->getElementID()); }, nullptr},
        // The card lies in no hand.
        {"the play action of a card out of hand",
         [this](DoublePassState& w) { return w.actionPlayed(1, mCards[0]->getElementID(), kPlayAction); }, nullptr},
    };
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    // The cases share one open window, so each refusal has to leave priority and window state as
    // they were for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the log afresh for each case. The first two expect the same line, which would
        // otherwise still be found from the case before.
        mGame.generalLog(true);
        EXPECT_FALSE(c.input(*opened));
        EXPECT_EQ(mMachine.getCurrentState(), opened);
        EXPECT_EQ(priority(), 1);
        EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingPlayerWindow);
        if (c.logLine) {
            EXPECT_NE(mGame.generalLog().find(c.logLine), std::string::npos) << mGame.generalLog();
        }
    }
    EXPECT_TRUE(mPlays.empty());
    // Nothing is taken while the window looks for the next player.
    EXPECT_FALSE(opened->stateSpecificMessage(1, nullptr, nullptr));
    // The window is still open after the refusals, so it is taken off by hand and the stack is
    // back at the opener when the test ends.
    mMachine.popState();
}

TEST_F(ResponseWindowTest, APrePassMakesAPlayerWithPlaysPassOnce)
{
    // Player 1 counts as having plays, so without the pre-pass the window would stop and wait.
    // Player 2 has none and passes automatically.
    mGame.mWithPlays = {1};
    mGame.prepass(1);
    StackBalance balance(mMachine);
    openWindow();
    EXPECT_EQ(mMachine.getCurrentState(), mOpener);
    // The pre-pass is used up by this one window: the count is back at 0.
    EXPECT_EQ(mGame.getPrePass(1), 0);
    EXPECT_NE(mGame.generalLog().find("Pre-pass for player 1, marking has-plays as false."), std::string::npos);
}

TEST_F(ResponseWindowTest, AClientWaitsForTheAuthoritysWordOnEachPlayer)
{
    // Has to come before openWindow, because the window settles whom it waits for while it is
    // being pushed.
    mGame.setServerMode(false);
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingAuthorityWindow);
    // Even the player being looked at cannot pass until the authority has said whether that player
    // has plays.
    EXPECT_FALSE(opened->passPushed(1));
    const auto number = [](int32_t value) {
        ValueData data;
        data.setInteger(value);
        return data;
    };
    // The first value of a word tells whether the player has plays: 0 leads to an automatic pass,
    // 1 gives priority. The second value has to match the current phase.
    const ValueData none = number(0);
    const ValueData some = number(1);
    const ValueData phase = number(kPlayStateTestPhase);
    const ValueData otherPhase = number(kPlayStateTestPhase + 1);
    // A word on another player or for another phase is fatal.
    const std::string event = std::to_string(mTurn->getCurrentEvent());
    const struct
    {
        int32_t playerID;
        const ValueData* phase;
        std::string message;
    } fatalWords[] = {
        {2, &phase,
         "CurrentPlayer != playerid in DoublePass (1 != 2) statespecificmessage vars: 2, 0, 20031, phase: 20031, "
         "event: " + event},
        {1, &otherPhase,
         "num2 != currentPhaseID (20032 != 20031)  statespecificmessage vars: 1, 0, 20032, phase: 20031, event: " +
             event},
    };
    // Both words throw before changing anything the window needs: the right word on player 1 is
    // still accepted afterwards.
    for (const auto& word : fatalWords) {
        SCOPED_TRACE(word.playerID);
        const std::unique_ptr<Exception> thrown =
            catchException([&] { opened->stateSpecificMessage(word.playerID, &none, word.phase); });
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->getErrorMsg(), word.message);
    }
    // Player 1 has nothing and passes; player 2 gets priority.
    ASSERT_EQ(mTurn->getCurrentEvent(), 0);
    takeShownTexts(mGame);
    EXPECT_TRUE(opened->stateSpecificMessage(1, &none, &phase));
    EXPECT_EQ(takeShownTexts(mGame), std::vector<std::string>{"You pass (auto-pass)."});
    EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingAuthorityWindow);
    // mWithPlays is empty, yet player 2 gets priority: on a client the authority's word decides,
    // not the local hints.
    EXPECT_TRUE(opened->stateSpecificMessage(2, &some, &phase));
    EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingPlayerWindow);
    EXPECT_EQ(priority(), 2);
    // The word on player 2 again, once priority was given, is refused and
    // changes nothing.
    const std::map<int32_t, bool> passes = opened->getPassedList();
    mGame.generalLog(true);
    EXPECT_FALSE(opened->stateSpecificMessage(2, &none, &phase));
    EXPECT_NE(mGame.generalLog().find("DoublePass got a state-specific message in state " +
                                      std::to_string(DoublePassState::kAwaitingPlayerWindow) + "."),
              std::string::npos);
    EXPECT_EQ(opened->getWindowState(), DoublePassState::kAwaitingPlayerWindow);
    EXPECT_EQ(priority(), 2);
    EXPECT_EQ(opened->getPassedList(), passes);
    mMachine.popState();
}

TEST_F(ResponseWindowTest, TheArchiveCarriesTheWindowAfterTheBasePart)
{
    mGame.mWithPlays = {1, 2};
    StackBalance balance(mMachine);
    DoublePassState* opened = openWindow();
    // Leaves the two players with different pass marks, and priority with someone other than the
    // original active player, so mixed-up fields would show in the bytes.
    opened->passPushed(1);
    BinaryStream base;
    // The qualified call writes the base class's part alone, so the expected bytes need not spell
    // it out and follow it if it changes.
    opened->CancellableStateMachineState::convertComponentToData(base);
    Bytes expected{0x29, 0x0F, 0x01};
    const Bytes baseBytes = bytesOf(base);
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    // Passes {1: yes, 2: no}, original active player 1, priority with 2,
    // players 1 and 2 in order, may skip, looking after a pass, waiting for
    // the player.
    const Bytes tail{0x02, 0x01, 0x01, 0x02, 0x00, 0x01, 0x02, 0x02, 0x01, 0x02, 0x01, 0x02, 0x03};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(archiveBytes(*opened), expected);

    Bytes rewritten;
    // Creates a window from the bytes as loading would, reports success through ok and returns the
    // window. On success, rewritten holds the bytes it writes in turn; after a failure it is
    // empty.
    const auto read = [this, &rewritten](const Bytes& bytes, bool& ok) {
        std::unique_ptr<DoublePassState> restored(
            dynamic_cast<DoublePassState*>(ComponentFactory::instance().create(DoublePassState::kClassID)));
        // Set before reading, because the archive holds player ids and the window needs the
        // machine's game to find the players.
        restored->setStateMachine(&mMachine);
        BinaryStream stream;
        load(stream, bytes);
        const size_t environments = mMachine.getEnvironmentCount();
        ok = restored->reconstructComponentFromData(stream);
        rewritten = ok ? archiveBytes(*restored) : Bytes{};
        // Reading can leave a new environment on the machine. The count is compared because a
        // failed read may stop before adding one, and popping then would remove the opener's.
        if (mMachine.getEnvironmentCount() > environments)
            mMachine.popEnvironment();
        return restored;
    };
    bool ok = false;
    std::unique_ptr<DoublePassState> restored = read(expected, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(restored->getCurrentPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(restored->getOriginalActivePlayer(), mGame.getPlayer(1));
    // Writing the restored window again gives the same bytes, which also covers the fields that
    // have no check of their own here.
    EXPECT_EQ(rewritten, expected);
    // A player id that names no player fails, wherever it stands.
    for (size_t position : {5u, 6u, 8u}) {
        SCOPED_TRACE(position);
        Bytes unknown = expected;
        // Three leading bytes and the base part come before the tail, and position counts within
        // the tail: 5 is the original active player, 6 the player with priority, 8 the first in
        // the player order. The match has players 1 and 2, so 7 names nobody.
        unknown[baseBytes.size() + 3 + position] = 0x07;
        read(unknown, ok);
        EXPECT_FALSE(ok);
    }
    mMachine.popState();
}
