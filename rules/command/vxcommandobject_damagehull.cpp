/*
 * Applies what a damage card still carries to the hull of the card it targets. The damage card is
 * the shared state: VXCommandObject_DamageShield lowers its amount and records what the shields
 * took, and this command goes on from those values. Skipped damage and healing clear the emitted
 * event, while a hit on the hull keeps it.
 */
#include "rules/command/vxcommandobject_damagehull.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/damagecard.h"
#include "rules/game/gamevalues.h"

#include <algorithm>

VXCommandObject_DamageHull::VXCommandObject_DamageHull()
{
    mCommandTypeName = "VXCommandObject_DamageHull";
}

VXCommandObject_DamageHull::VXCommandObject_DamageHull(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DamageHull";
    mEmittedPreEvent = 20134;
    mEmittedEvent = 20135;
}

BinaryStream& VXCommandObject_DamageHull::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    return endWriting(stream);
}

bool VXCommandObject_DamageHull::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_DamageHull::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_DamageHull::doCommand");
    VXCard* damageCard = damagecard::findCard(game, mDamageCardID);
    if (!damageCard)
        return false;
    const int32_t type = damageCard->getIntegerProperty(damagecard::kTypeKey);
    // Damage of this type stops here. Its remaining amount stays on the damage card.
    if (type == damagecard::kShieldsOnlyType) {
        game->log("Damage type is shield only.");
        mEmittedEvent = 0;
        return false;
    }
    const int32_t amount = damageCard->getIntegerProperty(damagecard::kAmountKey);
    game->log("damageAmount: %d", amount);
    // Reached, for example, after shields of 5 have taken a hit of 3, which leaves an amount of 0.
    if (amount < 1) {
        mEmittedEvent = 0;
        return false;
    }
    if (damageCard->hasKeyword(damagecard::kIgnoredKeyword)) {
        game->log("damageCard has keyword Ignored");
        mEmittedEvent = 0;
        return false;
    }
    VXCard* target = damagecard::findCard(game, damageCard->getIntegerProperty(damagecard::kTargetKey));
    mEnvironment.traceCard("targetCard: ", target);
    if (!target)
        return false;
    const int32_t hull = target->getIntegerProperty(VXCard::kHullCurrentKey);
    // What was applied before, such as the shields' share, to which the hull's share is added
    // below.
    const int32_t applied = damageCard->getIntegerProperty(damagecard::kAppliedKey);
    game->log("hullCurrent: %d", hull);
    // Healing is capped at the maximum: hull 4, amount 5 and maximum 7 give 7. The damage card's
    // amount and applied total stay as they were.
    if (type == damagecard::kHealType) {
        const int32_t healed = std::min(hull + amount, target->getIntegerProperty(VXCard::kHullMaxKey));
        game->log("healing hull, new value: %d", healed);
        target->setProperty(VXCard::kHullCurrentKey, integerValueOf(healed));
        mEmittedEvent = 0;
        return true;
    }
    // An amount equal to the hull goes to the other branch: 5 against 5 leaves hull 0 and amount
    // 0. With hull 3, amount 5 and 2 already applied, the hull becomes 0, the amount 2 and the
    // applied total 5. This method adds no destroy command itself.
    if (hull > amount) {
        target->setProperty(VXCard::kHullCurrentKey, integerValueOf(hull - amount));
        game->log("all damage ambsorbed by hull. hull left: %d", hull - amount);
        damageCard->setProperty(damagecard::kAmountKey, integerValueOf(0));
        damageCard->setProperty(damagecard::kAppliedKey, integerValueOf(applied + amount));
    } else {
        target->setProperty(VXCard::kHullCurrentKey, integerValueOf(0));
        damageCard->setProperty(damagecard::kAmountKey, integerValueOf(amount - hull));
        damageCard->setProperty(damagecard::kAppliedKey, integerValueOf(applied + hull));
        game->log("ship destroyed. damage remaining: %d", amount - hull);
    }
    return true;
}
