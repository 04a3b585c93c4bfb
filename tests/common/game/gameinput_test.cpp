/*
 * Calls a match's input entry points, such as playing cards, selecting them and pressing buttons,
 * and checks what each leaves in the command log, the client command history, the error log and
 * the display queue. A call goes from the Game through its current turn to the state on top of the
 * turn's state machine; here that is an InputRecordingState, which notes the input as text and
 * returns mAnswer as the verdict. The later tests cover the rules beside that path: loop
 * detection, reveal ids, playability and which installed actions are active. Some of them build
 * further games next to the fixture's own.
 */
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/state/doublepassstate.h"
#include "common/state/statemachine.h"
#include "recordingstate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The 7 is the match id, which the expected error messages carry too. The name is relative, so the
// file is read back through the temporary working directory.
constexpr const char* kInputCommandLog = "hv_game_7.log";
constexpr const char* kLoopText =
    "A loop has been detected. This action will no longer be available until another action takes place.";
// The type of the display action that carries a text in argument 1.
constexpr int32_t kInputTextDisplayAction = 105;
// The type of the notice that closes a match after a fatal error, where argument 0 is 45.
constexpr int32_t kInputNoticeDisplayAction = 20;
constexpr int32_t kInputObserverID = 10;

// A client match of two players and an observer, seen from player 1, in a
// turn whose state machine holds one recording state. Its logs go to
// temporary directories.
class GameInputTest : public ::testing::Test
{
protected:
    // startMatch() hands back only the state, so the turn it made is fetched from the game
    // afterwards.
    void SetUp() override
    {
        mGame.addObserver(kInputObserverID);
        mState = startMatch(mGame);
        mTurn = mGame.getCurrentTurn();
    }

    // Seats two players and starts a turn whose machine holds a recording
    // state, which is answered.
    static InputRecordingState* startMatch(Game& game)
    {
        // Seating order decides the ids: the first player becomes 1, the second 2, and the tests
        // rely on both.
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        auto* turn = new GameTurn;
        turn->setGame(&game);
        game.setCurrentTurn(turn);
        // createStateMachine() also makes the machine the turn's current one, which is why the
        // next line can fetch it from the turn.
        auto* state = new InputRecordingState(turn->createStateMachine());
        turn->getCurrentStateMachine()->pushState(state);
        return state;
    }

    // Looks only at the newest display action, so the notice has to be the last thing queued. The
    // check for an empty queue must come before back().
    static bool endedWithFatalErrorNotice(Game& game)
    {
        const DisplayActionList& actions = game.getDisplayActions();
        return game.isGameOver() && !actions.empty() && actions.back()->getType() == kInputNoticeDisplayAction &&
               actions.back()->getArg(0).getValueAsInteger() == 45;
    }

    // Dropping the final newline lets rfind() find the one before the last line: "a\nb\n" becomes
    // "a\nb", and the text after position 1 is "b". With a single line rfind() gives npos, and
    // npos + 1 wraps to 0, so the whole text is returned.
    std::string lastCommandLogLine() const
    {
        std::string log = mWorkingDirectory.read(kInputCommandLog);
        if (log.empty())
            return {};
        log.pop_back();
        return log.substr(log.rfind('\n') + 1);
    }

    // Gives an empty string when nothing has reached the state yet.
    std::string lastInput() const { return mState->mInputs.empty() ? std::string() : mState->mInputs.back(); }

    // The texts queued for the display, in order.
    std::vector<std::string> displayedTexts()
    {
        std::vector<std::string> texts;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            // Other display actions, such as those caused by seating players, share the queue and
            // are passed over.
            if (action->getType() == kInputTextDisplayAction)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        return texts;
    }

    // Both directories are declared before the game, so they are set up before it is built and
    // removed only after it is destroyed; whatever it logs in between stays out of the real
    // directories.
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    RulesTestGame mGame;
    // Set once in SetUp(); a test that gives the game another turn does not change this pointer or
    // mState.
    GameTurn* mTurn = nullptr;
    InputRecordingState* mState = nullptr;
};

// Whether an input is kept in the history depends on the entry point and its remote flag, not on
// the player: cardSelected for player 2 is kept although the game is seen from player 1, because
// its flag says local. The log line is written in every case.
TEST_F(GameInputTest, EachEntryPointLogsKeepsLocalInputAndAnswersWithTheState)
{
    // Captured by reference in the beginCardPlayed row, so it has to live as long as the table.
    IntegerList targets{5, 6};
    const struct {
        std::function<bool(Game&)> call;
        std::string logLine;
        bool kept;
        std::string input;
    } cases[] = {
        {[](Game& game) { return game.cardPlayed(1, 100001, false, false); }, "cardPlayed\t1\t100001", true,
         "cardPlayed 1 100001"},
        {[](Game& game) { return game.cardIntroduced(2, 200003); }, "cardIntroduced\t2\t200003", false,
         "cardIntroduced 2 200003"},
        {[&](Game& game) { return game.beginCardPlayed(1, 100002, targets, false); }, "beginCardPlayed\t1\t100002",
         true, "beginCardPlayed 1 100002 [5 6]"},
        {[](Game& game) { return game.actionPlayed(1, 100001, 40, false, false); }, "actionPlayed\t1\t100001\t40",
         true, "actionPlayed 1 100001 40"},
        {[](Game& game) { return game.cardSelected(2, 100001, false, false); }, "cardSelected\t2\t100001", true,
         "cardSelected 2 100001"},
        {[](Game& game) { return game.cardDeselected(1, 5); }, "cardDeselected\t1\t5", false, "cardDeselected 1 5"},
        {[](Game& game) { return game.playAreaSelected(1, 100002); }, "playAreaSelected\t1\t100002", false,
         "playAreaSelected 1 100002"},
        {[](Game& game) { return game.tokensMoved(3, 4, 5); }, "tokensMoved\t3\t4\t5", false, "tokensMoved 3 4 5"},
        {[](Game& game) { return game.buttonPressed(1, 7, false); }, "buttonPressed\t1\t7", true,
         "buttonPressed 1 7"},
        // The text is escaped in the log and handed on as it is.
        {[](Game& game) { return game.buttonPressedWithText(1, 7, "a\tb"); }, "buttonPressedWithText\t1\t7\ta\\tb",
         false, "buttonPressedWithString 1 7 a\tb"},
        {[](Game& game) { return game.dragStopped(4, 9); }, "dragStopped\t4\t9", true, "dragStopped 4 9"},
        {[](Game& game) { return game.synchPointReached(3); }, "synchPointReached\t3", false, "synchPointReached 3"},
    };
    // Running each row with both answers shows that logging and history do not depend on the
    // verdict, which is passed back unchanged.
    for (const bool answer : {true, false}) {
        mState->mAnswer = answer;
        for (const auto& testCase : cases) {
            SCOPED_TRACE(testCase.input + (answer ? " accepted" : " refused"));
            // A copy, because the call below may append to the very list the getter refers to.
            const std::vector<std::string> historyBefore = mGame.getClientCommandHistory();
            EXPECT_EQ(testCase.call(mGame), answer);
            EXPECT_EQ(lastInput(), testCase.input);
            EXPECT_EQ(lastCommandLogLine(), testCase.logLine);
            const std::vector<std::string>& history = mGame.getClientCommandHistory();
            // A kept entry is the log line followed by ": " and more text, so only its start is
            // compared; rfind(x, 0) == 0 is a prefix test.
            if (testCase.kept)
                EXPECT_EQ(history.back().rfind(testCase.logLine + ": ", 0), 0u) << history.back();
            else
                EXPECT_EQ(history, historyBefore);
        }
    }
    // Done is handed on without a line anywhere.
    const std::string logBefore = mWorkingDirectory.read(kInputCommandLog);
    // mAnswer is still false from the last round of the loop, hence the refusal.
    EXPECT_FALSE(mGame.donePushed(2));
    EXPECT_EQ(lastInput(), "donePushed 2");
    EXPECT_EQ(mWorkingDirectory.read(kInputCommandLog), logBefore);
    // A refused local input is no error.
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
}

TEST_F(GameInputTest, ARefusedRemoteInputIsAnErrorThatEndsTheClientsMatch)
{
    // The wording of the messages differs between the entry points, so each row spells out its own
    // in full.
    const struct {
        std::function<bool(Game&)> call;
        std::string message;
    } cases[] = {
        {[](Game& game) { return game.cardPlayed(2, 200001, true, false); },
         "cardPlayed returned false! playerid: 2, cardID: 200001, matchID: 7"},
        {[](Game& game) {
             IntegerList targets;
             return game.beginCardPlayed(2, 200002, targets, true);
         },
         "beginCardPlayed returned false! playerid: 2, cardID: 200002"},
        {[](Game& game) { return game.actionPlayed(2, 200001, 40, true, false); },
         "actionPlayed returned false! playerid: 2, cardID: 200001 actionID: 40 matchID: 7"},
        {[](Game& game) { return game.cardSelected(2, 200003, true, false); },
         "cardSelected returned false! playerid: 2, cardID: 200003 matchID: 7"},
        {[](Game& game) { return game.buttonPressed(2, 7, true); },
         "ButtonPressed returned false! playerid: 2, buttonID: 7 matchID: 7"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        // A refusal ends the match, so each row needs a fresh one.
        RulesTestGame game;
        startMatch(game)->mAnswer = false;
        EXPECT_FALSE(testCase.call(game));
        // Remote input never enters the client's history, unlike the local kind.
        EXPECT_TRUE(game.getClientCommandHistory().empty());
        // Reported as the local player's error, with the state dump as its
        // expression, and the match is over.
        const std::string report = mLogs.read("hv_error.log");
        const std::string dump =
            "CurrentStateMachineState: InputRecordingState\nState Stack:\nState: InputRecordingState\n";
        // The error log grows from row to row and the dump is the same in each, so the search for
        // the dump starts at this row's message; otherwise an earlier report could satisfy it.
        const size_t at = report.find("ERROR: MatchID 7, Player 1, " + testCase.message + ": Game.cpp: ");
        ASSERT_NE(at, std::string::npos) << report;
        EXPECT_NE(report.find(": " + dump + ": ", at), std::string::npos) << report;
        EXPECT_TRUE(endedWithFatalErrorNotice(game));
    }
}

TEST_F(GameInputTest, APlayedCardStartsTheLoopCheckAfreshUnlessARemotePlayWasRefused)
{
    // Brings both players to six repeats, which is over the limit of five, and returns true when
    // player 1's next repeat is refused. It serves as the starting point for each of the three
    // cases below.
    const auto loop = [this] {
        for (int repeat = 0; repeat < 6; ++repeat) {
            mGame.recordActionForLoopCheck(1, 100001, 40);
            mGame.recordActionForLoopCheck(2, 200001, 41);
        }
        return !mGame.isRepeatAllowed(1, 100001, 40);
    };
    ASSERT_TRUE(loop());
    mState->mAnswer = false;
    // A local play clears the counts even when the state refuses it.
    EXPECT_FALSE(mGame.cardPlayed(1, 100001, false, false));
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 40));

    mState->mAnswer = true;
    ASSERT_TRUE(loop());
    EXPECT_TRUE(mGame.cardPlayed(2, 200001, true, false));
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 40));

    ASSERT_TRUE(loop());
    mState->mAnswer = false;
    // Only this combination, remote and refused, leaves the counts standing, so the repeat stays
    // forbidden.
    EXPECT_FALSE(mGame.cardPlayed(2, 200001, true, false));
    EXPECT_FALSE(mGame.isRepeatAllowed(1, 100001, 40));
}

TEST_F(GameInputTest, OnceTheGameIsOverActionsAndSelectionsAreOnlyLogged)
{
    mGame.setGameOver();
    // The state would refuse, and a refused remote input would be an error; the true results below
    // therefore come from the game itself, before the state is asked.
    mState->mAnswer = false;
    EXPECT_TRUE(mGame.actionPlayed(1, 100001, 40, true, false));
    EXPECT_EQ(lastCommandLogLine(), "actionPlayed\t1\t100001\t40");
    EXPECT_TRUE(mGame.cardSelected(1, 100001, true, false));
    EXPECT_EQ(lastCommandLogLine(), "cardSelected\t1\t100001");
    EXPECT_TRUE(mState->mInputs.empty());
    const std::string general = mGame.generalLog();
    EXPECT_NE(general.find("Game is ended, not doing ActionPlayed\n"), std::string::npos);
    EXPECT_NE(general.find("Game is ended, not doing cardSelected\n"), std::string::npos);
    // Other input still reaches the state.
    EXPECT_FALSE(mGame.cardPlayed(1, 100001, false, false));
    EXPECT_EQ(lastInput(), "cardPlayed 1 100001");
}

TEST_F(GameInputTest, SelectingCardZeroIsAFatalError)
{
    // The input is local, for which a refusal by the state would be harmless; the zero id alone
    // makes this fatal, and the state never sees it.
    EXPECT_FALSE(mGame.cardSelected(1, 0, false, false));
    EXPECT_TRUE(mState->mInputs.empty());
    EXPECT_NE(mLogs.read("hv_error.log").find("Game::cardSelected got cardSelected = 0 (1,0)"), std::string::npos);
    EXPECT_TRUE(endedWithFatalErrorNotice(mGame));
}

// The failed assertion does not escape to the caller: the entry point returns false, the match
// ends, and the asserted expression appears in the error log between ": " separators.
TEST_F(GameInputTest, InputWithoutATurnOrStateMachineFailsItsAssertionInTheGuard)
{
    const struct {
        bool withTurn;
        std::function<bool(Game&)> call;
        std::string expression;
    } cases[] = {
        {false, [](Game& game) { return game.cardPlayed(1, 100001, false, false); }, ": mCurrentTurn: "},
        {false, [](Game& game) { return game.donePushed(1); }, ": mCurrentTurn: "},
        {true, [](Game& game) { return game.cardPlayed(1, 100001, false, false); },
         ": mCurrentTurn->getCurrentStateMachine(): "},
        {true, [](Game& game) { return game.buttonPressed(1, 7, false); },
         ": mCurrentTurn->getCurrentStateMachine(): "},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        // Two rows expect the same expression, so the log is removed first to keep a report from
        // an earlier row from passing for this one.
        QFile::remove(QString::fromStdString(mLogs.path("hv_error.log")));
        RulesTestGame game;
        game.addPlayer(new Player);
        // This turn is given no state machine, so the check for the turn passes and the next one
        // fails.
        if (testCase.withTurn) {
            auto* turn = new GameTurn;
            turn->setGame(&game);
            game.setCurrentTurn(turn);
        }
        EXPECT_FALSE(testCase.call(game));
        EXPECT_TRUE(endedWithFatalErrorNotice(game));
        EXPECT_NE(mLogs.read("hv_error.log").find(testCase.expression), std::string::npos);
    }
}

TEST_F(GameInputTest, ActionsAndSelectionsNameTheSelectingPlayerAndKeepTheSelectSetFlag)
{
    EXPECT_TRUE(mGame.actionPlayed(2, 200001, 40, false, true));
    EXPECT_TRUE(mGame.cardSelected(1, 100001, false, false));
    EXPECT_TRUE(mGame.cardPlayed(2, 200002, false, true));
    // One entry per call, in order: the action names player 2, the selection player 1, and the
    // played card resets the value to 0 although player 2 played it.
    EXPECT_EQ(mState->mWhoSelected, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(mState->mSelectSets, (std::vector<bool>{true, false, true}));
    // The values of the last call stay on the game after it returns.
    EXPECT_EQ(mGame.getWhoSelectedCard(), 0);
    EXPECT_TRUE(mGame.getSelectSet());
}

// With the state set to refuse, the result tells where a press ended: true means the game
// swallowed it, false means it reached the state.
TEST_F(GameInputTest, AButtonPressForARevealGoesOnOnlyForTheCurrentOpenReveal)
{
    const int32_t earlier = mGame.nextRevealID();
    const int32_t current = mGame.nextRevealID();
    mState->mAnswer = false;

    // An id that has not been handed out yet is logged but goes no further.
    EXPECT_TRUE(mGame.buttonPressedWithTextAndRevealID(1, 7, "", current + 1));
    EXPECT_EQ(lastCommandLogLine(), "buttonPressedWithTextAndRevealID\t1\t7\t\t" + std::to_string(current + 1));
    EXPECT_TRUE(mGame.buttonPressedWithTextAndRevealID(1, 7, "x", earlier));
    EXPECT_TRUE(mState->mInputs.empty());
    EXPECT_FALSE(mGame.isRevealOpen(earlier));

    // An empty text turns the press into a plain buttonPressed; any other text takes the path with
    // a string, as the next press shows.
    EXPECT_FALSE(mGame.buttonPressedWithTextAndRevealID(1, 7, "", current));
    EXPECT_EQ(lastInput(), "buttonPressed 1 7");
    EXPECT_FALSE(mGame.buttonPressedWithTextAndRevealID(1, 8, "x\ty", current));
    EXPECT_EQ(lastInput(), "buttonPressedWithString 1 8 x\ty");
    EXPECT_EQ(lastCommandLogLine(), "buttonPressedWithTextAndRevealID\t1\t8\tx\\ty\t" + std::to_string(current));
    // Presses that reach the state leave the reveal open, so both could use the same id.
    EXPECT_TRUE(mGame.isRevealOpen(current));
}

TEST_F(GameInputTest, WhileBothPlayersAreAskedToPassEvenTheCurrentRevealClosesInsteadOfTakingTheButton)
{
    const int32_t current = mGame.nextRevealID();
    StateMachine* machine = mTurn->getCurrentStateMachine();
    machine->pushState(new DoublePassState(machine));
    // Makes sure the double pass is what sits on top when the button arrives, since the outcome
    // depends on it.
    ASSERT_NE(dynamic_cast<DoublePassState*>(machine->getCurrentState()), nullptr);

    // True although the id is current, so the press was swallowed, and the reveal is closed as
    // well.
    EXPECT_TRUE(mGame.buttonPressedWithTextAndRevealID(1, 7, "", current));
    EXPECT_EQ(lastCommandLogLine(), "buttonPressedWithTextAndRevealID\t1\t7\t\t" + std::to_string(current));
    EXPECT_FALSE(mGame.isRevealOpen(current));
}

// A card whose playability the test decides.
class InputPlayableCard : public Card
{
public:
    // mPlayable is set before the body runs, so the card can already answer if it is asked while
    // being added to the game.
    InputPlayableCard(Game* game, bool playable) : mPlayable(playable) { addCardToGameForPlayer(game, 1); }
    bool hasPlayableAction(EvaluationEnvironment* environment) override { return mPlayable; }

private:
    bool mPlayable;
};

TEST_F(GameInputTest, CanPlayCardAsksThePlayerAboutACard)
{
    auto* playable = new InputPlayableCard(&mGame, true);
    auto* unplayable = new InputPlayableCard(&mGame, false);
    EXPECT_TRUE(mGame.canPlayCard(1, playable->getElementID()));
    EXPECT_FALSE(mGame.canPlayCard(1, unplayable->getElementID()));
    // No player sits at seat 3. This and the other bad ids below give a plain false and do not end
    // the match.
    EXPECT_FALSE(mGame.canPlayCard(3, playable->getElementID()));
    // The player's play area is an element but no card.
    EXPECT_FALSE(mGame.canPlayCard(1, 100002));
    EXPECT_FALSE(mGame.canPlayCard(1, 999999));
    EXPECT_FALSE(mGame.isGameOver());
}

// The recording state answers its queries with consecutive numbers from kFirstQueryAnswer, so the
// rows must keep its order: the third row expects the first answer plus 2. A row added or moved
// here has to match the state's numbering.
TEST_F(GameInputTest, TheQueriesAboutThePlayInProgressAreTheCurrentStates)
{
    // The game's own forwarders, past the test game's answers.
    const std::function<int32_t(Game&)> queries[] = {
        [](Game& game) { return game.Game::getCurrentActionCardID(); },
        [](Game& game) { return game.Game::getCurrentActionPlayerID(); },
        [](Game& game) { return game.Game::getCurrentActionID(); },
        [](Game& game) { return game.Game::spareQuery1(); },
        [](Game& game) { return game.Game::getPlayedCardID(); },
        [](Game& game) { return game.Game::getWhatCardSelected(); },
        [](Game& game) { return game.Game::getWhatCardSelectedWithText(61); },
        [](Game& game) { return game.Game::getWhatCardSelected2(); },
        [](Game& game) { return game.Game::getWhatCardSelected2WithText(62); },
        [](Game& game) { return game.Game::spareQuery3(); },
        [](Game& game) { return game.Game::spareQuery4(); },
        [](Game& game) { return game.Game::spareQuery5(); },
        [](Game& game) { return game.Game::getTokenType(); },
        [](Game& game) { return game.getTokenNumber(); },
    };
    int32_t answer = InputRecordingState::kFirstQueryAnswer;
    for (const auto& query : queries)
        EXPECT_EQ(query(mGame), answer++);
    // The last query with a text in the table passed 62; the call after it shows that the other
    // one hands on its text as well.
    EXPECT_EQ(mState->mPromptText, 62);
    mGame.Game::getWhatCardSelectedWithText(61);
    EXPECT_EQ(mState->mPromptText, 61);

    RulesTestGame withoutTurn;
    EXPECT_HV_ASSERT(withoutTurn.Game::getWhatCardSelected(), "mCurrentTurn");
    // The machine held a single state, so popping it leaves no current one.
    mTurn->getCurrentStateMachine()->popState();
    EXPECT_HV_ASSERT(mGame.Game::getCurrentActionCardID(), "mCurrentState");
}

TEST_F(GameInputTest, ARepeatIsRefusedOnlyWhileAnotherPlayerAlsoRepeatsMoreThanFiveTimes)
{
    mGame.setServerMode(true);
    // Player 2 is over the limit from the start, so only player 1's own count decides the results
    // below: five repeats are allowed, six are not.
    for (int repeat = 0; repeat < 6; ++repeat)
        mGame.recordActionForLoopCheck(2, 200001, 41);
    for (int repeat = 0; repeat < 5; ++repeat)
        mGame.recordActionForLoopCheck(1, 100001, 40);
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 40));
    EXPECT_TRUE(displayedTexts().empty());

    // The sixth repeat is refused, and everybody hears of the loop.
    mGame.recordActionForLoopCheck(1, 100001, 40);
    EXPECT_FALSE(mGame.isRepeatAllowed(1, 100001, 40));
    // One copy each for the two players and the observer.
    EXPECT_EQ(displayedTexts(), (std::vector<std::string>{kLoopText, kLoopText, kLoopText}));
    EXPECT_NE(mGame.generalLog().find("Another player has also done the same action more than 3 times. 2, 6\n"),
              std::string::npos);
    // Only the repeated action of the card is refused.
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 42));
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100003, 40));

    // Another action starts the count again.
    mGame.recordActionForLoopCheck(1, 100003, 40);
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 40));
    // Starts at 1 because one repeat of this action is already recorded; the loop brings it to
    // five, and the next record to the sixth, which is refused.
    for (int repeat = 1; repeat < 5; ++repeat)
        mGame.recordActionForLoopCheck(1, 100003, 40);
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100003, 40));
    mGame.recordActionForLoopCheck(1, 100003, 40);
    EXPECT_FALSE(mGame.isRepeatAllowed(1, 100003, 40));

    mGame.clearLoopCheck();
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100003, 40));
}

// Seven repeats by the observer do not count as another player's loop, so player 1 may go on. The
// reverse does not hold: player 1's seven count against the observer.
TEST_F(GameInputTest, AnObserversRepeatsDoNotCount)
{
    for (int repeat = 0; repeat < 7; ++repeat) {
        mGame.recordActionForLoopCheck(kInputObserverID, 200001, 41);
        mGame.recordActionForLoopCheck(1, 100001, 40);
    }
    EXPECT_TRUE(mGame.isRepeatAllowed(1, 100001, 40));
    EXPECT_FALSE(mGame.isRepeatAllowed(kInputObserverID, 200001, 41));
}

// A turn in a phase whose one play area of the match is given.
class InputActionTurn : public GameTurn
{
public:
    // Public so that a test can install actions under the same phase and event that this turn
    // reports.
    static constexpr int32_t kPhase = 20031;
    static constexpr int32_t kEvent = 5;

    explicit InputActionTurn(PlayArea* area) : mArea(area) { setCurrentEvent(kEvent); }
    int32_t getCurrentBroadPhaseID() const override { return kPhase; }
    // Cards in the listed area are the ones that count as in play.
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mArea);
        return true;
    }

private:
    PlayArea* mArea;
};

TEST_F(GameInputTest, TheActiveInstalledActionsAreThoseOfCardsInPlayOrActiveAnywhere)
{
    auto* area = new PlayArea;
    area->addToGame(&mGame);
    auto* turn = new InputActionTurn(area);
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    Card* inPlay = mGame.addCard(1);
    inPlay->moveTo(area, kPlayAreaContainmentType);
    Card* activeAnywhere = mGame.addCard(1);
    // Makes the card's actions active although it was never moved to the area; the card of player
    // 2 gets neither and so must be missing from the result.
    mGame.addIgnoreActive(activeAnywhere);
    Card* inHand = mGame.addCard(2);
    Action action;
    action.setActionID(40);
    for (Card* card : {inPlay, activeAnywhere, inHand})
        mGame.installAction(InputActionTurn::kEvent, InputActionTurn::kPhase, card, &action, card->getElementID());
    // This card is in play, so only the different event can keep the action out.
    mGame.installAction(InputActionTurn::kEvent + 1, InputActionTurn::kPhase, inPlay, &action, 0);

    InstalledActionList actions;
    EXPECT_TRUE(mGame.collectActiveInstalledActions(1, actions));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].card, inPlay);
    EXPECT_EQ(actions[1].card, activeAnywhere);

    // Takes away both reasons to be active: the exemption of one card and the place in the area of
    // the other. With nothing left to collect the call returns false.
    mGame.removeIgnoreActive(activeAnywhere);
    inPlay->moveTo(mGame.getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    actions.clear();
    EXPECT_FALSE(mGame.collectActiveInstalledActions(1, actions));
}

} // namespace
