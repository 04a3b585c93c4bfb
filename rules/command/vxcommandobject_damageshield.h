/*
 * Declares a command that holds just the id of a damage card, from which it reads the hit and its
 * target when it runs. The results go back onto the same card for the hull step.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Applies a hit to the target's shields first.
class VXCommandObject_DamageShield : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20033;

    VXCommandObject_DamageShield();
    explicit VXCommandObject_DamageShield(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_DamageShield"; }

    // Returns true once the shields have been written, even if they were already at 0, and false
    // for a skipped hit or a missing card.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getDamageCardID() const { return mDamageCardID; }
    void setDamageCardID(int32_t damageCardID) { mDamageCardID = damageCardID; }

private:
    int32_t mDamageCardID = 0;
};
