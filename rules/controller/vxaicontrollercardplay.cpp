/*
 * Chooses which hand cards the AI seat plays, on which targets, and orders them. cardPlay drops
 * cards whose costs exceed the tech levels, asks bestCardTarget for the worthiest legal target of
 * the others, ranks the cards by that worth, lets chooseCardsToPlay find a set that can be paid
 * for together, and passes the set to queueCardPlay. The evaluate methods score one target for one
 * evaluation kind, with evaluateCardTarget as the switch between them; a score of 0 or less means
 * the target is not chosen. getEffectTargetChoice applies the same scores to a choice made while a
 * card takes effect.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"

#include <array>
#include <map>

namespace {

// Card data of the hand cards.
constexpr int32_t kEvaluationKindKey = 20803;
// Read for cards of the special kind alone; for other kinds the rule set ID passed along is 0.
constexpr int32_t kSpecialRuleSetKey = 20804;
// Read from the candidate target, not from the card being played; a value other than 0 rules the
// candidate out before its play check.
constexpr int32_t kNeverTargetedKey = 20806;
// Added to worths that are already positive, so it cannot make a rejected target acceptable.
constexpr int32_t kWorthBonusKey = 20807;

// Values of kEvaluationKindKey, each leading to its own branch in evaluateCardTarget.
constexpr int32_t kOwnTargetKind = 20001;
constexpr int32_t kEnemyTargetKind = 20002;
constexpr int32_t kModifiedTargetKind = 20003;
constexpr int32_t kDeployKind = 20004;
constexpr int32_t kSpecialKind = 20005;
constexpr int32_t kNeutralTargetKind = 20007;
constexpr int32_t kEnemyElseNeutralKind = 20008;

// The tech colours in the order of a card's costs: life, mind, cyber,
// entropy, order.
constexpr std::array<int32_t, 5> kCostColours = {20002, 20003, 20004, 20005, 20006};

using TechCosts = std::array<int32_t, 5>;

// Whether targets are valued for cards of the evaluation kind; a card of
// any other kind is worth nothing on every target.
bool isValuedKind(int32_t kind)
{
    // Keep this list in step with the switch in evaluateCardTarget. A kind added there but not
    // here would still get no target from the hand, because bestCardTarget returns before it
    // scores anything.
    switch (kind) {
    case kOwnTargetKind:
    case kEnemyTargetKind:
    case kModifiedTargetKind:
    case kDeployKind:
    case kSpecialKind:
    case kNeutralTargetKind:
    case kEnemyElseNeutralKind:
        return true;
    default:
        return false;
    }
}

TechCosts playCosts(VXCard* card)
{
    // The slots are filled in the order of kCostColours, which affordable and chooseCardsToPlay
    // rely on when they pair a cost with a level. The default action is priced because
    // queueCardPlay orders that same action.
    TechCosts costs{};
    card->getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], card->getDefaultAction(), nullptr);
    return costs;
}

bool affordable(const IntIntMap& levels, const TechCosts& costs)
{
    // Every colour must cover its own cost, and a surplus in one does not pay for another. A level
    // equal to the cost is enough: level 3 pays cost 3, level 2 does not. A colour absent from the
    // map counts as level 0.
    for (size_t colour = 0; colour < kCostColours.size(); ++colour) {
        const auto level = levels.find(kCostColours[colour]);
        if ((level == levels.end() ? 0 : level->second) < costs[colour])
            return false;
    }
    return true;
}

bool isBoardWide(VXCard* target)
{
    // These targets have no place or node attributes to score, so the evaluators give them flat
    // worths.
    return target->isCardType(VXCard::kGalaxyType) || target->isCardType(VXCard::kPlayerCardType);
}

// The element id of the unit's node, or the destination of its travel
// group; 0 without a location card.
int32_t placeOf(VXCard* unit)
{
    VXCard* location = unit->getLocationCard();
    if (!location)
        return 0;
    // A unit under way is valued by where it is going, since the travel group itself has no place
    // value of its own here.
    if (location->isCardType(VXCard::kTravelGroupType))
        return location->getIntegerProperty(VXCard::kDestinationKey);
    return location->getElementID();
}

// Holds the seat's tech values while its cards' targets are checked: each
// check would count them again.
class TechValuesHold
{
public:
    // A null seat is accepted and makes the object do nothing, because cardPlay passes the result
    // of a dynamic_cast.
    explicit TechValuesHold(VXPlayer* seat) : mSeat(seat)
    {
        if (mSeat)
            mSeat->holdTechValues(true);
    }
    ~TechValuesHold()
    {
        // Releasing in the destructor covers each way out of cardPlay, including the return when
        // no card was recorded.
        if (mSeat)
            mSeat->holdTechValues(false);
    }
    // A copy would release the hold when it is destroyed, while the first object still counts on
    // it.
    TechValuesHold(const TechValuesHold&) = delete;
    TechValuesHold& operator=(const TechValuesHold&) = delete;

private:
    VXPlayer* mSeat;
};

} // namespace

// Works in two passes: first each card is judged alone against the full tech levels, then
// chooseCardsToPlay settles which of the remaining cards can share those levels.
void VXAIController::cardPlay()
{
    aiLog("[cardplay] cardPlay");
    Player* player = mGame->getPlayer(mPlayerID);
    hv_assert(player);
    PlayerPlayArea* area = player->getPlayArea();
    PilePlayArea* hand = area ? area->getHand() : nullptr;
    if (!hand)
        return;
    CardList handCards;
    hand->collectContainedCards(handCards);
    aiLog("[cardplay] hand size = %d", static_cast<int32_t>(handCards.size()));
    if (handCards.empty())
        return;

    // Levels and candidates are fetched once and reused for the whole hand, as no order is given
    // until the loop is over.
    const IntIntMap levels = getTechLevels(true);
    const std::vector<VXCard*> candidates = getCardsInPlay();
    EvaluationEnvironment environment;
    environment.setGame(mGame);
    environment.setPlayer(player);
    // Equal worths keep the order they were recorded in.
    std::multimap<int32_t, VXCard*> recorded;
    // Maps a card's element ID to its target's element ID. It is filled together with recorded, so
    // each later lookup for a recorded card finds an entry.
    std::map<int32_t, int32_t> bestTargets;
    // Lives until the method returns, so the level queries in chooseCardsToPlay fall under the
    // hold as well.
    const TechValuesHold hold(dynamic_cast<VXPlayer*>(player));
    for (Card* handCard : handCards) {
        auto* card = dynamic_cast<VXCard*>(handCard);
        if (!card)
            continue;
        aiLog("[cardplay] considering %d (%s)...", card->getElementID(),
              aiCardNameForLog(mGame, card->getElementID()).c_str());
        // This just logs. The card goes on, but evaluateSpecial answers -1 for a rule set ID below
        // 1, so it ends up without a target.
        if (card->getIntegerProperty(kEvaluationKindKey) == kSpecialKind
            && card->getIntegerProperty(kSpecialRuleSetKey) < 1)
            aiLog("[cardplay] ERROR: Invalid special evaluation argTree value for %s",
                  aiCardNameForLog(mGame, card->getElementID()).c_str());
        // Comes before the target search because that search runs a play check per candidate.
        if (!affordable(levels, playCosts(card))) {
            aiLog("[cardplay] ...not enough tech");
            continue;
        }
        int32_t worth = 0;
        VXCard* target = bestCardTarget(card, candidates, environment, worth);
        if (!target) {
            aiLog("[cardplay] ...no valid or worthy targets");
            continue;
        }
        aiLog("[cardplay] ...best target is %d (%s) (worth=%d)", target->getElementID(),
              aiCardNameForLog(mGame, target->getElementID()).c_str(), worth);
        recorded.emplace(worth, card);
        bestTargets[card->getElementID()] = target->getElementID();
    }
    aiLog("[cardplay] %d cards that I can play that are worth playing", static_cast<int32_t>(recorded.size()));
    if (recorded.empty())
        return;

    std::vector<std::pair<VXCard*, int32_t>> byWorth;
    // The map ascends, so it is walked backwards to put the highest worth first. Equal worths are
    // thereby reversed: A=90, B=120, C=90 come out as B, C, A.
    for (auto entry = recorded.rbegin(); entry != recorded.rend(); ++entry) {
        const int32_t cardID = entry->second->getElementID();
        aiLog("[cardplay] want to play %s on %s (worth=%d)", aiCardNameForLog(mGame, cardID).c_str(),
              aiCardNameForLog(mGame, bestTargets[cardID]).c_str(), entry->first);
        byWorth.emplace_back(entry->second, entry->first);
    }
    for (VXCard* card : chooseCardsToPlay(byWorth))
        queueCardPlay(card, bestTargets[card->getElementID()]);
}

// Returns null with bestWorth 0 when no candidate is both playable and worth more than 0.
VXCard* VXAIController::bestCardTarget(VXCard* card, const std::vector<VXCard*>& candidates,
                                       const EvaluationEnvironment& environment, int32_t& bestWorth)
{
    const int32_t kind = card->getIntegerProperty(kEvaluationKindKey);
    const int32_t ruleSetID = kind == kSpecialKind ? card->getIntegerProperty(kSpecialRuleSetKey) : 0;
    const int32_t bonus = card->getIntegerProperty(kWorthBonusKey);
    int32_t costSum = 0;
    for (const int32_t cost : playCosts(card))
        costSum += cost;

    MTRandom random(mGame->getRandomSource(), mGame);
    VXCard* best = nullptr;
    bestWorth = 0;
    // Checking the targets of a card that is worth nothing on any of them
    // would cost a play check per card in play, and change nothing.
    if (!isValuedKind(kind))
        return nullptr;
    for (VXCard* candidate : candidates) {
        if (candidate->getIntegerProperty(kNeverTargetedKey) != 0)
            continue;
        // Every candidate gets a fresh copy of the shared environment, so nothing set for one
        // check carries over to the next.
        EvaluationEnvironment check;
        check.copyFrom(&environment);
        check.setOriginCard(card);
        check.setTarget(candidate);
        check.setTestingPreconditions(true);
        if (!card->hasPlayableAction(&check))
            continue;
        int32_t worth = evaluateCardTarget(kind, card, candidate, ruleSetID);
        // With worth 40, costs adding up to 3 and bonus 5, the result is 40 + 30 + 5 = 75 plus the
        // random part. Costs and bonus are equal for all targets of a card, so they move the
        // card's rank against other cards; among its own positive targets only the random part can
        // change the order.
        if (worth > 0)
            worth += 10 * costSum + bonus + random.nextInt(20);
        // The strict comparison keeps the earlier candidate on a tie and shuts out worths of 0 and
        // below.
        if (worth > bestWorth) {
            bestWorth = worth;
            best = candidate;
        }
    }
    return best;
}

// Runs a greedy selection from several starting positions and keeps the one with the highest total
// worth. byWorth must be sorted by falling worth.
std::vector<VXCard*> VXAIController::chooseCardsToPlay(const std::vector<std::pair<VXCard*, int32_t>>& byWorth)
{
    // The starts cover the upper half of the ranking: 1 card gives 1 start, 4 cards give 3. An
    // empty list gives one start that takes nothing.
    const size_t starts = byWorth.size() / 2 + 1;
    std::vector<VXCard*> chosen;
    int32_t bestSum = 0;
    // A later start leaves out the top cards, which helps when one dear card blocks several
    // cheaper ones. With level 4 in one colour and cards worth 100 (cost 4), 70 (cost 2) and 60
    // (cost 2), start 0 totals 100 but start 1 totals 130 and wins.
    for (size_t start = 0; start < starts; ++start) {
        // The levels are spent during a run, so each start needs them anew; tracing is off to
        // avoid repeating the same log lines.
        IntIntMap levels = getTechLevels(false);
        std::vector<VXCard*> taken;
        int32_t sum = 0;
        for (size_t position = start; position < byWorth.size(); ++position) {
            const TechCosts costs = playCosts(byWorth[position].first);
            // The run goes on past a card it cannot pay for, since a cheaper one further down may
            // still fit.
            if (!affordable(levels, costs))
                continue;
            for (size_t colour = 0; colour < kCostColours.size(); ++colour)
                levels[kCostColours[colour]] -= costs[colour];
            sum += byWorth[position].second;
            taken.push_back(byWorth[position].first);
        }
        // On equal totals the earlier start stays, the one that had the higher-ranked cards open
        // to it.
        if (sum > bestSum) {
            bestSum = sum;
            chosen = std::move(taken);
        }
    }
    return chosen;
}

void VXAIController::queueCardPlay(VXCard* card, int32_t targetID)
{
    const Action* action = card->getDefaultAction();
    // Without a default action or a target the card is passed over silently and the other chosen
    // cards are still ordered.
    if (!action || targetID == 0)
        return;
    const int32_t cardID = card->getElementID();
    aiLog("[cardplay] queueing %d (%s) to deploy on %d (%s)", cardID, aiCardNameForLog(mGame, cardID).c_str(),
          targetID, aiCardNameForLog(mGame, targetID).c_str());
    // The order is allocated here and handed to giveOrder; this method neither keeps nor deletes
    // it.
    auto* order = new QueuedCommand_PlayCard;
    order->setGame(mGame);
    order->setPlayerID(mPlayerID);
    order->setParameters(cardID, action->getActionID(), cardID, targetID, 0);
    giveOrder(order);
}

// Compares bare worths, without the costs, bonus and random part that bestCardTarget adds. Returns
// 0 when no candidate is worth more than 0, which answerChoice takes as being done.
int32_t VXAIController::getEffectTargetChoice(VXCard* card, const CardList& candidates)
{
    // A null card gives kind 0, for which every target scores 0, so the result is then 0.
    const int32_t kind = card ? card->getIntegerProperty(kEvaluationKindKey) : 0;
    const int32_t ruleSetID = kind == kSpecialKind ? card->getIntegerProperty(kSpecialRuleSetKey) : 0;
    int32_t best = 0;
    int32_t bestWorth = 0;
    for (Card* candidate : candidates) {
        auto* target = dynamic_cast<VXCard*>(candidate);
        if (!target)
            continue;
        const int32_t worth = evaluateCardTarget(kind, card, target, ruleSetID);
        aiLog("[effect target] %d (%s) Worth = %d", target->getElementID(),
              aiCardNameForLog(mGame, target->getElementID()).c_str(), worth);
        if (worth > bestWorth) {
            bestWorth = worth;
            best = target->getElementID();
        }
    }
    return best;
}

int32_t VXAIController::evaluateCardTarget(int32_t kind, VXCard* card, VXCard* target, int32_t ruleSetID)
{
    switch (kind) {
    case kOwnTargetKind:
        return evaluateOwnTarget(target);
    case kEnemyTargetKind:
        return evaluateEnemyTarget(target);
    case kNeutralTargetKind:
        return evaluateNeutralTarget(target);
    case kEnemyElseNeutralKind: {
        const int32_t worth = evaluateEnemyTarget(target);
        return worth == 0 ? evaluateNeutralTarget(target) : worth;
    }
    case kModifiedTargetKind:
        return evaluateModifiedTarget(target);
    case kDeployKind:
        return evaluateDeployTarget(card, target);
    case kSpecialKind:
        return evaluateSpecial(ruleSetID, card, target);
    default:
        return 0;
    }
}

// The callers' factors set how much a unit's attributes count. With place value 30, influence 2
// and leadership 1, factors 5 and 10 give 50, while the 20 and 40 used for other players' units
// give 110. Ships add their strength on top.
int32_t VXAIController::unitWorth(VXCard* unit, int32_t placeValue, int32_t influenceFactor,
                                  int32_t leadershipFactor) const
{
    int32_t worth = placeValue + influenceFactor * unit->getAttributeValue(VXCard::kInfluenceKey, nullptr)
                    + leadershipFactor * unit->getAttributeValue(VXCard::kLeadershipKey, nullptr);
    if (unit->isCardType(VXCard::kShipType))
        worth += shipStrength(unit);
    return worth;
}

// A strategic value of 40 with production 2 and culture 1 gives 40 + 60 + 30 = 130.
int32_t VXAIController::nodeWorth(VXCard* node) const
{
    return getStrategicValue(node->getElementID()) + 30 * node->getAttributeValue(VXCard::kProductionKey, nullptr)
           + 30 * node->getAttributeValue(VXCard::kCultureKey, nullptr);
}

// Sums over the modifications contained in the target, and who controls the modification decides
// the amount, not who controls the target. With -25 and 25, one own and two foreign modifications
// give 25.
int32_t VXAIController::modificationsWorth(VXCard* target, int32_t ownWorth, int32_t otherWorth) const
{
    CardList contained;
    target->collectContainedCards(contained);
    int32_t worth = 0;
    for (Card* element : contained) {
        auto* modification = dynamic_cast<VXCard*>(element);
        if (modification && modification->isCardType(VXCard::kModificationType))
            worth += modification->getControllerPlayerID() == mPlayerID ? ownWorth : otherWorth;
    }
    return worth;
}

// Answers -1 for a target the seat does not control, which keeps it apart from an own target of
// worth 0.
int32_t VXAIController::evaluateOwnTarget(VXCard* target) const
{
    if (target->getControllerPlayerID() != mPlayerID)
        return -1;
    // The unit is valued by the target of its task rather than by where it stands. Every
    // modification costs 25, whoever controls it, so a unit worth 50 with two of them drops to 0
    // and is not chosen.
    if (target->isCardType(VXCard::kEntityType))
        return unitWorth(target, getStrategicValue(target->getTaskTarget()), 5, 10)
               + modificationsWorth(target, -25, -25);
    if (target->isCardType(VXCard::kNodeType))
        return nodeWorth(target) + modificationsWorth(target, -25, -25);
    return isBoardWide(target) ? 40 : 0;
}

int32_t VXAIController::evaluateEnemyTarget(VXCard* target) const
{
    const int32_t controllerID = target->getControllerPlayerID();
    auto* controller = dynamic_cast<VXPlayer*>(mGame->getPlayer(controllerID));
    // The null test must come before the neutrality question; a target without a controlling
    // player is turned away just like an own one.
    if (controllerID == mPlayerID || !controller || controller->isNeutralPlayer())
        return -1;
    return evaluateOthersTarget(target, true);
}

int32_t VXAIController::evaluateNeutralTarget(VXCard* target) const
{
    auto* controller = dynamic_cast<VXPlayer*>(mGame->getPlayer(target->getControllerPlayerID()));
    if (!controller || !controller->isNeutralPlayer())
        return -1;
    return evaluateOthersTarget(target, false);
}

// Shared by the enemy and neutral evaluations once they have checked the controller.
// countModifications affects nodes alone: for an enemy node, own modifications on it lower the
// worth and foreign ones raise it.
int32_t VXAIController::evaluateOthersTarget(VXCard* target, bool countModifications) const
{
    if (target->isCardType(VXCard::kEntityType))
        return target->getLocationCard() ? unitWorth(target, getStrategicValue(placeOf(target)), 20, 40) : 0;
    if (target->isCardType(VXCard::kNodeType))
        return nodeWorth(target) + (countModifications ? modificationsWorth(target, -25, 25) : 0);
    return isBoardWide(target) ? 40 : 0;
}

// The modifications decide first whether the target counts at all. One own and two foreign ones
// give -50 + 60 = 10 and pass; one of each gives -20 and ends at 0, however valuable the place is.
int32_t VXAIController::evaluateModifiedTarget(VXCard* target) const
{
    const int32_t worth = modificationsWorth(target, -50, 30);
    if (worth < 1)
        return 0;
    if (target->isCardType(VXCard::kEntityType))
        return target->getLocationCard() ? worth + getStrategicValue(placeOf(target)) : 0;
    if (target->isCardType(VXCard::kNodeType))
        return worth + getStrategicValue(target->getElementID());
    return isBoardWide(target) ? worth + 30 : worth;
}

// The worth depends on the strategy and the types of card and target, not on the place, so many
// targets tie here and the random part in bestCardTarget separates them.
int32_t VXAIController::evaluateDeployTarget(VXCard* card, VXCard* target) const
{
    if (!card->isCardType(VXCard::kEntityType))
        return 0;
    const bool ship = target->isCardType(VXCard::kShipType);
    const bool leader =
        card->isCardType(VXCard::kPersonaType) && card->getAttributeValue(VXCard::kLeadershipKey, nullptr) > 0;
    // Ship target, leader, any other unit.
    std::array<int32_t, 3> worths{};
    // With any other strategy the worths stay 0 and the card finds no target.
    if (mStrategy == kMilitaryStrategy)
        worths = {80, 60, 30};
    else if (mStrategy == kDestinyStrategy)
        worths = {60, 40, 80};
    else if (mStrategy == kPoliticalStrategy)
        worths = {40, 20, 80};
    // The ship test comes first: under the military strategy a leader played on a ship scores 80,
    // not 60.
    return ship ? worths[0] : leader ? worths[1] : worths[2];
}

// Lets a rule set compute the worth, with the card as origin and the candidate as target. An ID of
// 0 or less gives -1; an unknown rule set, a failed evaluation or a result that is not an integer
// gives 0.
int32_t VXAIController::evaluateSpecial(int32_t ruleSetID, VXCard* card, VXCard* target)
{
    if (ruleSetID <= 0)
        return -1;
    RuleSetData* ruleSet = RuleSetDB::instance().getRuleSet(ruleSetID);
    if (!ruleSet)
        return 0;
    EvaluationEnvironment environment;
    environment.setPlayer(mGame->getPlayer(mPlayerID));
    environment.setGame(mGame);
    environment.setOriginCard(card);
    environment.setTarget(target);
    environment.setTestingPreconditions(true);
    environment.setWithEnterState(false);
    ValueData result;
    if (!ruleSet->evaluate(result, &environment) || !result.isIntegerValue())
        return 0;
    // The integer is passed on unscaled, so the rule set's values compete directly with the worths
    // of the other kinds.
    return result.getValueAsInteger();
}
