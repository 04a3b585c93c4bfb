/*
 * Collects the actions a card offers, runs their cost, effect and target rule sets, and records
 * which actions were borrowed, inherited or used. Actions come from the installed records, the
 * card's own archetype and the archetypes borrowed in mActionArchetypes, whose integer key decides
 * when they take part. Rules read their input from an EvaluationEnvironment, so the origin card,
 * current action and evaluation state have to be set on it before a rule set is evaluated. Actions
 * inherited from another card are installed on both the card and the game, and have to be removed
 * from both.
 */
#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/statemachine.h"

#include <algorithm>

// Actions, costs, effects and targets

bool Card::getArchetypePlayActions(ActionList& actions, int32_t kind)
{
    // A player card adds nothing and still reports success, so callers have to look at the list
    // and not at the result.
    if (isPlayerCard())
        return true;
    if (!mArchetype) {
        logToGame("Instance data was NULL on %d and mPIS=%d", getElementID(), mPIS);
        fatalError("Couldnt' get instanceData for card: %d (%d)", getElementID(), mArchetypeID);
    }
    // The archetype's own actions go in before the borrowed ones. getDefaultAction takes the front
    // of the list and getAlternativePlayableAction skips it, so this order decides what both
    // return.
    mArchetype->getPlayActions(actions);
    addExtraActions(actions, kind);
    return true;
}

bool Card::getPlayActions(ActionList& actions, int32_t kind)
{
    getArchetypePlayActions(actions, kind);
    // The test covers the whole list, including entries the caller put there. The default action
    // is therefore added only when nothing at all was collected, not whenever the archetype lacks
    // play actions.
    if (actions.empty()) {
        if (Action* defaultAction = ActionDB::instance().getAction(kDefaultPlayActionID))
            actions.push_back(defaultAction);
    }
    return true;
}

// Appends the installed actions, then the borrowed ones of kind 3, then the card's own play
// actions. Nothing removes duplicates, so an action reached through two sources is listed twice.
bool Card::getActions(ActionList& actions)
{
    for (const auto& [eventID, entry] : getInstalledActions()) {
        for (const InstalledAction& record : entry.actions) {
            if (record.action)
                actions.push_back(record.action);
        }
    }
    if (!isPlayerCard()) {
        addExtraActions(actions, 3);
        // Kind 1 keeps getPlayActions from adding the kind 3 actions a second time.
        getPlayActions(actions, 1);
    }
    return true;
}

Action* Card::getDefaultAction()
{
    ActionList actions;
    getPlayActions(actions, 1);
    // The list can still be empty here when the database has no default action, so front() needs
    // this guard.
    return actions.empty() ? ActionDB::instance().getAction(kDefaultPlayActionID) : actions.front();
}

bool Card::isPlayAction(const Action* action)
{
    ActionList actions;
    getPlayActions(actions, 1);
    // Adding kind 3 after the call, instead of passing 3 to it, lets the default action count as
    // well. With no play actions of its own and one borrowed action X, the card recognises both
    // the default and X; passing 3 would have found X alone.
    addExtraActions(actions, 3);
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

Action* Card::getActionByID(int32_t actionID)
{
    ActionList actions;
    getActions(actions);
    for (Action* action : actions) {
        if (action && action->getActionID() == actionID)
            return action;
    }
    if (getGame())
        getGame()->logMessage("couldn't get action %d card.getActionByID", actionID);
    // An ID the card does not hold is still looked up in the database, so a non-null result does
    // not prove that the card has the action.
    return ActionDB::instance().getAction(actionID);
}

// Visits the same sources as getActions but pairs each action with the element it came from: an
// installed record keeps its own origin, the others get this card's ID.
bool Card::collectActionSources(std::vector<std::pair<Action*, int32_t>>& sources)
{
    for (const auto& [eventID, entry] : getInstalledActions()) {
        for (const InstalledAction& record : entry.actions) {
            if (record.action)
                sources.emplace_back(record.action, record.originElementID);
        }
    }
    if (!isPlayerCard()) {
        // The separate list starts empty, so the default action can appear here even if the card
        // has installed actions. With one installed action and no others, getActions returns one
        // entry while this gives two, provided the default exists.
        ActionList actions;
        addExtraActions(actions, 3);
        getPlayActions(actions, 1);
        for (Action* action : actions)
            sources.emplace_back(action, getElementID());
    }
    return true;
}

// Borrowed archetypes give only their play actions here, whereas addAllExtraActions takes their
// full set. Entries are read without a null check, so this must not be called with kind 5, whose
// list may contain null.
void Card::addExtraActions(ActionList& actions, int32_t kind)
{
    // Kind 1 is how callers ask for the card's own actions alone.
    if (kind == 1)
        return;
    // Using find instead of the index operator keeps a mere query from creating an empty entry for
    // the kind.
    const auto borrowed = mActionArchetypes.find(kind);
    if (borrowed == mActionArchetypes.end())
        return;
    for (Archetype* definition : borrowed->second)
        definition->getPlayActions(actions);
}

// A card inherited from without a definition (a holder card, or an unloaded
// card whose listing failed) is kept as null among the inherited
// definitions: it names no actions, where reading it would crash.
void Card::addAllExtraActions(ActionList& actions, int32_t kind)
{
    const auto borrowed = mActionArchetypes.find(kind);
    if (borrowed == mActionArchetypes.end())
        return;
    for (Archetype* definition : borrowed->second) {
        if (definition)
            definition->getActions(actions);
    }
}

bool Card::isInheritedAction(const Action* action)
{
    ActionList inherited;
    // Kind 5 is the list inheritActionsFrom fills. The match is by pointer against the
    // definitions' actions, so the answer turns false as soon as removeInheritedActions empties
    // that list.
    addAllExtraActions(inherited, 5);
    return std::find(inherited.begin(), inherited.end(), action) != inherited.end();
}

bool Card::isPlayingSingleCard() const
{
    // A missing game, turn, machine or current state all give false, because each link is tested
    // and dynamic_cast turns a null pointer into null.
    GameTurn* turn = getGame() ? getGame()->getCurrentTurn() : nullptr;
    StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    return machine && dynamic_cast<PlaySingleCardState*>(machine->getCurrentState());
}

bool Card::getAvailableActions(ActionList& available, ActionList& unavailable, EvaluationEnvironment* environment)
{
    ActionList actions;
    if (!getActions(actions)) {
        getGame()->logMessage("couldn't get available actions in card.getAvailableActions");
        return false;
    }
    // The caller's flag is saved here and put back after the loop. The early return above comes
    // before the change, so it has nothing to restore.
    const bool testingPreconditions = environment->getTestingPreconditions();
    environment->setTestingPreconditions(true);
    const bool singleCard = isPlayingSingleCard();
    for (Action* action : actions) {
        // Null and automatic actions go in neither list, so the two lists together need not cover
        // everything the card has.
        if (!action || action->isAutomatic())
            continue;
        // ID 0 is reported as unavailable without running any check.
        if (action->getActionID() == 0) {
            unavailable.push_back(action);
            continue;
        }
        // Each action gets a fresh environment copied from the caller's, with command objects and
        // evaluation state cleared, so that settings made for one action do not carry over to the
        // next.
        EvaluationEnvironment checking;
        checking.copyFrom(environment);
        checking.setTestingPreconditions(true);
        checking.setCurrentAction(action);
        checking.setWithEnterState(false);
        checking.clearCostCommandObjects();
        checking.clearEffectCommandObjects();
        checking.resetCurrentEvaluationState();
        logToGame("Getting available actions .. checking action %d on card %d", action->getActionID(),
                  getElementID());
        // While a single card is being played, the phase and the in-play requirement are waived
        // and isPlayableNow is not asked. Otherwise an action failing isPlayableNow is dropped
        // from both lists, not added to the unavailable one.
        if (singleCard) {
            checking.setPlayabilityCheck(true);
            checking.setIgnorePhase(true);
            checking.setRequireInPlay(false);
        } else if (!action->isPlayableNow(this, &checking)) {
            logToGame("basicprecondions failed.");
            continue;
        }
        (isActionPlayable(action, &checking, true) ? available : unavailable).push_back(action);
        logToGame("(Done)");
    }
    environment->setTestingPreconditions(testingPreconditions);
    return true;
}

bool Card::isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag)
{
    return true;
}

bool Card::hasPlayableAction(EvaluationEnvironment* environment)
{
    ActionList actions;
    getPlayActions(actions, 3);
    for (Action* action : actions) {
        // This writes to the caller's own environment, so after a true result its current action
        // is the one that passed.
        environment->setCurrentAction(action);
        if (isActionPlayable(action, environment, true))
            return true;
    }
    return false;
}

Action* Card::getAlternativePlayableAction(EvaluationEnvironment* environment)
{
    ActionList actions;
    getPlayActions(actions, 3);
    // The first entry is the regular play, so the search begins at the second. With A, B and C it
    // tries B and then C; a list of one or none gives null.
    for (size_t index = 1; index < actions.size(); ++index) {
        environment->setCurrentAction(actions[index]);
        if (isActionPlayable(actions[index], environment, true))
            return actions[index];
    }
    return nullptr;
}

// Plays that an effect starts

Action* Card::lastPlayableAction(EvaluationEnvironment* environment, int32_t& count)
{
    ActionList actions;
    getPlayActions(actions, 3);
    Action* last = nullptr;
    for (Action* action : actions) {
        // The skipped play is left out of both the count and the result.
        if (!action || action->getActionID() == kSkippedPlayActionID)
            continue;
        EvaluationEnvironment test;
        test.copyFrom(environment);
        test.setTestingPreconditions(true);
        test.setWithEnterState(false);
        test.setCurrentAction(action);
        test.setOriginCard(this);
        test.setPlayabilityCheck(true);
        test.setIgnorePhase(true);
        if (isActionPlayable(action, &test, true)) {
            // The count is added to and never reset here, so the caller has to initialise it. If
            // three actions pass, it grows by three and the third is returned.
            ++count;
            last = action;
        }
    }
    return last;
}

bool Card::canPlayForPlayer(const ValueData* ignored, Player* player)
{
    EvaluationEnvironment environment;
    environment.setGame(getGame());
    environment.setPlayer(player);
    return canPlay(ignored, player, &environment);
}

// The flags and dynamic cards that the caller set survive the player's
// preparation of the environment.
bool Card::canPlay(const ValueData* ignored, Player* player, EvaluationEnvironment* environment)
{
    const bool ignorePhase = environment->getIgnorePhase();
    const bool playabilityCheck = environment->getPlayabilityCheck();
    const bool targetMissing = environment->getTargetMissing();
    const bool keepAllTargets = environment->getKeepAllTargets();
    Card* dynamicCard = environment->getDynamicCard();
    Card* dynamicCard2 = environment->getDynamicCard2();
    if (player)
        player->setupEnvironment(environment);
    // Flags are put back only when they were set, so one that setupEnvironment turned on itself is
    // not cleared.
    if (ignorePhase)
        environment->setIgnorePhase(true);
    if (playabilityCheck)
        environment->setPlayabilityCheck(true);
    if (targetMissing)
        environment->setTargetMissing(true);
    if (keepAllTargets)
        environment->setKeepAllTargets(true);
    // A dynamic card chosen by setupEnvironment takes precedence; the caller's card only fills a
    // slot left empty.
    if (dynamicCard && !environment->getDynamicCard())
        environment->setDynamicCard(dynamicCard);
    if (dynamicCard2 && !environment->getDynamicCard2())
        environment->setDynamicCard2(dynamicCard2);
    environment->setOriginCard(this);
    environment->setWithEnterState(false);
    environment->setTestingPreconditions(true);
    ActionList actions;
    getPlayActions(actions, 3);
    for (Action* action : actions) {
        environment->setCurrentAction(action);
        environment->setTargetRequested(false);
        if (isActionPlayable(action, environment, true))
            break;
    }
    return false;
}

// Stops at the first command that refuses, so later ones are not asked. An empty list passes.
bool Card::checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands)
{
    for (CommandObject* command : commands) {
        if (!command->checkPreconditions(environment))
            return false;
    }
    return true;
}

bool Card::checkCosts(Action* action, EvaluationEnvironment* environment)
{
    logToGame("Card::checkCosts %d, %d", getElementID(), action ? action->getActionID() : 0);
    return true;
}

bool Card::getCardActionCosts(Action* action, CommandObjectList& costs, EvaluationEnvironment* environment)
{
    logToGame("getCardActionCosts");
    return getCardActionCosts(action, environment);
}

bool Card::getCardActionCosts(Action* action, EvaluationEnvironment* environment)
{
    RuleSetData* costRuleSet = action->getCostRuleSet();
    // Without a cost rule set there is nothing to pay, and the environment is left untouched.
    if (!costRuleSet)
        return true;
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    environment->setCurrentEvaluationState(kEvaluatingCosts);
    environment->setCurrentAction(action);
    ValueData result;
    const bool evaluated = costRuleSet->evaluate(result, environment);
    // The former state is restored before the outcome is examined, so both failure paths below
    // leave it as the caller had it. The current action stays set to this action.
    environment->setCurrentEvaluationState(evaluationState);
    if (!evaluated) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts");
        return false;
    }
    // Only an explicit boolean false refuses the cost. A result of another type passes.
    if (result.isBooleanValue() && !result.getValueAsBoolean()) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts2");
        return false;
    }
    return true;
}

bool Card::getCardActionEffects(Action* action, EvaluationEnvironment* environment)
{
    logToGame("Card::getCardActionEffects %d, %d", getElementID(), action->getActionID());
    return evaluateActionEffects(action, environment, true);
}

bool Card::evaluateActionEffects(Action* action, EvaluationEnvironment* environment, bool checkPhase)
{
    const int32_t source = getActionSource(action->getActionID());
    // The origin key is written only for an action borrowed from another element. For the card's
    // own actions it is left as it was.
    if (source != getElementID()) {
        logToGame("Got Origin card: %d", source);
        environment->setInt(kOriginObjectKey, source);
    }
    ActionList actions;
    // A play action stands for the whole play. If the card's own play actions are A and B, asking
    // for B evaluates A and then B. Other actions run alone.
    if (isPlayAction(action))
        getPlayActions(actions, 1);
    else
        actions.push_back(action);
    const GameTurn* turn = getGame()->getCurrentTurn();
    const int32_t broadPhase = turn ? turn->getCurrentBroadPhaseID() : 0;
    for (Action* effect : actions) {
        // The phase is tested for each effect as its turn comes, so a mismatch on the second one
        // stops after the first has already been evaluated. With no current turn the phase
        // compared is 0.
        if (checkPhase && !phaseMatches(getGame(), effect->getPhase(), broadPhase)) {
            logToGame("game phase incorrect in card.getCardActionEffects");
            return false;
        }
        RuleSetData* effectRuleSet = effect->getRuleSet();
        // An action without effect rules is passed over and does not make the call fail.
        if (!effectRuleSet) {
            logToGame("no play action found");
            continue;
        }
        // Saved per effect and restored before the failure check, so an evaluation already in
        // progress gets its own state and action back either way.
        const int32_t evaluationState = environment->getCurrentEvaluationState();
        const Action* currentAction = environment->getCurrentAction();
        environment->setCurrentAction(effect);
        environment->setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        const bool evaluated = effectRuleSet->evaluate(result, environment);
        environment->setCurrentEvaluationState(evaluationState);
        environment->setCurrentAction(currentAction);
        // Only a failed evaluation counts. Unlike in getCardActionCosts, a boolean false in the
        // result is ignored.
        if (!evaluated) {
            logToGame("evaluation of rule for play effect failed.");
            return false;
        }
    }
    return true;
}

int32_t Card::getCardPlayCosts(EvaluationEnvironment* environment)
{
    int32_t cost = 0;
    const Archetype* definition = ArchetypeDB::instance().getArchetype(mArchetypeID);
    const Player* owner = getPlayer();
    // Attachments are looked up by the owner's account, so a card without an owner or definition
    // has a cost of 0.
    if (!definition || !owner)
        return cost;
    std::vector<int32_t> attachmentIDs;
    definition->getLeagueAttachments(attachmentIDs, getGame()->getLeagueID(), owner->getAccountID());
    for (int32_t actionID : attachmentIDs) {
        Action* action = ActionDB::instance().getAction(actionID);
        // Attachments without flag 16 are not cost rules and are skipped.
        RuleSetData* costRuleSet = action && action->getFlag16() ? action->getRuleSet() : nullptr;
        if (!costRuleSet)
            continue;
        Card* origin = environment->getOriginCard();
        const int32_t evaluationState = environment->getCurrentEvaluationState();
        // The rule has to see this card as its origin; the caller's origin card is put back after
        // each evaluation.
        environment->setOriginCard(this);
        environment->setCurrentEvaluationState(kEvaluatingCosts);
        ValueData result;
        if (!costRuleSet->evaluate(result, environment))
            logToGame("dynActionCost evaluate failed in Card.getCardPlayCosts");
        environment->setOriginCard(origin);
        // A later integer replaces the earlier one and is not added to it: results of 2 and then 3
        // return 3. A result of another type keeps the previous cost.
        if (result.isIntegerValue())
            cost = result.getValueAsInteger();
        environment->setCurrentEvaluationState(evaluationState);
        logToGame("got dynGameTextMod = %d", cost);
    }
    return cost;
}

bool Card::getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player,
                                         EvaluationEnvironment* environment)
{
    return false;
}

// Play windows
bool Card::getValidTargetsForDrag(IntegerList& elementIDs, Player* player, Action* action)
{
    hv_assert(player);
    EvaluationEnvironment environment;
    player->setupEnvironment(&environment);
    // Set after setupEnvironment so that the player's preparation cannot replace it.
    environment.setOriginCard(this);
    CardList targets;
    if (!player->getValidTargets(this, targets, action, &environment))
        return false;
    // IDs are appended to what the caller already has, and null targets are left out.
    for (const Card* target : targets) {
        if (target)
            elementIDs.push_back(target->getElementID());
    }
    return true;
}

bool Card::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    std::string name;
    getName(name);
    getGame()->log("Card::getValidTargets %s (%d)", name.c_str(), getElementID());
    Action* currentAction = environment->getCurrentAction();
    // The caller has to set the current action first, since it decides which target rules apply.
    hv_assert(currentAction);
    ActionList actions;
    collectTargetingActions(currentAction, actions);
    // An empty list means every card is a candidate. A caller can narrow the search by passing its
    // own cards.
    if (targets.empty()) {
        getGame()->collectAllCards(targets);
        environment->setTarget2CardList(targets);
    }
    // The rule sets work one after another on the same list, so a later one receives what the
    // earlier one left. Actions without target rules restrict nothing.
    for (const Action* action : actions) {
        RuleSetData* targetRuleSet = action->getTargetRuleSet();
        if (targetRuleSet && !targetRuleSet->getValidTargets(targets, environment)) {
            getGame()->log("get Valid Targets failed in card.getvalidtargets");
            return false;
        }
    }
    return true;
}

bool Card::validateTransfer(Action* action, EvaluationEnvironment* environment)
{
    if (!action)
        return false;
    ActionList actions;
    collectTargetingActions(action, actions);
    // The rules run on a copy with both targets cleared, so targets chosen earlier do not
    // influence the answer and the caller's settings stay as they were.
    EvaluationEnvironment validating;
    validating.copyFrom(environment);
    validating.setOriginCard(this);
    validating.setCurrentAction(action);
    validating.setTestingPreconditions(true);
    validating.setWithEnterState(false);
    validating.setTarget(nullptr);
    validating.setTarget2(nullptr);
    validating.setKeepAllTargets(false);
    for (const Action* targeting : actions) {
        RuleSetData* targetRuleSet = targeting->getTargetRuleSet();
        if (!targetRuleSet)
            continue;
        ValueData result;
        const bool evaluated = targetRuleSet->evaluate(result, &validating);
        // A rule passes unless its evaluation fails or it yields boolean false. The first that
        // does not pass ends the validation.
        if (evaluated && !(result.isBooleanValue() && !result.getValueAsBoolean()))
            continue;
        logToGame("pre condition failed,");
        if (evaluated) {
            logToGame("Return value was:");
            result.printDebug(*getGame());
        }
        return false;
    }
    std::string name;
    environment->trace("%s(%d) passed transfer validation", getName(name).c_str(), action->getActionID());
    return true;
}

bool Card::evaluatePreventBy(Action* action, EvaluationEnvironment* environment)
{
    return false;
}

bool Card::checkPreventBy(int32_t actionID, EvaluationEnvironment* environment)
{
    Action* action = getActionByID(actionID);
    // Leaves before the environment is changed when the action has no prevent-by rules.
    if (!action || !action->getPreventByRuleSet())
        return false;
    environment->setCurrentAction(action);
    environment->deleteCostCommandObjects();
    if (!evaluatePreventBy(action, environment)) {
        logToGame("preventby evaluation failed.");
        return false;
    }
    CommandObjectList costs;
    environment->getCostCommandObjects(costs);
    if (checkCommandPreconditions(environment, costs)) {
        environment->deleteCostCommandObjects();
        return true;
    }
    getGame()->logMessage("command object preconditions failed for PreventBy.");
    return false;
}

// The earliest matching pair wins. With (10, 7) and then (12, 7) stored, action 7 comes from 10,
// and from 12 once the first pair is removed. An action that was not borrowed belongs to this
// card.
int32_t Card::getActionSource(int32_t actionID) const
{
    for (const auto& [originID, borrowedID] : mBorrowedActions) {
        if (borrowedID == actionID)
            return originID;
    }
    return getElementID();
}

void Card::addBorrowedAction(int32_t originID, int32_t actionID)
{
    // Equal pairs are kept side by side, so each addition needs its own removal.
    mBorrowedActions.emplace_back(originID, actionID);
}

void Card::removeBorrowedAction(int32_t originID, int32_t actionID)
{
    const auto found = std::find(mBorrowedActions.begin(), mBorrowedActions.end(), std::make_pair(originID, actionID));
    // Takes out one matching pair at most; an unknown pair changes nothing.
    if (found != mBorrowedActions.end())
        mBorrowedActions.erase(found);
}

void Card::markActionUsed(const Action* action)
{
    mUsedActions.push_back(action->getActionID());
}

bool Card::isActionUsed(const Action* action) const
{
    // A null action reads as unused.
    return action && vectorContains(mUsedActions, action->getActionID());
}

void Card::clearActionUse(const Action* action)
{
    hv_assert(action);
    const auto found = std::find(mUsedActions.begin(), mUsedActions.end(), action->getActionID());
    // One mark is removed per call, so an action marked twice still reads as used after the first.
    // The mUseMap entry goes at once.
    if (found != mUsedActions.end())
        mUsedActions.erase(found);
    mUseMap.erase(action->getActionID());
}

int32_t Card::incrementActionUse(int32_t actionID, int32_t secondKey)
{
    // A missing entry starts at 0, so the first call returns 1. The keys count separately: after
    // (7, 1) has reached 2, (7, 2) still begins at 1.
    return ++mActionUseCounts[{actionID, secondKey}];
}

bool Card::getActionUseCount(int32_t actionID, int32_t secondKey, int32_t& count) const
{
    const auto found = mActionUseCounts.find({actionID, secondKey});
    // False means the pair was never counted and leaves count untouched. A pair that was reset
    // gives true with 0.
    if (found == mActionUseCounts.end())
        return false;
    count = found->second;
    return true;
}

bool Card::resetActionUses(int32_t value)
{
    for (auto& [use, count] : mActionUseCounts) {
        // getActionByID falls back on the database, so counts are also reset for actions the card
        // no longer holds.
        const Action* action = getActionByID(use.first);
        if (action && action->getValue3() == value)
            count = 0;
    }
    return false;
}

bool Card::addActionArchetypes(FormatSpecificData* data, int32_t kind)
{
    for (int32_t archetypeID : data->getInherits(kind)) {
        Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
        hv_assert(archetype);
        mActionArchetypes[kind].push_back(archetype);
        // Kind 4 actions are installed at once, with this card as their origin. Other kinds are
        // only stored and are read when a query asks for them.
        if (kind == 4) {
            ActionList actions;
            archetype->getActions(actions);
            for (Action* action : actions)
                installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        }
    }
    return true;
}

bool Card::installDynamicActions()
{
    const Archetype* definition = ArchetypeDB::instance().getArchetype(mArchetypeID);
    if (!definition)
        return false;
    const Player* owner = getPlayer();
    // No owner means no account to look attachments up for, which counts as success with nothing
    // installed. Only a missing definition gives false.
    if (!owner)
        return true;
    std::vector<int32_t> attachmentIDs;
    definition->getLeagueAttachments(attachmentIDs, getGame()->getLeagueID(), owner->getAccountID());
    for (int32_t actionID : attachmentIDs) {
        if (Action* action = ActionDB::instance().getAction(actionID))
            installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
    return true;
}

void Card::inheritActionsFrom(Card* card)
{
    std::vector<Archetype*>& inherited = mActionArchetypes[5];
    Archetype* definition = card->getInstanceData();
    // Inheritance is tracked by definition, not by card, so a second card with the same definition
    // adds nothing.
    if (std::find(inherited.begin(), inherited.end(), definition) != inherited.end())
        return;
    inherited.push_back(definition);
    ActionList actions;
    card->getActions(actions);
    for (Action* action : actions) {
        // Each action is installed on the card and on the game with the same arguments.
        // uninstallInheritedActions has to repeat them exactly to find the records again.
        installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        getGame()->installAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
}

void Card::removeInheritedActions()
{
    std::vector<Archetype*> inherited;
    // Swapping empties the stored list before anything is uninstalled, so isInheritedAction
    // already answers false during the removal and the loop runs over a list nobody else can
    // change.
    inherited.swap(mActionArchetypes[5]);
    for (Archetype* definition : inherited) {
        // A card without definition left nothing to take back by definition.
        if (definition)
            uninstallInheritedActions(definition);
    }
}

void Card::uninstallInheritedActions(Archetype* definition)
{
    ActionList actions;
    definition->getActions(actions);
    for (Action* action : actions) {
        removeInstalledAction(action->getEvent(), action->getPhase(), this, action, getElementID());
        getGame()->removeInstalledAction(action->getEvent(), action->getPhase(), this, action, getElementID());
    }
}

void Card::collectTargetingActions(Action* action, ActionList& actions)
{
    // The action itself comes first, so its own target rules are applied before borrowed ones.
    actions.push_back(action);
    // For a play action the kind 2 archetypes borrowed by the card add their rules. Other actions
    // bring the ones they inherit themselves.
    if (isPlayAction(action))
        addExtraActions(actions, 2);
    else
        action->appendInheritedPlayActions(actions, 2);
}
