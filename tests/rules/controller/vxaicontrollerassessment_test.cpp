/*
 * Checks how the computer seat reads the state of a match and turns it into a course. The tests
 * place nodes, ships and holder values through the fixture, let globalAssessmentDataCollection
 * store totals and ratios on the seat, and read these, the thresholds and the strategy weights
 * back. globalAssessment goes one step further: a threshold settles the strategy, and without one
 * a lottery over the weights does. Lotteries are made predictable by giving the game's random
 * source and a twin the same seed. A test that alters the board collects again before it reads
 * stored values.
 */
#include "aiseatfixture.h"

#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "rules/controller/vxaivaluekeys.h"

#include <set>

using namespace VXAIValueKeys;

// Zero means that a course has no threshold, so {0, 3, 2} goes to the political one with its 2. A
// tie falls to the earlier of military, destiny and political: {2, 2, 0} is military and {3, 2, 2}
// is destiny. A negative threshold is not zero and counts as smaller than a positive one, so {-1,
// 2, 0} is military.
TEST(VXAIStrategyChoice, TheSmallestNonZeroThresholdDecides)
{
    const struct {
        int32_t m, d, p, strategy;
    } cases[] = {
        {2, 2, 0, kMilitaryStrategy},  {3, 2, 2, kDestinyStrategy}, {0, 3, 2, kPoliticalStrategy},
        {1, 0, 0, kMilitaryStrategy},  {0, 4, 4, kDestinyStrategy}, {3, 3, 3, kMilitaryStrategy},
        {-1, 2, 0, kMilitaryStrategy}, {2, -1, 0, kDestinyStrategy},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(VXAIController::strategyForThresholds(entry.m, entry.d, entry.p), entry.strategy)
            << entry.m << " " << entry.d << " " << entry.p;
    }
}

// Index 0 of the weights is the military one, index 2 the political one. With a bias of 100 the
// political weight is 130 on turn 1, 50 on turn 5 and 70 on turn 7, so it does not fall evenly
// from turn to turn.
TEST_F(AISeatTest, ThePoliticalWeightFallsWithTheTurn)
{
    mSeat.setIntValue(kPoliticalBiasKey, 100);
    const struct {
        int32_t turn;
        float political;
    } cases[] = {{1, 130.0f}, {7, 70.0f}, {5, 50.0f}};
    for (const auto& entry : cases) {
        mGame.setTurnNumber(entry.turn);
        mSeat.globalAssessmentDataCollection();
        const std::array<float, 3> weights = mSeat.strategyWeights();
        EXPECT_FLOAT_EQ(weights[2], entry.political) << entry.turn;
        EXPECT_FLOAT_EQ(weights[0], 10.0f) << "an even match raises the floor only";
    }
    // Without the bias the weight on turn 7 drops from 70 to 10. No collection runs in between, so
    // a changed bias has to take effect on the next call of strategyWeights.
    mSeat.setIntValue(kPoliticalBiasKey, 0);
    mGame.setTurnNumber(7);
    EXPECT_FLOAT_EQ(mSeat.strategyWeights()[2], 10.0f);
}

// The ratio is stored in hundredths: 3 against 2 gives 150. A side without Power is not put
// through the plain quotient: 0 against 0 is an even 100, 2 against 0 gives 300, and 0 against 1
// gives 30 rather than 0.
TEST_F(AISeatTest, PowerGivesThePoliticalWinRatio)
{
    const struct {
        int32_t seatPower, anaPower, stored;
    } cases[] = {{0, 0, 100}, {2, 0, 300}, {0, 1, 30}, {3, 2, 150}};
    for (const auto& entry : cases) {
        setHolder(kComputer, VXCard::kPowerKey, entry.seatPower);
        setHolder(kAna, VXCard::kPowerKey, entry.anaPower);
        mSeat.globalAssessmentDataCollection();
        EXPECT_EQ(mSeat.getIntValue(kPoliticalWinRatioKey), entry.stored) << entry.seatPower << entry.anaPower;
    }
}

// The seat's Influence at the node is set against Ana's, in hundredths: 3 against 2 gives 150, 4
// against 0 gives 400, and 0 against 2 gives 5, not 0. In the last case nobody owns the node, and
// the seat's 4 Influence there still leaves the ratio at an even 100.
TEST_F(AISeatTest, InfluenceAtTheVexhallSystemGivesTheInfluenceRatio)
{
    const int32_t influenceType = define(1, 44, {{Card::kCardTypeKey, integerValue(20)}});
    const struct {
        int32_t nodeOwner, seatInfluence, anaInfluence, stored;
    } cases[] = {{kAna, 0, 0, 100}, {kAna, 4, 0, 400}, {kAna, 0, 2, 5}, {kAna, 3, 2, 150}, {0, 4, 0, 100}};
    for (const auto& entry : cases) {
        // Each case starts from an empty board, or the node and the Influence cards of the case
        // before would count in this one.
        clearBoard();
        VXCard* vexhall = addNode(entry.nodeOwner, VXCard::kVexhallSystem);
        for (const auto& [playerID, influence] : {std::pair{kComputer, entry.seatInfluence}, {kAna, entry.anaInfluence}}) {
            // A side with 0 gets no card, so these cases cover a side that is absent from the
            // node, not a card that carries 0.
            if (influence != 0)
                addCard(playerID, influenceType, vexhall)->setProperty(VXCard::kInfluenceKey, integerValue(influence));
        }
        mSeat.globalAssessmentDataCollection();
        EXPECT_EQ(mSeat.getIntValue(kPoliticalInfRatioKey), entry.stored) << entry.seatInfluence << entry.anaInfluence;
    }
}

// Totals are summed by owner, and a ratio is the seat's total over Ana's in hundredths with the
// fraction cut off: fleets 9 / 3 give 300, production 6 / 4 gives 150 and culture 1 / 3 gives 33.
// Only Destiny is adjusted on both sides first, so 10 / 14 gives 71 where the plain 4 / 8 would
// give 50.
TEST_F(AISeatTest, TotalsAndRatiosOfFleetsProductionAndCulture)
{
    mSeat.globalAssessmentDataCollection();
    EXPECT_EQ(mSeat.getIntValue(kMilitaryRatioKey), 100) << "0 against 0, both raised to 1";

    VXCard* home = addNode(kComputer, VXCard::kIndustrialSystem);
    home->setProperty(VXCard::kProductionKey, integerValue(6));
    home->setProperty(VXCard::kCultureKey, integerValue(1));
    VXCard* theirs = addNode(kAna, VXCard::kIndustrialSystem);
    theirs->setProperty(VXCard::kProductionKey, integerValue(4));
    theirs->setProperty(VXCard::kCultureKey, integerValue(3));
    // This unowned node produces more than both sides together, so counting it for either would
    // show in the enemy's total of 4 or in the ratio of 150.
    addNode(0, VXCard::kIndustrialSystem)->setProperty(VXCard::kProductionKey, integerValue(50));
    addShip(kComputer, home, 9);
    addShip(kAna, theirs, 3);
    setHolder(kComputer, VXCard::kDestinyKey, 4);
    setHolder(kAna, VXCard::kDestinyKey, 8);
    mSeat.globalAssessmentDataCollection();
    EXPECT_EQ(mSeat.getIntValue(kOverallFriendlyFleetStrengthKey), 9);
    EXPECT_EQ(mSeat.getIntValue(kOverallEnemyFleetStrengthKey), 3);
    EXPECT_EQ(mSeat.getIntValue(kOverallEnemyProductionKey), 4) << "nobody's node counts for nobody";
    EXPECT_EQ(mSeat.getIntValue(kMilitaryRatioKey), 300);
    EXPECT_EQ(mSeat.getIntValue(kProductionRatioKey), 150);
    EXPECT_EQ(mSeat.getIntValue(kCultureRatioKey), 33);
    EXPECT_EQ(mSeat.getIntValue(kOverallEnemyDestinyKey), 8);
    // Adjusted by 10 - 4: (4 + 6) / (8 + 6).
    EXPECT_EQ(mSeat.getIntValue(kDestinyRatioKey), 71);
    // Both maps are keyed by a node's element ID. The home holds the seat's ship of 9 and no
    // enemy, and no lane joins it to the node of Ana's 3. Since at() throws for a missing key, the
    // enemy map must hold an entry of 0 for the home rather than none.
    EXPECT_EQ(mSeat.getMapValue(kAccessDataKey).at(home->getElementID()), 9);
    EXPECT_EQ(mSeat.getMapValue(kEnemyStrengthDataKey).at(home->getElementID()), 0);
}

// The three thresholds are checked one after another on a single board that is not cleared in
// between. The culture cases reuse the home and the far node to carry each side's culture, and the
// ships of the first part stay where they are.
TEST_F(AISeatTest, ThresholdsOfHomeDangerCultureLeadAndPower)
{
    // The seat's home with an enemy fleet two lanes away.
    VXCard* home = addNode(kComputer, VXCard::kIndustrialSystem);
    VXCard* middle = addNode(0, VXCard::kBarrenSystem);
    VXCard* far = addNode(kAna, VXCard::kBarrenSystem);
    lane(home, middle, 1);
    lane(middle, far, 1);
    setHolder(kComputer, VXCard::kHomePlanetKey, home->getElementID());
    addShip(kComputer, home, 5);
    addShip(kAna, far, 6);
    mSeat.globalAssessmentDataCollection();
    // The enemy fleet of 6 outweighs the 5 at home and stands two lanes off; the threshold equals
    // that number of lanes.
    EXPECT_EQ(mSeat.gaMilitaryThreshold(), 2);

    // Culture leads in the seats' order (Ana first): a total between the
    // runner-up and the top leaves the runner-up as it was.
    const struct {
        // Turns are whole numbers: with 20 culture and 15 Destiny, 15 / 20 gives 0 turns, and the
        // catching up then gives 45 / 20 = 2. In the case of 6 against 2 the divisor is the
        // leader's full 6, so 12 / 6 = 2; dividing by the difference of 4 would give 3.
        int32_t anaCulture, seatCulture, anaDestiny, seatDestiny, threshold;
    } leads[] = {
        {4, 0, 18, 0, 3},  // (30 - 18) / 4
        {4, 0, 2, 0, 0},   // 7 turns, and (-30 - 2) / -4 = 8 to catch up
        {20, 0, 15, 0, 2}, // 0 turns, then (-30 - 15) / -20 to catch up
        {0, 20, 0, 15, 0}, // the seat itself leads
        {6, 2, 18, 0, 2},  // led by 6: (30 - 18) / 6
        {5, 5, 0, 0, 0},   // 6 turns, and nothing to catch up
    };
    // All four values are written on each pass, because the nodes and the holder cards keep what
    // the previous case left on them.
    for (const auto& entry : leads) {
        far->setProperty(VXCard::kCultureKey, integerValue(entry.anaCulture));
        home->setProperty(VXCard::kCultureKey, integerValue(entry.seatCulture));
        setHolder(kAna, VXCard::kDestinyKey, entry.anaDestiny);
        setHolder(kComputer, VXCard::kDestinyKey, entry.seatDestiny);
        mSeat.globalAssessmentDataCollection();
        EXPECT_EQ(mSeat.gaDestinyThreshold(), entry.threshold) << entry.anaCulture << " " << entry.seatCulture;
    }

    EXPECT_EQ(mSeat.gaPoliticalThreshold(), 0);
    // Power held by player 3, not Ana, is enough for a threshold. A Power of 2 gives 2 on turn 1,
    // 4 on turn 2, and no threshold on turn 3 or turn 0. Nothing is collected after these changes,
    // so the threshold has to follow the turn and the Power as they stand at the call.
    setHolder(3, VXCard::kPowerKey, 2);
    const struct {
        int32_t turn, threshold;
    } cases[] = {{1, 2}, {2, 4}, {3, 0}, {0, 0}};
    for (const auto& entry : cases) {
        mGame.setTurnNumber(entry.turn);
        EXPECT_EQ(mSeat.gaPoliticalThreshold(), entry.threshold) << entry.turn;
    }
}

// At turn 3 with an even fleet and no cohesion the offensive sub-strategy
// holds 100 tickets, the defensive 20: the draw over 120 decides.
TEST_F(AISeatTest, EarlyMilitarySubStrategyFavoursTheOffensive)
{
    mGame.setTurnNumber(3);
    mSeat.setFloatValue(kMilitaryRatioKey, 1.0);
    std::set<int32_t> seen;
    for (int32_t seed = 1; seed <= 24; ++seed) {
        // The twin has the same seed as the game's source, so its first number is the ticket that
        // the seat is about to draw. The range must equal the sum of both weights, 100 + 20, or
        // the same random number would become a different ticket.
        MTRandomSource alike;
        alike.seed(static_cast<uint32_t>(seed));
        const int32_t ticket = MTRandom(&alike, nullptr).nextInt(120);
        mGame.seedRandomSource(seed);
        const eAISubStrategy chosen = mSeat.decideMilitarySubStrategy();
        EXPECT_EQ(chosen, ticket < 100 ? kOffensiveMilitarySubStrategy : kDefensiveMilitarySubStrategy) << seed;
        seen.insert(chosen);
    }
    // Shows that the 24 seeds fall on both sides of ticket 100; otherwise one of the two branches
    // would have gone untested.
    EXPECT_EQ(seen.size(), 2u);
}

// Every lottery of two choices draws one ticket out of both weights, the
// first choice's tickets first: over seeds until both choices came out, the
// choice made is the one a twin source's ticket falls to.
template <typename Decide>
void expectTwoWayLottery(VXGame& game, Decide decide, int32_t first, int32_t firstWeight, int32_t second,
                         int32_t secondWeight)
{
    std::set<int32_t> seen;
    // The game is seeded anew right before decide, which has to draw its ticket first and out of
    // the sum of both weights to agree with the twin. The limit of 400 seeds leaves room for a
    // rare choice: a weight of 5 beside 130 comes up about once in 27 seeds.
    for (int32_t seed = 1; seed <= 400 && seen.size() < 2; ++seed) {
        MTRandomSource alike;
        alike.seed(static_cast<uint32_t>(seed));
        const int32_t ticket = MTRandom(&alike, nullptr).nextInt(firstWeight + secondWeight);
        game.seedRandomSource(seed);
        const int32_t chosen = decide();
        // A failure here returns from this helper only, not from the calling test, so a caller
        // with several cases still goes on to the next.
        ASSERT_EQ(chosen, ticket < firstWeight ? first : second) << "seed " << seed;
        seen.insert(chosen);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// offensive = trunc(50 - (c - 1) * 50), maintenance = trunc((c - 1) * 50 + 50),
// the current sub-strategy gains the cohesion, before turn 6 the offensive
// gains 80 and the maintenance loses 80, and neither weighs less than 5.
TEST_F(AISeatTest, TheDestinySubStrategyWeightsAndTheCohesionBonus)
{
    const struct {
        // On turn 3 with c = 1.0 both weights start at 50: the offensive rises to 130, and the
        // maintenance falls to -30 and is lifted to 5. With c = 0.5 they start at 75 and 25 and
        // end at 155 and 5. On turn 8 with c = 1.5 they stay at 25 and 75. In the last case the
        // current sub-strategy is a military one, so neither weight gains the cohesion of 40.
        int32_t turn;
        double ratio;
        int32_t cohesion;
        int32_t current;
        int32_t offensive, maintenance;
    } cases[] = {
        {3, 1.0, 0, kInvalidSubStrategy, 130, 5},
        {3, 0.5, 0, kInvalidSubStrategy, 155, 5},
        {8, 1.5, 0, kInvalidSubStrategy, 25, 75},
        {8, 1.0, 40, kOffensiveDestinySubStrategy, 90, 50},
        {8, 1.0, 40, kMaintanenceDestinySubStrategy, 50, 90},
        {8, 1.0, 40, kOffensiveMilitarySubStrategy, 50, 50},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << "turn " << entry.turn << ", c " << entry.ratio << ", cohesion "
                                        << entry.cohesion << ", current " << entry.current);
        mGame.setTurnNumber(entry.turn);
        mSeat.setFloatValue(kCultureRatioKey, entry.ratio);
        mSeat.setIntValue(kCohesionConstantKey, entry.cohesion);
        mSeat.setStrategy(kDestinyStrategy, entry.current);
        expectTwoWayLottery(
            mGame, [this] { return static_cast<int32_t>(mSeat.decideDestinySubStrategy()); },
            kOffensiveDestinySubStrategy, entry.offensive, kMaintanenceDestinySubStrategy, entry.maintenance);
    }
}

// The cohesion is added to the current military sub-strategy's weight, and
// in the strategy lottery to the previous strategy's.
TEST_F(AISeatTest, TheCohesionFavoursTheCurrentCourse)
{
    // On turn 8 an even fleet gives both military sub-strategies 50, where turn 3 gives 100 and
    // 20. The cohesion of 40 then makes it 90 against 50 for whichever is current.
    mGame.setTurnNumber(8);
    mSeat.setIntValue(kCohesionConstantKey, 40);
    mSeat.setFloatValue(kMilitaryRatioKey, 1.0);
    for (const int32_t current : {kOffensiveMilitarySubStrategy, kDefensiveMilitarySubStrategy}) {
        SCOPED_TRACE(current);
        mSeat.setStrategy(kMilitaryStrategy, current);
        const bool offensive = current == kOffensiveMilitarySubStrategy;
        expectTwoWayLottery(
            mGame, [this] { return static_cast<int32_t>(mSeat.decideMilitarySubStrategy()); },
            kOffensiveMilitarySubStrategy, offensive ? 90 : 50, kDefensiveMilitarySubStrategy, offensive ? 50 : 90);
    }

    // With no threshold the strategy is drawn out of the three weights, the
    // previous strategy's raised by the cohesion.
    mSeat.globalAssessmentDataCollection();
    const std::array<float, 3> weights = mSeat.strategyWeights();
    // Each weight is cut to whole tickets before the sum is formed. The military one gets the
    // cohesion, because every pass below names it as the previous strategy.
    const int32_t military = static_cast<int32_t>(weights[0]) + 40;
    const int32_t destiny = static_cast<int32_t>(weights[1]);
    const int32_t political = static_cast<int32_t>(weights[2]);
    std::set<int32_t> seen;
    for (int32_t seed = 1; seed <= 400 && seen.size() < 3; ++seed) {
        MTRandomSource alike;
        alike.seed(static_cast<uint32_t>(seed));
        const int32_t ticket = MTRandom(&alike, nullptr).nextInt(military + destiny + political);
        const int32_t expected = ticket < military                ? kMilitaryStrategy
                                 : ticket < military + destiny ? kDestinyStrategy
                                                                  : kPoliticalStrategy;
        // globalAssessment replaces the course with its own result, so the military strategy has
        // to be put back before each seed, or the 40 extra tickets would go to whatever the last
        // seed chose. The strategy's ticket must also be the first draw after the seeding, to
        // match the twin.
        mSeat.setStrategy(kMilitaryStrategy, kOffensiveMilitarySubStrategy);
        mGame.seedRandomSource(seed);
        mSeat.globalAssessment();
        ASSERT_EQ(mSeat.getStrategy(), expected) << "seed " << seed;
        seen.insert(expected);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// The political strategy brings no sub-strategy of its own, so the military one chosen before has
// to remain. Which of the two that is depends on a lottery, so the test notes the result and
// compares with it later.
TEST_F(AISeatTest, ThePoliticalStrategyKeepsTheSubStrategy)
{
    // A military threshold first, then only Power.
    VXCard* home = addNode(kComputer, VXCard::kIndustrialSystem);
    setHolder(kComputer, VXCard::kHomePlanetKey, home->getElementID());
    addShip(kAna, home, 6);
    mGame.setTurnNumber(1);
    mSeat.globalAssessment();
    EXPECT_EQ(mSeat.getStrategy(), kMilitaryStrategy);
    const int32_t military = mSeat.getSubStrategy();
    EXPECT_TRUE(military == kOffensiveMilitarySubStrategy || military == kDefensiveMilitarySubStrategy);

    // Emptying the board removes Ana's fleet of 6 from the home and with it the military
    // threshold. On turn 1 her Power of 2 then leaves the political threshold as the one that
    // decides.
    clearBoard();
    setHolder(kAna, VXCard::kPowerKey, 2);
    mSeat.globalAssessment();
    EXPECT_EQ(mSeat.getStrategy(), kPoliticalStrategy);
    EXPECT_EQ(mSeat.getSubStrategy(), military);
}

// The course is noted on the seat's holder card, which is saved with the
// match: a fresh seat bound to the match (a restored one) goes on from it,
// and so keeps the sub-strategy when it turns political.
TEST_F(AISeatTest, AFreshSeatGoesOnWithTheCourseNotedOnItsHolderCard)
{
    VXCard* home = addNode(kComputer, VXCard::kIndustrialSystem);
    setHolder(kComputer, VXCard::kHomePlanetKey, home->getElementID());
    addShip(kAna, home, 6);
    mGame.setTurnNumber(1);
    mSeat.globalAssessment();
    ASSERT_EQ(mSeat.getStrategy(), kMilitaryStrategy);
    const int32_t military = mSeat.getSubStrategy();
    const Card* holder = mGame.getPlayer(kComputer)->getHolderCard();
    // The second seat shares only the match and the player ID with the first, so both parts of the
    // course must be found on the holder card and not just in mSeat.
    EXPECT_EQ(holder->getIntegerProperty(VXAIController::kStrategyKey), kMilitaryStrategy);
    EXPECT_EQ(holder->getIntegerProperty(VXAIController::kSubStrategyKey), military);

    // Game and player ID are set before the first assessment, since they are the seat's only way
    // to the holder card and the course noted there.
    VXAIController fresh;
    fresh.setGame(&mGame);
    fresh.setPlayerID(kComputer);
    clearBoard();
    setHolder(kAna, VXCard::kPowerKey, 2);
    fresh.globalAssessment();
    EXPECT_EQ(fresh.getStrategy(), kPoliticalStrategy);
    EXPECT_EQ(fresh.getSubStrategy(), military);
}
