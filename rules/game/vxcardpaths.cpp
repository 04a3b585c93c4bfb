/*
 * Finds routes over the lanes between nodes, turns them into distances and travel turns, and works
 * out ship strength, unit building and fleet orders for a card. findPath leaves the search to
 * RouteSearch, which reads the lanes around the start, measures back from the destination and then
 * walks depth first with those measures as bounds. Both travelTurnsTo overloads go through
 * travelTurnsAlong and differ in where the lane lengths come from. Fleet orders go to the game as
 * queued commands instead of changing a fleet here.
 */
#include "rules/game/vxcard.h"

#include "common/game/player.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxlanegraph.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kDefaultPathLength = 8;
constexpr int32_t kWormholeDestinationKey = 20713;
constexpr int32_t kWormholeSystems[] = {20008, 20009};

constexpr int32_t kBomberQueueKey = 20740;
constexpr int32_t kCitizenQueueKey = 20741;
constexpr int32_t kCruiserQueueKey = 20742;
constexpr int32_t kScoutQueueKey = 20743;

// Queue key, the attribute holding the queued units, the build cost.
struct UnitType {
    int32_t queueKey;
    int32_t queuedKey;
    int32_t costKey;
};
constexpr UnitType kUnitTypes[] = {
    {kBomberQueueKey, 24031, 20723},
    {kCitizenQueueKey, 24032, 20720},
    {kCruiserQueueKey, 24033, 20722},
    {kScoutQueueKey, 24034, 20721},
};

const UnitType* findUnitType(int32_t queueKey)
{
    for (const UnitType& type : kUnitTypes) {
        if (type.queueKey == queueKey)
            return &type;
    }
    return nullptr;
}

// Gives 0 when the pair has no lane card, so the result alone does not tell a missing lane from
// one of length 0.
int32_t laneDistance(VXGame* game, int32_t fromID, int32_t toID)
{
    auto* lane = dynamic_cast<VXCard*>(game->getPlayElement(game->getEdgeID(fromID, toID)));
    return lane ? lane->getAttributeValue(VXCard::kDistanceKey, nullptr) : 0;
}

// The nodes a route from one node can reach within its maximum of lanes, each
// lane as the search takes it. The search is a depth-first walk over the
// simple routes in the order of the neighbour lists, choosing the first route
// of least distance; it leaves out branches that cannot end in a route it
// would choose, bounded by the fewest lanes and, when no lane is negative,
// the least distance from each node to the destination.
class RouteSearch
{
public:
    // The start gets index 0, which run relies on. The lanes are all read before measureTo, which
    // works on the finished lists. If the destination was never marked, the measures stay empty
    // and run returns no route.
    RouteSearch(VXCard* start, int32_t destinationID, int32_t maximumLength) :
        mGame(dynamic_cast<VXGame*>(start->getGame())), mMaximumLength(maximumLength)
    {
        mark(start->getElementID(), 0);
        // Nodes are marked in order of their lanes from the start; a route
        // holds at most the maximum of lanes, so it goes on from none of the
        // nodes that far out.
        for (size_t node = 0; node < mNodeIDs.size() && mLanesFromStart[node] < mMaximumLength; ++node)
            addLanes(node);
        const auto destination = mIndexes.find(destinationID);
        if (destination != mIndexes.end())
            measureTo(destination->second);
    }

    std::vector<int32_t> run()
    {
        if (mLanesToDestination.empty() || mLanesToDestination[0] == kUnreachable)
            return {};
        mOnPath.assign(mNodeIDs.size(), false);
        mPath.clear();
        walk(0, 0);
        return mChosen;
    }

private:
    static constexpr int64_t kUnreachable = std::numeric_limits<int64_t>::max();

    // Holds an index into the search's own lists, not a node ID. In mLanes it is the far end of
    // the lane; in the reversed lists of measureTo it is the node the lane comes from.
    struct Lane {
        size_t to;
        int32_t distance;
    };

    // Gives each node ID one index and keeps mNodeIDs, mLanes and mLanesFromStart equally long. A
    // node met again keeps its first lane count, which is the smallest because nodes are expanded
    // breadth first.
    size_t mark(int32_t nodeID, int64_t lanesFromStart)
    {
        const auto [found, added] = mIndexes.emplace(nodeID, mNodeIDs.size());
        if (!added)
            return found->second;
        mNodeIDs.push_back(nodeID);
        mLanes.emplace_back();
        mLanesFromStart.push_back(lanesFromStart);
        return mNodeIDs.size() - 1;
    }

    void addLanes(size_t node)
    {
        std::vector<VXLaneGraph::Lane> lanes;
        VXLaneGraph::readLanes(mGame, mNodeIDs[node], lanes);
        for (const VXLaneGraph::Lane& lane : lanes) {
            mNonNegative = mNonNegative && lane.distance >= 0;
            // This call may grow mLanes, so the node's own list is indexed only afterwards; a
            // reference taken earlier could dangle.
            const size_t to = mark(lane.toID, mLanesFromStart[node] + 1);
            mLanes[node].push_back({to, lane.distance});
        }
    }

    // Fewest lanes and least distance from every node to the destination.
    void measureTo(size_t destination)
    {
        std::vector<std::vector<Lane>> incoming(mNodeIDs.size());
        for (size_t node = 0; node < mNodeIDs.size(); ++node) {
            for (const Lane& lane : mLanes[node])
                incoming[lane.to].push_back({node, lane.distance});
        }
        mLanesToDestination.assign(mNodeIDs.size(), kUnreachable);
        mDistanceToDestination.assign(mNodeIDs.size(), kUnreachable);
        std::deque<size_t> open{destination};
        mLanesToDestination[destination] = 0;
        while (!open.empty()) {
            const size_t node = open.front();
            open.pop_front();
            for (const Lane& lane : incoming[node]) {
                if (mLanesToDestination[lane.to] == kUnreachable) {
                    mLanesToDestination[lane.to] = mLanesToDestination[node] + 1;
                    open.push_back(lane.to);
                }
            }
        }
        // Dijkstra's method needs lanes that are not negative. Otherwise the distances stay at
        // kUnreachable, and canImprove does not read them.
        if (!mNonNegative)
            return;
        using Entry = std::pair<int64_t, size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> frontier;
        mDistanceToDestination[destination] = 0;
        frontier.push({0, destination});
        while (!frontier.empty()) {
            const auto [distance, node] = frontier.top();
            frontier.pop();
            // A node is pushed again whenever its distance drops, so its older, larger entries are
            // passed over here.
            if (distance > mDistanceToDestination[node])
                continue;
            for (const Lane& lane : incoming[node]) {
                const int64_t through = distance + lane.distance;
                if (through < mDistanceToDestination[lane.to]) {
                    mDistanceToDestination[lane.to] = through;
                    frontier.push({through, lane.to});
                }
            }
        }
    }

    // Adds one node to the route and takes it off again before returning, so mPath and mOnPath
    // match the caller's route. The destination ends a route and is not walked through. With a
    // maximum of 8, a route of 8 nodes may take one more lane and one of 9 may not.
    void walk(size_t node, int64_t distance)
    {
        mPath.push_back(mNodeIDs[node]);
        mOnPath[node] = true;
        const auto nodes = static_cast<int64_t>(mPath.size());
        if (mLanesToDestination[node] == 0) {
            // The strict test on distance lets the earlier of two equal routes stand. With a best
            // distance of 4, a later route needs a distance of at most 3 and no more than four
            // nodes.
            if (nodes <= mBest && distance < mBest) {
                mBest = distance;
                mChosen = mPath;
            }
        } else if (nodes <= mMaximumLength) {
            for (const Lane& lane : mLanes[node]) {
                if (!mOnPath[lane.to] && canImprove(nodes, distance, lane))
                    walk(lane.to, distance + lane.distance);
            }
        }
        mOnPath[node] = false;
        mPath.pop_back();
    }

    // Whether a route on through the lane could still be chosen: within the
    // node limit, with no more nodes than the best distance (the choice
    // skips longer routes) and, with no negative lanes, a shorter distance.
    bool canImprove(int64_t nodes, int64_t distance, const Lane& lane) const
    {
        const int64_t lanesLeft = mLanesToDestination[lane.to];
        if (lanesLeft == kUnreachable)
            return false;
        // Nodes so far, the lane's far end and the lanes after it: 3 nodes with 2 lanes left make
        // 3 + 1 + 2 = 6, which needs a maximum of at least 5 lanes.
        const int64_t fewestNodes = nodes + 1 + lanesLeft;
        if (fewestNodes > mMaximumLength + 1 || fewestNodes > mBest)
            return false;
        // The far end is known to reach the destination by now, so with no negative lanes its
        // distance is a real sum and kUnreachable is not added to.
        return !mNonNegative || distance + lane.distance + mDistanceToDestination[lane.to] < mBest;
    }

    VXGame* mGame;
    // A route holds at most this number of lanes.
    int64_t mMaximumLength;
    std::vector<int32_t> mNodeIDs;
    std::map<int32_t, size_t> mIndexes;
    std::vector<std::vector<Lane>> mLanes;
    std::vector<int64_t> mLanesFromStart;
    bool mNonNegative = true;
    std::vector<int64_t> mLanesToDestination;
    std::vector<int64_t> mDistanceToDestination;
    std::vector<bool> mOnPath;
    std::vector<int32_t> mPath;
    int64_t mBest = VXLaneGraph::kNoRouteDistance;
    std::vector<int32_t> mChosen;
};

} // namespace

// Appends without clearing the list or dropping duplicates, and adds nothing for a card that is
// not a node. In the listed system types, the destination of each star system card found here is a
// neighbour too, with 0 meaning none.
void VXCard::getNeighbourNodes(std::vector<int32_t>& nodeIDs)
{
    if (!isNodeCard())
        return;
    std::vector<int32_t> adjacent;
    getVXGame()->getAdjacentNodes(getElementID(), adjacent);
    nodeIDs.insert(nodeIDs.end(), adjacent.begin(), adjacent.end());
    const int32_t systemType = getIntegerProperty(kSystemTypeKey);
    if (std::find(std::begin(kWormholeSystems), std::end(kWormholeSystems), systemType) == std::end(kWormholeSystems))
        return;
    CardList here;
    collectAllCards(here);
    for (Card* card : here) {
        if (!card->isCardType(kStarSystemType))
            continue;
        if (const int32_t destination = card->getIntegerProperty(kWormholeDestinationKey))
            nodeIDs.push_back(destination);
    }
}

int32_t VXCard::distanceTo(int32_t nodeID)
{
    return laneDistance(getVXGame(), getElementID(), nodeID);
}

// A jump factor of 0 or less also gives 0, which keeps it out of the division. A result of 0
// therefore does not prove that the node can be reached.
int32_t VXCard::turnsToNeighbour(int32_t nodeID, int32_t jumpFactor)
{
    if (nodeID == getElementID() || jumpFactor <= 0)
        return 0;
    return ceilDivide(distanceTo(nodeID), jumpFactor);
}

// Replaces path with the node IDs from this card to the destination, both included, or empties it
// when no route fits. A maximum of -1 stands for the default of 8 lanes.
void VXCard::findPath(std::vector<int32_t>& path, int32_t destinationID, int32_t maximumLength)
{
    if (destinationID == getElementID()) {
        path = {getElementID()};
        return;
    }
    path = RouteSearch(this, destinationID, maximumLength == -1 ? kDefaultPathLength : maximumLength).run();
}

// Returns -1 for the empty path that findPath leaves when there is no route, and 0 for a path of
// one node.
int32_t VXCard::pathDistance(const std::vector<int32_t>& path)
{
    if (path.empty())
        return -1;
    int32_t distance = 0;
    for (size_t step = 1; step < path.size(); ++step)
        distance += laneDistance(getVXGame(), path[step - 1], path[step]);
    return distance;
}

int32_t VXCard::travelTurnsTo(int32_t destinationID, int32_t maximumLength)
{
    // Each lane is divided by the jump factor on its own and the turns are then added, so the sum
    // can differ from dividing the whole distance once.
    return travelTurnsAlong(destinationID, [&](VXCard* location, int32_t jumpFactor, int32_t& turns) {
        std::vector<int32_t> path;
        location->findPath(path, destinationID, maximumLength);
        for (size_t step = 1; step < path.size(); ++step) {
            auto* node = dynamic_cast<VXCard*>(getGame()->getPlayElement(path[step - 1]));
            turns += node->turnsToNeighbour(path[step], jumpFactor);
        }
        return !path.empty();
    });
}

int32_t VXCard::travelTurnsTo(int32_t destinationID, int32_t maximumLength, VXLaneGraph& lanes)
{
    return travelTurnsAlong(destinationID, [&](VXCard* location, int32_t jumpFactor, int32_t& turns) {
        const std::vector<int32_t>* route = lanes.chosenRoute(location->getElementID(), destinationID, maximumLength);
        if (!route)
            return false;
        for (const int32_t distance : *route)
            turns += ceilDivide(distance, jumpFactor);
        return true;
    });
}

// Calls route only with a location and a positive jump factor. Being at the destination is tested
// first, so a card that cannot move still gets 0 there. Turns added before a route reports failure
// are dropped in favour of -1.
template <class Route>
int32_t VXCard::travelTurnsAlong(int32_t destinationID, Route&& route)
{
    Game* game = getGame();
    VXCard* location = getLocationCard();
    if (!location) {
        game->logAI("couldn't get location.");
        return -1;
    }
    if (destinationID == location->getElementID()) {
        game->logAI("already at location. ");
        return 0;
    }
    const int32_t jumpFactor = getAttributeValue(kJumpFactorKey, nullptr);
    if (jumpFactor <= 0)
        return -1;
    int32_t turns = 0;
    if (!route(location, jumpFactor, turns)) {
        game->logAI("no path!");
        return -1;
    }
    return turns;
}

// The map runs in ascending player ID and only a larger total replaces the best, so if players 1
// and 2 both total 9, player 1 is returned. With no total above 0 the result is -1.
int32_t VXCard::getStrongestPlayerID()
{
    std::map<int32_t, int32_t> totals;
    CardList here;
    collectAllCards(here);
    for (Card* card : here) {
        auto* ship = dynamic_cast<VXCard*>(card);
        if (!ship || !ship->isCardType(kShipType))
            continue;
        totals[ship->getControllerPlayerID()] += ship->getAttributeValue(kCombatStrengthKey, nullptr)
                                                 + ship->getAttributeValue(kDurabilityKey, nullptr);
    }
    int32_t strongest = -1;
    int32_t bestTotal = 0;
    for (const auto& [playerID, total] : totals) {
        if (total > bestTotal) {
            bestTotal = total;
            strongest = playerID;
        }
    }
    return strongest;
}

// Appends in a fixed order: citizen, bomber, cruiser, scout. The keyword against ships still
// leaves the citizen. A bomber also needs the galaxy's war attribute to be 1, so a missing galaxy
// rules it out.
void VXCard::getBuildableUnitTypes(std::vector<int32_t>& unitTypes)
{
    if (hasKeyword(kPreventBuildUnitsKeyword))
        return;
    if (!hasKeyword(kPreventBuildCitizenKeyword))
        unitTypes.push_back(kCitizenQueueKey);
    if (hasKeyword(kPreventBuildShipsKeyword))
        return;
    VXCard* galaxy = getVXGame()->getGalaxy();
    if (!hasKeyword(kPreventBuildBomberKeyword) && galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, nullptr) == 1)
        unitTypes.push_back(kBomberQueueKey);
    if (!hasKeyword(kPreventBuildCruiserKeyword))
        unitTypes.push_back(kCruiserQueueKey);
    if (!hasKeyword(kPreventBuildScoutKeyword))
        unitTypes.push_back(kScoutQueueKey);
}

// Writes only counts above 0 and does not clear the map, so entries for other keys stay as they
// were.
void VXCard::getBuildQueue(std::map<int32_t, int32_t>& queue)
{
    for (const UnitType& type : kUnitTypes) {
        const int32_t queued = getAttributeValue(type.queuedKey, nullptr);
        if (queued > 0)
            queue[type.queueKey] = queued;
    }
}

bool VXCard::canBuildAny(int32_t points)
{
    std::vector<int32_t> unitTypes;
    getBuildableUnitTypes(unitTypes);
    for (int32_t queueKey : unitTypes) {
        // findUnitType returns null for a key outside kUnitTypes, so a key added to
        // getBuildableUnitTypes needs a row in that table as well.
        if (points >= getAttributeValue(findUnitType(queueKey)->costKey, nullptr))
            return true;
    }
    return false;
}

QueuedCommand* VXCard::makeMoveToFleetOrder(int32_t fleetID) const
{
    auto* order = new QueuedCommand_MoveEntityToFleet;
    order->setGame(getGame());
    order->setPlayerID(getControllerPlayerID());
    order->setParameters(getElementID(), fleetID);
    return order;
}

void VXCard::queueMoveToFleet(int32_t fleetID)
{
    getVXGame()->receiveQueuedCommand(getControllerPlayerID(), makeMoveToFleetOrder(fleetID));
}

// Sends -1 in place of a fleet ID and reads the card's fleet attribute straight afterwards. The
// result names the new fleet only if receiveQueuedCommand has carried out the order by the time it
// returns.
int32_t VXCard::queueMoveToNewFleet()
{
    constexpr int32_t kNewFleet = -1;
    queueMoveToFleet(kNewFleet);
    return getAttributeValue(kFleetKey, nullptr);
}
