#include "rules/controller/vxaicontroller.h"

#include "common/all/mtrandom.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

using namespace VXAIValueKeys;

namespace {

constexpr int32_t kDefaultRouteLength = 8;
// Nodes with this integer property set are never passed through.
constexpr int32_t kNoRouteKey = 20806;

// The safe routes of least length from a node to the destination over at
// most the maximum of lanes: simple routes through nodes where the threat is
// not above the access, none passing a node marked against routes (the start
// aside), a route ending where it reaches the destination. They are counted
// and picked by their place in the order of the neighbour lists, the order a
// walk over every route would meet them in, without listing them.
//
// Lane lengths and route counts are kept per node and number of lanes, from
// the destination back. When every lane is longer than 0, a walk of least
// length repeats no node, so these counts are the routes' and the search
// costs lanes times the maximum. A zero or negative lane (a wormhole, or a
// lane a rule shortened) lets a walk of least length repeat nodes: the routes
// are then walked one by one, each branch cut as soon as it cannot end at the
// least length.
class SafeRouteSearch
{
public:
    SafeRouteSearch(VXGame* game, VXCard* start, int32_t destinationID, int32_t maximumLength, IntIntMap threat,
                    IntIntMap access) :
        mGame(game), mMaximumLength(std::max(maximumLength, 0)), mThreat(std::move(threat)),
        mAccess(std::move(access))
    {
        if (!isSafe(start->getElementID()))
            return;
        mark(start->getElementID(), 0);
        for (size_t node = 0; node < mNodeIDs.size(); ++node) {
            if (mNodeIDs[node] != destinationID && mLanesFromStart[node] < mMaximumLength)
                addLanes(node);
        }
        const auto destination = mIndexes.find(destinationID);
        if (destination != mIndexes.end())
            measureTo(destination->second);
    }

    // How many routes there are of the least length, at most INT32_MAX.
    int32_t count()
    {
        if (!mPositive)
            return static_cast<int32_t>(std::min<int64_t>(walkRoutes(-1).first, INT32_MAX));
        return static_cast<int32_t>(std::min<uint64_t>(completions(0, 0, 0), INT32_MAX));
    }

    // The route of the index among them, in the order of the neighbour lists.
    std::vector<int32_t> route(int64_t index)
    {
        if (!mPositive)
            return walkRoutes(index).second;
        std::vector<int32_t> route{mNodeIDs[0]};
        size_t node = 0;
        int64_t distance = 0;
        for (int32_t lanes = 0; node != mDestination; ++lanes) {
            const Lane* taken = nullptr;
            for (const Lane& lane : mLanes[node]) {
                const uint64_t through = completions(lane.to, lanes + 1, distance + lane.distance);
                if (static_cast<uint64_t>(index) < through) {
                    taken = &lane;
                    break;
                }
                index -= static_cast<int64_t>(through);
            }
            if (!taken)
                return {};
            node = taken->to;
            distance += taken->distance;
            route.push_back(mNodeIDs[node]);
        }
        return route;
    }

private:
    static constexpr int64_t kUnreachable = std::numeric_limits<int64_t>::max();

    struct Lane
    {
        size_t to;
        int64_t distance;
    };

    bool isSafe(int32_t nodeID) const
    {
        return VXAIController::entryOrZero(mThreat, nodeID) <= VXAIController::entryOrZero(mAccess, nodeID);
    }

    size_t mark(int32_t nodeID, int32_t lanesFromStart)
    {
        const auto [found, added] = mIndexes.emplace(nodeID, mNodeIDs.size());
        if (!added)
            return found->second;
        mNodeIDs.push_back(nodeID);
        mLanes.emplace_back();
        mLanesFromStart.push_back(lanesFromStart);
        return mNodeIDs.size() - 1;
    }

    // The lanes on from the node to the safe nodes a route may pass, a lane
    // listed twice kept twice.
    void addLanes(size_t node)
    {
        auto* card = dynamic_cast<VXCard*>(mGame->getPlayElement(mNodeIDs[node]));
        std::vector<int32_t> neighbours;
        card->getNeighbourNodes(neighbours);
        for (const int32_t neighbourID : neighbours) {
            auto* neighbour = dynamic_cast<VXCard*>(mGame->getPlayElement(neighbourID));
            if (!neighbour || neighbour->getIntegerProperty(kNoRouteKey) != 0 || !isSafe(neighbourID))
                continue;
            const int64_t distance = card->distanceTo(neighbourID);
            mPositive = mPositive && distance > 0;
            mNonNegative = mNonNegative && distance >= 0;
            const size_t to = mark(neighbourID, mLanesFromStart[node] + 1);
            mLanes[node].push_back({to, distance});
        }
    }

    // For every node and number of lanes, the least length of a walk on to
    // the destination over exactly that many lanes and how many walks have
    // it (kept below 2^63); then the least length of a route from the start.
    void measureTo(size_t destination)
    {
        mDestination = destination;
        const size_t layers = static_cast<size_t>(mMaximumLength) + 1;
        mLeast.assign(layers, std::vector<int64_t>(mNodeIDs.size(), kUnreachable));
        mWalks.assign(layers, std::vector<uint64_t>(mNodeIDs.size(), 0));
        mLeast[0][destination] = 0;
        mWalks[0][destination] = 1;
        for (size_t lanes = 1; lanes < layers; ++lanes) {
            for (size_t node = 0; node < mNodeIDs.size(); ++node) {
                for (const Lane& lane : mLanes[node]) {
                    const int64_t rest = mLeast[lanes - 1][lane.to];
                    if (rest == kUnreachable)
                        continue;
                    const int64_t through = rest + lane.distance;
                    if (through < mLeast[lanes][node]) {
                        mLeast[lanes][node] = through;
                        mWalks[lanes][node] = 0;
                    }
                    if (through == mLeast[lanes][node])
                        mWalks[lanes][node] = std::min(mWalks[lanes][node] + mWalks[lanes - 1][lane.to], kWalkCap);
                }
            }
        }
        mShortest = kUnreachable;
        if (mNonNegative) {
            for (size_t lanes = 1; lanes < layers; ++lanes)
                mShortest = std::min(mShortest, mLeast[lanes][0]);
        }
    }

    // The walks of least length that go on from the node, reached over the
    // lanes and the distance so far.
    uint64_t completions(size_t node, int32_t lanes, int64_t distance) const
    {
        if (mShortest == kUnreachable)
            return 0;
        uint64_t walks = 0;
        for (auto left = static_cast<size_t>(lanes); left <= static_cast<size_t>(mMaximumLength); ++left) {
            const size_t layer = left - static_cast<size_t>(lanes);
            if (mLeast[layer][node] != kUnreachable && distance + mLeast[layer][node] == mShortest)
                walks = std::min(walks + mWalks[layer][node], kWalkCap);
        }
        return walks;
    }

    // The routes one by one, for lanes of any length: how many there are of
    // the least length and, when the index names one, that route.
    std::pair<int64_t, std::vector<int32_t>> walkRoutes(int64_t index)
    {
        mCount = 0;
        mIndex = index;
        mChosen.clear();
        if (mDestination == kNoNode)
            return {0, {}};
        mOnPath.assign(mNodeIDs.size(), false);
        // With negative lanes the least length is only known once every route
        // has been seen; the route of the index is picked in a second walk.
        mBestKnown = mNonNegative;
        mBest = mNonNegative ? mShortest : kUnreachable;
        walk(0, 0, 0);
        if (!mBestKnown && index >= 0) {
            mBestKnown = true;
            mCount = 0;
            walk(0, 0, 0);
        }
        return {mCount, mChosen};
    }

    void walk(size_t node, int32_t lanes, int64_t distance)
    {
        mPath.push_back(mNodeIDs[node]);
        mOnPath[node] = true;
        if (node == mDestination) {
            countRoute(distance);
        } else if (lanes < mMaximumLength) {
            for (const Lane& lane : mLanes[node]) {
                if (!mOnPath[lane.to] && canReachBest(lane.to, lanes + 1, distance + lane.distance))
                    walk(lane.to, lanes + 1, distance + lane.distance);
            }
        }
        mOnPath[node] = false;
        mPath.pop_back();
    }

    void countRoute(int64_t distance)
    {
        if (!mBestKnown && distance < mBest) {
            mBest = distance;
            mCount = 0;
        }
        if (distance != mBest)
            return;
        if (mCount == mIndex)
            mChosen = mPath;
        ++mCount;
    }

    // Whether a route on from the node can still be of the least length; with
    // negative lanes only the lanes bound it.
    bool canReachBest(size_t node, int32_t lanes, int64_t distance) const
    {
        if (!mNonNegative)
            return true;
        for (auto left = static_cast<size_t>(lanes); left <= static_cast<size_t>(mMaximumLength); ++left) {
            const int64_t rest = mLeast[left - static_cast<size_t>(lanes)][node];
            if (rest != kUnreachable && distance + rest <= mBest)
                return true;
        }
        return false;
    }

    static constexpr size_t kNoNode = std::numeric_limits<size_t>::max();
    static constexpr uint64_t kWalkCap = uint64_t{1} << 62;

    VXGame* mGame;
    int32_t mMaximumLength;
    IntIntMap mThreat;
    IntIntMap mAccess;
    std::map<int32_t, size_t> mIndexes;
    std::vector<int32_t> mNodeIDs;
    std::vector<std::vector<Lane>> mLanes;
    std::vector<int32_t> mLanesFromStart;
    bool mPositive = true;
    bool mNonNegative = true;
    size_t mDestination = kNoNode;
    std::vector<std::vector<int64_t>> mLeast;
    std::vector<std::vector<uint64_t>> mWalks;
    int64_t mShortest = kUnreachable;
    // The walk one by one.
    std::vector<int32_t> mPath;
    std::vector<bool> mOnPath;
    int64_t mBest = kUnreachable;
    bool mBestKnown = false;
    int64_t mCount = 0;
    int64_t mIndex = -1;
    std::vector<int32_t> mChosen;
};

} // namespace

std::vector<int32_t> VXAIController::getPathOptions(int32_t fromID, int32_t toID, int32_t maximumLength) const
{
    if (fromID == toID)
        return {fromID};
    auto* start = dynamic_cast<VXCard*>(mGame->getPlayElement(fromID));
    if (!start)
        return {};
    SafeRouteSearch search(mGame, start, toID, maximumLength == -1 ? kDefaultRouteLength : maximumLength,
                           getMapValue(kThreatDataKey), getMapValue(kAccessDataKey));
    const int32_t routes = search.count();
    if (routes == 0)
        return {};
    return search.route(routes == 1 ? 0 : MTRandom(mGame->getRandomSource(), mGame).nextInt(routes));
}

int32_t VXAIController::getFleetETA(const VXFleet* fleet, int32_t targetID) const
{
    VXCard* location = fleet->getLocationCard();
    if (fleet->getLocationID() == targetID)
        return 0;
    const int32_t jumpFactor = fleet->getJumpFactor();
    if (jumpFactor <= 0 || !location)
        return -1;
    // A fleet under way travels on from its lane's destination; the rest of
    // the lane is added below.
    const bool underWay = location->isCardType(VXCard::kTravelGroupType);
    const int32_t startID =
        underWay ? location->getAttributeValue(VXCard::kDestinationKey, nullptr) : location->getElementID();
    const std::vector<int32_t> option = getPathOptions(startID, targetID, -1);
    const std::vector<int32_t> shortest = getPathBetween(startID, targetID, -1);
    const std::vector<int32_t>& route =
        !option.empty() && getRouteLength(option) < getRouteLength(shortest) / 2 ? option : shortest;
    if (route.empty())
        return -1;
    int32_t turns = 0;
    for (size_t step = 1; step < route.size(); ++step) {
        auto* from = dynamic_cast<VXCard*>(mGame->getPlayElement(route[step - 1]));
        if (from)
            turns += from->turnsToNeighbour(route[step], jumpFactor);
    }
    if (underWay) {
        const int32_t groupJumpFactor = location->getAttributeValue(VXCard::kJumpFactorKey, nullptr);
        if (groupJumpFactor > 0) {
            const int32_t origin = location->getAttributeValue(VXCard::kOriginKey, nullptr);
            const int32_t destination = location->getAttributeValue(VXCard::kDestinationKey, nullptr);
            const int32_t laneLength = getRouteLength({origin, destination});
            turns += (laneLength - location->getAttributeValue(VXCard::kDistanceKey, nullptr)) / groupJumpFactor;
        }
    }
    return turns;
}
