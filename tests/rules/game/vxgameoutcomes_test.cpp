/*
 * Drives matches to their end through gameLostByPlayer, gameWonByPlayer and removePlayerFromGame,
 * then checks the traces: texts to the seats, display actions, command log lines and the two
 * result maps kept by account id. A common fixture prepares a started match, and the fixtures
 * derived from it change the seat count or add a table of cases. Texts and display actions pile up
 * in queues that the take calls empty, so a test that looks at one step alone first takes what
 * earlier steps left. In the win map 1 marks the winner, -1 a loser and 0 an account without a
 * result.
 */
#include "common/game/gameturn.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"
#include "vxmatchfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Results = std::map<int32_t, int32_t>;

// The match of three on the authority, started and in turn 5 on the map
// "Twin Suns"; Ana is of the Clave, Boris Human, Cass Thrass; every seat
// still plays, as set up.
class VXGameOutcomesTest : public VXMatchTest
{
protected:
    // Set in the constructor because the test framework runs SetUp after construction, so the
    // count already stands when the base SetUp begins. A derived fixture can still replace it in
    // its own constructor, which runs later.
    VXGameOutcomesTest() { mSeats = 3; }

    // The base SetUp has to come first, since the players looked up below must exist by then. Map
    // and result entries are added on top of that match.
    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setServerMode(true);
        mGame.setGameStarted();
        mGame.setTurnNumber(5);
        // Indexed by player id minus one: player 1 gets 20019, player 2 gets 20021 and player 3
        // gets 20024. With three entries the table limits mSeats to 3, and a larger match needs
        // more races here.
        const int32_t races[] = {20019, 20021, 20024};
        // Runs over the seated players and leaves out the neutral seat that follows them. That is
        // why the result maps in the tests have three entries although four seats receive texts.
        for (int32_t playerID = 1; playerID <= mSeats; ++playerID) {
            Player* player = mGame.getPlayer(playerID);
            const int32_t race = races[playerID - 1];
            player->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(race));
            // Both result maps are keyed by account id, not player id: player 2 is found under
            // 502. Starting each account at 0 makes accounts without a result show up in the
            // comparisons too.
            mGame.setWinMapEntry(player->getAccountID(), 0);
            mGame.setLossTypeEntry(player->getAccountID(), 0);
        }
        auto* map = new Map;
        map->setID(10001);
        map->setName("Twin Suns");
        VXMapDB::instance().addToCache(map);
        mGame.setMapID(10001);
        // Drops the display actions queued during set-up, so that a test which takes the whole
        // list sees what its own calls added.
        mGame.deleteDisplayActions();
    }

    // Pairs the text with the seats 1 to the given count in ascending order. The count includes
    // the neutral seat, so a match of three players asks for 4.
    static TextsSent toEverySeat(const std::string& text, int32_t seats)
    {
        TextsSent texts;
        for (int32_t playerID = 1; playerID <= seats; ++playerID)
            texts.emplace_back(playerID, text);
        return texts;
    }

    // The display actions of the game's end after the victory box.
    static std::vector<std::string> gameOverActions() { return {"101|9|20005", "20062|9", "115|9|20042|5", "113|9|9"}; }

    // Counts the places in the command log where the text stands at the end of a line. The added
    // newline keeps a shorter number from matching the front of a longer one: "2, 1" does not
    // count a line ending in "2, 10".
    int countLines(const std::string& line) const
    {
        const std::string log = commandLog();
        int count = 0;
        // Each search resumes one character after the last hit, so the loop moves forward even
        // when it has found something and stops at npos.
        for (size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1))
            ++count;
        return count;
    }
};

TEST_F(VXGameOutcomesTest, ALossIsToldToEverySeatAndTheLoserBecomesANeutralBystander)
{
    VXPlayer* boris = static_cast<VXPlayer*>(mGame.getPlayer(2));
    // The recording state has to be on the stack before the loss is reported, because it notes the
    // players it is synched for at that moment.
    SynchRecordingPlanningState* planning = pushPlanningState();
    mGame.gameLostByPlayer(2, 20001);
    // The authority acts for the loser, so that the phase does not wait.
    EXPECT_EQ(planning->mSynched, std::vector<int32_t>{2});
    const std::string text = "Boris' homeworld has been conquered and " + boris->getPronoun(1) + " has lost the game.";
    EXPECT_EQ(takeTextsSent(), toEverySeat(text, 4));
    EXPECT_TRUE(boris->isNeutralPlayer());
    EXPECT_TRUE(boris->getHolderCard()->hasKeyword(20142));
    // The four log texts, one for each seat, come first, and the removal of player 2 follows them.
    // The list is compared as a whole, so order counts.
    std::vector<std::string> actions(4, "105|9|" + text);
    actions.push_back("32|9|2");
    EXPECT_EQ(takeDisplayActions(), actions);
    // Only account 502 has changed. Ana and Cass both still play, so nobody has won yet, and the
    // game is not over.
    EXPECT_EQ(mGame.getWinMap(), (Results{{501, 0}, {502, -1}, {503, 0}}));
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 20001}, {503, 0}}));
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_EQ(countLines("#GAME LOST BY PLAYER: 2, 20001"), 1);

    // A second loss of the same player, and any loss of the neutral seat,
    // change nothing.
    mGame.gameLostByPlayer(2, 1);
    // Seat 4 is the neutral one, behind the three players. It has no entry in the loss map, and
    // the comparison below would also fail if its loss added one.
    mGame.gameLostByPlayer(4, 1);
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 20001}, {503, 0}}));
    EXPECT_TRUE(takeTextsSent().empty());
    // The refused loss is not even written to the command log. The count of 1 above was for the
    // first loss, which had another type.
    EXPECT_EQ(countLines("#GAME LOST BY PLAYER: 2, 1"), 0);
}

// Two losses in the order they are reported, each as player id and loss type, and the display
// action expected for the victory box. Ana is never a loser here, so she is left as the winner.
struct VictoryCase {
    int32_t firstLoser;
    int32_t firstLoss;
    int32_t decidingLoser;
    int32_t decidingLoss;
    const char* box;
};

class VXGameVictoryTest : public VXGameOutcomesTest, public ::testing::WithParamInterface<VictoryCase>
{
};

// The loss of the defeated player with the highest account id (Cass's)
// decides the kind of victory, whichever loss came last.
INSTANTIATE_TEST_SUITE_P(Kinds, VXGameVictoryTest, ::testing::Values(
    VictoryCase{2, 20001, 3, 1,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a CONCESSION victory on turn 5 on "
                "map Twin Suns.|OK|100000244|0|Center"},
    VictoryCase{3, 20001, 2, 1,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a MILITARY victory on turn 5 on "
                "map Twin Suns.|OK|100000244|0|Center"},
    VictoryCase{3, 20002, 2, 1,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a CULTURAL victory on turn 5 on "
                "map Twin Suns.|OK|100000423|0|Center"},
    VictoryCase{3, 1, 2, 20002,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a CONCESSION victory on turn 5 on "
                "map Twin Suns.|OK|100000244|0|Center"},
    VictoryCase{3, 20003, 2, 1,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a POLITICAL victory on turn 5 on "
                "map Twin Suns.|OK|100000096|0|Center"},
    VictoryCase{3, 20004, 2, 1,
                "20070|9|Ana (Clave) defeated Boris (Human) and Cass (Thrass) in a CARD BASED victory on turn 5 on "
                "map Twin Suns.|OK|100000244|0|Center"},
    VictoryCase{2, 1, 3, 3, "20070|9|Ana (Clave) achieved victory on turn 5 on map Twin Suns.|OK|100000244|0|Center"}));

// The first loss leaves two players and the second leaves one, which ends the match. In the fourth
// case Cass loses with type 1 and then Boris with 20002, yet the box says CONCESSION: 503 is the
// higher account, so its type 1 counts and not the later 20002.
TEST_P(VXGameVictoryTest, TheLastPlayerStandingWinsAVictoryOfTheKindOfTheLastDefeatedAccount)
{
    const VictoryCase& test = GetParam();
    {
        mGame.gameLostByPlayer(test.firstLoser, test.firstLoss);
        // Takes away what the first loss produced, so that the lists below belong to the deciding
        // loss and the victory that follows from it.
        takeTextsSent();
        takeDisplayActions();
        mGame.gameLostByPlayer(test.decidingLoser, test.decidingLoss);
        // Expected order: the deciding loser's removal, the victory box, then the actions that
        // close the game.
        std::vector<std::string> expected{"32|9|" + std::to_string(test.decidingLoser), test.box};
        const std::vector<std::string> end = gameOverActions();
        expected.insert(expected.end(), end.begin(), end.end());
        std::vector<std::string> actions = takeDisplayActions();
        // The texts to the players' logs come between the removal and the
        // box.
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const std::string& action) { return action.rfind("105|", 0) == 0; }),
                      actions.end());
        EXPECT_EQ(actions, expected);
        EXPECT_TRUE(mGame.isGameOver());
        EXPECT_TRUE(mGame.isGameEnded());
        EXPECT_EQ(mGame.getWinMap(), (Results{{501, 1}, {502, -1}, {503, -1}}));
        const TextsSent texts = takeTextsSent();
        // Has to stop the test when it fails, since stepping back four entries from the end of a
        // shorter list would be undefined behaviour.
        ASSERT_GE(texts.size(), 4u);
        // The deciding loss sends its own texts first, so the announcement of the victory is
        // looked for in the last four.
        const TextsSent announcements(texts.end() - 4, texts.end());
        // The winner's seat is addressed directly, and the other three, the neutral one included,
        // read about Ana in the third person.
        EXPECT_EQ(announcements, (TextsSent{{1, "You have defeated all opposing players! You have won the game!"},
                                            {2, "Ana has defeated all opposing players. Ana has won the game."},
                                            {3, "Ana has defeated all opposing players. Ana has won the game."},
                                            {4, "Ana has defeated all opposing players. Ana has won the game."}}));
        EXPECT_EQ(countLines("#GAME WON BY PLAYER 1"), 1);
    }
}

TEST_F(VXGameOutcomesTest, NothingHappensOnceTheGameIsOverAndObserversCannotLose)
{
    // Id 10 lies outside the seats 1 to 4, so it can belong to nobody but the observer.
    mGame.addObserver(10);
    mGame.gameLostByPlayer(10, 1);
    // Takes an account id where gameLostByPlayer takes a player id. No seat has account 777, so
    // the call leaves the results alone, while 502 further down reaches Boris.
    mGame.removePlayerFromGame(777, 1);
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 0}, {503, 0}}));
    EXPECT_NE(mLogs.read("hv_error.log").find("gameLostByPlayer got observer ID! (7, 10)"), std::string::npos);

    mGame.removePlayerFromGame(502, 20003);
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 20003}, {503, 0}}));
    // With Boris already out, this loss leaves Ana as the last player and so ends the match with
    // her victory.
    mGame.gameLostByPlayer(3, 1);
    ASSERT_TRUE(mGame.isGameOver());
    takeTextsSent();
    // Both calls come after the end. Had they counted, 501 would carry loss type 2 and 503 would
    // be the winner, but both maps keep what the deciding loss wrote.
    mGame.gameLostByPlayer(1, 2);
    mGame.gameWonByPlayer(3);
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 20003}, {503, 1}}));
    EXPECT_EQ(mGame.getWinMap(), (Results{{501, 1}, {502, -1}, {503, -1}}));
    EXPECT_TRUE(takeTextsSent().empty());
}

TEST_F(VXGameOutcomesTest, ALossBeforeTheFirstTurnEndsTheMatchAsAConcessionWithoutAWinner)
{
    // Without a current turn the match counts as not yet begun, which is the condition this test
    // needs.
    mGame.setCurrentTurn(nullptr);
    mGame.gameLostByPlayer(2, 20001);
    EXPECT_TRUE(mGame.isGameOver());
    // Being over and having ended are separate answers: after a victory both are true, here just
    // the first.
    EXPECT_FALSE(mGame.isGameEnded());
    // The loss was reported as 20001 but is kept as 1, the concession type.
    EXPECT_EQ(mGame.getLossTypeMap(), (Results{{501, 0}, {502, 1}, {503, 0}}));
    EXPECT_EQ(mGame.getWinMap(), (Results{{501, 0}, {502, -1}, {503, 0}}));
    EXPECT_TRUE(takeTextsSent().empty());
    EXPECT_TRUE(takeDisplayActions().empty());
    EXPECT_FALSE(static_cast<VXPlayer*>(mGame.getPlayer(2))->isNeutralPlayer());
}

TEST_F(VXGameOutcomesTest, ALossOfNoPlayerEndsTheMatchWithoutAWinner)
{
    // Id 8 is neither a seat nor an observer. The loss is still logged and the match stops, but no
    // account gets a result.
    mGame.gameLostByPlayer(8, 1);
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_EQ(countLines("#GAME LOST BY PLAYER: 8, 1"), 1);
    EXPECT_EQ(mGame.getWinMap(), (Results{{501, 0}, {502, 0}, {503, 0}}));
    EXPECT_TRUE(takeDisplayActions().empty());
}

class VXGameNoWinnerTest : public VXGameOutcomesTest, public ::testing::WithParamInterface<int32_t>
{
};

// An unknown id and an observer's.
INSTANTIATE_TEST_SUITE_P(Ids, VXGameNoWinnerTest, ::testing::Values(8, 10));

TEST_P(VXGameNoWinnerTest, AWinnerWhoIsNoSeatedPlayerEndsTheMatchWithoutAVictoryBox)
{
    // The parameter is the id reported as the winner.
    const int32_t winnerID = GetParam();
    {
        // Added for both parameters, so that 10 is a known observer while 8 stays unknown in the
        // same match.
        mGame.addObserver(10);
        mGame.gameWonByPlayer(winnerID);
        EXPECT_TRUE(mGame.isGameOver());
        // The closing actions stand alone, with no 20070 entry in front of them, and no text is
        // sent.
        EXPECT_EQ(takeDisplayActions(), gameOverActions());
        EXPECT_TRUE(takeTextsSent().empty());
        EXPECT_EQ(mGame.getWinMap(), (Results{{501, 0}, {502, 0}, {503, 0}}));
        EXPECT_NE(mLogs.read("hv_error.log").find("gameWonByPlayer:: no seated player " + std::to_string(winnerID)),
                  std::string::npos);
    }
}

// One client's view of Boris' loss: whose client it is, whether it observes afterwards, and the
// words it shows.
struct ClientLossCase {
    int32_t localPlayer;
    bool observer;
    // Null for the third-person text.
    const char* text;
};

class VXGameClientLossTest : public VXGameOutcomesTest, public ::testing::WithParamInterface<ClientLossCase>
{
};

// The loser's own client and another one.
INSTANTIATE_TEST_SUITE_P(Clients, VXGameClientLossTest,
                         ::testing::Values(ClientLossCase{2, true,
                                                          "Your culture has fallen behind, and you have lost the game."},
                                           ClientLossCase{1, false, nullptr}));

TEST_P(VXGameClientLossTest, AClientWhosePlayerLostObservesFromThenOn)
{
    const ClientLossCase& test = GetParam();
    {
        // Leaving server mode makes this machine a client. Together with the local player id it
        // decides who reads the text.
        mGame.setServerMode(false);
        mGame.setMyPlayerID(test.localPlayer);
        Player* boris = mGame.getPlayer(2);
        // The pronoun is asked of the player instead of being written out, so the expected text
        // follows whatever he answers.
        const std::string text =
            test.text ? test.text
                      : "Boris' culture has fallen behind and " + boris->getPronoun(1) + " has lost the game.";
        mGame.gameLostByPlayer(2, 20002);
        EXPECT_EQ(mGame.isObserverMode(), test.observer);
        // A client shows its own user's texts only.
        EXPECT_EQ(takeTextsSent(), (TextsSent{{test.localPlayer, text}}));
    }
}

// A loss type, the point of view, and the words expected for that pair.
struct LossTextCase {
    int32_t lossType;
    // Whether the loser, Boris, is this machine's player.
    bool ownLoss;
    // Null for no text; "{pronoun}" stands for Boris' subject pronoun.
    const char* text;
};

class VXGameLossTextTest : public VXGameOutcomesTest, public ::testing::WithParamInterface<LossTextCase>
{
};

// Types 0, 3 and 20004 share the plain wording, while 20005 has none from either point of view.
INSTANTIATE_TEST_SUITE_P(LossTypes, VXGameLossTextTest, ::testing::Values(
    LossTextCase{0, true, "You have lost the game."},
    LossTextCase{0, false, "Boris has lost the game."},
    LossTextCase{3, true, "You have lost the game."},
    LossTextCase{3, false, "Boris has lost the game."},
    LossTextCase{20004, true, "You have lost the game."},
    LossTextCase{20004, false, "Boris has lost the game."},
    LossTextCase{1, true, "You have conceded and lost the game."},
    LossTextCase{1, false, "Boris has conceded and lost the game."},
    LossTextCase{2, true, "You have timed out and lost the game."},
    LossTextCase{20001, true, "Your homeworld has been conquered, and you have lost the game."},
    LossTextCase{20003, true, "Your politicians have failed, and you have lost the game."},
    LossTextCase{20003, false, "Boris' politicians have failed and {pronoun} has lost the game."},
    LossTextCase{20005, true, nullptr},
    LossTextCase{20005, false, nullptr}));

// Every seat's log hears of a loss in the words of its kind, in the first
// person where the loser is this machine's player; a loss of another kind
// is told to nobody, and the loser becomes neutral all the same.
TEST_P(VXGameLossTextTest, EveryKindOfLossIsToldInItsOwnWords)
{
    const LossTextCase& test = GetParam();
    // Makes the loser local with id 2 or foreign with id 1. The match stays in server mode, so all
    // four seats get the same words either way, unlike on a client.
    mGame.setMyPlayerID(test.ownLoss ? 2 : 1);
    auto* boris = static_cast<VXPlayer*>(mGame.getPlayer(2));
    mGame.gameLostByPlayer(2, test.lossType);
    // A null text becomes an empty string here, because building a std::string from a null pointer
    // is undefined behaviour.
    std::string text = test.text ? test.text : "";
    // Replaces the placeholder where there is one. In this table that is the third-person text of
    // 20003, and the others pass through unchanged.
    if (const size_t at = text.find("{pronoun}"); at != std::string::npos)
        text.replace(at, std::string("{pronoun}").size(), boris->getPronoun(1));
    EXPECT_EQ(takeTextsSent(), test.text ? toEverySeat(text, 4) : TextsSent{});
    EXPECT_TRUE(boris->isNeutralPlayer());
    // The loss type is stored as given, also for 20005, for which no text goes out.
    EXPECT_EQ(mGame.getLossTypeMap().at(boris->getAccountID()), test.lossType);
}

// The match of two, Ana and Boris, with a time limit.
class VXGameTwoSeatOutcomesTest : public VXGameOutcomesTest
{
protected:
    // Runs after the base constructor, which set 3, so the match is built with two seats.
    VXGameTwoSeatOutcomesTest() { mSeats = 2; }

    // The order matters: the base SetUp puts map 10001 into the cache and gives its id to the
    // game. Removing it afterwards leaves a match with a map id but no record, and the victory box
    // then omits the "on map" part.
    void SetUp() override
    {
        VXGameOutcomesTest::SetUp();
        mGame.setDuration(600);
        VXMapDB::instance().removeMap(10001);
    }
};

TEST_F(VXGameTwoSeatOutcomesTest, ATimedOutPlayerGivesTheOtherATimedVictoryOnAMatchWithoutAMapRecord)
{
    mGame.gameLostByPlayer(2, 2);
    std::vector<std::string> actions = takeDisplayActions();
    // The list is indexed next, so a shorter one has to end the test here.
    ASSERT_GE(actions.size(), 3u);
    // The entry for player 2's clock comes before the loss texts and the box.
    EXPECT_EQ(actions[0], "69|9|2|0");
    EXPECT_NE(std::find(actions.begin(), actions.end(),
                        "20070|9|Ana (Clave) defeated Boris (Human) in a TIMED victory on turn 5.|OK|100000244|0|Center"),
              actions.end());
    const TextsSent texts = takeTextsSent();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), (std::pair<int32_t, std::string>{1, "Boris has timed out and lost the game."}));
}

// The victory box shows its text as markup: names from the peers show as
// they stand.
TEST_F(VXGameTwoSeatOutcomesTest, TheVictoryBoxShowsThePlayersNamesAsTheyStand)
{
    // The names change after set-up, and the box still shows the new ones. Their angle brackets
    // must arrive escaped, "<b>" as "&lt;b&gt;", or the box would take them for markup.
    AccountRegistry::instance()->findOrCreate(501)->setName("Ana <b>");
    AccountRegistry::instance()->findOrCreate(502)->setName("<i>Boris");
    mGame.gameLostByPlayer(2, 1);
    const std::vector<std::string> actions = takeDisplayActions();
    EXPECT_NE(std::find(actions.begin(), actions.end(),
                        "20070|9|Ana &lt;b&gt; (Clave) defeated &lt;i&gt;Boris (Human) in a CONCESSION victory on "
                        "turn 5.|OK|100000244|0|Center"),
              actions.end());
}

} // namespace
