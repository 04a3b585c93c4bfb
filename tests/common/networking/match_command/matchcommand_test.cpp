/*
 * Checks the match commands as bytes, as text and when executed against a match. The fixture
 * registers match 9 with the lobby service, and the helpers address commands to it from account 7
 * unless told otherwise. An executed command can show its effect in three places: the match's own
 * state, the signals it emits and the display actions queued in the client application. The tests
 * compare these because the commands differ in which of them they touch. The factories have to be
 * registered before a command or its deck can be read back from a stream.
 */
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/lobby/lobbyfactories.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/match_command/matchcommand_bidplaced.h"
#include "common/networking/match_command/matchcommand_launchgame.h"
#include "common/networking/match_command/matchcommand_selectdeck.h"
#include "common/networking/match_command/matchcommand_selectstartposition.h"
#include "common/networking/match_command/matchcommand_setbid.h"
#include "common/networking/match_command/matchcommand_setbulkmatchstate.h"
#include "common/networking/match_command/matchcommand_setmatchstate.h"
#include "common/networking/match_command/matchcommand_setready.h"
#include "common/networking/match_command/matchcommand_settimer.h"
#include "common/networking/match_command/matchcommandfactories.h"
#include "common/property/deck.h"
#include "common/property/recordfactories.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/queuedactiontexts.h"
#include "testsupport/streambytes.h"
#include "common/networking/commandarchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets up match 9 and the factories for each test and offers ways to build addressed commands. The
// match is registered but not made the user's current lobby; the timer test does that itself.
class MatchCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerCoreFactories();
        registerRecordFactories();
        registerLobbyFactories();
        registerMatchCommandFactories();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(9);
        // The service gets a plain pointer, and mMatch remains the owner until TearDown.
        LobbyService::instance()->addLobby(mMatch.get());
    }
    void TearDown() override
    {
        // The match is destroyed while the application still exists, the reverse of the order in
        // which a test may link them.
        mMatch.reset();
        delete ClientApplication::instance();
    }

    // Gives the types in posting order and leaves the queue as it is, so a test can still look at
    // the arguments.
    static std::vector<int32_t> postedTypes()
    {
        std::vector<int32_t> types;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            types.push_back(action->getType());
        return types;
    }

    // Fills a command in place, which suits the select-deck commands that the tests declare as
    // locals. The match is fixed at 9, the one registered in SetUp.
    static void identify(MatchCommand& command, int32_t accountID = 7)
    {
        command.setAccountID(accountID);
        command.setMatchID(9);
    }

    // Returns an addressed command by value with its other fields at their defaults; several tests
    // rely on those, such as a timer of 0.
    template <class T>
    static T made(int32_t accountID = 7)
    {
        T command;
        identify(command, accountID);
        return command;
    }

    std::unique_ptr<Match> mMatch;
};

TEST_F(MatchCommandTest, ABidIsFourHeadersTheIdsAndTheBid)
{
    auto bid = made<MatchCommand_SetBid>();
    bid.setBid(5);
    // SetBid is one level below MatchCommand and so has four headers where the plain command has
    // three. Its class ID 100 is 0x24, 0x06: low four bits 4, then 6 * 16. The last three bytes
    // are account 7, match 9 and bid 5.
    const std::vector<uint8_t> bytes = {0x24, 0x06, 0x01, 0x24, 0x06, 0x01, 0x24, 0x06,
                                        0x01, 0x24, 0x06, 0x01, 0x07, 0x09, 0x05};
    EXPECT_EQ(archiveBytes(bid), bytes);
    MatchCommand plain;
    plain.setAccountID(7);
    plain.setMatchID(9);
    EXPECT_EQ(archiveBytes(plain), (std::vector<uint8_t>{0x22, 0x06, 0x01, 0x22, 0x06, 0x01, 0x22, 0x06, 0x01, 0x07, 0x09}));
    std::string text;
    bid.describe(text);
    EXPECT_EQ(text, "Set Bid Match Command\nAccountID: 7\nMatch ID: 9\nBid: 5\n");
    // Ids without server bits take the first of the two servers: 7 becomes 536870912 + 7 =
    // 536870919, and the match ID changes the same way.
    plain.translateServerIDs(1, 2);
    EXPECT_EQ(plain.getAccountID(), (1 << 29) | 7);
    EXPECT_EQ(plain.getMatchID(), (1 << 29) | 9);
    TemporaryLogDirectory logs;
    // The plain base command has nothing to carry out, so its execution reports false.
    EXPECT_FALSE(plain.executeSafely());
}

TEST_F(MatchCommandTest, EveryClassRoundTripsAndFailsWhenCut)
{
    MatchCommand_SelectDeck deck;
    identify(deck);
    // Declared outside the loop, so the deck outlives each use of the command it was given to.
    Deck chosen;
    chosen.setDeckID("red");
    deck.setDeck(&chosen);
    auto position = made<MatchCommand_SelectStartPosition>();
    position.addAvailablePosition(2);
    auto bulk = made<MatchCommand_SetBulkMatchState>();
    bulk.addMatchState(9, 4);
    auto state = made<MatchCommand_SetMatchState>();
    state.setMatchState(3);
    auto ready = made<MatchCommand_SetReady>();
    ready.setReady(true);
    auto timer = made<MatchCommand_SetTimer>();
    timer.setDuration(30);
    const auto placed = made<MatchCommand_BidPlaced>();
    const auto launch = made<MatchCommand_LaunchGame>();
    // The commands are of different classes, so the list holds base pointers to the locals above.
    for (const MatchCommand* command : std::initializer_list<const MatchCommand*>{
             &deck, &position, &bulk, &state, &ready, &timer, &placed, &launch}) {
        expectRoundTrip(*command);
    }
}

// After the four headers and the two ids, each class's own fields in stream
// order.
TEST_F(MatchCommandTest, EachClassWritesItsFieldsAfterTheIds)
{
    MatchCommand_SelectDeck deck;
    identify(deck);
    // Only the ID is set and no deck is given, so the archive has the text "red" and two more
    // bytes but no deck contents.
    deck.setDeckID("red");
    auto position = made<MatchCommand_SelectStartPosition>();
    position.setSelectedPosition(2);
    // Written as the selected position 2, then the count 2 and the positions 1 and 3.
    position.setAvailablePositions({1, 3});
    auto bulk = made<MatchCommand_SetBulkMatchState>();
    // The pairs are split in the stream: first a list of the match IDs 10 and 11, then a list of
    // the states 4 and 3, each with its own count. Reading them as alternating pairs would mix IDs
    // with states.
    bulk.addMatchState(10, 4);
    bulk.addMatchState(11, 3);
    auto state = made<MatchCommand_SetMatchState>();
    state.setMatchState(3);
    auto ready = made<MatchCommand_SetReady>();
    ready.setReady(true);
    auto timer = made<MatchCommand_SetTimer>();
    // 20 does not fit the single-byte form that smaller numbers like 7 and 9 use, so the expected
    // bytes come from compactInteger.
    timer.setDuration(20);
    const auto placed = made<MatchCommand_BidPlaced>();
    const auto launch = made<MatchCommand_LaunchGame>();
    using Bytes = std::vector<uint8_t>;
    const Bytes ids{0x07, 0x09};
    // The rows refer to the commands above and do not copy them, which lets one table hold every
    // class.
    const struct {
        const MatchCommand& command;
        Bytes bytes;
    } cases[] = {
        {deck, headers(101, 2, 4) + ids + Bytes{0x03, 'r', 'e', 'd', 0x00, 0x01, 0x01}},
        {position, headers(102, 1, 4) + ids + Bytes{0x02, 0x02, 0x01, 0x03}},
        {bulk, headers(294, 1, 4) + ids + Bytes{0x02, 0x0a, 0x0b, 0x02, 0x04, 0x03}},
        {state, headers(124, 1, 4) + ids + Bytes{0x03}},
        {ready, headers(99, 1, 4) + ids + Bytes{0x01}},
        {timer, headers(295, 1, 4) + ids + compactInteger(20)},
        {placed, headers(125, 1, 4) + ids},
        {launch, headers(116, 1, 4) + ids},
    };
    for (const auto& [command, bytes] : cases) {
        // Names the class in a failure message, as all rows share the same expectation line.
        SCOPED_TRACE(command.getClassName());
        EXPECT_EQ(archiveBytes(command), bytes);
    }
}

TEST_F(MatchCommandTest, AChosenDeckTravelsWithoutInstanceNumbers)
{
    Deck chosen;
    chosen.setDeckID("red");
    chosen.addCard({301, 17});
    // This card has instance number 0 already; together with 17 and 18 it shows that both kinds
    // end up as 0.
    chosen.addCard({302, 0});
    chosen.addCard({301, 18});
    MatchCommand_SelectDeck command;
    // Setting the deck also clears the instance numbers in the caller's own deck, so a caller that
    // still needs them has to pass a copy.
    command.setDeck(&chosen);
    // Order and duplicates stay: 301 is listed twice and is not merged into one entry.
    const Deck::CardPairs cleared{{301, 0}, {302, 0}, {301, 0}};
    EXPECT_EQ(chosen.getCards(), cleared);
    // The command hands out a deck the caller owns, separate from the one that was set.
    const std::unique_ptr<Deck> kept = command.getDeck();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getCards(), cleared);
    EXPECT_EQ(command.getDeckID(), "red");
    EXPECT_FALSE(command.isDeckIDOnly());
}

TEST_F(MatchCommandTest, ADeckByIdAloneHasNoDeck)
{
    MatchCommand_SelectDeck command;
    identify(command);
    command.setDeckID("blue");
    BinaryStream stream;
    load(stream, archiveBytes(command));
    std::unique_ptr<MatchCommand_SelectDeck> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_TRUE(read->isDeckIDOnly());
    // Null means that the receiver has to work from the deck ID; callers must check before using
    // the result.
    EXPECT_EQ(read->getDeck(), nullptr);
    // Cloning has to cope with the absent deck and keep it absent.
    std::unique_ptr<NetworkCommand> copy(read->clone());
    EXPECT_EQ(static_cast<MatchCommand_SelectDeck*>(copy.get())->getDeck(), nullptr);
}

TEST_F(MatchCommandTest, MatchStatesSetTheStartedFlag)
{
    std::vector<int> signalled;
    // The lambda writes to a local vector, so the signal must not fire after the test body; the
    // match is destroyed soon after, in TearDown.
    QObject::connect(mMatch.get(), &Match::receiveSetMatchState, [&](int state) { signalled.push_back(state); });
    auto launched = made<MatchCommand_SetMatchState>();
    // State 4 sets the started flag and state 3 clears it again, so the flag follows the latest
    // single state.
    launched.setMatchState(4);
    EXPECT_TRUE(launched.execute());
    EXPECT_TRUE(mMatch->isStarted());
    auto choosing = made<MatchCommand_SetMatchState>();
    choosing.setMatchState(3);
    EXPECT_TRUE(choosing.execute());
    EXPECT_FALSE(mMatch->isStarted());
    EXPECT_EQ(mMatch->getMatchState(), 3);

    auto bulk = made<MatchCommand_SetBulkMatchState>();
    bulk.addMatchState(9, 4);
    // No match 404 is registered. The entry is skipped for state changes but still posts its
    // action.
    bulk.addMatchState(404, 4);
    EXPECT_TRUE(bulk.execute());
    EXPECT_TRUE(mMatch->isStarted());
    // The bulk command set only the started flag: the match state is still the 3 from before, and
    // no signal was emitted for the bulk's 4.
    EXPECT_EQ(mMatch->getMatchState(), 3);
    EXPECT_EQ(signalled, (std::vector<int>{4, 3}));
    // Two actions come from the single commands and two from the entries of the bulk command.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{125, 125, 125, 125}));
}

TEST_F(MatchCommandTest, SeatsBidsAndReadinessReachTheMatchSignals)
{
    std::vector<std::vector<int32_t>> offers;
    std::vector<int> seats;
    std::vector<int> bids;
    std::vector<bool> readiness;
    std::vector<int> placed;
    QObject::connect(mMatch.get(), &Match::receiveSeatSelections,
                     [&](int, IntegerList positions) { offers.push_back(positions); });
    QObject::connect(mMatch.get(), &Match::receiveSeatSelection, [&](int, int seat) { seats.push_back(seat); });
    QObject::connect(mMatch.get(), &Match::receiveBid, [&](int, int bid) { bids.push_back(bid); });
    QObject::connect(mMatch.get(), &Match::receiveReady, [&](int, bool ready) { readiness.push_back(ready); });
    QObject::connect(mMatch.get(), &Match::bidPlaced, [&](int accountID) { placed.push_back(accountID); });

    // No position is selected here, so the command counts as an offer of seats and reaches
    // receiveSeatSelections. With a position set, as in the next command, it reports one chosen
    // seat through the other signal.
    auto offer = made<MatchCommand_SelectStartPosition>();
    EXPECT_TRUE(offer.execute());
    auto seat = made<MatchCommand_SelectStartPosition>();
    seat.setSelectedPosition(2);
    EXPECT_TRUE(seat.execute());
    auto bid = made<MatchCommand_SetBid>();
    bid.setBid(3);
    EXPECT_TRUE(bid.execute());
    auto ready = made<MatchCommand_SetReady>();
    ready.setReady(true);
    EXPECT_TRUE(ready.execute());
    // Comes from account 8 to show that the signal carries the command's account and not a fixed
    // one.
    EXPECT_TRUE(made<MatchCommand_BidPlaced>(8).execute());

    // The inner braces stand for one offer with an empty list; without them the expectation would
    // be no offer at all.
    EXPECT_EQ(offers, std::vector<std::vector<int32_t>>{{}});
    EXPECT_EQ(seats, std::vector<int>{2});
    EXPECT_EQ(bids, std::vector<int>{3});
    EXPECT_EQ(readiness, std::vector<bool>{true});
    EXPECT_EQ(placed, std::vector<int>{8});
    // Only readiness and the placed bid queue actions; seats and bid values reach the user
    // interface through the match signals alone.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{122, 94}));
    const DisplayAction& readyAction = *ClientApplication::instance()->getDisplayActionQueue().front();
    EXPECT_EQ(readyAction.getArg(0).getValueAsInteger(), 7);
    EXPECT_EQ(readyAction.getArg(1).getValueAsInteger(), 9);
    EXPECT_TRUE(readyAction.getArg(2).getValueAsBoolean());
}

TEST_F(MatchCommandTest, EachClassNamesAndDescribesItsFields)
{
    MatchCommand_SelectDeck deck;
    identify(deck);
    deck.setDeckID("red");
    auto position = made<MatchCommand_SelectStartPosition>();
    position.setSelectedPosition(2);
    position.setAvailablePositions({1, 3});
    // The description of a bulk command, like that of a timer, ends after the ids, so the states
    // and the duration can't be read from it.
    auto bulk = made<MatchCommand_SetBulkMatchState>();
    bulk.addMatchState(9, 4);
    auto state = made<MatchCommand_SetMatchState>();
    state.setMatchState(3);
    auto ready = made<MatchCommand_SetReady>();
    ready.setReady(true);
    auto timer = made<MatchCommand_SetTimer>();
    timer.setDuration(30);
    const auto placed = made<MatchCommand_BidPlaced>();
    const auto launch = made<MatchCommand_LaunchGame>();
    // The two lines the base class writes for each command, directly after the command name.
    const std::string ids = "AccountID: 7\nMatch ID: 9\n";
    const struct {
        const MatchCommand& command;
        std::string name;
        std::string text;
    } cases[] = {
        {placed, "Bid Placed Match Command", "Bid Placed Match Command\n" + ids},
        {launch, "Launch Game Match Command", "Launch Game Match Command\n" + ids},
        {deck, "Select Deck Match Command", "Select Deck Match Command\n" + ids + "DeckID: red\n"},
        {position, "Select Start Position Match Command",
         "Select Start Position Match Command\n" + ids
             + "Selected Position: 2\nAvailablePosition: 1\nAvailablePosition: 3\n"},
        {bulk, "Set Bulk Match State Match Command", "Set Bulk Match State Match Command\n" + ids},
        {state, "Set Match State Match Command", "Set Match State Match Command\n" + ids + "Match State: 3\n"},
        {ready, "Set Ready Match Command", "Set Ready Match Command\n" + ids + "Ready: 1\n"},
        {timer, "Set Timer Match Command", "Set Timer Match Command\n" + ids},
    };
    for (const auto& [command, name, text] : cases) {
        std::string shown;
        command.getCommandName(shown);
        EXPECT_EQ(shown, name);
        EXPECT_EQ(describedText(command), text);
    }
}

// The ids of each posted action come in their own order, which differs
// between the commands; a match nobody knows still gets its action.
TEST_F(MatchCommandTest, PostedActionsCarryTheirArgumentsInOrder)
{
    auto state = made<MatchCommand_SetMatchState>();
    state.setMatchState(2);
    // Three entries give three actions in the order they were added, whether the match is known
    // (9) or not (404 and 10).
    auto bulk = made<MatchCommand_SetBulkMatchState>();
    bulk.addMatchState(9, 1);
    bulk.addMatchState(404, 4);
    bulk.addMatchState(10, 3);
    auto unknown = made<MatchCommand_SetReady>();
    // Overrides the 9 set by made, so this command finds no match: its action and message appear,
    // its signal does not.
    unknown.setMatchID(404);
    auto ready = made<MatchCommand_SetReady>();
    ready.setReady(true);
    std::vector<bool> readiness;
    QObject::connect(mMatch.get(), &Match::receiveReady, [&](int, bool flag) { readiness.push_back(flag); });
    MessageCapture messages;
    // The expected action list below follows this execution order, with the placed bid last.
    for (MatchCommand* command : std::initializer_list<MatchCommand*>{&state, &bulk, &unknown, &ready})
        EXPECT_TRUE(command->execute());
    EXPECT_TRUE(made<MatchCommand_BidPlaced>(8).execute());

    EXPECT_EQ(readiness, std::vector<bool>{true});
    // The message gives match, account and flag, while the action 122 puts the account before the
    // match.
    EXPECT_TRUE(messages.contains("SetReady 404, 7, 0"));
    EXPECT_TRUE(messages.contains("SetReady 9, 7, 1"));
    // Takes the actions out of the queue and writes booleans as words, so that a flag can't be
    // mistaken for the number 0 or 1.
    const std::vector<std::string> posted = takeQueuedActionTexts([](const ValueData& argument) {
        return argument.isBooleanValue() ? std::string(argument.getValueAsBoolean() ? "true" : "false")
                                         : std::to_string(argument.getValueAsInteger());
    });
    // 125 is match and state, 122 is account, match and flag, 94 is match and account. Swapping
    // two ids would still compile, as they have the same type, so the texts pin the order.
    EXPECT_EQ(posted, (std::vector<std::string>{"125 9 2", "125 9 1", "125 404 4", "125 10 3", "122 7 404 false",
                          "122 7 9 true", "94 9 8"}));
}

// The timer runs while the user is in the match: each tick is the match's
// clock counting down (74) until a timer of 0 stops it.
TEST_F(MatchCommandTest, ATimerOfZeroIsPostedAndStopsTheTimer)
{
    constexpr int64_t kStart = 1'700'000'000'000;
    ClientApplication* application = ClientApplication::instance();
    // Account and lobby must be set before the timer command runs, since the countdown depends on
    // the user being in this match.
    application->setCurrentAccount(7);
    application->setLobby(mMatch.get());
    // Time stands still unless the test moves it, so the remaining seconds are exact and no
    // waiting is needed.
    Clock::setFixedTime(kStart);
    auto running = made<MatchCommand_SetTimer>();
    running.setDuration(30);
    EXPECT_TRUE(running.execute());
    Clock::setFixedTime(kStart + 1000);
    // One second after the start leaves 30 - 1 = 29, the last number of the 74 row below.
    application->updateTimers();
    // The duration is left at its default of 0. The command is still posted as a 73 row and ends
    // the countdown.
    EXPECT_TRUE(made<MatchCommand_SetTimer>().execute());
    // Both updates fall within the original 30 seconds, so a timer that was still running would
    // add rows here.
    for (const int64_t later : {2000, 5000}) {
        Clock::setFixedTime(kStart + later);
        application->updateTimers();
    }

    std::vector<std::vector<int32_t>> posted;
    for (const DisplayAction* action : application->getDisplayActionQueue()) {
        std::vector<int32_t> row{action->getType()};
        for (size_t i = 0; i < action->getNumArgs(); ++i)
            row.push_back(action->getArg(i).getValueAsInteger());
        posted.push_back(row);
    }
    // Three rows in all: the start, one tick and the stop, each with match 9 before account 7.
    EXPECT_EQ(posted, (std::vector<std::vector<int32_t>>{{73, 9, 7, 30}, {74, 9, 7, 29}, {73, 9, 7, 0}}));
}

TEST_F(MatchCommandTest, LaunchingMakesAClientSideGameOnlyWhenNoneExists)
{
    // The current game is shared by the whole process; a leftover one would make the creation
    // below impossible to observe.
    ASSERT_EQ(Game::getCurrentGame(), nullptr);
    auto launch = made<MatchCommand_LaunchGame>();
    EXPECT_TRUE(launch.execute());
    Game* created = Game::getCurrentGame();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(launch.execute());
    // The second launch keeps the existing game, so pointers to it stay valid.
    EXPECT_EQ(Game::getCurrentGame(), created);
    // The action is posted on each launch, including the one that made no new game.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{17, 17}));
    for (const DisplayAction* launched : ClientApplication::instance()->getDisplayActionQueue()) {
        ASSERT_EQ(launched->getNumArgs(), 1u);
        EXPECT_EQ(launched->getArg(0).getValueAsInteger(), 9);
    }
    // The test frees the game itself, since nothing in TearDown deletes it.
    delete created;
}

// A copy into a match command of another class fails before the target
// takes a field, also for the classes without fields of their own.
TEST_F(MatchCommandTest, ACopyIntoAnotherClassAssertsClone)
{
    const struct {
        const char* pair;
        // A function and not an object, so that each round makes a fresh command, which the loop
        // then owns.
        std::function<MatchCommand*()> source;
    } cases[] = {
        {"BidPlaced", [] { return new MatchCommand_BidPlaced; }},
        {"LaunchGame", [] { return new MatchCommand_LaunchGame; }},
        {"SetTimer", [] { return new MatchCommand_SetTimer; }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.pair);
        const std::unique_ptr<MatchCommand> source(entry.source());
        source->setMatchID(12);
        MatchCommand_SetReady target;
        // The argument is the side written to: source holds match 12, and the target keeping 0
        // shows that the class check comes before any field is copied.
        EXPECT_HV_ASSERT(source->copyFrom(target), "clone");
        EXPECT_EQ(target.getMatchID(), 0);
        const std::unique_ptr<NetworkCommand> copy(source->clone());
        // Through a reference to a polymorphic class typeid gives the real class, so a clone cut
        // down to the base class would fail here.
        const NetworkCommand& copied = *copy;
        const NetworkCommand& original = *source;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_EQ(static_cast<MatchCommand&>(*copy).getMatchID(), 12);
    }
}

} // namespace
