#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/game/gameturn.h"
#include "common/state/eventemissionfixture.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An element id as the stream holds it.
Bytes idBytes(int32_t elementID)
{
    BinaryStream stream;
    stream.writeInt(elementID);
    return bytesOf(stream);
}

// The emission of a client stopped while it plays the first of two automatic
// responses, with a manual one set aside: player 2's response with action 7
// and origin 3 is current, the one with action 9 waits, player 1's action 8
// is set aside, and player 1 is the saved active player.
class EventEmissionArchiveTest : public EventEmissionTest
{
protected:
    // The own fields after the base part; the cards and players they name.
    struct Fields
    {
        int32_t waitingCard = 0;
        int32_t waitingAction = 9;
        int32_t manualCard = 0;
        int32_t currentCard = 0;
        uint8_t savedPlayer = 1;
        uint8_t emissionPlayer = 0;
        uint8_t triggeringPlayer = 0;
    };

    void SetUp() override
    {
        EventEmissionTest::SetUp();
        mDepthsBefore = StackDepths::of(*mMachine);
        mManual = addResponse({1, 8, false, true, 0});
        mCurrent = addResponse({2, 7, true, true, 3});
        mWaiting = addResponse({2, 9, true, true, 0});
        mScript.hold = true;
        mEmission = new ProcessEventEmissionState(mMachine);
        mEmission->setEventID(kEmittedEvent);
        mMachine->pushState(mEmission);
        mGood.waitingCard = mWaiting->getElementID();
        mGood.manualCard = mManual->getElementID();
        mGood.currentCard = mCurrent->getElementID();
        BinaryStream base;
        mEmission->CancellableStateMachineState::convertComponentToData(base);
        mHead = Bytes{0x2C, 0x0F, 0x01} + bytesOf(base);
    }

    // Lets the held plays end, closes the window and gives the synch point.
    void TearDown() override
    {
        mScript.hold = false;
        mMachine->popState();
        mMachine->popState();
        mMachine->synchPointReached(1);
        EXPECT_EQ(mMachine->getCurrentState(), mFloor);
        EXPECT_EQ(StackDepths::of(*mMachine), mDepthsBefore);
        EventEmissionTest::TearDown();
    }

    // Window not opened, event 40, old event 5, then the responses.
    static Bytes fields(const Fields& f)
    {
        return Bytes{0x00, 0x28, 0x02, 0x05} + Bytes{0x01} + idBytes(f.waitingCard) +
               Bytes{static_cast<uint8_t>(f.waitingAction), 0x00} + Bytes{0x01} + idBytes(f.manualCard) +
               Bytes{0x08, 0x00} + idBytes(f.currentCard) + Bytes{0x07, 0x03} +
               // Initialized, window not done, counter 1, keep going.
               Bytes{0x01, 0x00, 0x01, 0x01} + Bytes{f.savedPlayer, f.emissionPlayer, f.triggeringPlayer};
    }

    // A state read from the bytes on this machine; `read` takes the read's
    // answer and `rewritten` the state's archive written straight after it.
    // The environment the read pushed is dropped.
    std::unique_ptr<ProcessEventEmissionState> readState(const Bytes& bytes, bool& read, Bytes* rewritten = nullptr)
    {
        return readStoredState<ProcessEventEmissionState>(mMachine, ProcessEventEmissionState::kClassID, bytes, read,
                                                          rewritten);
    }

    Card* mManual = nullptr;
    Card* mCurrent = nullptr;
    Card* mWaiting = nullptr;
    ProcessEventEmissionState* mEmission = nullptr;
    Fields mGood;
    Bytes mHead;
    StackDepths mDepthsBefore;
};

} // namespace

TEST_F(EventEmissionArchiveTest, AFreshStateWritesItsDefaultsAfterTheBasePart)
{
    ProcessEventEmissionState fresh(mMachine);
    fresh.setEventID(kEmittedEvent);
    BinaryStream base;
    fresh.CancellableStateMachineState::convertComponentToData(base);
    // Window not opened, event 40, old event 0, no responses, no current
    // response, not initialized, window not done, counter 0, keep going, no
    // players.
    const Bytes ownFields{0x00, 0x28, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(archiveBytes(fresh), (Bytes{0x2C, 0x0F, 0x01} + bytesOf(base) + ownFields));
}

TEST_F(EventEmissionArchiveTest, AStateRoundTripsWithItsResponsesResolvedThroughTheGame)
{
    const Bytes bytes = archiveBytes(*mEmission);
    EXPECT_EQ(bytes, mHead + fields(mGood));

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<ProcessEventEmissionState> restored = readState(bytes, read, &rewritten);
    ASSERT_TRUE(read);
    ASSERT_EQ(restored->getResponses().size(), 1u);
    EXPECT_EQ(restored->getResponses()[0].card, mWaiting);
    EXPECT_EQ(restored->getResponses()[0].action->getActionID(), 9);
    ASSERT_EQ(restored->getManualResponses().size(), 1u);
    EXPECT_EQ(restored->getManualResponses()[0].card, mManual);
    EXPECT_EQ(restored->getCurrentResponse().card, mCurrent);
    EXPECT_EQ(restored->getCurrentResponse().originElementID, 3);
    EXPECT_EQ(restored->getSavedActivePlayer(), mGame.getPlayer(1));
    EXPECT_EQ(restored->getOldEventID(), kEventBefore);
    EXPECT_EQ(restored->getCounterEventID(), 1);
    EXPECT_EQ(rewritten, bytes);
}

TEST_F(EventEmissionArchiveTest, AStateNamingWhatTheGameDoesNotHaveCannotBeRead)
{
    const int32_t playArea = mGame.getPlayer(1)->getPlayArea()->getElementID();
    const std::vector<std::pair<const char*, std::function<void(Fields&)>>> cases{
        {"an unknown card", [](Fields& f) { f.waitingCard = 999999; }},
        {"an element that is no card", [playArea](Fields& f) { f.manualCard = playArea; }},
        {"an action the card lacks", [](Fields& f) { f.waitingAction = 12; }},
        {"an unknown current card", [](Fields& f) { f.currentCard = 999999; }},
        {"an unknown saved player", [](Fields& f) { f.savedPlayer = 3; }},
        {"an unknown triggering player", [](Fields& f) { f.triggeringPlayer = 3; }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Fields f = mGood;
        change(f);
        bool read = true;
        readState(mHead + fields(f), read);
        EXPECT_FALSE(read);
    }
    const Bytes good = mHead + fields(mGood);
    bool read = true;
    readState(Bytes{good.begin(), good.end() - 1}, read);
    EXPECT_FALSE(read);
}

// The players a stored emission acts for count as active; anybody else is
// the state below's question.
TEST_F(EventEmissionArchiveTest, ThePlayersTheEmissionActsForCountAsActive)
{
    struct Case
    {
        uint8_t emissionPlayer;
        uint8_t triggeringPlayer;
        int32_t asked;
        bool active;
    };
    const std::vector<Case> cases{
        {2, 0, 2, true}, {0, 2, 2, true}, {2, 0, 1, true}, {2, 0, 3, false}, {0, 0, 0, false},
    };
    mTurn->setActivePlayer(mGame.getPlayer(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.emissionPlayer) << " " << int(c.triggeringPlayer) << " "
                                          << c.asked);
        Fields f = mGood;
        f.emissionPlayer = c.emissionPlayer;
        f.triggeringPlayer = c.triggeringPlayer;
        bool read = false;
        std::unique_ptr<ProcessEventEmissionState> restored = readState(mHead + fields(f), read);
        ASSERT_TRUE(read);
        EXPECT_EQ(restored->isInputFromActivePlayer(c.asked), c.active);
    }
}
