#include "common/node/expressiontreenode.h"
#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "common/state/executerulestate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A turn in a phase whose advance notes how many environments the machine
// held at that moment.
class AdvanceNotingTurn : public GameTurn
{
public:
    explicit AdvanceNotingTurn(Journal& journal) : mJournal(journal) {}

    int32_t getCurrentBroadPhaseID() const override { return kPlayStateTestPhase; }
    bool advancePhase() override
    {
        mJournal.push_back("advance with " + std::to_string(getCurrentStateMachine()->getEnvironmentCount()) +
                           " environments");
        return true;
    }

private:
    Journal& mJournal;
};

// A rule that builds one journal command per name as an effect and answers
// as told; it notes the player it was evaluated for and the player of the
// machine's current environment.
class EffectRuleNode : public ExpressionTreeNode
{
public:
    EffectRuleNode(Journal& journal, std::vector<std::string> names, bool answer)
        : mJournal(journal), mNames(std::move(names)), mAnswer(answer)
    {
    }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const Player* player = environment->getPlayer();
        StateMachine* machine = environment->getGame()->getCurrentTurn()->getCurrentStateMachine();
        const Player* stateEnvironmentPlayer = machine->getCurrentEnvironment()->getPlayer();
        mJournal.push_back("rule for " + std::to_string(player ? player->getPlayerID() : 0) + ", state for " +
                           std::to_string(stateEnvironmentPlayer ? stateEnvironmentPlayer->getPlayerID() : 0));
        for (const std::string& name : mNames)
            environment->addCommandObject(new JournalCommand(environment, mJournal, name));
        return mAnswer;
    }

private:
    Journal& mJournal;
    std::vector<std::string> mNames;
    bool mAnswer;
};

// A plain state below that answers the questions about the play in progress.
class ExecutingState : public StateMachineState
{
public:
    using StateMachineState::StateMachineState;

    bool isInputFromActivePlayer(int32_t playerID) override { return playerID == 2; }
    int32_t getCurrentActionCardID() override { return 31; }
    int32_t getCurrentActionPlayerID() override { return 2; }
    int32_t getCurrentActionID() override { return 33; }
    bool shouldDoExpireEvent() override { return false; }
};

// Two players, player 1 active, on a turn whose machine holds a bottom state
// whose environment names player 2.
class RuleExecutionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new AdvanceNotingTurn(mJournal);
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = new ScriptedMachine(mJournal);
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        mBottom = new BottomState(mMachine, mJournal);
        mMachine->pushState(mBottom);
        mBottom->getEnvironment()->setPlayer(mGame.getPlayer(2));
        mGame.generalLog(true);
    }

    void TearDown() override { RuleSetDB::destroyInstance(); }

    // The id of a stored rule set of the rule.
    static int32_t storedRule(ExpressionTreeNode* rule)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(rule);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet->getRuleSetID();
    }

    ExecuteRuleState* ruleState(StateMachine* machine, int32_t ruleSetID, bool advance = false)
    {
        auto* state = new ExecuteRuleState(machine);
        state->setRuleSetID(ruleSetID);
        state->setAdvancePhaseOnLeave(advance);
        return state;
    }

    // Runs the rule as a creator would: over a map of its own for the
    // results of the run, taken back once the state has ended; the stacks
    // must balance.
    void runRule(int32_t ruleSetID, bool advance = false)
    {
        StackBalance balance(*mMachine);
        mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->pushState(ruleState(mMachine, ruleSetID, advance));
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        delete mMachine->popReturnValueMap();
    }

    // The journal's lines of the kinds the tests follow.
    Journal followed() const
    {
        Journal lines;
        for (const std::string& line : mJournal) {
            if (line.rfind("rule", 0) == 0 || line.rfind("do ", 0) == 0 || line.rfind("advance", 0) == 0 ||
                line.rfind("restore", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    TemporaryLogDirectory mLogs;
    Journal mJournal;
    RulesTestGame mGame;
    AdvanceNotingTurn* mTurn = nullptr;
    ScriptedMachine* mMachine = nullptr;
    BottomState* mBottom = nullptr;
};

} // namespace

TEST_F(RuleExecutionTest, TheRulesEffectsRunInOrderForTheActivePlayerWhateverTheRuleAnswers)
{
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        mJournal.clear();
        runRule(storedRule(new EffectRuleNode(mJournal, {"first", "second"}, answer)));
        // The rule runs for the active player; the state's own environment
        // keeps the player it copied from the one below.
        EXPECT_EQ(followed(), (Journal{"rule for 1, state for 2", "do first", "do second", "restore bottom 0"}));
    }
}

TEST_F(RuleExecutionTest, ARuleWithoutEffectsEndsTheStateOnTheEmptyResponse)
{
    const int32_t ruleSetID = storedRule(new EffectRuleNode(mJournal, {}, true));
    runRule(ruleSetID);
    EXPECT_EQ(followed(), (Journal{"rule for 1, state for 2", "restore bottom 0"}));
    const std::string log = mGame.generalLog();
    size_t after = 0;
    for (const std::string& line : {std::string("Entering ExecuteRuleState"),
                                   "ExecuteRuleState::updateState " + std::to_string(ruleSetID),
                                   std::string("HandleResponsState::enterState"),
                                   std::string("ExecuteRuleState::restoreState"),
                                   std::string("ExecuteRuleState::leaveState")}) {
        const size_t found = log.find(line, after);
        ASSERT_NE(found, std::string::npos) << line;
        after = found + line.size();
    }
}

TEST_F(RuleExecutionTest, LeavingAdvancesTheTurnAfterTheEnvironmentIsGoneWhenAsked)
{
    const int32_t known = storedRule(new EffectRuleNode(mJournal, {"effect"}, true));
    const int32_t unknown = 4711;
    struct Case {
        int32_t ruleSetID;
        bool advance;
        Journal followed;
    };
    // The bottom state's environment is the only one left when the turn
    // advances.
    const Case cases[] = {
        {known, false, {"rule for 1, state for 2", "do effect", "restore bottom 0"}},
        {known, true, {"rule for 1, state for 2", "do effect", "advance with 1 environments", "restore bottom 0"}},
        {unknown, false, {"restore bottom 0"}},
        {unknown, true, {"advance with 1 environments", "restore bottom 0"}},
    };
    for (const Case& leaving : cases) {
        SCOPED_TRACE(std::to_string(leaving.ruleSetID) + (leaving.advance ? " advancing" : ""));
        mJournal.clear();
        mGame.generalLog(true);
        runRule(leaving.ruleSetID, leaving.advance);
        EXPECT_EQ(followed(), leaving.followed);
        EXPECT_EQ(mGame.generalLog().find("Couldn't get RuleSetID 4711") != std::string::npos,
                  leaving.ruleSetID == unknown);
    }
}

TEST_F(RuleExecutionTest, AtTheBottomOfTheStackTheStateAnswersForItself)
{
    ExecuteRuleState alone(mMachine);
    EXPECT_EQ(alone.getCurrentActionCardID(), 0);
    EXPECT_EQ(alone.getCurrentActionPlayerID(), 0);
    EXPECT_EQ(alone.getCurrentActionID(), 0);
    EXPECT_TRUE(alone.shouldDoExpireEvent());
    EXPECT_TRUE(alone.isInputFromActivePlayer(1));
    EXPECT_FALSE(alone.isInputFromActivePlayer(2));
    alone.refreshPhaseDialog();
    alone.showPhaseDialog(1, "Main", "text", "done", "0", "wait");
    alone.showPhaseDialogWithThreeButtons(1, "Main", "text", "yes", "no", "0", "wait");

    ExecutingState below(mMachine);
    ExecuteRuleState above(mMachine);
    above.setPreviousState(&below);
    EXPECT_EQ(above.getCurrentActionCardID(), 31);
    EXPECT_EQ(above.getCurrentActionPlayerID(), 2);
    EXPECT_EQ(above.getCurrentActionID(), 33);
    EXPECT_FALSE(above.shouldDoExpireEvent());
    EXPECT_FALSE(above.isInputFromActivePlayer(1));
    EXPECT_TRUE(above.isInputFromActivePlayer(2));
}

TEST_F(RuleExecutionTest, AStateAloneOnTheStackRunsTheRuleAndLeavesOnlyItsResults)
{
    StateMachine* machine = new StateMachine;
    machine->setGame(&mGame);
    mTurn->setCurrentStateMachine(machine);
    const int32_t ruleSetID = storedRule(new EffectRuleNode(mJournal, {"effect"}, true));
    mJournal.clear();
    EXPECT_TRUE(machine->pushState(ruleState(machine, ruleSetID)));
    // Without a map below, the run leaves its results in one of its own.
    EXPECT_EQ(StackDepths::of(*machine), (StackDepths{0, 0, 1}));
    // Without a state below there is no environment to copy a player from.
    EXPECT_EQ(followed(), (Journal{"rule for 1, state for 0", "do effect"}));
}

TEST_F(RuleExecutionTest, TheStoredStateCarriesTheRuleSetAndTheAdvanceFlag)
{
    ExecuteRuleState written(mMachine);
    written.setRuleSetID(42);
    written.setAdvancePhaseOnLeave(true);
    const Bytes bytes = archiveBytes(written);
    BinaryStream baseStream;
    written.CancellableStateMachineState::convertComponentToData(baseStream);
    const Bytes base = bytesOf(baseStream);
    // Class 379, version 2; then rule set 42 and the flag.
    const Bytes header{0x2B, 0x17, 0x02};
    EXPECT_EQ(bytes, joinedBytes(joinedBytes(header, base), {0x2A, 0x02, 0x01}));
    EXPECT_EQ((Bytes{base.begin(), base.begin() + 3}), header);

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<ExecuteRuleState> restored =
        readStoredState<ExecuteRuleState>(mMachine, ExecuteRuleState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(restored->getRuleSetID(), 42);
    EXPECT_TRUE(restored->getAdvancePhaseOnLeave());
    EXPECT_EQ(rewritten, bytes);

    // Any flag but 0 is set; a stream that ends early fails.
    Bytes flagTwo = bytes;
    flagTwo.back() = 0x02;
    restored = readStoredState<ExecuteRuleState>(mMachine, ExecuteRuleState::kClassID, flagTwo, read);
    ASSERT_TRUE(read);
    EXPECT_TRUE(restored->getAdvancePhaseOnLeave());
    Bytes flagZero = bytes;
    flagZero.back() = 0x00;
    restored = readStoredState<ExecuteRuleState>(mMachine, ExecuteRuleState::kClassID, flagZero, read);
    ASSERT_TRUE(read);
    EXPECT_FALSE(restored->getAdvancePhaseOnLeave());
    readStoredState<ExecuteRuleState>(mMachine, ExecuteRuleState::kClassID, Bytes{bytes.begin(), bytes.end() - 1},
                                      read);
    EXPECT_FALSE(read);
}
