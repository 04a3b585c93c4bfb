#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class VXCard;
class VXFleet;

// Moves a travel group along its jump lane for one turn.
class VXCommandObject_MoveTravelGroup : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20031;

    VXCommandObject_MoveTravelGroup();
    explicit VXCommandObject_MoveTravelGroup(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_MoveTravelGroup"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getTravelGroupID() const { return mTravelGroupID; }
    void setTravelGroupID(int32_t travelGroupID) { mTravelGroupID = travelGroupID; }

private:
    // Lands the fleet's units at the destination and removes the group.
    void arrive(VXCard& group, VXFleet* fleet, int32_t destinationID, CommandResult& result);
    void copyLandingEnvironment(EvaluationEnvironment& landing, VXCard* member, VXCard* destination,
                                int32_t destinationID);
    // One step along the lane to the distance reached.
    void advance(VXCard& group, VXFleet* fleet, VXCard& lane, int32_t reached, int32_t total);

    int32_t mTravelGroupID = 0;
};
