/*
 * Checks how a computer seat values planets, works out the strength and influence they call for,
 * and hands tasks to its ships and personas. A test puts cards on the board, writes the seat's
 * values and maps by key, calls a step directly and reads back a map, a task or the trace. The
 * steps are linked through those maps: tqMinorPlanetValue writes the strategic values that tests
 * of tqSetRequiredResources, garrisonTaskValue and taskSelection supply by hand. Table tests that
 * rebuild the board call clearBoard for each row, while seat values written once before the loop
 * must stay in force for all rows.
 */
#include "aiseatfixture.h"

#include "common/all/mtrandom.h"
#include "rules/controller/vxaivaluekeys.h"
#include "testsupport/assertions.h"

#include <QFile>

#include <map>
#include <utility>

using namespace VXAIValueKeys;

namespace {

// Numeric keys of seat values. The two fleet modifiers multiply the enemy strength at an enemy
// planet: strength 11 with 1.5 and 2.25 gives 16 required and 24 wanted.
constexpr int32_t kRequiredFleetAssetsMod = 26110;
constexpr int32_t kWantedFleetAssetsMod = 26111;
constexpr int32_t kTaskRandomFactor = 26113;
// A card keyword, unlike the three seat value keys above; it goes into a type's keyword list.
constexpr int32_t kAllowVexhallCombat = 20139;

// Who holds the planet in a case.
enum TaskOwner { kNeutralOwner, kOwnOwner, kEnemyOwner };

} // namespace

// The seat scales neutral planets by 3, its own by 2 and the enemy's by 1.5.
class AITaskQueueTest : public AISeatTest
{
protected:
    // The base fixture has to be set up first, since the seat and define() are used right after
    // it. The ratios are written here once and hold for the whole test, so the expected values
    // below depend on them.
    void SetUp() override
    {
        AISeatTest::SetUp();
        mSeat.setFloatValue(kNeutralPlanetRatioKey, 3.0);
        mSeat.setFloatValue(kFriendlyPlanetRatioKey, 2.0);
        mSeat.setFloatValue(kEnemyPlanetRatioKey, 1.5);
        mHomeworldType = define(1, 60, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                        {Card::kKeywordsKey, integerListValue({VXCard::kHomeworldKeyword})}});
        mCombatVexhallType = define(1, 61, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                            {Card::kKeywordsKey, integerListValue({kAllowVexhallCombat})}});
    }
    // The neutral player's ID is asked of the game, while the two seats have fixed IDs.
    int32_t ownerID(TaskOwner owner)
    {
        if (owner == kOwnOwner)
            return kComputer;
        return owner == kEnemyOwner ? kAna : mGame.getNeutralPlayerID();
    }
    // An archetype ID of 0 selects the fixture's plain node type. The system type is set on the
    // card itself, so the same archetype can serve as an industrial system or as the Vexhall.
    VXCard* addPlanet(TaskOwner owner, int32_t systemType, int32_t archetypeID = 0)
    {
        VXCard* planet = addCard(ownerID(owner), archetypeID ? archetypeID : mNodeType, nullptr);
        planet->setProperty(VXCard::kSystemTypeKey, integerValue(systemType));
        return planet;
    }
    int32_t entry(int32_t key, int32_t planetID) const
    {
        const IntIntMap values = mSeat.getMapValue(key);
        const auto found = values.find(planetID);
        // The odd fallback separates a planet without an entry from one whose entry is 0, a value
        // that several tables expect.
        return found == values.end() ? -12345 : found->second;
    }

    int32_t mHomeworldType = 0;
    int32_t mCombatVexhallType = 0;
};

// Expected is base x owner factor x ratio, cut to a whole number. For neutral and enemy planets
// the ratio is access over threat, for the seat's own it is threat over access, so an own planet
// gains value as the threat to it grows.
TEST_F(AITaskQueueTest, StrategicValueScalesBaseByOwnerAccessAndThreat)
{
    struct Case {
        TaskOwner owner;
        int32_t systemType;
        int32_t base, access, threat, expected;
    };
    // The ratio is held within 1 to 2.5 for a neutral planet, 0.25 to 1.25 for an own one and 1 to
    // 2 for an enemy one. For example, neutral with base 10, access 5 and threat 1 has ratio 5,
    // capped at 2.5, so 10 x 3 x 2.5 = 75. Own with access 4 and threat 3 gives 10 x 2 x 0.75 =
    // 15.
    const Case cases[] = {
        {kNeutralOwner, VXCard::kIndustrialSystem, 0, 0, 0, 3},     // base 0 counts as 1, ratio floors at 1
        {kNeutralOwner, VXCard::kIndustrialSystem, -5, 0, 2, 3},    // so does a negative base
        {kNeutralOwner, VXCard::kIndustrialSystem, 10, 5, 1, 75},   // ratio capped at 2.5
        {kNeutralOwner, VXCard::kIndustrialSystem, 10, 3, 2, 45},   // 1.5
        {kOwnOwner, VXCard::kIndustrialSystem, 10, 0, 3, 25},       // access 0: 1.25
        {kOwnOwner, VXCard::kIndustrialSystem, 10, 1, 4, 25},       // threat over access capped at 1.25
        {kOwnOwner, VXCard::kIndustrialSystem, 10, 8, 2, 5},        // floors at 0.25
        {kOwnOwner, VXCard::kIndustrialSystem, 10, 4, 3, 15},       // 0.75
        {kOwnOwner, VXCard::kIndustrialSystem, 10, 4, 0, 5},        // threat 0 counts as 1
        {kEnemyOwner, VXCard::kIndustrialSystem, 10, 9, 3, 30},     // capped at 2
        {kEnemyOwner, VXCard::kIndustrialSystem, 10, 1, 3, 15},     // floors at 1
        {kEnemyOwner, VXCard::kIndustrialSystem, 7, 3, 2, 15},      // 7 x 1.5 x 1.5 = 15.75 truncated
        {kNeutralOwner, VXCard::kVexhallSystem, 40, 9, 1, 40},      // the Vexhall is not scaled
        {kNeutralOwner, VXCard::kVexhallSystem, 0, 9, 1, 1},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* planet = addPlanet(c.owner, c.systemType);
        const int32_t id = planet->getElementID();
        // The three maps are replaced for each row, so no entry of an earlier planet is left in
        // them.
        mSeat.setMapValue(kBasePlanetaryValuesKey, {{id, c.base}});
        mSeat.setMapValue(kAccessDataKey, {{id, c.access}});
        mSeat.setMapValue(kThreatDataKey, {{id, c.threat}});
        mSeat.tqMinorPlanetValue();
        EXPECT_EQ(entry(kStrategicPlanetaryValuesKey, id), c.expected)
            << "owner " << c.owner << " base " << c.base << " access " << c.access << " threat " << c.threat;
    }
}

TEST_F(AITaskQueueTest, StrategicValuesSkipElementsThatAreNoCards)
{
    VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    const int32_t id = planet->getElementID();
    // 987654 belongs to no card. The comparison is with the whole map, so an entry for it would
    // fail the test, even one of 0. The real planet has no access or threat entry and gets 4 x 2 x
    // 1.25 = 10.
    mSeat.setMapValue(kBasePlanetaryValuesKey, {{id, 4}, {987654, 9}});
    mSeat.tqMinorPlanetValue();
    EXPECT_EQ(mSeat.getMapValue(kStrategicPlanetaryValuesKey), (IntIntMap{{id, 10}}));
}

// The draw matters even when it adds nothing, because it moves the game's random source on and so
// changes each later draw. The test tells the two cases apart by the number that comes next from
// the same seed.
TEST_F(AITaskQueueTest, RandomFactorOfOneDrawsButAddsNothing)
{
    VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    const int32_t id = planet->getElementID();
    mSeat.setMapValue(kBasePlanetaryValuesKey, {{id, 4}});
    // Seeds the source, runs the valuation and returns the next number drawn. That number is the
    // first of the sequence if the valuation drew nothing, and a later one if it did.
    const auto nextDrawAfterValues = [&](int32_t factor) {
        mSeat.setIntValue(kTaskRandomFactor, factor);
        mGame.seedRandomSource(5);
        mSeat.tqMinorPlanetValue();
        EXPECT_EQ(entry(kStrategicPlanetaryValuesKey, id), 10) << "factor " << factor;
        return MTRandom(mGame.getRandomSource(), &mGame).nextInt(1 << 30);
    };
    const int32_t withoutDraw = nextDrawAfterValues(0);
    const int32_t afterDraw = nextDrawAfterValues(1);
    mGame.seedRandomSource(5);
    // Repeats by hand the one draw expected with factor 1. nextInt(1) can only yield 0, which is
    // why the value stays 10 while the source advances.
    MTRandom(mGame.getRandomSource(), &mGame).nextInt(1);
    EXPECT_EQ(afterDraw, MTRandom(mGame.getRandomSource(), &mGame).nextInt(1 << 30));
    EXPECT_NE(withoutDraw, afterDraw);
}

// Which input becomes the required strength depends on the planet. Homeworlds and other planets of
// the seat's own take the threat, enemy and neutral planets the enemy strength, and the Vexhall 1,
// or the threat if its type allows combat.
TEST_F(AITaskQueueTest, RequiredResourcesByKindOfPlanet)
{
    struct Case {
        const char* name;
        TaskOwner owner;
        int32_t systemType;
        bool homeworld, vexhallCombat;
        double requiredMod, wantedMod;
        int32_t enemy, threat;
        int32_t required, wanted, influence;
    };
    // Enemy and threat differ in each row, so the result shows which of them was used. An
    // unguarded neutral planet still requires 1 although the enemy strength is 0. A modifier of 0
    // acts as 1, leaving 12 at 12, and products are cut: 11 x 1.5 = 16.5 gives 16, 11 x 2.25 =
    // 24.75 gives 24.
    const Case cases[] = {
        {"own homeworld", kOwnOwner, VXCard::kIndustrialSystem, true, false, 0, 0, 5, 7, 7, 0, 0},
        {"enemy homeworld", kEnemyOwner, VXCard::kIndustrialSystem, true, false, 0, 0, 5, 7, 5, 5, 1},
        {"vexhall", kNeutralOwner, VXCard::kVexhallSystem, false, false, 0, 0, 5, 7, 1, 0, 0},
        {"vexhall with combat", kNeutralOwner, VXCard::kVexhallSystem, false, true, 0, 0, 5, 7, 7, 0, 0},
        {"neutral unguarded", kNeutralOwner, VXCard::kIndustrialSystem, false, false, 0, 0, 0, 7, 1, 0, 1},
        {"neutral guarded", kNeutralOwner, VXCard::kIndustrialSystem, false, false, 0, 0, 9, 7, 9, 0, 1},
        {"own planet", kOwnOwner, VXCard::kIndustrialSystem, false, false, 0, 0, 9, 4, 4, 0, 0},
        {"enemy, modifiers 0", kEnemyOwner, VXCard::kIndustrialSystem, false, false, 0, 0, 12, 4, 12, 12, 1},
        {"enemy, modifiers set", kEnemyOwner, VXCard::kIndustrialSystem, false, false, 1.5, 2.25, 11, 4, 16, 24, 1},
    };
    for (const Case& c : cases) {
        clearBoard();
        // The homeworld flag takes precedence over the combat one; with neither, 0 makes addPlanet
        // use the plain node type.
        const int32_t archetypeID = c.homeworld ? mHomeworldType : c.vexhallCombat ? mCombatVexhallType : 0;
        VXCard* planet = addPlanet(c.owner, c.systemType, archetypeID);
        const int32_t id = planet->getElementID();
        mSeat.setFloatValue(kRequiredFleetAssetsMod, c.requiredMod);
        mSeat.setFloatValue(kWantedFleetAssetsMod, c.wantedMod);
        // The same strategic value of 50 in each row, so the differences between rows come from
        // the owner, the type, the modifiers and the two strength maps.
        mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{id, 50}});
        mSeat.setMapValue(kEnemyStrengthDataKey, {{id, c.enemy}});
        mSeat.setMapValue(kThreatDataKey, {{id, c.threat}});
        mSeat.tqSetRequiredResources();
        EXPECT_EQ(entry(kRequiredFleetStrengthKey, id), c.required) << c.name;
        EXPECT_EQ(entry(kWantedFleetStrengthKey, id), c.wanted) << c.name;
        EXPECT_EQ(entry(kRequiredInfluenceKey, id), c.influence) << c.name;
    }
}

TEST_F(AITaskQueueTest, RequiredInfluenceOutbidsTheLargestAtThePlanet)
{
    // Two rivals of different influence: the first one's (3) or the rivals'
    // sum (7) would bid 4 or 8.
    VXCard* planet = addPlanet(kNeutralOwner, VXCard::kIndustrialSystem);
    addPersona(kAna, planet, 3);
    addPersona(ownerID(kNeutralOwner), planet, 4);
    addPersona(kComputer, planet, 2);
    mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{planet->getElementID(), 50}});
    mSeat.tqSetRequiredResources();
    // One more than the 4 of the strongest rival. The neutral player's persona counts as a rival
    // here, just like the other seat's.
    EXPECT_EQ(entry(kRequiredInfluenceKey, planet->getElementID()), 5);
}

// The weight follows the turn's place in a cycle of six: 10 for the first three turns, then 20, 40
// and 80 as the sixth comes near. Turn 7 starts again at 10, and turns 11 and 12 repeat the
// weights of 5 and 6.
TEST_F(AITaskQueueTest, VexhallGarrisonWeighsTurnsBeforeTheVote)
{
    VXCard* vexhall = addPlanet(kNeutralOwner, VXCard::kVexhallSystem);
    mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{vexhall->getElementID(), 7}});
    // Influence 2, political 3: 2 + (3 - 2) x 3 = 5 per weight.
    VXCard* persona = addPersona(kComputer, vexhall, 2, 3);
    const std::pair<int32_t, int32_t> cases[] = {{6, 80}, {5, 40}, {4, 20}, {3, 10}, {2, 10}, {1, 10},
                                                 {7, 10}, {11, 40}, {12, 80}};
    for (const auto& [turn, weight] : cases) {
        mGame.setTurnNumber(turn);
        // The strategic value is added once and is not weighted: turn 6 gives 5 x 80 + 7 = 407,
        // turn 7 gives 5 x 10 + 7 = 57.
        EXPECT_EQ(mSeat.garrisonTaskValue(persona), 5 * weight + 7) << "turn " << turn;
    }
}

TEST_F(AITaskQueueTest, GarrisonValueAtAnUnsafePlanetIsOne)
{
    VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    planet->setProperty(VXCard::kProductionKey, integerValue(2));
    VXCard* persona = addPersona(kComputer, planet, 2);
    const int32_t id = planet->getElementID();
    mSeat.setMapValue(kAccessDataKey, {{id, 4}});
    // With access 4, a threat of 5 (ratio 1.25) still leaves the full value, while 6 (ratio 1.5)
    // drops it to 1. The passing threat comes last, which also shows that an earlier unsafe result
    // does not stick.
    const std::pair<int32_t, int32_t> cases[] = {{6, 1}, {7, 1}, {5, 120}};
    for (const auto& [threat, expected] : cases) {
        mSeat.setMapValue(kThreatDataKey, {{id, threat}});
        EXPECT_EQ(mSeat.garrisonTaskValue(persona), expected) << "threat " << threat;
    }
}

// Three personas share one planet, so only influence and owner can decide. Influence 1 is enough
// for a task, influence 0 is not, and the other seat's persona is left alone despite its 3. A task
// target of 0 means that none was given.
TEST_F(AITaskQueueTest, GarrisonTasksGoToPersonasWithInfluence)
{
    VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    VXCard* influential = addPersona(kComputer, planet, 1);
    VXCard* without = addPersona(kComputer, planet, 0);
    VXCard* enemy = addPersona(kAna, planet, 3);
    mSeat.garrisonTasks();
    EXPECT_EQ(influential->getTaskType(), kGarrisonTask);
    EXPECT_EQ(influential->getTaskTarget(), planet->getElementID());
    EXPECT_EQ(without->getTaskTarget(), 0);
    EXPECT_EQ(enemy->getTaskTarget(), 0);
}

TEST_F(AITaskQueueTest, ValuelessPlanetIsNeitherPlannedNorDrawn)
{
    struct Case {
        const char* name;
        int32_t otherValue;   // 0: no other planet
        bool otherUnachievable;
    };
    // The second row shows that being recorded unachievable does not keep a planet out of the
    // draw: the ship still ends up bound for it. The valueless planet appears in neither result,
    // although the ship stands on it.
    const Case cases[] = {{"only a valueless planet", 0, false}, {"beside a neutral planet of value 5", 5, true}};
    for (const Case& c : cases) {
        clearBoard();
        VXCard* valueless = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
        VXCard* ship = addShip(kComputer, valueless, 3);
        IntIntMap values{{valueless->getElementID(), 0}};
        VXCard* other = nullptr;
        if (c.otherValue) {
            other = addPlanet(kNeutralOwner, VXCard::kIndustrialSystem);
            values[other->getElementID()] = c.otherValue;
        }
        mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 3);
        mSeat.setMapValue(kStrategicPlanetaryValuesKey, values);
        mSeat.setMapValue(kRequiredFleetStrengthKey, {});
        mSeat.taskSelection();
        EXPECT_EQ(ship->getTaskTarget(), other ? other->getElementID() : 0) << c.name;
        ValueData unachievable;
        mSeat.getProperty(kUnachievableKey, unachievable);
        // other is null in the first row and may be followed only where otherUnachievable is set,
        // so a row with that flag also needs a value other than 0.
        const IntegerList expected = c.otherUnachievable ? IntegerList{other->getElementID()} : IntegerList{};
        EXPECT_EQ(unachievable.getValueAsIntegerList(), expected) << c.name;
    }
}

TEST_F(AITaskQueueTest, StationaryShipWithoutTaskControlsItsNode)
{
    const int32_t stationaryType = define(1, 63, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                  {Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword})}});
    VXCard* node = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    VXCard* station = addCard(kComputer, stationaryType, node);
    // The value of 0 keeps the node out of both planning and draw, so the control task can only
    // come from the rule for stationary ships.
    mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{node->getElementID(), 0}});
    mSeat.taskSelection();
    EXPECT_EQ(station->getTaskType(), kControlTask);
    EXPECT_EQ(station->getTaskTarget(), node->getElementID());
}

// Both idle ships have strength 4 and differ only in where they stand. That makes the route the
// one thing that can decide which of them is picked as reinforcement.
TEST_F(AITaskQueueTest, ReinforcementsGoFirstToShipsWithoutRoute)
{
    VXCard* enemyPlanet = addPlanet(kEnemyOwner, VXCard::kIndustrialSystem);
    VXCard* near = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    VXCard* cutOff = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    // The board's only lane. The planet cutOff has none, so a ship there can reach neither the
    // target nor the ship already tasked.
    lane(near, enemyPlanet, 1);
    const int32_t target = enemyPlanet->getElementID();
    VXCard* tasked = addShip(kComputer, near, 1);
    tasked->setTaskType(kControlTask);
    tasked->setTaskTarget(target);
    VXCard* nearShip = addShip(kComputer, near, 4);
    VXCard* cutOffShip = addShip(kComputer, cutOff, 4);
    // Well above the strength required, so the target is not given up as beyond the seat's means.
    mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 100);
    mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{target, 10}});
    mSeat.setMapValue(kRequiredFleetStrengthKey, {{target, 1}});
    // One more strength than the tasked ship brings: one ship suffices.
    mSeat.setMapValue(kWantedFleetStrengthKey, {{target, 4}});
    mSeat.taskSelection();
    // Sent to reinforce first, it has no route to the ship it would join
    // and so holds the target itself.
    EXPECT_EQ(cutOffShip->getTaskType(), kControlTask);
    EXPECT_EQ(cutOffShip->getReinforceTarget(), 0);
    EXPECT_EQ(cutOffShip->getTaskTarget(), target);
    // The near ship is left to the draw, which has only this planet.
    EXPECT_EQ(nearShip->getTaskType(), kControlTask);
    EXPECT_EQ(nearShip->getTaskTarget(), target);
    EXPECT_EQ(tasked->getTaskType(), kControlTask);
}

// Expected is written as two parts: 100, multiplied by the enemy factor when an enemy persona is
// present, and 130 for holding the planet, made of 120 and the strategic value of 10.
TEST_F(AITaskQueueTest, GarrisonValueAtAMinorPlanet)
{
    const int32_t minorType = define(1, 64, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                             {Card::kKeywordsKey, integerListValue({VXCard::kMinorKeyword})}});
    struct Case {
        const char* name;
        int32_t garrisonInfluence;   // another own persona garrisoning, 0: none
        int32_t enemyInfluence;
        int32_t enemyFactor;
        int32_t expected;
    };
    // Production 1 and Culture 1 hold 120, the strategic value 10 more.
    const Case cases[] = {
        {"alone", 0, 0, 3, 100 + 130},
        {"with a garrison it is not needed for", 1, 0, 3, 0},
        {"outweighing an enemy", 0, 1, 3, 300 + 130},
        {"outweighed by an enemy", 0, 3, 3, 300},
        {"negative factor counts as 1", 0, 1, -2, 100 + 130},
    };
    for (const Case& c : cases) {
        clearBoard();
        VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem, minorType);
        planet->setProperty(VXCard::kBuildPointsKey, integerValue(2));
        planet->setProperty(VXCard::kProductionKey, integerValue(1));
        planet->setProperty(VXCard::kCultureKey, integerValue(1));
        const int32_t id = planet->getElementID();
        mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{id, 10}});
        mSeat.setMapValue(kAccessDataKey, {{id, 4}});
        mSeat.setIntValue(26112, c.enemyFactor);
        VXCard* persona = addPersona(kComputer, planet, 2);
        // The task type is set directly, since the valuation takes account of a persona already
        // garrisoning and not just of one standing there. With that garrison in place the whole
        // value drops to 0.
        if (c.garrisonInfluence)
            addPersona(kComputer, planet, c.garrisonInfluence)->setTaskType(kGarrisonTask);
        if (c.enemyInfluence)
            addPersona(kAna, planet, c.enemyInfluence);
        EXPECT_EQ(mSeat.garrisonTaskValue(persona), c.expected) << c.name;
    }
}

TEST_F(AITaskQueueTest, BlockadedOwnPlanetGainsTheBreakBlockadeValue)
{
    const int32_t blockadedType = define(1, 65, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                 {Card::kKeywordsKey, integerListValue({VXCard::kBlockadedKeyword})}});
    struct Case {
        const char* name;
        int32_t turn;
        int32_t ownShip, enemyShip;   // strengths, 0: none
        int32_t expected;
    };
    // Base 4 scaled by 2 x 1.25 makes 10.
    const Case cases[] = {
        {"no fleet there", 3, 0, 0, 10 + 50},
        {"own fleet strongest", 3, 5, 2, 10 + 50},
        {"enemy fleet strongest", 3, 2, 5, 10},
        {"before the turn", 2, 0, 0, 10},
    };
    // The first turn for the bonus and its size, written once for all four rows. The last row's
    // turn 2 lies just below the limit.
    mSeat.setIntValue(26114, 3);
    mSeat.setIntValue(26115, 50);
    for (const Case& c : cases) {
        clearBoard();
        mGame.setTurnNumber(c.turn);
        VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem, blockadedType);
        if (c.ownShip)
            addShip(kComputer, planet, c.ownShip);
        if (c.enemyShip)
            addShip(kAna, planet, c.enemyShip);
        mSeat.setMapValue(kBasePlanetaryValuesKey, {{planet->getElementID(), 4}});
        mSeat.tqMinorPlanetValue();
        EXPECT_EQ(entry(kStrategicPlanetaryValuesKey, planet->getElementID()), c.expected) << c.name;
    }
}

TEST_F(AITaskQueueTest, FastestShipCarriesInfluenceToTheVexhall)
{
    struct Case {
        int32_t firstJump, secondJump;
        bool firstSent;
    };
    // A higher jump factor is faster, and on a tie the ship created first goes. Both orders of 1
    // and 2 are tried, so neither always taking the first ship nor always the last would pass.
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, true}};
    for (const Case& c : cases) {
        clearBoard();
        VXCard* vexhall = addPlanet(kNeutralOwner, VXCard::kVexhallSystem);
        VXCard* node = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
        lane(node, vexhall, 1);
        // The influence to be carried; it stands at the same node as the two ships.
        addPersona(kComputer, node, 1);
        VXCard* first = addShip(kComputer, node, 2);
        first->setProperty(VXCard::kJumpFactorKey, integerValue(c.firstJump));
        VXCard* second = addShip(kComputer, node, 2);
        second->setProperty(VXCard::kJumpFactorKey, integerValue(c.secondJump));
        // No strength at all: the Vexhall is planned nonetheless.
        mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 0);
        mSeat.setMapValue(kStrategicPlanetaryValuesKey, {{vexhall->getElementID(), 10}, {node->getElementID(), 0}});
        mSeat.setMapValue(kRequiredFleetStrengthKey, {{vexhall->getElementID(), 1}});
        mSeat.taskSelection();
        VXCard* sent = c.firstSent ? first : second;
        VXCard* other = c.firstSent ? second : first;
        EXPECT_EQ(sent->getTaskType(), kTransportTask) << c.firstJump << "/" << c.secondJump;
        EXPECT_EQ(sent->getTaskTarget(), vexhall->getElementID());
        // The other ship is drawn to the only planet of value.
        EXPECT_EQ(other->getTaskType(), kControlTask) << c.firstJump << "/" << c.secondJump;
        EXPECT_EQ(other->getTaskTarget(), vexhall->getElementID());
    }
}

// Ships a, b and c (strengths 2, 3 and 4) stand one lane from planet P,
// the only planet of value. The planet's case decides which of them the
// planning sends, in the order of the cards, read from the trace before the
// unassigned ships are drawn: the home planet takes ships while its need
// lasts, another planet without ships of the seat's while the wanted
// strength lasts, a neutral one the fastest ship to fetch influence and
// then ships while the need lasts, a blockaded one of the seat's without a
// fleet the fastest ship. A ship bound for a planet worth more is not taken.
// A planet whose need is met, or whose need is more than the ships can
// bring, takes none; only the latter is recorded unachievable.
TEST_F(AITaskQueueTest, ThePlanetsCaseDecidesWhichShipsItTakes)
{
    const struct
    {
        const char* name;
        TaskOwner owner;
        bool home;
        int32_t required, wanted, influence;
        int32_t taskedStrength; // a ship of the seat's already bound for P, 0: none
        bool blockaded;
        bool bBoundHigher; // b is bound for a planet worth 20
        std::vector<std::string> sent;
        bool unachievable;
    } cases[] = {
        {"home planet, need 4", kOwnOwner, true, 4, 0, 0, 0, false, false, {"a ControlTask", "b ControlTask"}, false},
        {"enemy planet, need 1, wanted 4", kEnemyOwner, false, 1, 4, 0, 0, false, false,
         {"a ControlTask", "b ControlTask"}, false},
        {"b bound for a planet worth more", kEnemyOwner, false, 1, 6, 0, 0, false, true,
         {"a ControlTask", "c ControlTask"}, false},
        {"own planet, nothing wanted", kOwnOwner, false, 4, 0, 0, 0, false, false, {}, false},
        {"blockaded own planet without a fleet", kOwnOwner, false, 4, 0, 0, 0, true, false, {"a TransportTask"},
         false},
        {"neutral planet, need 3, influence 2", kNeutralOwner, false, 3, 0, 2, 0, false, false,
         {"a TransportTask", "a ControlTask"}, false},
        {"need met by the ship bound there", kEnemyOwner, false, 4, 8, 0, 5, false, false, {}, false},
        {"need above the ships' strength", kEnemyOwner, false, 10, 10, 0, 0, false, false, {}, true},
    };
    const int32_t blockadedType = define(1, 65, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                 {Card::kKeywordsKey, integerListValue({VXCard::kBlockadedKeyword})}});
    // Worth more than P, and no card: never planned itself.
    constexpr int32_t kWorthierTarget = -77;
    // The test reads its result from the trace, so logging has to be on before taskSelection runs.
    mSeat.setLogging(true);
    // The loop variable hides the fixture's entry() within this loop.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        clearBoard();
        // The trace's file name contains the match ID, so a new ID gives each case a file of its
        // own without lines from earlier cases.
        mGame.setMatchID(mGame.getMatchID() + 1);
        VXCard* planet = addPlanet(entry.owner, VXCard::kIndustrialSystem, entry.blockaded ? blockadedType : 0);
        VXCard* node = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
        lane(node, planet, 1);
        const int32_t planetID = planet->getElementID();
        // Written for each case, as 0 where P is not the home planet, so that no home planet from
        // an earlier case or from the fixture remains.
        static_cast<VXPlayer*>(mGame.getPlayer(kComputer))->setHomePlanet(entry.home ? planetID : 0);
        std::map<int32_t, std::string> names;
        // The order of creation is the order of the cards, on which the expected lists depend.
        // Strength 3 also serves to pick out b below.
        for (const auto& [name, strength] : {std::pair{"a", 2}, std::pair{"b", 3}, std::pair{"c", 4}}) {
            VXCard* ship = addShip(kComputer, node, strength);
            names[ship->getElementID()] = name;
            if (entry.bBoundHigher && strength == 3) {
                ship->setTaskType(kControlTask);
                ship->setTaskTarget(kWorthierTarget);
            }
        }
        addPersona(kComputer, node, 1);
        if (entry.taskedStrength != 0) {
            // This ship is not entered in names, so trace lines about it would not count as ships
            // sent.
            VXCard* bound = addShip(kComputer, planet, entry.taskedStrength);
            bound->setTaskType(kControlTask);
            bound->setTaskTarget(planetID);
        }
        mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 100);
        // The worthier target needs a value here, because b's current task is weighed against P by
        // these numbers, 20 against 10.
        mSeat.setMapValue(kStrategicPlanetaryValuesKey,
                          {{planetID, 10}, {node->getElementID(), 0}, {kWorthierTarget, 20}});
        mSeat.setMapValue(kRequiredFleetStrengthKey, {{planetID, entry.required}});
        mSeat.setMapValue(kWantedFleetStrengthKey, {{planetID, entry.wanted}});
        mSeat.setMapValue(kRequiredInfluenceKey, {{planetID, entry.influence}});
        mSeat.taskSelection();

        QFile trace(QString::fromStdString(mData.path() + "/hv_ai_" + std::to_string(mGame.getMatchID()) + ".log"));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        std::vector<std::string> sent;
        for (const QByteArray& line : trace.readAll().split('\n')) {
            // Tasks after this line come from the draw, which would also send the idle ships to P
            // and blur what the planning chose.
            if (line == "assigning unassigned ships.")
                break;
            const QList<QByteArray> words = line.split(' ');
            // The second word of a giveTask line is the card's ID and the fourth the task's name,
            // followed by one character that is cut off. The size check comes first because
            // shorter lines, such as the empty one after the last line break, have no such words.
            if (words.size() >= 4 && words[0] == "giveTask" && names.contains(words[1].toInt()))
                sent.push_back(names[words[1].toInt()] + " " + words[3].chopped(1).toStdString());
        }
        EXPECT_EQ(sent, entry.sent);
        ValueData unachievable;
        mSeat.getProperty(kUnachievableKey, unachievable);
        EXPECT_EQ(unachievable.getValueAsIntegerList(), entry.unachievable ? IntegerList{planetID} : IntegerList{});
    }
}

// Both guards are the engine's assertions, which hold in every build.
TEST_F(AITaskQueueTest, AMissingCardOrSeatFailsItsAssertion)
{
    EXPECT_HV_ASSERT(mSeat.garrisonTaskValue(nullptr), "card");
    VXCard* planet = addPlanet(kOwnOwner, VXCard::kIndustrialSystem);
    // No player has this ID. The planet passed next is a real card, so it is the lookup of the
    // seat's player that fails. The proper ID is put back afterwards, so the fixture is not torn
    // down with a seat that has no player.
    mSeat.setPlayerID(99);
    EXPECT_HV_ASSERT(mSeat.giveTask(planet, kGarrisonTask, 0), "player");
    mSeat.setPlayerID(kComputer);
}
