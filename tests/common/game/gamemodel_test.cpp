/*
 * Checks the state a Game keeps besides the rules: its defaults, the process-wide current game and
 * the lookup by id, players and observers, pronouns, clocks, the match id and the order of its
 * destruction. Most tests build their games as local variables, and the end of the scope is part
 * of what is tested, since a destroyed game must no longer be found. Clock and server region are
 * shared by the whole process, so the tests that change them set them again before they end.
 * Lookups follow a fixed precedence, seats before observers, which the tests provoke with the same
 * id or account in both places.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/all/errorcontext.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/serverregion.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporarydatadirectory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

TEST(GameModelTest, ANewGameHasTheDefaultsOfAMatch)
{
    Game game;
    EXPECT_EQ(game.getGameID(), 0);
    EXPECT_EQ(game.getMyPlayerID(), 1);
    EXPECT_EQ(game.getGameVersion(), 22);
    EXPECT_TRUE(game.isSendFatalErrors());
    EXPECT_FALSE(game.isServerMode());
    EXPECT_FALSE(game.isObserverMode());
    EXPECT_FALSE(game.isStandaloneGame());
    EXPECT_FALSE(game.isGameOver());
    EXPECT_FALSE(game.isGameStarted());
    EXPECT_FALSE(game.isOutOfSync());
    EXPECT_FALSE(game.isLoggingEnabled());
    EXPECT_EQ(game.getTurnNumber(), 0);
    EXPECT_EQ(game.getElementCounters(), (std::map<int32_t, int32_t>{{0, 0}}));
    EXPECT_TRUE(game.getPlayers().empty());
    // Player ids start at 1, so 0 is refused by an assertion that names the id.
    EXPECT_HV_ASSERT(game.setMyPlayerID(0), "playerid");
}

TEST(GameModelTest, TheFirstGameIsCurrentAndServerModeClearsIt)
{
    // A game left over from an earlier test would make the checks below meaningless, so the test
    // stops here if there is one.
    ASSERT_EQ(Game::getCurrentGame(), nullptr);
    EXPECT_EQ(Game::getGame(5), nullptr);
    {
        Game first;
        Game second;
        EXPECT_EQ(Game::getCurrentGame(), &first);
        // Both were built under id 0, which the first keeps.
        EXPECT_EQ(Game::getGame(0), &first);
        // No game has id 9 yet, so the lookup falls back to the current game.
        EXPECT_EQ(Game::getGame(9), &first);
        second.setGameID(9);
        EXPECT_EQ(Game::getGame(9), &second);
        EXPECT_EQ(Game::getGame(0), &first);
        // Both games now carry id 9, and the lookup stays with the one that took it first.
        first.setGameID(9);
        EXPECT_EQ(Game::getGame(9), &second);

        // The second game was not the current one, yet its switch to server mode leaves no current
        // game at all. An unknown id such as 4 then has nothing to fall back on.
        second.setServerMode(true);
        EXPECT_EQ(Game::getCurrentGame(), nullptr);
        EXPECT_EQ(Game::findGame(4), nullptr);
        EXPECT_EQ(Game::getGame(4), nullptr);
    }
    {
        Game game;
        game.setGameID(3);
        EXPECT_EQ(Game::getCurrentGame(), &game);
        game.setServerMode(true);
        // Leaving server mode does not make the game current again. The place stays free until the
        // next game is built, which takes it.
        game.setServerMode(false);
        EXPECT_EQ(Game::getCurrentGame(), nullptr);
        Game other;
        EXPECT_EQ(Game::getCurrentGame(), &other);
        // The authority answers only for its own id.
        game.setServerMode(true);
        EXPECT_EQ(Game::getGame(3), &game);
    }
    // Both games of the block are gone, so neither the current game nor id 3 may still lead to
    // one.
    EXPECT_EQ(Game::getCurrentGame(), nullptr);
    EXPECT_EQ(Game::findGame(3), nullptr);
}

// A destroyed game left as the current one would be read by the display pump.
TEST(GameModelTest, ADestroyedServerGameDoesNotStayCurrent)
{
    auto game = std::make_unique<Game>();
    game->setServerMode(true);
    ASSERT_FALSE(game->isStandaloneGame());
    // Server mode has just cleared the current game, so it is set by hand to produce the state
    // that the destructor has to undo.
    Game::setCurrentGame(game.get());
    ASSERT_EQ(Game::getCurrentGame(), game.get());
    game.reset();
    EXPECT_EQ(Game::getCurrentGame(), nullptr);
}

TEST(GameModelTest, ErrorsAreRecordedByGameOneElseTheCurrentGame)
{
    EXPECT_EQ(ErrorContext::find(), nullptr);
    Game current;
    Game other;
    EXPECT_EQ(ErrorContext::find(), &current);
    // The game with id 1 takes precedence although the other one is still current. Before this
    // line both had id 0 and the current game was found.
    other.setGameID(1);
    EXPECT_EQ(ErrorContext::find(), &other);
}

TEST(GameModelTest, PlayersAreFoundAmongTheSeatsThenTheObservers)
{
    Game game;
    game.addPlayer(new Player);
    game.addPlayer(new Player);
    // Account 77 is given to seat 2 here and to observer 9 below, and id 2 belongs to a seat and
    // to an observer, so both lookups have to choose.
    game.getPlayer(2)->setAccountID(77);
    EXPECT_TRUE(game.addObserver(2));
    EXPECT_TRUE(game.addObserver(9));
    // The second attempt with id 9 is refused and adds nothing, so the observers are 2 and 9, and
    // the last of them is 9.
    EXPECT_FALSE(game.addObserver(9));
    game.getObservers().back()->setAccountID(77);
    EXPECT_EQ(game.getPlayers().size(), 2u);
    EXPECT_EQ(game.getObserverCount(), 2);
    EXPECT_EQ(game.getPlayer(2), game.getPlayers()[1]);
    EXPECT_EQ(game.getPlayer(9), game.getObservers()[1]);
    EXPECT_EQ(game.getPlayer(9)->getGame(), &game);
    EXPECT_EQ(game.getPlayer(4), nullptr);
    EXPECT_EQ(game.getPlayerByAccountID(77), game.getPlayers()[1]);
    EXPECT_EQ(game.getPlayerByAccountID(78), nullptr);
    EXPECT_TRUE(game.isObserver(9));
    EXPECT_FALSE(game.isObserver(1));
}

// Seats players 1 and 2 with the accounts.
void seatTwoPlayersWithAccounts(Game& game, int32_t firstAccountID, int32_t secondAccountID)
{
    // Seating hands out the ids in order from 1, so the new players can be addressed as 1 and 2
    // right away.
    game.addPlayer(new Player);
    game.addPlayer(new Player);
    game.getPlayer(1)->setAccountID(firstAccountID);
    game.getPlayer(2)->setAccountID(secondAccountID);
}

TEST(GameModelTest, AnAccountsPlayerIdIsLookedForAmongTheSeatsThenTheObservers)
{
    // The general log shows how the search went. It stops at the first match, so account 76 logs
    // one seat and account 77 both. Account 80 belongs to an observer, who is found after both
    // seats without a line of its own, and account 81 yields 0 for nobody.
    RulesTestGame game;
    seatTwoPlayersWithAccounts(game, 76, 77);
    game.addObserver(9);
    game.getPlayer(9)->setAccountID(77);
    game.addObserver(8);
    game.getPlayer(8)->setAccountID(80);
    const std::string seatsLookedAt = "looking at playerid: 1,accountid: 76\nlooking at playerid: 2,accountid: 77\n";
    const struct {
        int32_t accountID;
        int32_t playerID;
        std::string log;
    } cases[] = {
        {76, 1, "looking for accoutid: 76\nlooking at playerid: 1,accountid: 76\n"},
        {77, 2, "looking for accoutid: 77\n" + seatsLookedAt},
        {80, 8, "looking for accoutid: 80\n" + seatsLookedAt},
        {81, 0, "looking for accoutid: 81\n" + seatsLookedAt},
    };
    // Empties the log of what the seating wrote. Reading with true inside the loop does the same
    // for the next row.
    game.generalLog(true);
    for (const auto& test : cases) {
        EXPECT_EQ(game.getPlayerIDForAccount(test.accountID), test.playerID) << test.accountID;
        EXPECT_EQ(game.generalLog(true), test.log) << test.accountID;
    }

    EXPECT_TRUE(game.isPlayer(2));
    EXPECT_FALSE(game.isPlayer(9));
    EXPECT_FALSE(game.isPlayer(4));
    // clearPlayers() drops the players from the game without deleting them, so their ownership is
    // taken over beforehand. Fetched afterwards, they could no longer be found by id.
    const std::unique_ptr<Player> first(game.getPlayer(1));
    const std::unique_ptr<Player> second(game.getPlayer(2));
    game.clearPlayers();
    EXPECT_TRUE(game.getPlayers().empty());
    EXPECT_TRUE(game.getPlayerIDs().empty());
    EXPECT_FALSE(game.isPlayer(2));
    // Clearing the seats leaves the observers as they were.
    EXPECT_EQ(game.getPlayer(9)->getAccountID(), 77);
}

TEST(GameModelTest, PronounsAreThoseOfThePlayersAccountElseTheirAndThem)
{
    Game game;
    seatTwoPlayersWithAccounts(game, 501, 502);
    // Just the first account is registered. Player 2 has an account id that leads nowhere and
    // player 5 does not exist; both fall back to the neutral forms.
    AccountRegistry::instance()->findOrCreate(501)->setGender(2);
    const struct {
        int32_t playerID;
        const char* possessive;
        const char* object;
    } cases[] = {
        {1, "her", "her"},
        {2, "their", "them"}, // no account of the id
        {5, "their", "them"}, // no player of the id
    };
    for (const auto& test : cases) {
        EXPECT_EQ(game.getPossessivePronoun(test.playerID), test.possessive) << test.playerID;
        EXPECT_EQ(game.getObjectPronoun(test.playerID), test.object) << test.playerID;
    }
}

TEST(GameModelTest, TheServerClockKeepsHowFarThisClockIsAheadOfIt)
{
    Game game;
    // This clock stands at 1,700,000,005 s and 250 ms, the server's at 1,700,000,000 s and 900 ms.
    // The parts are subtracted separately, 5 s and 250 - 900 = -650 ms, so the millisecond part
    // can be negative. Together they give the true lead of 4350 ms.
    Clock::setFixedTime(1'700'000'005'250);
    game.setServerClock(1'700'000'000, 900);
    Clock::useSystemTime();
    EXPECT_EQ(game.getServerClock(), (std::pair<int32_t, int32_t>{1'700'000'000, 900}));
    EXPECT_EQ(game.getServerClockOffsetSeconds(), 5);
    EXPECT_EQ(game.getServerClockOffsetMilliseconds(), -650);
}

TEST(GameModelTest, TheDestructorAnnouncesEachStepInOrder)
{
    // Declared outside the block, so the directory still exists when the game's destructor writes
    // to it and when the file is read.
    TemporaryDataDirectory dataDirectory;
    {
        Game game;
        game.setMatchID(3);
        game.setLoggingEnabled(true);
        game.setGeneralLogEnabled(true);
        game.addObserver(4);
        game.setCurrentTurn(new GameTurn);
        game.queueDisplayAction(new DisplayAction(21));
        // Setting up the game may have logged already. With the file removed, it holds just what
        // the destructor writes.
        QFile::remove(QString::fromStdString(dataDirectory.path() + "/hv_general_3.log"));
    }
    QFile file(QString::fromStdString(dataDirectory.path() + "/hv_general_3.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Eight lines, plus the empty piece that the split leaves behind the last line break.
    ASSERT_EQ(lines.size(), 9) << lines.join("\n").toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"KILLING GAME VIA DESTRUCTOR", "Deleting CurrentTurn.", "Deleting Players",
                                            "deleting Observers"}));
    // The line goes on with the observer's address, which differs from run to run, so just its
    // beginning is compared.
    EXPECT_TRUE(lines[4].startsWith("Deleting observer 0x"));
    EXPECT_EQ(lines.mid(5), (QStringList{"deleting Archived Turns", "Deleting Play Elements",
                                         "Deleting DisplayActions", ""}));
}

TEST(GameModelTest, TheAuthorityChargesTheRunningPeriodToThePlayer)
{
    for (const bool serverMode : {false, true}) {
        Game game;
        game.setServerMode(serverMode);
        // Time used before, onto which the authority adds. A client leaves it at 10 whatever the
        // clock does.
        game.setElapsedTime(1, 10);
        Clock::setFixedTime(1000000000);
        // The first call opens the period and charges nothing. The next one comes 30.5 s later and
        // adds 30 to player 1's 10.
        game.updateElapsedTime(1);
        Clock::setFixedTime(1000030500);
        game.updateElapsedTime(1);
        Clock::setFixedTime(1000035000);
        // 4.5 s after the last call, yet player 2 is charged 5. The amounts are differences of
        // whole clock seconds: 1000000 to 1000030 gives 30, and 1000030 to 1000035 gives 5.
        game.updateElapsedTime(2);
        Clock::useSystemTime();
        const std::map<int32_t, int32_t> expected =
            serverMode ? std::map<int32_t, int32_t>{{1, 40}, {2, 5}} : std::map<int32_t, int32_t>{{1, 10}};
        EXPECT_EQ(game.getPlayerTimeUsed(), expected);
        EXPECT_EQ(game.getElapsedTime(1), expected.at(1));
        // A player who was never charged reads as 0.
        EXPECT_EQ(game.getElapsedTime(3), 0);
    }
}

TEST(GameModelTest, TheMatchIdIsServerQualified)
{
    setServerRegion(1);
    Game game;
    game.setMatchID(12);
    EXPECT_EQ(game.getMatchIDText(), "12");
    // The region sits in the bits from 29 up and the match number below them: (2 << 29) | 12 is
    // 1073741836. The number 12 alone is shown without a suffix, while region 2 is named behind
    // it.
    game.setMatchID((2 << 29) | 12);
    EXPECT_EQ(game.getMatchIDText(), "12-DE");
    // The region is a setting of the process, so it is not left at 1 for the tests that follow.
    setServerRegion(0);
}

TEST(GameModelTest, TheStateDumpIsTheCurrentTurnsMachines)
{
    Game game;
    std::string text = "before\n";
    // Neither a game without a turn nor a turn without state machines adds anything, so the text
    // is still "before" after both calls.
    game.dumpStates(text);
    game.setCurrentTurn(new GameTurn);
    game.dumpStates(text);
    EXPECT_EQ(text, "before\n");
    game.getCurrentTurn()->setGame(&game);
    StateMachine* machine = game.getCurrentTurn()->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    game.dumpStates(text);
    // The machine's own dump serves as the measure. It is checked for its content first, because
    // with an empty dump the last comparison would also hold if the game appended nothing.
    std::string dump;
    machine->dumpStates(dump);
    EXPECT_NE(dump.find("Basic StateMachineState"), std::string::npos);
    EXPECT_EQ(text, "before\n" + dump);
}

} // namespace
