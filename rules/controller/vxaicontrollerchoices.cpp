/*
 * Answers the choices the game puts to the AI seat. Tech colours and power-play options are given
 * weights and drawn through chooseWeighted, where the colours' weights come from the cards in hand
 * and deck that the seat lacks tech for. answerChoice looks at the current state of the turn and
 * answers a repeated target choice or a pick list, taking the best worth by the same target
 * evaluations that the card play uses. getTechLevels and getStrategicValue serve both kinds of
 * decision and the card play too.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/hverror.h"
#include "common/game/pileplayarea.h"
#include "common/game/gameturn.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/gettargetstate.h"
#include "common/state/multiactionstate.h"
#include "common/state/pickliststate.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace VXAIValueKeys;

namespace {

constexpr int32_t kLifeColour = 20002;
constexpr int32_t kMindColour = 20003;
constexpr int32_t kCyberColour = 20004;
constexpr int32_t kEntropyColour = 20005;
constexpr int32_t kOrderColour = 20006;
// The order in which the colours are weighed and traced; the weights and
// offered flags of techChoiceWeights keep it too.
constexpr std::array<int32_t, 5> kColourOrder = {kOrderColour, kMindColour, kLifeColour, kCyberColour,
                                                 kEntropyColour};

// The voting phase's numbers of the power-play options: 0 is Broker Peace
// while the galaxy is at war, else Declare War.
constexpr int32_t kWarOption = 0;
// Options 1 to 4 are consecutive, and both powerPlayName and the tracing loop in
// getPowerPlayOptionChoice depend on that.
constexpr int32_t kHireAssassinOption = 1;
constexpr int32_t kSweepingChangesOption = 2;
constexpr int32_t kCouncilInterventionOption = 4;
// Buy Order, Mind, Life, Cyber and Entropy, in the colour order.
constexpr int32_t kBuyOrderOption = 10;

constexpr int32_t kClassKey = 105;
constexpr int32_t kCitizenClass = 20027;
constexpr int32_t kHeroClass = 20028;
// The destiny margin used twice in getPowerPlayOptionChoice: for brokering peace at once and for
// considering the Buy options.
constexpr int32_t kDestinyLead = 27;

bool offers(const IntegerList& items, int32_t item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The printed name of a voting-phase option.
std::string powerPlayName(int32_t option, bool atWar)
{
    // The printed names have their own numbering: the war option is 1 at war and 2 otherwise,
    // options 1 to 4 become 3 to 6, and 10 to 14 become 7 to 11. Other options are looked up as
    // -1.
    if (option == kWarOption)
        return aiPowerPlayOptionName(atWar ? 1 : 2);
    if (option >= kHireAssassinOption && option <= kCouncilInterventionOption)
        return aiPowerPlayOptionName(option + 2);
    if (option >= kBuyOrderOption && option < kBuyOrderOption + 5)
        return aiPowerPlayOptionName(option - kBuyOrderOption + 7);
    return aiPowerPlayOptionName(-1);
}

// The first play action's five costs, in the colour order.
std::array<int32_t, 5> cardCosts(VXCard* card)
{
    ActionList plays;
    card->getPlayActions(plays, 1);
    // A card without a play action costs nothing here, so it adds no weight to any colour.
    if (plays.empty() || !plays.front())
        return {0, 0, 0, 0, 0};
    int32_t life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
    card->getTechCosts(life, mind, cyber, entropy, order, plays.front(), nullptr);
    // getTechCosts fills life, mind, cyber, entropy, order, and this puts them into the order of
    // kColourOrder. If the two orders drifted apart, weights would go to the wrong colours.
    return {order, mind, life, cyber, entropy};
}

// The pile's cards the seat knows: on a client the cards of its deck stand
// there without their definitions until they are drawn.
std::vector<VXCard*> pileCards(PilePlayArea* pile)
{
    std::vector<VXCard*> cards;
    if (!pile)
        return cards;
    CardList contained;
    pile->collectContainedCards(contained);
    for (Card* card : contained)
        if (auto* gameCard = dynamic_cast<VXCard*>(card); gameCard && gameCard->getInstanceData())
            cards.push_back(gameCard);
    return cards;
}

// Cuts towards zero, so 12.9 becomes 12 and -12.9 becomes -12.
int32_t truncated(double value)
{
    return static_cast<int32_t>(std::trunc(value));
}

// Reads the destiny from the player's holder card and counts a player without one as 0.
int32_t holderDestiny(Player* player)
{
    Card* holder = player->getHolderCard();
    return holder ? holder->getAttributeValue(VXCard::kDestinyKey, nullptr) : 0;
}

} // namespace

// The map holds all five colours, keyed by the colour IDs that the card play looks up in
// affordable.
IntIntMap VXAIController::getTechLevels(bool trace)
{
    auto* player = dynamic_cast<VXPlayer*>(mGame->getPlayer(mPlayerID));
    hv_assert(player);
    int32_t life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
    player->getTechValues(life, mind, cyber, entropy, order);
    // Callers that ask repeatedly, such as chooseCardsToPlay, pass false to keep the log short.
    if (trace) {
        aiLog("my Order tech = %d", order);
        aiLog("my Mind tech = %d", mind);
        aiLog("my Life tech = %d", life);
        aiLog("my Cyber tech = %d", cyber);
        aiLog("my Entropy tech = %d", entropy);
    }
    return {{kLifeColour, life}, {kMindColour, mind}, {kCyberColour, cyber}, {kEntropyColour, entropy},
            {kOrderColour, order}};
}

int32_t VXAIController::getStrategicValue(int32_t elementID) const
{
    return getMapEntry(kStrategicPlanetaryValuesKey, elementID);
}

// Adds to weights without clearing them, so callers start from zeros. Colours that are not offered
// get nothing, and without a play area all weights stay as they were.
void VXAIController::techChoiceWeights(const std::array<bool, 5>& offered, std::array<int32_t, 5>& weights)
{
    IntIntMap levels = getTechLevels(true);
    PlayerPlayArea* area = mGame->getPlayer(mPlayerID)->getPlayArea();
    if (!area)
        return;
    const auto weigh = [&](PilePlayArea* pile, int32_t missing, int32_t alone) {
        for (VXCard* card : pileCards(pile)) {
            const std::array<int32_t, 5> costs = cardCosts(card);
            std::array<bool, 5> lacking = {};
            int32_t lackingCount = 0;
            for (size_t colour = 0; colour < kColourOrder.size(); ++colour) {
                // Every colour is checked, offered or not, because the count below must show
                // whether one colour alone would make the card playable. By how much the level
                // falls short plays no part.
                lacking[colour] = levels[kColourOrder[colour]] < costs[colour];
                lackingCount += lacking[colour] ? 1 : 0;
            }
            // With Order 1 and Mind 2, a hand card costing Order 3 and Mind 2 lacks Order alone
            // and adds 20 to it. If it cost Mind 3 as well, Order and Mind would get 10 each. When
            // one of two lacking colours is not offered, the other still gets just 10.
            for (size_t colour = 0; lackingCount > 0 && colour < kColourOrder.size(); ++colour)
                if (offered[colour] && lacking[colour])
                    weights[colour] += lackingCount == 1 ? alone : missing;
        }
    };
    // A card in hand counts five times as much as one still in the deck.
    weigh(area->getHand(), 10, 20);
    weigh(area->getDrawDeck(), 2, 4);
}

int32_t VXAIController::getBreakThroughChoice(const IntegerList& items)
{
    aiLog("getBreakThroughChoice");
    // A breakthrough is weighed exactly like an artifact, by the same tech needs.
    return getArtifactChoice(items);
}

int32_t VXAIController::getArtifactChoice(const IntegerList& items)
{
    aiLog("getArtifactChoice");
    // Returning here also guarantees that items.front() below has an item to read.
    if (items.empty())
        return 0;
    std::array<bool, 5> offered = {};
    for (size_t colour = 0; colour < kColourOrder.size(); ++colour)
        offered[colour] = offers(items, kColourOrder[colour]);
    std::array<int32_t, 5> weights = {0, 0, 0, 0, 0};
    techChoiceWeights(offered, weights);
    IntIntMap tickets;
    for (size_t colour = 0; colour < kColourOrder.size(); ++colour) {
        const std::string name = aiTechColourName(kColourOrder[colour]);
        aiLog("[tech choice] %s Weight = %d", name.c_str(), weights[colour]);
        // A colour no known card needs stays out of the draw. If that holds for all offered
        // colours, tickets is empty and the first item is taken.
        if (weights[colour] > 0)
            addWeightedChoice(kColourOrder[colour], weights[colour], tickets);
    }
    if (tickets.empty()) {
        aiLog("AI chooses the first tech option");
        return items.front();
    }
    const int32_t chosen = chooseWeighted(tickets);
    aiLog("[tech choice] AI chooses %s tech", aiTechColourName(chosen).c_str());
    return chosen;
}

// Collects destiny, citizens and enemy heroes, turns them into weights for the offered options and
// draws one. Items must not be empty, since the fallback reads the first one.
int32_t VXAIController::getPowerPlayOptionChoice(const IntegerList& items)
{
    aiLog("getPowerPlayOptionChoice");
    VXCard* galaxy = mGame->getGalaxy();
    // Without a galaxy card the game counts as being at peace. Since option 0 has two meanings, at
    // most one of the two flags below is true.
    const bool atWar = galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, nullptr) == 1;
    const bool brokerPeace = atWar && offers(items, kWarOption);
    const bool declareWar = !atWar && offers(items, kWarOption);

    // The extreme start values settle the case of no other player: the peace shortcut cannot fire
    // with ordinary destiny values, and the Buy options stay open.
    int32_t destiny = 0, smallestOther = 999999, largestOther = -99999;
    for (Player* player : mGame->getPlayers()) {
        if (!player || mGame->isNeutralOrAbsent(player->getPlayerID()))
            continue;
        const int32_t playerDestiny = holderDestiny(player);
        if (player->getPlayerID() == mPlayerID) {
            destiny = playerDestiny;
            continue;
        }
        smallestOther = std::min(smallestOther, playerDestiny);
        largestOther = std::max(largestOther, playerDestiny);
    }
    // A large enough lead over the weakest other player skips the draw. With destiny 40 and a
    // smallest other of 13, 40 - 27 = 13 meets the limit and peace is chosen at once.
    if (brokerPeace && destiny - kDestinyLead >= smallestOther)
        return kWarOption;

    std::map<int32_t, int32_t> citizens;
    int32_t mostOtherCitizens = 0, assassinWeight = 0;
    for (VXCard* card : getCardsInPlay()) {
        const int32_t controller = card->getControllerPlayerID();
        if (controller == 0 || mGame->isNeutralOrAbsent(controller))
            continue;
        const int32_t unitClass = card->getAttributeValue(kClassKey, nullptr);
        if (unitClass == kCitizenClass) {
            // The increment has to stand first in the condition, because the seat's own citizens
            // are counted by it too. A count grows by one at a time, so raising the maximum by one
            // when it is passed keeps it exact.
            if (++citizens[controller] > mostOtherCitizens && controller != mPlayerID)
                ++mostOtherCitizens;
        } else if (unitClass == kHeroClass && controller != mPlayerID) {
            VXCard* location = card->getLocationCard();
            if (!location)
                continue;
            // A hero in a travel group is valued by its destination, as placeOf does in the card
            // play.
            const int32_t placeID = location->isCardType(VXCard::kTravelGroupType)
                                        ? location->getAttributeValue(VXCard::kDestinationKey, nullptr)
                                        : location->getElementID();
            // The best single hero sets the weight; heroes are not added up. A strategic value of
            // 30, influence 2 and leadership 1 give 10 + 10 + 15 = 35.
            assassinWeight = std::max(assassinWeight,
                                      getStrategicValue(placeID) / 3
                                          + card->getAttributeValue(VXCard::kInfluenceKey, nullptr) * 5
                                          + card->getAttributeValue(VXCard::kLeadershipKey, nullptr) * 15);
        }
    }
    const double militaryRatio = getFloatValue(kMilitaryRatioKey);
    const int32_t ownCitizens = citizens[mPlayerID];
    // Compares the strongest other player's citizens with the seat's own, capped at 2: 3 against 2
    // gives 1.5, 5 against 2 gives 2. Having no citizens counts as 2 and avoids dividing by zero.
    const double citizenRatio =
        ownCitizens > 0 ? std::min(2.0, static_cast<double>(mostOtherCitizens) / ownCitizens) : 2.0;

    IntIntMap tickets;
    // Weights of 0 or less are dropped without a trace and stay out of the draw.
    const auto weighWar = [&](const char* name, int32_t weight) {
        if (weight <= 0)
            return;
        aiLog("[power play option] %s Weight = %d", name, weight);
        addWeightedChoice(kWarOption, weight, tickets);
    };
    // Ratios below 1 speak for peace: military 0.75 and citizens 0.5 give 50 + 50 = 100. A ratio
    // above 1 makes its part negative and can cancel the other.
    if (brokerPeace)
        weighWar("Broker Peace", truncated((1 - militaryRatio) * 200) + truncated((1 - citizenRatio) * 100));
    // The mirror of the peace weight: military 1.5 and citizens 1.25 give 100 + 25 = 125, while
    // citizens at 0.5 would leave 100 - 50 = 50.
    if (declareWar)
        weighWar("Declare War", truncated((militaryRatio - 1) * 200) + truncated((citizenRatio - 1) * 100));
    if (offers(items, kHireAssassinOption)) {
        aiLog("[power play option] Hire Assassin Weight = %d", assassinWeight);
        if (assassinWeight > 0)
            addWeightedChoice(kHireAssassinOption, assassinWeight, tickets);
    }
    // These options are traced but get no ticket, so one of them can be returned only as the first
    // item when nothing else has weight.
    for (int32_t option = kSweepingChangesOption; option <= kCouncilInterventionOption; ++option)
        if (offers(items, option))
            aiLog("[power play option] %s Weight = 0", powerPlayName(option, atWar).c_str());
    // Buying tech is considered while no other player leads by 27 or more. With a largest other of
    // 50, destiny 24 passes (23 < 24) and destiny 23 does not.
    if (largestOther - kDestinyLead < destiny) {
        std::array<bool, 5> offered = {};
        for (size_t colour = 0; colour < offered.size(); ++colour)
            offered[colour] = offers(items, kBuyOrderOption + static_cast<int32_t>(colour));
        std::array<int32_t, 5> weights = {0, 0, 0, 0, 0};
        techChoiceWeights(offered, weights);
        for (size_t colour = 0; colour < weights.size(); ++colour) {
            // The colour's position is the offset from the first Buy option, so Order is 10 and
            // Entropy is 14.
            const int32_t option = kBuyOrderOption + static_cast<int32_t>(colour);
            aiLog("[power play option] %s Weight = %d", powerPlayName(option, atWar).c_str(), weights[colour]);
            if (weights[colour] > 0)
                addWeightedChoice(option, weights[colour], tickets);
        }
    }
    if (tickets.empty())
        return items.at(0);
    const int32_t chosen = chooseWeighted(tickets);
    aiLog("[power play option] Choose %s", powerPlayName(chosen, atWar).c_str());
    return chosen;
}

// A card's choices

bool VXAIController::answerChoice()
{
    // Returns false when there is nothing for this seat to answer; otherwise it returns what the
    // game's input call reports.
    if (!mGame || mGame->isGameOver() || !mGame->getCurrentTurn())
        return false;
    markDraws();
    recallStrategy();
    // With no machine or state the pointers stay null, the casts yield null as well, and the
    // method falls through to false.
    StateMachine* machine = mGame->getCurrentTurn()->findCurrentStateMachine();
    StateMachineState* state = machine ? machine->getCurrentState() : nullptr;
    auto* choice = dynamic_cast<GetTargetState*>(state);
    // A target choice is answered here when the state before it is a multi-action of this seat.
    // That earlier state also knows the played card, whose evaluation kind is needed to value the
    // targets.
    auto* repeated = choice ? dynamic_cast<MultiActionState*>(choice->getPreviousState()) : nullptr;
    if (repeated && repeated->getPlayerID() == mPlayerID) {
        auto* card = dynamic_cast<VXCard*>(mGame->getPlayElement(repeated->getPlayedCardElementID()));
        const int32_t target = getEffectTargetChoice(card, choice->getValidTargetsList());
        // 0 means no remaining target is worth more than 0, so the repetition is ended instead of
        // picking a harmful one.
        if (target == 0) {
            aiLog("[effect target] AI is done");
            // The choice's own Done, which a client's choice sends on to
            // the authority itself; the button's text names no Done there.
            return asInput([&] { return mGame->buttonPressed(mPlayerID, kDoneButton, false); });
        }
        aiLog("[effect target] AI chooses %d (%s)", target, aiCardNameForLog(mGame, target).c_str());
        // The selection goes to the game's own entry point, as the board's
        // card play in a standalone match does: the controller's override
        // only informs the tutorial seat.
        return asInput([&] { return mGame->Game::cardSelected(mPlayerID, target, false, false); });
    }
    // Reached when the state is not a repeated target choice of this seat; a list meant for
    // another player is left alone.
    auto* pickList = dynamic_cast<PickListState*>(state);
    if (!pickList || pickList->getPickPlayerID() != mPlayerID)
        return false;
    const std::vector<std::string> picks = getPickListChoice(*pickList);
    // The joined text is for the log; the picks themselves are sent as separate strings.
    std::string picked;
    for (const std::string& pick : picks)
        picked += (picked.empty() ? "" : ", ") + pick;
    aiLog("[pick list] AI picks %s", picked.c_str());
    return asInput([&] { return pickList->receiveList(mPlayerID, picks); });
}

// Ranks the offered values by pickWorth and takes as many as have a positive worth, within the
// bounds of the list.
std::vector<std::string> VXAIController::getPickListChoice(const PickListState& pickList)
{
    const std::vector<std::string>& offered = pickList.getValues();
    // Worth -> offered position, the earlier of equal worths first.
    std::multimap<int32_t, size_t, std::greater<>> ranked;
    for (size_t position = 0; position < offered.size(); ++position) {
        ValueData value;
        // The value must have the property's own type for the comparison in pickWorth, though the
        // list offers everything as text.
        if (pickList.isValueInt())
            value.setInteger(std::atoi(offered[position].c_str()));
        else
            value.setString(offered[position]);
        const int32_t worth = pickWorth(pickList.getPropertyKey(), value);
        aiLog("[pick list] %s Worth = %d", offered[position].c_str(), worth);
        ranked.emplace(worth, position);
    }
    const auto worthy = static_cast<int32_t>(
        std::count_if(ranked.begin(), ranked.end(), [](const auto& entry) { return entry.first > 0; }));
    // With bounds 1 and 3, no worthy value still gives 1 pick and five give 3. The lower bound
    // must not exceed the upper one, as std::clamp requires.
    const int32_t wanted = std::clamp(worthy, pickList.getLowerBound(), pickList.getUpperBound());
    std::vector<std::string> picks;
    // Ends early if the offer runs out, so fewer than the wanted number can be returned.
    for (const auto& [worth, position] : ranked) {
        if (static_cast<int32_t>(picks.size()) >= wanted)
            break;
        picks.push_back(offered[position]);
    }
    return picks;
}

// Values a pick by the units in play that have this property value: those of enemies count for it,
// the seat's own against it.
int32_t VXAIController::pickWorth(int32_t propertyKey, const ValueData& value)
{
    CardList inPlay;
    for (VXCard* card : getCardsInPlay()) {
        // Cards that are not units, and units without a location card, are left out of the search.
        if (card->isCardType(VXCard::kEntityType) && card->getLocationCard())
            inPlay.push_back(card);
    }
    EvaluationEnvironment environment;
    environment.setGame(mGame);
    environment.setPlayer(mGame->getPlayer(mPlayerID));
    CardList matching;
    mGame->findCardsWithProperty(inPlay, propertyKey, value, matching, &environment);
    int32_t worth = 0;
    for (Card* card : matching) {
        auto* unit = static_cast<VXCard*>(card);
        // The -1 that marks a wrong controller is raised to 0, so a unit counts on one side at
        // most. Enemy units worth 110 and 60 and an own unit worth 50 give 120. An own unit with a
        // negative worth adds nothing in favour of the pick.
        worth += std::max(0, evaluateEnemyTarget(unit)) - std::max(0, evaluateOwnTarget(unit));
    }
    return worth;
}
