#include "common/game/card.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"

namespace {

constexpr int32_t kCardTitleKey = 1;
constexpr int32_t kCardReplacementNameKey = 766;

} // namespace

bool Card::addCardToGameForPlayer(Game* game, int32_t playerID)
{
    setPlayerID(playerID);
    return addToGame(game);
}

bool Card::isPlayerCard() const
{
    if (getPlayerID() == 0)
        return false;
    const Player* player = getPlayer();
    return player && player->getHolderCard() == this;
}

void Card::getName(std::string& name) const
{
    if (isPlayerCard()) {
        name = getPlayer()->getName();
        return;
    }
    if (!mArchetype) {
        name = "a card";
        return;
    }
    ValueData value;
    if (getProperty(kCardReplacementNameKey, value) && value.isStringValue() && !value.getValueAsString().empty())
        name = value.getValueAsString();
    else if (getProperty(kCardTitleKey, value))
        name = value.getValueAsString();
    else
        name = "this card";
}

bool Card::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    std::string name;
    getName(name);
    getGame()->log("Card::getValidTargets %s (%d)", name.c_str(), getElementID());
    Action* currentAction = environment->getCurrentAction();
    hv_assert(currentAction);
    RuleSetData* targetRuleSet = currentAction->getTargetRuleSet();
    if (targetRuleSet && !targetRuleSet->getValidTargets(targets, environment)) {
        getGame()->log("get Valid Targets failed in card.getvalidtargets");
        return false;
    }
    return true;
}

bool Card::getCardActionCosts(Action* action, EvaluationEnvironment* environment)
{
    RuleSetData* costRuleSet = action->getCostRuleSet();
    if (!costRuleSet)
        return true;
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    environment->setCurrentEvaluationState(kEvaluatingCosts);
    environment->setCurrentAction(action);
    ValueData result;
    const bool evaluated = costRuleSet->evaluate(result, environment);
    environment->setCurrentEvaluationState(evaluationState);
    if (!evaluated) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts");
        return false;
    }
    if (result.isBooleanValue() && !result.getValueAsBoolean()) {
        getGame()->logMessage("cost evaluate failed in card.getCardActionCosts2");
        return false;
    }
    return true;
}

bool Card::checkCommandPreconditions(EvaluationEnvironment* environment, const CommandObjectList& commands)
{
    for (CommandObject* command : commands) {
        if (!command->checkPreconditions(environment))
            return false;
    }
    return true;
}
