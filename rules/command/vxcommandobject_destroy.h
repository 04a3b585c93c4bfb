#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Destroys a card, or removes it when it is to be removed rather than destroyed.
class VXCommandObject_Destroy : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20046;

    VXCommandObject_Destroy();
    explicit VXCommandObject_Destroy(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_Destroy"; }
};
