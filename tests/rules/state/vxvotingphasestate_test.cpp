/*
 * Exercises voterDrag, which moves one voter card between the categories of a player's council
 * vote, and checks its return value, the vote map, the log and the display actions it queues. A
 * shared fixture builds a two-player game, pushes a voting state onto the current turn's state
 * machine and seeds the vote map through the reference getVoteMap returns. The tests then cover
 * refused moves, a move by the local player, and a move by the other player while the game runs in
 * server mode.
 */
#include "common/client/displayaction.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "rules/state/vxvotingphasestate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPowerPlay = 20002;
constexpr int32_t kAlienSupport = 20003;
constexpr int32_t kPeacekeepers = 20004;
constexpr int32_t kMustVoteForCategoryKey = 20678;
constexpr int32_t kVotedForKey = 20734;

// A council vote of two players: player 1, the local player, has a free
// voter in the power play and a voter locked to the peacekeepers; a card of
// his stands in no category; player 2 has voters but no place in the vote.
class VoterDragTest : public VXCardTest
{
protected:
    // The base fixture goes first because the players and cards are added to the game it prepares.
    // Logging starts and the display actions are cleared last, so whatever the setup itself queued
    // cannot be mistaken for the effect of a drag.
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        mGame.setMyPlayerID(1);
        const int32_t unit = define(30, {});
        mFree = addNode(1, unit)->getElementID();
        VXCard* locked = addNode(1, unit);
        locked->setProperty(kMustVoteForCategoryKey, integerValue(kPeacekeepers));
        mLocked = locked->getElementID();
        mAside = addNode(1, unit)->getElementID();
        mOther = addNode(2, unit)->getElementID();
        StateMachine* machine = static_cast<VXGameTurn*>(mGame.getCurrentTurn())->createStateMachine();
        mVote = new VXVotingPhaseState(machine);
        machine->pushState(mVote);
        // Only player 1 gets an entry, and mAside is left out of it; the refusal cases for player
        // 2 and for the uncategorised card depend on both gaps.
        mVote->getVoteMap()[1] = {{kPowerPlay, {mFree}}, {kPeacekeepers, {mLocked}}};
        startGeneralLog();
        mGame.deleteDisplayActions();
    }

    int32_t mFree = 0;
    int32_t mLocked = 0;
    int32_t mAside = 0;
    int32_t mOther = 0;
    VXVotingPhaseState* mVote = nullptr;
};

TEST_F(VoterDragTest, RefusedMovesLeaveTheVoteAsItWas)
{
    // Every refusal returns false, so the log fragment is what tells one reason from another. For
    // example, mLocked dragged to 20003 must report 20004, the category its property holds it to.
    const struct {
        int32_t player;
        int32_t category;
        int32_t voter;
        const char* logLine;
    } cases[] = {
        {1, kAlienSupport, 999999, "VXVotingPhaseState::voterDrag 1, 20003, 999999"},
        {1, kAlienSupport, mLocked, "card is locked: 20004"},
        {2, kAlienSupport, mFree, "card dragged by wrong player."},
        {2, kAlienSupport, mOther, "card player not found in playercatmap."},
        {1, kPowerPlay, mFree, "didn't actually move card"},
        {1, kAlienSupport, mAside, "couldn't find card in any category!"},
    };
    // A copy, not a reference, since comparing the live map with itself would always succeed.
    const VXVotingPhaseState::VoteMap before = mVote->getVoteMap();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.logLine);
        EXPECT_FALSE(mVote->voterDrag(testCase.player, testCase.category, testCase.voter));
        EXPECT_EQ(mVote->getVoteMap(), before);
        EXPECT_NE(takeGeneralLog().find(testCase.logLine), std::string::npos);
    }
    EXPECT_TRUE(mGame.getDisplayActions().empty());
}

TEST_F(VoterDragTest, AFreeVoterMovesAndTheLocalBoardFollows)
{
    ASSERT_TRUE(mVote->voterDrag(1, kAlienSupport, mFree));
    // The emptied power play keeps its key with an empty list, and alien support gains a key it
    // lacked before; a map without the empty entry would not compare equal.
    const VXVotingPhaseState::VoteMap expected = {
        {1, {{kPowerPlay, {}}, {kAlienSupport, {mFree}}, {kPeacekeepers, {mLocked}}}}};
    EXPECT_EQ(mVote->getVoteMap(), expected);
    ValueData votedFor;
    ASSERT_TRUE(mGame.getPlayElement(mFree) != nullptr);
    ASSERT_TRUE(static_cast<VXCard*>(mGame.getPlayElement(mFree))->getProperty(kVotedForKey, votedFor));
    EXPECT_EQ(votedFor.getValueAsInteger(), kAlienSupport);
    // Removed from the power play, then added, unlocked, to alien support
    // (besides the card's own property notice).
    std::vector<std::vector<int32_t>> notices;
    // Starts as true so that the final check also fails if no 20049 action arrives.
    bool addedLocked = true;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() != 20049 && action->getType() != 20050)
            continue;
        if (action->getType() == 20049)
            addedLocked = action->getArg(4).getValueAsBoolean();
        std::vector<int32_t> notice = {action->getType()};
        // Arguments 1 to 3 are the player, category and voter; argument 4, the locked flag, is
        // read for 20049 alone.
        for (int32_t index = 1; index < 4; ++index)
            notice.push_back(action->getArg(index).getValueAsInteger());
        notices.push_back(notice);
    }
    EXPECT_EQ(notices, (std::vector<std::vector<int32_t>>{{20050, 1, kPowerPlay, mFree}, {20049, 1, kAlienSupport, mFree}}));
    EXPECT_FALSE(addedLocked);
}

// The authority takes another seat's move without showing it: that seat's
// voters stay hidden on this board until the votes are final, and the
// totals shown are this seat's own.
TEST_F(VoterDragTest, AnotherSeatsMoveStaysOffThisBoard)
{
    mGame.setServerMode(true);
    // Without this entry player 2 would be refused, as in the playercatmap case above.
    mVote->getVoteMap()[2] = {{kPowerPlay, {mOther}}};
    ASSERT_TRUE(mVote->voterDrag(2, kAlienSupport, mOther));
    EXPECT_EQ(mVote->getVoteMap()[2], (std::map<int32_t, std::vector<int32_t>>{{kPowerPlay, {}}, {kAlienSupport, {mOther}}}));
    std::vector<std::vector<int32_t>> shown;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        const int32_t type = action->getType();
        // The add and remove types are collected too, so that either one appearing would break the
        // comparison below.
        if (type == 20049 || type == 20050 || type == 20054)
            shown.push_back({type, action->getArg(1).getValueAsInteger(), action->getArg(2).getValueAsInteger()});
    }
    // All three totals name player 1 although player 2 moved, and alien support is listed even
    // though player 1 has no entry for it.
    EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{20054, 1, kPowerPlay}, {20054, 1, kAlienSupport},
                                                        {20054, 1, kPeacekeepers}}));
    EXPECT_TRUE(takeCommandsSent(mGame, 2).empty()) << "the authority sends no move";
}

} // namespace
