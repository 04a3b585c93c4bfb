#pragma once

#include "common/game/playelement.h"

#include <cstdint>
#include <string>
#include <vector>

class EvaluationEnvironment;
class VXCard;
class VXGame;

// A group of one player's units standing together at a node or on a travel
// group, moving together at the pace of its slowest ship. It follows an
// optional patrol route of named locations and tells the board about every
// member change, arrival, lane crossing and trip estimate.
class VXFleet : public PlayElement
{
public:
    static constexpr int32_t kClassID = 20013;
    static constexpr int32_t kWaypointKey = 24038;
    static constexpr int32_t kPatrolRouteKey = 24072;
    static constexpr int32_t kPatrolStepKey = 24073;

    VXFleet() = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "VXFleet"; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool reconstructComponentFromData(BinaryStream& stream) override;

    void getEntityIDs(std::vector<int32_t>& entityIDs) const { entityIDs = mEntityIDs; }
    int32_t getMemberCount() const { return static_cast<int32_t>(mEntityIDs.size()); }
    bool hasShip() const;
    bool hasStationaryMember() const;
    int32_t getLocationID() const { return mLocationID; }
    VXCard* getLocationCard() const;
    // Moves the fleet, telling the board of the trip or the arrival.
    void setLocationID(int32_t locationID);
    // False for a card already a member.
    bool addEntity(VXCard* card);
    // False for a card that is no member. An empty fleet stays; the game
    // deletes it.
    bool removeEntity(VXCard* card);
    // The smallest jump factor of the moving ships; 0 without one.
    int32_t getJumpFactor() const;
    // Whether a member is a ship that carries the fleet away: one without
    // the Stationary keyword whose jump factor (read in the environment, or
    // in the ship's own without one) is not 0. Citizens and heroes travel
    // only with such a ship; the movement phase keeps a fleet without one
    // where it is and drops its destination.
    bool hasTravellingShip(EvaluationEnvironment* environment) const;
    // Sets the destination and drops the pending waypoint.
    void setDestination(int32_t nodeID);
    void setWaypoint(int32_t nodeID);
    // The patrol step, else the destination, unless that is where the fleet
    // is already; then the pending waypoint.
    int32_t getNextDestinationID() const;
    // Moves on to the next patrol step once the fleet reached the current.
    void advancePatrol();
    void sendTripEstimate();
    // Tells the board the fleet's course to the node: none (-1) for its own
    // location, else the node and, when the fleet will not reach it within a
    // turn, the lane and the position it will reach on it.
    void sendCourse(int32_t nodeID);

private:
    VXGame* getVXGame() const;
    // The ship's jump factor in an environment of the game, the ship's
    // controller and the ship.
    int32_t ownJumpFactor(VXCard& ship) const;
    // The element ids of the route's named locations, in order.
    std::vector<std::string> patrolRoute() const;
    // The current step when it lies within the route, else none (-1). A
    // new patrol route replaces the old one and keeps the step, so a
    // shorter route can leave the step past its end; reading the route
    // there would throw in the middle of the move, the effect or the
    // repost that asked, so such a step counts as none and the patrol
    // starts again at the first entry.
    int32_t currentPatrolStep(const std::vector<std::string>& route) const;
    int32_t integerProperty(int32_t key, bool& present) const;
    void post(int32_t type, std::initializer_list<int32_t> arguments) const;
    void postArrival(VXCard* oldLocation, int32_t nodeID);
    void postLaneEntry(VXCard* group);

    std::vector<int32_t> mEntityIDs;
    int32_t mLocationID = 0;
};
