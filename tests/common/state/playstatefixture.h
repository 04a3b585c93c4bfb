#pragma once

#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the play states and commands of a test did, in order.
using Journal = std::vector<std::string>;

constexpr int32_t kPlayStateTestPhase = 20031;

// A turn in a phase of the game layer.
class PlayPhaseTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return kPlayStateTestPhase; }
};

// A command that notes "do", "undo" and "delete" with its name, and when run
// hands over the follow-up and replacement commands it was given. Its
// duration is what the test sets.
class JournalCommand : public CommandObject
{
public:
    JournalCommand(EvaluationEnvironment* environment, Journal& journal, std::string name)
        : CommandObject(environment), mJournal(journal), mName(std::move(name))
    {
        mCommandTypeName = "JournalCommand";
    }
    ~JournalCommand() override { mJournal.push_back("delete " + mName); }

    int32_t getDuration() override { return mDuration; }
    bool doCommand(CommandResult& result) override
    {
        mJournal.push_back("do " + mName);
        for (CommandObject* command : mFollowUps)
            result.addFollowUpCommand(command);
        for (CommandObject* command : mReplacements)
            result.addReplacementCommand(command);
        mFollowUps.clear();
        mReplacements.clear();
        return true;
    }
    bool undoCommand() override
    {
        mJournal.push_back("undo " + mName);
        return true;
    }

    // Running the command pushes the state of the class, with a map that
    // names player 1.
    void pushState(int32_t classID)
    {
        mPushesState = true;
        mStateToPush = classID;
        mReturnValueMap = new ReturnValueMap;
        mReturnValueMap->setIntegerValue(kPlayerReturn, 1);
    }
    void setNumEmittedEvents(int32_t count) { mNumEmittedEvents = count; }
    void setTypeName(const char* name) { mCommandTypeName = name; }

    int32_t mDuration = 0;
    CommandObjectList mFollowUps;
    CommandObjectList mReplacements;

private:
    Journal& mJournal;
    std::string mName;
};

// A state at the bottom of the stack, like a phase state: it never ends
// itself, notes each time it is restored with the cancel strategy it holds,
// and has an environment of its own for the states above to copy.
class BottomState : public CancellableStateMachineState
{
public:
    BottomState(StateMachine* machine, Journal& journal) : CancellableStateMachineState(machine), mJournal(journal)
    {
        setStateName("BottomState");
    }

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override
    {
        mJournal.push_back("restore bottom " + std::to_string(mCancelStrategy));
        return true;
    }

private:
    Journal& mJournal;
};

// The state a command pushes: it takes its map, notes "work" with the class
// id and the player the map names, and finishes, handing the cancel strategy
// the test gave it down.
class WorkState : public CancellableStateMachineState
{
public:
    WorkState(StateMachine* machine, Journal& journal, int32_t classID)
        : CancellableStateMachineState(machine), mJournal(journal), mClassID(classID)
    {
        setStateName("WorkState");
    }

    bool enterState() override
    {
        std::unique_ptr<ReturnValueMap> map(mMachine->popReturnValueMap());
        mJournal.push_back("work " + std::to_string(mClassID) + " for " +
                           std::to_string(map ? map->getIntegerValue(kPlayerReturn) : 0));
        return finishState();
    }

private:
    Journal& mJournal;
    int32_t mClassID;
};

// The players' answer to an event: notes "emit" with the event, puts the
// answer the test chose for it into the map pushed for the emission, and ends
// at once, having begun no emission.
class EmissionState : public ProcessEventEmissionState
{
public:
    EmissionState(StateMachine* machine, Journal& journal, const std::map<int32_t, int32_t>& answers)
        : ProcessEventEmissionState(machine), mJournal(journal), mAnswers(answers)
    {
        setStateName("EmissionState");
    }

    bool enterState() override
    {
        mJournal.push_back("emit " + std::to_string(mEventID));
        const auto answer = mAnswers.find(mEventID);
        if (answer != mAnswers.end() && answer->second != 0)
            mMachine->peekReturnValueMap()->setIntegerValue(kActionReturn, answer->second);
        return finishState();
    }
    bool leaveState() override { return true; }

private:
    Journal& mJournal;
    const std::map<int32_t, int32_t>& mAnswers;
};

// A machine whose event emissions are EmissionStates answering what mAnswers
// gives for their events.
class ScriptedMachine : public StateMachine
{
public:
    explicit ScriptedMachine(Journal& journal) : mJournal(journal) {}

    ProcessEventEmissionState* createProcessEventEmissionState() override
    {
        return new EmissionState(this, mJournal, mAnswers);
    }

    std::map<int32_t, int32_t> mAnswers;

private:
    Journal& mJournal;
};

// The response state with the test's own push classes: every class id gets a
// WorkState with the cancel strategy mCancelStrategies gives for it.
class ScriptedResponseState : public HandleResponseState
{
public:
    ScriptedResponseState(StateMachine* machine, Journal& journal) : HandleResponseState(machine), mJournal(journal) {}

    StateMachineState* getPushClass(int32_t classID) override
    {
        auto* state = new WorkState(mMachine, mJournal, classID);
        if (mCancelStrategies.count(classID))
            state->setCancelStrategy(mCancelStrategies[classID]);
        return state;
    }

    std::map<int32_t, int32_t> mCancelStrategies;

private:
    Journal& mJournal;
};

// Two players of a match whose turn, in a phase, has player 1 active, with a
// bottom state on the turn's scripted machine.
class PlayStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new PlayPhaseTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = new ScriptedMachine(mJournal);
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        mBottom = new BottomState(mMachine, mJournal);
        mMachine->pushState(mBottom);
        mGame.generalLog(true);
    }

    // A command built in the bottom state's environment.
    JournalCommand* command(const std::string& name)
    {
        return new JournalCommand(mBottom->getEnvironment(), mJournal, name);
    }

    ScriptedResponseState* responseState(const CommandObjectList& commands)
    {
        auto* state = new ScriptedResponseState(mMachine, mJournal);
        state->setCommands(commands);
        return state;
    }

    TemporaryLogDirectory mLogs;
    // Outlives the game, whose commands note their deletion.
    Journal mJournal;
    RulesTestGame mGame;
    PlayPhaseTurn* mTurn = nullptr;
    ScriptedMachine* mMachine = nullptr;
    BottomState* mBottom = nullptr;
};
