/*
 * Tests a match from its set-up to the inputs it takes: seats, clocks, seed and map, the command
 * log and its replay, decks, durations, ditches, button presses and active cards. The set-up tests
 * prepare a game without players and call setup themselves, with a small store of maps to choose
 * from. The replay tests feed log lines to a fresh game and compare it with what the lines say or
 * with the game that wrote them. The input tests start from a match already set up, with a
 * recording state on top of the turn's machine, which notes each input that gets through and
 * returns a chosen answer.
 */
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/command/commandobject.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/game/recordingstate.h"
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/property/map.h"
#include "rules/property/vxdeck.h"
#include "testsupport/assertions.h"
#include "testsupport/loglines.h"
#include "testsupport/matchrecords.h"
#include "vxmatchfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ids = std::vector<int32_t>;
using Lines = std::vector<std::string>;

// The lines of a text.
Lines linesOf(const std::string& text)
{
    Lines lines;
    size_t start = 0;
    // Each newline closes one line, and an empty line is kept as an empty string. Text after the
    // last newline is not returned, so a record has to end its last line to have it counted.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The lines of the record that begin with one of the words.
Lines linesStartingWith(const std::string& text, const Lines& words)
{
    Lines found;
    for (const std::string& line : linesOf(text)) {
        // A line is taken once, even if several words fit it, because the loop stops at the first
        // match. The result follows the order of the text and not that of the words.
        for (const std::string& word : words) {
            // Looks at the start of the line alone. It compares characters and not whole words, so
            // "setup" also finds a line that starts with "setupDeckForPlayer".
            if (line.rfind(word, 0) == 0) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// A match of three accounts not yet set up, standalone, with the maps of
// the store: 10001 and 10005 for three players, 10002 not playable, 10003
// for two, 10004 a tutorial.
class VXGameSetupTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        define(100, 18, {});
        for (const auto& [accountID, name] : {std::pair<int32_t, const char*>{501, "Ana"}, {502, "Boris"}, {503, "Cass"}})
            AccountRegistry::instance()->findOrCreate(accountID)->setName(name);
        // What makes a map fit or not: its number of players, its status and the tutorial mark. Of
        // the four maps below just 10001 passes all three tests for a match of three.
        struct MapCase {
            int32_t id;
            int32_t players;
            int32_t status;
            bool tutorial;
        };
        MatchRecords records;
        for (const MapCase& each : {MapCase{10001, 3, 1, false}, MapCase{10002, 3, 0, false},
                                    MapCase{10003, 2, 1, false}, MapCase{10004, 3, 1, true}}) {
            Map& map = records.addMap(each.id, each.players);
            map.setStatus(each.status);
            map.setTutorialMap(each.tutorial);
        }
        // The maps must be in the store before a test calls setup, since the choice is made there.
        ASSERT_EQ(records.write(), "");
        prepare(mGame);
        // The clock stands still at a time in milliseconds. A set-up given 0 takes its seed from
        // it in seconds: 1700000000000 becomes 1700000000.
        Clock::setFixedTime(1700000000000);
    }

    // The parameters that the match's set-up command gives.
    void prepare(VXGame& game)
    {
        // Shared by the fixture's own game and by the games that a test creates for itself. A test
        // may overwrite single values afterwards, as long as it does so before setup.
        game.setMatchID(kMatchID);
        game.setLoggingEnabled(true);
        game.setStandaloneGame(true);
        game.setPlayerCount(3);
        game.setOrderedAccountIDs({501, 502, 503});
        game.setPlayerOrderData({1, 2, 3});
    }

    // Adds a further playable map for three players.
    static void addSecondMap()
    {
        // With 10005 beside 10001 there are two candidates, so the choice needs a random draw.
        MatchRecords records;
        records.addMap(10005, 3);
        ASSERT_EQ(records.write(), "");
    }

    // The number in the file name is the match id, so this reads the log of the fixture's match.
    std::string commandLog() const { return mWorkingDirectory.read("hv_game_7.log"); }

    // A member, so the directory is in place before SetUp writes the store, and it lasts until the
    // test is finished.
    TemporaryWorkingDirectory mWorkingDirectory;
};

TEST_F(VXGameSetupTest, TheSetUpRecordsTheClocksAndTheSeedAndSeatsEveryPlayerWithTheNeutralLast)
{
    // The timers are given before setup, which is the step that records them and deals out the
    // extra time.
    mGame.setClassicTimer(90);
    mGame.setDuration(600);
    mGame.setPlayerExtraTime(30);
    ASSERT_TRUE(mGame.setup(0));
    // The timers come before the seed, and the chosen map comes last. A replay reads the lines in
    // this same order.
    EXPECT_EQ(linesStartingWith(commandLog(), {"classicTimer", "duration", "setup", "mapID"}),
              (Lines{"classicTimer\t90", "duration\t600", "setup\t1700000000", "mapID\t10001"}));
    EXPECT_EQ(mGame.getRandomSeed(), 1700000000);
    // One candidate: nothing is drawn.
    EXPECT_EQ(mGame.getRandomSource()->getDrawCount(), 0u);
    EXPECT_EQ(mGame.getMapID(), 10001);

    // Three players and the neutral one, which takes the last place and has no account of its own.
    ASSERT_EQ(mGame.getPlayers().size(), 4u);
    auto* neutral = dynamic_cast<VXPlayer*>(mGame.getPlayers().back());
    ASSERT_NE(neutral, nullptr);
    EXPECT_TRUE(neutral->isNeutralPlayer());
    EXPECT_EQ(neutral->getAccountID(), -1);
    EXPECT_EQ(mGame.getPlayer(2)->getAccountID(), 502);
    std::string title;
    EXPECT_EQ(mGame.getPlayer(3)->getHolderCard()->getName(title), "Cass");
    // The neutral seat has no clock, so the map ends at player 3. It gets no extra time either,
    // while player 3 has the full 30.
    EXPECT_EQ(mGame.getClockRunning(), (std::map<int32_t, bool>{{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(mGame.getExtraTimeLeft(3), 30);
    EXPECT_EQ(mGame.getExtraTimeLeft(4), 0);
    EXPECT_EQ(mGame.getWinMap(), (std::map<int32_t, int32_t>{{501, 0}, {502, 0}, {503, 0}}));
    ASSERT_NE(mGame.getGalaxy(), nullptr);
    EXPECT_EQ(mGame.getGalaxy()->getArchetypeID(), 100000018);
    EXPECT_TRUE(mGame.getGalaxy()->isInPlay());
    EXPECT_TRUE(mGame.isGameSetup());
    EXPECT_TRUE(mGame.isGameStarted());

    // A second set-up changes nothing.
    EXPECT_FALSE(mGame.setup(5));
    // Had the second call been carried out, there would be further players and the seed would be
    // 5.
    EXPECT_EQ(mGame.getPlayers().size(), 4u);
    EXPECT_EQ(mGame.getRandomSeed(), 1700000000);
}

// The seat order hands the accounts to the players it names, in its own
// order, with the account's name on each holder card; every seated player's
// clock is shown at the match's length.
TEST_F(VXGameSetupTest, TheSeatOrderGivesTheAccountsToThePlayersItNames)
{
    // The position selects the account and the value the player: 501 stands first and goes to
    // player 3, 502 goes to player 1 and 503 to player 2.
    mGame.setPlayerOrderData({3, 1, 2});
    mGame.setDuration(600);
    // Clears what was queued before, so that the clock entries read at the end come from setup.
    mGame.deleteDisplayActions();
    ASSERT_TRUE(mGame.setup(0));
    const std::map<int32_t, std::pair<int32_t, std::string>> accounts{
        {1, {502, "Boris"}}, {2, {503, "Cass"}}, {3, {501, "Ana"}}};
    for (const auto& [playerID, account] : accounts) {
        SCOPED_TRACE(playerID);
        // getName takes a string to work with, and a fresh one for each pass keeps the last
        // player's name out of it.
        std::string title;
        EXPECT_EQ(mGame.getPlayer(playerID)->getAccountID(), account.first);
        EXPECT_EQ(mGame.getPlayer(playerID)->getHolderCard()->getName(title), account.second);
    }
    // One entry for each of the three players in the order of their ids, not in the seat order,
    // and none for the neutral seat.
    EXPECT_EQ(takeShownOf(mGame, {68}), (std::vector<std::vector<int32_t>>{{68, 1, 600}, {68, 2, 600}, {68, 3, 600}}));
}

TEST_F(VXGameSetupTest, WithoutExtraTimeOrClocksNeitherIsRecorded)
{
    // A seed other than 0 is used and recorded as it stands, without a look at the clock. Timers
    // that were not set leave no line.
    ASSERT_TRUE(mGame.setup(77));
    EXPECT_EQ(linesStartingWith(commandLog(), {"classicTimer", "duration", "setup"}), Lines{"setup\t77"});
    EXPECT_EQ(mGame.getExtraTimeLeft(1), 0);
}

TEST_F(VXGameSetupTest, TheMapIsDrawnAmongTheFittingMaps)
{
    addSecondMap();
    ASSERT_TRUE(mGame.setup(4242));
    // Repeats the draw with a second generator of the same seed, so the test needs no fixed map
    // id. The prediction holds as long as the map is the first thing setup draws: a draw placed
    // before it could turn 10001 into 10005 or the reverse.
    MTRandomSource source;
    source.seed(4242);
    const int32_t expected = MTRandom(&source, nullptr).nextInt(2) == 0 ? 10001 : 10005;
    EXPECT_EQ(mGame.getMapID(), expected);
    // The counterpart to the case with a single candidate, where the count stays at 0.
    EXPECT_GT(mGame.getRandomSource()->getDrawCount(), 0u);
}

TEST_F(VXGameSetupTest, ASetUpThatFailsAnAssertionAnswersFalse)
{
    // Each case changes a prepared game in one respect that setup has to refuse. The change runs
    // after prepare, so its values win.
    const struct {
        const char* name;
        std::function<void(VXGame&)> spoil;
    } cases[] = {
        {"an account too few", [](VXGame& game) { game.setOrderedAccountIDs({501, 502}); }},
        {"a seat order too long", [](VXGame& game) { game.setPlayerOrderData({1, 2, 3, 4}); }},
        {"no map in a networked match", [](VXGame& game) { game.setStandaloneGame(false); }},
        {"no fitting map", [](VXGame& game) { game.setPlayerCount(5); game.setOrderedAccountIDs({1, 2, 3, 4, 5});
                                               // The accounts and the seat order grow to five along
                                               // with the player count. Otherwise their mismatch
                                               // would stop setup before the search for a map.
                                               game.setPlayerOrderData({1, 2, 3, 4, 5}); }},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        // A new game for each case, so that no failed attempt can influence the next.
        VXGame game;
        prepare(game);
        game.setServerMode(true);
        check.spoil(game);
        EXPECT_FALSE(game.setup(3));
        EXPECT_FALSE(game.isGameSetup());
        // A refused set-up must not leave a map behind.
        EXPECT_EQ(game.getMapID(), 0);
    }
}

// Replay of the record

class VXGameReplayTest : public VXGameSetupTest
{
protected:
    // The archetypes of the player's draw deck, in pile order.
    static Ids drawDeckOf(const VXGame& game, int32_t playerID)
    {
        // Collects the cards of the pile and reduces them to archetype ids, which can be compared
        // between two games where card pointers can't.
        CardList cards;
        game.getPlayer(playerID)->getPlayArea()->getDrawDeck()->collectContainedCards(cards);
        Ids archetypes;
        for (const Card* card : cards)
            archetypes.push_back(card->getArchetypeID());
        return archetypes;
    }

    // The class of the current state of the current turn; empty without one.
    static std::string currentStateName(const VXGame& game)
    {
        // Both the machine and its state may be absent, and either gives an empty name. The
        // current turn itself is used unchecked, so callers make sure there is one.
        const StateMachine* machine = game.getCurrentTurn()->findCurrentStateMachine();
        const StateMachineState* state = machine ? machine->getCurrentState() : nullptr;
        return state ? state->getClassName() : std::string();
    }

    // Writes the line into a fresh general log and answers what the line
    // left there.
    std::string replay(VXGame& game, const std::string& line)
    {
        // Empties the general log first, so the text returned is what this one line caused.
        takeGeneralLog();
        // executeLogCommand gets a writable buffer that ends in a null character, so the line is
        // copied and the terminator added by hand.
        std::vector<char> text(line.begin(), line.end());
        text.push_back('\0');
        game.executeLogCommand(text.data());
        return takeGeneralLog();
    }
};

TEST_F(VXGameReplayTest, TheRecordsWordsReachTheirOperations)
{
    startGeneralLog();
    // A bare game without set-up: the words are carried out even though there are no players yet,
    // which is why the inputs answer 0.
    VXGame game;
    game.setMatchID(kMatchID);
    game.setLoggingEnabled(true);
    game.setGeneralLogEnabled(true);
    // A line of the record and the trace expected in the general log. An empty trace means that
    // the line itself must not turn up there.
    const struct {
        const char* line;
        const char* trace;
    } cases[] = {
        {"Player3 Order\t3", "Player 3 Order set."},
        {"Player3 Order\t3", "Player 3 Order set."},
        {"classicTimer\t120", "classicTimer set."},
        {"duration\t900", "duration set."},
        {"mapID\t10003", "setting MapID: 10003"},
        {"# voterDrag rejected.", ""},
        // The game's own action word has four fields.
        {"actionPlayed\t1\t2\t3\t4", "actionPlayed(1, 2, 3, 4) => 0"},
        {"ditchCard", "ditchCard(0, 0) => 0"},
        {"queuedCommand\t2\t999", "Couldn't get queuedCommand! 2 999"},
        {"queuedCommand", "Couldn't get queuedCommand! 0 0"},
        // Picks of a pick list are replayed, not ignored: with none waiting
        // they reach no state.
        {"receiveList\t1\tX", "receiveList(1, X) => 0"},
        {"", "Unknown command: ''"},
        {"Player2 Deck: Race:\t20019", ""},
        {"Player2 Deck: DrawDeck:\t100000688\t4", ""},
        {"Player2 Deck: DrawDeck:\t100000688\t7", ""},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.line);
        const std::string log = replay(game, check.line);
        // A line that is handled silently must not be quoted in the log. For the others the
        // newline makes sure that the trace runs to the end of its line.
        if (*check.trace == '\0')
            EXPECT_EQ(log.find(check.line), std::string::npos);
        else
            EXPECT_NE(log.find(std::string(check.trace) + "\n"), std::string::npos) << log;
    }
    // The same order line was replayed twice and both are kept: the values are appended in the
    // order of the lines, without a check for repeats.
    EXPECT_EQ(game.getPlayerOrderData(), (Ids{3, 3}));
    EXPECT_EQ(game.getClassicTimer(), 120);
    EXPECT_EQ(game.getDuration(), 900);
    EXPECT_EQ(game.getMapID(), 10003);
    // Each deck line is one card, as the authority wrote it.
    auto* deck = dynamic_cast<VXDeck*>(game.getSelectedDeck(2));
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getRace(), 20019);
    // The last field is stored beside the archetype and is no count: the lines ending in 4 and 7
    // give two entries, not eleven cards.
    EXPECT_EQ(deck->getCards(), (Deck::CardPairs{{100000688, 4}, {100000688, 7}}));
}

TEST_F(VXGameReplayTest, AnAuthoritysRecordReplayedIntoAFreshGameRepeatsItsSetUpDecksAndTurn)
{
    // A second candidate makes the map a matter of chance, so equal maps in both games show that
    // the replay follows the record.
    addSecondMap();
    mGame.setServerMode(true);
    // The replayed game never goes through prepare, so its match id, player count, order and
    // accounts must stand in the record. They are logged before setup writes its own lines, since
    // the replay needs them by then.
    for (const char* line : {"matchID\t7", "playerCount\t3", "Player1 Order\t1", "Player2 Order\t2", "Player3 Order\t3",
                             "Player1 Account\t501", "Player2 Account\t502", "Player3 Account\t503"})
        mGame.logGameCommand("%s", line);
    mGame.setClassicTimer(60);
    ASSERT_TRUE(mGame.setup(0));
    // Comes after setup, because the players exist only from then on. Player 1 gets 2 cards,
    // player 2 gets 3 and player 3 gets 4, and the races run from 20019 to 20021, so that mixed-up
    // decks would be noticed.
    for (int32_t playerID : {1, 2, 3}) {
        auto* deck = new VXDeck;
        deck->setDeckID("deck" + std::to_string(playerID));
        deck->setRace(20018 + playerID);
        for (int32_t instance = 1; instance <= playerID + 1; ++instance)
            deck->addCard({100000700 + playerID, instance});
        // The third call completes the decks and lets the authority hand them out, so all of them
        // are in place when the record is read.
        mGame.setupDeckForPlayer(mGame.getPlayer(playerID), deck);
    }
    // Read in full before the replay gets its own directory, so nothing the second game does can
    // alter the text.
    const std::string record = commandLog();
    ASSERT_NE(record.find("Player2 Deck: Race:\t20020\nPlayer2 Deck: DrawDeck:\t100000702\t1\n"), std::string::npos);
    // The set-up started turn 0 with the start of the game.
    ASSERT_NE(mGame.getCurrentTurn(), nullptr);
    EXPECT_EQ(mGame.getTurnNumber(), 0);
    EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 41);
    EXPECT_FALSE(currentStateName(mGame).empty());

    // The replayed game takes over match id 7 from the record. A directory of its own keeps its
    // files apart from those of the first game.
    TemporaryWorkingDirectory replayDirectory;
    VXGame replayed;
    // These two modes are set by hand. Everything else compared below has to come from the record.
    replayed.setServerMode(true);
    replayed.setStandaloneGame(true);
    EXPECT_TRUE(replayed.replayCommandLog(record));
    EXPECT_EQ(replayed.getMapID(), mGame.getMapID());
    EXPECT_EQ(replayed.getRandomSeed(), mGame.getRandomSeed());
    EXPECT_EQ(replayed.getClassicTimer(), 60);
    ASSERT_NE(replayed.getCurrentTurn(), nullptr);
    EXPECT_EQ(replayed.getTurnNumber(), 0);
    EXPECT_EQ(replayed.getCurrentTurn()->getCurrentPhase(), 41);
    // Compared with the first game instead of a fixed name, so the test stays valid if the start
    // of the game gets another state.
    EXPECT_EQ(currentStateName(replayed), currentStateName(mGame));
    ASSERT_EQ(replayed.getPlayers().size(), 4u);
    for (int32_t playerID : {1, 2, 3}) {
        SCOPED_TRACE(playerID);
        const Deck* original = mGame.getPlayer(playerID)->getDeck();
        const auto* copy = dynamic_cast<const VXDeck*>(replayed.getPlayer(playerID)->getDeck());
        ASSERT_NE(original, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getCards(), original->getCards());
        EXPECT_EQ(copy->getRace(), 20018 + playerID);
        // The cards of one deck share an archetype, 100000702 for player 2, so this checks their
        // kind and number. The instance numbers are covered by the comparison of the decks above.
        EXPECT_EQ(drawDeckOf(replayed, playerID), drawDeckOf(mGame, playerID));
        EXPECT_EQ(drawDeckOf(replayed, playerID).size(), static_cast<size_t>(playerID + 1));
        EXPECT_EQ(replayed.getPlayer(playerID)->getAccountID(), 500 + playerID);
    }
}

// Decks, durations and inputs on a set-up match

class VXGameInputTest : public VXMatchTest
{
protected:
    VXGameInputTest() { mSeats = 3; }

    void SetUp() override
    {
        VXMatchTest::SetUp();
        // Needs the turn that the base SetUp provides. The state is pushed last, so it is the
        // current one of this machine when an input arrives.
        StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
        mState = new InputRecordingState(machine);
        machine->pushState(mState);
    }

    // Kept to read the recorded inputs and to set the answer. The fixture does not delete the
    // state it pushed.
    InputRecordingState* mState = nullptr;
};

TEST_F(VXGameInputTest, TheAuthorityHandsOutTheDecksOnceEverySeatedPlayerHasOne)
{
    mGame.setServerMode(true);
    // The decks arrive in the order 2, 1, 3, so a list in seat order can't simply repeat the order
    // of arrival.
    for (int32_t playerID : {2, 1, 3}) {
        SCOPED_TRACE(playerID);
        auto* deck = new VXDeck;
        deck->setDeckID("d" + std::to_string(playerID));
        deck->addCard(100000016);
        mGame.setupDeckForPlayer(mGame.getPlayer(playerID), deck);
        std::vector<std::unique_ptr<GameCommand>> sent = takeQueued(4);
        // As long as a deck is missing nothing is sent, and the player who handed his in has none
        // assigned yet.
        if (playerID != 3) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(mGame.getPlayer(playerID)->getDeck(), nullptr);
            continue;
        }
        // The neutral seat needs no deck but hears of every one, in seat
        // order.
        ASSERT_EQ(sent.size(), 3u);
        // By now all three are handed out together, also those of players 2 and 1, which had been
        // held back.
        for (int32_t seat = 1; seat <= 3; ++seat) {
            auto* select = dynamic_cast<GameCommand_SelectDeckForPlayer*>(sent[seat - 1].get());
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->getPlayerID(), seat);
            EXPECT_NE(mGame.getPlayer(seat)->getDeck(), nullptr);
        }
    }
    // A card added without an instance number is recorded with 0. The deck's lines precede the
    // line that closes the set-up of this player.
    EXPECT_EQ(linesStartingWith(commandLog(), {"Player2 Deck:", "setupDeckForPlayer\t2"}),
              (Lines{"Player2 Deck: Race:\t0", "Player2 Deck: DrawDeck:\t100000016\t0", "setupDeckForPlayer\t2\td2"}));
    // The state hears of each deck as it arrives, hence in the order of the calls, although the
    // handing out waits for the last one.
    EXPECT_EQ(mState->mInputs, (Lines{"deckSetUpForPlayer 2", "deckSetUpForPlayer 1", "deckSetUpForPlayer 3"}));
}

TEST_F(VXGameInputTest, OnlyTheEffectsOfTheKeptDurationsOutlastTheirCard)
{
    VXCard* card = addNode(1, 0);
    // Counts the undone commands by duration. The commands write to it by reference, so one map
    // gathers the results of all seven.
    std::map<int32_t, int32_t> undone;
    class UndoCounter : public CommandObject
    {
    public:
        UndoCounter(EvaluationEnvironment* environment, std::map<int32_t, int32_t>& undone, int32_t duration)
            : CommandObject(environment), mUndone(undone), mDuration(duration)
        {
        }
        bool undoCommand() override
        {
            ++mUndone[mDuration];
            return true;
        }

    private:
        std::map<int32_t, int32_t>& mUndone;
        int32_t mDuration;
    };
    // Seven commands hang on the same card and differ in duration alone, so the card's removal
    // shows which durations end with it.
    for (int32_t duration : {7, 20, 22, 20024, 20025, 1, 21})
        mGame.addCommandWithDuration(duration, new UndoCounter(&mEnvironment, undone, duration), card);
    mGame.removeCommandFromCard(card);
    // Durations 1 and 21 are undone exactly once. The five others have no entry, as their commands
    // were not touched.
    EXPECT_EQ(undone, (std::map<int32_t, int32_t>{{1, 1}, {21, 1}}));
    // A kept command also stays registered under its duration, so it can still be undone later.
    EXPECT_EQ(mGame.getCommandDurations().at(20024).size(), 1u);
}

TEST_F(VXGameInputTest, ADitchReachesTheStateAsActionMinusOneAndARemoteRefusalIsAnError)
{
    EXPECT_TRUE(mGame.ditchCard(1, 100006, false));
    // From here on the state refuses, and ditchCard passes that answer on to its caller.
    mState->mAnswer = false;
    EXPECT_FALSE(mGame.ditchCard(1, 100007, false));
    // Checked before the remote call, because afterwards the log holds the message and could not
    // show that the local refusal was silent.
    EXPECT_EQ(mLogs.read("hv_error.log").find("ditchCard returned false!"), std::string::npos);
    EXPECT_FALSE(mGame.ditchCard(2, 100008, true));
    EXPECT_NE(mLogs.read("hv_error.log").find("ditchCard returned false! playerid: 2, cardID: 100008, matchID: 7"),
              std::string::npos);
    // Refused or not, each ditch has reached the state, with -1 in the place of the action.
    EXPECT_EQ(mState->mInputs,
              (Lines{"actionPlayed 1 100006 -1", "actionPlayed 1 100007 -1", "actionPlayed 2 100008 -1"}));
    EXPECT_EQ(linesStartingWith(commandLog(), {"ditchCard"}),
              (Lines{"ditchCard\t1\t100006", "ditchCard\t1\t100007", "ditchCard\t2\t100008"}));
    // Only local ditches are kept in the history.
    EXPECT_EQ(mGame.getClientCommandHistory().size(), 2u);
}

TEST_F(VXGameInputTest, APressStopsThePlayersClassicClockOnlyOnTheAuthority)
{
    const struct {
        bool server;
        int32_t classicTimer;
        bool clockCommand;
    } cases[] = {{true, 90, true}, {false, 90, false}, {true, 0, false}};
    // A clock command needs both conditions: the first case has server mode and a timer, the
    // second lacks the mode and the third the timer.
    for (const auto& check : cases) {
        SCOPED_TRACE(check.server);
        mGame.setServerMode(check.server);
        mGame.setClassicTimer(check.classicTimer);
        // Set anew in each pass, since the first case stops the clock and the later ones would
        // otherwise start with it stopped.
        mGame.setClockRunning(2, true);
        mState->mInputs.clear();
        EXPECT_TRUE(mGame.buttonPressed(2, 1, false));
        EXPECT_EQ(mState->mInputs, Lines{"buttonPressed 2 1"});
        // Looks into the queue of player 1 although player 2 pressed, since the others have to
        // learn of the stopped clock too.
        std::vector<std::unique_ptr<GameCommand>> sent = takeQueued(1);
        // The check for an empty list comes first, as front() on an empty vector is undefined.
        // Something else may be queued, so the type is checked as well.
        const bool clockSent =
            !sent.empty() && dynamic_cast<VXGameCommand_ClockCommand*>(sent.front().get()) != nullptr;
        EXPECT_EQ(clockSent, check.clockCommand);
        // The clock stops exactly where the command is sent. In the other cases it runs on, though
        // the press itself is accepted.
        EXPECT_EQ(mGame.isClockRunning(2), !check.clockCommand);
    }
}

} // namespace

namespace {

// In the planning phase the hand's playable cards are active: player 1 has
// 5 of every tech and holds a unit costing 2 life and one costing 9.
TEST_F(VXGameInputTest, OnlyThePlanningPhaseLooksAtTheHandsPlayableCards)
{
    Player* player = mGame.getPlayer(1);
    // With 5 in each of these values, a cost of 2 life can be paid and a cost of 9 can't.
    for (int32_t key : {VXCard::kLifeKey, VXCard::kMindKey, VXCard::kCyberKey, VXCard::kEntropyKey, VXCard::kOrderKey})
        player->getHolderCard()->setProperty(key, integerValue(5));
    std::vector<Card*> hand;
    for (int32_t life : {2, 9}) {
        VXCard* unit = addCard(1, define(40 + life, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                      {VXCard::kLifeKey, integerValue(life)}}));
        unit->moveTo(player->getPlayArea()->getHand(), kPlayAreaContainmentType);
        // The vector keeps the order of the loop, so hand[0] is the unit for 2 life, the one
        // expected to be active.
        hand.push_back(unit);
    }
    // Both phases see the same hand and the same player, so the phase alone makes the difference.
    const std::pair<int32_t, CardList> cases[] = {{20040, {hand[0]}}, {20030, {}}};
    for (const auto& [phase, expected] : cases) {
        SCOPED_TRACE(phase);
        mGame.getCurrentTurn()->setPhase(phase);
        CardList active;
        mGame.getActiveCards(1, active);
        EXPECT_EQ(active, expected);
        // The hints report success exactly when there is an active card to point at.
        EXPECT_EQ(mGame.updateHintsForPlayer(player), !expected.empty());
    }
    CardList none;
    // Id 9 belongs to no player, and the call answers false instead of failing.
    EXPECT_FALSE(mGame.getActiveCards(9, none));
    // A client gives hints for its own player only.
    mGame.getCurrentTurn()->setPhase(20040);
    EXPECT_FALSE(mGame.updateHintsForPlayer(mGame.getPlayer(2)));
}

} // namespace

// The game layer's active actions are the matching records of every player,
// whether or not their cards are in play; the table's order stands.
TEST_F(VXGameInputTest, ActiveActionsAreEveryPlayersWhereverTheirCardsAre)
{
    constexpr int32_t kPhase = 20031;
    constexpr int32_t kEvent = 5;
    GameTurn* turn = mGame.getCurrentTurn();
    turn->setPhase(kPhase);
    turn->setCurrentEvent(kEvent);
    VXCard* inPlay = addCard(1, 0);
    inPlay->moveTo(mBoard, kPlayAreaContainmentType);
    VXCard* inHand = addCard(2, 0);
    inHand->moveTo(mGame.getPlayer(2)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    VXCard* ofAnotherPhase = addCard(1, 0);
    ofAnotherPhase->moveTo(mBoard, kPlayAreaContainmentType);
    VXCard* ofEveryPhase = addCard(2, 0);
    // All four records share one action, so they differ only in event, phase and card.
    VXAction* action = addAction(9501);
    mGame.installAction(kEvent, kPhase, inPlay, action, 0);
    mGame.installAction(kEvent, kPhase, inHand, action, 0);
    // One phase off the current one, so this record must be missing from the result although its
    // card is in play.
    mGame.installAction(kEvent, kPhase + 1, ofAnotherPhase, action, 0);
    // Event 1 with phase 27 matches although the turn stands at event 5 and phase 20031, so this
    // record counts at any point of the turn.
    mGame.installAction(1, 27, ofEveryPhase, action, 0);
    startGeneralLog();
    // Empties the log of what the installing wrote, leaving the lines of the two queries below.
    takeGeneralLog();

    // The card installed last comes first here: the result has the order of the table, not that of
    // the installAction calls.
    const CardList expected = {ofEveryPhase, inPlay, inHand};
    // Player 3 owns none of these cards and still gets the same list as player 1, so the id passed
    // in does not filter the records.
    for (const int32_t playerID : {1, 3}) {
        SCOPED_TRACE(playerID);
        InstalledActionList actions;
        EXPECT_TRUE(mGame.collectActiveInstalledActions(playerID, actions));
        CardList cards;
        for (const InstalledAction& record : actions)
            cards.push_back(record.card);
        EXPECT_EQ(cards, expected);
    }
    const std::string log = takeGeneralLog();
    EXPECT_EQ(textsAfter(log, "VXGame::getActiveActionsAndCards. "),
              (std::vector<std::string>(2, "phase: 20031 event: 5")));
    std::vector<std::string> active;
    // Each of the two queries reports the three cards in the same order, so the expected lines are
    // built twice.
    for (int pass = 0; pass < 2; ++pass) {
        for (Card* card : expected) {
            std::string name;
            active.push_back(std::to_string(card->getElementID()) + ") " + card->getName(name)
                             + " has action and is active");
        }
    }
    EXPECT_EQ(textsAfter(log, "Card ("), active);
}
