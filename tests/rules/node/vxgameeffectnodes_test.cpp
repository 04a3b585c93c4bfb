/*
 * Checks three kinds of rule node: one that shows a text, one that moves or attaches a card, and
 * one that plays a card. A test points the slots of the shared environment (origin, targets,
 * player) at cards on the fixture's board, gives the node numeric codes, and evaluates it.
 * Evaluation changes nothing on the board by itself; it queues commands, which takeEffects()
 * drains so that their type, order and captured environment can be inspected. Wherever a node is
 * evaluated, the test also expects the environment depth to be back at 0, so a node must pop
 * whatever it pushed.
 */
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandresult.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "rules/command/vxcommandobject_displaystring.h"
#include "rules/command/vxcommandobject_removefromfleet.h"
#include "rules/node/vxactionplaynode.h"
#include "rules/node/vxemittextmessagenode.h"
#include "rules/node/vxmoveactionnode.h"
#include "testsupport/assertions.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test the same start: seat 1 is the player, mUnit the origin card, and effects are
// being evaluated. Tests overwrite single slots from there.
class VXGameEffectNodesTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below use the board, seat and unit
        // it provides.
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        mEnvironment.setPlayer(mSeat1);
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
        mEnvironment.setOriginCard(mUnit);
    }
    // The message database is a process-wide singleton, so text cached by one test would still be
    // there for the next if it were not destroyed.
    void TearDown() override { MessageDB::destroyInstance(); }
};

TEST_F(VXGameEffectNodesTest, TextIsShownForTheCardItsCodeNames)
{
    // Three separate cards of the same type, so that a node reading the wrong slot returns a
    // different pointer and the comparison fails.
    VXCard* lastPlayed = addOn(mNode, 1, mPlainType);
    VXCard* dynamic = addOn(mNode, 1, mPlainType);
    VXCard* dynamic2 = addOn(mNode, 1, mPlainType);
    mEnvironment.setOriginCard(mUnit);
    mEnvironment.setTarget(mShip);
    mEnvironment.setTarget2(mBorne1);
    mEnvironment.setLastPlayedCard(lastPlayed);
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setDynamicCard2(dynamic2);
    mEnvironment.setOriginObject(mAttachment);
    mEnvironment.setTarget3(mBorne2);
    mEnvironment.setTarget4(mDitched);
    mEnvironment.setQueryIterator(mHand1);
    // Each code is paired with the element it must resolve to. Several codes may share a result: 1
    // and 61 both give the origin card, 56 and 62 both give the seat's holder card. Code 5 gives
    // mNode and 20057 the galaxy, though no slot is set to either here. Codes 0 and 57 give null.
    const struct {
        int32_t code;
        std::function<const PlayElement*()> expected;
    } cases[] = {
        {1, [&] { return mUnit; }},       {2, [&] { return mShip; }},          {3, [&] { return mBorne1; }},
        {4, [&] { return lastPlayed; }},  {5, [&] { return mNode; }},          {20, [&] { return dynamic; }},
        {21, [&] { return dynamic2; }},   {55, [&] { return mAttachment; }},   {56, [&] { return mSeat1->getHolderCard(); }},
        {62, [&] { return mSeat1->getHolderCard(); }}, {58, [&] { return mBorne2; }}, {59, [&] { return mDitched; }},
        {60, [&] { return mHand1; }},     {61, [&] { return mUnit; }},         {20057, [&] { return mGalaxy; }},
        {0, [] { return nullptr; }},      {57, [] { return nullptr; }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.code);
        VXEmitTextMessageNode node;
        node.setNodeTarget(entry.code);
        // Without this guard, a fixture card that was null by mistake would match a node that
        // resolves nothing, and the case would pass for the wrong reason.
        if (entry.code != 0 && entry.code != 57) {
            ASSERT_NE(entry.expected(), nullptr);
        }
        EXPECT_EQ(node.getNodeTarget(&mEnvironment), entry.expected());
    }
}

// The command carries the text, shown for the target; without a target or a
// message the command is still built.
TEST_F(VXGameEffectNodesTest, TextNodeBuildsADisplayStringCommand)
{
    // Stores the text under the id that the loop's messages carry, so the node can turn 4242 into
    // "Shields down".
    MessageDB::instance().setCachedText(4242, "Shields down");
    mEnvironment.setTarget(mShip);
    startGeneralLog();
    mEnvironment.enableDebugging();
    // The three cases separate the two inputs: both present, no target (code 0), and no message.
    // In the last one the text is empty, but it is still shown for the ship.
    const struct {
        int32_t code;
        bool message;
        std::string text;
        int32_t shownFor;
    } cases[] = {
        {2, true, "Shields down", mShip->getElementID()},
        {0, true, "Shields down", 0},
        {2, false, "", mShip->getElementID()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.code);
        VXEmitTextMessageNode node;
        node.setNodeTarget(entry.code);
        if (entry.message) {
            auto* message = new Message;
            message->setMessageID(4242);
            node.setMessage(message);
        }
        ValueData result;
        EXPECT_TRUE(node.evaluate(result, &mEnvironment));
        EXPECT_TRUE(result.isBooleanValue() && result.getValueAsBoolean());
        Commands effects = takeEffects();
        ASSERT_EQ(effects.size(), 1u);
        auto* display = dynamic_cast<VXCommandObject_DisplayString*>(effects[0].get());
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->getText(), entry.text);
        // Clears earlier display actions, so that what takeShown() returns next, and shown[0] in
        // particular, comes from this command alone.
        mGame.deleteDisplayActions();
        CommandResult done;
        EXPECT_TRUE(display->doCommand(done));
        const auto shown = takeShown(mGame);
        // An expected id of 0 marks the case without a target. The command still reports success
        // there, but it shows nothing and leaves a line in the general log instead.
        if (entry.shownFor == 0) {
            EXPECT_TRUE(shown.empty());
            EXPECT_NE(takeGeneralLog().find("Couldn't get node target: 0"), std::string::npos);
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0].at(2), entry.shownFor);
        }
        // This node does not choose targets: the call answers false and must leave the list it was
        // given untouched.
        CardList targets = {mShip};
        EXPECT_FALSE(node.getValidTargets(targets, &mEnvironment));
        EXPECT_EQ(targets, CardList{mShip});
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

TEST_F(VXGameEffectNodesTest, MoveLeavesTheFleetMovesAndAnnounces)
{
    mEnvironment.setOriginCard(mUnit);
    mEnvironment.setTarget(mShip);
    mEnvironment.setTarget3(mAttachment);
    // The codes are read differently from those of the text node: as a source, 1 is target 1 here,
    // while there it is the origin card. 1058 takes target 3, 20063 leads to the black hole and
    // 20163 to the location of the origin card, which is mNode for mUnit.
    const struct {
        const char* name;
        int32_t from;
        int32_t to;
        std::function<VXCard*()> card;
        std::function<VXCard*()> destination;
        std::function<VXCard*()> leftLocation;
    } cases[] = {
        {"target 3 into the black hole", 1058, 20063, [&] { return mAttachment; }, [&] { return mBlackHole; },
         [&] { return mNode; }},
        {"target 1 to the origin's location", 1, 20163, [&] { return mShip; }, [&] { return mNode; },
         [&] { return mOtherNode; }},
        {"a hand card, at no location, into the black hole", 1058, 20063, [&] { return mHand1; },
         [&] { return mBlackHole; }, [] { return nullptr; }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Puts the card of this case in target 3 for the two cases with source 1058. The middle
        // case has source 1 and so reads mShip from target 1.
        mEnvironment.setTarget3(entry.card());
        VXMoveActionNode node;
        node.setMoveFrom(entry.from);
        node.setMoveTo(entry.to);
        // Property 3 and position 1 have to arrive unchanged in the move command checked below.
        node.setNodeProperty(3);
        node.setMovePosition(1);
        ValueData result;
        ASSERT_TRUE(node.evaluate(result, &mEnvironment));
        // The node works with the moved card as origin and the destination as target, but only
        // inside the commands. The caller's own slots must read as before.
        EXPECT_EQ(mEnvironment.getOriginCard(), mUnit);
        EXPECT_EQ(mEnvironment.getTarget(), mShip);
        Commands effects = takeEffects();
        // The order matters: the card leaves its fleet, then moves, and the event that announces
        // the move comes last.
        ASSERT_EQ(effects.size(), 3u);
        EXPECT_NE(dynamic_cast<VXCommandObject_RemoveFromFleet*>(effects[0].get()), nullptr);
        auto* move = dynamic_cast<CommandObject_Move*>(effects[1].get());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(move->getPosition(), 1);
        EXPECT_EQ(move->getMoveProperty(), 3);
        EvaluationEnvironment moved;
        environmentOf(*effects[1], moved);
        EXPECT_EQ(moved.getOriginCard(), entry.card());
        EXPECT_EQ(moved.getTarget(), entry.destination());
        auto* event = dynamic_cast<CommandObject_DummyEvent*>(effects[2].get());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->getEmittedPreEvent(), 20101);
        EXPECT_EQ(event->getEmittedEvent(), 20100);
        EvaluationEnvironment announced;
        environmentOf(*event, announced);
        // The event names the moved card under both 20003 and 51, and the destination under 20004.
        EXPECT_EQ(announced.getInt(20003), entry.card()->getElementID());
        EXPECT_EQ(announced.getInt(20004), entry.destination()->getElementID());
        EXPECT_EQ(announced.getInt(51), entry.card()->getElementID());
        // Key 52 holds the location the card left, and is absent rather than 0 when there was
        // none. The attachment leaves mNode, so the key is set; the hand card was at no location,
        // so hasKey(52) is false.
        EXPECT_EQ(announced.hasKey(52), entry.leftLocation() != nullptr);
        if (entry.leftLocation()) {
            EXPECT_EQ(announced.getInt(52), entry.leftLocation()->getElementID());
        }
    }
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXGameEffectNodesTest, AttachBuildsOneCommandAndMissingCardsBuildNothing)
{
    mEnvironment.setOriginCard(mUnit);
    mEnvironment.setTarget(mShip);
    VXMoveActionNode attach;
    attach.setMoveFrom(1);
    attach.setMoveTo(20163);
    // Source and destination are those of the second move case. With property 10 the node builds a
    // single attach command in place of the three commands seen with property 3.
    attach.setNodeProperty(10);
    ValueData result;
    ASSERT_TRUE(attach.evaluate(result, &mEnvironment));
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(dynamic_cast<CommandObject_Attach*>(effects[0].get()), nullptr);

    // No target 4 to move; no black hole to move into.
    VXMoveActionNode missing;
    missing.setMoveFrom(1059);
    missing.setMoveTo(20063);
    EXPECT_FALSE(missing.evaluate(result, &mEnvironment));
    // The source is now valid again, so this failure can only come from the destination. The first
    // one came from the source, as the black hole still existed then.
    mGame.setBlackHoleID(0);
    missing.setMoveFrom(1);
    EXPECT_FALSE(missing.evaluate(result, &mEnvironment));
    // Neither failure may leave part of its command sequence behind; the attach command was
    // already drained above.
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXGameEffectNodesTest, PlayGoesThroughTheCardPlayStateWithCostsWaived)
{
    mEnvironment.setOriginCard(mUnit);
    mEnvironment.setTarget(mHand1);
    mEnvironment.setTarget2(mNode);
    VXActionPlayNode node;
    // Play area 1 makes target 1 the card to play, with target 2 as the place it goes to.
    node.setPlayAreaID(1);
    ValueData result;
    ASSERT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.getValueAsBoolean());
    // The play command gets the hand card as origin and mNode as target, while the caller's
    // origin, target and evaluation state stay as they were.
    EXPECT_EQ(mEnvironment.getOriginCard(), mUnit);
    EXPECT_EQ(mEnvironment.getTarget(), mHand1);
    EXPECT_EQ(mEnvironment.getCurrentEvaluationState(), kEvaluatingEffects);
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    auto* play = dynamic_cast<CommandObject_PlayCard*>(effects[0].get());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStateToPush(), 20014);
    EvaluationEnvironment played;
    environmentOf(*play, played);
    EXPECT_EQ(played.getOriginCard(), mHand1);
    EXPECT_EQ(played.getTarget(), mNode);
    EXPECT_EQ(played.getCurrentAction(), mHand1->getDefaultAction());
    // Taking the map passes its ownership to the test, hence the unique_ptr.
    std::unique_ptr<ReturnValueMap> returned(play->takeReturnValueMap());
    ASSERT_NE(returned, nullptr);
    for (const int32_t key : {49, 17, 51}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(returned->getBooleanValue(key));
    }
    // Entry 53 tells the pushed state which card caused the play: the origin of the effect, not
    // the card being played.
    EXPECT_EQ(returned->getIntegerValue(53), mUnit->getElementID());
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXGameEffectNodesTest, PlayOfAnUnknownCardAndOfTarget2)
{
    VXCard* unknown = addCard(2, 0);
    mEnvironment.setTarget(unknown);
    VXActionPlayNode node;
    node.setPlayAreaID(1);
    ValueData result;
    // Another seat plays a card this side has not been shown: nothing yet.
    mEnvironment.setPlayer(mSeat2);
    // Evaluation still counts as successful although no command was queued.
    EXPECT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_TRUE(takeEffects().empty());

    // Target 2 is played; targets stay as they were.
    mEnvironment.setTarget(mShip);
    mEnvironment.setTarget2(mHand1);
    // Play area 2 takes the card from target 2, so mHand1 becomes the origin of the play and the
    // ship in target 1 is ignored.
    node.setPlayAreaID(2);
    EXPECT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), mShip);
    EXPECT_EQ(mEnvironment.getTarget2(), mHand1);
    Commands effects = takeEffects();
    ASSERT_EQ(effects.size(), 1u);
    EvaluationEnvironment played;
    environmentOf(*effects[0], played);
    EXPECT_EQ(played.getOriginCard(), mHand1);
    std::unique_ptr<ReturnValueMap> returned(effects[0]->takeReturnValueMap());

    // No target: false.
    node.setPlayAreaID(1);
    // Target 2 still holds mHand1, so a false result also shows that play area 1 does not fall
    // back on it.
    mEnvironment.setTarget(nullptr);
    EXPECT_FALSE(node.evaluate(result, &mEnvironment));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(mEnvironment.getDepth(), 0);

    // The local player's card is not waited for: its play is built at once,
    // and a card this side holds no definition of has no action to play,
    // which is the engine's fatal error.
    mEnvironment.setTarget(unknown);
    // Only the local player changes: the same card and seat that queued nothing above now go on to
    // build the play.
    mGame.setMyPlayerID(mSeat2->getPlayerID());
    const std::unique_ptr<Exception> fatal = catchException([&] { node.evaluate(result, &mEnvironment); });
    ASSERT_NE(fatal, nullptr);
    // Matches part of the engine's message, so its spelling here has to equal the engine's
    // exactly. The element id proves that the error concerns this card.
    EXPECT_NE(fatal->getErrorMsg().find("Couldnt' get instanceData for card: " + std::to_string(unknown->getElementID())),
              std::string::npos)
        << fatal->getErrorMsg();
}

} // namespace
