#include "aiseatfixture.h"

#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"

#include <array>
#include <set>

namespace {

constexpr int32_t kPowerPlay = 20002;
constexpr int32_t kAlienSupport = 20003;
constexpr int32_t kPeacekeepers = 20004;
constexpr int32_t kMustVoteForCategoryKey = 20678;
constexpr int32_t kVotingBonusKey = 20705;
constexpr int32_t kAllowVoteFromAfarKeyword = 20112;
constexpr int32_t kSpoilsAlienSupportDestinyKey = 20738;
constexpr int32_t kSpoilsPeacekeepersKey = 20736;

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

// A contest the seat must take part in is placed first, with the need to
// beat the last other player's bound and free votes: the seat's voters of
// 1, 1, 3 and 5 (ids in that order) fill a need of 3 with the three, a need
// of 5 with the five; without a contest the lottery drags the lowest id.
TEST_F(AIVotingTest, ContestsTheSeatMustWinArePlacedFirst)
{
    const struct {
        const char* name;
        int32_t anaPower, anaDestiny, seatDestiny;
        bool atWar, thirdPlayerVotes;
        int32_t category; // 0: no contest
        int32_t votesFirstPlaced;
    } cases[] = {
        {"Ana's Power 2", 2, 0, 0, false, false, kPowerPlay, 3},
        {"Ana's destiny 40 against 5", 0, 40, 5, false, false, kAlienSupport, 3},
        {"the seat's destiny 40 against 5", 0, 5, 40, false, false, kAlienSupport, 3},
        {"at war, a destiny gap of 27 and 3", 0, 32, 5, true, false, kPowerPlay, 3},
        {"at war, a destiny gap of 26 and 3", 0, 31, 5, true, false, 0, 1},
        {"a destiny gap of 27 in peace", 0, 32, 5, false, false, 0, 1},
        {"the last other player's four free votes", 2, 0, 0, false, true, kPowerPlay, 5},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        clearBoard();
        mSeat.setAIMode(2);
        mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
        setAtWar(entry.atWar);
        setHolder(kAna, VXCard::kPowerKey, entry.anaPower);
        setHolder(kAna, VXCard::kDestinyKey, entry.anaDestiny);
        setHolder(kComputer, VXCard::kDestinyKey, entry.seatDestiny);
        auto* third = static_cast<VXPlayer*>(mGame.getPlayer(3));
        third->setNeutralPlayer(!entry.thirdPlayerVotes);
        VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
        std::map<int32_t, int32_t> votesOf;
        for (const int32_t votes : {1, 1, 3, 5})
            votesOf[addVoter(kComputer, vexhall, votes)->getElementID()] = votes;
        addVoter(kAna, vexhall, 2);
        if (entry.thirdPlayerVotes)
            addVoter(3, vexhall, 4);
        mSeat.doVoterDrag();
        third->setNeutralPlayer(true);
        const std::vector<std::vector<int32_t>> drags = takeDrags();
        ASSERT_FALSE(drags.empty());
        EXPECT_EQ(votesOf[drags.front()[1]], entry.votesFirstPlaced);
        if (entry.category != 0) {
            EXPECT_EQ(drags.front()[0], entry.category);
        }
    }
}

// Ana's ten bound Peacekeepers are more than the seat's three voters can
// reach: every voter the lottery put there is drawn again, and none ends
// there. Ana's five free votes keep the Power Play target out of the seat's
// reach, so its lottery always has tickets.
TEST_F(AIVotingTest, VotersOfALostCategoryAreDrawnAgain)
{
    mSeat.setAIMode(2);
    mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
    VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
    std::vector<int32_t> voters;
    for (int32_t index = 0; index < 3; ++index)
        voters.push_back(addVoter(kComputer, vexhall, 1)->getElementID());
    addVoter(kAna, vexhall, 10)->setProperty(kMustVoteForCategoryKey, integerValue(kPeacekeepers));
    addVoter(kAna, vexhall, 5);
    int32_t drawnAgain = 0;
    for (int32_t seed = 1; seed <= 60 && drawnAgain < 3; ++seed) {
        SCOPED_TRACE(seed);
        mGame.seedRandomSource(seed);
        mSeat.doVoterDrag();
        const std::vector<std::vector<int32_t>> drags = takeDrags();
        ASSERT_GE(drags.size(), voters.size());
        std::vector<int32_t> lostOnes;
        for (size_t index = 0; index < voters.size(); ++index) {
            EXPECT_EQ(drags[index][1], voters[index]) << "one lottery a voter, the lowest id first";
            if (drags[index][0] == kPeacekeepers)
                lostOnes.push_back(voters[index]);
        }
        std::vector<int32_t> again;
        for (size_t index = voters.size(); index < drags.size(); ++index) {
            EXPECT_NE(drags[index][0], kPeacekeepers);
            again.push_back(drags[index][1]);
        }
        EXPECT_EQ(again, lostOnes);
        drawnAgain += static_cast<int32_t>(again.size());
    }
    EXPECT_GE(drawnAgain, 3);
}

// One free voter of the seat's and the targets out of its reach: the voter
// goes to a category drawn out of the weights, Power Play's tickets first,
// then Alien Support's, then the Peacekeepers'. The weights are the course's,
// Power Play's raised by 20 when the seat's Power leads and by 10 when it
// trails, Alien Support's by 10 per spoil less 40, the Peacekeepers' by 10
// per spoil less 10; Power Play's is a third one vote short of its target,
// the others' a fifth where the seat stands level with the best of the
// others. Over seeds, the category is the one a twin source's ticket falls
// to.
TEST_F(AIVotingTest, AFreeVoterGoesWhereTheCategoryWeightsDrawIt)
{
    const struct {
        const char* name;
        int32_t strategy, subStrategy;
        int32_t seatPower, anaPower;
        bool anaVotes;
        int32_t seatBoundPowerPlay;
        std::array<int32_t, 3> weights; // Power Play, Alien Support, Peacekeepers
    } cases[] = {
        {"political, the seat's Power ahead", kPoliticalStrategy, kInvalidSubStrategy, 1, 0, true, 0, {70, 20, 30}},
        {"offensive military, the seat's Power behind", kMilitaryStrategy, kOffensiveMilitarySubStrategy, 0, 1, true,
         0, {40, 15, 40}},
        {"defensive military", kMilitaryStrategy, kDefensiveMilitarySubStrategy, 0, 0, true, 0, {30, 15, 30}},
        {"offensive destiny", kDestinyStrategy, kOffensiveDestinySubStrategy, 0, 0, true, 0, {30, 40, 20}},
        {"maintenance destiny", kDestinyStrategy, kMaintanenceDestinySubStrategy, 0, 0, true, 0, {30, 40, 15}},
        {"no course", kInvalidStrategy, kInvalidSubStrategy, 0, 0, true, 0, {0, 10, 10}},
        {"level with the others", kPoliticalStrategy, kInvalidSubStrategy, 0, 0, false, 0, {50, 4, 6}},
        {"one Power Play vote short", kPoliticalStrategy, kInvalidSubStrategy, 0, 0, true, 2, {16, 20, 30}},
    };
    const std::array<int32_t, 3> categories = {kPowerPlay, kAlienSupport, kPeacekeepers};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        clearBoard();
        mSeat.setAIMode(2);
        mSeat.setStrategy(entry.strategy, entry.subStrategy);
        setHolder(kComputer, VXCard::kPowerKey, entry.seatPower);
        setHolder(kAna, VXCard::kPowerKey, entry.anaPower);
        setHolder(kComputer, kSpoilsAlienSupportDestinyKey, 5);
        setHolder(kComputer, kSpoilsPeacekeepersKey, 2);
        VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
        const int32_t voter = addVoter(kComputer, vexhall, 1)->getElementID();
        if (entry.seatBoundPowerPlay != 0) {
            addVoter(kComputer, vexhall, entry.seatBoundPowerPlay)
                ->setProperty(kMustVoteForCategoryKey, integerValue(kPowerPlay));
        }
        if (entry.anaVotes)
            addVoter(kAna, vexhall, 1);
        const int32_t total = entry.weights[0] + entry.weights[1] + entry.weights[2];
        const auto drawable = static_cast<size_t>(std::count_if(entry.weights.begin(), entry.weights.end(),
                                                                [](int32_t weight) { return weight > 0; }));
        std::set<int32_t> seen;
        for (int32_t seed = 1; seed <= 400 && seen.size() < drawable; ++seed) {
            MTRandomSource alike;
            alike.seed(static_cast<uint32_t>(seed));
            int32_t ticket = MTRandom(&alike, nullptr).nextInt(total);
            size_t drawn = 0;
            while (ticket >= entry.weights[drawn])
                ticket -= entry.weights[drawn++];
            mGame.seedRandomSource(seed);
            mSeat.doVoterDrag();
            const std::vector<std::vector<int32_t>> drags = takeDrags();
            ASSERT_EQ(drags, (std::vector<std::vector<int32_t>>{{categories[drawn], voter}})) << "seed " << seed;
            seen.insert(categories[drawn]);
        }
        EXPECT_EQ(seen.size(), drawable);
    }
}
