/*
 * Decides whether a card's action may be used, and reserves or releases the tech it costs. The
 * playability test goes through uniqueness, rule-set preconditions, costs and the use limit, and
 * stops at the first refusal, which it traces. Costs are not taken from the player's tech values
 * here: they are added to reserved values kept on the player's holder card, and the cost check
 * compares each tech value with reserved plus cost. Checking and reserving are separate calls, and
 * the reserving one does not test whether the player can afford the cost.
 */
#include "rules/game/vxcard.h"

#include "common/all/valuedata.h"
#include "common/game/game.h"
#include "common/property/actiondb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxaction.h"

#include <algorithm>
#include <array>

namespace {

// The black-hole ditch costs nothing.
constexpr int32_t kBlackHoleDitchActionID = 9000;
// Counts as no specialty, just as 0 does. One tech id in kTechs has the same number, but the two
// are not compared with each other.
constexpr int32_t kInvalidSpecialty = 20005;
constexpr int32_t kPlayActionType = 1;
constexpr int32_t kGamePlayActionType = 20001;

// The five techs in their order: the tech id of an action's cost, the
// card's attribute, the reserved value on the holder card and the name in
// the refusal.
struct Tech {
    int32_t techID;
    int32_t attributeKey;
    int32_t reservedKey;
    const char* refusal;
};

// The row order must match the argument order of getTechCosts and of the player's getTechValues,
// because the arrays are paired by index. It also decides which refusal is reported when several
// techs fall short: the first failing row wins.
constexpr std::array<Tech, 5> kTechs = {{
    {20002, VXCard::kLifeKey, VXCard::kReservedLifeKey, "life is not high enough."},
    {20003, VXCard::kMindKey, VXCard::kReservedMindKey, "mind is not high enough."},
    {20004, VXCard::kCyberKey, VXCard::kReservedCyberKey, "cyber is not high enough."},
    {20005, VXCard::kEntropyKey, VXCard::kReservedEntropyKey, "entropy is not high enough."},
    {20006, VXCard::kOrderKey, VXCard::kReservedOrderKey, "order is not high enough."},
}};

using TechValues = std::array<int32_t, 5>;

// The holder must not be null; both callers return earlier when there is none.
TechValues reservedTech(Card* holder, EvaluationEnvironment* environment)
{
    TechValues reserved{};
    for (size_t index = 0; index < kTechs.size(); ++index)
        reserved[index] = holder->getAttributeValue(kTechs[index].reservedKey, environment);
    return reserved;
}

} // namespace

// The uniqueness, designation and specialty tests apply only when the action is the very object
// that getDefaultAction returns; the card's other actions skip them.
bool VXCard::isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag)
{
    traceLine(environment, "VXCard::isValidAction %d action: %d", getElementID(), action->getActionID());
    const bool mainPlayAction = action == getDefaultAction();
    if (mainPlayAction && hasKeyword(kUniqueKeyword) && isUniqueTwinInPlay(environment)) {
        environment->trace("Card is unique and player already has one in play.");
        return false;
    }
    if (!passesPrecondition(action, environment))
        return false;
    if (mainPlayAction) {
        if (hasKeyword(kDesignationKeyword) && !passesCheckAction(kDesignationCheckActionID, environment)) {
            environment->trace("designation pre condition failed,");
            return false;
        }
        if (hasSpecialty(environment) && !passesCheckAction(kSpecialtyCheckActionID, environment)) {
            environment->trace("specialty pre condition failed,");
            return false;
        }
    }
    // With the flag set, the costs are taken as dealt with and are not compared again. A cost that
    // is among the reserved values already could otherwise count twice: life 3, with 2 reserved
    // for this action and a cost of 2, would compare 3 with 4.
    if (!environment->getBool(kCostsPaidEnvironmentKey) && !checkCosts(action, environment)) {
        environment->trace("Card failed costs check!");
        return false;
    }
    return withinUseLimit(action, environment);
}

// Answers for the default action only. That action is left as the environment's current one
// afterwards.
bool VXCard::hasPlayableAction(EvaluationEnvironment* environment)
{
    Action* action = getDefaultAction();
    if (!action)
        return false;
    environment->setCurrentAction(action);
    return isActionPlayable(action, environment, true);
}

// A twin has the same title text and the same controller; its owner is not asked for. Player, node
// and star system cards do not count, whatever their title.
bool VXCard::isUniqueTwinInPlay(EvaluationEnvironment* environment)
{
    ValueData title;
    getProperty(kTitleKey, title);
    CardList cards;
    getGame()->collectAllCards(cards);
    for (Card* card : cards) {
        auto* twin = dynamic_cast<VXCard*>(card);
        // The card is not its own twin: counted, a unique card in play would
        // refuse its own main action, and with it its hint and its drag
        // targets.
        if (!twin || twin == this || !twin->isInPlay() || twin->isCardType(kPlayerCardType) ||
            twin->isCardType(kNodeType) || twin->isCardType(kStarSystemType))
            continue;
        ValueData twinTitle;
        if (twin->getProperty(kTitleKey, twinTitle) && twinTitle.toString() == title.toString() &&
            twin->getControllerPlayerID() == getControllerPlayerID())
            return true;
    }
    return false;
}

// Without a rule set there is no condition. Otherwise a failed evaluation or a boolean false
// refuses the action, while a result that is not a boolean lets it pass.
bool VXCard::passesPrecondition(Action* action, EvaluationEnvironment* environment)
{
    RuleSetData* precondition = action->getTargetRuleSet();
    if (!precondition)
        return true;
    ValueData result;
    const bool evaluated = precondition->evaluate(result, environment);
    if (evaluated && !(result.isBooleanValue() && !result.getValueAsBoolean()))
        return true;
    environment->trace("pre condition failed,");
    if (evaluated)
        environment->traceValue("Return value was:", result);
    return false;
}

bool VXCard::hasSpecialty(EvaluationEnvironment* environment)
{
    const int32_t specialty = getAttributeValue(kSpecialtyKey, environment);
    return specialty != 0 && specialty != kInvalidSpecialty;
}

// Filters the current targets through the rule set of a separate check action and passes if a card
// is left in the list. A check action that is not found, or has no rule set, demands nothing and
// passes.
bool VXCard::passesCheckAction(int32_t checkActionID, EvaluationEnvironment* environment)
{
    Action* check = ActionDB::instance().getAction(checkActionID);
    RuleSetData* ruleSet = check ? check->getTargetRuleSet() : nullptr;
    if (!ruleSet)
        return true;
    CardList candidates = environment->getTarget1CardList();
    if (candidates.empty() && environment->getTargetCard())
        candidates.push_back(environment->getTargetCard());
    // The target changes below go into a copy, because isActionPlayable goes on using the caller's
    // environment for the costs and the use limit.
    EvaluationEnvironment copy;
    copy.copyFrom(environment);
    copy.setTargetMissing(true);
    copy.setTarget1CardList(candidates);
    copy.setTarget2CardList(environment->getTarget2CardList());
    ruleSet->getValidTargets(candidates, &copy);
    return !candidates.empty();
}

// A getValue3 of zero switches the limit off, and so does a getValue2 of zero or less. With
// getValue2 at 2, use counts of 0 and 1 pass and a count of 2 is refused.
bool VXCard::withinUseLimit(Action* action, EvaluationEnvironment* environment)
{
    if (action->getValue3() == 0)
        return true;
    // Uses are counted per origin: an origin named in the environment replaces this card's own id.
    const int32_t origin = environment->hasKey(kOriginObjectKey) ? environment->getInt(kOriginObjectKey)
                                                                  : getElementID();
    int32_t uses = 0;
    if (!getActionUseCount(action->getActionID(), origin, uses))
        return true;
    if (action->getValue2() > 0 && uses >= action->getValue2()) {
        environment->trace("Reached the Use Limit for this action.");
        return false;
    }
    return true;
}

// Tech costs

void VXCard::getTechCosts(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order,
                          Action* action, EvaluationEnvironment* environment)
{
    // For anything but a VXAction the five outputs keep what the caller put there. Both callers in
    // this file pass zeroed arrays, so they then see no cost.
    const auto* gameAction = dynamic_cast<const VXAction*>(action);
    if (!gameAction) {
        getGame()->logMessage("coulnd't get action");
        return;
    }
    std::array<int32_t*, 5> costs = {&life, &mind, &cyber, &entropy, &order};
    for (int32_t* cost : costs)
        *cost = 0;
    if (action->isAutomatic()) {
        getGame()->logMessage("Is automatic");
        return;
    }
    // Playing the card costs what its attributes give in this environment; another action costs
    // what it carries itself for each tech id.
    const bool playAction =
        action->getActionType() == kPlayActionType || action->getActionType() == kGamePlayActionType;
    if (playAction)
        getGame()->logMessage("Action is a play action.");
    if (action->getActionID() == kBlackHoleDitchActionID) {
        getGame()->logMessage("Action is Black Hole Ditch.");
        return;
    }
    for (size_t index = 0; index < kTechs.size(); ++index)
        *costs[index] = playAction ? getAttributeValue(kTechs[index].attributeKey, environment)
                                   : gameAction->getTechCost(kTechs[index].techID);
}

bool VXCard::checkCosts(Action* action, EvaluationEnvironment* environment)
{
    traceLine(environment, "VXCard::checkCosts %d, %d", getElementID(), action->getActionID());
    if (action->isAutomatic()) {
        traceLine(environment, "Is automatic");
        return true;
    }
    if (const char* refusal = costRefusal(action, environment)) {
        traceLine(environment, "%s", refusal);
        return false;
    }
    traceLine(environment, "Passed cost validation.");
    return true;
}

// Returns null when the costs can be met. With life 5 and 3 reserved, a cost of 2 passes because 5
// is not below 5, and a cost of 3 is refused because 5 is below 6.
const char* VXCard::costRefusal(Action* action, EvaluationEnvironment* environment)
{
    auto* player = dynamic_cast<VXPlayer*>(getGame()->getPlayer(getControllerPlayerID()));
    if (!player || !player->getHolderCard())
        return "Couldn't get player.";
    TechValues values{};
    player->getTechValues(values[0], values[1], values[2], values[3], values[4]);
    const TechValues reserved = reservedTech(player->getHolderCard(), environment);
    traceLine(environment,
              "base TempTechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d, tempLife: %d, tempMind: %d, "
              "tempCyber: %d, tempEntropy: %d, tempOrder: %d",
              values[0], values[1], values[2], values[3], values[4], reserved[0], reserved[1], reserved[2],
              reserved[3], reserved[4]);
    TechValues costs{};
    getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], action, environment);
    traceLine(environment, "action TechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d", costs[0],
              costs[1], costs[2], costs[3], costs[4]);
    // A card out of play whose play is queued this turn has its costs among
    // the reserved ones already: played again, on another target, it
    // replaces that order and reserves nothing more
    // (QueuedCommand_PlayCard::validateCommand). Counted twice, they refused
    // the card's new target with a shortfall that was not there ("life is
    // not high enough." with life 2 and a cost of 2), and the drag's end
    // then withdrew the order, so that the next drag played it.
    const bool reservedAlready = !isInPlay() && isPlayAction(action) && isActionQueued(action->getActionID());
    // Even when the cost is left out, the value must still cover everything reserved, so a tech
    // value that has dropped below the reservations refuses the action.
    for (size_t index = 0; index < kTechs.size(); ++index)
        if (values[index] < reserved[index] + (reservedAlready ? 0 : costs[index]))
            return kTechs[index].refusal;
    return nullptr;
}

bool VXCard::payTechCosts(Action* action, EvaluationEnvironment* environment)
{
    traceLine(environment, "VXCard::payTechCosts %d, %d", getElementID(), action->getActionID());
    return reserveTechCosts(action, environment, 1);
}

bool VXCard::unpayTechCosts(Action* action, EvaluationEnvironment* environment)
{
    traceLine(environment, "VXCard::unpayTechCosts %d, %d", getElementID(), action->getActionID());
    return reserveTechCosts(action, environment, -1);
}

// Adds sign times the cost to each reserved value: 3 reserved and a cost of 2 give 5 on paying,
// and unpaying brings 5 back to 3. The result is not clamped, so an unpay must answer an earlier
// pay of the same costs.
bool VXCard::reserveTechCosts(Action* action, EvaluationEnvironment* environment, int32_t sign)
{
    if (action->isAutomatic()) {
        traceLine(environment, "Is automatic");
        return true;
    }
    Player* player = getGame()->getPlayer(getControllerPlayerID());
    Card* holder = player ? player->getHolderCard() : nullptr;
    if (!holder) {
        traceLine(environment, "Couldn't get player.");
        return false;
    }
    const TechValues reserved = reservedTech(holder, environment);
    traceLine(environment, "base TechValues: tempLife: %d, tempMind: %d, tempCyber: %d, tempEntropy: %d, tempOrder: %d",
              reserved[0], reserved[1], reserved[2], reserved[3], reserved[4]);
    TechValues costs{};
    getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], action, environment);
    traceLine(environment, "action TechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d", costs[0],
              costs[1], costs[2], costs[3], costs[4]);
    for (size_t index = 0; index < kTechs.size(); ++index) {
        const int32_t changed = reserved[index] + sign * costs[index];
        ValueData value;
        value.setInteger(changed);
        holder->setProperty(kTechs[index].reservedKey, value);
    }
    return true;
}
