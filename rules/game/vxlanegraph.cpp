#include "rules/game/vxlanegraph.h"

#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <algorithm>

void VXLaneGraph::readLanes(VXGame* game, int32_t nodeID, std::vector<Lane>& lanes)
{
    auto* node = dynamic_cast<VXCard*>(game->getPlayElement(nodeID));
    if (!node)
        return;
    std::vector<int32_t> neighbours;
    node->getNeighbourNodes(neighbours);
    for (int32_t neighbourID : neighbours) {
        auto* neighbour = dynamic_cast<VXCard*>(game->getPlayElement(neighbourID));
        if (!neighbour || neighbour->getIntegerProperty(kNoRouteKey) != 0)
            continue;
        lanes.push_back({neighbourID, node->distanceTo(neighbourID)});
    }
}

const std::vector<VXLaneGraph::Lane>& VXLaneGraph::lanesFrom(int32_t nodeID)
{
    const auto [found, added] = mLanes.try_emplace(nodeID);
    if (added)
        readLanes(mGame, nodeID, found->second);
    return found->second;
}

// The route under way from the start: its nodes, start first, and the
// Distances of its lanes.
struct VXLaneGraph::Walk
{
    RoutesFrom& routes;
    std::vector<int32_t> nodeIDs;
    std::vector<int32_t> distances;
};

// Every simple route on from the node, in the order of the neighbour lists,
// as route search walks them: a route reaching a node is chosen for it
// within each maximum it fits when it has no more nodes than the distance
// chosen so far and a shorter distance, so that of routes of equal distance
// the first is kept.
void VXLaneGraph::walk(Walk& walk, int32_t nodeID, int64_t distance)
{
    const auto lanesSoFar = static_cast<int32_t>(walk.distances.size());
    const int32_t maximumLength = walk.routes.maximumLength;
    // The lanes stay where they are while the walk reads further nodes' lanes:
    // a hash map moves none of its entries when it grows.
    for (const Lane& lane : lanesFrom(nodeID)) {
        if (std::find(walk.nodeIDs.begin(), walk.nodeIDs.end(), lane.toID) != walk.nodeIDs.end())
            continue;
        walk.nodeIDs.push_back(lane.toID);
        walk.distances.push_back(lane.distance);
        const int64_t through = distance + lane.distance;
        const auto nodes = static_cast<int64_t>(walk.nodeIDs.size());
        std::vector<Choice>& choices = walk.routes.choices[lane.toID];
        if (choices.empty())
            choices.resize(static_cast<size_t>(maximumLength));
        for (int32_t within = lanesSoFar + 1; within <= maximumLength; ++within) {
            Choice& choice = choices[static_cast<size_t>(within - 1)];
            if (nodes <= choice.best && through < choice.best) {
                choice.best = through;
                choice.found = true;
                choice.distances = walk.distances;
            }
        }
        if (lanesSoFar + 1 < maximumLength)
            this->walk(walk, lane.toID, through);
        walk.distances.pop_back();
        walk.nodeIDs.pop_back();
    }
}

const std::vector<int32_t>* VXLaneGraph::chosenRoute(int32_t startID, int32_t destinationID, int32_t maximumLength)
{
    if (maximumLength <= 0 || startID == destinationID)
        return nullptr;
    RoutesFrom& routes = mRoutes[startID];
    if (routes.maximumLength < maximumLength) {
        routes = RoutesFrom{maximumLength, {}};
        Walk from{routes, {startID}, {}};
        walk(from, startID, 0);
    }
    const auto found = routes.choices.find(destinationID);
    if (found == routes.choices.end())
        return nullptr;
    const Choice& choice = found->second[static_cast<size_t>(maximumLength - 1)];
    return choice.found ? &choice.distances : nullptr;
}
