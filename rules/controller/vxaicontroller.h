#pragma once

#include "common/all/hasproperties.h"
#include "common/all/valuedata.h"
#include "common/game/cardlist.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Card;
class EvaluationEnvironment;
class Game;
class PickListState;
class PlayElement;
class VXCard;
class QueuedCommand;
class VXFleet;
class VXGame;
class VXLaneGraph;

enum eAIStrategy : int32_t {
    kInvalidStrategy = 0,
    kMilitaryStrategy = 1,
    kDestinyStrategy = 2,
    kPoliticalStrategy = 3,
};

enum eAISubStrategy : int32_t {
    kInvalidSubStrategy = 0,
    kOffensiveMilitarySubStrategy = 1,
    kDefensiveMilitarySubStrategy = 2,
    kOffensiveDestinySubStrategy = 3,
    kMaintanenceDestinySubStrategy = 4,
};

enum eAITaskType : int32_t {
    kVexhallTask = 20000,
    kControlTask = 20001,
    kTransportTask = 20002,
    kReinforcementTask = 20003,
    kGarrisonTask = 20004,
};

// The printed names of the computer opponent's enumerations, for its trace.
std::string aiStrategyName(int32_t strategy);
std::string aiSubStrategyName(int32_t subStrategy);
std::string aiTaskTypeName(int32_t taskType);
std::string aiTechColourName(int32_t colour);
std::string aiPowerPlayOptionName(int32_t option);
std::string aiBuildChoiceName(int32_t choice);
// The card's name while the game's seat traces, else empty.
std::string aiCardNameForLog(VXGame* game, int32_t elementID);
// "((name, value) ...)" in ascending key order, "?" for an element that is
// no card.
std::string aiDescribeValueMap(VXGame* game, const IntIntMap& values);

// The computer opponent of a match: it gives the orders and the choices of
// the game's computer seat, only through the game's player entry points.
// The match creates it, binds it to itself and owns it. Its property set is
// its value store: tuning values and the results of each turn's
// assessment, reals times 100.
class VXAIController : public HasProperties
{
public:
    // The tuning record in the store of "data/ai".
    static constexpr const char* kValuesRecordName = "ai-values";
    // The done button of the planning phase and the council vote.
    static constexpr int32_t kDoneButton = 1;

    VXAIController();
    ~VXAIController() override;

    VXGame* getGame() const { return mGame; }
    void setGame(VXGame* game) { mGame = game; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    // Mode 0 is passive; any other plays. The first switch to 1 loads the
    // tuning values.
    void setAIMode(int32_t mode);
    int32_t getAIMode() const { return mMode; }
    int32_t getStrategy() const { return mStrategy; }
    int32_t getSubStrategy() const { return mSubStrategy; }

    // The "hv_ai" trace; nothing in the client switches it on.
    bool isLogging() const { return mLogging; }
    void setLogging(bool logging) { mLogging = logging; }
    void aiLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The seat's planning turn: the pre-planning once a turn, then Done.
    void doPlanningPhase();
    // Answers a list choice; an empty list is logged and answered with 0,
    // no item of it being read.
    void doListSelected(int32_t listKey, const IntegerList& items);
    // Answers the choice on top of the match's states when it waits for
    // this seat: a card's pick list gets the picks whose cards are worth
    // most to hit; the target choice of a card's repeated effect the target
    // the card is worth most on, or Done when none is worth it. False when
    // nothing waits for the seat or the match refused the answer.
    bool answerChoice();
    // Whether the seat plays on a client of an online match, whose inputs
    // of the seat's own travel to the authority.
    bool isClientSeat() const;
    // The seat's order, owned from here on: the authority takes it as the
    // seat's input; a client queues it as well and sends a copy to the
    // authority, as it does with the user's orders.
    void giveOrder(QueuedCommand* order);
    // Done of the planning turn or the vote, pressed as the seat's user
    // presses it; whether the match took it.
    bool pressDone();

    // Places the seat's voters and presses Done; without a Vexhall system
    // it does neither.
    void doVoterDrag();
    void dragVoter(int32_t category, int32_t voterID);
    // Drags movable voters (voter id -> votes) into the category until the
    // need is met: the largest that fit first, then the smallest. Each
    // dragged voter leaves the map. The votes placed.
    int32_t placeVoters(int32_t category, int32_t need, std::map<int32_t, int32_t>& movable);
    // The votes of the voter dragged, 0 when none fits.
    int32_t placeLargestFittingVoter(int32_t category, int32_t need, std::map<int32_t, int32_t>& movable);
    // Tells whether one was dragged; a voter of 9999 votes or more never is.
    int32_t placeSmallestVoter(int32_t category, std::map<int32_t, int32_t>& movable, bool& placed);

    // The value store; a missing key reads 0.
    int32_t getIntValue(int32_t key) const;
    void setIntValue(int32_t key, int32_t value);
    double getFloatValue(int32_t key) const;
    void setFloatValue(int32_t key, double value);
    // An empty map when the key holds none.
    IntIntMap getMapValue(int32_t key) const;
    // The element's entry of the map under the key, read in place; 0 when
    // either is missing.
    int32_t getMapEntry(int32_t key, int32_t elementID) const;
    void setMapValue(int32_t key, const IntIntMap& values);
    // The map's entry for the key, 0 when it has none.
    static int32_t entryOrZero(const IntIntMap& values, int32_t key);
    void loadValues(const std::string& name);
    void importValuesText(const std::string& path);

    // The weighted lottery: weight tickets of the choice, numbered on.
    void addWeightedChoice(int32_t choice, int32_t weight, IntIntMap& tickets) const;
    // One draw from the match's random source when two tickets or more.
    int32_t chooseWeighted(const IntIntMap& tickets) const;
    // The summed lane Distance; -1 for an empty route.
    int32_t getRouteLength(const std::vector<int32_t>& route) const;
    std::vector<int32_t> getPathBetween(int32_t fromID, int32_t toID, int32_t maximumLength) const;
    // A safe route (threat nowhere above access) of the least length, drawn
    // among equals; empty when there is none.
    std::vector<int32_t> getPathOptions(int32_t fromID, int32_t toID, int32_t maximumLength) const;
    // Turns until the fleet reaches the target, -1 when it cannot.
    int32_t getFleetETA(const VXFleet* fleet, int32_t targetID) const;
    int32_t getFriendlyStrengthWithin(int32_t planetID, int32_t turns) const;
    int32_t getEnemyStrengthWithin(int32_t planetID, int32_t turns) const;
    int32_t getAccessValue(int32_t planetID) const;
    int32_t getThreatValue(int32_t planetID) const;

    // Every card in play, each once, in the order the game lists them.
    std::vector<VXCard*> getCardsInPlay() const;

    void globalAssessment();
    void globalAssessmentDataCollection();
    int32_t gaMilitaryThreshold();
    int32_t gaDestinyThreshold();
    int32_t gaPoliticalThreshold();
    // The smallest non-zero threshold, military before destiny before
    // political among equals.
    static int32_t strategyForThresholds(int32_t m, int32_t d, int32_t p);
    // Military, destiny and political weight of the lottery, each at least 10.
    std::array<float, 3> strategyWeights();
    eAISubStrategy decideMilitarySubStrategy();
    eAISubStrategy decideDestinySubStrategy();

    // Every node's base value for the seat's strategy, into the base
    // planetary values.
    void baseValuations();
    int32_t homeworldBaseValue();
    int32_t vexhallBaseValue();
    int32_t inherentValue(VXCard* node) const;
    int32_t getStrategyModToBaseValue(VXCard* node);
    int32_t proximityModifier(VXCard* node) const;
    int32_t vexhallProximityModifier(VXCard* node, int32_t vexhallID) const;
    int32_t enemyHomeworldModifier(VXCard* node) const;
    // The course the valuations follow, chosen by the assessment (tests and
    // the benchmark set it too). It is noted on the seat's holder card as
    // well, so that it is saved and restored with the match: a seat keeping
    // it in its own fields only would start a restored match again from no
    // strategy, and the restored match would play otherwise than the saved
    // one would have (the seat itself is not part of the match's stream).
    void setStrategy(int32_t strategy, int32_t subStrategy);
    // The record's word of the random numbers drawn while the seat decided.
    static constexpr const char* kRandomDrawsWord = "randomDraws";
    // The holder card's keys of the seat's strategy and sub-strategy.
    static constexpr int32_t kStrategyKey = 26116;
    static constexpr int32_t kSubStrategyKey = 26117;

    // The list choices: a breakthrough's and an artifact's tech colour and
    // the council's power-play option (the voting phase's numbers). Each
    // draws among the items of positive weight, else takes the first;
    // an empty tech list gives 0.
    int32_t getBreakThroughChoice(const IntegerList& items);
    int32_t getArtifactChoice(const IntegerList& items);
    int32_t getPowerPlayOptionChoice(const IntegerList& items);
    // The picks of a pick list: the offered values by what the cards they
    // select are worth to hit (enemy units in play count for, the seat's
    // own against), the best first; as many as are worth it within the
    // bounds.
    std::vector<std::string> getPickListChoice(const PickListState& pickList);
    // What hitting the cards of the match whose property matches the value
    // is worth to the seat.
    int32_t pickWorth(int32_t propertyKey, const ValueData& value);
    // The candidate the card's evaluation kind values most, above 0; 0 when
    // none is worth it. Equal worths: the first.
    int32_t getEffectTargetChoice(VXCard* card, const CardList& candidates);
    // Adds to the weights of the offered colours (Order, Mind, Life, Cyber,
    // Entropy) what the hand's and the draw deck's cards lack of them.
    void techChoiceWeights(const std::array<bool, 5>& offered, std::array<int32_t, 5>& weights);
    // Tech colour -> the seat's tech value.
    IntIntMap getTechLevels(bool trace);
    // The element's strategic planetary value, 0 when it has none.
    int32_t getStrategicValue(int32_t elementID) const;

    // Production: every Industrial Planet of the seat orders units drawn by
    // weight until it draws one it cannot pay, which it remembers as its
    // wish; an order that does not lower its build points ends it too.
    void productionDetermination();
    void producePlanet(VXCard* planet, const std::vector<VXCard*>& cards);
    // The choice's weight at the planet, at least 5.
    int32_t buildWeight(VXCard* planet, int32_t choice, bool citizenOrdered, const std::vector<VXCard*>& cards);
    // What the planets judged unachievable add to the choice.
    int32_t unachievableBonus(int32_t choice, bool atWar) const;
    // Up to turn 4: scouts while personas keep up with ships, else citizens.
    int32_t earlyExpansionBonus(int32_t choice, const std::vector<VXCard*>& cards) const;
    // Blockaded, without own influence or without an influential unit that
    // stays: the planet wants a Citizen.
    bool needsInfluenceAt(VXCard* planet) const;

    // Card play: the best target of every affordable hand card, then the
    // cards of most worth together that the seat's tech pays for, queued as
    // plays on their targets.
    void cardPlay();
    // The target's worth for a card of the evaluation kind; 0 for a kind
    // that plays nothing, -1 for a target the kind refuses.
    int32_t evaluateCardTarget(int32_t kind, VXCard* card, VXCard* target, int32_t ruleSetID);
    int32_t evaluateOwnTarget(VXCard* target) const;
    int32_t evaluateEnemyTarget(VXCard* target) const;
    int32_t evaluateNeutralTarget(VXCard* target) const;
    int32_t evaluateModifiedTarget(VXCard* target) const;
    int32_t evaluateDeployTarget(VXCard* card, VXCard* target) const;
    // The integer the rule set gives with the card played on the target.
    int32_t evaluateSpecial(int32_t ruleSetID, VXCard* card, VXCard* target);
    // Of the recorded cards with their worths, highest first: the cards that
    // the start position of most worth takes while the tech values pay for
    // them, the earlier start winning a tie; none when no set is worth
    // anything.
    std::vector<VXCard*> chooseCardsToPlay(const std::vector<std::pair<VXCard*, int32_t>>& byWorth);

    // A task for every unit of the seat, from this turn's assessment, and
    // the orders that carry the tasks out.
    void taskQueue();
    // The task queue's first steps: strategic values from the base values,
    // access and threat; the fleet strength and influence each planet needs;
    // garrison tasks for the seat's personas with influence.
    void tqMinorPlanetValue();
    void tqSetRequiredResources();
    void garrisonTasks();
    // What the seat gains by leaving the persona where it stands.
    int32_t garrisonTaskValue(VXCard* card);
    // Sets the unit's task and target and clears what it transports. A
    // transporting ship picks the persona it fetches (none: it goes home
    // to hold it); a reinforcing unit the ship it joins (none: it controls
    // the target itself).
    void giveTask(PlayElement* unit, int32_t taskType, int32_t targetID);
    // The persona the ship fetches for the target: one at the ship's node,
    // else one drawn among the nearest; null when none qualifies.
    VXCard* choosePassenger(VXCard* ship, int32_t targetID);
    // The seat's ship holding the target that the unit joins, chosen the
    // same way.
    VXCard* chooseReinforcedShip(PlayElement* unit, int32_t targetID);
    // One waypoint order a hop along its route for every fleet of the seat
    // with a task: control fleets towards their target, transports and
    // reinforcements towards their partner. Garrisons stay.
    void fleetOrders();
    // False when the fleet waits one hop from its target for companions
    // while an enemy could strike there first.
    bool controlFleetMoves(VXFleet* fleet, int32_t hop, const std::vector<VXFleet*>& companions);
    // The turns until the companions, nearest first, outweigh the enemy;
    // that of the last when they never do, hop + 1 without any.
    int32_t gatheringTime(const std::vector<VXFleet*>& companions, int32_t enemyStrength, int32_t hop) const;
    void controlFleetOrder(VXFleet* fleet, const std::vector<VXFleet*>& companions);
    void partnerFleetOrder(VXFleet* fleet);
    void queueWaypoint(VXFleet* fleet, int32_t wayPointID);
    // Ships to the planets from the highest strategic value down; ships
    // left without a task go to a planet drawn by value.
    void taskSelection();
    // The units of a node with one objective into one fleet per kind of
    // task, transport ships into fleets of their own with their passengers,
    // reinforcing units into the fleet they reinforce, lone personas into a
    // fleet with ships; then personas with influence and with leadership
    // into fleets heading where they are worth more. Every move is a queued
    // order.
    void groupAssignedUnits();
    void influenceAssignments();
    void leaderAssignments();
    // Attack plus shields and hull.
    static int32_t shipStrength(VXCard* ship);
    // A persona's political value.
    static constexpr int32_t kPersonaPoliticalValueKey = 20749;

private:
    // The ships among the cards in play, in their order, and the strengths
    // and values over them: what every planet's reach counts, listed once,
    // their routes found in one lane graph.
    std::vector<VXCard*> getShipsInPlay() const;
    int32_t getFriendlyStrengthWithin(int32_t planetID, int32_t turns, const std::vector<VXCard*>& ships,
                                      VXLaneGraph& lanes) const;
    int32_t getEnemyStrengthWithin(int32_t planetID, int32_t turns, const std::vector<VXCard*>& ships,
                                   VXLaneGraph& lanes) const;
    int32_t getAccessValue(int32_t planetID, const std::vector<VXCard*>& ships, VXLaneGraph& lanes) const;
    int32_t getThreatValue(int32_t planetID, const std::vector<VXCard*>& ships, VXLaneGraph& lanes) const;
    // The map stored under the key; null when it holds none.
    const IntIntMap* storedMap(int32_t key) const;
    // The fleet's members that are cards of the game, in the fleet's order.
    std::vector<VXCard*> fleetMembers(const VXFleet* fleet) const;
    struct PlanetPlan;
    struct ObjectiveGroups;
    std::string unitName(int32_t elementID) const;
    void groupUnitsAt(VXCard* node);
    ObjectiveGroups sortByTask(const std::vector<VXCard*>& units, std::vector<VXCard*>& transportUnion);
    // Into the first unit's fleet when that one already has the task, else
    // into a new fleet that takes the first unit's task.
    void gatherIntoFleet(const std::vector<VXCard*>& units, int32_t taskType);
    void separateTransports(const std::vector<VXCard*>& units);
    void joinReinforcedFleets(const std::vector<VXCard*>& units, const CardList& elements);
    void loadPassengers(const std::vector<VXCard*>& transports, const CardList& elements);
    void joinLonePersonas(const CardList& elements);
    // The seat's fleets with a ship and a target, each surveyed in list
    // order, then ordered by their target's value, highest first.
    std::vector<VXFleet*> fleetsByTargetValue(const std::function<void(VXFleet*)>& survey);
    std::vector<VXCard*> mobilePersonasAt(VXCard* location) const;
    // Orders the unit into the fleet and gives it the fleet's task.
    void joinFleet(VXCard* unit, VXFleet* fleet);
    // The unit's order into the fleet, or (-1) into a new one, given as the
    // seat's other orders are; answers the unit's fleet afterwards.
    int32_t orderIntoFleet(VXCard* unit, int32_t fleetID);
    bool mayLeaveForInfluence(VXCard* persona, int32_t locationID, int32_t value);
    int32_t homePlanetID() const;
    // Plans one achievable planet; false when it proves unachievable.
    bool planPlanet(int32_t planetID, const std::vector<VXCard*>& cards);
    void surveyShips(PlanetPlan& plan, const std::vector<VXCard*>& cards);
    bool hasInfluenceToSend(const PlanetPlan& plan, const std::vector<VXCard*>& cards);
    void sendShips(PlanetPlan& plan, bool vexhall, bool home, bool neutral);
    void sendFastestShip(PlanetPlan& plan, bool traced);
    // Control or reinforcement tasks in ETA order while needed (or wanted)
    // strength is left.
    void sendByETA(PlanetPlan& plan, int32_t taskType, bool byWanted);
    void sendShipsOfList(PlanetPlan& plan, const std::vector<int32_t>& shipIDs, int32_t taskType, bool byWanted);
    void sendWithInfluence(PlanetPlan& plan);
    VXCard* planetCard(int32_t elementID) const;
    // The value scaled by the planet's access and threat for its owner.
    int32_t strategicScaling(VXCard* planet, int32_t value, int32_t access, int32_t threat) const;
    // The garrison value away from the Vexhall; holdingValue is added when
    // the persona's influence decides the planet.
    int32_t garrisonValueElsewhere(VXCard* card, VXCard* location, int32_t holdingValue);
    void runPrePlanning();
    // The strategy and sub-strategy noted on the seat's holder card, when it
    // holds them: a seat bound to a restored match goes on with the course
    // of the saved one.
    void recallStrategy();
    Card* holderCard() const;
    // The seat's inputs note in the match's record how many of the match's
    // random numbers were drawn while the seat decided (from the start of
    // its entry point or its last input on), so that a replay, which takes
    // the seat's inputs from the record instead of deciding again, draws as
    // the match did. The input runs between the note and the new mark.
    template <class Input>
    auto asInput(Input input)
    {
        recordOwnDraws();
        const auto result = input();
        markDraws();
        return result;
    }
    void recordOwnDraws();
    void markDraws();
    uint32_t drawCount() const;
    // The value less 5 per unit of the route's length, for a route of some
    // length.
    int32_t valueLessRoute(int32_t value, int32_t fromID, int32_t toID) const;
    // The best target of the hand card and its worth; null when no valid
    // target is worth anything.
    VXCard* bestCardTarget(VXCard* card, const std::vector<VXCard*>& candidates,
                           const EvaluationEnvironment& environment, int32_t& bestWorth);
    void queueCardPlay(VXCard* card, int32_t targetID);
    // The worths shared by the target valuations: a unit's from the value of
    // its place, its influence and leadership and a ship's strength; a
    // node's from its value, production and culture; the Modifications a
    // card holds, by who controls them.
    int32_t unitWorth(VXCard* unit, int32_t placeValue, int32_t influenceFactor, int32_t leadershipFactor) const;
    int32_t nodeWorth(VXCard* node) const;
    int32_t modificationsWorth(VXCard* target, int32_t ownWorth, int32_t otherWorth) const;
    // An enemy's or the neutral seat's target; an enemy node's
    // Modifications count.
    int32_t evaluateOthersTarget(VXCard* target, bool countModifications) const;

    int32_t mMode = 0;
    int32_t mPlayerID = 0;
    VXGame* mGame = nullptr;
    bool mPrePlanningDone = false;
    int32_t mStrategy = kInvalidStrategy;
    int32_t mSubStrategy = kInvalidSubStrategy;
    bool mLogging = false;
    bool mValuesLoaded = false;
    uint32_t mDrawMark = 0;
};
