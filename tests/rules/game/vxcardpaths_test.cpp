/*
 * Checks how routes are chosen between the nodes of a game map, and what a node or ship derives
 * from its surroundings: travel turns, build options and the strongest player. Most tests lay
 * lanes between twelve numbered nodes with the fixture's helpers, ask findPath for a list of
 * element ids and compare it with the expected one. The lane graph is held against findPath: both
 * get the same questions and must give the same lane Distances. On generated maps findPath itself
 * is held against an exhaustive search, so an error there is not simply copied into the
 * expectations for the lane graph.
 */
#include "generatedgalaxy.h"
#include "vxcardfixture.h"

#include "rules/game/vxlanegraph.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

using Path = std::vector<int32_t>;

// The Distances of the lanes of the route findPath chooses; nothing when it
// finds none.
std::optional<std::vector<int32_t>> searchedRoute(VXCard* start, int32_t destinationID, int32_t maximumLength)
{
    Path path;
    start->findPath(path, destinationID, maximumLength);
    if (path.empty())
        return std::nullopt;
    // A path of the start alone has no lanes and gives an empty list, which differs from nullopt
    // for no route at all.
    std::vector<int32_t> distances;
    for (size_t step = 1; step < path.size(); ++step) {
        // The path holds element ids, so each step looks up its node again and asks for the
        // Distance to the next one. A path of three nodes gives two Distances. Every id but the
        // last has to name a VXCard.
        auto* node = dynamic_cast<VXCard*>(start->getGame()->getPlayElement(path[step - 1]));
        distances.push_back(node->distanceTo(path[step]));
    }
    return distances;
}

std::optional<std::vector<int32_t>> graphRoute(VXLaneGraph& lanes, VXCard* start, int32_t destinationID,
                                               int32_t maximumLength)
{
    // The graph answers with a pointer, null when there is no route. The list is copied into an
    // optional so that it compares by value with what searchedRoute returns.
    const std::vector<int32_t>* route = lanes.chosenRoute(start->getElementID(), destinationID, maximumLength);
    return route ? std::optional(*route) : std::nullopt;
}

// The lane graph answers every pair of nodes within 1 to 3 lanes with the
// route findPath chooses; one graph is asked the shorter maximum first, so it
// walks again for a longer one, the other the longest first. Answers the
// number of pairs with a route.
int32_t expectSameRoutes(VXGame& game, const std::vector<VXCard*>& nodes)
{
    VXLaneGraph shorterFirst(&game);
    VXLaneGraph longestFirst(&game);
    int32_t found = 0;
    for (VXCard* start : nodes) {
        for (VXCard* destination : nodes) {
            if (destination == start)
                continue;
            const int32_t destinationID = destination->getElementID();
            for (int32_t maximumLength : {1, 2, 3}) {
                const auto searched = searchedRoute(start, destinationID, maximumLength);
                EXPECT_EQ(graphRoute(shorterFirst, start, destinationID, maximumLength), searched)
                    << start->getElementID() << " to " << destinationID << " within " << maximumLength;
                // 4 - maximumLength turns 1, 2, 3 into 3, 2, 1, so this graph hears its longest
                // question first for every pair.
                EXPECT_EQ(graphRoute(longestFirst, start, destinationID, 4 - maximumLength),
                          searchedRoute(start, destinationID, 4 - maximumLength));
                // Counted per pair and maximum: two nodes joined by an open lane add three.
                // Callers demand a minimum, because two searches that find nothing would agree as
                // well.
                found += searched ? 1 : 0;
            }
        }
    }
    return found;
}

} // namespace

// A row of nodes on the board and lanes between them.
class VXCardPathsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        // The values 3, 5, 6 and 7 are the prices of the four types a node can build; the build
        // options test relies on them.
        mNodeType = define(40, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                {20720, integerValue(3)},
                                {20721, integerValue(5)},
                                {20722, integerValue(6)},
                                {20723, integerValue(7)}});
        mLaneType = define(41, {{Card::kCardTypeKey, integerValue(20033)}});
        for (int32_t index = 0; index < 12; ++index)
            mNodes.push_back(addNode(0, mNodeType));
    }

    // Tests speak of nodes by their index in mNodes, 0 to 11, while the game wants element ids.
    // The index is not checked.
    int32_t id(int32_t node) const { return mNodes[node]->getElementID(); }
    // A lane is a card with the Distance on it plus an edge that carries the card's element id.
    // Both are needed: the edge joins the nodes, the card holds what the route sums up.
    void lane(int32_t from, int32_t to, int32_t distance, bool oneWay = false)
    {
        VXCard* card = addNode(0, mLaneType);
        card->setProperty(VXCard::kDistanceKey, integerValue(distance));
        mGame.addEdge(card->getElementID(), id(from), id(to), oneWay);
    }
    // A maximum of -1 asks for the default, which comes to eight lanes.
    Path route(int32_t from, int32_t to, int32_t maximumLength = -1)
    {
        Path path;
        mNodes[from]->findPath(path, id(to), maximumLength);
        return path;
    }
    Path ids(std::initializer_list<int32_t> nodes) const
    {
        Path path;
        for (int32_t node : nodes)
            path.push_back(id(node));
        return path;
    }

    int32_t mNodeType = 0;
    int32_t mLaneType = 0;
    std::vector<VXCard*> mNodes;
};

// The sum of the Distances decides, not the number of lanes: 1 + 1 + 1 = 3 over nodes 2 and 3
// beats the direct lane of 5. A route to the start is the start alone, and an empty path has the
// distance -1, so it cannot be taken for a route of distance 0.
TEST_F(VXCardPathsTest, TheShortestRouteWinsAndTheFirstOfEqualOnes)
{
    lane(0, 1, 5);
    lane(0, 2, 1);
    lane(2, 3, 1);
    lane(3, 1, 1);
    EXPECT_EQ(route(0, 1), ids({0, 2, 3, 1})) << "three short lanes beat one long";
    EXPECT_EQ(mNodes[0]->pathDistance(route(0, 1)), 3);
    EXPECT_EQ(route(0, 0), ids({0}));
    EXPECT_EQ(mNodes[0]->pathDistance({}), -1);

    // Two routes of distance 2 from 4 to 6: the one found first wins.
    lane(4, 5, 1);
    // Both ways sum to 2. The lane to 5 is laid before the one to 7, and the way over 5 has to
    // win.
    lane(4, 7, 1);
    lane(5, 6, 1);
    lane(7, 6, 1);
    EXPECT_EQ(route(4, 6), ids({4, 5, 6}));
    // A one-way lane leads only from its origin.
    lane(8, 9, 1, true);
    EXPECT_EQ(route(8, 9), ids({8, 9}));
    EXPECT_TRUE(route(9, 8).empty());
}

// Node 1 is the only link between 0 and 2, so closing it leaves no route. Setting the property to
// 0 opens the node again: its value counts, not its mere presence.
TEST_F(VXCardPathsTest, ANodeClosedToRoutesIsNeverPassed)
{
    lane(0, 1, 1);
    lane(1, 2, 1);
    mNodes[1]->setProperty(20806, integerValue(1));
    EXPECT_TRUE(route(0, 2).empty());
    mNodes[1]->setProperty(20806, integerValue(0));
    EXPECT_EQ(route(0, 2), ids({0, 1, 2}));
}

// Twelve nodes in a chain put the limit exactly between two neighbours. Nodes 0 to 8 are nine
// nodes and eight lanes, still found; 0 to 9 needs a ninth lane. A maximum of 3 likewise reaches
// node 3 with four nodes on the path, but not node 4.
TEST_F(VXCardPathsTest, TheDefaultMaximumFindsRoutesOfNineNodesNotTen)
{
    for (int32_t node = 0; node + 1 < 12; ++node)
        lane(node, node + 1, 1);
    EXPECT_EQ(route(0, 8).size(), 9u);
    EXPECT_TRUE(route(0, 9).empty());
    EXPECT_EQ(route(0, 3, 3).size(), 4u);
    EXPECT_TRUE(route(0, 4, 3).empty());
}

TEST_F(VXCardPathsTest, AWormholeSystemBordersItsDestination)
{
    lane(0, 1, 1);
    const int32_t starSystem = define(42, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
    VXCard* system = addOn(mNodes[0], 0, starSystem);
    // The card on node 0 names node 5 as the far end. This alone changes nothing; node 0 must also
    // have one of the two system types below.
    system->setProperty(20713, integerValue(id(5)));
    std::vector<int32_t> neighbours;
    mNodes[0]->getNeighbourNodes(neighbours);
    EXPECT_EQ(neighbours, ids({1})) << "not a wormhole system yet";
    for (int32_t systemType : {20008, 20009}) {
        mNodes[0]->setProperty(VXCard::kSystemTypeKey, integerValue(systemType));
        // Emptied before each call, so that ids from the call before cannot show up in the
        // comparison.
        neighbours.clear();
        mNodes[0]->getNeighbourNodes(neighbours);
        // The neighbour by lane comes first, the one through the wormhole after it.
        EXPECT_EQ(neighbours, ids({1, 5})) << systemType;
    }
    // The system type is still 20009 from the last round of the loop, so the route crosses in one
    // step.
    EXPECT_EQ(route(0, 5), ids({0, 5}));
    EXPECT_EQ(mNodes[0]->distanceTo(id(5)), 0) << "no lane card";
    neighbours.clear();
    system->getNeighbourNodes(neighbours);
    EXPECT_TRUE(neighbours.empty()) << "a card that is no node has none";
}

TEST_F(VXCardPathsTest, TravelTurnsFollowTheJumpFactor)
{
    lane(0, 1, 5);
    lane(1, 2, 3);
    const int32_t shipType = define(43, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    VXCard* ship = addOn(mNodes[0], 1, shipType);
    struct Case {
        int32_t jumpFactor;
        int32_t destination;
        int32_t turns;
    };
    // Turns are rounded up for each lane, not for the whole trip: with jump factor 2 the way to
    // node 2 takes 3 turns for Distance 5 and 2 for Distance 3, 5 in all, where 8 / 2 would give
    // 4. A jump factor of 0 and an unreachable node 7 both give -1, while the node the ship stands
    // on gives 0.
    for (const Case& entry : {Case{2, 1, 3}, Case{5, 1, 1}, Case{0, 1, -1}, Case{2, 2, 5}, Case{2, 0, 0},
                              Case{2, 7, -1}}) {
        ship->setProperty(VXCard::kJumpFactorKey, integerValue(entry.jumpFactor));
        EXPECT_EQ(ship->travelTurnsTo(id(entry.destination), -1), entry.turns)
            << entry.jumpFactor << " to " << entry.destination;
    }
    EXPECT_EQ(mNodes[0]->turnsToNeighbour(id(1), 2), 3);
    EXPECT_EQ(mNodes[0]->turnsToNeighbour(id(0), 2), 0);
    // This ship is not put on a node, so its trip has no start and the answer is -1 even with a
    // jump factor.
    VXCard* nowhere = addCard(1, shipType);
    nowhere->setProperty(VXCard::kJumpFactorKey, integerValue(2));
    EXPECT_EQ(nowhere->travelTurnsTo(id(1), -1), -1);
}

// Ties of equal distance, lanes of no distance and of a negative one, a
// lane back to the start and a closed node: the lane graph chooses as
// findPath does, and travel turns along its routes are those along
// findPath's.
TEST_F(VXCardPathsTest, TheLaneGraphChoosesTheRoutesOfFindPath)
{
    // From 0 to 1 the direct lane of 2 ties with 1 + 1 over node 2, and the lanes to 3 carry -2
    // and 0.
    lane(0, 1, 2);
    lane(0, 2, 1);
    lane(2, 1, 1);
    lane(1, 3, -2);
    lane(2, 3, 0);
    lane(3, 4, 1);
    lane(4, 0, 0, true);
    lane(2, 5, 1);
    lane(5, 6, 1);
    lane(6, 4, 0);
    // Node 5 is closed, so the lanes from 2 over 5 and 6 to 4 cannot serve as a way round.
    mNodes[5]->setProperty(VXLaneGraph::kNoRouteKey, integerValue(1));
    // Only nodes 0 to 6 have lanes; the other five would add pairs without a route.
    const std::vector<VXCard*> nodes(mNodes.begin(), mNodes.begin() + 7);
    EXPECT_GT(expectSameRoutes(mGame, nodes), 20);
    // From 0 to 3 the way over 1 sums to 2 - 2 = 0 and beats 1 + 0 = 1 over node 2. graphRoute
    // takes a non-const reference, which a temporary graph cannot bind to; the dereferenced
    // pointer can, and the graph lives until the whole expression is done.
    EXPECT_EQ(graphRoute(*std::make_unique<VXLaneGraph>(&mGame), mNodes[0], id(3), 2), std::vector<int32_t>({2, -2}));

    const int32_t shipType = define(43, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                         {VXCard::kJumpFactorKey, integerValue(2)}});
    VXCard* ship = addOn(mNodes[0], 1, shipType);
    // One graph serves all the questions, so later answers may rest on what it worked out for
    // earlier ones.
    VXLaneGraph lanes(&mGame);
    for (int32_t destination = 0; destination < 7; ++destination) {
        for (int32_t maximumLength : {1, 2, 3}) {
            EXPECT_EQ(ship->travelTurnsTo(id(destination), maximumLength, lanes),
                      ship->travelTurnsTo(id(destination), maximumLength))
                << "to " << destination << " within " << maximumLength;
        }
    }
}

TEST_F(VXCardPathsTest, BuildOptionsFollowKeywordsWarAndCosts)
{
    VXCard* galaxy = addNode(0, define(44, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
    // The war flag sits on the galaxy card, so the game has to know which card that is before a
    // node is asked for its options.
    mGame.setGalaxyID(galaxy->getElementID());
    struct Case {
        std::vector<int32_t> keywords;
        bool atWar;
        std::vector<int32_t> types;
        bool buysWith4;
    };
    // Without keywords and in peace a node builds three types; war adds 20740 in second place.
    // Keyword 20132 forbids everything, 20137 leaves 20741 alone, and 20133 to 20136 each strike
    // out one type. A budget of 4 buys something exactly where 20741, priced 3, is in the list.
    const Case cases[] = {
        {{}, false, {20741, 20742, 20743}, true},
        {{}, true, {20741, 20740, 20742, 20743}, true},
        {{20132}, true, {}, false},
        {{20133}, false, {20742, 20743}, false},
        {{20137}, true, {20741}, true},
        {{20133, 20134, 20135}, true, {20740}, false},
        {{20136}, true, {20741, 20742, 20743}, true},
    };
    int32_t number = 45;
    for (const Case& entry : cases) {
        // Keywords belong to the definition, so every case needs a definition under a number of
        // its own.
        VXCard* node = addNode(0, define(number++, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                  {Card::kKeywordsKey, integerListValue(entry.keywords)},
                                                  {20720, integerValue(3)},
                                                  {20721, integerValue(5)},
                                                  {20722, integerValue(6)},
                                                  {20723, integerValue(7)}}));
        // The galaxy is shared by all cases, so peace is written as well as war; otherwise the
        // flag of the case before would stay.
        galaxy->setProperty(VXCard::kAtWarKey, integerValue(entry.atWar ? 1 : 0));
        std::vector<int32_t> types;
        node->getBuildableUnitTypes(types);
        EXPECT_EQ(types, entry.types) << number;
        EXPECT_EQ(node->canBuildAny(4), entry.buysWith4) << number;
    }
    // Each type costs its own price: the citizen 3, the scout 5, the
    // cruiser 6, the bomber 7 (at war).
    galaxy->setProperty(VXCard::kAtWarKey, integerValue(1));
    // Three of the four types are struck out, which leaves one price to meet: canBuildAny must
    // turn from false to true exactly there, for example at 5 and not at 4.
    const struct {
        std::vector<int32_t> keywords;
        int32_t cost;
    } prices[] = {
        {{20134, 20135, 20136}, 3}, {{20133, 20135, 20136}, 5}, {{20133, 20134, 20136}, 6}, {{20133, 20134, 20135}, 7}};
    for (const auto& price : prices) {
        VXCard* node = addNode(0, define(number++, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                  {Card::kKeywordsKey, integerListValue(price.keywords)},
                                                  {20720, integerValue(3)},
                                                  {20721, integerValue(5)},
                                                  {20722, integerValue(6)},
                                                  {20723, integerValue(7)}}));
        EXPECT_TRUE(node->canBuildAny(price.cost)) << price.cost;
        EXPECT_FALSE(node->canBuildAny(price.cost - 1)) << price.cost;
    }
    // Each count has a property of its own: 24031 comes back as 20740 and 24034 as 20743. The 0 in
    // 24033 makes no entry.
    mNodes[0]->setProperty(24031, integerValue(2));
    mNodes[0]->setProperty(24034, integerValue(1));
    mNodes[0]->setProperty(24033, integerValue(0));
    std::map<int32_t, int32_t> queue;
    mNodes[0]->getBuildQueue(queue);
    EXPECT_EQ(queue, (std::map<int32_t, int32_t>{{20740, 2}, {20743, 1}}));
}

TEST_F(VXCardPathsTest, TheStrongestPlayerHasTheHighestShipTotalTheLowerIdWinningTies)
{
    const int32_t shipType = define(60, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    EXPECT_EQ(mNodes[0]->getStrongestPlayerID(), -1) << "no ships";
    VXCard* first = addOn(mNodes[0], 1, shipType);
    VXCard* second = addOn(mNodes[0], 2, shipType);
    first->setProperty(VXCard::kCombatStrengthKey, integerValue(3));
    second->setProperty(VXCard::kCombatStrengthKey, integerValue(3));
    EXPECT_EQ(mNodes[0]->getStrongestPlayerID(), 1);
    // The escort sits on the second ship, not on the node. Player 2 then has 3 + 1 = 4 against 3,
    // which breaks the tie that player 1 had won by the lower id.
    VXCard* escort = addOn(second, 2, shipType);
    escort->setProperty(VXCard::kCombatStrengthKey, integerValue(1));
    EXPECT_EQ(mNodes[0]->getStrongestPlayerID(), 2) << "held ships count";
}

// Card definitions answer for the logged-in account, so the service
// settings must be there.
class VXCardRoutesTest : public ::testing::Test
{
protected:
    void SetUp() override { setTestNetworkDefaults(); }
};

TEST_F(VXCardRoutesTest, TheRouteSearchChoosesTheRoutesOfTheExhaustiveOne)
{
    struct Case {
        int32_t systems;
        uint32_t seed;
        int32_t samples;
    };
    // The exhaustive search takes long on the larger maps.
    for (const Case& entry : {Case{20, 7u, 30}, Case{40, 11u, 15}, Case{80, 13u, 5}}) {
        const int32_t systems = entry.systems;
        GeneratedGalaxy galaxy(systems, entry.seed);
        const std::vector<VXCard*>& nodes = galaxy.nodes();
        int32_t found = 0;
        for (int32_t sample = 0; sample < entry.samples; ++sample) {
            // Start and destination are drawn independently, so they may be the same node; both
            // searches have to agree on that too.
            VXCard* start = nodes[galaxy.draw(systems)];
            const int32_t destination = nodes[galaxy.draw(systems)]->getElementID();
            for (int32_t maximumLength : {-1, 1, 2, 3, 4}) {
                Path fast;
                start->findPath(fast, destination, maximumLength);
                // The exhaustive search is given a plain number of lanes, so the default of
                // findPath is spelled out as 8.
                const int32_t limit = maximumLength == -1 ? 8 : maximumLength;
                EXPECT_EQ(fast, ExhaustiveRoutes(galaxy.game(), start, destination, limit).choose())
                    << systems << " systems, " << start->getElementID() << " to " << destination << " within "
                    << maximumLength;
                found += fast.empty() ? 0 : 1;
            }
        }
        // Each sample asks five maximums, so 30 samples make 150 questions, of which more than 30
        // must find a route. Without this floor, empty answers on both sides would pass.
        EXPECT_GT(found, entry.samples) << "most samples have a route";
    }
}

TEST_F(VXCardRoutesTest, TheLaneGraphChoosesTheRoutesOfFindPathOnGeneratedGalaxies)
{
    for (const auto& [systems, seed] : {std::pair{20, 7u}, {40, 11u}}) {
        GeneratedGalaxy galaxy(systems, seed);
        // The floor grows with the map: more than 60 routes for 20 systems, more than 120 for 40.
        EXPECT_GT(expectSameRoutes(galaxy.game(), galaxy.nodes()), systems * 3) << systems << " systems";
    }
}
