#include "common/all/binarystream.h"
#include "common/all/bytebuffer.h"
#include "common/all/componentfactory.h"
#include "common/all/mtrandomsource.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/serializedgameblob.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/loglines.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/smallstack.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testfactories.h"
#include "testsupport/values.h"
#include "testsupport/playerareasturn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kArchiveGameID = 5;
constexpr int32_t kArchivedStrengthKey = 40;
constexpr int32_t kInstalledActionID = 9401;
constexpr int32_t kUnknownActionID = 9402;

// What a restore reports when a part of it does not read.
constexpr const char* kTurnReadExpression = "false";

// A response state that waits where it entered, holding its commands.
class WaitingResponseState : public HandleResponseState
{
public:
    using HandleResponseState::HandleResponseState;
    bool enterState() override { return true; }
};

// A match that makes turns of its own class and keeps the expression of
// every error it reports.
class ArchiveTestGame : public RulesTestGame
{
public:
    GameTurn* createGameTurn() override { return new PlayerAreasTurn; }

    void reportException(const Exception& exception) override
    {
        mReportedExpressions.push_back(exception.getExpression());
        RulesTestGame::reportException(exception);
    }

    bool reported(const std::string& expression) const
    {
        return std::find(mReportedExpressions.begin(), mReportedExpressions.end(), expression)
               != mReportedExpressions.end();
    }

    std::vector<std::string> mReportedExpressions;
};

using ArchivedRecord = std::tuple<int32_t, int32_t, int32_t>;
using ArchivedEntry = std::tuple<int32_t, int32_t, std::vector<ArchivedRecord>>;

// The parts of an archive written by hand, field by field in the archive's
// order: a match without players or elements unless given some, with the
// tail values below, each field present as far as the version has it.
struct ArchiveParts
{
    int32_t version = 32;
    int32_t randomDraws = 0;
    std::map<int32_t, int32_t> effectDurations{{40, 2}};
    std::vector<int32_t> accountIDs;
    std::vector<int32_t> seatedIDs;
    std::vector<int32_t> observerIDs;
    std::vector<int32_t> observerAccountIDs;
    std::map<int32_t, int32_t> playerClassIDs;
    // Written as the maps of an archive are, a count and then the pairs, in
    // the order listed: a test may list an id out of order or twice.
    std::vector<std::pair<int32_t, ByteBuffer>> playerBlocks;
    std::vector<std::pair<int32_t, int32_t>> elementClassIDs;
    std::vector<std::pair<int32_t, ByteBuffer>> elementBlocks;
    int32_t sentinel = 99999;
    std::vector<ArchivedEntry> installedActions;
    std::vector<int32_t> ignoreActiveIDs;
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> durations;
    std::map<int32_t, int32_t> cloneIDs;
};

// Values of the tail of a hand-written archive.
constexpr int32_t kStreamServerID = 3;
constexpr int32_t kStreamRevealID = 6;
constexpr int32_t kStreamDuration = 300;
constexpr int32_t kStreamPlayType = 2;
constexpr int32_t kStreamGameNum = 3;
constexpr int32_t kStreamLeagueID = 40;
constexpr int32_t kStreamTurnNumber = 7;

std::vector<uint8_t> handWrittenArchive(const ArchiveParts& parts)
{
    const int32_t v = parts.version;
    BinaryStream stream;
    stream.writeInt(Game::kClassID);
    stream.writeInt(v);
    stream.writeInt(kArchiveGameID);
    stream.writeInt(RulesTestGame::kMatchID);
    if (v > 24)
        stream.writeInt(kStreamServerID);
    for (int32_t value : {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 99, 22, 0, 0})
        stream.writeInt(value);
    stream.writeString("");
    for (int32_t value : {0, 0, 0, 0})
        stream.writeInt(value);
    writeElement(stream, std::vector<int32_t>{});
    writeElement(stream, parts.accountIDs);
    writeElement(stream, parts.seatedIDs);
    writeElement(stream, parts.observerIDs);
    writeElement(stream, parts.observerAccountIDs);
    writeElement(stream, parts.playerClassIDs);
    writeElement(stream, parts.playerBlocks);
    writeElement(stream, std::map<int32_t, bool>{});
    writeElement(stream, std::map<int32_t, bool>{});
    writeElement(stream, parts.elementClassIDs);
    writeElement(stream, parts.elementBlocks);
    stream.writeInt(parts.sentinel);
    writeElement(stream, parts.installedActions);
    writeElement(stream, parts.ignoreActiveIDs);
    writeElement(stream, std::vector<int32_t>{});
    writeElement(stream, parts.durations);
    Game turnGame;
    GameTurn turn;
    turn.setGame(&turnGame);
    turn.convertComponentToData(stream);
    if (v > 1)
        writeElement(stream, std::map<int32_t, std::tuple<int32_t, bool, bool, std::string, std::vector<int32_t>>>{
                                 {kStreamRevealID, {1, true, false, "shown", {100003}}}});
    if (v > 2)
        writeElement(stream, std::vector<int32_t>{});
    if (v > 4) {
        writeElement(stream, std::map<int32_t, int32_t>{{11, 1}});
        writeElement(stream, std::map<int32_t, int32_t>{});
    }
    if (v > 5)
        stream.writeInt(kStreamDuration);
    if (v > 6)
        stream.writeFlag(false);
    if (v > 7)
        writeElement(stream, parts.cloneIDs);
    if (v > 9)
        stream.writeInt(kStreamPlayType);
    if (v > 10)
        writeElement(stream, std::map<int32_t, int32_t>{{1, 2}});
    if (v > 11)
        stream.writeInt(0);
    if (v > 12)
        writeElement(stream, std::map<int32_t, int32_t>{});
    if (v > 13)
        writeElement(stream, std::map<int32_t, int32_t>{});
    if (v > 14) {
        writeElement(stream, std::map<int32_t, ArchivedRecord>{});
        stream.writeInt(0);
    }
    if (v > 15)
        writeElement(stream, std::vector<int32_t>{});
    if (v > 17)
        stream.writeInt(kStreamGameNum);
    if (v > 20)
        stream.writeInt(kStreamLeagueID);
    writeElement(stream, std::map<int32_t, int32_t>{{0, 0}, {1, 12}});
    stream.writeInt(kStreamTurnNumber);
    writeElement(stream, std::map<int32_t, int32_t>{{5, 50}});
    if (v > 25)
        writeElement(stream, std::vector<int32_t>{1});
    if (v > 28) {
        stream.writeFlag(false);
        writeElement(stream, std::map<std::string, int32_t>{{"blackhole", 1}});
    }
    if (v > 31)
        writeElement(stream, parts.effectDurations);
    if (v > 30)
        stream.writeInt(parts.randomDraws);
    return bytesOf(stream);
}

bool restoreFrom(Game& game, const std::vector<uint8_t>& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    return game.reconstructComponentFromData(stream);
}

std::vector<uint8_t> saved(Game& game)
{
    BinaryStream stream;
    game.convertComponentToData(stream);
    return bytesOf(stream);
}

// The cards among the game's elements, and how many elements it holds.
std::vector<Card*> cardsAmongElements(const Game& game, size_t& elements)
{
    std::vector<Card*> cards;
    elements = 0;
    game.forEachPlayElement([&](PlayElement* element) {
        ++elements;
        if (auto* card = dynamic_cast<Card*>(element))
            cards.push_back(card);
    });
    return cards;
}

// What a refused restore leaves: the match of the sound archive as it was
// (over by the error) or an empty one, which plays on (each card it still
// holds leaves play) and takes the sound archive again.
void expectSoundAfterRefusal(ArchiveTestGame& game, const std::vector<uint8_t>& sound)
{
    size_t elements = 0;
    const std::vector<Card*> cards = cardsAmongElements(game, elements);
    if (elements != 0 || !game.getPlayers().empty() || game.getCurrentTurn()) {
        ArchiveTestGame before;
        ASSERT_TRUE(restoreFrom(before, sound));
        size_t elementsBefore = 0;
        cardsAmongElements(before, elementsBefore);
        EXPECT_EQ(elements, elementsBefore) << "neither as it was nor empty";
        EXPECT_EQ(game.getPlayers().size(), before.getPlayers().size()) << "neither as it was nor empty";
    }
    // As play runs rules, each under the game's guard.
    for (Card* card : cards)
        game.runGuarded([card] { card->leavePlay(nullptr); });
    EXPECT_TRUE(restoreFrom(game, sound));
    EXPECT_EQ(saved(game), sound);
}

class GameArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        auto* action = new Action;
        action->setActionID(kInstalledActionID);
        ActionDB::instance().addToCache(action);
    }

    void TearDown() override { ActionDB::destroyInstance(); }

    // Two seated players with the accounts 11 and 12; cards in the hand and
    // the draw deck of player 1 and in play in player 2's area, one of them
    // with a static +3 strength modifier of player 1's holder card; an
    // installed action of the holder card and a command of it with a
    // duration; a reveal record, options and counters; and a turn of
    // player 1 whose state machine holds a state.
    std::unique_ptr<ArchiveTestGame> midGame()
    {
        auto game = std::make_unique<ArchiveTestGame>();
        game->setGameID(kArchiveGameID);
        game->setServerID(3);
        game->setPlayerCount(2);
        game->setPlayerOrderData({1, 2});
        game->setOrderedAccountIDs({11, 12});
        game->setFirstPlayerID(1);
        game->setGameIsSetup(true);
        game->setGameStarted();
        game->seedRandomSource(4660);
        for (int32_t accountID : {11, 12}) {
            auto* player = new Player;
            game->addPlayer(player);
            player->setAccountID(accountID);
        }
        Player* first = game->getPlayer(1);
        Player* second = game->getPlayer(2);
        game->addCard(1)->moveTo(first->getPlayArea()->getHand(), kPlayAreaContainmentType);
        game->addCard(1)->moveTo(first->getPlayArea()->getDrawDeck(), kPlayAreaContainmentType);
        Card* inPlay = game->addCard(2);
        inPlay->setInPlay(true);
        inPlay->moveTo(second->getPlayArea(), kPlayAreaContainmentType);

        EvaluationEnvironment environment;
        environment.setGame(game.get());
        environment.setOriginCard(first->getHolderCard());
        auto* modifier = new AttributeModifier;
        modifier->setGame(game.get());
        modifier->setModifierType(kStaticAttributeModifierType);
        const ValueData three = integerValue(3);
        modifier->setup(first->getHolderCard(), nullptr, kArchivedStrengthKey, &three, &environment);
        inPlay->addModifier(kArchivedStrengthKey, modifier, &environment);
        game->installAction(1, 27, first->getHolderCard(), ActionDB::instance().getAction(kInstalledActionID), 0);
        game->addCommandWithDuration(3, new CommandObject(&environment), first->getHolderCard());
        game->addRevealRecord(game->nextRevealID(), RevealRecord{4, true, false, "revealed", {100002}});
        game->setGameOption("noshuffle", 1);
        game->setGameValue(5, 50);
        game->setDuration(600);
        game->setElapsedTime(1, 30);

        GameTurn* turn = game->createGameTurn();
        turn->setGame(game.get());
        game->setCurrentTurn(turn);
        turn->setActivePlayer(first);
        StateMachine* machine = turn->createStateMachine();
        machine->pushState(new StateMachineState(machine));
        return game;
    }

    static int32_t strength(Game& game, int32_t elementID)
    {
        EvaluationEnvironment environment;
        environment.setGame(&game);
        auto* card = dynamic_cast<Card*>(game.getPlayElement(elementID));
        return card ? card->calculateAttribute(&environment, kArchivedStrengthKey, 2, 1) : -1;
    }

    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
};

TEST_F(GameArchiveTest, ARestoredMatchSavesTheSameBytes)
{
    std::vector<uint8_t> bytes;
    int32_t inPlayID = 0;
    {
        auto original = midGame();
        PlayerPlayArea* area = original->getPlayer(2)->getPlayArea();
        inPlayID = area->getContainedElements(kPlayAreaContainmentType)[0]->getElementID();
        ASSERT_EQ(strength(*original, inPlayID), 5);
        bytes = saved(*original);
    }
    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    EXPECT_EQ(saved(restored), bytes);

    EXPECT_EQ(restored.getGameID(), kArchiveGameID);
    ASSERT_EQ(restored.getPlayers().size(), 2u);
    EXPECT_EQ(restored.getPlayer(2)->getAccountID(), 12);
    EXPECT_EQ(restored.getPlayer(1)->getPlayArea()->getHand()->getContainedElements(kPlayAreaContainmentType).size(),
              1u);
    EXPECT_EQ(strength(restored, inPlayID), 5);
    EXPECT_EQ(restored.getCommandDurations()[3].size(), 1u);
    // The count of command ids goes on where the saved match left it.
    EXPECT_EQ(restored.getElementCounter(Game::kCommandElementCounterKey), 1);
    EXPECT_EQ(restored.getCommandDurations()[3][0].second->getElementID(), -1);
    ASSERT_NE(restored.findRevealRecord(1), nullptr);
    EXPECT_EQ(restored.findRevealRecord(1)->text, "revealed");
    ASSERT_NE(restored.getCurrentTurn()->findCurrentStateMachine(), nullptr);
    EXPECT_NE(restored.getCurrentTurn()->findCurrentStateMachine()->getCurrentState(), nullptr);
    EXPECT_EQ(restored.getCurrentTurn()->getActivePlayer(), restored.getPlayer(1));
    EXPECT_TRUE(restored.mReportedExpressions.empty());
}

// A seat beyond the ordered accounts, as the game layer's neutral seat is,
// comes back with the account its own block holds.
TEST_F(GameArchiveTest, ASeatWithoutAnOrderedAccountKeepsTheAccountOfItsBlock)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        auto* neutral = new Player;
        original->addPlayer(neutral);
        neutral->setAccountID(-1);
        ASSERT_EQ(neutral->getPlayerID(), 3);
        bytes = saved(*original);
    }
    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    ASSERT_EQ(restored.getPlayers().size(), 3u);
    EXPECT_EQ(restored.getPlayer(2)->getAccountID(), 12);
    EXPECT_EQ(restored.getPlayer(3)->getAccountID(), -1);
    EXPECT_EQ(saved(restored), bytes);
    EXPECT_TRUE(restored.mReportedExpressions.empty());
}

// An archived observer comes back with its account; one already watching
// under its id stays as it is, and so do the others watching.
TEST_F(GameArchiveTest, ObserversComeBackWithTheirAccountsAndPresentOnesStay)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        ASSERT_TRUE(original->addObserver(10));
        original->getPlayer(10)->setAccountID(40);
        bytes = saved(*original);
    }
    ArchiveTestGame fresh;
    ASSERT_TRUE(restoreFrom(fresh, bytes));
    ASSERT_EQ(fresh.getObservers().size(), 1u);
    const Player* observer = fresh.getObservers()[0];
    EXPECT_EQ(observer->getPlayerID(), 10);
    EXPECT_EQ(observer->getAccountID(), 40);
    EXPECT_EQ(observer->getGame(), &fresh);
    EXPECT_EQ(saved(fresh), bytes);

    // The present observer 10 is told from an archived one by its account.
    ArchiveTestGame watched;
    ASSERT_TRUE(watched.addObserver(10));
    ASSERT_TRUE(watched.addObserver(11));
    watched.getPlayer(10)->setAccountID(77);
    ASSERT_TRUE(restoreFrom(watched, bytes));
    ASSERT_EQ(watched.getObservers().size(), 2u);
    EXPECT_EQ(watched.getObservers()[0]->getPlayerID(), 10);
    EXPECT_EQ(watched.getObservers()[0]->getAccountID(), 77);
    EXPECT_EQ(watched.getObservers()[1]->getPlayerID(), 11);
    EXPECT_EQ(watched.getPlayers().size(), 2u);
    EXPECT_TRUE(watched.mReportedExpressions.empty());
}

// The general log tells the size of every player's and element's block, the
// elements' total and each installed action saved.
TEST_F(GameArchiveTest, TheSaveLogsEachPlayerElementAndInstalledAction)
{
    auto game = midGame();
    std::vector<std::string> playerLines;
    for (const Player* player : game->getPlayers()) {
        BinaryStream block;
        player->convertComponentToData(block);
        playerLines.push_back(std::to_string(player->getPlayerID()) + ", size: "
                              + std::to_string(bytesOf(block).size()));
    }
    std::vector<std::string> elementLines;
    size_t total = 0;
    game->forEachPlayElement([&](PlayElement* element) {
        BinaryStream block;
        element->convertComponentToData(block);
        const size_t size = bytesOf(block).size();
        total += size;
        elementLines.push_back(std::to_string(element->getElementID()) + ", class: "
                               + std::to_string(element->getClassID()) + ", size: " + std::to_string(size));
    });
    ASSERT_GT(elementLines.size(), 1u);
    game->generalLog(true);

    saved(*game);
    const std::string log = game->generalLog();
    EXPECT_EQ(textsAfter(log, "Serializing Player: "), playerLines);
    EXPECT_EQ(textsAfter(log, "Serializing Element: "), elementLines);
    EXPECT_EQ(textsAfter(log, "total size of play elements: "), std::vector<std::string>{std::to_string(total)});
    const std::string installed = std::to_string(game->getPlayer(1)->getHolderCard()->getElementID())
                                  + ", actionID: " + std::to_string(kInstalledActionID);
    EXPECT_EQ(textsAfter(log, "ElementID: "), std::vector<std::string>{installed});
}

// Header 166 (26 0A) and version 32 (20 02), then game 5, match 7, server 3,
// first player 1; started, no computer, not ended, in sync; batch status 0,
// two players of two; set up, not ready; seed 4660 (44 23 01), rules
// version 22 (26 01), queue mode 0, display state 0, no match directory
// (00 00), reveal 1, not over, event 0, target 0; seat order 1, 2; accounts
// 11, 12; seats 1, 2; no observers; both players of class 261 (25 10).
TEST_F(GameArchiveTest, TheArchiveBeginsWithTheHeaderAndTheMatchFields)
{
    const std::vector<uint8_t> expected = {
        0x26, 0x0A, 0x20, 0x02, 0x05, 0x07, 0x03, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02,
        0x01, 0x00, 0x44, 0x23, 0x01, 0x26, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x02, 0x01, 0x02, 0x02, 0x0B, 0x0C, 0x02, 0x01, 0x02, 0x00, 0x00, 0x02, 0x01, 0x25, 0x10,
        0x02, 0x25, 0x10,
    };
    const std::vector<uint8_t> bytes = saved(*midGame());
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

// The archive ends with the count of random numbers drawn (here 3); a
// restored match draws on from there, and an archive before version 31
// starts the numbers afresh from the seed.
TEST_F(GameArchiveTest, ARestoredMatchDrawsTheRandomNumbersTheSavedOneWouldHaveDrawn)
{
    auto original = midGame();
    for (int32_t draw = 0; draw < 3; ++draw)
        original->getRandomSource()->next32();
    const std::vector<uint8_t> bytes = saved(*original);
    EXPECT_EQ(bytes.back(), 0x03);
    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    EXPECT_EQ(restored.getRandomSource()->next32(), original->getRandomSource()->next32());

    for (const int32_t version : {30, 31}) {
        ArchiveParts parts;
        parts.version = version;
        parts.randomDraws = 2;
        ArchiveTestGame game;
        ASSERT_TRUE(restoreFrom(game, handWrittenArchive(parts))) << "version " << version;
        MTRandomSource fromSeed;
        fromSeed.seed(99);
        if (version > 30)
            fromSeed.skip(2);
        EXPECT_EQ(game.getRandomSource()->next32(), fromSeed.next32()) << "version " << version;
    }
}

TEST_F(GameArchiveTest, AGameWithoutATurnIsGivenOneBeforeItIsSaved)
{
    ArchiveTestGame game;
    game.setGameID(kArchiveGameID);
    const std::vector<uint8_t> bytes = saved(game);
    ASSERT_NE(game.getCurrentTurn(), nullptr);
    EXPECT_NE(dynamic_cast<PlayerAreasTurn*>(game.getCurrentTurn()), nullptr);
    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    EXPECT_EQ(saved(restored), bytes);
}

TEST_F(GameArchiveTest, AWrongSentinelFailsTheRestoreWithItsAssertion)
{
    ArchiveParts parts;
    parts.sentinel = 99998;
    ArchiveTestGame game;
    EXPECT_FALSE(restoreFrom(game, handWrittenArchive(parts)));
    EXPECT_TRUE(game.reported("foo == 99999"));
    EXPECT_TRUE(game.isGameOver());
}

// Each field an older archive lacks keeps the value the game had; the server
// id becomes 0; counters, turn number and game values are read at every
// version. Every version is read, so that a field read one version too early
// or too late shifts what follows it at that version.
TEST_F(GameArchiveTest, AnOlderArchiveReadsOnlyTheFieldsOfItsVersion)
{
    const struct {
        const char* field;
        int32_t readAfter;
        std::function<bool(ArchiveTestGame&)> holdsStreamValue;
        std::function<bool(ArchiveTestGame&)> holdsOwnValue;
    } fields[] = {
        {"server id", 24, [](auto& g) { return g.getServerID() == kStreamServerID; },
         [](auto& g) { return g.getServerID() == 0; }},
        {"reveal records", 1,
         [](auto& g) { return g.findRevealRecord(kStreamRevealID) && !g.findRevealRecord(1); },
         [](auto& g) { return !g.findRevealRecord(kStreamRevealID) && g.findRevealRecord(1); }},
        {"win map", 4, [](auto& g) { return g.getWinMap() == std::map<int32_t, int32_t>{{11, 1}}; },
         [](auto& g) { return g.getWinMap().empty(); }},
        {"duration", 5, [](auto& g) { return g.getDuration() == kStreamDuration; },
         [](auto& g) { return g.getDuration() == 600; }},
        {"play type", 9, [](auto& g) { return g.getPlayType() == kStreamPlayType; },
         [](auto& g) { return g.getPlayType() == 4; }},
        {"loss types", 10, [](auto& g) { return g.getLossTypeMap() == std::map<int32_t, int32_t>{{1, 2}}; },
         [](auto& g) { return g.getLossTypeMap().empty(); }},
        {"game number", 17, [](auto& g) { return g.getGameNum() == kStreamGameNum; },
         [](auto& g) { return g.getGameNum() == 9; }},
        {"league", 20, [](auto& g) { return g.getLeagueID() == kStreamLeagueID; },
         [](auto& g) { return g.getLeagueID() == 8; }},
        {"standalone and options", 28,
         [](auto& g) {
             return !g.isStandaloneGame() && g.getGameOption("blackhole") == 1 && g.getGameOption("noshuffle") == 0;
         },
         [](auto& g) {
             return g.isStandaloneGame() && g.getGameOption("blackhole") == 0 && g.getGameOption("noshuffle") == 1;
         }},
        // An older archive has no timed effects: the restored match keeps none.
        {"timed effects", 31,
         [](auto& g) { return g.getEffectDurationMap() == std::map<int32_t, int32_t>{{40, 2}}; },
         [](auto& g) { return g.getEffectDurationMap().empty(); }},
        {"counters, turn number and game values", 0,
         [](auto& g) {
             return g.getElementCounters() == std::map<int32_t, int32_t>{{0, 0}, {1, 12}}
                    && g.getTurnNumber() == kStreamTurnNumber
                    && g.getGameValues() == std::map<int32_t, int32_t>{{5, 50}};
         },
         [](auto&) { return false; }},
    };
    for (int32_t version = 1; version <= ArchiveParts{}.version; ++version) {
        ArchiveTestGame game;
        game.setServerID(9);
        game.addRevealRecord(game.nextRevealID(), RevealRecord{4, true, false, "own", {}});
        game.setDuration(600);
        game.setPlayType(4);
        game.setGameNum(9);
        game.setLeagueID(8);
        game.setStandaloneGame(true);
        game.setGameOption("noshuffle", 1);
        game.setEffectDuration(9, 9);
        ArchiveParts parts;
        parts.version = version;
        ASSERT_TRUE(restoreFrom(game, handWrittenArchive(parts))) << "version " << version;
        for (const auto& gated : fields) {
            const bool read = version > gated.readAfter;
            EXPECT_TRUE(read ? gated.holdsStreamValue(game) : gated.holdsOwnValue(game))
                << gated.field << " at version " << version;
        }
    }
}

// Ids read from the archive that name no seat, player or element of the
// match fail the restore, handled as an error of the game.
TEST_F(GameArchiveTest, IdsThatNameNothingFailTheRestore)
{
    const ByteBuffer someBytes{{0x01, 0x02}};
    const struct {
        const char* name;
        std::function<void(ArchiveParts&)> spoil;
        const char* expression;
    } cases[] = {
        {"seat 0",
         [](ArchiveParts& p) {
             p.accountIDs = {11};
             p.seatedIDs = {0};
         },
         "playerID >= 1"},
        {"an observer without an account", [](ArchiveParts& p) { p.observerIDs = {10}; },
         "observerIDs.size() == observerAccountIDs.size()"},
        {"an element of a class that is no element",
         [](ArchiveParts& p) { p.elementClassIDs = {{100, Player::kClassID}}; }, "element"},
        {"the block of no element", [&](ArchiveParts& p) { p.elementBlocks = {{100, someBytes}}; }, "element"},
        {"the block of no player", [&](ArchiveParts& p) { p.playerBlocks = {{3, someBytes}}; }, "player"},
        {"an installed action of no card",
         [](ArchiveParts& p) { p.installedActions = {{1, 27, {{100, kInstalledActionID, 0}}}}; }, "element"},
        {"an installed action of a pile",
         [](ArchiveParts& p) {
             p.elementClassIDs = {{100, PilePlayArea::kClassID}};
             p.installedActions = {{1, 27, {{100, kInstalledActionID, 0}}}};
         },
         "element"},
        {"an unknown card active everywhere", [](ArchiveParts& p) { p.ignoreActiveIDs = {100}; }, "element"},
        {"a duration of an unknown command",
         [](ArchiveParts& p) {
             p.elementClassIDs = {{100, Card::kClassID}};
             p.durations = {{3, {{100, 101}}}};
         },
         "element"},
        {"a clone of an unknown element", [](ArchiveParts& p) { p.cloneIDs = {{5, 100}}; }, "element"},
    };
    for (const auto& spoiled : cases) {
        ArchiveParts parts;
        spoiled.spoil(parts);
        ArchiveTestGame game;
        EXPECT_FALSE(restoreFrom(game, handWrittenArchive(parts))) << spoiled.name;
        EXPECT_TRUE(game.reported(spoiled.expression)) << spoiled.name;
    }
}

// A card whose block throws a standard exception as it is read or written.
class ThrowingCard : public Card
{
public:
    static constexpr int32_t kClassID = 9961;
    int32_t getClassID() const override { return kClassID; }
    bool reconstructComponentFromData(BinaryStream&) override { throw std::runtime_error("torn block"); }
    BinaryStream& convertComponentToData(BinaryStream&) const override { throw std::runtime_error("torn save"); }
};

// A save broken off by a standard exception gives no stream at all, rather
// than a partial archive closed as if it were whole.
TEST_F(GameArchiveTest, ASaveThatMeetsAStandardExceptionGivesNoStream)
{
    ArchiveTestGame game;
    game.addPlayer(new Player);
    (new ThrowingCard)->addCardToGameForPlayer(&game, 1);
    game.generalLog(true);
    EXPECT_EQ(game.convertComponentToData(), nullptr);
    EXPECT_NE(game.generalLog().find("CAUGHT A STD EXCEPTION caught: torn save\n"), std::string::npos);
}

// A standard exception met while restoring is reported as the game's error
// and fails the restore, as an assertion does.
TEST_F(GameArchiveTest, AStandardExceptionFailsTheRestore)
{
    ComponentFactory::registerPersistentClass<ThrowingCard>();
    ArchiveParts parts;
    parts.elementClassIDs = {{100, ThrowingCard::kClassID}};
    parts.elementBlocks = {{100, ByteBuffer{{0x01, 0x02}}}};
    ArchiveTestGame game;
    game.generalLog(true);
    EXPECT_FALSE(restoreFrom(game, handWrittenArchive(parts)));
    EXPECT_NE(game.generalLog().find("CAUGHT A STD EXCEPTION caught: torn block"), std::string::npos);
}

// The element classes and blocks are read as the maps they are written
// from: listed out of order and with an id twice, each id takes its first
// class and its first block, and the later ones are never read.
TEST_F(GameArchiveTest, ElementClassesAndBlocksKeepTheFirstEntryOfAnID)
{
    constexpr int32_t kMarkKey = 77;
    const auto cardBlock = [](int32_t elementID, int32_t mark) {
        Card card;
        card.setElementID(elementID);
        card.setProperty(kMarkKey, integerValue(mark));
        BinaryStream stream;
        card.convertComponentToData(stream);
        return ByteBuffer{bytesOf(stream)};
    };
    ArchiveParts parts;
    parts.elementClassIDs = {{101, Card::kClassID}, {100, Card::kClassID}, {101, PilePlayArea::kClassID}};
    parts.elementBlocks = {{101, cardBlock(101, 1)}, {100, cardBlock(100, 2)}, {101, ByteBuffer{{0x01, 0x02}}}};
    ArchiveTestGame game;
    ASSERT_TRUE(restoreFrom(game, handWrittenArchive(parts)));
    for (const auto& [elementID, mark] : {std::pair{101, 1}, std::pair{100, 2}}) {
        auto* card = dynamic_cast<Card*>(game.getPlayElement(elementID));
        ASSERT_NE(card, nullptr) << elementID;
        // A card without a definition answers for no property; its own set
        // holds what its block held.
        ValueData read;
        ASSERT_TRUE(card->getPropertySet()->getProperty(kMarkKey, read)) << elementID;
        EXPECT_EQ(read.getValueAsInteger(), mark) << elementID;
    }
    EXPECT_TRUE(game.mReportedExpressions.empty());
}

// Saved games are outside input: an object graph that no match makes fails
// the restore rather than the match that goes on from it.
TEST_F(GameArchiveTest, AGraphNoMatchMakesFailsTheRestore)
{
    // Each spoils the saved match and answers how to put it right again, so
    // that the original goes as a match does.
    using Repair = std::function<void()>;
    const auto contain = [](Card* holder, Card* held) {
        holder->addContainedElement(held, kPlayAreaContainmentType);
        return [holder, held] { holder->removeContainedElement(held, kPlayAreaContainmentType); };
    };
    const auto listAgain = [](Game& game, int32_t duration) {
        const auto [card, command] = game.getCommandDurations()[3].front();
        game.addCommandWithDuration(duration, command, card);
        return Repair([] {});
    };
    // The strength modifier listed once more, by its own card or by the
    // card in player 1's hand.
    const auto listModifierAgain = [](Game& game, bool onItsCard) {
        Card* owner = nullptr;
        game.forEachPlayElement([&owner](PlayElement* element) {
            auto* card = dynamic_cast<Card*>(element);
            if (card && !card->getModifiedKeys().empty())
                owner = card;
        });
        std::vector<AttributeModifier*>* listed = nullptr;
        owner->getModifierList(kArchivedStrengthKey, listed);
        AttributeModifier* modifier = listed->front();
        Card* lister = onItsCard ? owner : game.getPlayer(1)->getPlayArea()->getHand()->getTopCard();
        std::vector<AttributeModifier*>* again = nullptr;
        lister->getModifierList(kArchivedStrengthKey, again);
        again->push_back(modifier);
        return Repair([again] { again->pop_back(); });
    };
    // The duration's command also held by a response state that waits.
    const auto holdInAResponse = [](Game& game) {
        CommandObject* command = game.getCommandDurations()[3].front().second;
        StateMachine* machine = game.getCurrentTurn()->getCurrentStateMachine();
        auto* state = new WaitingResponseState(machine);
        machine->pushState(state);
        state->setCommands({command});
        return Repair([state] { state->setCommands({}); });
    };
    // Each card borne by the one before, from the card in player 1's hand
    // down.
    const auto chainOf = [](Game& game, size_t links) {
        Card* bearer = game.getPlayer(1)->getPlayArea()->getHand()->getTopCard();
        for (size_t link = 0; link < links; ++link) {
            Card* borne = static_cast<ArchiveTestGame&>(game).addCard(2);
            borne->moveTo(bearer, kBorneContainmentType);
            bearer = borne;
        }
        return Repair([] {});
    };
    // The element named as the container of another, which is put back.
    const auto containedBy = [](PlayElement* element, PlayElement* container) {
        PlayElement* own = element->getContainingElement();
        element->setContainingElement(container);
        return Repair([element, own] { element->setContainingElement(own); });
    };
    const auto durationCommand = [](Game& game) { return game.getCommandDurations()[3].front().second; };
    const auto handCard = [](Game& game) { return game.getPlayer(1)->getPlayArea()->getHand()->getTopCard(); };
    const struct {
        const char* name;
        std::function<Repair(ArchiveTestGame&)> spoil;
        const char* expression;
    } cases[] = {
        {"a command whose container is the command held for a duration",
         [&](ArchiveTestGame& game) {
             EvaluationEnvironment environment;
             environment.setGame(&game);
             return containedBy(new CommandObject(&environment), durationCommand(game));
         },
         "!hasUnsoundContainer()"},
        {"a card whose container is the command held for a duration",
         [&](ArchiveTestGame& game) { return containedBy(handCard(game), durationCommand(game)); },
         "!hasUnsoundContainer()"},
        {"a card whose container is a modifier",
         [&](ArchiveTestGame& game) {
             AttributeModifier* modifier = nullptr;
             game.forEachPlayElement([&modifier](PlayElement* element) {
                 if (auto* found = dynamic_cast<AttributeModifier*>(element))
                     modifier = found;
             });
             return containedBy(handCard(game), modifier);
         },
         "!hasUnsoundContainer()"},
        {"two piles whose containers are each other",
         [&](ArchiveTestGame& game) {
             PlayerPlayArea* area = game.getPlayer(1)->getPlayArea();
             const Repair one = containedBy(area->getHand(), area->getDrawDeck());
             const Repair other = containedBy(area->getDrawDeck(), area->getHand());
             return Repair([one, other] {
                 one();
                 other();
             });
         },
         "!hasUnsoundContainer()"},
        {"a card containing itself",
         [&](ArchiveTestGame& game) {
             Card* card = game.addCard(1);
             return Repair(contain(card, card));
         },
         "!hasUnsoundContainment()"},
        {"two cards containing each other",
         [&](ArchiveTestGame& game) {
             Card* first = game.addCard(1);
             Card* second = game.addCard(1);
             const Repair one = contain(first, second);
             const Repair other = contain(second, first);
             return Repair([one, other] {
                 one();
                 other();
             });
         },
         "!hasUnsoundContainment()"},
        {"a command listed twice for one duration", [&](ArchiveTestGame& game) { return listAgain(game, 3); },
         "listedCommandIDs.insert(commandID).second"},
        {"a command listed for two durations", [&](ArchiveTestGame& game) { return listAgain(game, 4); },
         "listedCommandIDs.insert(commandID).second"},
        {"a modifier listed twice by its card", [&](ArchiveTestGame& game) { return listModifierAgain(game, true); },
         "!hasSharedModifier()"},
        {"a modifier listed by two cards", [&](ArchiveTestGame& game) { return listModifierAgain(game, false); },
         "!hasSharedModifier()"},
        {"a command held for a duration and by a response state",
         [&](ArchiveTestGame& game) { return holdInAResponse(game); }, kTurnReadExpression},
        {"a bearer chain of 10,000 cards", [&](ArchiveTestGame& game) { return chainOf(game, 10'000); },
         "!hasUnsoundContainment()"},
    };
    const std::vector<uint8_t> sound = saved(*midGame());
    for (const auto& spoiled : cases) {
        SCOPED_TRACE(spoiled.name);
        std::vector<uint8_t> bytes;
        {
            auto original = midGame();
            const Repair repair = spoiled.spoil(*original);
            bytes = saved(*original);
            repair();
        }
        // On the stack the client has, where a deep walk would overflow,
        // over a running match.
        runOnClientStack([&] {
            ArchiveTestGame restored;
            ASSERT_TRUE(restoreFrom(restored, sound));
            EXPECT_FALSE(restoreFrom(restored, bytes));
            EXPECT_TRUE(restored.reported(spoiled.expression))
                << ::testing::PrintToString(restored.mReportedExpressions);
            expectSoundAfterRefusal(restored, sound);
        });
    }

    // A count of random numbers drawn beyond any match.
    for (const int32_t draws : {-1, 10'000'001}) {
        SCOPED_TRACE(draws);
        ArchiveParts parts;
        parts.randomDraws = draws;
        ArchiveTestGame game;
        EXPECT_FALSE(restoreFrom(game, handWrittenArchive(parts)));
        EXPECT_TRUE(game.reported("drawCount >= 0 && drawCount <= kMaxArchivedRandomDraws"));
    }
}

// A restore over the running match starts from an empty one: twice over
// itself it leaves no pointer to what it replaced and appends to no list, and
// the match saves the same bytes and plays on.
// A chain of bearers well within the bound restores, walked on the client's
// stack, and its cards are collected.
TEST_F(GameArchiveTest, ABearerChainWithinTheBoundRestoresOnTheClientStack)
{
    constexpr int32_t kLinks = static_cast<int32_t>(Game::kMaxContainmentDepth) - 10;
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        Card* bearer = original->getPlayer(1)->getPlayArea()->getHand()->getTopCard();
        for (int32_t link = 0; link < kLinks; ++link) {
            Card* borne = original->addCard(1);
            borne->moveTo(bearer, kBorneContainmentType);
            bearer = borne;
        }
        bytes = saved(*original);
    }
    runOnClientStack([&] {
        ArchiveTestGame restored;
        ASSERT_TRUE(restoreFrom(restored, bytes));
        CardList cards;
        restored.getPlayer(1)->getPlayArea()->getHand()->collectAllCards(cards);
        EXPECT_EQ(cards.size(), static_cast<size_t>(kLinks) + 1);
    });
}

TEST_F(GameArchiveTest, ARestoreOverTheRunningMatchReplacesItWhole)
{
    auto game = midGame();
    Card* inPlay = dynamic_cast<Card*>(
        game->getPlayer(2)->getPlayArea()->getContainedElements(kPlayAreaContainmentType)[0]);
    ASSERT_NE(inPlay, nullptr);
    game->addIgnoreActive(inPlay);
    game->setClonePlayElement(1, inPlay);
    CardList cardsBefore;
    game->collectAllCards(cardsBefore);
    const std::vector<uint8_t> bytes = saved(*game);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(restoreFrom(*game, bytes));
        EXPECT_EQ(saved(*game), bytes);
        EXPECT_EQ(game->getClonePlayElements().size(), 1u);
        EXPECT_EQ(game->getCommandDurations()[3].size(), 1u);
    }
    CardList cards;
    game->collectAllCards(cards);
    EXPECT_EQ(cards.size(), cardsBefore.size());
    // Play goes on: a card drawn into the hand is saved with the match.
    game->addCard(1)->moveTo(game->getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    EXPECT_NE(saved(*game), bytes);
    EXPECT_TRUE(game->mReportedExpressions.empty());
}

// A restore replaces the whole match, not only what the archive holds: an
// element the archive does not name is deleted and a clone key it does not
// name is dropped, because a kept element could still name a container that
// the restore replaced.
TEST_F(GameArchiveTest, ARestoreDropsElementsTheArchiveDoesNotHold)
{
    auto game = midGame();
    const std::vector<uint8_t> bytes = saved(*game);
    Card* extra = game->addCard(1);
    const int32_t extraID = extra->getElementID();
    game->setClonePlayElement(77, extra);
    ASSERT_TRUE(restoreFrom(*game, bytes));
    EXPECT_EQ(game->getPlayElement(extraID), nullptr);
    EXPECT_EQ(game->getClonePlayElements().count(77), 0u);
    EXPECT_EQ(saved(*game), bytes);
}

// A restored pile of player 2 that names player 1's area as its container:
// the game that goes after the restore, player 1 first, never goes back to
// that area.
TEST_F(GameArchiveTest, ARestoredContainerThatIsDeletedFirstIsNotGoneBackTo)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        PilePlayArea* hand = original->getPlayer(2)->getPlayArea()->getHand();
        PlayElement* owner = hand->getContainingElement();
        hand->setContainingElement(original->getPlayer(1)->getPlayArea());
        bytes = saved(*original);
        hand->setContainingElement(owner);
    }
    auto restored = std::make_unique<ArchiveTestGame>();
    ASSERT_TRUE(restoreFrom(*restored, bytes));
    EXPECT_EQ(restored->getPlayer(2)->getPlayArea()->getHand()->getContainingElement(),
              restored->getPlayer(1)->getPlayArea());
    restored.reset();
}

// Another live game holds the id of the restored match: what the restore reads
// binds to the game that restores it, and the other game keeps the id.
TEST_F(GameArchiveTest, ARestoreBindsToTheRestoringGameWhenAnotherHoldsTheID)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        bytes = saved(*original);
    }
    ArchiveTestGame other;
    other.setGameID(kArchiveGameID);
    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    EXPECT_EQ(Game::findGame(kArchiveGameID), &other);
    EXPECT_EQ(restored.getCurrentTurn()->getGame(), &restored);
    StateMachine* machine = restored.getCurrentTurn()->findCurrentStateMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getGame(), &restored);
    ASSERT_NE(machine->getCurrentState(), nullptr);
    EXPECT_EQ(machine->getCurrentState()->getGame(), &restored);
    ASSERT_NE(machine->getCurrentEnvironment(), nullptr);
    EXPECT_EQ(machine->getCurrentEnvironment()->getGame(), &restored);
}

// Over a running match, which the refusal leaves as it was or empty.
TEST_F(GameArchiveTest, AnArchiveCutShortFailsTheRestoreAtEveryLength)
{
    const std::vector<uint8_t> bytes = saved(*midGame());
    for (size_t length = 0; length < bytes.size(); length += length < 64 ? 1 : 29) {
        SCOPED_TRACE(length);
        ArchiveTestGame game;
        game.setLoggingEnabled(false);
        ASSERT_TRUE(restoreFrom(game, bytes));
        EXPECT_FALSE(restoreFrom(game, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length)));
        expectSoundAfterRefusal(game, bytes);
    }
}

// An installed action that neither its card nor the action store knows is
// dropped with a log line; the rest of the entry is installed.
TEST_F(GameArchiveTest, AnInstalledActionOfAnUnknownActionIsLeftOut)
{
    auto* unknown = new Action;
    unknown->setActionID(kUnknownActionID);
    ActionDB::instance().addToCache(unknown);
    auto game = midGame();
    Card* holder = game->getPlayer(1)->getHolderCard();
    game->installAction(1, 27, holder, unknown, 7);
    const std::vector<uint8_t> bytes = saved(*game);
    game.reset();
    ActionDB::instance().removeAction(kUnknownActionID);

    ArchiveTestGame restored;
    ASSERT_TRUE(restoreFrom(restored, bytes));
    const auto& table = restored.getInstalledActions();
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table.begin()->second.actions.size(), 1u);
    EXPECT_EQ(table.begin()->second.actions[0].action->getActionID(), kInstalledActionID);
    EXPECT_NE(restored.generalLog().find("Couldn't get action for actionID: 9402, 7"), std::string::npos);
}

// A serialized restore reads the stored accounts and drops them: each
// player keeps the account this side gave it.
TEST_F(GameArchiveTest, ASerializedRestoreKeepsTheAccountsOfThisSide)
{
    std::vector<uint8_t> bytes;
    {
        auto original = midGame();
        original->setOrderedAccountIDs({21, 22});
        original->getPlayer(1)->setAccountID(21);
        original->getPlayer(2)->setAccountID(22);
        bytes = saved(*original);
    }
    ArchiveTestGame game;
    game.setOrderedAccountIDs({11, 12});
    game.setSerializedRestore(true);
    ASSERT_TRUE(restoreFrom(game, bytes));
    EXPECT_EQ(game.getOrderedAccountIDs(), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(game.getPlayer(1)->getAccountID(), 11);
    EXPECT_EQ(game.getPlayer(2)->getAccountID(), 12);
}

// The fatal error carries the game compressed; inflated, it is the game's
// archive, and the game sends fatal errors again afterwards.
TEST_F(GameArchiveTest, TheFatalErrorCarriesTheWholeGame)
{
    auto game = midGame();
    GameCommand_FatalError command(game.get());
    command.setSerializedGame(game.get());
    EXPECT_TRUE(game->isSendFatalErrors());
    const std::vector<uint8_t> bytes = saved(*game);
    EXPECT_EQ(command.getSerializedGameBlob().getLength(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(bytesOf(*command.getSerializedGame()), bytes);
}

// The message that tells the other seats of a client's error holds the
// game, which restores.
TEST_F(GameArchiveTest, AClientErrorSendsTheSerializedGame)
{
    auto game = midGame();
    Exception error;
    error.setErrorMsg("broken");
    game->handleClientError(&error);
    std::unique_ptr<GameCommand> sent(game->popOutgoingCommand(2));
    auto* fatalError = dynamic_cast<GameCommand_FatalError*>(sent.get());
    ASSERT_NE(fatalError, nullptr);
    const std::unique_ptr<BinaryStream> carried = fatalError->getSerializedGame();
    game.reset();
    ArchiveTestGame copy;
    EXPECT_TRUE(copy.reconstructComponentFromData(*carried));
    EXPECT_EQ(copy.getPlayers().size(), 2u);
}

// Bytes that inflate to less than the length the blob announces, and a
// length that no compressed form of that size can produce, are refused.
TEST_F(GameArchiveTest, ADamagedSerializedGameIsRefused)
{
    BinaryStream game;
    game.writeString("a saved game");
    SerializedGameBlob blob;
    blob.fill(game);
    for (int32_t announced : {blob.getLength() + 1, blob.getLength() - 1, 1 << 30}) {
        BinaryStream wire;
        wire.writeInt(announced);
        wire.writeInt(blob.getCompressedLength());
        wire.writeBytes(blob.getCompressedBytes().data(), blob.getCompressedLength());
        SerializedGameBlob damaged;
        ASSERT_TRUE(damaged.read(wire));
        auto thrown = catchException([&] { damaged.inflate(); });
        ASSERT_NE(thrown, nullptr) << announced;
        EXPECT_EQ(thrown->getExpression(), "zres == 0");
    }
    EXPECT_EQ(bytesOf(*blob.inflate()), bytesOf(game));
}

} // namespace
