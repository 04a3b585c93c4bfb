#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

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

    int32_t getTravelGroupID() const { return mTravelGroupID; }
    void setTravelGroupID(int32_t travelGroupID) { mTravelGroupID = travelGroupID; }

private:
    int32_t mTravelGroupID = 0;
};
