/*
 * Checks the records of a map, its planets and its gateways: the bytes they are saved as, the
 * versions and faulty input the readers face, the lookups, and the settling of kinds, names and
 * lane lengths. Archive tests build a record, take its bytes and send them through readBack, which
 * relies on the factories registered by the base fixture's SetUp. Tests of random results let the
 * code draw from the game's source and repeat the draws on mSameSource, seeded alike. The expected
 * values therefore hold only while the test draws in the same order and with the same bounds as
 * the code.
 */
#include "common/all/binarystream.h"
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/all/persistentio.h"
#include "common/node/valuenode.h"
#include "common/rules/evaluationenvironment.h"
#include "gamerecordfixture.h"
#include "mapfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Both sources start from this number. Expected results are computed from the second source
// instead of being written down, so another seed would serve as well.
constexpr int32_t kMapSeed = 1234;

// A tree value that evaluates to the integer.
std::unique_ptr<ValueData> constantTree(int32_t number)
{
    ValueNode node;
    node.setValue(integerValue(number));
    return treeValueOf(node);
}

// The start of an archive: the class number by which the factory picks the class, then the version
// that decides which fields the reader expects. For example header(20007, 3) is 47 e2 04 03.
Bytes header(int32_t classID, int32_t version)
{
    return compactInteger(classID) + compactInteger(version);
}

// Strings go through the stream's own writer, so the expected bytes below don't depend on how a
// string is encoded.
Bytes text(const std::string& string)
{
    BinaryStream stream;
    stream.writeString(string);
    return bytesOf(stream);
}

// Reads the bytes through the component factory as a T; null when the read
// fails or the object is no T.
template <class T>
std::unique_ptr<T> readBack(const Bytes& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<T> object;
    // Bytes left over count as a failed read too: a reader that skips a trailing field would
    // otherwise return an object that looks complete.
    if (!readComponent(stream, object) || stream.hasMoreData())
        return nullptr;
    return object;
}

class MapTest : public GameRecordTest
{
protected:
    // The base class has to register the factories first. The environment gets the game because
    // rolling a lane draws from the random source of the environment's game.
    void SetUp() override
    {
        GameRecordTest::SetUp();
        mGame.seedRandomSource(kMapSeed);
        mEnvironment.setGame(&mGame);
    }

    // Draws from a source seeded as the game's was.
    MTRandom sameDraws()
    {
        // Seeding here restarts the sequence, and the returned MTRandom works on the shared
        // mSameSource. A second call within a test would rewind the draws of the first, so call it
        // once and keep the result.
        mSameSource.seed(kMapSeed);
        return MTRandom(&mSameSource, &mGame);
    }

    // Declared before mEnvironment, which is given a pointer to it, so that the game is destroyed
    // after the environment.
    RulesTestGame mGame;
    EvaluationEnvironment mEnvironment;
    MTRandomSource mSameSource;
};

} // namespace

TEST_F(MapTest, EveryRecordClassReadsBackByteForByteThroughTheFactory)
{
    const std::unique_ptr<Map> map = makeFullMap(10001, "Twins");
    // Planet 3 now holds its kind as an expression tree while planet 1 keeps an integer, so the
    // archive covers both forms of the value.
    map->getPlanet(3)->setTypeValue(*constantTree(MapPlanet::kBarrenWorld));
    const Bytes bytes = archiveBytes(*map);
    const std::unique_ptr<Map> copy = readBack<Map>(bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(archiveBytes(*copy), bytes);
    EXPECT_EQ(copy->getName(), "Twins");
    EXPECT_EQ(copy->getFlavor(), "Quiet skies");
    EXPECT_TRUE(copy->isTutorialMap());
    EXPECT_EQ(copy->getPlayers(), 3);
    EXPECT_EQ(copy->getStatus(), 1);
    EXPECT_EQ(copy->getRulesArchetypeID(), 100000700);
    EXPECT_EQ(copy->getActions(), (std::vector<int32_t>{501, 502}));
    ASSERT_NE(copy->getPlanet(1), nullptr);
    EXPECT_EQ(copy->getPlanet(1)->getMapCoord(), std::make_pair(-40, 120));
    EXPECT_EQ(copy->getPlanet(3)->getType(&mEnvironment), MapPlanet::kBarrenWorld);
    ASSERT_EQ(copy->getGateways().size(), 2u);
    EXPECT_EQ(copy->getGateway(21)->getPlanetPairs(), (MapGateway::PlanetPairs{{1, 3}, {3, 1}}));

    // Planets and gateways are components of their own: each must also read back without a map
    // around it, with its own class number and version in front.
    for (const MapPlanet* planet : {map->getPlanet(1), map->getPlanet(3)}) {
        const Bytes planetBytes = archiveBytes(*planet);
        const std::unique_ptr<MapPlanet> planetCopy = readBack<MapPlanet>(planetBytes);
        ASSERT_NE(planetCopy, nullptr);
        EXPECT_EQ(archiveBytes(*planetCopy), planetBytes);
    }
    const Bytes gatewayBytes = archiveBytes(*map->getGateway(22));
    const std::unique_ptr<MapGateway> gatewayCopy = readBack<MapGateway>(gatewayBytes);
    ASSERT_NE(gatewayCopy, nullptr);
    EXPECT_EQ(archiveBytes(*gatewayCopy), gatewayBytes);
}

// Pins the saved layout byte by byte. A round trip alone would not notice two fields swapped in
// both the writer and the reader, although archives saved earlier would then be misread.
TEST_F(MapTest, TheArchivesHoldTheFieldsInTheirOrder)
{
    MapGateway gateway;
    gateway.setID(2);
    gateway.addPlanetPair(1, 3);
    gateway.setDistanceValue(integerValue(4));
    gateway.setLaneTypeValue(integerValue(1));
    gateway.setHidden(true);
    // 20007 is 47 e2 04; the chance -1 is stored as its complement 0: 10.
    EXPECT_EQ(archiveBytes(gateway), Bytes({0x47, 0xe2, 0x04, 0x03, 0x02, 0x01, 0x01, 0x03})
                                         + archiveBytes(integerValue(4)) + archiveBytes(integerValue(1))
                                         + Bytes({0x01, 0x10}));

    // 20006 is 46 e2 04: the first byte ends in the lowest four bits of 0x4e26, and the remaining
    // 0x4e2 follows low byte first. After it come version 4 and ID 5. The kind is a complete value
    // archive between the planet it copies and the coordinates, and the closing 00 03 are the
    // hidden flag and the race.
    MapPlanet planet;
    planet.setID(5);
    planet.setName("Rho");
    planet.setPlanetController(2);
    planet.setSameAsID(1);
    planet.setType(MapPlanet::kSameKindAs);
    planet.setMapCoord(7, 8);
    planet.setRaceType(3);
    EXPECT_EQ(archiveBytes(planet), Bytes({0x46, 0xe2, 0x04, 0x04, 0x05}) + text("Rho") + Bytes({0x02, 0x01})
                                        + archiveBytes(integerValue(MapPlanet::kSameKindAs))
                                        + Bytes({0x07, 0x08, 0x00, 0x03}));

    // Each planet is preceded by its key, here 4, which is independent of the planet's own ID 5.
    // Gateways follow their count without a key. After the single action 6 come the tutorial flag
    // 0, the default of 2 players, the flavor text, the rules archetype 0 and the status 0.
    Map map;
    map.setID(9);
    map.addPlanet(4, planet.clone());
    map.addGateway(gateway.clone());
    map.addAction(6);
    EXPECT_EQ(archiveBytes(map), Bytes({0x45, 0xe2, 0x04, 0x06, 0x09}) + text("") + text("") + text("")
                                     + Bytes({0x01, 0x04}) + archiveBytes(planet) + Bytes({0x01})
                                     + archiveBytes(gateway) + Bytes({0x01, 0x06, 0x00, 0x02}) + text("")
                                     + Bytes({0x00, 0x00}));
}

TEST_F(MapTest, OldVersionsReadWithTheDefaultsOfTheMissingFields)
{
    // A version 1 map ends after its three lists of planets, gateways and actions, so the fields
    // asserted below can only come from the defaults.
    const Bytes emptyLists = compactInteger(0) + compactInteger(0) + compactInteger(0);
    const std::unique_ptr<Map> map =
        readBack<Map>(header(Map::kClassID, 1) + compactInteger(7) + text("Old") + text("") + text("") + emptyLists);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getID(), 7);
    EXPECT_FALSE(map->isTutorialMap());
    EXPECT_EQ(map->getPlayers(), 2);
    EXPECT_EQ(map->getFlavor(), "");
    EXPECT_EQ(map->getRulesArchetypeID(), 0);
    EXPECT_EQ(map->getStatus(), 0);

    // The two old planet versions differ from the current one in the kind, which is a bare integer
    // here and not a value archive. The reader has to wrap it into an integer value. Version 2
    // adds the hidden flag at the end; version 1 stops after the coordinates.
    const Bytes planetFields = compactInteger(4) + text("Old") + compactInteger(1) + compactInteger(0)
                               + compactInteger(MapPlanet::kAsteroids) + compactInteger(10) + compactInteger(20);
    const std::unique_ptr<MapPlanet> second = readBack<MapPlanet>(header(MapPlanet::kClassID, 2) + planetFields
                                                                  + compactInteger(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getType(&mEnvironment), MapPlanet::kAsteroids);
    EXPECT_TRUE(second->getTypeValue().isIntegerValue());
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(second->getRaceType(), 0);
    EXPECT_EQ(second->getMapCoord(), std::make_pair(10, 20));
    const std::unique_ptr<MapPlanet> first = readBack<MapPlanet>(header(MapPlanet::kClassID, 1) + planetFields);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->getType(&mEnvironment), MapPlanet::kAsteroids);

    // Version 1 of a gateway ends with the lane type. The missing chance must become -1 and not 0,
    // since -1 keeps the gateway without a draw while 0 would nearly always drop it.
    const std::unique_ptr<MapGateway> gateway =
        readBack<MapGateway>(header(MapGateway::kClassID, 1) + compactInteger(3) + compactInteger(1)
                             + compactInteger(1) + compactInteger(2) + archiveBytes(integerValue(2))
                             + archiveBytes(integerValue(1)));
    ASSERT_NE(gateway, nullptr);
    EXPECT_FALSE(gateway->isHidden());
    EXPECT_EQ(gateway->getChance(), -1);
    EXPECT_EQ(gateway->getPlanetPairs(), (MapGateway::PlanetPairs{{1, 2}}));
}

TEST_F(MapTest, AnEntryOfAnotherOrUnknownClassOrAShortListFailsTheRead)
{
    MapPlanet planet;
    MapGateway gateway;
    // A valid version 6 map up to its lists, so that each case fails at the entry or field it
    // names and not earlier.
    const Bytes start = header(Map::kClassID, 6) + compactInteger(8) + text("") + text("") + text("");
    const Bytes none = compactInteger(0);
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a gateway among the planets", start + compactInteger(1) + compactInteger(1) + archiveBytes(gateway)},
        {"a planet among the gateways", start + none + compactInteger(1) + archiveBytes(planet)},
        {"an unknown class among the planets", start + compactInteger(1) + compactInteger(1) + header(9999, 1)},
        {"an unknown class among the gateways", start + none + compactInteger(1) + header(9999, 1)},
        {"an action list cut short", start + none + none + compactInteger(2) + compactInteger(5)},
        {"a missing status", start + none + none + none + Bytes({0x00, 0x02}) + text("") + compactInteger(0)},
    };
    for (const auto& testCase : cases) {
        BinaryStream stream;
        load(stream, testCase.bytes);
        Map map;
        // These reads end in a failed assertion whose expression is the literal false. They don't
        // return false, so the EXPECT_FALSE inside is not what decides the case; the caught
        // exception is.
        const auto thrown = catchException([&] { EXPECT_FALSE(map.reconstructComponentFromData(stream)); });
        ASSERT_NE(thrown, nullptr) << testCase.what;
        EXPECT_EQ(thrown->getExpression(), "false") << testCase.what;
    }
    // An archive of another class is refused at its header.
    BinaryStream other;
    load(other, archiveBytes(planet));
    EXPECT_FALSE(Map().reconstructComponentFromData(other));
}

// The board draws two items a waypoint: a map whose lanes could hold more
// waypoints together than one lane across the whole board is refused.
TEST_F(MapTest, AMapWhoseLanesCouldHoldMoreWaypointsThanTheBoardsLongestLaneIsRefused)
{
    TemporaryLogDirectory logs;
    // The two planets sit in opposite corners of the largest map, so a single pair already reaches
    // the longest lane.
    const int32_t far = Map::kMaxMapExtent;
    const struct {
        int32_t pairs;
        bool read;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.pairs);
        Map map;
        map.setID(8);
        map.setName("Rim");
        map.addPlanet(1, planet(MapPlanet::kHomeWorld, -far, -far, 1));
        map.addPlanet(2, planet(MapPlanet::kHomeWorld, far, far, 2));
        auto gateway = std::make_unique<MapGateway>();
        // The pairs alternate in direction: 1 to 2, then 2 to 1. Both directions count, so two
        // pairs double the possible waypoints.
        for (int32_t pair = 0; pair < testCase.pairs; ++pair)
            gateway->addPlanetPair(1 + pair % 2, 2 - pair % 2);
        // The stored length of 2 doesn't lower the bound, which is still a whole longest lane for
        // each pair.
        gateway->setDistanceValue(integerValue(2));
        map.addGateway(std::move(gateway));
        EXPECT_EQ(map.mostLaneWaypoints(), testCase.pairs * int64_t{Map::longestLane()});
        // The limit itself is allowed: one pair reaches it exactly and is read, two pairs exceed
        // it and the factory returns nothing.
        EXPECT_EQ(readBack<Map>(archiveBytes(map)) != nullptr, testCase.read);
    }
    // The whole log is compared, so it also proves that the accepted map wrote no line.
    EXPECT_EQ(logs.read("hv_error.log"), "Refused the map 8 \"Rim\": its lanes could hold " +
                                             std::to_string(2 * int64_t{Map::longestLane()}) + " waypoints, more than " +
                                             std::to_string(Map::longestLane()) + "\n");
    // The galaxies of real maps lie far inside it.
    EXPECT_LT(makeFullMap(9, "Twin")->mostLaneWaypoints(), 100);
}

TEST_F(MapTest, AClonesSharesNoPlanetOrGateway)
{
    const std::unique_ptr<Map> map = makeFullMap(10002, "Twins");
    map->getPlanet(3)->setTypeValue(*constantTree(MapPlanet::kBarrenWorld));
    const std::unique_ptr<Map> clone = map->clone();
    EXPECT_EQ(archiveBytes(*clone), archiveBytes(*map));
    EXPECT_TRUE(clone->isTutorialMap());
    for (int32_t key : {1, 3})
        EXPECT_NE(clone->getPlanet(key), map->getPlanet(key));
    for (int32_t id : {21, 22})
        EXPECT_NE(clone->getGateway(id), map->getGateway(id));
    // Settling the clone leaves the stored map as it was.
    const Bytes stored = archiveBytes(*map);
    // Lane 21 has type 2, so this roll draws a length and rewrites both its type and its distance.
    // If the clone shared the gateway, the stored map's bytes would change as well.
    clone->getGateway(21)->rollDistance(&mEnvironment);
    clone->getPlanet(3)->setType(MapPlanet::kArtifactWorld);
    clone->getPlanet(1)->setName("Changed");
    clone->getActions().push_back(9);
    EXPECT_EQ(archiveBytes(*map), stored);
    EXPECT_TRUE(map->getPlanet(3)->getTypeValue().isExpressionTreeValue());
}

// Duplicates are treated differently: a second planet under the same key replaces the first,
// whereas of two gateways with the same ID the one added first is found. An absent key or ID gives
// null.
TEST_F(MapTest, PlanetsAndGatewaysAreFoundByKeyAndFirstID)
{
    Map map;
    auto first = std::make_unique<MapPlanet>();
    first->setName("First");
    map.addPlanet(2, std::move(first));
    auto second = std::make_unique<MapPlanet>();
    second->setName("Second");
    map.addPlanet(2, std::move(second));
    EXPECT_EQ(map.getPlanet(2)->getName(), "Second");
    EXPECT_EQ(map.getPlanet(1), nullptr);
    for (int32_t chance : {10, 20}) {
        auto gateway = std::make_unique<MapGateway>();
        gateway->setID(5);
        gateway->setChance(chance);
        map.addGateway(std::move(gateway));
    }
    EXPECT_EQ(map.getGateway(5)->getChance(), 10);
    EXPECT_EQ(map.getGateway(6), nullptr);
}

TEST_F(MapTest, APlanetsKindGivesItsDisplayKindAndStarSystem)
{
    // A home world is shown as 20003 whatever its race, but the race picks its star system: 20021
    // gives 100000600, and the unlisted 20040 gives 0. The random kind and the unknown 20019 have
    // neither a display kind nor a system.
    const struct
    {
        int32_t kind;
        int32_t race;
        int32_t displayKind;
        int32_t archetypeID;
    } cases[] = {
        {MapPlanet::kArtifactWorld, 0, 20002, 100000527},
        {MapPlanet::kCouncilLocation, 0, 20005, 100000530},
        {20011, 0, 20011, 100000019},
        {20018, 0, 20018, 100001207},
        {MapPlanet::kHomeWorld, 20021, 20003, 100000600},
        {MapPlanet::kHomeWorld, 20026, 20003, 100000603},
        {MapPlanet::kHomeWorld, 20040, 20003, 0},
        {MapPlanet::kRandomKind, 0, 0, 0},
        {20019, 0, 0, 0},
    };
    for (const auto& testCase : cases) {
        MapPlanet planet;
        planet.setType(testCase.kind);
        EXPECT_EQ(planet.getDisplayType(&mEnvironment), testCase.displayKind) << testCase.kind;
        EXPECT_EQ(planet.getSystemArchetypeID(testCase.race, &mEnvironment), testCase.archetypeID) << testCase.kind;
    }
    // Asking a planet for its kind evaluates the tree and leaves it in place, unlike getLaneType,
    // which stores the integer. A kind that is a string counts as 0.
    MapPlanet evaluated;
    evaluated.setTypeValue(*constantTree(MapPlanet::kAsteroids));
    EXPECT_EQ(evaluated.getType(&mEnvironment), MapPlanet::kAsteroids);
    EXPECT_TRUE(evaluated.getTypeValue().isExpressionTreeValue());
    MapPlanet named;
    named.setTypeValue(stringValue("asteroids"));
    EXPECT_EQ(named.getType(&mEnvironment), 0);
}

// The second argument is the seat counted from 0, and it must be below 4. A planet's own name is
// returned before that check, which is why seat 7 passes for Haven. A negative seat fails the same
// assertion as one that is too large.
TEST_F(MapTest, HomeWorldNamesComeFromTheRaceUnlessThePlanetHasOne)
{
    MapPlanet unnamed;
    MapPlanet named;
    named.setName("Haven");
    EXPECT_EQ(unnamed.getHomeWorldName(20021, 1), "Alpha Centauri");
    EXPECT_EQ(unnamed.getHomeWorldName(20021, 0), "Earth");
    EXPECT_EQ(unnamed.getHomeWorldName(20019, 2), "Warriors LAnding");
    EXPECT_EQ(unnamed.getHomeWorldName(0, 0), "Home");
    EXPECT_EQ(named.getHomeWorldName(20021, 7), "Haven");
    EXPECT_HV_ASSERT(unnamed.getHomeWorldName(20040, 4), "pID < 4");
    EXPECT_HV_ASSERT(unnamed.getHomeWorldName(20021, -1), "pID < 4");
}

TEST_F(MapTest, RollingALaneSettlesItsKindAndLength)
{
    // Types 2 and 3 settle to 1 and type 5 settles to 4, each replacing the stored length by 2
    // plus a draw: a draw of 1 gives length 3. Types 1, 4 and 6 keep their type and length. Values
    // that are no integers settle to type 1 and length 1 without a draw.
    const struct
    {
        ValueData laneType;
        ValueData distance;
        int32_t settledType;
        int32_t drawnFrom; // 0: the stored length stays
    } cases[] = {
        {integerValue(1), integerValue(7), 1, 0},
        {integerValue(2), integerValue(7), 1, 4},
        {integerValue(3), integerValue(7), 1, 2},
        {integerValue(4), integerValue(7), 4, 0},
        {integerValue(5), integerValue(7), 4, 4},
        {integerValue(6), integerValue(7), 6, 0},
        {booleanValue(false), booleanValue(true), 1, 0},
    };
    MTRandom draws = sameDraws();
    for (const auto& testCase : cases) {
        MapGateway gateway;
        gateway.setLaneTypeValue(testCase.laneType);
        gateway.setDistanceValue(testCase.distance);
        const int32_t expected = testCase.drawnFrom ? 2 + draws.nextInt(testCase.drawnFrom)
                                                    : (testCase.distance.isIntegerValue() ? 7 : 1);
        EXPECT_EQ(gateway.rollDistance(&mEnvironment), expected);
        EXPECT_EQ(gateway.getLaneTypeValue().getValueAsInteger(), testCase.settledType);
        EXPECT_EQ(gateway.getDistanceValue().getValueAsInteger(), expected);
        // Settled once, the lane rolls no more.
        EXPECT_EQ(gateway.rollDistance(&mEnvironment), expected);
    }
    // Equal counts show that the fixed types and the repeated rolls took nothing from the game's
    // source. An extra draw would shift every later random result of the match.
    EXPECT_EQ(mGame.getRandomSource()->getDrawCount(), mSameSource.getDrawCount());

    // Expression trees are evaluated first and then treated like integers: type 4 is a fixed type,
    // so the evaluated length 3 stays.
    MapGateway evaluated;
    evaluated.setLaneTypeValue(*constantTree(4));
    evaluated.setDistanceValue(*constantTree(3));
    EXPECT_EQ(evaluated.getLaneType(&mEnvironment), 4);
    EXPECT_TRUE(evaluated.getLaneTypeValue().isIntegerValue());
    EXPECT_EQ(evaluated.rollDistance(&mEnvironment), 3);
}

TEST_F(MapTest, RandomKindsAndNamesAreDrawnFromTheGamesSource)
{
    MTRandom draws = sameDraws();
    for (int i = 0; i < 60; ++i) {
        const int32_t r = draws.nextInt(99);
        // One draw decides the kind by thresholds: 32 still gives 20002, 33 gives 20004, 55 gives
        // 20003 and 88 gives 20006.
        const int32_t kind = r < 33 ? 20002 : r < 55 ? 20004 : r < 88 ? 20003 : 20006;
        EXPECT_EQ(MapPlanet::rollRandomType(&mGame), kind) << r;
    }
    const std::string names[] = {"Abacus", "Bowling", "Chess"};
    for (int i = 0; i < 60; ++i) {
        // Each name takes a single draw as an index into the list of 52 names; the test checks the
        // first three and the last, number 51.
        const int32_t index = draws.nextInt(52);
        const std::string name = MapPlanet::makeRandomName(&mGame);
        EXPECT_FALSE(name.empty());
        if (index < 3) {
            EXPECT_EQ(name, names[index]);
        }
        if (index == 51) {
            EXPECT_EQ(name, "Zerian");
        }
    }
    EXPECT_EQ(mGame.getRandomSource()->getDrawCount(), mSameSource.getDrawCount());
}
