#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Sets the galaxy's war state.
class ValueData;

class VXCommandObject_SetWarState : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20054;

    VXCommandObject_SetWarState();
    // Announces the change when the galaxy's war state is not already the one
    // to set.
    VXCommandObject_SetWarState(EvaluationEnvironment* environment, bool atWar);
    // War for an integer other than 0 or a true flag, evaluated in the
    // environment; peace for any other value. The value must be given.
    VXCommandObject_SetWarState(const ValueData* warValue, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_SetWarState"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    bool isAtWar() const { return mAtWar; }
    void setAtWar(bool atWar) { mAtWar = atWar; }

private:
    bool mAtWar = false;
};
