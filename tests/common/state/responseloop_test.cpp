/*
 * Runs lists of commands through a response state and checks the order of their steps, who deletes
 * them, and what reaches the map, environment and turn below. A test builds commands in the bottom
 * state's environment, hands them to the state and pushes it, which works through the list at once
 * unless random targets are awaited. Commands and states write to one shared journal, so a single
 * comparison shows both order and ownership. Whatever a case sets on the machine, the bottom state
 * or the turn outlives it and has to be reset before the next.
 */
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/game/card.h"
#include "common/messages/messageparameters.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/node/eplayarea.h"
#include "common/kernel/cardcatalog.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An id for which the plain HandleResponseState has no state. The scripted response state answers
// it with a WorkState, and the fatal error test relies on the plain one giving null.
constexpr int32_t kWorkClass = 9001;

// Adds a way to run a state that ends by itself, and keeps the map it leaves behind for the test
// to read.
class ResponseLoopTest : public PlayStateTest
{
protected:
    // Runs the state as its creators do, over a map of their own, and takes
    // that map back when the state has ended; the stacks must balance.
    void run(HandleResponseState* state)
    {
        // Noted before the map is pushed, so the map has to be popped again before this goes out
        // of scope.
        StackBalance balance(*mMachine);
        mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->pushState(state);
        // The whole list has to be done within pushState. A state that waits for input or for
        // random targets would still be on top here, so such tests push by hand.
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        mTopMap.reset(mMachine->popReturnValueMap());
    }

    // Owns the map of the latest run and is replaced by the next one. The drawn random targets are
    // read from it.
    std::unique_ptr<ReturnValueMap> mTopMap;
};

// The id that the class table near the end gives to RevealState. Here ChoosingState takes its
// place, so no player has to choose.
constexpr int32_t kRevealClass = 255;

// A reveal that chose the card: it takes its map and answers the card in
// the map below.
class ChoosingState : public CancellableStateMachineState
{
public:
    ChoosingState(StateMachine* machine, int32_t chosenID) : CancellableStateMachineState(machine), mChosenID(chosenID)
    {
        setStateName("ChoosingState");
    }

    bool enterState() override
    {
        // The state's own map has to come off first. Only then does the peek reach the map below;
        // before it, the answer would land in the map that is freed on return.
        std::unique_ptr<ReturnValueMap> map(mMachine->popReturnValueMap());
        mMachine->peekReturnValueMap()->setIntegerValue(kTarget1Return, mChosenID);
        return finishState();
    }

private:
    int32_t mChosenID;
};

class RevealingResponseState : public ScriptedResponseState
{
public:
    RevealingResponseState(StateMachine* machine, Journal& journal, int32_t chosenID)
        : ScriptedResponseState(machine, journal), mChosenID(chosenID)
    {
    }

    StateMachineState* getPushClass(int32_t classID) override
    {
        // Only the reveal is replaced. Other ids still get a WorkState, cancel strategies
        // included.
        return classID == kRevealClass ? new ChoosingState(mMachine, mChosenID)
                                       : ScriptedResponseState::getPushClass(classID);
    }

private:
    int32_t mChosenID;
};

// A command's state that notes the targets of the environment it was pushed
// in, then works as any other.
class TargetNotingState : public WorkState
{
public:
    using WorkState::WorkState;

    bool enterState() override
    {
        // Read before the base class runs, because WorkState finishes within its enterState and
        // its environment need not be current afterwards.
        const EvaluationEnvironment* environment = mMachine->getCurrentEnvironment();
        const PlayElement* target = environment->getTarget();
        const PlayElement* target2 = environment->getTarget2();
        // A missing target is noted as 0, so a pair of zeros means that the state was pushed
        // without targets.
        mNoted = {target ? target->getElementID() : 0, target2 ? target2->getElementID() : 0};
        return WorkState::enterState();
    }

    // Static, because the test reads the pair after the state has ended and holds no pointer to
    // it. It keeps its value between cases, so a test has to reset it.
    static inline std::pair<int32_t, int32_t> mNoted;
};

class TargetNotingResponseState : public ScriptedResponseState
{
public:
    TargetNotingResponseState(StateMachine* machine, Journal& journal)
        : ScriptedResponseState(machine, journal), mJournal(journal)
    {
    }

    StateMachineState* getPushClass(int32_t classID) override
    {
        // Cancel strategies are not looked at here, so states made by this class finish with the
        // strategy they start with.
        return new TargetNotingState(mMachine, mJournal, classID);
    }

private:
    // A second reference to the journal, needed because the one in the base class is private.
    Journal& mJournal;
};

// A text message that notes its text, its tokens replaced, instead of
// sending it.
class NotedTextMessage : public CommandObject_EmitTextMessage
{
public:
    // Without parts given, the tokens in the text have nothing to be replaced by. Whatever is
    // replaced then comes from parts the response state added.
    NotedTextMessage(const std::string& text, EvaluationEnvironment* environment, Journal& journal,
                     MessageParameterList parts = {})
        : CommandObject_EmitTextMessage(text, kNobodyReads, parts, environment), mJournal(journal)
    {
    }

    bool doCommand(CommandResult& result) override
    {
        std::string text;
        // Works on the parts the message holds when it is run, not when it was built, so parts
        // added in between show up in the journal.
        substituteMessageParameters(getMessageText(), getMessageParts(), text);
        mJournal.push_back("text " + text);
        return true;
    }

private:
    Journal& mJournal;
};

} // namespace

// The text right after a reveal names the card the reveal chose, and its
// pronouns, unless the text has a target of its own or is not next.
TEST_F(ResponseLoopTest, TheTextAfterARevealNamesTheChosenCard)
{
    // A definition's id asks the client application, which starts the
    // network service with its address.
    setTestNetworkDefaults();
    // No definition is set for this card, which is why it is shown as "a card" and its three
    // pronouns come out empty.
    Card* bare = mGame.addCard(1);
    Card* scout = mGame.addCard(1);
    std::unique_ptr<Archetype> definition = CardCatalog::makeArchetype({1, 11, "Scout"});
    // The pointer keeps ownership until the store has accepted the definition, so a failed
    // assertion still frees it. The release in the next line then leaves it to the store.
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(definition.get()));
    scout->setArchetypeID(definition.release()->getArchetypeID());
    // A name from a peer or a saved game is text, not markup.
    Card* marked = mGame.addCard(1);
    // The name holds angle brackets, which have to arrive in the shown text as entities.
    std::unique_ptr<Archetype> markedDefinition = CardCatalog::makeArchetype({1, 12, "<b>Bold"});
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(markedDefinition.get()));
    marked->setArchetypeID(markedDefinition.release()->getArchetypeID());
    Card* own = mGame.addCard(2);
    const std::string text = "Found #target# (#target_he#, #target_his#, #target_him#).";
    struct Case
    {
        const char* name;
        Card* chosen;
        bool ownTarget;
        bool textNext;
        std::string shown;
    };
    // In the last two rows the expected text is the raw one with its tokens, which shows that the
    // response state added no parts to the message.
    const std::vector<Case> cases{
        {"next, a card of a definition", scout, false, true, "Found Scout (he, his, him)."},
        {"next, a card without a definition", bare, false, true, "Found a card (, , )."},
        {"next, a card whose name holds markup", marked, false, true, "Found &lt;b&gt;Bold (he, his, him)."},
        {"with a target of its own", scout, true, true, text},
        {"not next", scout, false, false, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        // Set before the commands are built, since they are built in this environment. The null
        // clears what an earlier case set.
        mBottom->getEnvironment()->setTarget(c.ownTarget ? own : nullptr);
        JournalCommand* revealing = command("revealing");
        revealing->pushState(kRevealClass);
        CommandObjectList commands{revealing};
        if (!c.textNext)
            commands.push_back(command("between"));
        // With "between" ahead of it, the text is third in the list and no longer follows the
        // reveal directly.
        commands.push_back(new NotedTextMessage(text, mBottom->getEnvironment(), mJournal));
        auto* state = new RevealingResponseState(mMachine, mJournal, c.chosen->getElementID());
        state->setCommands(commands);
        run(state);
        // Looks for one entry only, because the journal also holds those of the other commands and
        // of the bottom state.
        EXPECT_NE(std::find(mJournal.begin(), mJournal.end(), "text " + c.shown), mJournal.end())
            << testing::PrintToString(mJournal);
    }
    mBottom->getEnvironment()->setTarget(nullptr);
}

TEST_F(ResponseLoopTest, EachCommandRunsItsStepsInOrder)
{
    JournalCommand* plain = command("plain");
    JournalCommand* evented = command("evented");
    // Event 11 is asked before the command is run and 12 after it. The count of 3 repeats just the
    // later one, so the journal shows "emit 11" once and "emit 12" three times.
    evented->setEmittedPreEvent(11);
    evented->setEmittedEvent(12);
    evented->setNumEmittedEvents(3);
    // A command that pushes a state has no pre-event and is not run itself.
    JournalCommand* pushing = command("pushing");
    pushing->pushState(kWorkClass);
    pushing->setEmittedPreEvent(13);
    pushing->setEmittedEvent(14);
    // A value none of the emissions uses, so finding 5 again at the end shows that the state put
    // the turn's event back.
    mTurn->setCurrentEvent(5);

    run(responseState({plain, evented, pushing}));

    // The pushing command leaves neither "do pushing" nor "emit 13". Its pushed state does the
    // work, event 14 follows, and only then is the command deleted.
    EXPECT_EQ(mJournal, (Journal{"do plain", "delete plain", "emit 11", "do evented", "emit 12", "emit 12",
                                 "emit 12", "delete evented", "work 9001 for 1", "emit 14", "delete pushing",
                                 "restore bottom 0"}));
    EXPECT_EQ(mTurn->getCurrentEvent(), 5);
}

TEST_F(ResponseLoopTest, FollowUpsRunAheadOfTheListAndReplacementsTakeItsPlace)
{
    struct Case
    {
        const char* name;
        bool replace;
        Journal expected;
    };
    // The bottom state closes each journal with the cancel strategy handed down to it, and 0 is
    // what it gets when nothing was cancelled.
    const std::vector<Case> cases{
        {"follow-ups", false,
         {"do first", "delete first", "do extra 1", "delete extra 1", "do extra 2", "delete extra 2", "do second",
          "delete second", "restore bottom 0"}},
        // Replacing drops the waiting command and the follow-ups as well.
        {"replacements", true,
         {"do first", "delete second", "delete extra 2", "delete first", "do extra 1", "delete extra 1",
          "restore bottom 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        JournalCommand* first = command("first");
        JournalCommand* second = command("second");
        if (c.replace) {
            // The first command gives both kinds at once. Its replacement "extra 1" runs, while
            // the waiting "second" and the follow-up "extra 2" are deleted without a "do", before
            // "first" itself is deleted.
            first->mReplacements = {command("extra 1")};
            first->mFollowUps = {command("extra 2")};
        } else {
            first->mFollowUps = {command("extra 1"), command("extra 2")};
        }
        run(responseState({first, second}));
        EXPECT_EQ(mJournal, c.expected);
    }
}

TEST_F(ResponseLoopTest, ACommandWithADurationGoesToTheGameWhichDeletesItWhenRefused)
{
    struct Case
    {
        const char* name;
        bool withCard;
        int32_t duration;
        Journal expected;
    };
    // The durations differ on purpose. The command of the first case stays with the game under 7,
    // so the second needs a key of its own, 8, to show that nothing was stored.
    const std::vector<Case> cases{
        {"with card", true, 7, {"do lasting", "restore bottom 0"}},
        {"without card", false, 8, {"do lasting", "delete lasting", "restore bottom 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        JournalCommand* lasting = command("lasting");
        lasting->mDuration = c.duration;
        if (c.withCard)
            lasting->setOriginatingCard(mGame.addCard(1));
        // The counter has to rise by exactly one in both cases, also when the game refuses the
        // command for want of an originating card.
        const int32_t changes = mGame.getChangeCounter();

        run(responseState({lasting}));

        EXPECT_EQ(mJournal, c.expected);
        EXPECT_EQ(mGame.getChangeCounter(), changes + 1);
        const Game::CommandDurationMap durations = mGame.getCommandDurations();
        EXPECT_EQ(durations.count(c.duration), c.withCard ? 1u : 0u);
        if (c.withCard) {
            // The game holds the very command that was run, which is why its journal has no
            // "delete lasting": from here on the game owns it.
            EXPECT_EQ(durations.at(c.duration).back().second, lasting);
        }
    }
}

TEST_F(ResponseLoopTest, CommandsStillWaitingWhenTheStateEndsEarlyAreDeleted)
{
    struct Case
    {
        const char* name;
        // Called before the state is pushed, as the push already runs the list.
        std::function<void(ScriptedResponseState&, JournalCommand& first)> setUp;
        // What ends the state when it is still waiting afterwards.
        std::function<void()> end;
        Journal expected;
    };
    // The presence of the candidates is enough to make the state wait, even with an empty map.
    // Server mode is off in these cases, so it draws nothing itself and stays on the machine until
    // input comes.
    const auto waitForRandomTargets = [this] {
        ValueData candidates;
        candidates.ensureIntValueMap();
        mBottom->getEnvironment()->setRandomTargets(candidates);
    };
    // The order of deletion tells how far the list got. When "first" was already being handled,
    // the waiting "second" goes before it; on a pass neither was begun, and they go in list order.
    // Dropping a command ends only that one, so "second" still runs.
    const std::vector<Case> cases{
        {"the pre-event ends everything",
         [this](ScriptedResponseState&, JournalCommand& first) {
             first.setEmittedPreEvent(11);
             mMachine->mAnswers[11] = HandleResponseState::kEndAllResponse;
         },
         nullptr, {"emit 11", "delete second", "delete first", "restore bottom 0"}},
        {"the pre-event drops the command",
         [this](ScriptedResponseState&, JournalCommand& first) {
             first.setEmittedPreEvent(11);
             mMachine->mAnswers[11] = HandleResponseState::kDropCommandResponse;
         },
         nullptr, {"emit 11", "delete first", "do second", "delete second", "restore bottom 0"}},
        {"the pushed state was cancelled",
         [](ScriptedResponseState& state, JournalCommand& first) {
             first.pushState(kWorkClass);
             state.mCancelStrategies[kWorkClass] = 2;
         },
         nullptr, {"work 9001 for 1", "delete second", "delete first", "restore bottom 2"}},
        {"a pass",
         [&](ScriptedResponseState&, JournalCommand&) { waitForRandomTargets(); },
         [this] { EXPECT_TRUE(mMachine->buttonPressed(1, 1)); },
         {"delete first", "delete second", "restore bottom 0"}},
        {"the pass button",
         [&](ScriptedResponseState&, JournalCommand&) { waitForRandomTargets(); },
         [this] {
             // The button's text counts in its translated form. The press comes from player 2 here
             // and from player 1 in the case before, so a pass is taken from either.
             EXPECT_TRUE(mMachine->buttonPressedWithString(2, 1, StateMachineState::translateButtonText("pass")));
         },
         {"delete first", "delete second", "restore bottom 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        JournalCommand* first = command("first");
        JournalCommand* second = command("second");
        ScriptedResponseState* state = responseState({first, second});
        c.setUp(*state, *first);
        StackBalance balance(*mMachine);
        mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->pushState(state);
        // Empty for the cases in which the push alone ends the state.
        if (c.end)
            c.end();
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        delete mMachine->popReturnValueMap();
        // The machine and the bottom state are shared by the cases. A key left here would make the
        // next state wait, a strategy of 2 would show in its "restore bottom" entry, and an answer
        // left for event 11 would apply again.
        mBottom->getEnvironment()->removeKey(kRandomTargetsKey);
        mBottom->setCancelStrategy(0);
        mMachine->mAnswers.clear();
        EXPECT_EQ(mJournal, c.expected);
    }
}

// The text that follows a command whose pushed state was cancelled is still
// shown, and only when it comes next; nothing else of the list runs.
TEST_F(ResponseLoopTest, TheTextNextAfterACancelledStateIsStillShown)
{
    const struct {
        const char* name;
        bool textNext;
        // The cancelled command is deleted last, after the text has been shown and the rest
        // dropped. The text adds no deletion entry of its own, so in the second row it leaves no
        // trace at all.
        Journal expected;
    } cases[] = {
        {"next", true, {"work 9001 for 1", "text Cut short.", "delete after", "delete first", "restore bottom 2"}},
        {"not next", false, {"work 9001 for 1", "delete after", "delete first", "restore bottom 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        JournalCommand* first = command("first");
        first->pushState(kWorkClass);
        auto* text = new NotedTextMessage("Cut short.", mBottom->getEnvironment(), mJournal);
        JournalCommand* after = command("after");
        ScriptedResponseState* state =
            responseState(c.textNext ? CommandObjectList{first, text, after} : CommandObjectList{first, after, text});
        // Strategy 2 makes the WorkState count as cancelled. It is handed on to the bottom state,
        // hence "restore bottom 2".
        state->mCancelStrategies[kWorkClass] = 2;
        StackBalance balance(*mMachine);
        mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->pushState(state);
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        delete mMachine->popReturnValueMap();
        mBottom->setCancelStrategy(0);
        EXPECT_EQ(mJournal, c.expected);
    }
}

// While a prevention is being decided, an effect cut short (ended or
// dropped by the pre-event's answer, or a cancelled pushed state) marks the
// turn's prevention as prevented; otherwise the mark stays off.
TEST_F(ResponseLoopTest, AnEffectCutShortWhilePreventingMarksThePreventionPrevented)
{
    struct Case
    {
        const char* name;
        std::function<void(ScriptedResponseState&, JournalCommand& first)> setUp;
    };
    const std::vector<Case> cases{
        {"the pre-event ends everything",
         [this](ScriptedResponseState&, JournalCommand& first) {
             first.setEmittedPreEvent(11);
             mMachine->mAnswers[11] = HandleResponseState::kEndAllResponse;
         }},
        {"the pre-event drops the command",
         [this](ScriptedResponseState&, JournalCommand& first) {
             first.setEmittedPreEvent(11);
             mMachine->mAnswers[11] = HandleResponseState::kDropCommandResponse;
         }},
        {"the pushed state was cancelled",
         [](ScriptedResponseState& state, JournalCommand& first) {
             first.pushState(kWorkClass);
             state.mCancelStrategies[kWorkClass] = 2;
         }},
    };
    for (const Case& c : cases) {
        // Each way of being cut short is run with and without a prevention going on, so the mark
        // is shown to depend on both.
        for (const bool preventing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (preventing ? ", preventing" : ""));
            // The mark stays on the turn, so one set by an earlier round would hide a missing one
            // in this round.
            mTurn->setPreventByPrevented(false);
            mBottom->getEnvironment()->setDoingPreventBy(preventing);
            JournalCommand* first = command("first");
            // In the drop case "second" still runs to its end, and the mark set for "first" has to
            // survive that.
            ScriptedResponseState* state = responseState({first, command("second")});
            c.setUp(*state, *first);
            run(state);
            EXPECT_EQ(mTurn->isPreventByPrevented(), preventing);
            // Undone before the next round, which would otherwise start from a cancelled bottom
            // state or get an answer meant for this one.
            mBottom->setCancelStrategy(0);
            mMachine->mAnswers.clear();
        }
    }
    mBottom->getEnvironment()->setDoingPreventBy(false);
    mTurn->setPreventByPrevented(false);
}

// A pushed state cancelled while its command has a duration: the command,
// done by that state, still lasts.
TEST_F(ResponseLoopTest, ACancelledCommandWithADurationStillGoesToTheGame)
{
    JournalCommand* lasting = command("lasting");
    lasting->pushState(kWorkClass);
    // A duration together with an originating card is what the game needs to accept the command,
    // as the test with 7 and 8 shows.
    lasting->mDuration = 7;
    lasting->setOriginatingCard(mGame.addCard(1));
    ScriptedResponseState* state = responseState({lasting, command("waiting")});
    state->mCancelStrategies[kWorkClass] = 2;

    run(state);

    // There is no "delete lasting", since the command went to the game, while "waiting" is dropped
    // without being run.
    EXPECT_EQ(mJournal, (Journal{"work 9001 for 1", "delete waiting", "restore bottom 2"}));
    EXPECT_EQ(mGame.getCommandDurations().at(7).back().second, lasting);
}

TEST_F(ResponseLoopTest, InputWhileWaitingEndsTheStateOnlyForAPass)
{
    struct Case
    {
        const char* name;
        // The input to give, the value it has to return and whether it ends the state. The last
        // two are separate because a press can be answered with true and still change nothing.
        std::function<bool()> input;
        bool answer;
        bool ends;
    };
    const std::vector<Case> cases{
        {"button 2", [this] { return mMachine->buttonPressed(1, 2); }, false, false},
        {"button 1 with another text", [this] { return mMachine->buttonPressedWithString(1, 1, "done"); }, false,
         false},
        {"button 1 once the game has ended",
         [this] {
             // The flag is on just for the press. The press is then answered with true, but the
             // state stays and the list is not touched.
             mGame.setGameEnded(true);
             const bool answer = mMachine->buttonPressed(1, 1);
             mGame.setGameEnded(false);
             return answer;
         },
         true, false},
        {"button 1", [this] { return mMachine->buttonPressed(1, 1); }, true, true},
    };
    ValueData candidates;
    candidates.ensureIntValueMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        // Set anew for each case, because it is what makes the pushed state wait at all.
        mBottom->getEnvironment()->setRandomTargets(candidates);
        HandleResponseState* state = responseState({command("waiting")});
        mMachine->pushState(state);
        ASSERT_EQ(mMachine->getCurrentState(), state);
        EXPECT_EQ(c.input(), c.answer);
        EXPECT_EQ(mMachine->getCurrentState() == mBottom, c.ends);
        // A state that refused the input is popped by the test. The journal is the same either
        // way: the waiting command is deleted without being run.
        if (!c.ends)
            mMachine->popState();
        EXPECT_EQ(mJournal, (Journal{"delete waiting", "restore bottom 0"}));
    }
}

TEST_F(ResponseLoopTest, TheStatePushedForACommandActsForTheSelectedPlayer)
{
    struct Case
    {
        const char* name;
        bool select;
        bool ignore;
        int32_t player;
    };
    // The map that pushState makes names player 1, so a 2 in the journal can only come from the
    // selected player. With ignoring switched on, the map's player 1 stays.
    const std::vector<Case> cases{
        {"no selected player", false, false, 1},
        {"selected player", true, false, 2},
        {"selected player ignored", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mJournal.clear();
        // Empties the log, so a waiting text from an earlier case is not taken for one of this
        // case.
        mGame.generalLog(true);
        EvaluationEnvironment built;
        built.copyFrom(mBottom->getEnvironment());
        if (c.select)
            built.setSelectedPlayer(mGame.getPlayer(2));
        built.setIgnorePlayer(c.ignore);
        auto* pushing = new JournalCommand(&built, mJournal, "pushing");
        pushing->pushState(kWorkClass);

        run(responseState({pushing}));

        EXPECT_EQ(mJournal, (Journal{"work 9001 for " + std::to_string(c.player), "delete pushing",
                                     "restore bottom 0"}));
        // The active player waits for the selected one, and acts again once
        // the pushed state is done.
        const std::string wait = "Please wait for " + mGame.getPlayer(2)->getName() + " to complete the action.";
        // The waiting text has to appear exactly when player 2 acts, and to be absent in the other
        // two cases.
        EXPECT_EQ(mGame.generalLog().find(wait) != std::string::npos, c.player == 2);
        EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(1));
    }
}

TEST_F(ResponseLoopTest, CostCardsGatheredOnceEachGoToTheEnvironmentBelow)
{
    Card* first = mGame.addCard(1);
    Card* second = mGame.addCard(2);
    CommandObjectList commands;
    // The first card is a cost of both commands. It has to arrive once, so {first} and {first,
    // second} give {first, second} below.
    for (const CardList& costs : {CardList{first}, CardList{first, second}}) {
        // Gone before the list is run further down, so each command has to hold on to its cost
        // cards by itself.
        EvaluationEnvironment built;
        built.copyFrom(mBottom->getEnvironment());
        built.setCostCards(costs);
        auto* paying = new JournalCommand(&built, mJournal, "paying");
        paying->setEmittedEvent(12);
        commands.push_back(paying);
    }
    run(responseState(commands));

    CardList below;
    mBottom->getEnvironment()->getCostCards(below);
    EXPECT_EQ(below, (CardList{first, second}));
}

TEST_F(ResponseLoopTest, TheAuthorityDrawsTheRandomTargetsAndTellsEverySeat)
{
    Card* a = mGame.addCard(1);
    Card* b = mGame.addCard(1);
    Card* c = mGame.addCard(2);
    Card* d = mGame.addCard(2);
    ValueData candidates;
    candidates.ensureIntValueMap();
    ValueData three;
    three.ensureIntegerList();
    three.getValueAsIntegerList() = {a->getElementID(), b->getElementID(), c->getElementID()};
    ValueData one;
    one.ensureIntegerList();
    one.getValueAsIntegerList() = {d->getElementID()};
    ValueData none;
    none.ensureIntegerList();
    // One entry for each kind of draw: three candidates need a random number, a single one is
    // taken as it is, and an empty list gives 0.
    candidates.setIntValueMapEntry(1, &three);
    candidates.setIntValueMapEntry(2, &one);
    candidates.setIntValueMapEntry(1058, &none);
    mBottom->getEnvironment()->setRandomTargets(candidates);
    mGame.setServerMode(true);
    // Both sources start from the same seed. The copy draws once, out of 3, so the expected card
    // holds only if the state's draw for entry 1 uses the first number of the game's source.
    mGame.seedRandomSource(4711);
    MTRandomSource source;
    source.seed(4711);
    const int32_t drawn = three.getValueAsIntegerList()[MTRandom(&source, &mGame).nextInt(3)];

    run(responseState({command("plain")}));

    const IntIntMap expected{{1, drawn}, {2, d->getElementID()}, {1058, 0}};
    ASSERT_TRUE(mTopMap->hasKey(kRandomReturn));
    EXPECT_EQ(mTopMap->getValue(kRandomReturn)->getValueAsIntIntMap(), expected);
    // Both players' queues have to start with the drawn targets, including that of the active
    // player.
    for (int32_t playerID : {1, 2}) {
        auto* message = dynamic_cast<GameCommand_StateSpecificMessage*>(mGame.peekOutgoingCommand(playerID));
        ASSERT_NE(message, nullptr) << playerID;
        EXPECT_EQ(message->getValue1()->getValueAsIntIntMap(), expected);
        EXPECT_EQ(message->getValue2()->getValueAsInteger(), 0);
    }
    EXPECT_EQ(mJournal, (Journal{"do plain", "delete plain", "restore bottom 0"}));
}

TEST_F(ResponseLoopTest, AClientRunsTheListOnceTheRandomTargetsArrive)
{
    ValueData candidates;
    candidates.ensureIntValueMap();
    mBottom->getEnvironment()->setRandomTargets(candidates);
    HandleResponseState* state = responseState({command("plain")});
    StackBalance balance(*mMachine);
    // Pushed by hand instead of through run, because the state does not end within the push but
    // stays until the targets arrive.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    mMachine->pushState(state);
    // Nothing of the list may run before the targets are known.
    EXPECT_TRUE(mJournal.empty());
    EXPECT_EQ(mMachine->getCurrentState(), state);

    ValueData chosen;
    chosen.ensureIntIntMap();
    // No candidate was offered for 42, and it is passed on as told: a client takes over what the
    // message says and draws nothing.
    chosen.getValueAsIntIntMap() = {{1, 42}};
    EXPECT_TRUE(mMachine->stateSpecificMessage(2, &chosen, nullptr));

    EXPECT_EQ(mJournal, (Journal{"do plain", "delete plain", "restore bottom 0"}));
    std::unique_ptr<ReturnValueMap> top(mMachine->popReturnValueMap());
    EXPECT_EQ(top->getValue(kRandomReturn)->getValueAsIntIntMap(), chosen.getValueAsIntIntMap());
}

// The state's environment starts as a copy of the one below, so the cost
// cards below come back as they were.
TEST_F(ResponseLoopTest, AnEmptyListEndsAtOnceAndStillHandsBackTheCostCards)
{
    Card* card = mGame.addCard(1);
    mBottom->getEnvironment()->setCostCards({card});
    // With no command there is no emission either, and the turn's event still has to be 5
    // afterwards.
    mTurn->setCurrentEvent(5);
    run(responseState({}));
    CardList below;
    mBottom->getEnvironment()->getCostCards(below);
    EXPECT_EQ(below, (CardList{card}));
    EXPECT_EQ(mTurn->getCurrentEvent(), 5);
    EXPECT_EQ(mJournal, (Journal{"restore bottom 0"}));
}

TEST_F(ResponseLoopTest, AClassWithoutAStateIsAFatalError)
{
    JournalCommand* pushing = command("pushing");
    pushing->pushState(kWorkClass);
    // The plain class is used here, because the scripted one would answer any id with a WorkState.
    auto* state = new HandleResponseState(mMachine);
    state->setCommands({pushing});
    EXPECT_EQ(state->getPushClass(kWorkClass), nullptr);
    // The missing state shows only when the list is run, so the exception comes out of the push
    // and not out of setCommands. Both the exception and the log name the id 9001.
    const std::unique_ptr<Exception> thrown = catchException([&] { mMachine->pushState(state); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "couldn't get state to push! 9001");
    EXPECT_NE(mGame.generalLog().find("Couldn't get pushClass 9001"), std::string::npos);
}

// Every class id a command may ask for, with the state it gets.
TEST_F(ResponseLoopTest, EachClassIDGetsItsState)
{
    const std::vector<std::pair<int32_t, std::string>> table{
        {247, "PlayCardState"},           {250, "GetTargetState"},      {251, "ActionPlayedState"},
        {254, "MultiActionState"},        {255, "RevealState"},         {256, "ChainedActionState"},
        {258, "CustomChoiceDialogState"}, {259, "MultiPlayerState"},    {275, "AlternateMultiActionState"},
        {310, "ReshuffleState"},          {317, "CloneState"},          {318, "PickListState"},
        {330, "DiscardCardState"},        {331, "PlaySingleCardState"}, {365, "DrawCardState"},
        {372, "IntroduceCardState"},
    };
    // Used just to make states, and not pushed itself. Each state it returns belongs to the
    // caller, who frees it.
    HandleResponseState responses(mMachine);
    for (const auto& [classID, name] : table) {
        SCOPED_TRACE(classID);
        const std::unique_ptr<StateMachineState> created(responses.getPushClass(classID));
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->getClassID(), classID);
        EXPECT_EQ(created->getClassName(), name);
    }
}

// The targets drawn by the authority, or told by it, are those the commands'
// states are pushed with, on every seat.
TEST_F(ResponseLoopTest, TheRandomTargetsAreTheTargetsOfTheCommandsStatesOnEverySeat)
{
    Card* first = mGame.addCard(1);
    Card* second = mGame.addCard(2);
    // The first round draws the targets as the authority, the second is told them. Both have to
    // end with the same pair of ids.
    for (const bool authority : {true, false}) {
        SCOPED_TRACE(authority);
        mJournal.clear();
        // Reset for each round, as the pair noted by the first would otherwise let the second pass
        // without its state having run.
        TargetNotingState::mNoted = {};
        mGame.setServerMode(authority);
        ValueData candidates;
        candidates.ensureIntValueMap();
        ValueData one;
        one.ensureIntegerList();
        one.getValueAsIntegerList() = {first->getElementID()};
        ValueData other;
        other.ensureIntegerList();
        other.getValueAsIntegerList() = {second->getElementID()};
        // Each list has a single candidate, so the draw has one possible outcome and no seed is
        // needed.
        candidates.setIntValueMapEntry(kTargetPlayArea, &one);
        candidates.setIntValueMapEntry(kTarget2PlayArea, &other);
        mBottom->getEnvironment()->setRandomTargets(candidates);
        JournalCommand* pushing = command("pushing");
        pushing->pushState(kWorkClass);
        auto* state = new TargetNotingResponseState(mMachine, mJournal);
        state->setCommands({pushing});
        StackBalance balance(*mMachine);
        mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->pushState(state);
        if (!authority) {
            // Without the authority the state is still waiting after the push, and this message
            // sets it going.
            ValueData told;
            told.ensureIntIntMap();
            told.getValueAsIntIntMap() = {{kTargetPlayArea, first->getElementID()},
                                          {kTarget2PlayArea, second->getElementID()}};
            EXPECT_TRUE(mMachine->stateSpecificMessage(2, &told, nullptr));
        }
        EXPECT_EQ(TargetNotingState::mNoted, std::make_pair(first->getElementID(), second->getElementID()));
        EXPECT_EQ(mJournal, (Journal{"work 9001 for 1", "delete pushing", "restore bottom 0"}));
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        // Clears the message the authority queued for the seats in the first round before the
        // client's round begins.
        mGame.discardOutgoingCommands(0);
    }
}
