/*
 * Each test drives a play window that lies on top of a state machine, by sending the machine the
 * inputs a player makes: clicks, drags, menu choices and button presses. An accepted play puts a
 * recorded resolution above the window, which the test ends by hand with finish, so that control
 * falls back to the window. The window remembers that something was played, and Done reads that
 * memory to decide whether to ask for confirmation. The outcome is read from the current state,
 * the play map, the log and the queues of texts and sent buttons, which are emptied beforehand
 * where earlier entries would disturb the comparison.
 */
#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/state/playcardstate.h"
#include "common/state/playwindowfixture.h"
#include "common/state/storedstate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class PlayCardWindowTest : public PlayWindowTest
{
protected:
    void SetUp() override
    {
        // This override replaces the base's set-up, so it has to be called by hand before the
        // window is pushed.
        PlayWindowTest::SetUp();
        mWindow = new PlayCardState(mMachine);
        mMachine->pushState(mWindow);
        // Drops the texts queued so far, so that a test which expects no text, or exactly one,
        // sees only what its own input caused.
        takeTexts();
    }

    // Whether the window is current with nothing above it.
    bool windowIsCurrent() const { return mMachine->getCurrentState() == mWindow; }

    // Valid only while the window is on the stack. Tests that close the window compare the current
    // state with mBottom and do not touch this pointer afterwards.
    PlayCardState* mWindow = nullptr;
};

} // namespace

TEST_F(PlayCardWindowTest, AClickedCardWithOneValidActionIsResolvedAboveTheOpenWindow)
{
    StackBalance balance(*mMachine);
    EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
    RecordedResolution* played = resolution();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->mPlayMap->getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(played->mPlayMap->getIntegerValue(kCardPlayedReturn), mInHand->getElementID());
    EXPECT_EQ(played->mPlayMap->getIntegerValue(kActionReturn), 40);
    EXPECT_FALSE(played->mPlayMap->hasKey(kIgnorePlayerReturn));
    EXPECT_TRUE(mWindow->isActionPlayed());
    // Each action was tested for the sender, with the card as origin.
    ASSERT_EQ(mInHand->mPlayabilityQuestions.size(), 2u);
    for (const CardQuestion& question : mInHand->mPlayabilityQuestions) {
        EXPECT_EQ(question.originID, mInHand->getElementID());
        EXPECT_EQ(question.playerID, 1);
        EXPECT_TRUE(question.testingPreconditions);
        EXPECT_FALSE(question.withEnterState);
    }
    // Action 41 is asked about although 40 is the one played: the window has to know whether a
    // second action is valid before it may play without a menu.
    EXPECT_EQ(mInHand->mPlayabilityQuestions[1].actionID, 41);

    // The window takes the result and stays open.
    played->finish(true);
    EXPECT_TRUE(windowIsCurrent());
    EXPECT_TRUE(mWindow->isActionPlayed());
    EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
    // The resolution of the second play ends with false this time. That it exists at all shows
    // that the window accepts a further card after a finished play.
    resolution()->finish(false);
    EXPECT_EQ(mMachine->mResolutionsMade, 2);
}

TEST_F(PlayCardWindowTest, ClickedCardsThatCannotBePlayedAreRefused)
{
    // This card lies in the same hand as the playable one but has no playable action left, so only
    // the missing action can be the cause of its refusal.
    ScriptedPlayCard* unplayable = addScriptedCard(hand(1));
    unplayable->mPlayable.clear();
    // Each row breaks one condition of a click. A null log line means that no particular message
    // is expected for that row. The hand itself serves as an element that has a valid id but is no
    // card.
    const struct {
        const char* name;
        int32_t playerID;
        int32_t cardID;
        const char* logLine;
    } cases[] = {
        {"another player", 2, mInHand->getElementID(), "Got an cardPlayed from 2 instead of 1."},
        {"an unknown element", 1, 999, nullptr},
        {"an element that is no card", 1, hand(1)->getElementID(), nullptr},
        {"a card in play", 1, mInPlay->getElementID(), nullptr},
        {"a card without a valid action", 1, unplayable->getElementID(), nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        EXPECT_FALSE(mMachine->cardPlayed(testCase.playerID, testCase.cardID));
        EXPECT_TRUE(windowIsCurrent());
        EXPECT_FALSE(mWindow->isActionPlayed());
        EXPECT_TRUE(takeTexts().empty());
        if (testCase.logLine) {
            EXPECT_TRUE(logHas(testCase.logLine));
        }
    }
    // A card in play is refused without testing its actions.
    EXPECT_TRUE(mInPlay->mPlayabilityQuestions.empty());
}

TEST_F(PlayCardWindowTest, ACardWithSeveralValidActionsAsksForTheMenu)
{
    // With a second playable action the click has no single meaning, so the window may not choose
    // one itself.
    mInHand->mPlayable.insert(mActions[1]);
    StackBalance balance(*mMachine);
    // The result is true although nothing is played: it says that the input was accepted, not that
    // a card was played. The checks below tell the two apart.
    EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
    EXPECT_TRUE(windowIsCurrent());
    EXPECT_FALSE(mWindow->isActionPlayed());
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{
                               "This card has more than 1 valid action, right-click to select which action to take."}));
}

TEST_F(PlayCardWindowTest, DraggingACardFromAnywhereNamesItsDropTargetsWithoutPlaying)
{
    // The dragged card is the one in play, which a click would refuse. Looking for drop targets
    // does not depend on the card being in hand.
    mInPlay->mDropTargets = {mInHand, mInPlay};
    StackBalance balance(*mMachine);
    // The list starts with an entry of its own to show that targets are appended: 7 stays in front
    // and the two card ids follow it.
    IntegerList targets{7};
    EXPECT_TRUE(mMachine->beginCardPlayed(1, mInPlay->getElementID(), targets));
    EXPECT_EQ(targets, (IntegerList{7, mInHand->getElementID(), mInPlay->getElementID()}));
    // A single question, for action 40: the drag looks for targets of that action and asks nothing
    // about 41.
    ASSERT_EQ(mInPlay->mTargetQuestions.size(), 1u);
    EXPECT_EQ(mInPlay->mTargetQuestions[0].actionID, 40);
    EXPECT_EQ(mInPlay->mTargetQuestions[0].originID, mInPlay->getElementID());
    EXPECT_EQ(mInPlay->mTargetQuestions[0].playerID, 1);
    EXPECT_TRUE(windowIsCurrent());
    EXPECT_FALSE(mWindow->isActionPlayed());

    // A separate empty list, so that a target added before the sender is checked would show.
    IntegerList refused;
    EXPECT_FALSE(mMachine->beginCardPlayed(2, mInPlay->getElementID(), refused));
    EXPECT_TRUE(refused.empty());
    EXPECT_TRUE(logHas("Got an beginCardPlayed from 2 instead of 1."));
}

TEST_F(PlayCardWindowTest, AnActionChosenFromTheMenuIsPlayedUnlessItIsTheMainActionOutOfHand)
{
    {
        // Action 40 is the main action, and the card is in play, so this choice fails on the hand
        // rule alone. The player gets a text and the log its own line.
        StackBalance balance(*mMachine);
        EXPECT_FALSE(mMachine->actionPlayed(1, mInPlay->getElementID(), 40));
        EXPECT_EQ(takeTexts(), (std::vector<std::string>{"You may only play cards out of hand."}));
        EXPECT_TRUE(logHas("tried to play card not in hand!"));
        EXPECT_FALSE(mWindow->isActionPlayed());
    }
    // The two allowed counterparts of the refusal above: the same card in play with action 41, and
    // the same action 40 with a card in hand.
    const struct {
        ScriptedPlayCard* card;
        int32_t actionID;
    } plays[] = {{mInPlay, 41}, {mInHand, 40}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.actionID);
        StackBalance balance(*mMachine);
        EXPECT_TRUE(mMachine->actionPlayed(1, play.card->getElementID(), play.actionID));
        ASSERT_NE(resolution(), nullptr);
        EXPECT_EQ(resolution()->mPlayMap->getIntegerValue(kCardPlayedReturn), play.card->getElementID());
        EXPECT_EQ(resolution()->mPlayMap->getIntegerValue(kActionReturn), play.actionID);
        EXPECT_TRUE(mWindow->isActionPlayed());
        // The resolution must be finished within the loop, because the next menu choice is meant
        // for the window and not for a state above it.
        resolution()->finish(true);
    }
    EXPECT_TRUE(logHas("PlayCardState::actionPlayed (1," + std::to_string(mInHand->getElementID()) + ",40)"));
}

TEST_F(PlayCardWindowTest, MenuChoicesThatNameNoCardOrComeFromAnotherPlayerAreRefused)
{
    const struct {
        int32_t playerID;
        int32_t cardID;
        std::string logLine;
    } cases[] = {
        {2, mInHand->getElementID(), "Got an actionPlayed from 2 instead of 1."},
        {1, 999, "couldn't get element from id 999!"},
        {1, hand(1)->getElementID(), "couldn't get card from element " + std::to_string(hand(1)->getElementID())},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.logLine);
        StackBalance balance(*mMachine);
        // Action 41 may be played from outside the hand, as the test before shows, so the hand
        // rule cannot be what refuses these choices.
        EXPECT_FALSE(mMachine->actionPlayed(testCase.playerID, testCase.cardID, 41));
        EXPECT_TRUE(windowIsCurrent());
        EXPECT_TRUE(logHas(testCase.logLine));
    }
}

TEST_F(PlayCardWindowTest, AnActionNobodyKnowsIsAFatalError)
{
    StackBalance balance(*mMachine);
    try {
        // Player and card are both valid here, so the lookup gets as far as the action, and only
        // the id 77 is unknown.
        mMachine->actionPlayed(1, mInHand->getElementID(), 77);
        FAIL() << "no error";
    } catch (Exception* e) {
        // The exception is thrown as a pointer, so the catcher has to delete it.
        std::unique_ptr<Exception> owned(e);
        EXPECT_NE(owned->getErrorMsg().find("PlayCardState::actionPlayed couldn't get action: " +
                                            std::to_string(mInHand->getElementID()) + ", 77"),
                  std::string::npos)
            << owned->getErrorMsg();
    }
    // The flag is still off after the error, so a failed lookup does not count as a play and
    // cannot suppress the question at Done.
    EXPECT_FALSE(mWindow->isActionPlayed());
}

// Done ends the window at once unless nothing was played while something is
// still playable: then "Are you sure?" is asked once.
enum class DoneSetting { kNothingPlayable, kAuthority, kAfterPlay, kAfterNo };

class DoneAtOnceTest : public PlayCardWindowTest, public ::testing::WithParamInterface<DoneSetting>
{
};

TEST_P(DoneAtOnceTest, DoneEndsTheWindowAndTellsTheOtherSeats)
{
    // In three of the four settings a card is still playable, which alone would bring up the
    // question. What ends the window at once there must be the setting itself.
    if (GetParam() != DoneSetting::kNothingPlayable)
        mGame.mActiveCards[1] = {mInHand};
    if (GetParam() == DoneSetting::kAuthority)
        mGame.setServerMode(true);
    if (GetParam() == DoneSetting::kAfterPlay) {
        EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
        resolution()->finish(true);
    }
    // Button 1 opens the question and button 2 answers no. The next Done is then not questioned
    // again.
    if (GetParam() == DoneSetting::kAfterNo) {
        EXPECT_TRUE(mMachine->buttonPressed(1, 1));
        EXPECT_TRUE(mMachine->buttonPressed(1, 2));
        EXPECT_FALSE(mWindow->isConfirming());
    }
    // Presses made while preparing the setting are dropped, so that the list below holds only what
    // the last Done sent.
    takeSentButtons();
    const StackDepths before = StackDepths::of(*mMachine);
    EXPECT_TRUE(mMachine->buttonPressedWithString(1, 1, "done"));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    const StackDepths after = StackDepths::of(*mMachine);
    // Closing the window takes exactly one state and one environment off the stacks, while the
    // return value maps are as deep as before.
    EXPECT_EQ(after.states + 1, before.states);
    EXPECT_EQ(after.environments + 1, before.environments);
    EXPECT_EQ(after.returnValueMaps, before.returnValueMaps);
    EXPECT_EQ(takeSentButtons(), (std::vector<std::string>{"1:1"}));
}

INSTANTIATE_TEST_SUITE_P(Settings, DoneAtOnceTest,
                         ::testing::Values(DoneSetting::kNothingPlayable, DoneSetting::kAuthority,
                                           DoneSetting::kAfterPlay, DoneSetting::kAfterNo));

TEST_F(PlayCardWindowTest, DoneWithNothingPlayedIsConfirmedOnce)
{
    // One playable card and no play so far: together these make Done ask first.
    mGame.mActiveCards[1] = {mInHand};
    {
        StackBalance balance(*mMachine);
        // "yes" is no answer before the question.
        EXPECT_TRUE(mMachine->buttonPressedWithString(1, 1, "yes"));
        EXPECT_FALSE(mWindow->isConfirming());
        mGame.generalLog(true);
        // Button 1 means Done here, and the window answers by asking instead of closing.
        EXPECT_TRUE(mMachine->buttonPressed(1, 1));
        EXPECT_TRUE(mWindow->isConfirming());
        EXPECT_TRUE(logHas("Setting PhaseDialog for player: 1: , Are you sure?, YES, NO"));
        // Other buttons and another player's press leave the question open.
        EXPECT_TRUE(mMachine->buttonPressed(1, 3));
        // A press by the wrong player returns false, whereas the unused button 3 from the right
        // player returned true.
        EXPECT_FALSE(mMachine->buttonPressed(2, 1));
        EXPECT_TRUE(logHas("Got an buttonPressed from 2 instead of 1."));
        EXPECT_TRUE(mWindow->isConfirming());
        EXPECT_TRUE(windowIsCurrent());
        // The other seats hear nothing while the question is open; the button goes out only once
        // the window really ends.
        EXPECT_TRUE(takeSentButtons().empty());
    }
    // While the question is open, button 1 means yes. The same number meant Done before, so its
    // effect depends on isConfirming.
    EXPECT_TRUE(mMachine->buttonPressedWithString(1, 1, "yes"));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(takeSentButtons(), (std::vector<std::string>{"1:1"}));
}

TEST_F(PlayCardWindowTest, AnEffectThatEndsThePhaseClosesTheWindowWithoutDone)
{
    const StackDepths before = StackDepths::of(*mMachine);
    EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
    // The flag is set while the resolution still lies above the window. The window acts on it when
    // finish hands control back.
    mTurn->setEndPhase(true);
    takeSentButtons();
    resolution()->finish(true);
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    // The window clears the flag as it closes, so one request ends one phase and does not reach
    // into the next.
    EXPECT_FALSE(mTurn->isEndPhase());
    EXPECT_TRUE(takeSentButtons().empty());
    EXPECT_EQ(StackDepths::of(*mMachine).returnValueMaps, before.returnValueMaps);
}

TEST_F(PlayCardWindowTest, ARefusedRemoteInputIsReportedAsAnError)
{
    // This goes through the game instead of the machine, because it is the game that turns the
    // window's false into an entry in the error log.
    EXPECT_FALSE(mGame.cardPlayed(2, mInHand->getElementID(), true, false));
    EXPECT_TRUE(logHas("Got an cardPlayed from 2 instead of 1."));
    EXPECT_NE(mLogs.read("hv_error.log").find("cardPlayed returned false! playerid: 2"), std::string::npos);
}

TEST_F(PlayCardWindowTest, TheWindowStoresItsTwoFlagsAfterTheBasePart)
{
    // A finished play leaves the first flag set and the second clear. The two bytes differ, so a
    // swapped order would show.
    EXPECT_TRUE(mMachine->cardPlayed(1, mInHand->getElementID()));
    resolution()->finish(true);
    BinaryStream base;
    // The qualified call bypasses the override and writes only the base part, yet with the class
    // id of the real object in its headers.
    mWindow->CancellableStateMachineState::convertComponentToData(base);
    const std::vector<uint8_t> baseBytes = bytesOf(base);
    // Class 247, version 2, under every header.
    ASSERT_GE(baseBytes.size(), 9u);
    EXPECT_EQ((std::vector<uint8_t>{baseBytes.begin(), baseBytes.begin() + 6}),
              (std::vector<uint8_t>{0x27, 0x0F, 0x02, 0x27, 0x0F, 0x02}));
    // The archive is built from the outside in: the window's own header, the whole base part, then
    // the played flag 0x01 and the confirming flag 0x00.
    std::vector<uint8_t> expected{0x27, 0x0F, 0x02};
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    expected.insert(expected.end(), {0x01, 0x00});
    EXPECT_EQ(archiveBytes(*mWindow), expected);

    // Read back: any non-zero flag is set; a stream cut short fails.
    expected.back() = 0x05;
    // The second stream lacks only its last byte, the confirming flag, so everything before it can
    // still be read and the failure comes from the end.
    const struct {
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {{expected, true}, {{expected.begin(), expected.end() - 1}, false}};
    for (const auto& testCase : cases) {
        bool read = false;
        const std::unique_ptr<PlayCardState> restored =
            readStoredState<PlayCardState>(mMachine, PlayCardState::kClassID, testCase.bytes, read);
        EXPECT_EQ(read, testCase.read);
        // The restored state is looked at only after a successful read. Its confirming flag came
        // from the byte 0x05.
        if (testCase.read) {
            EXPECT_TRUE(restored->isActionPlayed());
            EXPECT_TRUE(restored->isConfirming());
        }
    }
}
