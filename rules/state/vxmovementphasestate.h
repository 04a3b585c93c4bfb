#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ValueData;
class VXCard;
class VXFleet;

// The movement phase (20030): the neutral player's wandering units set off
// for a neighbouring system, every fleet with a destination turns into a
// travel group on its lane and every travel group under way moves one step.
// The seat that computes outcomes draws the wandering and sends it to the
// other seats, which wait for it; the rest is computed alike on every seat.
class VXMovementPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20029;
    static constexpr int32_t kWanderlustKey = 20689;
    static constexpr int32_t kOffLimitsKeyword = 20114;

    // System element id -> the wandering units there, in the order found.
    using LocationMap = std::map<int32_t, std::vector<int32_t>>;
    // System element id -> the node its wanderers travel to.
    using DestinationMap = std::map<int32_t, int32_t>;

    VXMovementPhaseState() : VXTurnPhaseState("VXMovementPhaseState") {}
    explicit VXMovementPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXMovementPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXMovementPhaseState"; }

    bool updateState() override;
    // The wandering the seat in server mode drew: an int-to-value map of
    // system -> integer list of units, and an int-int map of system ->
    // destination.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    // Draws the wandering; both maps stay empty under the "nowanderlust"
    // option.
    void getWanderingShips(LocationMap& locations, DestinationMap& destinations);
    // The wanderers of each system form one new neutral fleet bound for the
    // system's destination.
    void doWandering(const LocationMap& locations, const DestinationMap& destinations);
    // One step of every travel group under way.
    void doTravelGroupMoves(CommandObjectList& commands);
    // The fleets of the order list first, in its order, then the others.
    static void orderFleets(std::vector<int32_t> order, std::vector<int32_t>& fleets);
    // The departures of the fleets that have somewhere to go.
    void doMoves(std::vector<int32_t> fleets, CommandObjectList& commands);

protected:
    int32_t getSkipKeyword() const override { return 20120; }
    const char* getSkipLine() const override { return "Skipping MovementPhase."; }

private:
    bool doWanderLust();
    bool doMovement();
    // The players in the order their fleets move: from the edge player on,
    // those before him, the neutral player last.
    std::vector<int32_t> movingPlayerIDs() const;
    // Leaves the members that cannot travel behind in a new fleet; false
    // when the fleet itself cannot travel.
    bool splitOffStayingMembers(VXFleet& fleet, VXCard& location);
    void addDeparture(VXFleet& fleet, VXCard& location, VXCard& destination, CommandObjectList& commands);
};
