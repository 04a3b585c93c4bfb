/*
 * Checks the clone, introduce-card and send-introductions commands: what their maps hand to the
 * state they push, and what running or undoing them does. A clone command learns the id of its
 * copy through setCloneCardID, and undoing removes the card with that id. The tests do the state's
 * share themselves: they place the copy and then pass its id to the command.
 */
#include "commandfixture.h"
#include "movingcard.h"

#include "common/command/commandobject_clone.h"
#include "common/command/commandobject_introducecard.h"
#include "common/command/commandobject_sendcardintroductions.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/rules/returnvaluemap.h"

#include <map>

namespace {

// Type of the display action that reports a removed copy, with the game id and the copy's id as
// arguments.
constexpr int32_t kCloneRemovedDisplay = 121;

class CloneCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Needs the origin card of the base set-up for its archetype, so it cannot run before it.
        mOrigin = addMovingCard(&mGame, 1, mOrigin->getArchetypeID());
        mEnvironment.setOriginCard(mOrigin);
    }

    // The integer entries of the command's map, taken from it.
    static std::map<int32_t, int32_t> integerEntries(CommandObject& command, const std::vector<int32_t>& keys)
    {
        // Taking the map moves its ownership here and it is freed on return, so a second call for
        // the same command would give no entries.
        std::unique_ptr<ReturnValueMap> map(command.takeReturnValueMap());
        std::map<int32_t, int32_t> entries;
        for (const int32_t key : keys) {
            // A missing map or key adds nothing, so comparing with a shorter map also proves that
            // a key is absent.
            if (map && map->hasIntegerKey(key))
                entries[key] = map->getIntegerValue(key);
        }
        return entries;
    }

    // A copy of the origin card as the clone state makes it: a new card of
    // the player placed where the origin card is.
    Card* makeClone(PlayElement* place)
    {
        Card* clone = addMovingCard(&mGame, 1, mOrigin->getArchetypeID());
        clone->attachTo(place);
        return clone;
    }
};

} // namespace

TEST_F(CloneCommandTest, EachCommandHandsItsStateThePlayerAndItsCards)
{
    CommandObject_Clone clone(&mEnvironment);
    EXPECT_TRUE(clone.getPushesState());
    EXPECT_EQ(clone.getStateToPush(), 317);
    EXPECT_TRUE(clone.getWillExpire());
    EXPECT_EQ(clone.getCloneCardID(), 0);
    // The third entry is the command's own element id, under which the game can look the command
    // up.
    const std::map<int32_t, int32_t> cloneEntries{{kCardPlayedReturn, mOrigin->getElementID()},
                                                  {kPlayerReturn, mPlayer->getPlayerID()},
                                                  {kMultiActionCommandObjectReturn, clone.getElementID()}};
    EXPECT_EQ(integerEntries(clone, {kPlayerReturn, kCardPlayedReturn, kMultiActionCommandObjectReturn}),
              cloneEntries);

    CommandObject_IntroduceCard introduce(&mEnvironment);
    EXPECT_TRUE(introduce.getPushesState());
    EXPECT_EQ(introduce.getStateToPush(), 372);
    EXPECT_FALSE(introduce.getWillExpire());
    // Here kCardPlayedReturn names the target card, whereas the clone command puts the origin card
    // under the same key.
    const std::map<int32_t, int32_t> introduceEntries{{kCardPlayedReturn, mCard->getElementID()},
                                                      {kPlayerReturn, mPlayer->getPlayerID()}};
    EXPECT_EQ(integerEntries(introduce, {kPlayerReturn, kCardPlayedReturn}), introduceEntries);

    // Without a target card the state is given no card.
    mEnvironment.setTarget(nullptr);
    // A new command is needed because a command keeps the environment as it was when it was built.
    CommandObject_IntroduceCard untargeted(&mEnvironment);
    const std::map<int32_t, int32_t> playerOnly{{kPlayerReturn, mPlayer->getPlayerID()}};
    EXPECT_EQ(integerEntries(untargeted, {kPlayerReturn, kCardPlayedReturn}), playerOnly);
}

TEST_F(CloneCommandTest, SendingIntroductionsCarriesTheValueAndNamesNoState)
{
    const ValueData value = integerListValue({4, 9});
    CommandObject_SendCardIntroductions command(&value, &mEnvironment);
    EXPECT_TRUE(command.getPushesState());
    // The command asks for a push yet names state 0, and running and undoing it both report false.
    EXPECT_EQ(command.getStateToPush(), 0);
    EXPECT_FALSE(command.getWillExpire());
    EXPECT_FALSE(run(command));
    EXPECT_FALSE(command.undoCommand());
    std::unique_ptr<ReturnValueMap> map(command.takeReturnValueMap());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getIntegerValue(kPlayerReturn), mPlayer->getPlayerID());
    ValueData carried;
    // The value travels under the command's own key and is compared by content, here the list 4,
    // 9.
    ASSERT_TRUE(map->copyValue(CommandObject_SendCardIntroductions::kValueKey, carried));
    EXPECT_TRUE(carried.equivalentTo(value));
}

TEST_F(CloneCommandTest, IntroducingACardOnlyWritesItsLine)
{
    CommandObject_IntroduceCard command(&mEnvironment);
    mGame.generalLog(true);
    EXPECT_TRUE(run(command));
    EXPECT_NE(mGame.generalLog().find("CommandObject_IntroduceCard::doCommand"), std::string::npos);
    EXPECT_TRUE(command.undoCommand());
}

// Undoing the clone command at the end of its duration takes the copy out of
// the game, whether it lay in a pile or was borne by a card.
TEST_F(CloneCommandTest, UndoingTheCloneCommandRemovesTheCopyFromTheGame)
{
    PilePlayArea* hand = mPlayer->getPlayArea()->getHand();
    // The casts give the pile and the card one pointer type, which the braced list needs.
    for (PlayElement* place : {static_cast<PlayElement*>(hand), static_cast<PlayElement*>(mCard)}) {
        SCOPED_TRACE(place->getElementID());
        mOrigin->attachTo(place);
        CommandObject_Clone command(&mEnvironment);
        Card* clone = makeClone(place);
        // The id is kept because the card behind the pointer must not be used once undoing has
        // removed it.
        const int32_t cloneID = clone->getElementID();
        command.setCloneCardID(cloneID);
        // Placing the two cards may have queued actions, which must not count towards the undo.
        takeDisplayActions();

        EXPECT_TRUE(command.undoCommand());
        EXPECT_EQ(mGame.getPlayElement(cloneID), nullptr);
        // The copy leaves the game altogether and does not pass through the discard pile.
        EXPECT_EQ(mPlayer->getPlayArea()->getDiscardPile()->countContainedElements(), 0);
        const std::vector<std::vector<int32_t>> removed{{kCloneRemovedDisplay, kGameID, cloneID}};
        EXPECT_EQ(takeDisplayActionsOf({kCloneRemovedDisplay}), removed);
    }
}

TEST_F(CloneCommandTest, UndoingWithoutACopyChangesNothing)
{
    // A new clone command has copy id 0, so the first undo has no card to remove.
    CommandObject_Clone command(&mEnvironment);
    takeDisplayActions();
    EXPECT_TRUE(command.undoCommand());
    // This id names no element: with the target card at 100007 it is 100057, far beyond the few
    // cards added here.
    command.setCloneCardID(mCard->getElementID() + 50);
    EXPECT_TRUE(command.undoCommand());
    EXPECT_TRUE(takeDisplayActions().empty());
}

// The stored clone command keeps its map until the state has taken it, and
// the copy's id the state gave it.
TEST_F(CloneCommandTest, AStoredCloneCommandKeepsItsMapOnlyUntilItsStateTookIt)
{
    for (const bool statePushed : {false, true}) {
        SCOPED_TRACE(statePushed);
        CommandObject_Clone written(&mEnvironment);
        // In the second round the map is taken before archiving, so the command is stored without
        // one.
        std::unique_ptr<ReturnValueMap> taken(statePushed ? written.takeReturnValueMap() : nullptr);
        // Any nonzero id would do, as the copy is never looked up in this test.
        written.setCloneCardID(statePushed ? mCard->getElementID() : 0);
        const std::vector<uint8_t> bytes = archiveBytes(written);

        CommandObject_Clone read;
        // The stored element ids are resolved through the game, so it must be set before reading.
        read.setGame(&mGame);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(read.reconstructComponentFromData(stream));
        // Nothing may be left over, even when the map is missing, or whatever follows in a stream
        // would be misread.
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(read.getCloneCardID(), written.getCloneCardID());
        std::unique_ptr<ReturnValueMap> map(read.takeReturnValueMap());
        EXPECT_EQ(map != nullptr, !statePushed);
        if (map) {
            // The entry still names the written command, since the map was filled when that
            // command was built.
            EXPECT_EQ(map->getIntegerValue(kMultiActionCommandObjectReturn), written.getElementID());
        }
    }
}
