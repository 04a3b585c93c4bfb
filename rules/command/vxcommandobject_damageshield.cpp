/*
 * Takes a hit out of the target's shields and leaves the rest on the damage card. doCommand first
 * sorts out hits that must not touch shields, then lowers the shields and rewrites the card's
 * remaining and applied amounts. VXCommandObject_DamageHull reads those two values, so this
 * command belongs before it.
 */
#include "rules/command/vxcommandobject_damageshield.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/damagecard.h"
#include "rules/game/gamevalues.h"

VXCommandObject_DamageShield::VXCommandObject_DamageShield()
{
    mCommandTypeName = "VXCommandObject_DamageShield";
}

VXCommandObject_DamageShield::VXCommandObject_DamageShield(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DamageShield";
    mEmittedPreEvent = 20132;
    mEmittedEvent = 20133;
}

BinaryStream& VXCommandObject_DamageShield::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    return endWriting(stream);
}

bool VXCommandObject_DamageShield::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_DamageShield::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_DamageShield::doCommand");
    VXCard* damageCard = damagecard::findCard(game, mDamageCardID);
    if (!damageCard)
        return false;
    const int32_t amount = damageCard->getIntegerProperty(damagecard::kAmountKey);
    game->log("damageAmount: %d", amount);
    const int32_t type = damageCard->getIntegerProperty(damagecard::kTypeKey);
    const char* skipped = nullptr;
    // The first matching test gives the reason, so a card that is both ignored and bypassing
    // shields is logged as ignored. The shields-only type is not listed and goes on to the
    // shields; the hull command is the one that stops it.
    if (amount < 1)
        skipped = "";
    else if (damageCard->hasKeyword(damagecard::kIgnoredKeyword))
        skipped = "damageCard has IgnoredKeyword";
    else if (damageCard->hasKeyword(damagecard::kBypassShieldsKeyword))
        skipped = "damageCard has BypassShieldsKeyword";
    else if (type == damagecard::kInternalType)
        skipped = "damageCard is internal damage type, not damaging shields.";
    else if (type == damagecard::kHealType)
        skipped = "damageCard is heal damage type, not damaging shields.";
    // A reason that is set means that the shields stay untouched, and the event for damaged
    // shields is cleared.
    if (skipped) {
        if (*skipped)
            game->log("%s", skipped);
        mEmittedEvent = 0;
        return false;
    }
    VXCard* target = damagecard::findCard(game, damageCard->getIntegerProperty(damagecard::kTargetKey));
    mEnvironment.traceCard("targetCard: ", target);
    if (!target)
        return false;
    const int32_t shields = target->getIntegerProperty(VXCard::kShieldsCurrentKey);
    game->log("shieldsCurrent: %d", shields);
    // An amount equal to the shields goes to the other branch and leaves both at 0. With amount 7
    // and shields 3, the shields become 0, the amount 4 and the applied total 3, so the hull faces
    // 4. Shields of 0 pass the whole amount on.
    if (amount < shields) {
        target->setProperty(VXCard::kShieldsCurrentKey, integerValueOf(shields - amount));
        damageCard->setProperty(damagecard::kAmountKey, integerValueOf(0));
        // The applied total is replaced here, not added to. Run after the hull command, this would
        // wipe out the hull's share.
        damageCard->setProperty(damagecard::kAppliedKey, integerValueOf(amount));
        game->log("all damage absorbed by shields. remaining shields: %d", shields - amount);
    } else {
        target->setProperty(VXCard::kShieldsCurrentKey, integerValueOf(0));
        damageCard->setProperty(damagecard::kAmountKey, integerValueOf(amount - shields));
        game->log("shields destroyed. remaining damage: %d", amount - shields);
        damageCard->setProperty(damagecard::kAppliedKey, integerValueOf(shields));
    }
    return true;
}
