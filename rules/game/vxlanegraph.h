#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class VXGame;

// The lanes that route search takes between the galaxy's nodes, read from
// the game once each and kept, and the routes of a few lanes that route
// search chooses from a node, found for every destination in one walk. The
// galaxy (its nodes, lanes and what is excluded from route search) must not
// change while the graph is in use.
class VXLaneGraph
{
public:
    struct Lane
    {
        int32_t toID;
        int32_t distance;
    };

    // Nodes with this integer property set are never passed through.
    static constexpr int32_t kNoRouteKey = 20806;
    // The distance a route must beat to be chosen at all.
    static constexpr int64_t kNoRouteDistance = 999;

    explicit VXLaneGraph(VXGame* game) : mGame(game) {}

    // The lanes from the node as route search takes them: one to each of its
    // neighbours in the order of its neighbour list, leaving out those
    // excluded from route search, with the Distance of the lane.
    static void readLanes(VXGame* game, int32_t nodeID, std::vector<Lane>& lanes);
    const std::vector<Lane>& lanesFrom(int32_t nodeID);

    // The Distances, in order, of the lanes of the route that findPath
    // chooses from the start to another node over at most maximumLength
    // lanes; null when it finds none. Every route of that many lanes from the
    // start is walked once, so the length is meant to be a few lanes.
    const std::vector<int32_t>* chosenRoute(int32_t startID, int32_t destinationID, int32_t maximumLength);

private:
    // The route chosen so far to one destination within one maximum.
    struct Choice
    {
        int64_t best = kNoRouteDistance;
        bool found = false;
        std::vector<int32_t> distances;
    };
    // Destination -> the choice within a maximum of 1, 2, ... lanes.
    struct RoutesFrom
    {
        int32_t maximumLength = 0;
        std::unordered_map<int32_t, std::vector<Choice>> choices;
    };
    struct Walk;
    void walk(Walk& walk, int32_t nodeID, int64_t distance);

    VXGame* mGame;
    std::unordered_map<int32_t, std::vector<Lane>> mLanes;
    std::unordered_map<int32_t, RoutesFrom> mRoutes;
};
