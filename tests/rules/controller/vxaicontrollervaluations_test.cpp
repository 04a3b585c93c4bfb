/*
 * Checks how a computer seat puts a value on each star system. A test lays out nodes with the
 * fixture, writes tuning numbers into the seat under integer keys, picks a strategy and a turn,
 * and compares the result with a sum worked out by hand. The first test runs baseValuations() and
 * reads the map it stores; the others call single steps of the valuation directly. Distances enter
 * through lanes, so a test controls nearness by the lanes it lays.
 */
#include "aiseatfixture.h"

#include "rules/controller/vxaivaluekeys.h"

using namespace VXAIValueKeys;

// Nodes of the seat's, Ana's and nobody's, with routes measured in lane
// Distance.
class AIValuationTest : public AISeatTest
{
protected:
    // The seat's home is marked twice, by the homeworld keyword on the node and by the node's
    // element ID under kHomePlanetKey. Tests that need an enemy home set whichever of the two
    // marks they are about.
    void SetUp() override
    {
        AISeatTest::SetUp();
        mHome = addNode(kComputer, VXCard::kIndustrialSystem);
        mHome->addKeyword(VXCard::kHomeworldKeyword);
        setHolder(kComputer, VXCard::kHomePlanetKey, mHome->getElementID());
    }
    // Reads what the last baseValuations() stored, so that call has to come after the node was
    // added.
    int32_t valueOf(VXCard* node) const { return mSeat.getMapValue(kBasePlanetaryValuesKey).at(node->getElementID()); }

    VXCard* mHome = nullptr;
};

TEST_F(AIValuationTest, HomeworldAndVexhallTakeTheirOwnValuesUnlessFlagged)
{
    mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
    // Under the political strategy the home's defence and the Vexhall's domination are read from
    // these two keys; another course would read other keys, and 70 and 30 would not show up.
    mSeat.setIntValue(kPHWDefenseKey, 70);
    mSeat.setIntValue(kPVXDominationKey, 30);
    mSeat.setIntValue(kIndustrialPlanetValueKey, 9);
    VXCard* vexhall = addNode(0, VXCard::kVexhallSystem);
    VXCard* enemyHome = addNode(kAna, VXCard::kIndustrialSystem);
    enemyHome->addKeyword(VXCard::kHomeworldKeyword);
    // At turn 1 the rise towards the vote is still 0, which leaves the Vexhall with its domination
    // number alone.
    mGame.setTurnNumber(1);
    // kESAPModKey is left unset and counts as 0. The term for enemy industry takes off five per
    // unit of route length, so a length of -1 turns into +5.
    mSeat.baseValuations();
    // Ana's industry has no route to a home of hers: length -1, so 0 + 5.
    EXPECT_EQ(valueOf(mHome), 70 + 5);
    EXPECT_EQ(valueOf(vexhall), 30);
    EXPECT_EQ(valueOf(enemyHome), 9) << "an enemy homeworld by the general sum";

    // Property 20806 set to 1 brings a node's value to 0. The second run also has to replace the
    // 75 and 30 stored by the first.
    mHome->setProperty(20806, integerValue(1));
    vexhall->setProperty(20806, integerValue(1));
    mSeat.baseValuations();
    EXPECT_EQ(valueOf(mHome), 0);
    EXPECT_EQ(valueOf(vexhall), 0);
}

TEST_F(AIValuationTest, TheVexhallValueRisesTowardsTheVote)
{
    // The bonus peaks on turns 6 and 12 and is back at 0 on 7 and 13, so it starts over after six
    // turns. Turn 0 divides by six as well but must give 0, not the peak.
    const struct {
        int32_t turn, bonus;
    } cases[] = {{3, 25}, {4, 75}, {5, 215}, {6, 675}, {12, 675}, {13, 0}, {7, 0}, {0, 0}};
    for (const auto& entry : cases) {
        mGame.setTurnNumber(entry.turn);
        EXPECT_EQ(mSeat.vexhallBaseValue(), entry.bonus) << entry.turn;
    }
}

TEST_F(AIValuationTest, ProximityToTheHomeworldFallsFiveAUnit)
{
    mSeat.setIntValue(kHWProximityModKey, 100);
    // The result is 100 less five per unit, cut off at 0: 12 units give 100 - 60 = 40, while 25
    // units would give -25 and so give 0. A barren system, or an industrial one without the minor
    // keyword, gets 0 even at 4 units.
    const struct {
        int32_t distance, systemType;
        bool minor;
        int32_t modifier;
    } cases[] = {
        {12, VXCard::kIndustrialSystem, true, 40}, {25, VXCard::kIndustrialSystem, true, 0},
        {4, VXCard::kArtifactSystem, true, 80},    {4, VXCard::kBarrenSystem, true, 0},
        {4, VXCard::kIndustrialSystem, false, 0},
    };
    for (const auto& entry : cases) {
        VXCard* node = addNode(0, entry.systemType);
        if (entry.minor)
            node->addKeyword(VXCard::kMinorKeyword);
        // Nodes of earlier rounds stay on the board, but each is joined to mHome alone, so they
        // open no shorter way for the new node.
        lane(node, mHome, entry.distance);
        EXPECT_EQ(mSeat.proximityModifier(node), entry.modifier) << entry.distance;
    }
    VXCard* cutOff = addNode(0, VXCard::kIndustrialSystem);
    cutOff->addKeyword(VXCard::kMinorKeyword);
    // A missing route is not put through the formula here: a length of -1 would give 105.
    EXPECT_EQ(mSeat.proximityModifier(cutOff), 100) << "no route keeps the whole value";
}

TEST_F(AIValuationTest, TheNearestEnemyHomeworldGivesTheHighestModifier)
{
    mSeat.setIntValue(kEHWProximityModKey, 60);
    // A third seat, so that two enemies have homeworlds.
    auto* third = new VXPlayer;
    mGame.addPlayer(third);
    VXCard* planet = addNode(0, VXCard::kIndustrialSystem);
    VXCard* anaHome = addNode(kAna, VXCard::kIndustrialSystem);
    VXCard* thirdHome = addNode(third->getPlayerID(), VXCard::kIndustrialSystem);
    lane(planet, anaHome, 10);
    lane(planet, thirdHome, 4);
    // The enemy homes are found by these IDs; neither node carries the homeworld keyword.
    setHolder(kAna, VXCard::kHomePlanetKey, anaHome->getElementID());
    setHolder(third->getPlayerID(), VXCard::kHomePlanetKey, thirdHome->getElementID());
    mSeat.setStrategy(kMilitaryStrategy, kOffensiveMilitarySubStrategy);
    // The nearer home gives 60 - 5 * 4 = 40 and the farther one 60 - 5 * 10 = 10. The higher
    // counts, not the sum of 50.
    EXPECT_EQ(mSeat.enemyHomeworldModifier(planet), 40);
    mSeat.setStrategy(kMilitaryStrategy, kDefensiveMilitarySubStrategy);
    EXPECT_EQ(mSeat.enemyHomeworldModifier(planet), 0);
}

TEST_F(AIValuationTest, TheStrategyModifierUsesTheKeysOfTheCourse)
{
    VXCard* enemy = addNode(kAna, VXCard::kIndustrialSystem);
    enemy->setProperty(VXCard::kProductionKey, integerValue(3));
    enemy->setProperty(VXCard::kCultureKey, integerValue(2));
    mHome->setProperty(VXCard::kProductionKey, integerValue(5));
    for (int32_t key = kMOToFriendlyCultureKey; key <= kPToEnemyBPKey; ++key)
        mSeat.setIntValue(key, key - 26000);
    // A modifier is culture times one key plus production times another. For the offensive
    // military course Ana's node gives 2 * 37 + 3 * 38 = 188, and the seat's own home, which has
    // production 5 and no culture set, gives 5 * 36 = 180. The last row pairs a strategy with a
    // substrategy of another one, which reads no key.
    const struct {
        int32_t strategy, subStrategy, enemyModifier, homeModifier;
    } cases[] = {
        {kMilitaryStrategy, kOffensiveMilitarySubStrategy, 37 * 2 + 38 * 3, 36 * 5},
        {kMilitaryStrategy, kDefensiveMilitarySubStrategy, 41 * 2 + 42 * 3, 40 * 5},
        {kDestinyStrategy, kOffensiveDestinySubStrategy, 45 * 2 + 46 * 3, 44 * 5},
        {kDestinyStrategy, kMaintanenceDestinySubStrategy, 49 * 2 + 42 * 3, 48 * 5},
        {kPoliticalStrategy, kInvalidSubStrategy, 52 * 2 + 53 * 3, 51 * 5},
        {kMilitaryStrategy, kOffensiveDestinySubStrategy, 0, 0},
    };
    for (const auto& entry : cases) {
        mSeat.setStrategy(entry.strategy, entry.subStrategy);
        EXPECT_EQ(mSeat.getStrategyModToBaseValue(enemy), entry.enemyModifier) << entry.subStrategy;
        EXPECT_EQ(mSeat.getStrategyModToBaseValue(mHome), entry.homeModifier) << entry.subStrategy;
    }
}

TEST_F(AIValuationTest, TheHomeworldValueAddsTheBestEnemyIndustryNearItsHome)
{
    mSeat.setStrategy(kMilitaryStrategy, kDefensiveMilitarySubStrategy);
    mSeat.setIntValue(kMDHWDefenseKey, 50);
    mSeat.setIntValue(kESAPModKey, 30);
    EXPECT_EQ(mSeat.homeworldBaseValue(), 50);
    VXCard* anaHome = addNode(kAna, VXCard::kIndustrialSystem);
    VXCard* near = addNode(kAna, VXCard::kIndustrialSystem);
    VXCard* far = addNode(kAna, VXCard::kIndustrialSystem);
    setHolder(kAna, VXCard::kHomePlanetKey, anaHome->getElementID());
    // By distance these two would give 30 - 10 = 20 and 30 - 45, below 0. Both lose to the home's
    // own 30, and the 20 is not added on top.
    lane(near, anaHome, 2);
    lane(far, anaHome, 9);
    // The home itself is a route of one node: 30 - 0.
    EXPECT_EQ(mSeat.homeworldBaseValue(), 50 + 30);
    mSeat.setIntValue(kESAPModKey, -20);
    EXPECT_EQ(mSeat.homeworldBaseValue(), 50 + 0) << "never below 0";
}

// Every tuning key of the valuation tables holds its own number less 26000,
// so a value tells which key was read: the inherent value by system type,
// the homeworld's defence and the Vexhall's domination by course.
TEST_F(AIValuationTest, EachSystemTypeAndCourseReadsItsOwnKey)
{
    for (int32_t key = kMDHWDefenseKey; key <= kPVXDominationKey; ++key)
        mSeat.setIntValue(key, key - 26000);
    for (int32_t key = kIndustrialPlanetValueKey; key <= kWormholeValueKey; ++key)
        mSeat.setIntValue(key, key - 26000);

    // Types 20008 and 20009 share key 26059. The Vexhall and type 20001 have no inherent value and
    // give 0.
    const struct {
        int32_t systemType, value;
    } inherent[] = {
        {VXCard::kArtifactSystem, 55}, {VXCard::kIndustrialSystem, 54}, {VXCard::kBarrenSystem, 56},
        {20006, 58},                   {20007, 57},                     {20008, 59},
        {20009, 59},                   {VXCard::kVexhallSystem, 0},     {20001, 0},
    };
    for (const auto& entry : inherent)
        EXPECT_EQ(mSeat.inherentValue(addNode(0, entry.systemType)), entry.value) << entry.systemType;

    mGame.setTurnNumber(1);
    // kInvalidSubStrategy makes a proper course with the political strategy alone. The last three
    // rows are pairs that form no course, and both values must be 0 instead of falling back to
    // some other course's key.
    const struct {
        int32_t strategy, subStrategy, defence, domination;
    } courses[] = {
        {kMilitaryStrategy, kOffensiveMilitarySubStrategy, 25, 30},
        {kMilitaryStrategy, kDefensiveMilitarySubStrategy, 24, 31},
        {kDestinyStrategy, kOffensiveDestinySubStrategy, 26, 33},
        {kDestinyStrategy, kMaintanenceDestinySubStrategy, 27, 32},
        {kPoliticalStrategy, kInvalidSubStrategy, 28, 34},
        {kMilitaryStrategy, kOffensiveDestinySubStrategy, 0, 0},
        {kDestinyStrategy, kInvalidSubStrategy, 0, 0},
        {kInvalidStrategy, kInvalidSubStrategy, 0, 0},
    };
    for (const auto& entry : courses) {
        SCOPED_TRACE(testing::Message() << entry.strategy << "/" << entry.subStrategy);
        mSeat.setStrategy(entry.strategy, entry.subStrategy);
        EXPECT_EQ(mSeat.homeworldBaseValue(), entry.defence) << "no enemy industry to add";
        EXPECT_EQ(mSeat.vexhallBaseValue(), entry.domination);
    }
}
