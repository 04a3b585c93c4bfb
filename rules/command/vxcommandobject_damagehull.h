/*
 * Declares a command that carries just the id of a damage card. Amount, type and target are read
 * from that card when the command runs, so it sees what earlier commands have changed there.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Applies what is left of a hit to the target's hull, or heals it.
class VXCommandObject_DamageHull : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20034;

    VXCommandObject_DamageHull();
    explicit VXCommandObject_DamageHull(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_DamageHull"; }

    // Returns true once the hull has been written, by damage or by healing, and false otherwise.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getDamageCardID() const { return mDamageCardID; }
    void setDamageCardID(int32_t damageCardID) { mDamageCardID = damageCardID; }

private:
    int32_t mDamageCardID = 0;
};
