#pragma once

#include "common/command/commandobject_setproperty.h"

#include <cstdint>
#include <string>

// What the commands that ready and unready a card share: they set the card's
// readied flag to their value, show it with their display action and emit
// their own event once they ran.
class ReadinessCommand : public CommandObject_SetProperty
{
public:
    ReadinessCommand(const std::string& typeName, int32_t emittedEvent, int32_t displayActionType);
    ReadinessCommand(const std::string& typeName, int32_t emittedEvent, int32_t displayActionType, int32_t readied,
                     EvaluationEnvironment* environment);

    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    bool doCommand(CommandResult& result) override;

private:
    int32_t mDisplayActionType;
};
