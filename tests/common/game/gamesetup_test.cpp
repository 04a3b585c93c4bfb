/*
 * Checks how a match is set up, started, given its decks, timed and stopped, by driving a real
 * game object through small test doubles. The fixture configures seats and accounts, calls setup,
 * advances to the first turn and pushes a state that deals cards. The tests then read the results
 * back from three places: the queued display actions as text, the outgoing commands of each
 * player, and the command log in a temporary working directory. One deletion counter is shared by
 * reference between the fixture, its games and their turns, so ownership can be checked by
 * counting.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/mtrandomsource.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/networking/game_command/gamecommand_removeplayer.h"
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"
#include "common/property/deck.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testfactories.h"
#include "testsupport/playerareasturn.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Differs from the 7 in the log's name, which is also the MatchID shown to the display. In the
// expected display actions this 4 is the first argument after the type, and it is the GameID byte
// of the archived command.
constexpr int32_t kSetupGameID = 4;
// In milliseconds, with 123 left over past the full second, so the seed test can tell that the
// time is cut to seconds: 1700000000123 gives 1700000000.
constexpr int64_t kSetupNow = 1700000000123;
const char* const kSetupCommandLog = "hv_game_7.log";

// A turn whose play areas are those of the seated players, counting the
// turns deleted.
class SetupTestTurn : public PlayerAreasTurn
{
public:
    // The counter is held by reference and written in the destructor, so it must outlive each
    // turn, including those a game deletes as it is destroyed itself.
    explicit SetupTestTurn(int32_t& deletedTurns) : mDeletedTurns(deletedTurns) {}
    ~SetupTestTurn() override { ++mDeletedTurns; }
    // As a game's own turn does, an advance moves on a phase.
    bool advancePhase() override
    {
        // Counts before handing on to the base, so that an attempt is recorded whatever the base
        // answers.
        ++mAdvances;
        return PlayerAreasTurn::advancePhase();
    }

    int32_t mAdvances = 0;

private:
    int32_t& mDeletedTurns;
};

// The state that deals a player's deck into the draw deck, one card per
// entry in deck order, and shuffles it, as the start of a game does.
class SetupDealingState : public StateMachineState
{
public:
    using StateMachineState::StateMachineState;

    // Reached through setupDeckForPlayer while this state is on top of the turn's state machine.
    // The player must already hold the deck by then; without one it answers false and deals
    // nothing.
    bool deckSetUpForPlayer(int32_t playerID) override
    {
        // The cast is unchecked, so this state may only be pushed in a game derived from
        // RulesTestGame, which supplies addCard.
        auto* game = static_cast<RulesTestGame*>(getGame());
        Player* player = game->getPlayer(playerID);
        if (!player->getDeck())
            return false;
        PilePlayArea* drawDeck = player->getPlayArea()->getDrawDeck();
        // Just the number of entries matters here, not the card ids in the deck. Each addCard
        // takes the next element id of that player, so 8 entries for player 2 become 200006 to
        // 200013 in the order dealt.
        for (size_t entry = 0; entry < player->getDeck()->getCards().size(); ++entry)
            game->addCard(playerID)->moveTo(drawDeck, kPlayAreaContainmentType);
        // Called even when the noshuffle option is set. The option has to take effect below this
        // call, which is what lets the test with that option find the cards still in the order
        // dealt.
        drawDeck->shuffle();
        return true;
    }
};

// A card that records the periods whose action uses it was told to reset.
class SetupUseCountingCard : public Card
{
public:
    bool resetActionUses(int32_t value) override
    {
        // Keeps each call in order, so a test sees both how often a reset came and for which
        // period.
        mResetPeriods.push_back(value);
        return false;
    }

    std::vector<int32_t> mResetPeriods;
};

// A match of its own turns that records the losses it is told of.
class SetupTestGame : public RulesTestGame
{
public:
    explicit SetupTestGame(int32_t& deletedTurns) : mDeletedTurns(deletedTurns) { setGameID(kSetupGameID); }

    GameTurn* createGameTurn() override { return new SetupTestTurn(mDeletedTurns); }
    // Only records the loss and does not pass it to the base. The match therefore runs on after a
    // loss, and a second expired time check can be seen as a second entry.
    void gameLostByPlayer(int32_t playerID, int32_t reason) override { mLosses.emplace_back(playerID, reason); }

    std::vector<std::pair<int32_t, int32_t>> mLosses;

private:
    int32_t& mDeletedTurns;
};

// A type and its arguments, for comparing display actions.
std::string setupActionText(const DisplayAction& action)
{
    // Gives the type, then each argument after a space: strings in single quotes, integer lists in
    // brackets, booleans as words. An empty list reads "[ ]", so type 112 with arguments 4, an
    // empty list and 1 becomes "112 4 [ ] 1".
    std::string text = std::to_string(action.getType());
    for (size_t index = 0; index < action.getNumArgs(); ++index) {
        const ValueData& arg = action.getArg(index);
        text += " ";
        if (arg.isStringValue()) {
            text += "'" + arg.getValueAsString() + "'";
        } else if (arg.isIntegerListValue()) {
            text += "[";
            for (int32_t number : arg.getValueAsIntegerList())
                text += " " + std::to_string(number);
            text += " ]";
        } else if (arg.isBooleanValue()) {
            text += arg.getValueAsBoolean() ? "true" : "false";
        } else {
            // Whatever is not a string, a list or a boolean is read as an integer, so a further
            // kind of value needs its own branch above.
            text += std::to_string(arg.getValueAsInteger());
        }
    }
    return text;
}

// The caller receives the deck as a bare pointer and normally passes it straight on to the game.
// The cards get running ids from 1000000, so a count of 3 gives 1000000, 1000001 and 1000002.
Deck* setupDeck(const std::string& deckID, int32_t cardCount)
{
    auto* deck = new Deck;
    deck->setDeckID(deckID);
    for (int32_t card = 0; card < cardCount; ++card)
        deck->addCard(1000000 + card);
    return deck;
}

// Counts its own deletion.
class CountedDeck : public Deck
{
public:
    // The counter must outlive the deck. Tests keep it outside the block that holds the game, so
    // it can still be read once the game has gone.
    explicit CountedDeck(int32_t& deleted, const std::string& deckID = "counted") : mDeleted(deleted)
    {
        setDeckID(deckID);
    }
    ~CountedDeck() override { ++mDeleted; }

private:
    int32_t& mDeleted;
};

// Holds what the tests share: one ready-made but unconfigured game, the directories it writes to
// and helpers that drain its queues. Tests that need several games, or need to see one destroyed,
// make their own next to mGame.
class GameSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        // Account 502 is left out on purpose of these entries: seats given to it show the fallback
        // title "Player 502", as 504 does with its name still missing.
        AccountRegistry::instance()->findOrCreate(501)->setName("ann");
        AccountRegistry::instance()->findOrCreate(503)->setName("cy");
        // Known, but its name has not come yet.
        AccountRegistry::instance()->findOrCreate(504);
    }

    // The clock setting and the account registry are global, so they are reset here to keep one
    // test from reaching the next. mGame still exists at this point; it is destroyed with the
    // fixture afterwards.
    void TearDown() override
    {
        Clock::useSystemTime();
        AccountRegistry::destroyInstance();
    }

    // Seats given by the player count, the seat order and the accounts.
    void configure(SetupTestGame& game, int32_t playerCount, const std::vector<int32_t>& order,
                   const std::vector<int32_t>& accounts)
    {
        game.setPlayerCount(playerCount);
        game.setPlayerOrderData(order);
        game.setOrderedAccountIDs(accounts);
    }

    // A set-up match of two players, accounts 501 and 502, that has started.
    void startTwoPlayers(SetupTestGame& game, int32_t seed = 11)
    {
        configure(game, 2, {1, 2}, {501, 502});
        // The ASSERT macros return from the enclosing function without a value, so this helper has
        // to return void.
        ASSERT_TRUE(game.setup(seed));
        ASSERT_TRUE(game.advanceTurn());
        // The dealing state goes on the machine of the turn that is current now. A later
        // advanceTurn brings a new turn whose machine does not have it, so decks are to be set up
        // before advancing again.
        StateMachine* machine = game.getCurrentTurn()->getCurrentStateMachine();
        machine->pushState(new SetupDealingState(machine));
    }

    // Takes the actions over from the game and empties its list before they are deleted on return;
    // otherwise the list would keep pointers to deleted actions. Tests also call it just to
    // discard what was queued so far.
    std::vector<std::string> takeDisplayActions(Game& game)
    {
        std::vector<std::unique_ptr<DisplayAction>> actions;
        for (DisplayAction* action : game.getDisplayActions())
            actions.emplace_back(action);
        game.getDisplayActions().clear();
        std::vector<std::string> texts;
        for (const auto& action : actions)
            texts.push_back(setupActionText(*action));
        return texts;
    }

    // Empties one player's queue up to the first null and passes ownership to the caller. The
    // queues are separate, so a command meant for both players has to be taken once for each.
    static std::vector<std::unique_ptr<GameCommand>> takeCommands(Game& game, int32_t playerID)
    {
        std::vector<std::unique_ptr<GameCommand>> commands;
        while (GameCommand* command = game.popOutgoingCommand(playerID))
            commands.emplace_back(command);
        return commands;
    }

    // Returns the element ids in the order the pile hands out its cards, without sorting, because
    // the shuffling test compares that order.
    static std::vector<int32_t> drawDeckOf(Game& game, int32_t playerID)
    {
        CardList cards;
        game.getPlayer(playerID)->getPlayArea()->getDrawDeck()->collectAllCards(cards);
        std::vector<int32_t> elementIDs;
        for (const Card* card : cards)
            elementIDs.push_back(card->getElementID());
        return elementIDs;
    }

    bool commandLogHas(const std::string& line) const
    {
        // Matches whole lines only, so "setup\t5" is not found within "setup\t50". The newline put
        // in front lets the first line of the log match as well; a last line without its newline
        // does not count.
        return ("\n" + mWorkingDirectory.read(kSetupCommandLog)).find("\n" + line + "\n") != std::string::npos;
    }

    // The order of these members matters. The directories exist before the game that logs into
    // them, and since members are destroyed in reverse, mGame goes first and its turns can still
    // add to mDeletedTurns.
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    int32_t mDeletedTurns = 0;
    SetupTestGame mGame{mDeletedTurns};
};

// A seed of 0 asks for one taken from the clock, in seconds; other values, negative ones too, are
// used as given.
TEST_F(GameSetupTest, TheSeedUsedIsRecordedAndSeedsTheMatch)
{
    const struct {
        int32_t seed;
        int32_t used;
    } cases[] = {{0, 1700000000}, {4711, 4711}, {-3, -3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.seed);
        Clock::setFixedTime(kSetupNow);
        SetupTestGame game(mDeletedTurns);
        configure(game, 1, {1}, {501});
        ASSERT_TRUE(game.setup(test.seed));
        EXPECT_EQ(game.getRandomSeed(), test.used);
        EXPECT_TRUE(commandLogHas("setup\t" + std::to_string(test.used)));
        // A fresh generator with the same seed must give the same first number, which also shows
        // that the set-up itself drew nothing from the match's generator.
        MTRandomSource expected;
        expected.seed(static_cast<uint32_t>(test.used));
        EXPECT_EQ(game.getRandomSource()->next32(), expected.next32());
        // The games of this loop write to the same log name, so it is removed to leave the next
        // case with its own lines only.
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kSetupCommandLog)));
    }
}

// The nth account goes to the player named nth in the seat order. With order 3, 1, 2 and accounts
// 501, 502, 503, player 3 gets 501, player 1 gets 502 and player 2 gets 503. A match of one player
// keeps the holder card's first title instead of the account's name.
TEST_F(GameSetupTest, PlayersAreSeatedAndTakeTheAccountsInSeatOrder)
{
    const struct {
        int32_t playerCount;
        std::vector<int32_t> order, accounts;
        // Per player id from 1: its account and the title of its holder card.
        std::vector<std::pair<int32_t, std::string>> seats;
    } cases[] = {
        {1, {1}, {501}, {{501, "Player1 HolderCard"}}},
        {3, {3, 1, 2}, {501, 502, 503}, {{502, "Player 502"}, {503, "cy"}, {501, "ann"}}},
        {2, {2, 1}, {504, 501}, {{501, "ann"}, {504, "Player 504"}}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.playerCount);
        SetupTestGame game(mDeletedTurns);
        configure(game, test.playerCount, test.order, test.accounts);
        ASSERT_TRUE(game.setup(5));
        ASSERT_EQ(game.getPlayers().size(), test.seats.size());
        std::map<int32_t, int32_t> scores;
        for (int32_t playerID = 1; playerID <= test.playerCount; ++playerID) {
            SCOPED_TRACE(playerID);
            const Player* player = game.getPlayer(playerID);
            ASSERT_NE(player, nullptr);
            // Players are stored by id and not by seat order, so player 1 is at index 0 even when
            // seated second.
            EXPECT_EQ(player, game.getPlayers()[playerID - 1]);
            EXPECT_EQ(game.getAccountIDForPlayer(playerID), test.seats[playerID - 1].first);
            ValueData* title = nullptr;
            ASSERT_TRUE(player->getHolderCard()->getPropertyPointer(Card::kTitleKey, title));
            EXPECT_EQ(title->getValueAsString(), test.seats[playerID - 1].second);
            // The holder card, the play area and its three piles.
            const int32_t base = playerID * 100000;
            // Each player has a range of 100000 element ids, handed out in order of creation. For
            // player 2 the holder card is 200001, the play area 200002, the draw deck 200003 and
            // the hand 200005, so the first card dealt later gets 200006.
            EXPECT_EQ(player->getHolderCard()->getElementID(), base + 1);
            EXPECT_EQ(player->getPlayArea()->getElementID(), base + 2);
            EXPECT_EQ(player->getPlayArea()->getDrawDeck()->getElementID(), base + 3);
            EXPECT_EQ(player->getPlayArea()->getHand()->getElementID(), base + 5);
            EXPECT_EQ(game.getElapsedTime(playerID), 0);
            scores[test.seats[playerID - 1].first] = 0;
        }
        // Scores are kept by account id, not by player id, and start at 0 for each seated account.
        EXPECT_EQ(game.getWinMap(), scores);
        std::vector<int32_t> expectedIDs;
        for (int32_t playerID = 1; playerID <= test.playerCount; ++playerID)
            expectedIDs.push_back(playerID);
        EXPECT_EQ(game.getPlayerIDs(), expectedIDs);
        // Asking for a player who does not exist answers account 0 and is not an error.
        EXPECT_EQ(game.getAccountIDForPlayer(9), 0);
    }
}

TEST_F(GameSetupTest, SetupTellsTheDisplayTheMatchTheAllowancesAndTheLocalPlayer)
{
    configure(mGame, 2, {1, 2}, {501, 502});
    // The duration covers the whole match and is split evenly: 600 between two players gives each
    // the 300 seen in the two actions of type 68.
    mGame.setDuration(600);
    mGame.setMyPlayerID(2);
    ASSERT_TRUE(mGame.setup(5));
    EXPECT_EQ(takeDisplayActions(mGame),
              (std::vector<std::string>{
                  "21 4 'MatchID: 7 Turn: 0 PhaseName: Setup'",
                  // The holder cards take their titles as they enter, then
                  // their accounts' names.
                  "104 4 100001 1 'Player1 HolderCard' true", "104 4 200001 1 'Player2 HolderCard' true",
                  "104 4 100001 1 'ann' true", "104 4 200001 1 'Player 502' true", "68 4 1 300", "68 4 2 300",
                  "96 4 2"}));
    EXPECT_FALSE(mGame.isGameStarted());
    EXPECT_EQ(mGame.getCurrentTurn(), nullptr);
}

TEST_F(GameSetupTest, AFaultySetupIsAnErrorOfTheMatchAndASecondOneIsRefused)
{
    // Each expression is the text of the check expected to fail. In the first case the account
    // list and the player count agree at 0, so the check that there are accounts at all has to
    // catch it, not the comparison of sizes.
    const struct {
        int32_t playerCount;
        std::vector<int32_t> order, accounts;
        const char* expression;
    } cases[] = {
        {0, {}, {}, "mOrderedAccountIDs.size()"},
        {2, {1, 2}, {501}, "mOrderedAccountIDs.size() == (unsigned int)mPlayerCount"},
        {2, {1}, {501, 502}, "mPlayerOrderData.size() == (unsigned int)mPlayerCount"},
        // A seat order that names a player never seated.
        {2, {1, 5}, {501, 502}, "player"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.expression);
        // Removed before each case so that the expression found below comes from this game and not
        // from an earlier case.
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kSetupCommandLog)));
        SetupTestGame game(mDeletedTurns);
        configure(game, test.playerCount, test.order, test.accounts);
        EXPECT_FALSE(game.setup(5));
        EXPECT_FALSE(game.isGameSetup());
        EXPECT_TRUE(game.isGameOver());
        EXPECT_NE(mWorkingDirectory.read(kSetupCommandLog).find(std::string(": ") + test.expression + ": "),
                  std::string::npos);
    }

    configure(mGame, 1, {1}, {501});
    ASSERT_TRUE(mGame.setup(5));
    // The refusal must leave the first set-up as it was, hence the checks that there is still one
    // player and that the seed is 5 and not 6.
    EXPECT_FALSE(mGame.setup(6));
    EXPECT_EQ(mGame.getPlayers().size(), 1u);
    EXPECT_EQ(mGame.getRandomSeed(), 5);
    EXPECT_NE(mGame.generalLog().find("gameIsSetup == true"), std::string::npos);
}

// The start can be asked for before or after the set-up. Asked for early, it fails but is
// remembered, and setup then makes turn 1 itself. Only outside server mode does the game send a
// command saying it is ready.
TEST_F(GameSetupTest, TheFirstTurnStartsTheGameAndReportsReadiness)
{
    for (const bool serverMode : {false, true}) {
        SCOPED_TRACE(serverMode);
        SetupTestGame game(mDeletedTurns);
        game.setServerMode(serverMode);
        configure(game, 2, {1, 2}, {501, 502});
        // A start asked for before the set-up waits for it.
        EXPECT_FALSE(game.advanceTurn());
        EXPECT_TRUE(game.isGameReadyForStart());
        EXPECT_EQ(game.getCurrentTurn(), nullptr);
        ASSERT_TRUE(game.setup(5));

        GameTurn* turn = game.getCurrentTurn();
        ASSERT_NE(turn, nullptr);
        EXPECT_NE(dynamic_cast<SetupTestTurn*>(turn), nullptr);
        EXPECT_EQ(turn->getGame(), &game);
        EXPECT_EQ(turn->getTurnNumber(), 1);
        EXPECT_NE(turn->findCurrentStateMachine(), nullptr);
        EXPECT_TRUE(game.isGameStarted());
        EXPECT_FALSE(game.isGameReadyForStart());
        const std::vector<std::unique_ptr<GameCommand>> commands = takeCommands(game, 1);
        ASSERT_EQ(commands.size(), serverMode ? 0u : 1u);
        if (!serverMode) {
            EXPECT_NE(dynamic_cast<GameCommand_ReadyForStartOfGame*>(commands[0].get()), nullptr);
            EXPECT_EQ(commands[0]->getPlayerID(), 1);
        }
    }
}

TEST_F(GameSetupTest, LaterTurnsKeepTheFinishedOneAndStartTheActionUsesAfresh)
{
    startTwoPlayers(mGame);
    // Drops the readiness command queued by the first turn, so the check for an empty queue
    // further down speaks for the second turn alone.
    takeCommands(mGame, 1);
    auto* card = new SetupUseCountingCard;
    card->addCardToGameForPlayer(&mGame, 2);
    card->moveTo(mGame.getPlayer(2)->getPlayArea()->getHand(), kPlayAreaContainmentType);

    GameTurn* first = mGame.getCurrentTurn();
    // Set by hand so the test can see that advancing clears it again.
    mGame.setGameEnded(true);
    ASSERT_TRUE(mGame.advanceTurn());
    GameTurn* second = mGame.getCurrentTurn();
    EXPECT_NE(second, first);
    // The finished turn is kept, not deleted, so the pointer in first may still be read here.
    EXPECT_EQ(mDeletedTurns, 0);
    EXPECT_EQ(first->getTurnNumber(), 1);
    EXPECT_EQ(second->getTurnNumber(), 2);
    EXPECT_NE(second->findCurrentStateMachine(), nullptr);
    EXPECT_FALSE(mGame.isGameEnded());
    // The uses limited per turn, which are those of period 1.
    EXPECT_EQ(card->mResetPeriods, std::vector<int32_t>{1});
    EXPECT_TRUE(takeCommands(mGame, 1).empty());

    // Without a current turn the count starts again at 0.
    mGame.setCurrentTurn(nullptr);
    // Clearing the current turn deletes one turn, so neither first nor second is read from here
    // on.
    EXPECT_EQ(mDeletedTurns, 1);
    ASSERT_TRUE(mGame.advanceTurn());
    EXPECT_EQ(mGame.getCurrentTurn()->getTurnNumber(), 0);
    EXPECT_EQ(card->mResetPeriods.size(), 2u);
}

TEST_F(GameSetupTest, TheGameDeletesTheTurnsItKept)
{
    {
        SetupTestGame game(mDeletedTurns);
        startTwoPlayers(game);
        game.advanceTurn();
        game.advanceTurn();
        EXPECT_EQ(mDeletedTurns, 0);
    }
    // One turn from startTwoPlayers and two from the calls above it, all kept until the game is
    // destroyed.
    EXPECT_EQ(mDeletedTurns, 3);
}

TEST_F(GameSetupTest, ADeckIsDealtAndShuffledByTheSeedUnlessShufflingIsOff)
{
    // The first two cases are alike to show that a seed repeats its order, the third changes the
    // seed alone, and the fourth repeats seed 11 with shuffling off. The results are compared by
    // their index below.
    const struct {
        int32_t seed;
        int32_t noShuffle;
    } cases[] = {{11, 0}, {11, 0}, {12, 0}, {11, 1}};
    std::vector<std::vector<int32_t>> drawDecks;
    for (const auto& test : cases) {
        SetupTestGame game(mDeletedTurns);
        game.setGameOption("noshuffle", test.noShuffle);
        startTwoPlayers(game, test.seed);
        EXPECT_TRUE(game.setupDeckForPlayer(game.getPlayer(2), setupDeck("red", 8)));
        EXPECT_EQ(game.getPlayer(2)->getDeckID(), "red");
        EXPECT_EQ(game.getPlayer(1)->getDeck(), nullptr);
        drawDecks.push_back(drawDeckOf(game, 2));
    }
    const std::vector<int32_t> dealt = {200006, 200007, 200008, 200009, 200010, 200011, 200012, 200013};
    EXPECT_EQ(drawDecks[3], dealt);
    EXPECT_NE(drawDecks[0], dealt);
    // Sorting the shuffled deck must give back the dealt ids, which shows that no card was lost or
    // doubled.
    std::vector<int32_t> sorted = drawDecks[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, dealt);
    // The same seed gives the same order, another seed another.
    EXPECT_EQ(drawDecks[1], drawDecks[0]);
    EXPECT_NE(drawDecks[2], drawDecks[0]);
}

TEST_F(GameSetupTest, ADeckSetUpIsLoggedAndASecondDeckIsRefused)
{
    startTwoPlayers(mGame);
    takeDisplayActions(mGame);
    ASSERT_TRUE(mGame.setupDeckForPlayer(mGame.getPlayer(1), setupDeck("my\tdeck", 2)));
    // The tab inside the deck id is written as a backslash and a t, since plain tabs separate the
    // fields of a log line.
    EXPECT_TRUE(commandLogHas("setupDeckForPlayer\t1\tmy\\tdeck"));
    EXPECT_EQ(takeDisplayActions(mGame),
              (std::vector<std::string>{"21 4 'MatchID: 7 Turn: 0 PhaseName: SetupDeck'"}));
    const Deck* first = mGame.getPlayer(1)->getDeck();
    // The refused deck is the game's to delete.
    mGame.setupDeckForPlayer(mGame.getPlayer(1), setupDeck("other", 3));
    EXPECT_EQ(mGame.getPlayer(1)->getDeck(), first);
    EXPECT_FALSE(mGame.isGameOver());
}

// The player takes the deck before the current turn is looked up. When that lookup fails, the deck
// therefore stays with the player while the match is over.
TEST_F(GameSetupTest, ADeckSetUpWithoutATurnIsAnErrorAfterThePlayerTookTheDeck)
{
    configure(mGame, 1, {1}, {501});
    ASSERT_TRUE(mGame.setup(5));
    // The error ended the match: the set-up answers its failure.
    EXPECT_FALSE(mGame.setupDeckForPlayer(mGame.getPlayer(1), setupDeck("red", 2)));
    EXPECT_EQ(mGame.getPlayer(1)->getDeckID(), "red");
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_NE(mWorkingDirectory.read(kSetupCommandLog).find(": getCurrentTurn(): "), std::string::npos);

    // Neither a missing player nor a missing deck leaves the guard.
    SetupTestGame other(mDeletedTurns);
    // This game was never set up; the checks on the arguments fail before that could matter. The
    // player passed in the next call comes from mGame merely to have one that is not null.
    EXPECT_FALSE(other.setupDeckForPlayer(nullptr, setupDeck("red", 1)));
    EXPECT_FALSE(other.setupDeckForPlayer(mGame.getPlayer(1), nullptr));
    EXPECT_TRUE(other.isGameOver());
}

// In server mode a chosen deck is held back until each player has one. Until then the call answers
// false, the player has no deck and no command goes out; the last choice sets up all decks at
// once.
TEST_F(GameSetupTest, TheAuthorityHandsOutTheDecksOnceEveryPlayerChoseOne)
{
    mGame.setServerMode(true);
    startTwoPlayers(mGame);
    EXPECT_FALSE(mGame.setupDeckForPlayer(mGame.getPlayer(2), setupDeck("blue", 2)));
    EXPECT_EQ(mGame.getPlayer(2)->getDeck(), nullptr);
    EXPECT_TRUE(takeCommands(mGame, 1).empty());
    // Choosing again replaces the deck not yet handed out.
    mGame.setupDeckForPlayer(mGame.getPlayer(2), setupDeck("green", 3));
    EXPECT_TRUE(mGame.setupDeckForPlayer(mGame.getPlayer(1), setupDeck("red", 1)));
    EXPECT_EQ(mGame.getPlayer(1)->getDeckID(), "red");
    EXPECT_EQ(mGame.getPlayer(2)->getDeckID(), "green");
    EXPECT_EQ(drawDeckOf(mGame, 1).size(), 1u);

    // Each player is sent the decks of both, in order of player id and not of choosing: player 2
    // chose first but comes second.
    for (int32_t playerID : {1, 2}) {
        SCOPED_TRACE(playerID);
        const std::vector<std::unique_ptr<GameCommand>> commands = takeCommands(mGame, playerID);
        ASSERT_EQ(commands.size(), 2u);
        const std::vector<std::pair<int32_t, std::string>> handedOut = {{1, "red"}, {2, "green"}};
        for (size_t index = 0; index < commands.size(); ++index) {
            auto* command = dynamic_cast<GameCommand_SelectDeckForPlayer*>(commands[index].get());
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->getPlayerID(), handedOut[index].first);
            EXPECT_EQ(command->getDeckID(), handedOut[index].second);
            ASSERT_NE(command->getDeck(), nullptr);
            // The command carries its own copy, so it can be deleted without touching the deck the
            // player holds.
            EXPECT_NE(command->getDeck(), mGame.getPlayer(handedOut[index].first)->getDeck());
            EXPECT_EQ(command->getDeck()->getCardCount(), index == 0 ? 1 : 3);
        }
    }
}

// Until it is handed out the deck belongs to the game alone, which has to delete it exactly once
// although no player ever held it.
TEST_F(GameSetupTest, ADeckChosenButNeverHandedOutGoesWithTheGame)
{
    int32_t deleted = 0;
    {
        SetupTestGame game(mDeletedTurns);
        game.setServerMode(true);
        startTwoPlayers(game);
        EXPECT_FALSE(game.setupDeckForPlayer(game.getPlayer(2), new CountedDeck(deleted)));
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

// Replayed set-up lines hand over the deck selected for the player. The deck
// the player holds, even one without an id, handed over again changes
// nothing; another deck is refused and stays with the selection that holds it.
TEST_F(GameSetupTest, TheHeldDeckHandedOverAgainChangesNothingAndAnotherIsRefused)
{
    int32_t deleted = 0;
    {
        SetupTestGame game(mDeletedTurns);
        startTwoPlayers(game);
        auto* held = new CountedDeck(deleted, "");
        game.setSelectedDeck(1, held);
        // The log is replayed with the same line twice: the first hands the selected deck to the
        // player, the second finds that very deck already held and must neither refuse nor delete
        // it.
        EXPECT_TRUE(game.replayCommandLog("setupDeckForPlayer\t1\t\nsetupDeckForPlayer\t1\t\n"));
        EXPECT_EQ(game.getPlayer(1)->getDeck(), held);
        EXPECT_EQ(deleted, 0);

        auto* other = new CountedDeck(deleted, "");
        // Selecting another deck replaces the selection without deleting the previous one, which
        // by now belongs to the player.
        game.setSelectedDeck(1, other);
        game.replayCommandLog("setupDeckForPlayer\t1\t\n");
        EXPECT_EQ(game.getPlayer(1)->getDeck(), held);
        EXPECT_EQ(game.getSelectedDeck(1), other);
        EXPECT_EQ(deleted, 0);
    }
    // The held deck goes with its player and the refused one with the selection, each deleted
    // once. A higher count would mean that two owners shared a deck.
    EXPECT_EQ(deleted, 2);
}

TEST_F(GameSetupTest, ADeckHandedOutIsArchivedWithItsIdAndSetUpFromACopy)
{
    startTwoPlayers(mGame);
    // Stays with the test throughout: setDeck copies it, and it serves below as the reference for
    // the archived deck.
    std::unique_ptr<Deck> deck(setupDeck("red", 1));
    GameCommand_SelectDeckForPlayer command(&mGame);
    command.setPlayerID(2);
    command.setDeck(deck.get());
    EXPECT_NE(command.getDeck(), deck.get());
    const std::vector<uint8_t> bytes = archiveBytes(command);
    const std::vector<uint8_t> expected = {
        0x2a, 0x03, 0x02, 0x2a, 0x03, 0x02, 0x2a, 0x03, 0x02, // class id 58, version 2, three times
        0x02,                                                  // PlayerID
        0x04,                                                  // GameID
        0x00, 0x00,                                            // TimeStamp
        0x00,                                                  // no time table
        0x03, 'r', 'e', 'd', 0x00,                             // "Deck ID"
        0x00,                                                  // a deck follows
    };
    // The expected bytes are the 20 in front of the deck. What follows them must equal the deck
    // archived by itself, so a change to the deck's own format does not break this list.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expected.size()), expected);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + expected.size(), bytes.end()), archiveBytes(*deck));

    BinaryStream stream;
    load(stream, bytes);
    GameCommand_SelectDeckForPlayer read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(archiveBytes(read), bytes);
    // Each shorter length, from 0 to one byte less than the whole, must be reported as a failure
    // instead of giving a command filled in halfway.
    for (size_t length = 0; length < bytes.size(); ++length) {
        BinaryStream cut;
        load(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        GameCommand_SelectDeckForPlayer partial;
        EXPECT_FALSE(partial.reconstructComponentFromData(cut)) << "cut at " << length;
    }
    std::string description;
    read.describe(description);
    EXPECT_EQ(description, "Select Deck Game Command\nGameID: 4\nPlayerID: 2\nDeckID: red\n");

    // The command read back was made without a game, yet executing its clone sets up the deck in
    // mGame.
    std::unique_ptr<NetworkCommand> copy(read.clone());
    EXPECT_EQ(archiveBytes(*copy), bytes);
    EXPECT_TRUE(copy->execute());
    // Deleted before the player's deck is looked at, so the checks below would fail if the player
    // had been given the command's own deck.
    copy.reset();
    ASSERT_NE(mGame.getPlayer(2)->getDeck(), nullptr);
    EXPECT_EQ(mGame.getPlayer(2)->getDeck()->getDeckID(), "red");
    EXPECT_EQ(drawDeckOf(mGame, 2).size(), 1u);

    // No player 7 is seated in a match of two, so executing must trip the check on the player.
    command.setPlayerID(7);
    EXPECT_HV_ASSERT(command.execute(), "player");
}

TEST_F(GameSetupTest, TheTimeLimitCountsDownTheActivePlayersAllowance)
{
    for (const bool serverMode : {true, false}) {
        SCOPED_TRACE(serverMode);
        SetupTestGame game(mDeletedTurns);
        game.setServerMode(serverMode);
        game.setDuration(600);
        startTwoPlayers(game);
        takeCommands(game, 1);
        takeDisplayActions(game);
        game.setRunTimer(true);
        game.getCurrentTurn()->setActivePlayer(game.getPlayer(1));
        // The allowance is 600 / 2 = 300, so 290 used leaves 10. The checks at 0, 3, 10 and 12
        // seconds then show 10, 7, 0 and 0: the 302 used by the last one is held at 0 and not
        // shown as -2.
        game.setElapsedTime(1, 290);

        Clock::setFixedTime(kSetupNow);
        EXPECT_TRUE(game.checkTimeLimit());
        // At most once per second.
        Clock::setFixedTime(kSetupNow + 500);
        EXPECT_FALSE(game.checkTimeLimit());
        Clock::setFixedTime(kSetupNow + 3000);
        EXPECT_TRUE(game.checkTimeLimit());
        EXPECT_TRUE(game.mLosses.empty());
        Clock::setFixedTime(kSetupNow + 10000);
        EXPECT_TRUE(game.checkTimeLimit());
        Clock::setFixedTime(kSetupNow + 12000);
        EXPECT_TRUE(game.checkTimeLimit());
        EXPECT_EQ(takeDisplayActions(game),
                  (std::vector<std::string>{"69 4 1 10", "69 4 1 7", "69 4 1 0", "69 4 1 0"}));

        // Without server mode the display still counts down to 0, but the game neither declares
        // the loss nor sends a removal, which is left to the authority.
        if (!serverMode) {
            EXPECT_TRUE(game.mLosses.empty());
            EXPECT_TRUE(takeCommands(game, 1).empty());
            continue;
        }
        // Two checks came after the allowance ran out, so there are two losses here and two
        // removal commands in each player's queue.
        EXPECT_EQ(game.mLosses, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {1, 2}}));
        EXPECT_TRUE(commandLogHas("#Time up for player: 1"));
        for (int32_t playerID : {1, 2}) {
            const std::vector<std::unique_ptr<GameCommand>> commands = takeCommands(game, playerID);
            ASSERT_EQ(commands.size(), 2u);
            auto* removal = dynamic_cast<GameCommand_RemovePlayer*>(commands[0].get());
            ASSERT_NE(removal, nullptr);
            // The removal names the account, 501, whereas the recorded loss names the player, 1.
            EXPECT_EQ(removal->getPlayerID(), 501);
            EXPECT_EQ(removal->getLossType(), 2);
        }
    }
}

TEST_F(GameSetupTest, TheTimeLimitRunsOnlyWhenEverythingItNeedsIsThere)
{
    // Each case takes away one condition and keeps the others met, so a failure points at the
    // condition named.
    const struct {
        const char* name;
        int32_t duration;
        bool runTimer, activePlayer, gameOver, playerCount;
    } cases[] = {
        {"no duration", 0, true, true, false, true},
        {"timer off", 600, false, true, false, true},
        {"no active player", 600, true, false, false, true},
        {"game over", 600, true, true, true, true},
        {"no player count", 600, true, true, false, false},
    };
    Clock::setFixedTime(kSetupNow);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SetupTestGame game(mDeletedTurns);
        game.setServerMode(true);
        startTwoPlayers(game);
        takeDisplayActions(game);
        game.setDuration(test.duration);
        game.setRunTimer(test.runTimer);
        if (test.activePlayer)
            game.getCurrentTurn()->setActivePlayer(game.getPlayer(1));
        if (test.gameOver)
            game.setGameOver();
        // Done after the start because a set-up with a player count of 0 or one that disagrees
        // with the accounts is refused.
        if (!test.playerCount)
            game.setPlayerCount(0);
        EXPECT_FALSE(game.checkTimeLimit());
        EXPECT_TRUE(game.getDisplayActions().empty());
    }
}

TEST_F(GameSetupTest, StopDeletesTheGame)
{
    // Must be made with new, as stop deletes the game; the pointer may not be used after that
    // call. Its id is set to 6 to tell it apart from mGame, which has 4.
    auto* game = new SetupTestGame(mDeletedTurns);
    game->setGameID(6);
    startTwoPlayers(*game);
    ASSERT_EQ(Game::findGame(6), game);
    EXPECT_TRUE(game->stop());
    // Unknown ids reach the current game.
    EXPECT_EQ(Game::findGame(6), &mGame);
    EXPECT_EQ(mDeletedTurns, 1);
    EXPECT_TRUE(commandLogHas("stop\t"));
}

TEST_F(GameSetupTest, TurnHintsNeedATurn)
{
    // Before the first turn there is nothing to refresh, and the call trips its check on the
    // current turn instead of answering false.
    EXPECT_HV_ASSERT(mGame.refreshTurnHints(), "mCurrentTurn");
    startTwoPlayers(mGame);
    takeDisplayActions(mGame);
    EXPECT_TRUE(mGame.refreshTurnHints());
    EXPECT_EQ(takeDisplayActions(mGame), (std::vector<std::string>{"112 4 [ ] 1"}));
}

// A hint refresh updates the hints and leaves the turn in its phase.
TEST_F(GameSetupTest, RefreshingTheHintsDoesNotAdvanceTheTurn)
{
    startTwoPlayers(mGame);
    auto* turn = static_cast<SetupTestTurn*>(mGame.getCurrentTurn());
    // Compared with the count taken here and not with 0, so advances made while the game was
    // starting do not matter.
    const int32_t advances = turn->mAdvances;
    takeDisplayActions(mGame);
    EXPECT_TRUE(mGame.refreshTurnHints());
    EXPECT_EQ(turn->mAdvances, advances);
    EXPECT_EQ(takeDisplayActions(mGame), (std::vector<std::string>{"112 4 [ ] 1"}));
}

} // namespace
