/*
 * Declares the command that finishes a hit once its damage card is known. The caller sets the
 * damage card's id and, if wanted, the flag that suppresses pauses, and doCommand works out the
 * rest from that card.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Ends one hit: its events, the loss of a ship without hull and the damage card's discard.
class VXCommandObject_EndDamage : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20035;

    VXCommandObject_EndDamage();
    explicit VXCommandObject_EndDamage(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    // Version 4 added the pause flag at the end of the data. A further field needs a higher
    // version and its own version check when read.
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_EndDamage"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getDamageCardID() const { return mDamageCardID; }
    void setDamageCardID(int32_t damageCardID) { mDamageCardID = damageCardID; }
    bool isNoPauses() const { return mNoPauses; }
    void setNoPauses(bool noPauses) { mNoPauses = noPauses; }

private:
    // Looked up when the command runs; an id that names no card makes doCommand return false.
    int32_t mDamageCardID = 0;
    bool mNoPauses = false;  // read from version 4 on
};
