#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Changes who controls a card.
class VXCommandObject_TakeControl : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20067;

    VXCommandObject_TakeControl();
    explicit VXCommandObject_TakeControl(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_TakeControl"; }

    int32_t getModifierID() const { return mModifierID; }
    void setModifierID(int32_t modifierID) { mModifierID = modifierID; }

private:
    int32_t mModifierID = 0;
};
