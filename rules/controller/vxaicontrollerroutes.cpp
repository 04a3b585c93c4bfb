#include "rules/controller/vxaicontroller.h"

#include "common/all/mtrandom.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <algorithm>
#include <set>

using namespace VXAIValueKeys;

namespace {

constexpr int32_t kDefaultRouteLength = 8;
// Nodes with this integer property set are never passed through.
constexpr int32_t kNoRouteKey = 20806;

// Every simple route from a node to the destination over at most the
// maximum of lanes, in the order of the neighbour lists, as the game's
// route search walks them; a branch ends at its first node where the threat
// is above the access, since no safe route passes it.
class SafeRouteWalk
{
public:
    SafeRouteWalk(VXGame* game, int32_t destinationID, int32_t maximumLength, IntIntMap threat, IntIntMap access) :
        mGame(game), mDestinationID(destinationID), mMaximumLength(maximumLength), mThreat(std::move(threat)),
        mAccess(std::move(access))
    {
    }

    std::vector<std::vector<int32_t>> run(VXCard* start)
    {
        walk(start);
        return std::move(mRoutes);
    }

private:
    bool isSafe(int32_t nodeID) const
    {
        return VXAIController::entryOrZero(mThreat, nodeID) <= VXAIController::entryOrZero(mAccess, nodeID);
    }

    void walk(VXCard* node)
    {
        const int32_t nodeID = node->getElementID();
        if (!isSafe(nodeID))
            return;
        mPath.push_back(nodeID);
        mOnPath.insert(nodeID);
        if (nodeID == mDestinationID) {
            mRoutes.push_back(mPath);
        } else if (static_cast<int32_t>(mPath.size()) <= mMaximumLength) {
            std::vector<int32_t> neighbours;
            node->getNeighbourNodes(neighbours);
            for (const int32_t neighbourID : neighbours) {
                auto* neighbour = dynamic_cast<VXCard*>(mGame->getPlayElement(neighbourID));
                if (neighbour && neighbour->getIntegerProperty(kNoRouteKey) == 0 && !mOnPath.contains(neighbourID))
                    walk(neighbour);
            }
        }
        mOnPath.erase(nodeID);
        mPath.pop_back();
    }

    VXGame* mGame;
    int32_t mDestinationID;
    int32_t mMaximumLength;
    IntIntMap mThreat;
    IntIntMap mAccess;
    std::vector<int32_t> mPath;
    std::set<int32_t> mOnPath;
    std::vector<std::vector<int32_t>> mRoutes;
};

} // namespace

std::vector<int32_t> VXAIController::getPathOptions(int32_t fromID, int32_t toID, int32_t maximumLength) const
{
    if (fromID == toID)
        return {fromID};
    auto* start = dynamic_cast<VXCard*>(mGame->getPlayElement(fromID));
    if (!start)
        return {};
    const std::vector<std::vector<int32_t>> routes =
        SafeRouteWalk(mGame, toID, maximumLength == -1 ? kDefaultRouteLength : maximumLength,
                      getMapValue(kThreatDataKey), getMapValue(kAccessDataKey))
            .run(start);
    if (routes.empty())
        return {};
    std::vector<int32_t> lengths;
    for (const std::vector<int32_t>& route : routes)
        lengths.push_back(getRouteLength(route));
    const int32_t shortest = *std::min_element(lengths.begin(), lengths.end());
    std::vector<const std::vector<int32_t>*> best;
    for (size_t index = 0; index < routes.size(); ++index) {
        if (lengths[index] == shortest)
            best.push_back(&routes[index]);
    }
    if (best.size() == 1)
        return *best.front();
    return *best[MTRandom(mGame->getRandomSource(), mGame).nextInt(static_cast<int32_t>(best.size()))];
}

int32_t VXAIController::getFleetETA(const VXFleet* fleet, int32_t targetID) const
{
    VXCard* location = fleet->getLocationCard();
    if (fleet->getLocationID() == targetID)
        return 0;
    const int32_t jumpFactor = fleet->getJumpFactor();
    if (jumpFactor <= 0 || !location)
        return -1;
    const std::vector<int32_t> option = getPathOptions(location->getElementID(), targetID, -1);
    const std::vector<int32_t> shortest = getPathBetween(location->getElementID(), targetID, -1);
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
    if (location->isCardType(VXCard::kTravelGroupType)) {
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
