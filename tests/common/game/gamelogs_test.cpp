/*
 * Drives a match through its logging and texting calls and reads back what reached the files and
 * the display queue. The command log is read from the working directory, the category logs from
 * the data directory, and the general log, the histories and the queue from the game itself. The
 * fixture empties the queue after seating its players, and takeTexts() drains it again, so a later
 * check sees just what was sent in between. Files, by contrast, keep growing within a test, so
 * expected contents add up unless the file is removed first.
 */
#include "common/all/clock.h"
#include "common/game/commandlogtext.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

// A whole number of seconds, so the division by 1000 to a time_t of 1650000000 drops nothing.
constexpr int64_t kLogNowMilliseconds = 1650000000000;
// Carries the same 7 that categoryLog() puts into its file names; both have to follow the match id
// of the game under test.
constexpr const char* kMatchCommandLog = "hv_game_7.log";

// A match of two players seen from player 1, its match command log in a
// temporary working directory and its category logs in a temporary data
// directory.
class GameLogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        // Passing true empties the general log as it is read, so the tests can compare its whole
        // text.
        mGame.generalLog(true);
        // Seating and moving cards tell the display; those actions do not count.
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        // The queue holds plain pointers: clearing it frees nothing, which is why the actions are
        // deleted first.
        mGame.getDisplayActions().clear();
    }

    // A category log of the match; empty when there is none.
    std::string categoryLog(const std::string& category)
    {
        // The reference extends the life of the temporary string to the end of the function. The
        // file name is appended without a separator, so the data directory has to end in one.
        const std::string& directory = getDataDirectory().value_or("");
        QFile file(QString::fromStdString(directory + category + "_7.log"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // The texts of the display actions queued so far, taken out of the queue.
    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            // An action of another type or of another game is reported here, so a test cannot
            // queue something besides texts unnoticed.
            EXPECT_EQ(action->getType(), 105);
            EXPECT_EQ(action->getArg(0).getValueAsInteger(), mGame.getGameID());
            texts.push_back(action->getArg(1).getValueAsString());
            // The text has been copied into the vector by now, so the action may go. The emptied
            // queue below must not keep the dangling pointers.
            delete action;
        }
        mGame.getDisplayActions().clear();
        return texts;
    }

    // Declared ahead of the game and therefore destroyed after it, so the directory is in place
    // for as long as the game exists.
    TemporaryWorkingDirectory mWorkingDirectory;
    RulesTestGame mGame;
};

TEST_F(GameLogsTest, TheCommandLogIsWrittenByTheAuthorityOrWhileLoggingIsOn)
{
    // The rows amount to: written when logging is on, or when the game is the authority and not
    // standalone. The second and third rows differ in the standalone flag alone, which takes the
    // authority's log away.
    const struct {
        bool logging, serverMode, standalone, written;
    } cases[] = {
        {false, false, false, false}, {false, true, false, true}, {false, true, true, false},
        {true, false, false, true},   {true, true, true, true},
    };
    for (const auto& testCase : cases) {
        // The log is appended to, so without the removal a row that writes nothing would still
        // read the line of the row before it.
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kMatchCommandLog)));
        mGame.setLoggingEnabled(testCase.logging);
        mGame.setServerMode(testCase.serverMode);
        mGame.setStandaloneGame(testCase.standalone);
        mGame.logGameCommand("cardPlayed\t%d\t%d", 1, 100006);
        EXPECT_EQ(mWorkingDirectory.read(kMatchCommandLog), testCase.written ? "cardPlayed\t1\t100006\n" : "");
    }
}

TEST_F(GameLogsTest, ACommandLineReachesTheGeneralLogAsItStands)
{
    // The percent signs come in through an argument. Were the finished line used as a format once
    // more on its way to either log, its "%d" would ask for an argument that is not there.
    mGame.logGameCommand("buttonPressedWithText\t%d\t%d\t%s", 1, 4, "100% sure %d");
    EXPECT_EQ(mWorkingDirectory.read(kMatchCommandLog), "buttonPressedWithText\t1\t4\t100% sure %d\n");
    EXPECT_EQ(mGame.generalLog(), "buttonPressedWithText\t1\t4\t100% sure %d\n");
}

TEST_F(GameLogsTest, TheComputersMovesAreMarkedAhead)
{
    // The turn is handed over to the game, which deletes its current turn when it is destroyed.
    auto* turn = new GameTurn;
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    turn->setActivePlayer(mGame.getPlayer(2));
    mGame.logGameCommand("donePushed");
    // The mark needs both conditions: player 2 on turn without the AI gave a plain line above, and
    // so does player 1, the local user, with the AI on below. Hence one mark for three commands.
    mGame.setAIEnabled(true);
    mGame.logGameCommand("donePushed");
    turn->setActivePlayer(mGame.getPlayer(1));
    mGame.logGameCommand("donePushed");
    EXPECT_EQ(mWorkingDirectory.read(kMatchCommandLog), "donePushed\n# AI player move ahead!\ndonePushed\ndonePushed\n");
    // The mark is for the replay alone.
    EXPECT_EQ(mGame.generalLog(), "donePushed\ndonePushed\ndonePushed\n");
}

TEST_F(GameLogsTest, TextFieldsOfTheCommandLogRoundTrip)
{
    // The backslash is escaped as well, or the text would not come back: a backslash followed by a
    // plain t is stored with the backslash doubled, and so is read as those two characters and not
    // as a tab.
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a\tb", "a\\tb"},
        {"line\r\nnext", "line\\r\\nnext"},
        {"back\\slash", "back\\\\slash"},
        {"\\t is not a tab", "\\\\t is not a tab"},
        {"\\", "\\\\"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(escapeCommandLogText(testCase.text), testCase.escaped);
        EXPECT_EQ(unescapeCommandLogText(testCase.escaped), testCase.text);
        // Tabs part the fields of a command line and a line break ends it, so none may be left
        // inside an escaped field.
        EXPECT_EQ(escapeCommandLogText(testCase.text).find_first_of("\t\r\n"), std::string::npos);
    }
    // Backslashes that start no escape stand for themselves.
    EXPECT_EQ(unescapeCommandLogText("a\\qb\\"), "a\\qb\\");
}

TEST_F(GameLogsTest, TheHistoriesKeepTheLastFiveEntries)
{
    // Client commands are kept with the time they were recorded at, which has to stand still to be
    // compared.
    Clock::setFixedTime(kLogNowMilliseconds);
    const std::time_t now = kLogNowMilliseconds / 1000;
    // ctime() ends its text with a line break, so each expected client entry ends with one too.
    // Game commands are kept without a time.
    const std::string time = std::ctime(&now);
    for (int32_t card = 1; card <= 6; ++card) {
        mGame.recordClientCommand("cardPlayed\t%d\t%d", 1, card);
        mGame.recordGameCommand("command " + std::to_string(card));
    }
    // The clock is shared by the whole process, so it is set back before the checks and does not
    // stay fixed for the tests that follow.
    Clock::useSystemTime();
    std::vector<std::string> inputs, commands;
    // Six entries went in and five are kept: card 1, the oldest, has been dropped, and the rest
    // stand oldest first.
    for (int32_t card = 2; card <= 6; ++card) {
        inputs.push_back("cardPlayed\t1\t" + std::to_string(card) + ": " + time);
        commands.push_back("command " + std::to_string(card));
    }
    EXPECT_EQ(mGame.getClientCommandHistory(), inputs);
    EXPECT_EQ(mGame.getGameCommandHistory(), commands);

    // The authority keeps no history.
    mGame.setServerMode(true);
    mGame.recordClientCommand("donePushed");
    mGame.recordGameCommand("command 7");
    EXPECT_EQ(mGame.getClientCommandHistory(), inputs);
    EXPECT_EQ(mGame.getGameCommandHistory(), commands);
}

TEST_F(GameLogsTest, AClientShowsOnlyItsOwnUsersTexts)
{
    // Three texts that must leave no trace: two for a player who is not the local user, one plain
    // and one formatted, and an empty one for the local user. Neither the queue nor the action log
    // may show them.
    mGame.sendTextToPlayer(2, "for two");
    mGame.sendFormattedTextToPlayer(2, "%s", "for two");
    mGame.sendTextToPlayer(1, "");
    EXPECT_EQ(takeTexts(), std::vector<std::string>{});
    EXPECT_EQ(categoryLog("hv_action"), "");

    mGame.sendTextToPlayer(1, "for one");
    // A formatted text is not formatted again.
    mGame.sendFormattedTextToPlayer(1, "%s", "50%d");
    mGame.sendTextsToPlayer(mGame.getPlayer(1), {"first", "second"});
    mGame.sendFormattedMessageToPlayer(mGame.getPlayer(1), "drew %d", 3);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"for one", "50%d", "first", "second", "drew 3"}));
    EXPECT_EQ(categoryLog("hv_action"), "Sending 'for one' to player 1\nSending '50%d' to player 1\n"
                                        "Sending 'first' to player 1\nSending 'second' to player 1\n"
                                        "Sending 'drew 3' to player 1\n");
}

// Every text sent to a player is queued for the display, also one that reads
// as the one before it: two citizens that die are told twice, and a line
// sent twice is shown twice, on a client as on the authority.
TEST_F(GameLogsTest, EveryTextSentIsShownAsOftenAsItIsSent)
{
    // The two texts differ in the card id alone, 41 and 42, and read the same once displayed.
    const std::string died = "<cardtitle cardid=\"card|41\">Citizen</cardtitle> died.";
    const std::string alsoDied = "<cardtitle cardid=\"card|42\">Citizen</cardtitle> died.";
    mGame.sendTextToPlayer(1, died);
    mGame.sendTextToPlayer(1, alsoDied);
    // Repeats the text before it through the formatting call, so a repetition is covered across
    // both ways of sending.
    mGame.sendFormattedTextToPlayer(1, "%s", alsoDied.c_str());
    mGame.sendTextToPlayer(1, "Scout destroyed.");
    mGame.sendTextToPlayer(1, "Scout destroyed.");
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{died, alsoDied, alsoDied, "Scout destroyed.", "Scout destroyed."}));

    // The authority also shows texts for player 2, who is not the local user, and must not merge
    // them either.
    mGame.setServerMode(true);
    mGame.sendTextToPlayer(2, died);
    mGame.sendTextToPlayer(2, died);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{died, died}));
}

TEST_F(GameLogsTest, TheAuthorityShowsEveryPlayersTextsAndLogsTheChosenPlayers)
{
    mGame.setServerMode(true);
    // With player 3 chosen, the action log holds that player's bare text, without the "Sending ...
    // to player" wording of a client, and nothing of player 2's.
    mGame.setTextLogPlayerID(3);
    mGame.sendTextToPlayer(2, "for two");
    mGame.sendTextToPlayer(3, "for three");
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"for two", "for three"}));
    EXPECT_EQ(categoryLog("hv_action"), "for three\n");

    // A standalone game shows only the local user's, also as the authority.
    mGame.setStandaloneGame(true);
    mGame.sendTextToPlayer(2, "for two");
    EXPECT_EQ(takeTexts(), std::vector<std::string>{});
}

TEST_F(GameLogsTest, CategoryLogsFollowTheirSwitches)
{
    mGame.logAction("action");
    mGame.logAI("ai");
    mGame.logMessage("message %d", 1);
    // Switches off the general log alone: "general" and "message 2" are lost, while the AI log
    // goes on and receives "ai again".
    mGame.setGeneralLogEnabled(false);
    mGame.log("general");
    mGame.logMessage("message %d", 2);
    mGame.logAI("ai again");
    // With logging off as a whole, the general switch turned on again brings nothing back, so none
    // of the "off" lines nor the first lost player is written.
    mGame.setLoggingEnabled(false);
    mGame.setGeneralLogEnabled(true);
    mGame.logAction("off");
    mGame.logAI("off");
    mGame.log("off");
    mGame.lostPlayer(2);
    EXPECT_EQ(categoryLog("hv_action"), "action\n");
    EXPECT_EQ(categoryLog("hv_ai"), "ai\nai again\n");
    EXPECT_EQ(mGame.generalLog(), "message 1\n");
    // The same call as before now leaves its line, which shows that its absence above was due to
    // the switch.
    mGame.setLoggingEnabled(true);
    mGame.lostPlayer(2);
    EXPECT_EQ(mGame.generalLog(), "message 1\nLostPlayer #2\n");
}

TEST_F(GameLogsTest, OldLogsAreRemovedWhereTheyLie)
{
    mGame.logAction("action");
    // The three names are created empty in the working directory. Of these just hv_network.log is
    // to be removed there; the action log is looked for in the data directory, where logAction()
    // has written one.
    for (const char* fileName : {"hv_network.log", "hv_action_7.log", "hv_client.log"}) {
        QFile file(QString::fromStdString(mWorkingDirectory.path(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A file of the data directory that is not a log, to show that the removal goes by name and
    // does not empty the directory.
    QFile kept(QString::fromStdString(getDataDirectory().value_or("") + "notes.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    mGame.deleteOldLogFiles();
    EXPECT_EQ(categoryLog("hv_action"), "");
    EXPECT_EQ(categoryLog("hv_general"), "");
    EXPECT_TRUE(kept.exists());
    EXPECT_FALSE(mWorkingDirectory.exists("hv_network.log"));
    // A file of the working directory that shares a data log's name stays.
    EXPECT_TRUE(mWorkingDirectory.exists("hv_action_7.log"));
    EXPECT_TRUE(mWorkingDirectory.exists("hv_client.log"));
}

} // namespace
