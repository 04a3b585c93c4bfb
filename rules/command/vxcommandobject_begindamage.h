#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Begins one hit on a card: the damage card and the shield, hull and end steps.
class VXCard;

class VXCommandObject_BeginDamage : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20032;

    VXCommandObject_BeginDamage();
    explicit VXCommandObject_BeginDamage(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_BeginDamage"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    // Set on the damage card, when it exists. Heal damage emits no event
    // before the hit.
    void setDamageAmount(int32_t amount);
    void setDamageType(int32_t type);

    int32_t getDamageCardID() const { return mDamageCardID; }
    void setDamageCardID(int32_t damageCardID) { mDamageCardID = damageCardID; }
    bool isNoPauses() const { return mNoPauses; }
    void setNoPauses(bool noPauses) { mNoPauses = noPauses; }

private:
    // Shows the weapon's shot during a battle.
    void showWeapon(int32_t type, int32_t sourceID, int32_t targetID);
    void showDamage(int32_t type, VXCard* damageCard, VXCard* target);

    int32_t mDamageCardID = 0;
    bool mNoPauses = false;  // read from version 4 on
};
