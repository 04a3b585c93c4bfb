/*
 * Sets up a hit as a card of its own and then plays it out through follow-up commands. The
 * environment constructor puts a damage card into the game and records source and target on it,
 * the setters add amount and type, and doCommand reads all of it back, queues the display and adds
 * the shield, hull and end steps. The command holds the card by element id, not by pointer, so the
 * setters and doCommand look it up anew. Amount and type have to be set before doCommand reads
 * them.
 */
#include "rules/command/vxcommandobject_begindamage.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandresult.h"
#include "common/game/player.h"
#include "rules/command/damagecard.h"
#include "rules/command/vxcommandobject_damagehull.h"
#include "rules/command/vxcommandobject_damageshield.h"
#include "rules/command/vxcommandobject_enddamage.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxgame.h"

#include <algorithm>

namespace {

constexpr int32_t kBeforeHitEvent = 20131;
constexpr int32_t kSoundAction = 101;
constexpr int32_t kShotSound = 20093;
constexpr int32_t kBeamAction = 20042;
constexpr int32_t kDamageAction = 20044;
constexpr int32_t kHealAction = 20079;

// How a weapon's shot is shown and which events surround its hit.
struct Weapon {
    // The damage type the row stands for, matched against the damage card's type property.
    int32_t type;
    int32_t action;
    // Left out when the command runs without pauses.
    int32_t pause;
    // True follows the shot with the sound action, false with the beam action.
    bool sound;
    int32_t eventBefore;
    int32_t eventAfter;
};

// The row for type 20002 shows action 20039, pauses for 700, plays the sound and puts events 20112
// and 20113 around the hit.
constexpr Weapon kWeapons[] = {
    {20002, 20039, 700, true, 20112, 20113},
    {20003, 20040, 700, true, 20114, 20115},
    {20004, 20041, 800, false, 20116, 20117},
    {20005, 20043, 400, true, 20118, 20119},
};

// Null means the type has no row; the hit then shows no shot and emits no surrounding events, but
// its shield, hull and end steps still follow.
const Weapon* weaponOf(int32_t type)
{
    for (const Weapon& weapon : kWeapons) {
        if (weapon.type == type)
            return &weapon;
    }
    return nullptr;
}

CommandObject* dummyEvent(EvaluationEnvironment* environment, int32_t eventID)
{
    auto* command = new CommandObject_DummyEvent(environment);
    command->setEmittedEvent(eventID);
    return command;
}

} // namespace

VXCommandObject_BeginDamage::VXCommandObject_BeginDamage()
{
    mCommandTypeName = "VXCommandObject_BeginDamage";
}

VXCommandObject_BeginDamage::VXCommandObject_BeginDamage(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_BeginDamage";
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    auto* card = new VXCard;
    const Player* player = environment->getPlayer();
    // Without a player the damage card is added for player id 0.
    card->addCardToGameForPlayer(game, player ? player->getPlayerID() : 0);
    card->setArchetypeID(damagecard::kArchetypeID);
    if (VXCard* galaxy = game->getGalaxy())
        card->moveToElement(galaxy);
    // The card enters play before its source and target are recorded, so whatever runs on entering
    // cannot read them from it.
    card->enterPlay(&mEnvironment);
    mDamageCardID = card->getElementID();
    if (Card* origin = environment->getOriginCard())
        card->setProperty(damagecard::kSourceKey, integerValueOf(origin->getElementID()));
    if (const PlayElement* target = environment->getTarget()) {
        card->setProperty(damagecard::kTargetKey, integerValueOf(target->getElementID()));
        // Written to the caller's environment as well as the command's own, so that the caller can
        // also find the damaged card and, below, the damage card.
        environment->setInt(damagecard::kDamagedCardEnvironmentKey, target->getElementID());
        mEnvironment.setInt(damagecard::kDamagedCardEnvironmentKey, target->getElementID());
    }
    mEmittedPreEvent = kBeforeHitEvent;
    environment->setInt(damagecard::kDamageCardEnvironmentKey, mDamageCardID);
    mEnvironment.setInt(damagecard::kDamageCardEnvironmentKey, mDamageCardID);
}

void VXCommandObject_BeginDamage::setDamageAmount(int32_t amount)
{
    if (VXCard* card = damagecard::findCard(getGame(), mDamageCardID))
        card->setProperty(damagecard::kAmountKey, integerValueOf(amount));
}

void VXCommandObject_BeginDamage::setDamageType(int32_t type)
{
    if (VXCard* card = damagecard::findCard(getGame(), mDamageCardID))
        card->setProperty(damagecard::kTypeKey, integerValueOf(type));
    if (type == damagecard::kHealType)
        mEmittedPreEvent = 0;
}

bool VXCommandObject_BeginDamage::doCommand(CommandResult& result)
{
    Game* game = getGame();
    VXCard* damageCard = damagecard::findCard(game, mDamageCardID);
    if (!damageCard)
        return false;
    mEnvironment.trace("VXCommandObject_BeginDamage::doCommand ");
    // The mark stops the hit before anything is shown or queued.
    if (damageCard->hasProperty(damagecard::kDeadKey)) {
        mEnvironment.trace("Card has deadkey, can't damage it anymore!!");
        return false;
    }
    game->log("damageAmount: %d", damageCard->getIntegerProperty(damagecard::kAmountKey));
    const int32_t targetID = damageCard->getIntegerProperty(damagecard::kTargetKey);
    const int32_t sourceID = damageCard->getIntegerProperty(damagecard::kSourceKey);
    game->log("targetID %d, sourceID: %d", targetID, sourceID);
    // Set before the follow-ups are built from mEnvironment, so that they are given the source and
    // target of this hit.
    mEnvironment.setInt(kLastActionSourceKey, sourceID);
    mEnvironment.setInt(kLastActionTargetKey, targetID);
    VXCard* target = damagecard::findCard(game, targetID);
    const int32_t type = damageCard->getIntegerProperty(damagecard::kTypeKey);
    // Only an existing target of another type stops the hit here. A target id that finds no card
    // goes on, and showDamage then reports the stored id.
    if (target && !target->isCardType(VXCard::kShipType)) {
        mEnvironment.traceCard("Can't damage a non-ship! bailing.", target);
        return false;
    }
    showWeapon(type, sourceID, targetID);
    showDamage(type, damageCard, target);

    const Weapon* weapon = weaponOf(type);
    // The steps are added in a fixed order. For type 20002 they are event 20112, shield, hull,
    // event 20113 and end; for a type without a weapon only shield, hull and end. Those three
    // share the damage card's id.
    if (weapon)
        result.addFollowUpCommand(dummyEvent(&mEnvironment, weapon->eventBefore));
    auto* shield = new VXCommandObject_DamageShield(&mEnvironment);
    shield->setDamageCardID(mDamageCardID);
    result.addFollowUpCommand(shield);
    auto* hull = new VXCommandObject_DamageHull(&mEnvironment);
    hull->setDamageCardID(mDamageCardID);
    result.addFollowUpCommand(hull);
    if (weapon)
        result.addFollowUpCommand(dummyEvent(&mEnvironment, weapon->eventAfter));
    auto* end = new VXCommandObject_EndDamage(&mEnvironment);
    end->setDamageCardID(mDamageCardID);
    end->setNoPauses(mNoPauses);
    result.addFollowUpCommand(end);
    return true;
}

void VXCommandObject_BeginDamage::showWeapon(int32_t type, int32_t sourceID, int32_t targetID)
{
    Game* game = getGame();
    const Weapon* weapon = weaponOf(type);
    if (!weapon || !damagecard::inCombat(game))
        return;
    auto* shot = new DisplayAction(weapon->action);
    shot->addArg(game->getGameID());
    shot->addArg(sourceID);
    shot->addArg(targetID);
    game->queueDisplayAction(shot);
    if (!mNoPauses)
        game->queuePause(weapon->pause);
    auto* follow = new DisplayAction(weapon->sound ? kSoundAction : kBeamAction);
    follow->addArg(game->getGameID());
    if (weapon->sound)
        follow->addArg(kShotSound);
    game->queueDisplayAction(follow);
}

// Works out the number to show; the amount on the damage card is left as it is.
void VXCommandObject_BeginDamage::showDamage(int32_t type, VXCard* damageCard, VXCard* target)
{
    Game* game = getGame();
    int32_t shown = damageCard->getIntegerProperty(damagecard::kAmountKey);
    if (shown < 0 || damageCard->hasKeyword(damagecard::kIgnoredKeyword))
        shown = 0;
    // For this type the number is capped by the target's current shields: an amount of 5 against 3
    // shows 3.
    if (type == damagecard::kShieldsOnlyType && target)
        shown = std::min(shown, target->getIntegerProperty(VXCard::kShieldsCurrentKey));
    auto* action = new DisplayAction(type == damagecard::kHealType ? kHealAction : kDamageAction);
    action->addArg(game->getGameID());
    action->addArg(target ? target->getElementID() : damageCard->getIntegerProperty(damagecard::kTargetKey));
    action->addArg(shown);
    game->queueDisplayAction(action);
}

BinaryStream& VXCommandObject_BeginDamage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDamageCardID);
    stream.writeFlag(mNoPauses);
    return endWriting(stream);
}

bool VXCommandObject_BeginDamage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDamageCardID));
    // Streams up to version 3 do not hold the flag, so reading it there would take the wrong data;
    // mNoPauses then keeps its value.
    if (version > 3)
        hv_require_read(stream.readFlag(mNoPauses));
    hv_require_read(endReading(stream));
    return true;
}
