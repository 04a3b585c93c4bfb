#pragma once

#include "common/command/commandobject_addkeyword.h"

#include <cstdint>
#include <string>

// Adds a keyword to a card.
class VXCommandObject_AddKeyword : public CommandObject_AddKeyword
{
public:
    static constexpr int32_t kClassID = 20080;

    VXCommandObject_AddKeyword();
    VXCommandObject_AddKeyword(bool useTarget, const ValueData& keyword, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_AddKeyword"; }

    // The platform's change, then the timed effect; undone by the platform.
    bool doCommand(CommandResult& result) override;
};
