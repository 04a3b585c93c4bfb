#include "aiseatfixture.h"

namespace {

constexpr int32_t kPowerPlay = 20002;
constexpr int32_t kAlienSupport = 20003;
constexpr int32_t kPeacekeepers = 20004;
constexpr int32_t kMustVoteForCategoryKey = 20678;
constexpr int32_t kVotingBonusKey = 20705;
constexpr int32_t kAllowVoteFromAfarKeyword = 20112;

} // namespace

class AIVotingTest : public AISeatTest
{
protected:
    // The drags the seat gave, as {category, voter}.
    std::vector<std::vector<int32_t>> takeDrags()
    {
        std::vector<std::vector<int32_t>> drags;
        for (const std::vector<int32_t>& input : mGame.takeInputs()) {
            if (input[0] == 2)
                drags.push_back({input[2], input[3]});
        }
        return drags;
    }
    VXCard* addVoter(int32_t playerID, VXCard* at, int32_t influence)
    {
        VXCard* voter = addCard(playerID, mShipType, at);
        voter->setProperty(VXCard::kInfluenceKey, integerValue(influence));
        return voter;
    }
};

TEST_F(AIVotingTest, PlacingVotesTakesTheLargestThatFitThenTheSmallest)
{
    const struct {
        std::map<int32_t, int32_t> movable;
        int32_t need;
        int32_t placed;
        std::vector<int32_t> dragged;
    } cases[] = {
        {{{1, 5}, {2, 3}, {3, 2}}, 6, 7, {1, 3}},
        {{{1, 5}, {2, 3}, {3, 2}}, 5, 5, {1}},
        {{{1, 5}, {2, 3}, {3, 2}}, 0, 0, {}},
        {{{1, 5}, {2, 3}, {3, 2}}, -2, 0, {}},
        {{{4, 2}, {6, 2}}, 2, 2, {4}},
        {{{1, 9999}}, 1, 0, {}},
        {{{1, 0}, {2, 4}, {3, 7}}, 6, 4, {2, 1}},
    };
    for (const auto& entry : cases) {
        std::map<int32_t, int32_t> movable = entry.movable;
        EXPECT_EQ(mSeat.placeVoters(kAlienSupport, entry.need, movable), entry.placed) << entry.need;
        std::vector<int32_t> dragged;
        for (const std::vector<int32_t>& drag : takeDrags()) {
            EXPECT_EQ(drag[0], kAlienSupport);
            dragged.push_back(drag[1]);
        }
        EXPECT_EQ(dragged, entry.dragged) << entry.need;
        for (const int32_t voter : dragged)
            EXPECT_FALSE(movable.contains(voter));
    }
}

TEST_F(AIVotingTest, WithoutAVexhallSystemNothingIsPlacedNorDone)
{
    mSeat.setAIMode(2);
    addVoter(kComputer, addNode(kComputer, VXCard::kIndustrialSystem), 3);
    mSeat.doVoterDrag();
    EXPECT_TRUE(mGame.takeInputs().empty());
    mSeat.setAIMode(0);
    mSeat.doVoterDrag();
    EXPECT_EQ(mGame.takeInputs(), (std::vector<std::vector<int32_t>>{{0, kComputer, 1}})) << "passive: done only";
}

// Nobody else votes: the seat's targets are 2 (first in order), 1 and 1,
// well below its votes, so it places them in bulk.
TEST_F(AIVotingTest, VotersAreCountedWhereTheyMayVoteAndBoundOnesStay)
{
    mSeat.setAIMode(2);
    mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
    VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
    VXCard* away = addNode(kComputer, VXCard::kIndustrialSystem);
    away->setProperty(kVotingBonusKey, integerValue(2));
    addVoter(kComputer, vexhall, 3); // free, but the need is met without it
    VXCard* fromAfar = addVoter(kComputer, away, 1);
    fromAfar->addKeyword(kAllowVoteFromAfarKeyword);
    addVoter(kComputer, away, 5); // no voter away from the council
    VXCard* bound = addVoter(kComputer, vexhall, 2);
    bound->setProperty(kMustVoteForCategoryKey, integerValue(kPeacekeepers));
    addVoter(kComputer, vexhall, 0);
    mSeat.doVoterDrag();
    const std::vector<std::vector<int32_t>> drags = takeDrags();
    EXPECT_EQ(drags, (std::vector<std::vector<int32_t>>{{kPowerPlay, away->getElementID()},
                                                        {kAlienSupport, fromAfar->getElementID()}}));
}

// Ana's five Peacekeepers make the seat's targets 2 + 1 + 6, more than its
// six votes, so each free voter is drawn in turn, the lowest id first; in
// bulk the one-vote voter would have gone first.
TEST_F(AIVotingTest, TargetsOfAllThreeCategoriesDecideBetweenBulkAndLottery)
{
    mSeat.setAIMode(2);
    mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
    VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
    VXCard* three = addVoter(kComputer, vexhall, 3);
    VXCard* one = addVoter(kComputer, vexhall, 1);
    VXCard* bound = addVoter(kComputer, vexhall, 2);
    bound->setProperty(kMustVoteForCategoryKey, integerValue(kPeacekeepers));
    addVoter(kAna, vexhall, 5)->setProperty(kMustVoteForCategoryKey, integerValue(kPeacekeepers));
    for (int32_t seed = 1; seed <= 6; ++seed) {
        mGame.seedRandomSource(seed);
        mSeat.doVoterDrag();
        const std::vector<std::vector<int32_t>> inputs = mGame.takeInputs();
        ASSERT_GE(inputs.size(), 3u);
        EXPECT_EQ(inputs.front(), (std::vector<int32_t>{2, kComputer, inputs.front()[2], three->getElementID()}));
        EXPECT_EQ(inputs.back(), (std::vector<int32_t>{0, kComputer, 1}));
        for (size_t index = 0; index + 1 < inputs.size(); ++index) {
            EXPECT_NE(inputs[index][3], bound->getElementID());
            EXPECT_TRUE(inputs[index][3] == three->getElementID() || inputs[index][3] == one->getElementID());
        }
    }
}
