/*
 * Checks what a match does when something goes wrong: what it writes to its logs, whether it ends,
 * and whom it tells. Errors arrive as Exception records, either passed straight to
 * handleClientError or handleServerError, or thrown inside runGuarded, which picks the handler by
 * the game's mode and answers a failure value. The tests then look at the error log, the command
 * log, the general log, the queued notice and the outgoing fatal error commands. The clock is
 * fixed and the logs go to temporary places, so whole log texts can be compared.
 */
#include "common/all/clock.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/game/commandlogtext.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int64_t kNowMilliseconds = 1700000000000;

// A match of two players and the observer 10, seen from player 2, whose logs
// all go to temporary directories.
class GameErrorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reports end with the current time, so a running clock would make their text impossible
        // to compare exactly.
        Clock::setFixedTime(kNowMilliseconds);
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.addObserver(10);
        mGame.setMyPlayerID(2);
        mGame.generalLog(true);
        // Setting up the match may already have written to the command log. Removing it lets a
        // test compare the whole file with its own lines.
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kCommandLog)));
    }
    // The fixed time is set on the Clock class, not on the fixture, and would otherwise carry over
    // into later tests.
    void TearDown() override { Clock::useSystemTime(); }

    static std::string timeText()
    {
        // ctime takes seconds, so 1700000000000 milliseconds become 1700000000. Its text ends in a
        // newline of its own, which is why an expected report ends in two.
        const std::time_t now = kNowMilliseconds / 1000;
        return std::ctime(&now);
    }

    // The caller owns the record. Tests that call a handler directly wrap it in a unique_ptr,
    // while the guarded operations throw the bare pointer.
    static Exception* makeException(const std::string& message, int32_t playerID = 0)
    {
        auto* exception = new Exception;
        exception->setErrorMsg(message);
        exception->setFileName("card.cpp");
        exception->setLineNumber(12);
        exception->setExpression("card");
        exception->setPlayerID(playerID);
        return exception;
    }

    // The messages of the fatal errors queued per player id.
    std::map<int32_t, std::string> fatalErrors()
    {
        std::map<int32_t, std::string> messages;
        for (int32_t playerID : {1, 2, 10}) {
            // Popping empties the queues, so a second call would find nothing. A player without a
            // command gets no entry in the map, and if one had several, the last message would
            // stay.
            while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
                std::unique_ptr<GameCommand> owned(command);
                auto* fatalError = dynamic_cast<GameCommand_FatalError*>(command);
                EXPECT_NE(fatalError, nullptr);
                if (fatalError)
                    messages[playerID] = fatalError->getException().getErrorMsg();
            }
        }
        return messages;
    }

    // Whether the last queued display action is the notice (20) with the
    // number.
    bool lastNoticeIs(int32_t number)
    {
        const DisplayActionList& actions = mGame.getDisplayActions();
        if (actions.empty())
            return false;
        const DisplayAction* notice = actions.back();
        // The number of arguments is checked before they are read, so a notice of another shape
        // answers false without reading past its arguments.
        return notice->getType() == 20 && notice->getNumArgs() == 2 && notice->getArg(0).getValueAsInteger() == number &&
               notice->getArg(1).getValueAsBoolean();
    }

    static constexpr const char* kCommandLog = "hv_game_7.log";

    // Both directories are declared before the game, so they exist when it is constructed and are
    // removed after it is destroyed.
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    RulesTestGame mGame;
};

TEST_F(GameErrorsTest, AReportNamesTheMatchPlayerMessageFileLineExpressionAndTime)
{
    std::unique_ptr<Exception> exception(makeException("Reached a hv_assert", 3));
    // The tab and the newline show the difference between the logs: the error log keeps them as
    // they are, the command log escapes them.
    exception->setExpression("State: A\tB\nState: C");
    mGame.reportException(*exception);
    const std::string line =
        "ERROR: MatchID 7, Player 3, Reached a hv_assert: card.cpp: 12: State: A\tB\nState: C: " + timeText();
    EXPECT_EQ(mLogs.read("hv_error.log"), line + "\n");
    // In the command log the line stays one line, whatever the texts hold.
    const std::string comment = "#" + escapeCommandLogText(line);
    EXPECT_EQ(comment.find('\n'), std::string::npos);
    EXPECT_EQ(mWorkingDirectory.read(kCommandLog), comment + "\n");
    // The command-log line is echoed to the general log as well.
    EXPECT_EQ(mGame.generalLog(), line + "\n" + comment + "\n");
}

TEST_F(GameErrorsTest, AClientErrorEndsTheMatchAndTellsTheOtherSeatsUnlessItMayNot)
{
    // The seats are told when the game is not observing, the error did not come from the server
    // and sending is switched on. Each of the last three rows breaks one of these conditions; the
    // match ends in all four.
    const struct {
        bool observerMode, fromServer, sendFatalErrors, told;
    } cases[] = {
        {false, false, true, true},
        {true, false, true, false},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto& testCase : cases) {
        // Each case needs a game of its own, because the error ends the match.
        RulesTestGame game;
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        game.setMyPlayerID(2);
        game.setObserverMode(testCase.observerMode);
        game.setSendFatalErrors(testCase.sendFatalErrors);
        std::unique_ptr<Exception> exception(makeException("broken"));
        exception->setFromServer(testCase.fromServer);
        game.handleClientError(exception.get());

        // The record was made with player 0; the handler puts in the local player 2, and the copy
        // sent out carries that id too.
        EXPECT_EQ(exception->getPlayerID(), 2);
        EXPECT_TRUE(game.isGameOver());
        const DisplayAction* notice = game.getDisplayActions().back();
        EXPECT_EQ(notice->getType(), 20);
        EXPECT_EQ(notice->getArg(0).getValueAsInteger(), 45);
        std::unique_ptr<GameCommand> toFirst(game.popOutgoingCommand(1));
        std::unique_ptr<GameCommand> toSecond(game.popOutgoingCommand(2));
        EXPECT_EQ(toFirst != nullptr, testCase.told);
        EXPECT_EQ(toSecond != nullptr, testCase.told);
        // Where nobody was told the pointer is null, and the cast of a null pointer is null again,
        // so these checks are skipped.
        if (auto* fatalError = dynamic_cast<GameCommand_FatalError*>(toFirst.get())) {
            EXPECT_EQ(fatalError->getPlayerID(), 2);
            EXPECT_EQ(fatalError->getException().getErrorMsg(), "broken");
            EXPECT_EQ(fatalError->getException().getPlayerID(), 2);
        }
    }
    // Every error was reported, under the local player.
    const std::string log = mLogs.read("hv_error.log");
    size_t reports = 0;
    // The four games write to the same error log, so one report per case adds up to 4. Searching
    // on from at + 1 keeps a report from being counted twice.
    for (size_t at = log.find("ERROR: MatchID 7, Player 2, broken"); at != std::string::npos;
         at = log.find("ERROR: MatchID 7, Player 2, broken", at + 1))
        ++reports;
    EXPECT_EQ(reports, 4u);
}

TEST_F(GameErrorsTest, AnErrorOfTheAuthorityEndsTheMatchForEverybody)
{
    mGame.setServerMode(true);
    std::unique_ptr<Exception> exception(makeException("broken", 1));
    // This flag marks the error as the authority's own. Player 1 is named in the record, yet the
    // match ends and the observer 10 is told as well.
    exception->setFromServer(true);
    mGame.handleServerError(exception.get());
    EXPECT_EQ(fatalErrors(), (std::map<int32_t, std::string>{{1, "broken"}, {2, "broken"}, {10, "broken"}}));
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_NE(mGame.generalLog().find("FATAL ERROR CAUGHT! ENDING GAME.\n"), std::string::npos);
}

TEST_F(GameErrorsTest, APlayersErrorAtTheAuthorityLetsTheMatchGoOn)
{
    mGame.setServerMode(true);
    // Without the from-server flag the error is taken as that of player 3: it is logged and nobody
    // is sent a fatal error.
    std::unique_ptr<Exception> exception(makeException("broken", 3));
    mGame.handleServerError(exception.get());
    EXPECT_EQ(fatalErrors(), (std::map<int32_t, std::string>{}));
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_NE(mLogs.read("hv_error.log").find("Player 3, broken"), std::string::npos);
    EXPECT_NE(mGame.generalLog().find("Player 3 had an error, continuing the game.\n"), std::string::npos);
}

TEST_F(GameErrorsTest, AGuardedOperationHandsAClientsExceptionToTheClientHandler)
{
    // The lambda just throws, so its return type has to be written out; it would otherwise be
    // deduced as void.
    const bool result = mGame.runGuarded(false, []() -> bool { throw makeException("refused", 5); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_TRUE(lastNoticeIs(45));
    // The error is the local player's, whoever the record named.
    EXPECT_NE(mLogs.read("hv_error.log").find("ERROR: MatchID 7, Player 2, refused"), std::string::npos);
    EXPECT_EQ(fatalErrors(), (std::map<int32_t, std::string>{{1, "refused"}, {2, "refused"}, {10, "refused"}}));
}

TEST_F(GameErrorsTest, AGuardedOperationOfTheAuthorityEndsTheMatchAsTheAuthoritysError)
{
    mGame.setServerMode(true);
    // The record is not flagged as coming from the server, and handleServerError alone would let
    // the match go on. Thrown inside a guarded operation of the authority, it ends the match, and
    // the report keeps player 5.
    const int32_t result = mGame.runGuarded(-1, []() -> int32_t { throw makeException("refused", 5); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_NE(mLogs.read("hv_error.log").find("Player 5, refused"), std::string::npos);
    EXPECT_EQ(fatalErrors(), (std::map<int32_t, std::string>{{1, "refused"}, {2, "refused"}, {10, "refused"}}));
    EXPECT_NE(mGame.generalLog().find("FATAL ERROR CAUGHT! ENDING GAME."), std::string::npos);
}

TEST_F(GameErrorsTest, AStandardExceptionBecomesAnExceptionAndTheFailureValueIsAnswered)
{
    // This form of operation sets its result through a reference. It stores true before throwing,
    // and the answer is still the failure value false, so a half-finished result doesn't get out.
    const bool result = mGame.runGuarded(false, [](bool& set) {
        set = true;
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(result);
    EXPECT_NE(mGame.generalLog().find("CAUGHT A STD EXCEPTION caught: boom\n"), std::string::npos);
    EXPECT_EQ(mLogs.read("hv_error.log"),
              "ERROR: MatchID 7, Player 2, CAUGHT A STD EXCEPTION caught: boom: : 0: : " + timeText() + "\n");
    EXPECT_TRUE(mGame.isGameOver());
}

TEST_F(GameErrorsTest, AnUnknownThrowIsOnlyLogged)
{
    // A thrown int is neither an Exception pointer nor a std::exception, so no report is made: the
    // failure value 7 comes back and the match goes on.
    EXPECT_EQ(mGame.runGuarded(7, []() -> int32_t { throw 3; }), 7);
    bool ran = false;
    mGame.runGuarded([&] {
        ran = true;
        throw "text";
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(mLogs.read("hv_error.log"), "Caught an unknown exception!!\nCaught an unknown exception!!\n");
    EXPECT_EQ(mGame.generalLog(), "Caught an unknown exception!!\nCaught an unknown exception!!\n");
    EXPECT_FALSE(mGame.isGameOver());
    // Without a throw the operation's own 4 is answered, not the failure value 0.
    EXPECT_EQ(mGame.runGuarded(0, [] { return 4; }), 4);
}

TEST_F(GameErrorsTest, OutOfSyncEndsTheMatch)
{
    mGame.setOutOfSync(true);
    EXPECT_TRUE(mGame.isOutOfSync());
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_TRUE(lastNoticeIs(44));
    EXPECT_EQ(mWorkingDirectory.read(kCommandLog), "#SET OUT OF SYNC\n");
    EXPECT_EQ(mGame.generalLog(), "SET OUT OF SYNC\n#SET OUT OF SYNC\n");
}

TEST_F(GameErrorsTest, PushingOutOfSyncRunsTheOutOfSyncMessageHere)
{
    mGame.pushOutOfSync();
    EXPECT_TRUE(mGame.isOutOfSync());
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_TRUE(lastNoticeIs(44));
    // The second line is the one setOutOfSync writes, so the message has already taken effect when
    // pushOutOfSync returns.
    EXPECT_EQ(mWorkingDirectory.read(kCommandLog), "#Pushing OUT OF SYNC\n#SET OUT OF SYNC\n");
    EXPECT_EQ(mGame.generalLog().rfind("Pushing OUT OF SYNC.\n#Pushing OUT OF SYNC\n", 0), 0u);
}

// Before the first turn, and in a turn whose state machine is not made yet,
// a fatal error of the match (an unknown class in a saved game it reads, say)
// keeps its own message and histories: there is no state stack to dump.
TEST_F(GameErrorsTest, AFatalErrorWithoutAStateMachineKeepsItsMessage)
{
    // This entry has to turn up in the expression of the fatal error below, which shows that the
    // histories are kept when the state stack is empty.
    mGame.recordGameCommand("DrawCards 2");
    for (const bool withTurn : {false, true}) {
        SCOPED_TRACE(withTurn);
        if (withTurn)
            mGame.setCurrentTurn(new GameTurn);
        const auto thrown = catchException([] { fatalError("Couldn't get class %d", 5); });
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get class 5");
        EXPECT_EQ(thrown->getExpression(),
                  "hv_error\n# clientCommands:\n# gameCommands:\n#  DrawCards 2\nStateStack:\n");
        // The match reported the record after the fatal error's own entry.
        EXPECT_NE(mLogs.read("hv_error.log")
                      .find("Couldn't get class 5\nERROR: MatchID 7, Player 0, Couldn't get class 5: : 0: hv_error\n"),
                  std::string::npos);
    }
}

} // namespace
