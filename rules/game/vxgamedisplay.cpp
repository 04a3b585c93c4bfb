/*
 * Holds display actions back while a seat must not show them, then rebuilds the board picture when
 * showing resumes. filterDisplayAction parks actions in two maps kept per player, depending on the
 * queue mode. resetQueueMode empties those maps, switches to the showing mode and posts the
 * current state afresh, which makes up for state actions an observer's seat has dropped. The post
 * methods read players, cards and fleets and queue what they find, down to information boxes and
 * pending choices. Their order matters, since later actions name elements that earlier ones
 * introduced.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxdeck.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxvotingphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Display states: an observer's seat, and a seat holding back everything.
constexpr int32_t kObserverQueueMode = 2;
constexpr int32_t kHoldAllQueueMode = 3;
// filterDisplayAction returns true in this mode, so the action stays with its caller.
constexpr int32_t kShowQueueMode = 0;

// The generic actions an observer's seat holds back, and its text actions.
bool isHeldForObserver(int32_t type)
{
    // 7 and 15 fall between the ranges because isObserverText claims them; they go to a separate
    // map that is released after this one.
    return (type >= 3 && type <= 6) || (type >= 8 && type <= 14) || (type >= 16 && type <= 20) || type == 32
           || type == 94 || type == 96 || type == 122;
}
bool isObserverText(int32_t type)
{
    return type == 7 || type == 15;
}

constexpr int32_t kPlayerClockAction = 68;
// isHeldForObserver lists this number too, so an observer's seat keeps the action instead of
// dropping it.
constexpr int32_t kPlayerLostAction = 32;
constexpr int32_t kCardInHandAction = 99;
constexpr int32_t kPlayerPanelAction = 102;
constexpr int32_t kPhaseAndTurnAction = 115;
constexpr int32_t kInitiativeOrderShownAction = 20001;
constexpr int32_t kFleetShownAction = 20002;
constexpr int32_t kUnitShownAction = 20004;
constexpr int32_t kUnitInFleetAction = 20006;
constexpr int32_t kFleetAtSystemAction = 20008;
constexpr int32_t kFleetOnLaneAction = 20011;
constexpr int32_t kTripTurnsShownAction = 20012;
constexpr int32_t kFleetDestinationAction = 20013;
constexpr int32_t kStarSystemShownAction = 20015;
constexpr int32_t kBlockadedAction = 20016;
constexpr int32_t kLaneAppearsAction = 20017;
constexpr int32_t kLaneOneWayAction = 20018;
constexpr int32_t kSystemBuildPointsAction = 20020;
constexpr int32_t kSystemOwnerAction = 20023;
constexpr int32_t kSystemControllerAction = 20024;
constexpr int32_t kSystemArtifactTechAction = 20027;
constexpr int32_t kWarStateAction = 20031;
constexpr int32_t kProductionQueueAction = 20032;
constexpr int32_t kNextCouncilVoteAction = 20033;
constexpr int32_t kModificationsPanelAction = 20057;
constexpr int32_t kHeldChildAction = 20067;
constexpr int32_t kCentreMapAction = 20078;
constexpr int32_t kQueuedTargetAction = 20069;
constexpr int32_t kDonePressedAction = 20073;
constexpr int32_t kInteractionAction = 20075;

constexpr int32_t kLaneCardType = 20033;
// Numbers are unique only within their own kind: 20011 is a system type here, while the same
// number above is the action for a fleet on a lane.
constexpr int32_t kBlackHoleSystem = 20011;
constexpr int32_t kBlockadedKeyword = 20128;
constexpr int32_t kInitiativeKey = 20812;
constexpr int32_t kHiddenOnBoardKey = 24055;
constexpr int32_t kShownImageKey = 24066;
constexpr int32_t kBoardXKey = 4090;
constexpr int32_t kBoardYKey = 4091;
constexpr int32_t kOneWayKey = 20638;
constexpr int32_t kNextCouncilVoteKey = 24065;
// Sent when the galaxy has no integer under kNextCouncilVoteKey.
constexpr int32_t kDefaultNextCouncilVote = 6;
// Artifact tech values the board does not show.
constexpr int32_t kUnshownArtifactTech[] = {0, 20001, 20007};

// Queued units by production queue key.
constexpr std::pair<int32_t, int32_t> kQueuedUnits[] = {
    {24031, 20740}, {24032, 20741}, {24033, 20742}, {24034, 20743}};

// Display keys of the player's tech values.
constexpr int32_t kOrderShownKey = 24000;
constexpr int32_t kCyberShownKey = 24001;
constexpr int32_t kEntropyShownKey = 24002;
constexpr int32_t kMindShownKey = 24004;
constexpr int32_t kLifeShownKey = 24005;
constexpr int32_t kHandShownKey = 757;
constexpr int32_t kDrawDeckShownKey = 4083;
constexpr int32_t kDiscardShownKey = 24003;
constexpr int32_t kDitchedShownKey = 20745;

// The keys of an information box.
constexpr int32_t kBoxXKey = 0;
constexpr int32_t kBoxYKey = 1;
constexpr int32_t kBoxPositionKey = 2;
constexpr int32_t kBoxTextKey = 3;
constexpr int32_t kBoxButtonKey = 4;
constexpr int32_t kBoxPictureKey = 5;
constexpr int32_t kBoxValueKey = 6;
constexpr int32_t kBoxPositionOverrideKey = 7;

std::string lowered(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold for characters outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

// The result points into the box and is valid only as long as the box is. Null covers both a
// missing key and a key stored with an empty pointer, so callers need a single check.
const ValueData* boxEntry(const IntValueMap& box, int32_t key)
{
    const auto found = box.find(key);
    return found == box.end() ? nullptr : found->second.get();
}

// An integer field; with a game, an expression is evaluated first.
int32_t boxInteger(const IntValueMap& box, int32_t key, Game* game)
{
    const ValueData* entry = boxEntry(box, key);
    if (!entry)
        return 0;
    ValueData value;
    // Works on a copy, because resolveExpression changes the value in place and the box must keep
    // its expression for the next time it is shown.
    value.copyOwnedFrom(*entry);
    if (game && value.isExpressionTreeValue()) {
        EvaluationEnvironment environment;
        environment.setGame(game);
        value.resolveExpression(&environment);
    }
    // An expression that did not become an integer, or one read without a game, gives 0 just as a
    // missing key does.
    return value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

std::string boxString(const IntValueMap& box, int32_t key)
{
    const ValueData* entry = boxEntry(box, key);
    // A value of another type counts as missing, so callers can simply test the result with
    // empty().
    return entry && entry->isStringValue() ? entry->getValueAsString() : std::string();
}

// A text given as a string, a message id or a message.
std::string boxText(const IntValueMap& box, int32_t key)
{
    const ValueData* entry = boxEntry(box, key);
    if (!entry)
        return {};
    // An integer is an id to look up, not a number to print. Types other than the three handled
    // here end as empty text.
    if (entry->isIntegerValue())
        return MessageDB::instance().getMessage(entry->getValueAsInteger());
    if (entry->isMessageValue())
        return entry->getValueAsMessage().getText();
    return entry->isStringValue() ? entry->getValueAsString() : std::string();
}

} // namespace

// Decides whether an action goes on to the display. True leaves the action with the caller; false
// means it was taken over here, by a held list or by deletion, so the caller must not use the
// pointer again. For an observer's seat, type 5 is held, type 7 goes to the text list and type 68
// is deleted.
bool VXGame::filterDisplayAction(int32_t playerID, DisplayAction* displayAction)
{
    const int32_t queueMode = getQueueMode();
    const int32_t type = displayAction->getType();
    // Holding everything is tested first and puts text actions in the general map too, so the
    // order between a player's texts and other actions is kept in that mode.
    if (queueMode == kHoldAllQueueMode || (queueMode == kObserverQueueMode && isHeldForObserver(type))) {
        mHeldDisplayActions[playerID].emplace_back(displayAction);
        return false;
    }
    if (queueMode == kObserverQueueMode && isObserverText(type)) {
        mHeldTextDisplayActions[playerID].emplace_back(displayAction);
        return false;
    }
    if (queueMode == kObserverQueueMode) {
        // An observer's seat can do without these actions because resetQueueMode later posts the
        // current state again.
        delete displayAction;
        return false;
    }
    return true;
}

// Builds an action from the game id followed by the integers in the order given; an empty list
// sends the game id alone. Actions that carry text, lists or maps have to be built by hand.
void VXGame::queueIntegerAction(int32_t type, std::initializer_list<int32_t> arguments)
{
    auto* action = new DisplayAction(type);
    action->addArg(getGameID());
    for (int32_t argument : arguments)
        action->addArg(argument);
    queueDisplayAction(action);
}

void VXGame::releaseHeldDisplayActions(HeldDisplayActions& held)
{
    HeldDisplayActions released;
    // The lists are taken out before they are walked: if appending holds an action again, it lands
    // in the emptied map and not in a vector being iterated. release() then hands ownership to
    // appendDisplayAction.
    released.swap(held);
    for (auto& [playerID, actions] : released) {
        for (auto& action : actions)
            appendDisplayAction(action.release());
    }
}

// Ends the holding in three stages: the general held actions, then the texts, then a snapshot of
// the present state. The mode changes only after both maps are emptied, so the snapshot is queued
// behind the history.
void VXGame::resetQueueMode()
{
    setQueueMode(kHoldAllQueueMode);
    log("Processing Queued DisplayActions");
    releaseHeldDisplayActions(mHeldDisplayActions);
    log("Processing text DisplayActions");
    releaseHeldDisplayActions(mHeldTextDisplayActions);
    setQueueMode(kShowQueueMode);
    incrementChangeCounter();
    log("Processing attr DisplayActions");

    postPlayerPanels();
    // Posted apart from the galaxy's systems, with a fixed picture name and system type instead of
    // values read from the card.
    VXCard* blackHole = getBlackHole();
    if (blackHole) {
        std::string name;
        blackHole->getName(name);
        auto* shown = new DisplayAction(kStarSystemShownAction);
        shown->addArg(getGameID());
        shown->addArg(blackHole->getElementID());
        shown->addArg(name);
        shown->addArg("blackhole");
        // The board pins the black hole itself.
        shown->addArg(0);
        shown->addArg(0);
        shown->addArg(kBlackHoleSystem);
        queueDisplayAction(shown);
    }
    VXCard* galaxy = getGalaxy();
    CardList galaxyCards;
    if (galaxy)
        galaxy->collectAllCards(galaxyCards);
    // Without a galaxy the list is empty and the card passes do nothing. Keep the order of the
    // passes: lanes name their end systems, fleets name systems and lanes, and units name fleets.
    for (Card* card : galaxyCards) {
        auto* system = dynamic_cast<VXCard*>(card);
        // Only the value 1 hides a system; other values leave it on the board. The lane pass uses
        // the same test, while the unit pass has none.
        if (system && system->isCardType(VXCard::kNodeType)
            && system->getAttributeValue(kHiddenOnBoardKey, nullptr) != 1)
            postSystem(system);
    }
    for (Card* card : galaxyCards) {
        auto* lane = dynamic_cast<VXCard*>(card);
        if (lane && lane->isCardType(kLaneCardType) && lane->getAttributeValue(kHiddenOnBoardKey, nullptr) != 1)
            postLane(lane);
    }
    postFleets();
    for (Card* card : galaxyCards) {
        auto* unit = dynamic_cast<VXCard*>(card);
        if (unit && unit->isCardType(VXCard::kEntityType))
            postUnit(unit);
    }
    if (GameTurn* turn = getCurrentTurn())
        queueIntegerAction(kPhaseAndTurnAction, {turn->getCurrentBroadPhaseID(), getTurnNumber()});
    // The cast gives null for a missing local player as well, and a home planet id of 0 means
    // there is nothing to centre on.
    const auto* local = dynamic_cast<const VXPlayer*>(getPlayer(getMyPlayerID()));
    if (local && local->getHomePlanetID() != 0)
        queueIntegerAction(kCentreMapAction, {local->getHomePlanetID()});
    postInfoBoxes();
    postPendingChoices();
    EvaluationEnvironment environment;
    // updatePlayerDestinyTotals reads attributes through this environment, so the game has to be
    // set before the call.
    environment.setGame(this);
    updatePlayerDestinyTotals(&environment);
    auto* war = new DisplayAction(kWarStateAction);
    war->addArg(getGameID());
    // A missing galaxy is sent as false; with one, a value other than 0 counts as war.
    war->addArg(galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, nullptr) != 0);
    queueDisplayAction(war);
    if (galaxy) {
        ValueData nextVote;
        const bool known = galaxy->getProperty(kNextCouncilVoteKey, nextVote) && nextVote.isIntegerValue();
        queueIntegerAction(kNextCouncilVoteAction, {known ? nextVote.getValueAsInteger() : kDefaultNextCouncilVote});
    }
    if (GameTurn* turn = getCurrentTurn())
        turn->showTurnLine();
    queueIntegerAction(kModificationsPanelAction, {mGalaxyID});
    updateHints();
}

// Posts the panel, tech values, pile counts and status of the seats, and collects their initiative
// for one action at the end. The neutral player, players that are no VXPlayer and players without
// a holder card are skipped, so they are missing from the initiative map too.
void VXGame::postPlayerPanels()
{
    IntIntMap orders;
    const Player* neutral = getNeutralPlayer();
    const int32_t localID = getMyPlayerID();
    for (Player* player : getPlayers()) {
        auto* seat = dynamic_cast<VXPlayer*>(player);
        Card* holder = player->getHolderCard();
        if (!seat || seat == neutral || !holder)
            continue;
        const int32_t playerID = player->getPlayerID();
        orders[playerID] = holder->getAttributeValue(kInitiativeKey, nullptr);
        if (const auto* deck = dynamic_cast<const VXDeck*>(player->getDeck())) {
            const Archetype* race = ArchetypeDB::instance().getArchetype(deck->getRaceCardArchetypeID());
            ValueData title;
            // The title must exist and be a string; otherwise "android" fills the argument, so the
            // panel has the same number of arguments either way.
            const bool named = race && race->getSortValue(Card::kTitleKey, title) && title.isStringValue();
            auto* panel = new DisplayAction(kPlayerPanelAction);
            panel->addArg(getGameID());
            panel->addArg(holder->getElementID());
            panel->addArg(playerID);
            panel->addArg(player->getName());
            panel->addArg(lowered(named ? title.getValueAsString() : "android"));
            queueDisplayAction(panel);
        } else if (!isServerMode() && playerID == localID) {
            // Without a VXDeck there is no race for a panel. A client then reports itself ready,
            // for its own seat only.
            sendCommandToPlayer(localID, new GameCommand_ReadyForStartOfGame(this));
        }
        int32_t life = 0, mind = 0, cyber = 0, entropy = 0, order = 0;
        // The five results are plain integers, so the compiler will not catch two that are
        // swapped. They must be passed in exactly this sequence.
        seat->getTechValues(life, mind, cyber, entropy, order);
        const PlayerPlayArea* area = player->getPlayArea();
        // Card ids from the hand and the power value are posted for the local seat only; for other
        // seats the hand appears just as a count.
        if (playerID == localID) {
            if (PilePlayArea* hand = area ? area->getHand() : nullptr) {
                CardList held;
                hand->collectAllCards(held);
                for (const Card* card : held)
                    queueIntegerAction(kCardInHandAction, {card->getElementID()});
            }
            queueIntegerAction(kPlayerAttributeAction,
                               {playerID, VXCard::kPowerKey, holder->getAttributeValue(VXCard::kPowerKey, nullptr)});
            // The local seat is shown what is left after reservations: 8 life with 3 reserved is
            // posted as 5. Other seats get their full values. This has to happen before the loop
            // below queues the numbers.
            life -= holder->getAttributeValue(VXCard::kReservedLifeKey, nullptr);
            mind -= holder->getAttributeValue(VXCard::kReservedMindKey, nullptr);
            cyber -= holder->getAttributeValue(VXCard::kReservedCyberKey, nullptr);
            entropy -= holder->getAttributeValue(VXCard::kReservedEntropyKey, nullptr);
            order -= holder->getAttributeValue(VXCard::kReservedOrderKey, nullptr);
        }
        for (const auto& [key, value] : {std::pair{kOrderShownKey, order}, std::pair{kLifeShownKey, life},
                                         std::pair{kMindShownKey, mind}, std::pair{kCyberShownKey, cyber},
                                         std::pair{kEntropyShownKey, entropy}})
            queueIntegerAction(kPlayerAttributeAction, {playerID, key, value});
        if (getDuration() > 0)
            queueIntegerAction(kPlayerClockAction, {playerID, getDuration()});
        if (area) {
            queueIntegerAction(kPlayerAttributeAction, {playerID, kDiscardShownKey, area->getDiscardPile()->countFlaggedCards()});
            queueIntegerAction(kPlayerAttributeAction, {playerID, kHandShownKey, area->getHand()->countAllCards()});
            queueIntegerAction(kPlayerAttributeAction, {playerID, kDrawDeckShownKey, area->getDrawDeck()->countAllCards()});
        }
        if (getBlackHole())
            queueIntegerAction(kPlayerAttributeAction, {playerID, kDitchedShownKey, countDitchedCards(playerID)});
        // The object returned by getNeutralPlayer was skipped above, so this is another seat that
        // reports itself neutral, and it is shown as lost.
        if (seat->isNeutralPlayer())
            queueIntegerAction(kPlayerLostAction, {playerID});
    }
    // A single action carries the whole map from player id to initiative, so it can be built only
    // after the loop has visited the players.
    auto* shown = new DisplayAction(kInitiativeOrderShownAction);
    shown->addArg(getGameID());
    shown->addArg(orders);
    queueDisplayAction(shown);
}

// Posts a star system with its place and picture, then its properties, owner, controller, build
// points, queued units, artifact tech and blockade. Build points go out in either case; the facts
// that do not apply, such as an owner or a blockade, send no action.
void VXGame::postSystem(VXCard* system)
{
    const int32_t systemID = system->getElementID();
    std::string name;
    system->getName(name);
    ValueData image;
    const bool imageShown = system->getProperty(kShownImageKey, image) && image.isStringValue();
    auto* shown = new DisplayAction(kStarSystemShownAction);
    shown->addArg(getGameID());
    shown->addArg(systemID);
    shown->addArg(name);
    // The black hole type wins over an image property. With neither, an empty string keeps the
    // later arguments in their places.
    shown->addArg(system->isSystemType(kBlackHoleSystem) ? std::string("blackhole")
                                                         : imageShown ? image.getValueAsString() : std::string());
    shown->addArg(system->getIntegerProperty(kBoardXKey));
    shown->addArg(system->getIntegerProperty(kBoardYKey));
    shown->addArg(system->getIntegerProperty(VXCard::kSystemTypeKey));
    queueDisplayAction(shown);
    system->postEntityProperties();

    const int32_t controller = system->getControllerPlayerID();
    // kOwnerKey holds the id of an element, not of a player, so the player is read from that
    // element. 0 stands for no owner.
    const PlayElement* ownerCard = getPlayElement(system->getAttributeValue(VXCard::kOwnerKey, nullptr));
    const int32_t owner = ownerCard ? ownerCard->getPlayerID() : 0;
    if (owner != 0)
        queueIntegerAction(kSystemOwnerAction, {systemID, owner});
    // The controller is sent only if it differs from the owner: owner 1 and controller 1 give one
    // action, owner 1 and controller 2 give two.
    if (controller != 0 && controller != owner)
        queueIntegerAction(kSystemControllerAction, {systemID, controller});

    const bool localControl = controller == getMyPlayerID();
    // A system the local player controls shows its planning value, which can differ from the build
    // points shown for other systems.
    const int32_t points = system->getAttributeValue(localControl ? VXCard::kPlanningBuildPointsKey : VXCard::kBuildPointsKey, nullptr);
    auto* buildPoints = new DisplayAction(kSystemBuildPointsAction);
    buildPoints->addArg(getGameID());
    buildPoints->addArg(systemID);
    buildPoints->addArg(points);
    // canBuildAny is asked only for a system under local control; elsewhere the flag is false
    // however many points there are.
    buildPoints->addArg(localControl && system->canBuildAny(points));
    queueDisplayAction(buildPoints);

    for (const auto& [queuedKey, queueKey] : kQueuedUnits) {
        // The count is read under queuedKey but reported under queueKey, so the two halves of a
        // pair must not be swapped.
        const int32_t queued = system->getAttributeValue(queuedKey, nullptr);
        if (queued > 0)
            queueIntegerAction(kProductionQueueAction, {systemID, queueKey, queued});
    }
    const int32_t artifactTech = system->getAttributeValue(VXCard::kArtifactTechKey, nullptr);
    if (std::find(std::begin(kUnshownArtifactTech), std::end(kUnshownArtifactTech), artifactTech)
        == std::end(kUnshownArtifactTech)) {
        auto* tech = new DisplayAction(kSystemArtifactTechAction);
        tech->addArg(getGameID());
        tech->addArg(systemID);
        // The action takes a list, here with a single entry, which is why queueIntegerAction
        // cannot build it.
        tech->addArg(IntegerList{artifactTech});
        queueDisplayAction(tech);
    }
    if (system->hasKeyword(kBlockadedKeyword)) {
        auto* blockaded = new DisplayAction(kBlockadedAction);
        blockaded->addArg(getGameID());
        blockaded->addArg(systemID);
        blockaded->addArg(true);
        queueDisplayAction(blockaded);
    }
}

// The distance is sent less one, the same shift postFleetOnLane applies to a fleet's position: a
// lane of distance 4 is posted as 3.
void VXGame::postLane(VXCard* lane)
{
    queueIntegerAction(kLaneAppearsAction,
                       {lane->getElementID(), lane->getAttributeValue(VXCard::kOriginKey, nullptr),
                        lane->getAttributeValue(VXCard::kDestinationKey, nullptr),
                        lane->getAttributeValue(VXCard::kDistanceKey, nullptr) - 1});
    if (lane->getAttributeValue(kOneWayKey, nullptr) == 1)
        queueIntegerAction(kLaneOneWayAction, {lane->getElementID(), 1});
}

void VXGame::postFleets()
{
    for (const auto& [playerID, fleetIDs] : mFleetMap) {
        for (int32_t fleetID : fleetIDs) {
            const auto* fleet = dynamic_cast<const VXFleet*>(getPlayElement(fleetID));
            if (!fleet)
                continue;
            // The fleet is announced before its place. One whose location is neither a system nor
            // a travel group gets the announcement alone.
            queueIntegerAction(kFleetShownAction, {fleetID, fleet->getPlayerID()});
            auto* location = dynamic_cast<VXCard*>(getPlayElement(fleet->getLocationID()));
            if (location && location->isCardType(VXCard::kNodeType))
                postFleetAtSystem(fleet, location);
            else if (location && location->isCardType(VXCard::kTravelGroupType))
                postFleetOnLane(fleet, location);
        }
    }
}

// A local fleet's next jump: the lane it takes, where it stands on the lane
// afterwards (counted from the lane's origin) and the turns the trip takes.
void VXGame::postFleetAtSystem(const VXFleet* fleet, VXCard* system)
{
    const int32_t fleetID = fleet->getElementID();
    const int32_t systemID = system->getElementID();
    queueIntegerAction(kFleetAtSystemAction, {fleetID, systemID});
    // A next destination is read only for the local player's fleets. For another seat's fleet it
    // stays 0, so the method ends after posting the system.
    const int32_t next = fleet->getPlayerID() == getMyPlayerID() ? fleet->getNextDestinationID() : 0;
    if (next == 0 || next == systemID)
        return;
    auto* lane = dynamic_cast<VXCard*>(getPlayElement(getEdgeID(systemID, next)));
    // A patrol step or a destination may name a system that is not one lane
    // away: the board is told the bare destination, with no jump count.
    if (!lane) {
        queueIntegerAction(kFleetDestinationAction, {fleetID, next});
        return;
    }
    const int32_t jump = fleet->getJumpFactor();
    const int32_t distance = lane->getAttributeValue(VXCard::kDistanceKey, nullptr);
    // Tells from which end the fleet starts. With distance 5 and jump 2 it will stand at 2 when
    // leaving the origin, but at 5 - 2 = 3 when leaving the other end. A jump of 5 or more reaches
    // the next system, and then no lane position is sent.
    const bool fromOrigin = lane->getAttributeValue(VXCard::kOriginKey, nullptr) == systemID;
    if (jump < distance)
        queueIntegerAction(kFleetDestinationAction,
                           {fleetID, next, lane->getElementID(), fromOrigin ? jump : distance - jump});
    else
        queueIntegerAction(kFleetDestinationAction, {fleetID, next});
    // The jump is the divisor, so a jump of 0 sends no turn count. Distance 5 with jump 2 takes 3
    // turns.
    if (jump > 0)
        queueIntegerAction(kTripTurnsShownAction, {fleetID, ceilDivide(distance, jump)});
}

// Posts a fleet under way. The travel group stores the trip, while the lane between its two ends
// supplies the length and the direction positions are counted in. If there is no such lane,
// nothing is sent here.
void VXGame::postFleetOnLane(const VXFleet* fleet, VXCard* group)
{
    const int32_t fleetID = fleet->getElementID();
    const int32_t jump = group->getAttributeValue(VXCard::kJumpFactorKey, nullptr);
    const int32_t travelled = group->getAttributeValue(VXCard::kDistanceKey, nullptr);
    const int32_t from = group->getAttributeValue(VXCard::kOriginKey, nullptr);
    const int32_t to = group->getAttributeValue(VXCard::kDestinationKey, nullptr);
    auto* lane = dynamic_cast<VXCard*>(getPlayElement(getEdgeID(from, to)));
    if (!lane)
        return;
    const int32_t laneDistance = lane->getAttributeValue(VXCard::kDistanceKey, nullptr);
    const bool fromOrigin = lane->getAttributeValue(VXCard::kOriginKey, nullptr) == from;
    // Positions on the lane count from its origin.
    auto position = [&](int32_t covered) { return fromOrigin ? covered : laneDistance - covered; };
    // The distance travelled is mirrored for a trip that starts at the lane's destination, then
    // lowered by one. On a lane of 6 with 2 travelled, a trip from the origin sends 2 - 1 = 1 and
    // the reverse trip sends 6 - 2 - 1 = 3.
    queueIntegerAction(kFleetOnLaneAction, {fleetID, lane->getElementID(), position(travelled) - 1, 0});
    if (jump < laneDistance)
        queueIntegerAction(kFleetDestinationAction, {fleetID, to, lane->getElementID(), position(travelled + jump)});
    else
        queueIntegerAction(kFleetDestinationAction, {fleetID, to});
    // The jump is the divisor here too, so 0 must not get through.
    if (jump > 0)
        queueIntegerAction(kTripTurnsShownAction, {fleetID, ceilDivide(laneDistance - travelled - jump, jump)});
}

// Posts a unit with its properties and, if kFleetKey names a VXFleet, also its fleet, the cards it
// holds and its attributes. A unit without a fleet stops after the properties.
void VXGame::postUnit(VXCard* unit)
{
    queueIntegerAction(kUnitShownAction, {unit->getElementID()});
    unit->postEntityProperties();
    const int32_t fleetID = unit->getAttributeValue(VXCard::kFleetKey, nullptr);
    if (!dynamic_cast<VXFleet*>(getPlayElement(fleetID)))
        return;
    queueIntegerAction(kUnitInFleetAction, {unit->getElementID(), fleetID});
    CardList held;
    unit->collectAllCards(held);
    for (const Card* card : held) {
        // Comparing with the unit keeps it from being posted as its own child, should the
        // collected cards include it.
        if (card != unit && dynamic_cast<const VXCard*>(card))
            queueIntegerAction(kHeldChildAction, {unit->getElementID(), VXCard::kChildrenKey, card->getElementID()});
    }
    EvaluationEnvironment environment;
    environment.setGame(this);
    environment.setPlayer(unit->getPlayer());
    environment.setOriginCard(unit);
    unit->updateAttributesUncached(&environment);
}

// Shows the boxes planned for the current turn. mInfoBoxMessages maps turn numbers to lists of
// boxes, and each box is a map read through the helpers above. A turn without an entry shows
// nothing, and list entries that are not such maps are passed over.
void VXGame::postInfoBoxes()
{
    if (!mInfoBoxMessages.isIntValueMapValue())
        return;
    const IntValueMap& byTurn = mInfoBoxMessages.getValueAsIntValueMap();
    const auto found = byTurn.find(getTurnNumber());
    if (found == byTurn.end() || !found->second)
        return;
    hv_assert_quoted(found->second->isValueDataListValue(), "mTypeID == kValueDataListTypeID");
    for (const auto& boxValue : found->second->getValueAsValueDataList()) {
        if (!boxValue || !boxValue->isIntValueMapValue())
            continue;
        const IntValueMap& box = boxValue->getValueAsIntValueMap();
        std::string position = boxString(box, kBoxPositionKey);
        // The override counts by being present, not by its content: if it is not a string, the
        // position becomes empty and the coordinates are used.
        if (boxEntry(box, kBoxPositionOverrideKey))
            position = boxString(box, kBoxPositionOverrideKey);
        auto* shown = new DisplayAction(kInfoBoxAction);
        shown->addArg(getGameID());
        shown->addArg(boxText(box, kBoxTextKey));
        shown->addArg(boxText(box, kBoxButtonKey));
        shown->addArg(boxString(box, kBoxPictureKey));
        shown->addArg(boxInteger(box, kBoxValueKey, nullptr));
        // The action ends in one of two shapes, a single position string or the integers x and y.
        // The game is passed only for x and y, so only these two may be expressions.
        if (position.empty()) {
            shown->addArg(boxInteger(box, kBoxXKey, this));
            shown->addArg(boxInteger(box, kBoxYKey, this));
        } else {
            shown->addArg(position);
        }
        queueDisplayAction(shown);
    }
}

// The local player's queued card plays with their targets and his Done, the
// open lists of a list choice, or the council vote.
void VXGame::postPendingChoices()
{
    GameTurn* turn = getCurrentTurn();
    // A missing turn, machine or state ends up as a null state, which fails the three casts below,
    // and nothing is posted.
    StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    StateMachineState* state = machine ? machine->getCurrentState() : nullptr;
    if (auto* lists = dynamic_cast<VXListSelectState*>(state)) {
        lists->showDialogs();
        return;
    }
    if (auto* vote = dynamic_cast<VXVotingPhaseState*>(state)) {
        vote->redisplayVoting();
        return;
    }
    auto* orders = dynamic_cast<VXSimultaneousQueuedPlayState*>(state);
    if (!orders)
        return;
    const int32_t localID = getMyPlayerID();
    const auto local = orders->getQueuedCommands().find(localID);
    // A player without queued commands is a normal case; whether he is done is still checked
    // afterwards.
    if (local != orders->getQueuedCommands().end()) {
        for (const QueuedCommand* order : local->second) {
            if (!dynamic_cast<const QueuedCommand_PlayCard*>(order))
                continue;
            const IntIntMap& values = order->getValue().getValueAsIntIntMap();
            const auto card = values.find(QueuedCommand_PlayCard::kCardIDKey);
            const auto action = values.find(QueuedCommand_PlayCard::kActionIDKey);
            hv_assert_quoted(card != values.end() && action != values.end(), "finder != intMap->end()");
            const auto target = values.find(QueuedCommand_PlayCard::kTarget1Key);
            // The card and action ids are required, but the target is optional, and a stored 0
            // counts as none.
            const bool targeted = target != values.end() && target->second != 0;
            if (!targeted && action->second != QueuedCommand_PlayCard::kDitchActionID)
                continue;
            // A play with target 412 is shown pointing at 412, and a ditch without a target points
            // at the black hole. Other plays without a target were skipped above.
            const int32_t shownTarget = targeted ? target->second : mBlackHoleID;
            auto* shown = new DisplayAction(kQueuedTargetAction);
            shown->addArg(getGameID());
            shown->addArg(card->second);
            shown->addArg(shownTarget);
            shown->addArg(false);
            shown->addArg(false);
            queueDisplayAction(shown);
        }
    }
    if (orders->isPlayerDone(localID)) {
        queueIntegerAction(kDonePressedAction, {});
        auto* interaction = new DisplayAction(kInteractionAction);
        interaction->addArg(getGameID());
        interaction->addArg(true);
        queueDisplayAction(interaction);
    }
    // Called whether or not the player is done, once the queued plays have been posted.
    orders->reconnectPlayer();
}
