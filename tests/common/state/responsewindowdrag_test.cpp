/*
 * Drags a card while a DoublePassState window is the current state and checks that beginCardPlayed
 * only answers with drop targets. The tests read the returned flag, the target list, the questions
 * recorded by the scripted cards and the texts shown. SetUp pushes the window and then drains the
 * texts, so a later takeTexts() holds only what the drag caused. Each drag must leave the window
 * current and make no resolution.
 */
#include "common/state/doublepassstate.h"
#include "common/state/playwindowfixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A response window above the phase, on a seat that waits for the
// authority's word on player 1.
class ResponseWindowDragTest : public PlayWindowTest
{
protected:
    void SetUp() override
    {
        PlayWindowTest::SetUp();
        mWindow = new DoublePassState(mMachine);
        mMachine->pushState(mWindow);
        takeTexts();
    }

    bool windowIsCurrent() const { return mMachine->getCurrentState() == mWindow; }

    // Handed to the machine by pushState, and kept here for comparing with the current state.
    DoublePassState* mWindow = nullptr;
};

} // namespace

// The drag only names where the card may go: nothing is played, and the
// window still waits as before.
TEST_F(ResponseWindowDragTest, ACardDraggedToRespondNamesTheDropTargetsOfItsOneAction)
{
    ASSERT_EQ(mWindow->getWindowState(), DoublePassState::kAwaitingAuthorityWindow);
    // Two targets, so that the comparison below also fixes their order.
    mInPlay->mDropTargets = {mInHand, mInPlay};
    StackBalance balance(*mMachine);
    IntegerList targets;
    EXPECT_TRUE(mMachine->beginCardPlayed(1, mInPlay->getElementID(), targets));
    EXPECT_EQ(targets, (IntegerList{mInHand->getElementID(), mInPlay->getElementID()}));
    // The card is asked for targets once, for its playable action alone, with itself as the
    // origin.
    ASSERT_EQ(mInPlay->mTargetQuestions.size(), 1u);
    EXPECT_EQ(mInPlay->mTargetQuestions[0].actionID, 40);
    EXPECT_EQ(mInPlay->mTargetQuestions[0].originID, mInPlay->getElementID());
    EXPECT_EQ(mInPlay->mTargetQuestions[0].playerID, 1);
    // Each action was tested for the dragging player.
    ASSERT_EQ(mInPlay->mPlayabilityQuestions.size(), 2u);
    for (const CardQuestion& question : mInPlay->mPlayabilityQuestions) {
        EXPECT_EQ(question.playerID, 1);
        EXPECT_TRUE(question.testingPreconditions);
        EXPECT_FALSE(question.withEnterState);
    }
    EXPECT_TRUE(windowIsCurrent());
    EXPECT_EQ(mMachine->mResolutionsMade, 0);
    EXPECT_EQ(mWindow->getWindowState(), DoublePassState::kAwaitingAuthorityWindow);
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(ResponseWindowDragTest, ADragWithoutOneActionToPlayGivesNoTargets)
{
    ScriptedPlayCard* unplayable = addScriptedCard(hand(1));
    unplayable->mPlayable.clear();
    ScriptedPlayCard* twoActions = addScriptedCard(hand(1));
    twoActions->mPlayable = {mActions[0], mActions[1]};
    // Both cards could name a target, so an empty list must come from the number of playable
    // actions.
    for (ScriptedPlayCard* card : {unplayable, twoActions})
        card->mDropTargets = {mInHand};
    // The result does not say whether there are targets: two playable actions give true, an empty
    // list and a text, while none gives false and a log line.
    const struct {
        const char* name;
        int32_t playerID;
        int32_t cardID;
        bool result;
        std::vector<std::string> texts;
        const char* logLine;
    } cases[] = {
        {"an unknown element", 1, 999, false, {}, nullptr},
        {"an element that is no card", 1, hand(1)->getElementID(), false, {}, nullptr},
        {"an unknown player", 9, mInHand->getElementID(), false, {}, nullptr},
        {"a card without a playable action", 1, unplayable->getElementID(), false, {}, "defaultActon is NULL!"},
        {"a card with two playable actions",
         1,
         twoActions->getElementID(),
         true,
         {"This card has more than 1 valid action, right-click to select which action to take."},
         nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Starts the log afresh, so a line found below belongs to this case.
        mGame.generalLog(true);
        StackBalance balance(*mMachine);
        IntegerList targets;
        EXPECT_EQ(mMachine->beginCardPlayed(testCase.playerID, testCase.cardID, targets), testCase.result);
        EXPECT_TRUE(targets.empty());
        EXPECT_TRUE(windowIsCurrent());
        EXPECT_EQ(takeTexts(), testCase.texts);
        if (testCase.logLine) {
            EXPECT_TRUE(logHas(testCase.logLine)) << mGame.generalLog();
        }
    }
    // The drag stopped before any of these cards was asked for drop targets.
    EXPECT_TRUE(mInHand->mTargetQuestions.empty());
    EXPECT_TRUE(unplayable->mTargetQuestions.empty());
    EXPECT_TRUE(twoActions->mTargetQuestions.empty());
    EXPECT_EQ(mMachine->mResolutionsMade, 0);
}
