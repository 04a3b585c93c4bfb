#include "hintingstate.h"
#include "ruletestnode.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A match that records the time charged to players, answers the hint
// collection with the players the test sets and records each recomputation
// of its attributes, whether asked in a fresh environment of its own.
class TurnTestGame : public RulesTestGame
{
public:
    void updateElapsedTime(int32_t playerID) override { mCharged.push_back(playerID); }

    void collectPlayersWithHints(std::vector<Player*>& players) override
    {
        ++mHintCollections;
        players.insert(players.end(), mHinted.begin(), mHinted.end());
    }

    void updateAttributes(EvaluationEnvironment* environment) override
    {
        mFreshRecomputations.push_back(environment->getGame() == this && !environment->getPlayer() &&
                                       !environment->getOriginCard());
    }

    std::vector<int32_t> mCharged;
    std::vector<Player*> mHinted;
    std::vector<bool> mFreshRecomputations;
    int mHintCollections = 0;
};

class GameTurnTest : public ::testing::Test
{
protected:
    static constexpr int32_t kGameID = 5;
    static constexpr int32_t kHolderCardID = 100001;

    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<RuleTestNode>();
        RuleTestNode::sEvaluations = 0;
        mGame.setGameID(kGameID);
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new GameTurn;
        mTurn->setGame(&mGame);
        mGame.setCurrentTurn(mTurn);
    }

    Card* holderCard() const { return mGame.getPlayer(1)->getHolderCard(); }

    // The turn read from the bytes, bound to the game by its id.
    static std::unique_ptr<GameTurn> readTurn(BinaryStream& stream)
    {
        std::unique_ptr<GameTurn> turn;
        EXPECT_TRUE(readComponent(stream, turn));
        return turn;
    }

    TemporaryLogDirectory mLogs;
    TurnTestGame mGame;
    GameTurn* mTurn = nullptr;
};

// A turn of game 5 in phase 0 at event 12 of turn 3, player 1 active, without
// a state machine: two cards taken into hand, phase 4 to skip, player 1's
// holder card (100001) last owner at event 0 and played in phase 0, a
// cancelled command, the end of a multi-action, card plays prevented,
// element 9 suspended in suspended phase 6, a prevented prevent-by check.
const std::vector<uint8_t> kTurnBytes{
    0x28, 0x0E, 0x0D,                         // class 232, version 13
    0x05, 0x01, 0x00, 0x0C, 0x03,             // game, active player, phase, event, turn number
    0x01,                                     // no state machine
    0x01, 0x00, 0x00,                         // cards drawn: phase 0 -> 0
    0x02,                                     // cards taken into hand
    0x01, 0x04, 0x01,                         // skip phases: 4 -> 1
    0x01, 0x00, 0x41, 0x6A, 0x18,             // last owners: event 0 -> 100001
    0x01,                                     // cancelled command
    0x01, 0x00, 0x01, 0x41, 0x6A, 0x18,       // played: phase 0 -> [100001]
    0x00, 0x01,                               // end phase, end multi-action
    0x01,                                     // prevent card play (version 6)
    0x01, 0x09, 0x01,                         // suspended [9], phase suspended (version 7)
    0x06,                                     // suspended phase id (version 9)
    0x01,                                     // prevent by prevented (version 10)
};
constexpr size_t kTurnVersionIndex = 2;
// Where the fields of versions 6, 7, 9 and 10 begin.
constexpr size_t kVersion6Fields = 30;
constexpr size_t kVersion9Fields = 34;

} // namespace

TEST_F(GameTurnTest, AnyPhaseButZeroFailsEveryBroadPhaseQuestion)
{
    mTurn->setCurrentEvent(4);
    mTurn->setPhase(0);
    EXPECT_EQ(mTurn->getCurrentEvent(), 27);
    EXPECT_EQ(mTurn->getCurrentBroadPhaseID(), 0);

    mTurn->setPhase(20031);
    EXPECT_EQ(mTurn->getCurrentPhase(), 20031);
    const std::function<void()> operations[] = {
        [&] { mTurn->getCurrentBroadPhaseID(); },
        [&] { mTurn->addCardDrawn(1); },
        [&] { mTurn->getCardsDrawnCount(); },
        [&] { mTurn->addPhaseCardPlayed(holderCard()); },
        [&] { mTurn->phaseCardPlayedMatches(*RuleTestNode::answering(ValueData())); },
        [&] { mTurn->showTurnLine(); },
    };
    for (const auto& operation : operations)
        EXPECT_HV_ASSERT(operation(), "!\"Invalid phase in GameTurn::getCurrentBroadPhaseID()\"");
}

TEST_F(GameTurnTest, DrawingEntersThePhaseAndCountsTheCards)
{
    mTurn->addCardsDrawn(1, 2);
    mTurn->addCardDrawn(2);
    EXPECT_EQ(mTurn->getCardsTakenIntoHand(), 3);
    EXPECT_EQ(mTurn->getCardsDrawnCount(), 0);
    const std::vector<uint8_t> bytes = archiveBytes(*mTurn);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 9, bytes.begin() + 13), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x03}));
    EXPECT_TRUE(mTurn->canDrawCard(1));
    EXPECT_EQ(mTurn->canDrawCards(4, 1), 4);
}

TEST_F(GameTurnTest, SuspendingAndResumingThePhaseLetTheGameRecomputeItsAttributes)
{
    mTurn->setPhase(6);
    mTurn->suspendPhase();
    EXPECT_TRUE(mTurn->isPhaseSuspended());
    EXPECT_EQ(mTurn->getSuspendedPhaseID(), 6);
    EXPECT_EQ(mGame.mFreshRecomputations, std::vector<bool>{true});

    mTurn->setPhase(7);
    mTurn->resumePhase();
    EXPECT_FALSE(mTurn->isPhaseSuspended());
    EXPECT_EQ(mTurn->getCurrentPhase(), 7);
    EXPECT_EQ(mGame.mFreshRecomputations, (std::vector<bool>{true, true}));
}

TEST_F(GameTurnTest, OnlyAChangeOfActivePlayerInAStartedGameChargesTime)
{
    Player* first = mGame.getPlayer(1);
    Player* second = mGame.getPlayer(2);
    mTurn->setActivePlayer(first);
    mTurn->setActivePlayer(second);
    EXPECT_TRUE(mGame.mCharged.empty());

    mGame.setGameStarted();
    mTurn->setActivePlayer(second);
    EXPECT_TRUE(mGame.mCharged.empty());
    mTurn->setActivePlayer(first);
    EXPECT_EQ(mGame.mCharged, (std::vector<int32_t>{2}));
    EXPECT_EQ(mTurn->getActivePlayer(), first);
}

TEST_F(GameTurnTest, AnEventAsksTheHintingStateElseTheGame)
{
    EXPECT_FALSE(mTurn->generateEvent(12));
    EXPECT_EQ(mTurn->getCurrentEvent(), 12);
    mGame.mHinted = {mGame.getPlayer(2)};
    EXPECT_TRUE(mTurn->generateEvent(13));

    StateMachine* machine = mTurn->createStateMachine();
    EXPECT_EQ(machine->getGame(), &mGame);
    EXPECT_TRUE(mTurn->generateEvent(14));
    EXPECT_EQ(mGame.mHintCollections, 3);

    mGame.mHinted.clear();
    machine->pushState(new HintingState(machine, mGame.getPlayer(1)));
    EXPECT_TRUE(mTurn->generateEvent(15));
    EXPECT_EQ(mGame.mHintCollections, 3);

    // The replaced machine stays alive with its states.
    StateMachine* replacing = mTurn->createStateMachine();
    EXPECT_EQ(mTurn->getCurrentStateMachine(), replacing);
    EXPECT_NE(machine->getCurrentState(), nullptr);
    EXPECT_TRUE(replacing->advancePhase());
    EXPECT_EQ(mGame.mHintCollections, 4);
}

TEST_F(GameTurnTest, ATurnWithoutMachineFailsToGiveIt)
{
    EXPECT_EQ(mTurn->findCurrentStateMachine(), nullptr);
    EXPECT_HV_ASSERT(mTurn->getCurrentStateMachine(), "mCurrentStateMachine");
}

TEST_F(GameTurnTest, CardsPlayedMatchAtTheFirstCardTheTreeHoldsFor)
{
    EXPECT_FALSE(mTurn->phaseCardPlayedMatches(*RuleTestNode::answering(ValueData())));
    Card* first = mGame.addCard(1);
    Card* second = mGame.addCard(2);
    mTurn->addPhaseCardPlayed(first);
    mTurn->addPhaseCardPlayed(second);
    mTurn->setActivePlayer(mGame.getPlayer(1));

    ValueData notATree;
    notATree.setInteger(1);
    EXPECT_FALSE(mTurn->phaseCardPlayedMatches(notATree));
    EXPECT_EQ(RuleTestNode::sEvaluations, 0);

    EXPECT_FALSE(mTurn->phaseCardPlayedMatches(*RuleTestNode::answering(ValueData(), true)));
    EXPECT_EQ(RuleTestNode::sEvaluations, 2);
    EXPECT_EQ(RuleTestNode::sSeenOrigin, second);

    RuleTestNode::sEvaluations = 0;
    RuleTestNode::sSeenTestingPreconditions = false;
    RuleTestNode::sSeenWithEnterState = true;
    EXPECT_TRUE(mTurn->phaseCardPlayedMatches(*RuleTestNode::answering(ValueData())));
    EXPECT_EQ(RuleTestNode::sEvaluations, 1);
    EXPECT_EQ(RuleTestNode::sSeenOrigin, first);
    EXPECT_EQ(RuleTestNode::sSeenTarget, first);
    // The query tests the tree as a precondition for the active player and
    // enters no choosing state.
    EXPECT_EQ(RuleTestNode::sSeenPlayer, mGame.getPlayer(1));
    EXPECT_TRUE(RuleTestNode::sSeenTestingPreconditions);
    EXPECT_FALSE(RuleTestNode::sSeenWithEnterState);
}

TEST_F(GameTurnTest, TheTurnLineNamesTheGameOfASeriesOnly)
{
    mTurn->setTurnNumber(3);
    mTurn->showTurnLine();
    mGame.setGameNum(2);
    mTurn->showTurnLine();
    // Seating the players queued notices of their own before.
    std::vector<std::string> texts;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() != 21)
            continue;
        ASSERT_EQ(action->getNumArgs(), 2u);
        EXPECT_EQ(action->getArg(0).getValueAsInteger(), kGameID);
        texts.push_back(action->getArg(1).getValueAsString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"MatchID: 7 Turn: 3 PhaseName: 0",
                                               "MatchID: 7 Turn: 3 PhaseName: 0 Game #: 2"}));
}

TEST_F(GameTurnTest, ArchiveBytes)
{
    BinaryStream stream;
    load(stream, kTurnBytes);
    std::unique_ptr<GameTurn> turn = readTurn(stream);
    EXPECT_EQ(turn->getGame(), &mGame);
    EXPECT_EQ(turn->getActivePlayer(), mGame.getPlayer(1));
    EXPECT_EQ(turn->getCurrentEvent(), 12);
    EXPECT_EQ(turn->getTurnNumber(), 3);
    EXPECT_EQ(turn->findCurrentStateMachine(), nullptr);
    EXPECT_EQ(turn->getCardsTakenIntoHand(), 2);
    EXPECT_EQ(turn->getLastOwnerCard(), holderCard());
    EXPECT_TRUE(turn->isCanceledCommand());
    EXPECT_FALSE(turn->isEndPhase());
    EXPECT_TRUE(turn->isEndMultiAction());
    EXPECT_TRUE(turn->isPreventCardPlay());
    EXPECT_TRUE(turn->isSuspended(9));
    EXPECT_TRUE(turn->isPreventByPrevented());
    EXPECT_EQ(archiveBytes(*turn), kTurnBytes);

    // The same turn built through its operations, nothing suspended.
    GameTurn built;
    built.setGame(&mGame);
    built.setActivePlayer(mGame.getPlayer(1));
    built.setCurrentEvent(12);
    built.setTurnNumber(3);
    built.addCardsDrawn(1, 2);
    built.setSkipPhase(4, 1);
    built.setLastOwnerCard(holderCard());
    built.setCanceledCommand(true);
    built.addPhaseCardPlayed(holderCard());
    built.setEndMultiAction(true);
    built.setPreventCardPlay(true);
    built.setPreventByPrevented(true);
    std::vector<uint8_t> expected(kTurnBytes.begin(), kTurnBytes.begin() + kVersion6Fields + 1);
    expected.insert(expected.end(), {0x00, 0x00, 0x00, 0x01});
    EXPECT_EQ(archiveBytes(built), expected);
}

// An older archive ends before the fields its version lacks, which keep their
// defaults; what follows in the stream is left unread.
TEST_F(GameTurnTest, OlderArchivesKeepTheDefaultsOfLaterFields)
{
    struct Case {
        uint8_t version;
        size_t readUpTo;
        std::vector<uint8_t> rewrittenTail;
    };
    const Case cases[] = {
        {5, kVersion6Fields, {0x00, 0x00, 0x00, 0x00, 0x00}},
        {8, kVersion9Fields, {0x01, 0x01, 0x09, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = kTurnBytes;
        bytes[kTurnVersionIndex] = c.version;
        BinaryStream stream;
        load(stream, bytes);
        std::unique_ptr<GameTurn> turn = readTurn(stream);
        EXPECT_EQ(static_cast<size_t>(stream.getReadPosition()), c.readUpTo) << "version " << int(c.version);
        EXPECT_EQ(turn->isPreventCardPlay(), c.version > 5);
        EXPECT_EQ(turn->isSuspended(9), c.version > 6);
        EXPECT_FALSE(turn->isPreventByPrevented());
        const std::vector<uint8_t> rewritten = archiveBytes(*turn);
        EXPECT_EQ(std::vector<uint8_t>(rewritten.begin() + kVersion6Fields, rewritten.end()), c.rewrittenTail)
            << "version " << int(c.version);
    }
}

TEST_F(GameTurnTest, AReadNamingMissingElementsFails)
{
    struct Case {
        size_t index;
        uint8_t value;
    };
    // An active player who is not seated; a played card id that names no card.
    const Case cases[] = {{4, 0x03}, {27, 0x19}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = kTurnBytes;
        bytes[c.index] = c.value;
        BinaryStream stream;
        load(stream, bytes);
        GameTurn turn;
        EXPECT_HV_ASSERT(turn.reconstructComponentFromData(stream), "false");
    }
}

// Bytes of a turn of a game nobody holds, read while no game is current: no
// game to bind the turn to, so the read fails instead of following none.
TEST_F(GameTurnTest, AReadWithoutAnyGameFails)
{
    std::vector<uint8_t> bytes = kTurnBytes;
    bytes[3] = 0x07;
    BinaryStream stream;
    load(stream, bytes);
    Game::setCurrentGame(nullptr);
    GameTurn turn;
    EXPECT_HV_ASSERT(turn.reconstructComponentFromData(stream), "false");
    Game::setCurrentGame(&mGame);
}

TEST_F(GameTurnTest, TheStateMachineTravelsWithTheTurn)
{
    StateMachine* machine = mTurn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    BinaryStream stream;
    mTurn->convertComponentToData(stream);
    std::unique_ptr<GameTurn> turn = readTurn(stream);
    StateMachine* restored = turn->getCurrentStateMachine();
    EXPECT_EQ(restored->getGame(), &mGame);
    ASSERT_NE(restored->getCurrentState(), nullptr);
    EXPECT_EQ(restored->getCurrentState()->getStateID(), 1);
}

TEST_F(GameTurnTest, ARestoredMachineBelongsToTheTurnsGameWhicheverGameHoldsTheID)
{
    StateMachine* machine = mTurn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    BinaryStream stream;
    mTurn->convertComponentToData(stream);

    // A fresh game restoring the match while the original still holds its id.
    Game restoring;
    restoring.addPlayer(new Player);
    restoring.addPlayer(new Player);
    GameTurn turn;
    turn.setGame(&restoring);
    ASSERT_TRUE(turn.reconstructComponentFromData(stream));
    EXPECT_EQ(turn.getCurrentStateMachine()->getGame(), &restoring);
}

TEST_F(GameTurnTest, AModifierIsSuspendedWithTheModifyPropertyCommandThatMadeIt)
{
    auto* action = new Action;
    action->setActionID(9501);
    ActionDB::instance().addToCache(action);
    EvaluationEnvironment environment;
    environment.setGame(&mGame);
    environment.setOriginCard(holderCard());
    environment.setTarget(holderCard());
    environment.setCurrentAction(action);
    ValueData two;
    two.setInteger(2);
    // Both commands are elements of the game, which deletes them.
    auto* suspended = new CommandObject_ModifyProperty(true, 40, two, &environment, true);
    auto* running = new CommandObject_ModifyProperty(true, 40, two, &environment, true);

    // The turn of the bytes has element 9 suspended.
    BinaryStream stream;
    load(stream, kTurnBytes);
    std::unique_ptr<GameTurn> turn = readTurn(stream);
    ASSERT_EQ(mGame.getPlayElement(9), nullptr);
    EXPECT_FALSE(turn->isModifierSuspended(suspended->getAttributeModifierID()));
    mGame.setPlayElement(9, suspended);
    EXPECT_TRUE(turn->isModifierSuspended(suspended->getAttributeModifierID()));
    EXPECT_FALSE(turn->isModifierSuspended(running->getAttributeModifierID()));
    // A suspended element of another kind suspends no modifier.
    mGame.setPlayElement(9, holderCard());
    EXPECT_FALSE(turn->isModifierSuspended(holderCard()->getElementID()));
    mGame.removePlayElement(9);
    ActionDB::destroyInstance();
}
