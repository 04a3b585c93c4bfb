#pragma once

#include "common/game/card.h"
#include "rules/game/vxattributecache.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QueuedCommand;
class VXGame;
class VXLaneGraph;

// Every element of a match on the galaxy map: units (personas and ships),
// nodes and the star systems on them, the galaxy and black-hole cards, the
// players' holder cards, travel groups, modifications and markers. Its
// attributes follow the game's rules (sums of modifiers, the latest
// modifier, derived values) and are cached until the game's change counter
// moves. Ownership and control fall back to the neutral player.
class VXCard : public Card
{
public:
    static constexpr int32_t kClassID = 20001;

    // Card types
    static constexpr int32_t kPlayerCardType = 20;
    static constexpr int32_t kAnyCardType = 25;
    static constexpr int32_t kModificationType = 20013;
    static constexpr int32_t kPersonaType = 20014;
    static constexpr int32_t kShipType = 20015;
    static constexpr int32_t kEntityType = 20017;
    static constexpr int32_t kStarSystemType = 20018;
    static constexpr int32_t kNodeType = 20019;
    static constexpr int32_t kGalaxyType = 20021;
    static constexpr int32_t kMarkerType = 20022;
    static constexpr int32_t kTravelGroupType = 20023;

    // Keywords
    static constexpr int32_t kUniqueKeyword = 20064;
    static constexpr int32_t kDesignationKeyword = 20065;
    static constexpr int32_t kMinorKeyword = 20067;
    static constexpr int32_t kHomeworldKeyword = 20068;
    static constexpr int32_t kStationaryKeyword = 20075;
    static constexpr int32_t kPlanetKeyword = 20085;
    static constexpr int32_t kDisabledBeamKeyword = 20089;
    static constexpr int32_t kDisabledTorpedoKeyword = 20090;
    static constexpr int32_t kDisabledMissileKeyword = 20091;
    static constexpr int32_t kDisabledCannonKeyword = 20092;
    static constexpr int32_t kBlockadedKeyword = 20128;
    static constexpr int32_t kNeutralKeyword = 20142;
    // What a star system may not build.
    static constexpr int32_t kPreventBuildUnitsKeyword = 20132;
    static constexpr int32_t kPreventBuildCitizenKeyword = 20133;
    static constexpr int32_t kPreventBuildScoutKeyword = 20134;
    static constexpr int32_t kPreventBuildCruiserKeyword = 20135;
    static constexpr int32_t kPreventBuildBomberKeyword = 20136;
    static constexpr int32_t kPreventBuildShipsKeyword = 20137;

    // Attributes and properties
    static constexpr int32_t kMindKey = 20612;
    static constexpr int32_t kLifeKey = 20613;
    static constexpr int32_t kCyberKey = 20614;
    static constexpr int32_t kEntropyKey = 20615;
    static constexpr int32_t kSpecialtyKey = 20617;
    static constexpr int32_t kOrderKey = 20618;
    static constexpr int32_t kOwnerKey = 20619;
    static constexpr int32_t kControllerKey = 20620;
    static constexpr int32_t kDestinyKey = 20621;
    static constexpr int32_t kPowerKey = 20623;
    static constexpr int32_t kSystemTypeKey = 20635;
    static constexpr int32_t kOriginKey = 20636;
    static constexpr int32_t kDestinationKey = 20637;
    static constexpr int32_t kDirectionKey = 20633;
    static constexpr int32_t kOneWayKey = 20638;
    static constexpr int32_t kDistanceKey = 20639;
    static constexpr int32_t kInfluenceKey = 20640;
    static constexpr int32_t kLeadershipKey = 20642;
    static constexpr int32_t kArtifactTechKey = 20644;
    static constexpr int32_t kCultureKey = 20645;
    static constexpr int32_t kAtWarKey = 20648;
    // The board's key of the elements a card holds.
    static constexpr int32_t kChildrenKey = 672;
    static constexpr int32_t kBuildPointsKey = 20646;
    // Build points left while planning, shown to the controller.
    static constexpr int32_t kPlanningBuildPointsKey = 24030;
    static constexpr int32_t kProductionKey = 20647;
    static constexpr int32_t kHullCurrentKey = 20649;
    static constexpr int32_t kHullMaxKey = 20650;
    static constexpr int32_t kShieldsCurrentKey = 20653;
    static constexpr int32_t kShieldsMaxKey = 20654;
    static constexpr int32_t kJumpFactorKey = 20656;
    static constexpr int32_t kTorpedoKey = 20657;
    static constexpr int32_t kMissileKey = 20658;
    static constexpr int32_t kBeamKey = 20659;
    static constexpr int32_t kCannonKey = 20660;
    static constexpr int32_t kMissileFireRateKey = 20661;
    static constexpr int32_t kTorpedoFireRateKey = 20662;
    static constexpr int32_t kBeamFireRateKey = 20663;
    static constexpr int32_t kCannonFireRateKey = 20664;
    static constexpr int32_t kHomePlanetKey = 20728;
    static constexpr int32_t kFleetKey = 24036;
    static constexpr int32_t kFleetLeadershipBonusKey = 24037;
    static constexpr int32_t kCombatStrengthKey = 24051;
    static constexpr int32_t kDurabilityKey = 24052;
    static constexpr int32_t kDamageTakenKey = 20756;
    static constexpr int32_t kShieldsAndHullKey = 20718;
    static constexpr int32_t kControlledShipCountKey = 20719;
    // Tech that queued and played actions committed this turn, on the
    // holder card.
    static constexpr int32_t kReservedOrderKey = 24045;
    static constexpr int32_t kReservedLifeKey = 24046;
    static constexpr int32_t kReservedMindKey = 24047;
    static constexpr int32_t kReservedCyberKey = 24048;
    static constexpr int32_t kReservedEntropyKey = 24049;

    // Environment flag: the action is checked without its costs.
    static constexpr int32_t kCostsPaidEnvironmentKey = 20010;

    // The action store's designation and specialty checks.
    static constexpr int32_t kDesignationCheckActionID = 9001;
    static constexpr int32_t kSpecialtyCheckActionID = 9002;

    // System types
    static constexpr int32_t kArtifactSystem = 20002;
    static constexpr int32_t kIndustrialSystem = 20003;
    static constexpr int32_t kBarrenSystem = 20004;
    static constexpr int32_t kVexhallSystem = 20005;

    VXCard() = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    std::string getClassName() const override { return "VXCard"; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    // Owner answers the holder card of the owning player, else of the
    // neutral player; a node's icon and texts are those of its star system.
    bool getProperty(int32_t key, ValueData& value) const override;
    // An integer is cached at once; a home planet is told to the owner.
    bool setProperty(int32_t key, const ValueData& value) override;
    // The card is controlled by its player's holder card, or by the neutral
    // player's for a Neutral card or an unknown player.
    bool addCardToGameForPlayer(Game* game, int32_t playerID) override;
    bool isInPlayInGame() override { return isInPlay(); }
    // The galaxy's title is plain text.
    std::string& getNameMarkup(std::string& markup) const override;
    // 25 matches anything and Entity matches personas and ships.
    bool matchesCardType(int32_t type, const ValueData* cardTypeValue) const override;
    std::string& describe(std::string& text) const override;
    // The Controller's modifiers stay.
    bool removeModifiersFromAllKeys(const Card* sourceCard, bool flag) override;

    // Attributes

    // The cached value while the game's change counter stands still.
    int32_t getAttributeValue(int32_t key, EvaluationEnvironment* environment) override;
    int32_t calculateAttributeValue(int32_t key, EvaluationEnvironment* environment);
    // Fills the cache with the attributes the board shows.
    bool updateAttributes(EvaluationEnvironment* environment) override;
    // Recomputes the modifiers of the key this card holds for other cards.
    void refreshMappedModifiers(int32_t key, EvaluationEnvironment* environment);

    // Control, location and influence

    // The player of the holder card that the Controller attribute names, else
    // the card's own.
    int32_t getControllerPlayerID() const;
    // The node or travel group the card is at, itself for one.
    VXCard* getLocationCard();
    bool isSystemType(int32_t systemType) const;
    bool checkLocationCondition(int32_t conditionID);
    // Player id -> influence at this node; every player of the game has an
    // entry, a card that is no node answers none.
    std::map<int32_t, int32_t> getInfluenceMap(EvaluationEnvironment* environment);
    // The card that gave this card the keyword: a recorded (element id,
    // keyword) source, else the source of a dynamic-keyword modifier that
    // yields it, else the card itself.
    int32_t getKeywordSourceID(int32_t keyword, EvaluationEnvironment* environment);

    // Actions and tech costs

    // Unique twins, preconditions, designation and specialty, costs and use
    // limits.
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override;
    bool hasPlayableAction(EvaluationEnvironment* environment) override;
    // (action, element offering it) pairs.
    using ActionSources = std::vector<std::pair<Action*, int32_t>>;
    using Card::getAvailableActions;
    // Queued actions count as playable; actions failing their basic
    // preconditions land in neither list.
    bool getAvailableActions(ActionSources& playable, ActionSources& unplayable, EvaluationEnvironment* environment);
    // The effect rules without the phase check of the generic card.
    bool getCardActionEffects(Action* action, EvaluationEnvironment* environment) override;
    // The current action's targets, narrowed also by the designation and
    // specialty checks for the main play action.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
    // The targets of the main play action when the card can be played.
    bool getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player,
                                       EvaluationEnvironment* environment) override;
    // Every tech of the controlling player covers what is reserved plus the
    // action's cost.
    bool checkCosts(Action* action, EvaluationEnvironment* environment) override;
    // Why the controlling player cannot pay an action that is not automatic:
    // the rules' line for the first tech short ("mind is not high enough."),
    // or null when every tech covers it.
    const char* costRefusal(Action* action, EvaluationEnvironment* environment);
    // Life, mind, cyber, entropy and order; zeros for automatic actions and
    // the black-hole ditch, the card's own attributes for a play action.
    void getTechCosts(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order, Action* action,
                      EvaluationEnvironment* environment);
    bool payTechCosts(Action* action, EvaluationEnvironment* environment);
    // A refund never takes a reserved value below 0.
    bool unpayTechCosts(Action* action, EvaluationEnvironment* environment);

    // Movement and the board's notices

    // Moves the card into a pile or onto a card and tells the board: leaving
    // the local hand, a unit appearing on the board and joining a fleet at
    // its new place, leaving play to the discard pile, the hand, the draw
    // deck or the black hole, the owner's pile counters and the children of
    // modified cards. Mode 2 appends the card to the destination's cards,
    // any other mode puts it first. Always true.
    bool moveHook(PlayElement* element, int32_t mode) override;
    // The generic attach, then the modification notices of the new and the
    // former host.
    bool attachTo(PlayElement* element) override;
    // A ship enters play undamaged and every card takes the next play
    // sequence number before the generic step.
    bool enterPlay(EvaluationEnvironment* environment) override;
    // Build points, power and artifact tech have notices of their own;
    // nothing is posted on a server that is not standalone.
    void notifyPropertyChanged(int32_t key, const ValueData& value, bool flag) override;
    // Display action 100 with the shown properties the card has and the
    // elements below it that are not units.
    void postEntityProperties();

    // Paths, build options and strength at a node

    // Appends the nodes one lane away and, for a wormhole system, the
    // wormhole destinations of the star systems at it; duplicates stay.
    void getNeighbourNodes(std::vector<int32_t>& nodeIDs);
    // The Distance of the lane to the node; 0 without a lane card.
    int32_t distanceTo(int32_t nodeID);
    // Turns to the neighbour at the jump factor, rounded up; 0 for this node
    // or a jump factor that is not above 0.
    int32_t turnsToNeighbour(int32_t nodeID, int32_t jumpFactor);
    // The route of shortest distance from this node to the destination (both
    // included) over at most maximum length lanes (-1: 8), passing no node
    // excluded from route search; of equal routes the first in the order of
    // the neighbour lists. Empty when there is none.
    void findPath(std::vector<int32_t>& path, int32_t destinationID, int32_t maximumLength);
    // The summed Distance of the lanes between consecutive nodes; -1 for an
    // empty list.
    int32_t pathDistance(const std::vector<int32_t>& path);
    // The turns a unit needs from its location to the destination; -1
    // without a location, a jump factor above 0 or a path.
    int32_t travelTurnsTo(int32_t destinationID, int32_t maximumLength);
    // The same, the route taken from the lane graph, which chooses the same
    // routes.
    int32_t travelTurnsTo(int32_t destinationID, int32_t maximumLength, VXLaneGraph& lanes);
    // The controller with the highest combined strength of the ships here,
    // the lower id winning a tie; -1 when no player has any.
    int32_t getStrongestPlayerID();
    // The queue keys of the unit types the node may build.
    void getBuildableUnitTypes(std::vector<int32_t>& unitTypes);
    // Queue key -> units queued, for the types with units queued.
    void getBuildQueue(std::map<int32_t, int32_t>& queue);
    // Whether the points buy a unit of a type the node may build.
    bool canBuildAny(int32_t points);
    // Orders of the unit's controlling player that move this unit into the
    // fleet, or (-1) into a new fleet, handed to the game as that player's
    // queued order. The new-fleet order answers the unit's fleet afterwards.
    void queueMoveToFleet(int32_t fleetID);
    int32_t queueMoveToNewFleet();
    // That order, not yet given: owned by the caller.
    QueuedCommand* makeMoveToFleetOrder(int32_t fleetID) const;

    void addQueuedAction(int32_t actionID, int32_t originID);
    bool isActionQueued(int32_t actionID, int32_t originID) const;
    // Whether an order of the turn plays the action, from whatever origin.
    bool isActionQueued(int32_t actionID) const;
    void removeQueuedAction(int32_t actionID, int32_t originID);
    void clearQueuedActions() { mQueuedActions.clear(); }

private:
    // What both travelTurnsTo share; the route adds its lanes' turns at the
    // jump factor and tells whether there is one.
    template <class Route>
    int32_t travelTurnsAlong(int32_t destinationID, Route&& route);
    VXGame* getVXGame() const;
    // The holder card's element id of the player, 0 when there is none.
    int32_t holderCardIDOf(const Player* player) const;
    int32_t ownerHolderCardID(bool& found) const;
    bool isNodeCard() const;
    int32_t combatStrength(EvaluationEnvironment* environment);
    int32_t fleetLeadershipBonus(EvaluationEnvironment* environment);
    int32_t controlledShipCount(EvaluationEnvironment* environment);
    void updateShownAttributes(EvaluationEnvironment* environment);
    void queueNotice(int32_t type, std::initializer_list<int32_t> arguments) const;
    void postPileCounter(const Player* owner, int32_t key, int32_t count) const;
    void postPileCounters(const Player* owner, PlayElement* oldParent, PlayElement* destination, bool ditch) const;
    void traceLine(EvaluationEnvironment* environment, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));
    bool isUniqueTwinInPlay(EvaluationEnvironment* environment);
    bool passesPrecondition(Action* action, EvaluationEnvironment* environment);
    bool passesCheckAction(int32_t checkActionID, EvaluationEnvironment* environment);
    bool hasSpecialty(EvaluationEnvironment* environment);
    bool withinUseLimit(Action* action, EvaluationEnvironment* environment);
    // The reserved tech of the controlling player's holder card changed by
    // sign × the action's costs.
    bool reserveTechCosts(Action* action, EvaluationEnvironment* environment, int32_t sign);

    VXAttributeCache mAttributeCache;
    // (action id, origin element id) -> times queued this turn.
    std::map<std::pair<int32_t, int32_t>, int32_t> mQueuedActions;
};
