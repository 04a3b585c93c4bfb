/*
 * Drives the window that lets one player play one listed card. A test pushes a map with the player
 * and card ids, then the state, which takes both from the map; input then goes through the
 * machine's calls, and results are read from the current state, the stack depths and the log. The
 * window under test hands out a recording resolution, so a test can inspect the map given to the
 * play and decide itself when the play finishes. Separate tests cover refused input, hints, the
 * assertions on entry, the stored bytes and creation by class id.
 */
#include "common/all/binarystream.h"
#include "common/all/exception.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/playwindowfixture.h"
#include "common/state/storedstate.h"
#include "testsupport/loglines.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The window with recorded resolutions in place of plain ones.
class RecordingSingleCardWindow : public PlaySingleCardState
{
public:
    using PlaySingleCardState::PlaySingleCardState;
    // The qualified call goes past the override below, so it makes the base's own resolution even
    // while recording is on.
    StateMachineState* createPlainResolutionState() { return PlaySingleCardState::createResolutionState(); }

    // Read each time a resolution is made, not at construction, so it can still be switched after
    // the window has opened.
    bool mRecordResolutions = true;

protected:
    StateMachineState* createResolutionState() override
    {
        return mRecordResolutions ? new RecordedResolution(mMachine) : PlaySingleCardState::createResolutionState();
    }
};

class SingleCardWindowTest : public PlayWindowTest
{
protected:
    // Pushes the window for the card, as a command does.
    void openWindow(int32_t cardID)
    {
        // The map must lie on the stack before the state is pushed, since the window looks for
        // both keys as it enters. The window also consumes it: after a cancelled window the depths
        // equal those from before this call.
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, cardID);
        mMachine->pushReturnValueMap(map);
        mWindow = new RecordingSingleCardWindow(mMachine);
        mMachine->pushState(mWindow);
    }

    // Set by each openWindow and not reset when the window ends, so it is good only while that
    // window is on the stack.
    RecordingSingleCardWindow* mWindow = nullptr;
};

} // namespace

TEST_F(SingleCardWindowTest, TheListedCardIsPlayedOnceAndTheWindowEndsWithTheResolution)
{
    const struct {
        const char* name;
        bool clicked;
    } cases[] = {{"clicked", true}, {"chosen from the menu", false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Taken before the opening map and the window are pushed, so the comparison at the end
        // covers both.
        const StackDepths before = StackDepths::of(*mMachine);
        openWindow(mInHand->getElementID());
        EXPECT_EQ(mWindow->getValidCardIDs(), (std::vector<int32_t>{mInHand->getElementID()}));
        // A click names no action and the map ends up with 40, while the menu's 41 comes through
        // as given.
        EXPECT_TRUE(testCase.clicked ? mMachine->cardPlayed(1, mInHand->getElementID())
                                     : mMachine->actionPlayed(1, mInHand->getElementID(), 41));
        RecordedResolution* played = resolution();
        ASSERT_NE(played, nullptr);
        const ReturnValueMap& map = *played->mPlayMap;
        EXPECT_EQ(map.getIntegerValue(kPlayerReturn), 1);
        EXPECT_EQ(map.getIntegerValue(kCardPlayedReturn), mInHand->getElementID());
        EXPECT_EQ(map.getIntegerValue(kActionReturn), testCase.clicked ? 40 : 41);
        EXPECT_TRUE(map.getBooleanValue(kClearTargetReturn));
        EXPECT_TRUE(map.getBooleanValue(kIgnorePlayerReturn));
        // This asks whether the key is present, not what it holds: only the click puts it into the
        // map. The window's environment ignores the phase in both cases.
        EXPECT_EQ(map.hasBooleanKey(kIgnorePhaseReturn), testCase.clicked);
        EXPECT_TRUE(mWindow->getEnvironment()->getIgnorePhase());
        EXPECT_TRUE(mWindow->getEnvironment()->getPlayabilityCheck());

        // The result goes to the state below with the window's end.
        played->finish(true);
        // One finish unwinds two states, the recorded resolution and the window beneath it,
        // without further input.
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        const StackDepths after = StackDepths::of(*mMachine);
        EXPECT_EQ(after.states, before.states);
        EXPECT_EQ(after.environments, before.environments);
        // Fatal on failure, because the lines below peek at this map and pop it. The one extra map
        // is the result; the opening map is already gone.
        ASSERT_EQ(after.returnValueMaps, before.returnValueMaps + 1);
        EXPECT_TRUE(mMachine->peekReturnValueMap()->getBooleanValue(kResultReturn));
        // A popped map belongs to the caller. Removing it also lets the second case start from the
        // same depth as the first.
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
    }
}

TEST_F(SingleCardWindowTest, OnlyTheActivePlayerMayPlayOnlyTheListedCard)
{
    openWindow(mInHand->getElementID());
    // Placed in the same hand after the window opened, so what rules it out is that it is not on
    // the window's list.
    ScriptedPlayCard* other = addScriptedCard(hand(1));
    const struct {
        const char* name;
        int32_t playerID;
        int32_t cardID;
        std::string logLine;
    } cases[] = {
        {"another player", 2, mInHand->getElementID(), "Got an cardPlayed from 2 instead of 1."},
        {"another card", 1, other->getElementID(), "Got a non valid target!"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Checked at the end of each pass: a refused input may neither push nor pop anything.
        StackBalance balance(*mMachine);
        // Passing true empties the log, so the expected line must come from this case's three
        // calls.
        mGame.generalLog(true);
        IntegerList targets;
        EXPECT_FALSE(mMachine->cardPlayed(testCase.playerID, testCase.cardID));
        EXPECT_FALSE(mMachine->beginCardPlayed(testCase.playerID, testCase.cardID, targets));
        EXPECT_FALSE(mMachine->actionPlayed(testCase.playerID, testCase.cardID, 40));
        EXPECT_TRUE(logHas(testCase.logLine));
        EXPECT_EQ(mMachine->getCurrentState(), mWindow);
    }
    // The menu checks the card before the player.
    mGame.generalLog(true);
    // Player and card are both wrong here, so the single refusal in the log shows which check ran
    // first.
    EXPECT_FALSE(mMachine->actionPlayed(2, other->getElementID(), 40));
    EXPECT_TRUE(logHas("Got a non valid target!"));
    EXPECT_FALSE(logHas("Got an actionPlayed from"));
}

TEST_F(SingleCardWindowTest, DoneOrPassEndsTheWindowWithoutAPlay)
{
    // A null text selects the press without a string. Button 1 ends the window with no text,
    // "pass" or "done"; another text or another button leaves it open.
    const struct {
        int32_t buttonID;
        const char* text;
        bool ends;
    } cases[] = {
        {1, nullptr, true}, {1, "pass", true}, {1, "done", true}, {1, "yes", false}, {2, nullptr, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.buttonID) + (testCase.text ? testCase.text : ""));
        const StackDepths before = StackDepths::of(*mMachine);
        openWindow(mInHand->getElementID());
        // Drops the buttons sent while the window opened, so the later comparison sees only what
        // the press caused.
        takeSentButtons();
        // The press is answered with true even when it changes nothing, so only the current state
        // tells the cases apart.
        EXPECT_TRUE(testCase.text ? mMachine->buttonPressedWithString(1, testCase.buttonID, testCase.text)
                                  : mMachine->buttonPressed(1, testCase.buttonID));
        EXPECT_EQ(mMachine->getCurrentState() == mBottom, testCase.ends);
        EXPECT_EQ(takeSentButtons(), testCase.ends ? std::vector<std::string>{"1:1"} : std::vector<std::string>{});
        // A window that stayed open must still refuse the other player, even for the button that
        // would end it. It is then closed with donePushed so that the depth check below holds for
        // these cases too.
        if (!testCase.ends) {
            EXPECT_FALSE(mMachine->buttonPressed(2, 1));
            EXPECT_TRUE(logHas("Got an buttonPressed from 2 instead of 1."));
            mMachine->donePushed(1);
        }
        EXPECT_EQ(StackDepths::of(*mMachine), before);
        EXPECT_EQ(mMachine->mResolutionsMade, 0);
    }
}

TEST_F(SingleCardWindowTest, OnlyThisClientsPlayerIsHintedOutsideTheAuthority)
{
    openWindow(mInHand->getElementID());
    // The same open window serves both cases: outside server mode only player 1 is collected, in
    // server mode both players, in id order.
    const struct {
        bool serverMode;
        std::vector<int32_t> hinted;
    } cases[] = {{false, {1}}, {true, {1, 2}}};
    for (const auto& testCase : cases) {
        mGame.setServerMode(testCase.serverMode);
        std::vector<Player*> players;
        mGame.collectPlayersWithHints(players);
        std::vector<int32_t> ids;
        for (const Player* player : players)
            ids.push_back(player->getPlayerID());
        EXPECT_EQ(ids, testCase.hinted) << testCase.serverMode;
    }
    EXPECT_TRUE(logHas("PlaySingleCardState::updateHints hinting: 1 cards"));
}

TEST_F(SingleCardWindowTest, AWindowPushedWithoutItsCardFailsItsAssertion)
{
    // The expressions are the texts of the failed conditions, in the order the window checks them:
    // the map itself, then the player key, then the card key.
    const struct {
        const char* expression;
        bool withPlayer;
        bool withCard;
        bool withMap;
    } cases[] = {
        {"returnValueMap", false, false, false},
        {"returnValueMap->hasIntegerKey(kPlayerReturn)", false, true, true},
        {"returnValueMap->hasIntegerKey(kCardPlayedReturn)", true, false, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        if (testCase.withMap) {
            auto* map = new ReturnValueMap;
            if (testCase.withPlayer)
                map->setIntegerValue(kPlayerReturn, 1);
            if (testCase.withCard)
                map->setIntegerValue(kCardPlayedReturn, mInHand->getElementID());
            mMachine->pushReturnValueMap(map);
        }
        try {
            mMachine->pushState(new PlaySingleCardState(mMachine));
            ADD_FAILURE() << "no assertion";
        } catch (Exception* e) {
            // The exception is thrown as a pointer, so whoever catches it has to delete it.
            std::unique_ptr<Exception> owned(e);
            EXPECT_EQ(owned->getExpression(), testCase.expression);
        }
        // The state is already on the stack when its entry throws. Discarding takes it off without
        // restoring the state below.
        mMachine->discardTopState();
    }
}

TEST_F(SingleCardWindowTest, APlainResolutionStateTakesThePlay)
{
    openWindow(mInHand->getElementID());
    // The state is made but not pushed, so the test owns it.
    std::unique_ptr<StateMachineState> made(mWindow->createPlainResolutionState());
    ASSERT_NE(made, nullptr);
    // Through a reference typeid gives the dynamic type; on the pointer it would give the
    // pointer's static type.
    const StateMachineState& state = *made;
    EXPECT_EQ(typeid(state), typeid(ActionPlayedState));
    EXPECT_EQ(mMachine->mResolutionsMade, 0);
}

TEST_F(SingleCardWindowTest, TheWindowStoresItsCardListAfterTheBasePart)
{
    openWindow(9);
    BinaryStream base;
    // The qualified call writes the base part alone. Its headers still carry the window's class,
    // and the window puts one more header in front.
    mWindow->CancellableStateMachineState::convertComponentToData(base);
    const std::vector<uint8_t> baseBytes = bytesOf(base);
    // Class 331, version 1, under every header.
    EXPECT_EQ((std::vector<uint8_t>{baseBytes.begin(), baseBytes.begin() + 6}),
              (std::vector<uint8_t>{0x2B, 0x14, 0x01, 0x2B, 0x14, 0x01}));
    std::vector<uint8_t> expected{0x2B, 0x14, 0x01};
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    expected.insert(expected.end(), {0x01, 0x09});
    EXPECT_EQ(archiveBytes(*mWindow), expected);

    // Replaces the one-card list, count 1 and id 9, by count 2 with ids 5 and 9. The second case
    // drops the last byte, so the count promises an id the stream no longer has and the read must
    // fail.
    std::vector<uint8_t> twoCards(expected.begin(), expected.end() - 2);
    twoCards.insert(twoCards.end(), {0x02, 0x05, 0x09});
    const struct {
        std::vector<uint8_t> bytes;
        bool read;
    } cases[] = {{twoCards, true}, {{twoCards.begin(), twoCards.end() - 1}, false}};
    for (const auto& testCase : cases) {
        bool read = false;
        const std::unique_ptr<PlaySingleCardState> restored =
            readStoredState<PlaySingleCardState>(mMachine, PlaySingleCardState::kClassID, testCase.bytes, read);
        EXPECT_EQ(read, testCase.read);
        if (testCase.read) {
            EXPECT_EQ(restored->getValidCardIDs(), (std::vector<int32_t>{5, 9}));
        }
    }
}

TEST_F(SingleCardWindowTest, CommandsOpenBothWindowsByClassID)
{
    HandleResponseState responses(mMachine);
    const struct {
        int32_t classID;
        const char* name;
    } cases[] = {{247, "PlayCardState"}, {331, "PlaySingleCardState"}};
    for (const auto& testCase : cases) {
        // The created state is handed over without being pushed, so the caller frees it.
        std::unique_ptr<StateMachineState> created(responses.getPushClass(testCase.classID));
        ASSERT_NE(created, nullptr) << testCase.classID;
        EXPECT_EQ(created->getClassID(), testCase.classID);
        EXPECT_EQ(created->getStateName(), testCase.name);
    }
}

// The window asks the state below to prompt with its own text and no
// buttons, and recomputes the hints as it opens: the local player's come
// from the window's one card.
TEST_F(SingleCardWindowTest, EnteringShowsThePromptOfTheStateBelow)
{
    openWindow(mInHand->getElementID());
    const std::string log = mGame.generalLog();
    EXPECT_EQ(textsAfter(log, "Setting PhaseDialog for player: "),
              std::vector<std::string>{"0: , Please select the action you'd like to play., , "})
        << log;
    // Both players are visited, but the hinting line appears once, for the one player who gets
    // hints.
    EXPECT_EQ(textsAfter(log, "PlaySingleCardState::updateHints pID: "), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(textsAfter(log, "PlaySingleCardState::updateHints hinting: "), std::vector<std::string>{"1 cards"});
}
