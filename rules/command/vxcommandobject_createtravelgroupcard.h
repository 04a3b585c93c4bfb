/*
 * Declares a command that describes a travel group by its own fields instead of by a fleet in its
 * environment. The setters fill them before the command runs, and they are written to the stream
 * with it, so a command read back has the same route.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Creates the travel-group card of a fleet on a lane.
class VXCommandObject_CreateTravelGroupCard : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20097;

    VXCommandObject_CreateTravelGroupCard();
    explicit VXCommandObject_CreateTravelGroupCard(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_CreateTravelGroupCard"; }
    // Returns false, and creates nothing, when no lane is found between origin and destination.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getOriginID() const { return mOriginID; }
    void setOriginID(int32_t originID) { mOriginID = originID; }
    int32_t getDestinationID() const { return mDestinationID; }
    void setDestinationID(int32_t destinationID) { mDestinationID = destinationID; }
    int32_t getDistance() const { return mDistance; }
    void setDistance(int32_t distance) { mDistance = distance; }
    int32_t getJumpFactor() const { return mJumpFactor; }
    void setJumpFactor(int32_t jumpFactor) { mJumpFactor = jumpFactor; }
    const std::string& getResultName() const { return mResultName; }
    void setResultName(const std::string& resultName);

private:
    // Element ids of the two ends, used both to find the lane and as the card's origin and
    // destination properties.
    int32_t mOriginID = 0;
    int32_t mDestinationID = 0;
    int32_t mDistance = 0;
    int32_t mJumpFactor = 0;
    // Name of the game option that receives the new card's id.
    std::string mResultName;
};
