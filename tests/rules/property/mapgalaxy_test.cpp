/*
 * Builds whole galaxies from maps and checks the outcome in the cards, the display notices, the
 * queued commands and the map itself. The fixture prepares a game that is the authority, with
 * seats, card definitions and a galaxy card; a test fills a Map, calls build and then looks up
 * systems by board position and lanes in their order of creation. Building also writes the drawn
 * kinds, names and dropped gateways back into the map. Later tests use that settled map to rebuild
 * the same galaxy on another seat, and compare the notices of a build with those of a repost.
 */
#include "common/all/mtrandom.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/node/expressiontreenode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/vxcardfixture.h"
#include "rules/property/map.h"
#include "rules/property/mapfixture.h"
#include "testsupport/assertions.h"

#include <set>
#include <string>
#include <vector>

namespace {

// These three are cards 20, 23 and 19 of set 100, which SetUp defines; the ID is the set times
// 1,000,000 plus the card number.
constexpr int32_t kPlanetArchetypeID = 100000020;
constexpr int32_t kLaneArchetypeID = 100000023;
constexpr int32_t kBlackHoleSystemID = 100000019;
constexpr int32_t kMapNameKey = 4006;
constexpr int32_t kHiddenKey = 24055;

using Shown = std::vector<std::vector<int32_t>>;

// A gateway may hold several pairs, and each pair becomes a lane of its own. The default chance of
// -1 means that the gateway is kept without a draw. No ID is set, so these gateways can't be told
// apart by getGateway.
std::unique_ptr<MapGateway> gateway(std::initializer_list<std::pair<int32_t, int32_t>> pairs, int32_t distance,
                                    int32_t laneType, int32_t chance = -1)
{
    auto made = std::make_unique<MapGateway>();
    for (const auto& [from, to] : pairs)
        made->addPlanetPair(from, to);
    made->setDistanceValue(integerValue(distance));
    made->setLaneTypeValue(integerValue(laneType));
    made->setChance(chance);
    return made;
}

// A missing title and one that is no string both give the empty string, so a failed comparison
// shows up as "" instead of stopping the test.
std::string title(const Card* card)
{
    ValueData value;
    return card->getProperty(Card::kTitleKey, value) && value.isStringValue() ? value.getValueAsString() : "";
}

// The notices of the map itself: systems, lanes, one-way lanes, build
// points and controllers.
Shown mapNotices(Game& game, std::initializer_list<int32_t> types = {20015, 20017, 20018, 20020, 20023})
{
    Shown shown = takeShown(game);
    // The first number of each notice is its type, the rest are its arguments. Erasing keeps the
    // remaining notices in their order, which the tests compare too.
    std::erase_if(shown, [&types](const std::vector<int32_t>& action) {
        return std::find(types.begin(), types.end(), action[0]) == types.end();
    });
    return shown;
}

} // namespace

// Two seats of race 20021 and the neutral seat, a galaxy card and the card
// definitions the build creates.
class MapGalaxyTest : public VXCardTest
{
protected:
    // The neutral seat is added after the two players and so becomes player 3. The card
    // definitions have to be in place before a build creates cards from them. Clearing the display
    // actions comes last, so that the notices of the setup itself don't mix with those of the
    // build.
    void SetUp() override
    {
        VXCardTest::SetUp();
        for (int32_t seat = 0; seat < 2; ++seat)
            addPlayer()->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(20021));
        addPlayer(true);
        define(100, 20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        define(100, 23, {{Card::kCardTypeKey, integerValue(20033)}});
        define(100, 19, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
        // The system of race 20021's home worlds, which both players of this fixture use.
        define(100, 600, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)},
                          {Card::kTitleKey, stringValue("Blue Marble")}});
        for (int32_t number : {527, 528, 529, 530, 594})
            define(100, number, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
        mGalaxyType = define(50, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        mGalaxy = addNode(0, mGalaxyType);
        mGame.setGalaxyID(mGalaxy->getElementID());
        mGame.setServerMode(true);
        mGame.setStandaloneGame(true);
        mGame.seedRandomSource(5);
        mGame.deleteDisplayActions();
    }

    // The commands are appended to mCommands, so a test that builds more than once has to clear
    // the list in between.
    void build(Map& map)
    {
        map.createAndDisplayMap(&mGame, mCommands);
    }
    // The system card of the map's planet key, found by its board position.
    VXCard* systemAt(int32_t boardX, int32_t boardY)
    {
        // Properties 4090 and 4091 hold the board place, which is the map place less 381 and 309:
        // a planet at 100, 100 is found at -281, -209. When several systems share a place, the
        // first one collected is returned; when there is none, the result is null.
        CardList cards;
        mGalaxy->collectAllCards(cards);
        for (Card* card : cards) {
            if (card->getArchetypeID() == kPlanetArchetypeID && card->getIntegerProperty(4090) == boardX
                && card->getIntegerProperty(4091) == boardY)
                return static_cast<VXCard*>(card);
        }
        return nullptr;
    }
    // Gives the lanes in the order the galaxy collects them, which the tests take to be the order
    // of the gateways and, within one, of its pairs. Hidden lanes are included.
    std::vector<VXCard*> lanes()
    {
        std::vector<VXCard*> found;
        CardList cards;
        mGalaxy->collectAllCards(cards);
        for (Card* card : cards) {
            if (card->getArchetypeID() == kLaneArchetypeID)
                found.push_back(static_cast<VXCard*>(card));
        }
        return found;
    }

    int32_t mGalaxyType = 0;
    VXCard* mGalaxy = nullptr;
    CommandObjectList mCommands;
};

TEST_F(MapGalaxyTest, AnEmptyMapGivesTheNamedGalaxyItsBlackHole)
{
    Map map;
    map.setName("Nowhere");
    build(map);
    EXPECT_EQ(title(mGalaxy), "the Galaxy");
    ValueData mapName;
    ASSERT_TRUE(mGalaxy->getProperty(kMapNameKey, mapName));
    EXPECT_EQ(mapName.getValueAsString(), "Nowhere");
    VXCard* blackHole = mGame.getBlackHole();
    ASSERT_NE(blackHole, nullptr);
    EXPECT_EQ(title(blackHole), "Black Hole");
    EXPECT_EQ(blackHole->getIntegerProperty(VXCard::kSystemTypeKey), 20011);
    EXPECT_EQ(blackHole->getContainingElement(), nullptr) << "the black hole is not in the galaxy";
    // Texts appear in a Shown only as -1, so the name and the picture of the black hole are read
    // from the actions themselves before mapNotices takes the list.
    std::vector<const DisplayAction*> systems;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 20015)
            systems.push_back(action);
    }
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems.front()->getArg(2).getValueAsString(), "Black Hole");
    EXPECT_EQ(systems.front()->getArg(3).getValueAsString(), "blackhole");
    // The black hole sits at map place 0, 0, hence -381 and -309 on the board.
    EXPECT_EQ(mapNotices(mGame), (Shown{{20015, blackHole->getElementID(), -1, -1, -381, -309, 20011}}));
    ASSERT_EQ(mCommands.size(), 3u);
    // The two events come before the creation of any card: first 20122, then 20138.
    for (size_t index : {0u, 1u}) {
        auto* notice = dynamic_cast<CommandObject_DummyEvent*>(mCommands[index]);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getEmittedEvent(), index == 0 ? 20122 : 20138);
    }
    auto* creation = dynamic_cast<VXCommandObject_CreateCard*>(mCommands[2]);
    ASSERT_NE(creation, nullptr);
    auto* system = dynamic_cast<VXCard*>(mGame.getPlayElement(creation->getNewCardID()));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getArchetypeID(), kBlackHoleSystemID);
    EXPECT_EQ(system->getPlayerID(), 3) << "made for the neutral seat";
    EXPECT_EQ(system->getIntegerProperty(20714), mGalaxy->getElementID()) << "created by the galaxy";
    // Property 20801 names the card the galaxy created last. Without a rules card that is the
    // black hole's system.
    EXPECT_EQ(mGalaxy->getIntegerProperty(20801), system->getElementID());
}

TEST_F(MapGalaxyTest, HomeWorldsGoToTheirPlayersInKeyOrderAndOtherControllersAreChecked)
{
    // Player IDs start at 1 while the list of home world names starts at 0, so player 1 gets Earth
    // and player 2 gets Alpha Centauri.
    Map map;
    map.addPlanet(1, planet(MapPlanet::kHomeWorld, 100, 100, 1));
    map.addPlanet(2, planet(MapPlanet::kHomeWorld, 200, 100, 2));
    // The number 3 belongs to the neutral seat here. A controller beyond the two players must not
    // become an owner.
    map.addPlanet(3, planet(MapPlanet::kBarrenWorld, 300, 100, 3));
    build(map);
    VXCard* first = systemAt(100 - 381, 100 - 309);
    VXCard* second = systemAt(200 - 381, 100 - 309);
    VXCard* beyond = systemAt(300 - 381, 100 - 309);
    ASSERT_TRUE(first && second && beyond);
    EXPECT_EQ(title(first), "Earth");
    EXPECT_EQ(title(second), "Alpha Centauri");
    EXPECT_EQ(static_cast<VXPlayer*>(mGame.getPlayer(1))->getHomePlanetID(), first->getElementID());
    EXPECT_EQ(first->getIntegerProperty(VXCard::kBuildPointsKey), 15);
    EXPECT_EQ(first->getIntegerProperty(VXCard::kControllerKey), holderID(1));
    EXPECT_EQ(second->getIntegerProperty(VXCard::kOwnerKey), holderID(2));
    EXPECT_FALSE(beyond->hasProperty(VXCard::kOwnerKey)) << "controller 3 of a two-player map is neutral";
    ValueData image;
    ASSERT_TRUE(first->getProperty(300, image));
    EXPECT_EQ(image.getValueAsString(), "blue_marble");
    // The IDs are kept because the expected notices name the systems by them.
    const int32_t firstID = first->getElementID();
    const int32_t secondID = second->getElementID();
    EXPECT_EQ(mapNotices(mGame, {20020, 20023}),
              (Shown{{20020, firstID, 15, 0},
                     {20023, firstID, 1},
                     {20020, firstID, 15, 1},
                     {20020, secondID, 15, 0},
                     {20023, secondID, 2},
                     {20020, secondID, 15, 0}}))
        << "the build points' own notice comes before the controller is set";
}

// With the option set the property is absent, not merely 0; only the notice reports the missing
// points as 0.
TEST_F(MapGalaxyTest, WithoutStartingBuildPointsAHomeWorldHasNone)
{
    mGame.setGameOption("nostartingbp", 1);
    Map map;
    map.addPlanet(1, planet(MapPlanet::kHomeWorld, 100, 100, 1));
    build(map);
    VXCard* home = systemAt(100 - 381, 100 - 309);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(home->hasProperty(VXCard::kBuildPointsKey));
    const int32_t homeID = home->getElementID();
    // No build points are set, so only the controller's notice tells them.
    EXPECT_EQ(mapNotices(mGame, {20020}), (Shown{{20020, homeID, 0, 1}}));
}

// The rules card of the map is created last, by the galaxy; a map without
// one creates nothing after the black hole's system.
TEST_F(MapGalaxyTest, TheRulesCardIsCreatedLastByTheGalaxy)
{
    const int32_t rulesType = define(100, 701, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
    Map map;
    map.setRulesArchetypeID(rulesType);
    build(map);
    // The two events, the black hole's system and then the rules card.
    ASSERT_EQ(mCommands.size(), 4u);
    auto* creation = dynamic_cast<VXCommandObject_CreateCard*>(mCommands.back());
    ASSERT_NE(creation, nullptr);
    auto* rules = dynamic_cast<VXCard*>(mGame.getPlayElement(creation->getNewCardID()));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->getArchetypeID(), rulesType);
    EXPECT_EQ(rules->getIntegerProperty(20714), mGalaxy->getElementID()) << "created by the galaxy";
    EXPECT_EQ(mGalaxy->getIntegerProperty(20801), rules->getElementID());
}

TEST_F(MapGalaxyTest, KindsAndNamesAreSettledIntoTheMap)
{
    Map map;
    // Planets are settled in the order of their keys, so planet 1 has its drawn kind by the time
    // planet 2 copies it.
    map.addPlanet(1, planet(MapPlanet::kRandomKind, 0, 0));
    auto copy = planet(MapPlanet::kSameKindAs, 10, 0);
    copy->setSameAsID(1);
    map.addPlanet(2, std::move(copy));
    map.addPlanet(3, planet(MapPlanet::kArtifactWorld, 20, 0));
    map.addPlanet(4, planet(MapPlanet::kIndustrialWorld, 30, 0));
    map.addPlanet(5, planet(MapPlanet::kAsteroids, 40, 0));
    map.addPlanet(6, planet(MapPlanet::kCouncilLocation, 50, 0));
    build(map);
    EvaluationEnvironment environment;
    // The value in the map must be an integer other than the random kind. Otherwise a seat that
    // receives the map would have to draw again and could get a different galaxy.
    const ValueData& drawn = map.getPlanet(1)->getTypeValue();
    ASSERT_TRUE(drawn.isIntegerValue());
    EXPECT_NE(drawn.getValueAsInteger(), MapPlanet::kRandomKind);
    EXPECT_EQ(map.getPlanet(2)->getTypeValue().getValueAsInteger(), drawn.getValueAsInteger());
    // Names drawn for different planets must not repeat, and they are written back for the same
    // reason as the kinds.
    const std::string artifactName = map.getPlanet(3)->getName();
    const std::string industrialName = map.getPlanet(4)->getName();
    EXPECT_FALSE(artifactName.empty());
    EXPECT_NE(artifactName, industrialName);
    EXPECT_EQ(map.getPlanet(5)->getName(), "") << "asteroids stay unnamed";
    EXPECT_EQ(map.getPlanet(6)->getName(), "") << "the council location's name is not written back";
    // The council location shows a fixed name on its card only, while the artifact world's card
    // carries the name stored in the map.
    EXPECT_EQ(title(systemAt(50 - 381, -309)), "Vexhall");
    EXPECT_EQ(title(systemAt(20 - 381, -309)), artifactName);
    ValueData image;
    ASSERT_TRUE(systemAt(20 - 381, -309)->getProperty(24066, image));
    // The star system's picture key: its card's default one, as no picture
    // is installed.
    EXPECT_EQ(image.getValueAsString(), "vex_hall");
}

// There are 52 names to draw from, so 60 planets leave 60 - 52 = 8 without one of their own. Those
// get a name with a number after a space, which is what the count looks for, and all 60 stay
// distinct.
TEST_F(MapGalaxyTest, MoreUnnamedPlanetsThanGeneratedNamesTakeNumberedNames)
{
    Map map;
    for (int32_t key = 1; key <= 60; ++key)
        map.addPlanet(key, planet(MapPlanet::kBarrenWorld, key, 0));
    build(map);
    std::set<std::string> names;
    for (int32_t key = 1; key <= 60; ++key)
        names.insert(map.getPlanet(key)->getName());
    EXPECT_EQ(names.size(), 60u);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.find(' ') != std::string::npos; }),
              8);
}

// Planet 1 copies planet 2, whose key comes later and which isn't settled yet, so the build throws
// although the planet exists. The message names the planet that was looked for, not the one that
// copies.
TEST_F(MapGalaxyTest, ACopiedKindNeedsAPlanetSettledBefore)
{
    Map map;
    auto copy = planet(MapPlanet::kSameKindAs, 0, 0);
    copy->setSameAsID(2);
    map.addPlanet(1, std::move(copy));
    map.addPlanet(2, planet(MapPlanet::kBarrenWorld, 10, 0));
    const auto thrown = catchException([&] { build(map); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_NE(thrown->getErrorMsg().find("Couldn't find sameAsPlanetType for planet 2"), std::string::npos);
}

TEST_F(MapGalaxyTest, LanesAreCappedByTheBoardDistanceOfTheirSystems)
{
    // The cap is the board distance less 70, divided by 24 and never below 1. Planets 190 apart
    // allow (190 - 70) / 24 = 5, planets 80 apart give 10 / 24 = 0 and so 1.
    Map map;
    map.addPlanet(1, planet(MapPlanet::kBarrenWorld, 0, 0));
    map.addPlanet(2, planet(MapPlanet::kBarrenWorld, 190, 0));
    map.addPlanet(3, planet(MapPlanet::kBarrenWorld, 190, 80));
    map.addPlanet(4, planet(MapPlanet::kBarrenWorld, 190, 270));
    map.addGateway(gateway({{1, 2}}, 7, 1));
    // A short second pair shortens the third.
    map.addGateway(gateway({{1, 2}, {2, 3}, {3, 4}}, 7, 4));
    // Its length of 2 lies below the cap of 5 and is kept: the cap only shortens lanes.
    auto hidden = gateway({{2, 1}}, 2, 1);
    hidden->setHidden(true);
    map.addGateway(std::move(hidden));
    build(map);
    std::vector<int32_t> distances;
    for (VXCard* lane : lanes())
        distances.push_back(lane->getIntegerProperty(VXCard::kDistanceKey));
    // The first gateway gives 5. The second gives 5 and 1, and then 1 again: the shortened length
    // carries over to its third pair, although those systems lie 190 apart and would allow 5. The
    // hidden lane closes the list with 2.
    EXPECT_EQ(distances, (std::vector<int32_t>{5, 5, 1, 1, 2}));
    const std::vector<VXCard*> made = lanes();
    const int32_t a = systemAt(-381, -309)->getElementID();
    const int32_t b = systemAt(190 - 381, -309)->getElementID();
    // Lane type 4 makes one-way lanes, which carry these two properties and get a notice 20018
    // besides their 20017.
    EXPECT_EQ(made[1]->getIntegerProperty(20638), 1);
    EXPECT_EQ(made[1]->getIntegerProperty(20633), 1);
    EXPECT_EQ(made[4]->getIntegerProperty(kHiddenKey), 1);
    EXPECT_EQ(mGame.getEdgeID(b, a), made[4]->getElementID()) << "a hidden lane is still a lane";
    const Shown lanesShown = mapNotices(mGame, {20017, 20018});
    ASSERT_EQ(lanesShown.size(), 7u) << "four lanes shown, the hidden one not, three one-way notices";
    // For this lane of length 5 the notice's last number is 4.
    EXPECT_EQ(lanesShown[0], (std::vector<int32_t>{20017, made[0]->getElementID(), a, b, 4}));
    EXPECT_EQ(lanesShown[2], (std::vector<int32_t>{20018, made[1]->getElementID(), 1}));
}

// Two gateways join the same systems, and a later one leads to the first
// system: the galaxy's lanes list each neighbour once, in the order of a
// match restored from its save, whose routes are then the same.
TEST_F(MapGalaxyTest, EachNeighbourIsListedOnceAsARestoredMatchListsIt)
{
    Map map;
    map.addPlanet(1, planet(MapPlanet::kBarrenWorld, 0, 0));
    map.addPlanet(2, planet(MapPlanet::kBarrenWorld, 190, 0));
    map.addPlanet(3, planet(MapPlanet::kBarrenWorld, 0, 190));
    map.addGateway(gateway({{1, 2}}, 3, 1));
    map.addGateway(gateway({{2, 1}}, 3, 1));
    map.addGateway(gateway({{3, 1}}, 3, 1));
    build(map);
    const int32_t first = systemAt(-381, -309)->getElementID();
    const int32_t second = systemAt(190 - 381, -309)->getElementID();
    const int32_t third = systemAt(-381, 190 - 309)->getElementID();
    // The third system's list has no fixed expectation of its own; it is covered by the comparison
    // after the rebuild.
    std::vector<std::vector<int32_t>> built(3);
    for (int32_t at = 0; at < 3; ++at)
        mGame.getAdjacentNodes(std::vector<int32_t>{first, second, third}[at], built[at]);
    EXPECT_EQ(built[0], (std::vector<int32_t>{second, third}));
    EXPECT_EQ(built[1], (std::vector<int32_t>{first}));

    // Rebuilds the neighbour lists from the lanes, as for a restored match. The order matters as
    // well as the content, because routes of equal length could otherwise differ after loading.
    mGame.rebuildAdjacency();
    for (int32_t at = 0; at < 3; ++at) {
        std::vector<int32_t> restored;
        mGame.getAdjacentNodes(std::vector<int32_t>{first, second, third}[at], restored);
        EXPECT_EQ(restored, built[at]) << at;
    }
}

// A crafted record with positions and lane lengths at the ends of the
// integers: they are clamped to the map's extent before the board is built
// (nothing overflows), and the lanes are capped as usual.
TEST_F(MapGalaxyTest, ExtremePositionsAndLaneLengthsAreClampedToTheMap)
{
    // Planet 1 ends up in one corner of the map and planet 2 in the opposite one. INT32_MIN and
    // INT32_MIN + 1 are clamped to the same value, so planet 3 falls onto planet 2.
    constexpr int32_t kExtent = Map::kMaxMapExtent;
    Map map;
    map.addPlanet(1, planet(MapPlanet::kBarrenWorld, INT32_MIN, INT32_MAX));
    map.addPlanet(2, planet(MapPlanet::kBarrenWorld, INT32_MAX, INT32_MIN));
    map.addPlanet(3, planet(MapPlanet::kBarrenWorld, INT32_MAX, INT32_MIN + 1));
    map.addGateway(gateway({{1, 2}}, INT32_MAX, 1));
    map.addGateway(gateway({{2, 3}}, INT32_MIN, 1));
    build(map);
    ASSERT_NE(systemAt(-kExtent - 381, kExtent - 309), nullptr);
    ASSERT_NE(systemAt(kExtent - 381, -kExtent - 309), nullptr);
    std::vector<int32_t> distances;
    for (VXCard* lane : lanes())
        distances.push_back(lane->getIntegerProperty(VXCard::kDistanceKey));
    // The first pair lies 2,828,427 apart on the board; the second shares
    // its place.
    EXPECT_EQ(distances, (std::vector<int32_t>{(2828427 - 70) / 24, -kExtent}));
}

TEST_F(MapGalaxyTest, OnlyTheAuthorityDropsGatewaysByTheirChance)
{
    struct Case {
        const char* name;
        bool authority;
        int32_t chance;
    };
    for (const Case& entry : {Case{"certain", true, 100}, Case{"always", true, -1}, Case{"hopeless", true, 0},
                              Case{"hopeless on a client", false, 0}}) {
        // Many seeds are tried because chance 0 does not rule a gateway out: it survives a draw of
        // exactly 0, since the comparison is "at most".
        for (int32_t seed = 1; seed <= 40; ++seed) {
            VXGame game;
            game.setServerMode(entry.authority);
            game.seedRandomSource(seed);
            auto* galaxy = new VXCard;
            galaxy->addCardToGameForPlayer(&game, 0);
            galaxy->setArchetypeID(mGalaxyType);
            game.setGalaxyID(galaxy->getElementID());
            Map map;
            // Asteroids need no drawn kind or name, and lane type 1 keeps its length, so the
            // gateway's chance is the only thing drawn. Planets that drew something first would
            // shift the number the test predicts.
            map.addPlanet(1, planet(MapPlanet::kAsteroids, 0, 0));
            map.addPlanet(2, planet(MapPlanet::kAsteroids, 500, 0));
            map.addGateway(gateway({{1, 2}}, 2, 1, entry.chance));
            // A separate source with the same seed foretells the draw without consuming one from
            // the game's own source.
            MTRandomSource source;
            source.seed(seed);
            // A client keeps every gateway it is given, whatever the chance, because dropping them
            // is left to the authority. On the authority, -1 is kept without a draw.
            const bool survives =
                !entry.authority || entry.chance == -1 || MTRandom(&source, &game).nextInt(100) <= entry.chance;
            CommandObjectList commands;
            map.createAndDisplayMap(&game, commands);
            EXPECT_EQ(map.getGateways().size(), survives ? 1u : 0u) << entry.name << " " << seed;
        }
    }
}

TEST_F(MapGalaxyTest, TheSettledMapBuildsTheSameGalaxyOnAnotherSeat)
{
    // The map contains everything that can be drawn: random kinds, names, lane types 2, 5 and 3,
    // which roll their lengths, and two gateways with a chance of 50.
    Map map;
    map.setName("Twins");
    map.addPlanet(1, planet(MapPlanet::kHomeWorld, 100, 100, 1));
    map.addPlanet(2, planet(MapPlanet::kRandomKind, 300, 100));
    map.addPlanet(3, planet(MapPlanet::kRandomKind, 500, 300));
    map.addPlanet(4, planet(MapPlanet::kHomeWorld, 700, 300, 2));
    map.addGateway(gateway({{1, 2}, {2, 3}}, 3, 2));
    map.addGateway(gateway({{3, 4}}, 3, 5, 50));
    map.addGateway(gateway({{2, 4}}, 3, 3, 50));
    auto built = [&](VXGame& game, Map& builtMap, bool authority) {
        game.setServerMode(authority);
        game.setStandaloneGame(authority);
        // The seeds differ on purpose. If the second build still drew anything that shapes the
        // galaxy, the notices would no longer match.
        game.seedRandomSource(authority ? 9 : 4);
        CommandObjectList commands;
        builtMap.createAndDisplayMap(&game, commands);
        return std::make_pair(commands.size(), mapNotices(game));
    };
    // This build has to run before the map is cloned, since it is the one that settles the map.
    const auto authority = built(mGame, map, true);

    VXGame seat;
    auto* turn = new BoardTurn(mBoard);
    turn->setGame(&seat);
    seat.setCurrentTurn(turn);
    for (int32_t index = 0; index < 2; ++index)
        seat.addPlayer(new VXPlayer);
    // The race decides the name and the star system of a home world, so the seat needs the same
    // races as the authority.
    for (int32_t playerID : {1, 2})
        seat.getPlayer(playerID)->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(20021));
    auto* neutral = new VXPlayer;
    neutral->setNeutralPlayer(true);
    seat.addPlayer(neutral);
    // The elements of the neutral range come in the same order as on the
    // authority: a board, then the galaxy.
    auto* board = new PlayArea;
    board->addToGame(&seat);
    auto* galaxy = new VXCard;
    galaxy->addCardToGameForPlayer(&seat, 0);
    galaxy->setArchetypeID(mGalaxyType);
    // The notices and the edge map refer to elements by ID. Both games must therefore number them
    // alike from here on, or the comparisons below would fail for that reason alone.
    ASSERT_EQ(galaxy->getElementID(), mGalaxy->getElementID());
    seat.setGalaxyID(galaxy->getElementID());
    seat.deleteDisplayActions();
    // The seat works on a clone, so its build can't alter the authority's map.
    std::unique_ptr<Map> received = map.clone();
    const auto mirrored = built(seat, *received, false);

    EXPECT_EQ(mirrored, authority);
    EXPECT_EQ(seat.getEdgeMap(), mGame.getEdgeMap());
    EXPECT_EQ(received->getGateways().size(), map.getGateways().size());
}

TEST_F(MapGalaxyTest, TheRepostOfAFreshGalaxyTellsTheSameSystemsAndLanes)
{
    Map map;
    map.addPlanet(1, planet(MapPlanet::kHomeWorld, 100, 100, 1));
    map.addPlanet(2, planet(MapPlanet::kArtifactWorld, 300, 100));
    // The hidden system gets no notice, but the lane leading to it does. With the black hole that
    // makes three systems, two lanes and one one-way notice.
    auto hidden = planet(MapPlanet::kBarrenWorld, 500, 100);
    hidden->setHidden(true);
    map.addPlanet(3, std::move(hidden));
    map.addGateway(gateway({{1, 2}}, 3, 1));
    map.addGateway(gateway({{2, 3}}, 3, 4));
    mGame.setServerMode(false);
    mGame.setStandaloneGame(false);
    auto* turn = new BoardTurn(mBoard);
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    turn->createStateMachine();
    build(map);
    const Shown built = mapNotices(mGame, {20015, 20017, 20018});
    ASSERT_EQ(built.size(), 6u) << "three systems shown, two lanes and a one-way notice";
    // The repost leaves the black hole's place to the board, which pins it.
    Shown reposted = built;
    // Numbers 4 and 5 of a system notice are its board place and number 6 is its kind. Only the
    // place of the black hole is expected to differ, so it is set to 0 here and everything else
    // must match exactly.
    ASSERT_EQ(reposted[0][6], 20011) << "the black hole comes first";
    reposted[0][4] = 0;
    reposted[0][5] = 0;
    // Makes the game tell its state anew; the notices are then read from the finished cards and no
    // longer come from the build.
    mGame.resetQueueMode();
    EXPECT_EQ(mapNotices(mGame, {20015, 20017, 20018}), reposted);
}

namespace {

// A map action's rule: it marks the game it runs in.
class MarkingRuleNode : public ExpressionTreeNode
{
public:
    // The game option is the visible trace of the rule: it shows that the rule ran and that the
    // environment was given the right game.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        environment->getGame()->setGameOption("loaded", 1);
        result.setBoolean(true);
        return true;
    }
};

} // namespace

// The map's actions run on the authority alone, each logged; an action the
// store lacks is only logged.
TEST_F(MapGalaxyTest, LoadActionsRunOnTheAuthorityOnly)
{
    // Action 9302 is put into the store with a rule, while 9399 is left out on purpose. The
    // authority must log both and carry on past the missing one.
    auto* ruleSet = new RuleSetData;
    ruleSet->setRuleSetID(9301);
    ruleSet->setExpressionTree(new MarkingRuleNode);
    RuleSetDB::instance().addRuleSet(ruleSet);
    auto* action = new Action;
    action->setActionID(9302);
    action->setRuleSet(ruleSet);
    ActionDB::instance().addToCache(action);
    for (const bool authority : {true, false}) {
        SCOPED_TRACE(authority ? "the authority" : "a seat");
        mGame.setServerMode(authority);
        // Reset in each round, since the authority's round leaves a 1 behind that would make the
        // seat's round look as if it had run the action.
        mGame.setGameOption("loaded", 0);
        startGeneralLog();
        Map map;
        map.addAction(9302);
        map.addAction(9399);
        build(map);
        const std::string log = takeGeneralLog();
        // On a seat neither line may appear: the actions are skipped before they are logged.
        for (const char* line : {"Loading map action: 9302\n", "Loading map action: 9399\n"})
            EXPECT_EQ(log.find(line) != std::string::npos, authority) << line;
        EXPECT_EQ(mGame.getGameOption("loaded"), authority ? 1 : 0);
        mCommands.clear();
    }
}
