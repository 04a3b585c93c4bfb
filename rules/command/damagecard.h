#pragma once

#include "common/command/commandobject_discard.h"
#include "common/command/commandresult.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "rules/game/vxcard.h"

#include <cstdint>

// The card that carries one hit from its first step to its last.
namespace damagecard {

constexpr int32_t kArchetypeID = 100000582;
constexpr int32_t kAmountKey = 20724;
constexpr int32_t kTypeKey = 20725;
constexpr int32_t kSourceKey = 20726;
constexpr int32_t kTargetKey = 20727;
// Damage dealt so far by the hit, shields and hull together.
constexpr int32_t kAppliedKey = 24040;
// Set on a card whose destruction has been ordered; a damage card with it
// deals no damage.
constexpr int32_t kDeadKey = 409;
constexpr int32_t kIgnoredKeyword = 20094;
constexpr int32_t kBypassShieldsKeyword = 20095;

constexpr int32_t kInternalType = 20007;
constexpr int32_t kShieldsOnlyType = 20008;
constexpr int32_t kHealType = 20009;

// The environment keys of the damage card and of the damaged card.
constexpr int32_t kDamageCardEnvironmentKey = 20005;
constexpr int32_t kDamagedCardEnvironmentKey = 20008;

constexpr int32_t kCombatPhase = 20031;

// The card of the element id as a game card, or null.
inline VXCard* findCard(const Game* game, int32_t elementID)
{
    return elementID != 0 && game ? dynamic_cast<VXCard*>(game->getPlayElement(elementID)) : nullptr;
}

// Whether the game's turn is in its combat phase.
inline bool inCombat(const Game* game)
{
    return game->getCurrentTurn() && game->getCurrentTurn()->getCurrentBroadPhaseID() == kCombatPhase;
}

// Adds the discard of the damage card, built from a copy of the environment
// aimed at the card.
inline void discard(EvaluationEnvironment& environment, VXCard* damageCard, CommandResult& result)
{
    EvaluationEnvironment copy;
    copy.copyFrom(&environment);
    copy.setTarget(damageCard);
    result.addFollowUpCommand(new CommandObject_Discard(&copy, 1));
}

} // namespace damagecard
