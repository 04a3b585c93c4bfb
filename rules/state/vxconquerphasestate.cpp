/*
 * Settles which star systems change owner and which planets are under blockade. updateState is a
 * step machine: the start event goes out, decideConquest fills mConquests from the influence
 * counted by tallyInfluence, and conquerNext takes the entries out one by one, pushing a takeover
 * for each. Once the map is empty the end event follows, and only then does updateBlockade judge
 * the systems, so that it works on the situation after the takeovers. mConquests is the work
 * carried over between updates and therefore goes into the phase's stream.
 */
#include "rules/state/vxconquerphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/controlchange.h"
#include "rules/command/vxcommandobject_takeownership.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/state/phasesupport.h"

namespace {

// The numbers are not the running order: kSetBlockadedStatusState is 6 but comes after step 4 and
// before kDoneConquerState, which is 5.
enum ConquerStep : int32_t {
    kInitialConquerState = 1,
    kGetConquerNodesConquerState = 2,
    kDoConquerState = 3,
    kEmitEndEventConquerState = 4,
    kDoneConquerState = 5,
    kSetBlockadedStatusState = 6,
};

constexpr int32_t kConquestBeginsEvent = 20084;
constexpr int32_t kConquestEndsEvent = 20085;
constexpr int32_t kPreventConqueringKeyword = 20105;
constexpr int32_t kPreventBlockadeKeyword = 20143;
constexpr int32_t kForceBlockadeKeyword = 20171;
constexpr int32_t kBlockadeShownAction = 20016;

} // namespace

// Steps that push something return at once and the phase goes on in a later call; the others fall
// through within the same call. A state value outside the enum pops the phase.
bool VXConquerPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXConquerPhaseState::updateState");
    switch (mState) {
    case kInitialConquerState:
        game->log("VXConquerPhaseState::updateState kInitialConquerState");
        postPhaseAndTurn();
        return pushEventEmission(kConquestBeginsEvent, kGetConquerNodesConquerState);
    case kGetConquerNodesConquerState:
        game->log("VXConquerPhaseState::updateState kGetConquerNodesConquerState");
        // New owners are decided for all systems before the first takeover runs, so one conquest
        // cannot alter the influence on which another is decided.
        for (Card* card : allStarSystems(*game, getEnvironment())) {
            if (auto* system = dynamic_cast<VXCard*>(card))
                decideConquest(*system);
        }
        [[fallthrough]];
    case kDoConquerState:
        game->log("VXConquerPhaseState::updateState kDoConquerState %d", static_cast<int32_t>(mConquests.size()));
        // On the way down from the search mState still names that step; without this line the
        // update after a takeover would examine all systems again.
        mState = kDoConquerState;
        if (!mConquests.empty())
            return conquerNext();
        mState = kEmitEndEventConquerState;
        [[fallthrough]];
    case kEmitEndEventConquerState:
        game->log("VXConquerPhaseState::updateState kEmitEndEventConquerState");
        return pushEventEmission(kConquestEndsEvent, kSetBlockadedStatusState);
    case kSetBlockadedStatusState:
        game->log("VXConquerPhaseState::updateState kSetBlockadedStatusState");
        // Set ahead of the loop, so that a further update only closes the phase and does not judge
        // the blockades a second time.
        mState = kDoneConquerState;
        for (Card* card : allStarSystems(*game, getEnvironment())) {
            if (auto* system = dynamic_cast<VXCard*>(card))
                updateBlockade(*system);
        }
        return finish();
    case kDoneConquerState:
        return finish();
    default:
        return mMachine->popState();
    }
}

bool VXConquerPhaseState::finish()
{
    getGame()->log("VXConquerPhaseState::updateState kDoneConquerState");
    return closeWithPause();
}

// Works with updateState by re-entry: mState stays kDoConquerState, so each call takes the next
// entry until the map is empty. A skipped entry calls updateState directly, and as it was erased
// beforehand, that recursion ends with the last entry at the latest.
bool VXConquerPhaseState::conquerNext()
{
    // The pair is copied, not bound by reference, because the erase below destroys the map's node.
    const auto [planetID, playerID] = *mConquests.begin();
    mConquests.erase(mConquests.begin());
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    Player* player = game->getPlayer(playerID);
    // A restored game may name a player that is gone: the entry is skipped
    // like one whose node is gone.
    if (!player) {
        game->log("Conquest of %d by unknown player %d skipped.", planetID, playerID);
        return updateState();
    }
    auto* planet = dynamic_cast<VXCard*>(game->getPlayElement(planetID));
    environment->trace("ConqueringPlanet: %p", static_cast<void*>(planet));
    if (!planet)
        return updateState();
    environment->setOriginCard(planet);
    environment->setTarget(planet);
    environment->setPlayer(player);
    environment->setInt(51, planetID);
    environment->setInt(52, planetID);
    // The response state gets a single command and is pushed above this one, so takeovers are
    // handled one at a time.
    HandleResponseState* responses = mMachine->createHandleResponseState();
    responses->setCommands({new VXCommandObject_TakeOwnership(environment)});
    return mMachine->pushState(responses);
}

// Adds up influence per player from two sources: the holder card's mapped modifier for this system
// and the positive influence of the cards on the node, credited to their controllers. Ships are
// counted whether or not they have influence. Both decideConquest and updateBlockade judge by the
// result.
VXConquerPhaseState::Tally VXConquerPhaseState::tallyInfluence(VXCard& system)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    Tally tally;
    for (Player* player : game->getPlayers()) {
        Card* holder = player->getHolderCard();
        const int32_t mapped =
            holder ? holder->calculateMappedModifier(&system, VXCard::kInfluenceKey, environment) : 0;
        // Only a value other than 0 makes an entry, so an empty influence map means no influence
        // of any kind. A negative value is kept and reduces what the player's cards add below: -2
        // mapped and cards worth 3 leave 1.
        if (mapped != 0) {
            game->log("Got %d mapped influence for player: %d", mapped, player->getPlayerID());
            tally.influence[player->getPlayerID()] = mapped;
        }
    }
    CardList tree;
    system.collectAllCards(tree);
    environment->traceCardList("cards on node: ", tree);
    for (Card* element : tree) {
        auto* card = dynamic_cast<VXCard*>(element);
        if (!card)
            continue;
        const int32_t controller = card->getControllerPlayerID();
        if (card->isCardType(VXCard::kShipType))
            ++tally.ships[controller];
        const int32_t influence = card->getAttributeValue(VXCard::kInfluenceKey, environment);
        environment->trace("card %d (controller: %d) has influence: %d", card->getElementID(), controller, influence);
        if (influence > 0)
            tally.influence[controller] += influence;
    }
    // Starting at 0 means that only a positive total can lead; without one, leader stays 0 and
    // tied keeps its initial true. With totals of 3, 5 and 5 for players 1, 2 and 3, the lead
    // passes from 1 to 2, then player 3 sets tied while leader stays 2. A later total of 7 would
    // take the lead and clear the tie.
    int32_t maximum = 0;
    for (const auto& [playerID, influence] : tally.influence) {
        environment->trace("player %d had influence: %d at node: %d", playerID, influence, system.getElementID());
        if (influence > maximum) {
            maximum = influence;
            tally.leader = playerID;
            tally.tied = false;
        } else if (influence == maximum) {
            tally.tied = true;
        }
    }
    return tally;
}

// Changes nothing but mConquests. The chain of cases separates neutral planets, which go to an
// untied leader, from owned ones, where that leader must also be someone other than the owner.
void VXConquerPhaseState::decideConquest(VXCard& system)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    environment->traceCard("examining card: ", &system);
    if (system.isSystemType(VXCard::kVexhallSystem)) {
        environment->trace("node is the vexhall.");
        return;
    }
    if (!system.hasKeyword(VXCard::kPlanetKeyword)) {
        environment->trace("node is not a planet");
        return;
    }
    if (system.hasKeyword(kPreventConqueringKeyword)) {
        environment->trace("node has prevent conquering keyword.");
        return;
    }
    const Tally tally = tallyInfluence(system);
    // The owner attribute is turned from a holder card into a player id so that it can be compared
    // with the tally's leader; 0 counts as neutral ownership.
    const int32_t owner = playerOfHolderCard(*game, system.getAttributeValue(VXCard::kOwnerKey, environment));
    const bool neutralOwned = owner == 0 || owner == game->getNeutralPlayerID();
    game->log("currentOwningPlayer: %d, owningPlayer: %d, isNeutralOwned: %d", owner, tally.leader,
              neutralOwned ? 1 : 0);
    bool conquered = false;
    if (neutralOwned && tally.influence.empty()) {
        game->log("planet is neutral controlled with no influence.");
    } else if (neutralOwned && tally.tied) {
        game->log("planet is neutral controlled with tied influence.");
    } else if (neutralOwned && tally.leader != 0) {
        game->log("planet is neutral owned and player %d has more influence.", tally.leader);
        conquered = true;
    } else if (tally.influence.empty()) {
        game->log("currentOwningPlayer: %d and no influence of any kind.", owner);
    } else if (tally.leader != 0 && tally.leader == owner) {
        game->log("owningPlayer %d still in control.", tally.leader);
    } else if (tally.leader != 0 && tally.tied) {
        // In a tie the leader is the lowest player id at the maximum. If player 1 and owner 3 both
        // have 4, player 1 is named here, yet the owner keeps the planet.
        game->log("owningPlayer %d is tied with other player.", tally.leader);
    } else if (tally.leader != 0) {
        game->log("currentOwningPlayer %d has lost control to %d.", owner, tally.leader);
        conquered = true;
    } else {
        // Reached when no player id other than 0 leads, for example when the only influence on an
        // owned planet is negative.
        game->log("fell through to end of conquer states.");
    }
    if (conquered)
        mConquests[system.getElementID()] = tally.leader;
}

// Only a repeated setting is skipped. Lifting queues the display action and removes the keyword
// whether or not the system was blockaded.
void VXConquerPhaseState::setBlockaded(VXCard& system, bool blockaded)
{
    if (blockaded && system.hasKeyword(VXCard::kBlockadedKeyword))
        return;
    auto* shown = new DisplayAction(kBlockadeShownAction);
    shown->addArg(getGame()->getGameID());
    shown->addArg(system.getElementID());
    shown->addArg(blockaded);
    getGame()->queueDisplayAction(shown);
    if (blockaded)
        system.addKeyword(VXCard::kBlockadedKeyword);
    else
        system.removeKeyword(VXCard::kBlockadedKeyword);
}

// The order of the tests is their priority: the force keyword beats everything, even the vexhall
// test, and the prevent keyword beats the tally. The vexhall otherwise keeps its status as it is.
void VXConquerPhaseState::updateBlockade(VXCard& system)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment* environment = getEnvironment();
    environment->traceCard("examining card: ", &system);
    if (system.hasKeyword(kForceBlockadeKeyword)) {
        environment->trace("node has force Blockade");
        setBlockaded(system, true);
        return;
    }
    if (system.isSystemType(VXCard::kVexhallSystem)) {
        environment->trace("node is the vexhall.");
        return;
    }
    if (!system.hasKeyword(VXCard::kPlanetKeyword)) {
        environment->trace("node is not a planet.");
        setBlockaded(system, false);
        return;
    }
    // The sum decides, not each value: culture 2 with production -2 gives 0 and lifts the
    // blockade, while culture 0 with production 1 goes on to the later tests.
    if (system.getAttributeValue(VXCard::kCultureKey, environment) +
            system.getAttributeValue(VXCard::kProductionKey, environment) <=
        0) {
        environment->trace("node has 0 culture and 0 production");
        setBlockaded(system, false);
        return;
    }
    const int32_t controllerID = system.getControllerPlayerID();
    auto* controller = dynamic_cast<VXPlayer*>(game->getPlayer(controllerID));
    if (!controller)
        return;
    // Tested ahead of the prevent keyword, so a neutral planet loses its build points and artifact
    // tech even where blockades are prevented.
    if (controller->isNeutralPlayer()) {
        environment->trace("Controlling player is neutral, removing blockaded and setting build points to 0.");
        system.removeProperty(VXCard::kBuildPointsKey);
        system.removeProperty(VXCard::kArtifactTechKey);
        system.removeKeyword(VXCard::kBlockadedKeyword);
        auto* shown = new DisplayAction(kBlockadeShownAction);
        shown->addArg(game->getGameID());
        shown->addArg(system.getElementID());
        shown->addArg(false);
        game->queueDisplayAction(shown);
        showArtifactTechCleared(*game, system);
        showBuildPointsCleared(*game, system);
        return;
    }
    if (system.hasKeyword(kPreventBlockadeKeyword)) {
        environment->trace("node has prevent blockade keyword.");
        setBlockaded(system, false);
        return;
    }
    const Tally tally = tallyInfluence(system);
    // This also covers a planet where nobody has positive influence, since tied is then still
    // true.
    if (tally.tied) {
        environment->trace("Influence is tied, setting blockaded.");
        setBlockaded(system, true);
    } else if (tally.ships.count(controllerID) == 0 && !tally.ships.empty()) {
        // One ship of the controller is enough to avoid this case. With controller 1, ships of
        // player 2 alone blockade the planet even if player 1 leads in influence.
        environment->trace("blockaded by ships");
        setBlockaded(system, true);
    } else {
        environment->trace("Node is not blockaded.");
        setBlockaded(system, false);
    }
}

// A phase saved amid its conquests goes on with the entries left. The takeover under way is not
// among them, because conquerNext erases it before pushing.
void VXConquerPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mConquests);
}

void VXConquerPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    mConquests.clear();
    hv_require_read(readElement(stream, mConquests));
}
