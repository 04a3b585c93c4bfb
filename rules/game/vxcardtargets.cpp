/*
 * Works out which cards an action can target and which of a card's actions can be played, with an
 * EvaluationEnvironment carrying the question to the rules. getValidTargetsFroDragWithEnv prepares
 * the environment for the default action, tests that the action is playable and then asks
 * getValidTargets for its targets. It leaves its settings in the caller's environment.
 * getAvailableActions instead tests actions in copies, so that one check does not affect the next.
 */
#include "rules/game/vxcard.h"

#include "common/all/hverror.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/actiondb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"

bool VXCard::getCardActionEffects(Action* action, EvaluationEnvironment* environment)
{
    traceLine(nullptr, "VXCard::getCardActionEffects %d, %d", getElementID(), action->getActionID());
    return evaluateActionEffects(action, environment, false);
}

// An empty list on entry stands for all cards in the game, not for a lack of candidates, and that
// full list also goes into the environment. A filled list is used as given. The rule sets then run
// in turn on the same list, and the first to fail ends the call with false.
bool VXCard::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    if (getGame()->isLoggingEnabled()) {
        std::string name;
        getName(name);
        getGame()->log("Card::getValidTargets %s (%d)", name.c_str(), getElementID());
    }
    Action* currentAction = environment->getCurrentAction();
    hv_assert_quoted(currentAction, "currentAction");
    ActionList actions{currentAction};
    if (currentAction == getDefaultAction()) {
        if (hasKeyword(kDesignationKeyword))
            actions.push_back(ActionDB::instance().getAction(kDesignationCheckActionID));
        if (hasSpecialty(environment))
            actions.push_back(ActionDB::instance().getAction(kSpecialtyCheckActionID));
    }
    if (targets.empty()) {
        getGame()->collectAllCards(targets);
        environment->setTarget2CardList(targets);
    }
    for (const Action* action : actions) {
        // A null action or one without target rules puts no limit on the list.
        RuleSetData* targetRuleSet = action ? action->getTargetRuleSet() : nullptr;
        if (targetRuleSet && !targetRuleSet->getValidTargets(targets, environment)) {
            getGame()->log("get Valid Targets failed in card.getvalidtargets");
            return false;
        }
    }
    return true;
}

// True means that the card can be played, not that a target was found. The IDs are appended to
// whatever elementIDs already holds.
bool VXCard::getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player, EvaluationEnvironment* environment)
{
    traceLine(environment, "VXCard::getValidTargetsFroDragWithEnv");
    // These values are noted before setupEnvironment, which may reset them. Afterwards only what
    // got lost is put back: a flag that was true and now reads false is set again, while one that
    // the setup turned on stays on.
    const bool ignorePhase = environment->getIgnorePhase();
    const bool playabilityCheck = environment->getPlayabilityCheck();
    const bool targetMissing = environment->getTargetMissing();
    const bool keepAllTargets = environment->getKeepAllTargets();
    const int32_t dynamicCard = environment->getInt(kDynamicCardKey);
    const int32_t dynamicCard2 = environment->getInt(kDynamicCard2Key);
    player->setupEnvironment(environment);
    for (const auto& [key, remembered] : {std::pair{kIgnorePhaseKey, ignorePhase}, {kPlayabilityCheckKey, playabilityCheck},
                                          {kTargetMissingKey, targetMissing}, {kKeepAllTargetsKey, keepAllTargets}}) {
        if (remembered && !environment->getBool(key))
            environment->setBool(key, true);
    }
    for (const auto& [key, remembered] : {std::pair{kDynamicCardKey, dynamicCard}, {kDynamicCard2Key, dynamicCard2}}) {
        if (remembered != 0 && environment->getInt(key) == 0)
            environment->setInt(key, remembered);
    }
    environment->setOriginCard(this);
    environment->setWithEnterState(false);
    environment->setTestingPreconditions(true);
    Action* mainAction = getDefaultAction();
    if (!mainAction) {
        traceLine(environment, "returning False (can't be played)");
        return false;
    }
    environment->setCurrentAction(mainAction);
    environment->setTargetRequested(false);
    if (!isActionPlayable(mainAction, environment, true)) {
        traceLine(environment, "returning False (can't be played)");
        return false;
    }
    traceLine(environment, "true == canbeplayed");
    const bool targetRequested = environment->getTargetRequested();
    environment->setTargetRequested(targetRequested);
    // The playability check was given this same environment, and getValidTargets asserts that a
    // current action is set.
    if (!environment->getCurrentAction())
        environment->setCurrentAction(mainAction);
    CardList targets;
    getValidTargets(targets, environment);
    environment->traceCardList("validTargets results: ", targets);
    for (const Card* target : targets) {
        if (target)
            elementIDs.push_back(target->getElementID());
    }
    return true;
}

// Appends to both lists. Null and automatic actions and those that fail isPlayableNow go into
// neither, a queued action counts as playable without a check, and one with ID 0 counts as
// unplayable.
bool VXCard::getAvailableActions(ActionSources& playable, ActionSources& unplayable, EvaluationEnvironment* environment)
{
    EvaluationEnvironment fresh;
    fresh.setGame(getGame());
    fresh.setWithEnterState(false);
    fresh.setOriginCard(this);
    fresh.setPlayer(getGame()->getPlayer(getControllerPlayerID()));
    EvaluationEnvironment* used = environment ? environment : &fresh;
    ActionSources sources;
    if (!collectActionSources(sources)) {
        getGame()->logMessage("couldn't get available actions in card.getAvailableActions");
        return false;
    }
    const bool testingPreconditions = used->getTestingPreconditions();
    // Set on the shared environment and put back after the loop, so a return added in between
    // would leave the caller's flag changed.
    used->setTestingPreconditions(true);
    const bool singleCard = isPlayingSingleCard();
    for (const auto& [action, originID] : sources) {
        if (!action || action->isAutomatic())
            continue;
        if (isActionQueued(action->getActionID(), originID)) {
            playable.emplace_back(action, originID);
            continue;
        }
        if (action->getActionID() == 0) {
            unplayable.emplace_back(action, originID);
            continue;
        }
        EvaluationEnvironment checking;
        checking.copyFrom(used);
        checking.setTestingPreconditions(true);
        checking.setCurrentAction(action);
        checking.setWithEnterState(false);
        // An action may come from another object than this card; the rules then get that object's
        // ID through this key.
        if (originID != getElementID()) {
            checking.setInt(kOriginObjectKey, originID);
            checking.trace("Action is from %d", originID);
        }
        checking.clearCostCommandObjects();
        checking.clearEffectCommandObjects();
        checking.resetCurrentEvaluationState();
        traceLine(&checking, "Getting available actions .. checking action %d on card %d", action->getActionID(),
                  getElementID());
        // For single-card play these flags replace the isPlayableNow test, so such an action
        // always ends up in one of the two lists.
        if (singleCard) {
            checking.setPlayabilityCheck(true);
            checking.setRequireInPlay(false);
            checking.setIgnorePhase(true);
        } else if (!action->isPlayableNow(this, &checking)) {
            traceLine(&checking, "basicprecondions failed.");
            continue;
        }
        (isActionPlayable(action, &checking, true) ? playable : unplayable).emplace_back(action, originID);
        traceLine(&checking, "(Done)");
    }
    used->setTestingPreconditions(testingPreconditions);
    return true;
}
