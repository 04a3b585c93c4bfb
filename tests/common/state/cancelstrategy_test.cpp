/*
 * Checks how a cancellable play state deals with the state below it on the stack: the cancel
 * strategy it hands down on finishing, and the questions and dialogs it passes on while it runs. A
 * table pairs each question with the text a stub state should give back; one test asks them
 * through two stacked play states, another asks a lone state and expects an assertion. The rest
 * cover finishing with nothing below and the environment a play state creates. Cases that need an
 * empty stack build their own machine, because the fixture's already holds mBottom.
 */
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A phase-like state that answers the questions passed down to it with
// numbers of its own and notes each dialog it is asked to show.
class AnsweringState : public StateMachineState
{
public:
    static constexpr int32_t kActionCard = 501;

    explicit AnsweringState(StateMachine* machine) : StateMachineState(machine) { setStateName("AnsweringState"); }

    // True for 7 alone, so a "1" coming back shows that the player ID travelled down unchanged.
    bool isInputFromActivePlayer(int32_t playerID) override { return playerID == 7; }
    void refreshPhaseDialog() override { mShown.push_back("refresh"); }
    // The phase name is not noted. The other arguments are joined in order, so 2, "D", "1", "2"
    // and "W" give "show 2 D 12W".
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
        mShown.push_back("show " + std::to_string(playerID) + " " + dialogText + " " + button1 + button2 + waitText);
    }
    void showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName,
                                         const std::string& dialogText, const std::string& button1,
                                         const std::string& button2, const std::string& button3,
                                         const std::string& waitText) override
    {
        mShown.push_back("show3 " + std::to_string(playerID) + " " + dialogText + " " + button1 + button2 + button3 +
                         waitText);
    }
    // The three getters answer 501, 502 and 503, so a question passed to the wrong one shows in
    // the number.
    int32_t getCurrentActionCardID() override { return kActionCard; }
    int32_t getCurrentActionPlayerID() override { return kActionCard + 1; }
    int32_t getCurrentActionID() override { return kActionCard + 2; }
    bool shouldDoExpireEvent() override { return false; }

    std::vector<std::string> mShown;
};

class CancelStrategyTest : public PlayStateTest
{
protected:
    CancellableStateMachineState* pushPlayState()
    {
        auto* state = new CancellableStateMachineState(mMachine);
        mMachine->pushState(state);
        return state;
    }
};

// One question a play state passes down, as text: what the state answered
// or was asked to show.
struct Forwarded
{
    const char* name;
    // Calls that return nothing yield an empty string here, and their answer is then read from the
    // stub's mShown.
    std::function<std::string(CancellableStateMachineState&)> ask;
    std::string answer;
};

const std::vector<Forwarded>& forwardedQuestions()
{
    // Built on the first call and shared by reference afterwards. The bool answers become "1" or
    // "0" through std::to_string.
    static const std::vector<Forwarded> questions{
        {"active player", [](CancellableStateMachineState& s) { return std::to_string(s.isInputFromActivePlayer(7)); },
         "1"},
        {"action card", [](CancellableStateMachineState& s) { return std::to_string(s.getCurrentActionCardID()); },
         "501"},
        {"action player",
         [](CancellableStateMachineState& s) { return std::to_string(s.getCurrentActionPlayerID()); }, "502"},
        {"action", [](CancellableStateMachineState& s) { return std::to_string(s.getCurrentActionID()); }, "503"},
        {"expire event", [](CancellableStateMachineState& s) { return std::to_string(s.shouldDoExpireEvent()); },
         "0"},
        {"refresh",
         [](CancellableStateMachineState& s) {
             s.refreshPhaseDialog();
             return std::string();
         },
         "refresh"},
        {"show",
         [](CancellableStateMachineState& s) {
             s.showPhaseDialog(2, "P", "D", "1", "2", "W");
             return std::string();
         },
         "show 2 D 12W"},
        {"show three",
         [](CancellableStateMachineState& s) {
             s.showPhaseDialogWithThreeButtons(2, "P", "D", "1", "2", "3", "W");
             return std::string();
         },
         "show3 2 D 123W"},
    };
    return questions;
}

} // namespace

TEST_F(CancelStrategyTest, FinishingHandsStrategiesTwoToFourToTheStateBelowBeforeItResumes)
{
    // Each pair is the strategy set and the one the state below should hold: 0 and 1 are not
    // handed down, so it keeps its 0.
    const std::vector<std::pair<int32_t, int32_t>> handedDown{{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}};
    for (const auto& [strategy, received] : handedDown) {
        SCOPED_TRACE(strategy);
        mJournal.clear();
        // mBottom stays on the stack through all rounds; starting from 0 ties the value in the
        // journal to this round's finish.
        mBottom->setCancelStrategy(0);
        StackBalance balance(*mMachine);
        CancellableStateMachineState* state = pushPlayState();
        state->setCancelStrategy(strategy);
        EXPECT_TRUE(state->finishState());
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        // The entry records the strategy mBottom holds while it is restored. With 3 it must read
        // "restore bottom 3"; handing it over after the restore would leave a 0 there.
        EXPECT_EQ(mJournal, (Journal{"restore bottom " + std::to_string(received)}));
    }
}

TEST_F(CancelStrategyTest, AStateWithNothingBelowStillPops)
{
    StateMachine machine;
    machine.setGame(&mGame);
    auto* state = new CancellableStateMachineState(&machine);
    machine.pushState(state);
    // 2 is a strategy that would be handed down, so finishing has to cope with having no receiver.
    state->setCancelStrategy(2);
    EXPECT_TRUE(state->finishState());
    EXPECT_EQ(machine.getCurrentState(), nullptr);
}

TEST_F(CancelStrategyTest, NestedPlayStatesAskTheStateBelowThemAndRefuseButtonsQuietly)
{
    // Questions asked of the top state have to pass through a second play state before they reach
    // this one.
    auto* answering = new AnsweringState(mMachine);
    mMachine->pushState(answering);
    pushPlayState();
    CancellableStateMachineState* top = pushPlayState();
    for (const Forwarded& question : forwardedQuestions()) {
        SCOPED_TRACE(question.name);
        // Leaves the current question's note at the front of the list.
        answering->mShown.clear();
        const std::string answer = question.ask(*top);
        // An empty answer with nothing noted stays empty and fails, since each expected text is
        // non-empty.
        EXPECT_EQ(answer.empty() && !answering->mShown.empty() ? answering->mShown.front() : answer, question.answer);
    }
    answering->mShown.clear();
    EXPECT_FALSE(top->buttonPressed(1, 1));
    EXPECT_FALSE(top->buttonPressedWithString(1, 1, "done"));
    EXPECT_TRUE(answering->mShown.empty());
}

TEST_F(CancelStrategyTest, AQuestionForTheStateBelowWithoutOneFails)
{
    StateMachine machine;
    machine.setGame(&mGame);
    auto* lone = new CancellableStateMachineState(&machine);
    machine.pushState(lone);
    for (const Forwarded& question : forwardedQuestions()) {
        SCOPED_TRACE(question.name);
        // The dialog calls are included: each question needs a state below, whether or not it
        // returns a value.
        EXPECT_HV_ASSERT(question.ask(*lone), "mPreviousState");
    }
}

TEST_F(CancelStrategyTest, APlayStateEnvironmentCopiesTheCurrentOne)
{
    mBottom->getEnvironment()->setCustomNumber(17);
    CancellableStateMachineState* state = pushPlayState();
    // Counted after the push, so the difference of one belongs to createEnvironment alone.
    const size_t environments = mMachine->getEnvironmentCount();
    EXPECT_TRUE(state->createEnvironment());
    EvaluationEnvironment* created = state->getEnvironment();
    EXPECT_EQ(mMachine->getEnvironmentCount(), environments + 1);
    EXPECT_EQ(mMachine->getCurrentEnvironment(), created);
    // A separate object that still carries the 17 set on mBottom's environment.
    EXPECT_NE(created, mBottom->getEnvironment());
    EXPECT_EQ(created->getGame(), &mGame);
    EXPECT_EQ(created->getCustomNumber(), 17);
    // Takes the environment made by hand off the machine's stack again; the play state itself
    // stays on it.
    mMachine->popEnvironment();

    // With no environment to copy it starts empty.
    StateMachine machine;
    machine.setGame(&mGame);
    auto* lone = new CancellableStateMachineState(&machine);
    machine.pushState(lone);
    EXPECT_TRUE(lone->createEnvironment());
    EXPECT_EQ(lone->getEnvironment()->getGame(), &mGame);
    // Asks for the key instead of the number, which tells a value that was never set from a stored
    // 0.
    EXPECT_FALSE(lone->getEnvironment()->hasKey(kCustomNumberKey));
}
