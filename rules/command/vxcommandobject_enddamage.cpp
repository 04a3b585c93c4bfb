/*
 * Closes a hit that a damage card describes. doCommand finds the damage card by its id and the
 * struck card through the damage card's properties, then queues follow-ups in a fixed order: the
 * event for damage taken, the event for the end of the hit, the destruction of a target without
 * hull, and last the discard of the damage card. Display actions and pauses are queued on the game
 * along the way.
 */
#include "rules/command/vxcommandobject_enddamage.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/damagecard.h"
#include "rules/game/gamevalues.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "rules/command/vxcommandobject_destroy.h"

VXCommandObject_EndDamage::VXCommandObject_EndDamage()
{
    mCommandTypeName = "VXCommandObject_EndDamage";
}

VXCommandObject_EndDamage::VXCommandObject_EndDamage(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EndDamage";
}

BinaryStream& VXCommandObject_EndDamage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    stream.writeFlag(mNoPauses);
    return endWriting(stream);
}

bool VXCommandObject_EndDamage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    // A stream of version 3 or lower ends after the card id, so reading a flag there would run
    // past its data. The flag then keeps the value it had, false in a new object.
    if (version > 3)
        hv_require_read(stream.readFlag(mNoPauses));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kDamageTakenEvent = 20124;
constexpr int32_t kHitOverEvent = 20147;
constexpr int32_t kExplosionAction = 20045;
constexpr int32_t kInBattleKey = 20708;

// Builds a command that carries the event id, so that an event takes its place among the
// follow-ups, ahead of the destruction.
CommandObject* hitEvent(EvaluationEnvironment* environment, int32_t eventID)
{
    auto* command = new CommandObject_DummyEvent(environment);
    command->setEmittedEvent(eventID);
    return command;
}

} // namespace

bool VXCommandObject_EndDamage::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_EndDamage::doCommand");
    VXCard* damageCard = damagecard::findCard(game, mDamageCardID);
    if (!damageCard)
        return false;
    const int32_t type = damageCard->getIntegerProperty(damagecard::kTypeKey);
    // The damage card stores its target as an id, so the target is looked up again here and may be
    // gone. In that case the command fails before it queues anything.
    VXCard* target = damagecard::findCard(game, damageCard->getIntegerProperty(damagecard::kTargetKey));
    mEnvironment.traceCard("targetCard: ", target);
    if (!target)
        return false;
    // A heal stops here with success: no events, no hull check and no discard by this command.
    if (type == damagecard::kHealType) {
        game->log("Heal damage type, bailing.");
        return true;
    }
    // The damage event needs an applied amount above 0 and a damage card without the ignored
    // keyword. A hit that inflicted 0 skips it but still gets the hit-over event below.
    if (!damageCard->hasKeyword(damagecard::kIgnoredKeyword)
        && damageCard->getIntegerProperty(damagecard::kAppliedKey) > 0) {
        game->log("we inflicted damage, so do posttake damage event.");
        result.addFollowUpCommand(hitEvent(&mEnvironment, kDamageTakenEvent));
        if (damagecard::inCombat(game) && !mNoPauses)
            game->queuePause(500);
    }
    result.addFollowUpCommand(hitEvent(&mEnvironment, kHitOverEvent));
    const int32_t hull = target->getIntegerProperty(VXCard::kHullCurrentKey);
    game->log("hullCurrent: %d", hull);
    // Hull counts as gone at 0 and below: a target at 1 survives, one at 0 or -2 explodes and is
    // destroyed.
    if (hull < 1) {
        auto* explosion = new DisplayAction(kExplosionAction);
        explosion->addArg(game->getGameID());
        explosion->addArg(target->getElementID());
        game->queueDisplayAction(explosion);
        // This shorter pause depends on the target's own battle property, while the one above asks
        // whether the game is in combat. mNoPauses turns off both.
        if (target->hasProperty(kInBattleKey) && !mNoPauses)
            game->queuePause(250);
        game->log("target is destroyed");
        // The struck card becomes the environment's target before the destroy command is built
        // from that environment.
        mEnvironment.setTarget(target);
        result.addFollowUpCommand(new VXCommandObject_Destroy(&mEnvironment));
    }
    // Comes last because the damage card's properties are needed above, and it is reached whether
    // or not the target survived.
    damagecard::discard(mEnvironment, damageCard, result);
    return true;
}
