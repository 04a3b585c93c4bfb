/*
 * Runs one battle at a location as a resumable state. Each step does its work, sets mState to the
 * step that follows, then either calls updateState to go straight on or pushes a sub-state and
 * returns, to be resumed through restoreState. Ships and leaders at the location are sorted into
 * sides, ships then fire one after another in numbered rounds, and a closing event ends the
 * battle. The server picks the initiative order and the targets and sends them out; elsewhere the
 * state waits at those two points until stateSpecificMessage delivers the values.
 */
#include "rules/state/vxbattlestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messagedb.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/vxprocesseventemissionstate.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Display actions of the battle.
constexpr int32_t kPhaseChangeAction = 115;
constexpr int32_t kBattleEndedAction = 20036;
constexpr int32_t kRoundStartedAction = 20037;
constexpr int32_t kRoundEndedAction = 20038;
constexpr int32_t kBattleAboutToStartAction = 20034;
constexpr int32_t kBattleStartedAction = 20035;
constexpr int32_t kPlayerAddedAction = 20063;
constexpr int32_t kShipAddedAction = 20064;
constexpr int32_t kLeaderAddedAction = 20065;

// Events.
constexpr int32_t kBattleStartsEvent = 20110;
constexpr int32_t kBattleEndsEvent = 20111;
constexpr int32_t kRoundStartsEvent = 20106;
constexpr int32_t kRoundEndsEvent = 20107;

// Keys of the shot's environment: the event's source and target.
constexpr int32_t kEventSourceKey = 51;
constexpr int32_t kEventTargetKey = 52;

// The player whose fleet was wiped out loses his leader with this message.
constexpr int32_t kLeaderLostMessage = 10087;
constexpr int32_t kTextMessageKind = 4;

} // namespace

VXBattleState::VXBattleState()
{
    setStateName("VXBattleState");
}

VXBattleState::VXBattleState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("VXBattleState");
}

// Rounds 1 and 2 belong to torpedoes, 3 and 6 to missiles, 4 and 5 to beams, 7 to 9 to cannons.
// Any other round gives zeros throughout, and shipFiring takes a zero hasKeyword as having no
// weapon, so nobody fires in it.
VXBattleState::RoundWeapon VXBattleState::weaponOfRound(int32_t round)
{
    switch (round) {
    case 1:
    case 2:
        return {VXCard::kTorpedoKey, VXCard::kTorpedoFireRateKey, VXCard::kDisabledTorpedoKeyword, 20081, 20002};
    case 3:
    case 6:
        return {VXCard::kMissileKey, VXCard::kMissileFireRateKey, VXCard::kDisabledMissileKeyword, 20082, 20003};
    case 4:
    case 5:
        return {VXCard::kBeamKey, VXCard::kBeamFireRateKey, VXCard::kDisabledBeamKeyword, 20083, 20004};
    case 7:
    case 8:
    case 9:
        return {VXCard::kCannonKey, VXCard::kCannonFireRateKey, VXCard::kDisabledCannonKeyword, 20084, 20005};
    default:
        return {0, 0, 0, 0, 0};
    }
}

VXGame* VXBattleState::game() const
{
    return static_cast<VXGame*>(getGame());
}

// Null when the id leads to no element or to one that is not a VXCard. Ids are kept in the groups
// and leader maps instead of pointers, so each use looks the card up again and has to deal with
// one that is gone.
VXCard* VXBattleState::card(int32_t elementID) const
{
    return dynamic_cast<VXCard*>(getGame()->getPlayElement(elementID));
}

// The presence of the property alone counts; its value is not read. Setting it to 0 or false would
// still mean destroyed, unlike the withdrawn mark.
bool VXBattleState::isDestroyed(const VXCard* card)
{
    return card->hasProperty(kDestroyedKey);
}

// Here the value decides: a true boolean, which applyWithdrawnCards writes, or a non-zero integer.
// Any other kind of value counts as not withdrawn.
bool VXBattleState::isWithdrawn(const VXCard* card)
{
    ValueData value;
    card->getProperty(kWithdrawnKey, value);
    return value.isBooleanValue() ? value.getValueAsBoolean()
                                  : value.isIntegerValue() && value.getValueAsInteger() != 0;
}

// The environment has to exist before the first step runs, because forming the sides already
// traces and evaluates attributes through mEnvironment.
bool VXBattleState::enterState()
{
    createEnvironment();
    getGame()->log("VXBattleState::enterState");
    mState = kInitialBattleState;
    return updateState();
}

// Runs the step that mState names. Steps call back into this method, so one call can carry the
// battle through several steps until one of them waits or pushes a state. A value of mState with
// no step ends the battle by popping it.
bool VXBattleState::updateState()
{
    getGame()->log("VXBattleState::updateState");
    switch (mState) {
    case kInitialBattleState:
        return initialStep();
    case kGetBattleGroupsBattleState:
        return formSides();
    case kStartRoundBattleState:
        return startRound();
    case kStartRoundReturnBattleState:
        return announceRoundStart();
    case kDoBattleRoundBattleState:
        return doBattleRound();
    case kShipFiringBattleState:
        return shipFiring();
    case kShipStruckBattleState:
        return shipStruck();
    case kEndRoundBattleState:
        return endRound();
    case kEmitEndEventBattleState:
        return emitEndEvent();
    case kDoneBattleState:
        return done();
    default:
        return mMachine->popState();
    }
}

bool VXBattleState::initialStep()
{
    VXGame* game = this->game();
    game->log("VXBattleState::updateState kInitialBattleState");
    // The galaxy card carries the battle's location for as long as the battle runs; leaveState
    // removes the property again.
    if (VXCard* galaxy = this->game()->getGalaxy())
        galaxy->setProperty(kCurrentBattleLocationKey, integerValueOf(mBattleLocation));
    game->queueIntegerAction(kPhaseChangeAction,
                     {game->getCurrentTurn()->getCurrentBroadPhaseID(), game->getTurnNumber()});
    game->queueIntegerAction(kBattleAboutToStartAction, {mBattleLocation});
    mState = kGetBattleGroupsBattleState;
    return updateState();
}

// Sorts the cards at the location into ship groups and leaders, keyed by controlling player, and
// starts the first round only if two or more players have ships.
bool VXBattleState::formSides()
{
    Game* game = getGame();
    game->log("VXBattleState::updateState kGetBattleGroupsBattleState");
    VXCard* node = card(mBattleLocation);
    if (!node)
        return mMachine->popState();
    CardList cards;
    node->collectAllCards(cards);
    for (Card* each : cards) {
        if (auto* found = dynamic_cast<VXCard*>(each))
            addToSides(found);
    }
    // Leaders are filtered only after all cards were examined, since a persona may come up before
    // its controller's first ship. A leader without ships is dropped before joinBattle, so he
    // never gets the in-battle mark.
    for (auto leader = mBattleLeaders.begin(); leader != mBattleLeaders.end();) {
        if (mBattleGroups.count(leader->first)) {
            ++leader;
            continue;
        }
        mEnvironment->trace("Player %d has leader but no ships, removing.", leader->first);
        leader = mBattleLeaders.erase(leader);
    }
    for (const auto& [playerID, leaderID] : mBattleLeaders)
        joinBattle(card(leaderID));
    // Popping here comes before postSides and the start event, so a battle with fewer than two
    // sides announces neither its start nor its end.
    if (mBattleGroups.size() < 2) {
        game->log("Couldn't get 2 sides to the battle! ending.");
        return mMachine->popState();
    }
    postSides();
    // The copies keep who took part from the start. emitEndEvent judges the fleets by them,
    // because the working maps lose entries as the battle goes on.
    mInitialBattleGroups = mBattleGroups;
    mInitialBattleLeaders = mBattleLeaders;
    // startRound counts up before it does anything else, so 0 here makes the first round number 1.
    mBattleRound = 0;
    mState = kStartRoundBattleState;
    // joinBattle worked out each card's keywords while later cards were still unmarked. This
    // second pass runs once all participants carry the in-battle mark, and it also covers cards at
    // the location that do not fight.
    for (Card* each : cards) {
        if (each)
            each->calculateDynamicKeywords(mEnvironment);
    }
    pushEventEmission(kBattleStartsEvent);
    return true;
}

// Ships join the group of their controller, not their owner. A phased-out card and a ship kept
// from combat are left out, and cards that are neither ship nor persona are ignored.
void VXBattleState::addToSides(VXCard* card)
{
    mEnvironment->traceCard("Examining card: ", card);
    if (card->hasKeyword(kPhasedOutKeyword)) {
        getGame()->log("phasedOut.");
        return;
    }
    if (card->isCardType(VXCard::kShipType)) {
        if (card->hasKeyword(kPreventCombatKeyword))
            return;
        const int32_t controller = card->getControllerPlayerID();
        mEnvironment->trace("card is ship, adding to %d's battle group", controller);
        // The index creates the group at a player's first ship, so a group exists only for players
        // with a ship in the battle. formSides relies on this when it counts the sides and looks
        // for leaders without ships.
        mBattleGroups[controller].push_back(card->getElementID());
        joinBattle(card);
    } else if (card->isCardType(VXCard::kPersonaType)) {
        considerLeader(card);
    }
}

// Keeps one leader per player: the highest leadership wins, and a tie goes to the lower
// entered-play stamp. With a current leader of leadership 3 and stamp 40, a persona with 4
// replaces him, one with 3 and stamp 25 does too, and one with 3 and stamp 50 does not. Without a
// leader both compared values start at 0, so a persona with positive leadership takes the place at
// once.
void VXBattleState::considerLeader(VXCard* persona)
{
    const int32_t leadership = persona->getAttributeValue(VXCard::kLeadershipKey, mEnvironment);
    const int32_t controller = persona->getControllerPlayerID();
    int32_t current = 0;
    int32_t stamp = 0;
    const auto leader = mBattleLeaders.find(controller);
    if (leader != mBattleLeaders.end()) {
        if (VXCard* currentLeader = card(leader->second)) {
            current = currentLeader->getAttributeValue(VXCard::kLeadershipKey, mEnvironment);
            stamp = currentLeader->getIntegerProperty(kEnteredPlayStampKey);
        }
    }
    if (current < leadership) {
        mEnvironment->trace("card is a hero, currentLeadership: %d, "
                            "cardleadership: %d, adding as %d's leader",
                            current, leadership, controller);
        mBattleLeaders[controller] = persona->getElementID();
    } else if (current == leadership) {
        mEnvironment->trace("Card is hero, has tied leadership %d", leadership);
        const int32_t ownStamp = persona->getIntegerProperty(kEnteredPlayStampKey);
        if (ownStamp < stamp) {
            mEnvironment->trace("card has lower timestamp than current leader. (%d < %d)", ownStamp, stamp);
            mBattleLeaders[controller] = persona->getElementID();
        }
    }
}

// Accepts null, so callers can pass the result of a lookup directly. The mark is set before the
// keywords are calculated, so that keywords depending on it come out right.
void VXBattleState::joinBattle(VXCard* card)
{
    if (!card)
        return;
    card->setProperty(kInBattleKey, integerValueOf(1));
    card->calculateDynamicKeywords(mEnvironment);
    card->calculateMappedDynamicKeywords(mEnvironment);
}

// Tells the display who fights, in a fixed order: the battle, its players, their leaders, then the
// ships. Players are thus known before anything is attached to them.
void VXBattleState::postSides()
{
    VXGame* game = this->game();
    game->queueIntegerAction(kBattleStartedAction, {mBattleLocation});
    for (const auto& [playerID, ships] : mBattleGroups)
        game->queueIntegerAction(kPlayerAddedAction, {playerID});
    for (const auto& [playerID, leaderID] : mBattleLeaders)
        game->queueIntegerAction(kLeaderAddedAction, {playerID, leaderID});
    for (const auto& [playerID, ships] : mBattleGroups) {
        for (const int32_t shipID : ships) {
            if (card(shipID))
                game->queueIntegerAction(kShipAddedAction, {playerID, shipID});
        }
    }
}

// Counts the round up on each entry, so it must be entered exactly once per round number. Past
// kLastRound it goes on to the end event instead.
bool VXBattleState::startRound()
{
    ++mBattleRound;
    getGame()->log("VXBattleState::updateState kStartRoundBattleState %d", mBattleRound);
    if (mBattleRound > kLastRound) {
        mState = kEmitEndEventBattleState;
        return updateState();
    }
    VXCard* node = card(mBattleLocation);
    hv_assert_quoted(node, "battleNode");
    ValueData skipped;
    node->getProperty(kSkippedRoundsKey, skipped);
    if (skipped.isIntegerListValue() && skipped.containsInteger(mBattleRound)) {
        getGame()->log("Round is skipped! going to next round.");
        // mState is still kStartRoundBattleState, so this runs startRound again with the next
        // number. If round 4 is listed as skipped, the counter goes from 3 to 4, the list matches,
        // and the second pass makes it 5. No round events are emitted for round 4.
        return updateState();
    }
    if (VXCard* galaxy = game()->getGalaxy())
        galaxy->setProperty(kCurrentBattleRoundKey, integerValueOf(mBattleRound));
    mState = kStartRoundReturnBattleState;
    pushEventEmission(kRoundStartsEvent);
    return true;
}

bool VXBattleState::announceRoundStart()
{
    VXGame* game = this->game();
    game->log("VXBattleState::updateState kStartRoundReturnBattleState %d", mBattleRound);
    game->incrementChangeCounter();
    game->queuePause(100);
    // The display learns of a round's end only when the following one is announced, hence the
    // number one below the current round. The first round has none before it.
    if (mBattleRound > 1)
        game->queueIntegerAction(kRoundEndedAction, {mBattleRound - 1});
    game->queueIntegerAction(kRoundStartedAction, {mBattleRound});
    // Set before the return below, because stateSpecificMessage uses mState to tell an initiative
    // message from a target message.
    mState = kDoBattleRoundBattleState;
    if (!game->isServerMode())
        return true;
    // Only the server works out the order. The list travels as the first value and the round as
    // the second, which the receiver compares with its own round before it takes the list.
    mInitiativeList = getInitPlayerList();
    auto* message = new GameCommand_StateSpecificMessage(game);
    ValueData players;
    players.ensureIntegerList();
    players.getValueAsIntegerList() = mInitiativeList;
    message->setValue1(&players);
    message->setNumber2(mBattleRound);
    game->sendCommandToAllPlayers(message);
    return updateState();
}

// Entered once per firing ship, not once per round: it resets the shot count and takes the next
// ship. When getNextShip answers 0, shipFiring ends the round.
bool VXBattleState::doBattleRound()
{
    getGame()->log("VXBattleState::updateState kDoBattleRoundBattleState %d", mBattleRound);
    mState = kShipFiringBattleState;
    mShotsFired = 0;
    mCurrentShip = getNextShip();
    getGame()->log("Ship Firing: %d", mCurrentShip);
    removeDeadShips();
    return updateState();
}

// Ends the current ship's turn, not just a single shot, since going back to doBattleRound picks
// the next ship and clears the shot count.
bool VXBattleState::refuseShot()
{
    mState = kDoBattleRoundBattleState;
    return updateState();
}

// Runs before each shot. shipStruck comes back here after its damage was handled, so all
// conditions are tested again, as the responses may have destroyed, withdrawn or disarmed the ship
// in the meantime.
bool VXBattleState::shipFiring()
{
    Game* game = getGame();
    game->log("VXBattleState::updateState kShipFiringBattleState: round: %d ship: %d", mBattleRound, mCurrentShip);
    if (mCurrentShip == 0) {
        game->log("couldn't get attacking ship, going to next battle round. %d", mBattleRound);
        mState = kEndRoundBattleState;
        return updateState();
    }
    VXCard* ship = card(mCurrentShip);
    hv_assert_quoted(ship, "card");
    const RoundWeapon weapon = weaponOfRound(mBattleRound);
    if (isDestroyed(ship)) {
        game->log("ship has been destroyed!");
        return refuseShot();
    }
    if (isWithdrawn(ship)) {
        game->log("ship has been withdrawn!");
        return refuseShot();
    }
    if (weapon.hasKeyword == 0 || !ship->hasKeyword(weapon.hasKeyword)) {
        game->log("ship doesn't have weapon %d.", weapon.hasKeyword);
        return refuseShot();
    }
    if (ship->hasKeyword(weapon.disabledKeyword)) {
        game->log("weapon is disabled.");
        return refuseShot();
    }
    const int32_t value = ship->getAttributeValue(weapon.weaponKey, mEnvironment);
    if (value <= 0) {
        game->log("has no weapon of this type. %d: %d", weapon.weaponKey, value);
        return refuseShot();
    }
    const int32_t fireRate = ship->getAttributeValue(weapon.fireRateKey, mEnvironment);
    // With a fire rate of 2, the shots at counts 0 and 1 go through, and at count 2 the turn
    // passes to the next ship. A rate of 0 allows no shot at all.
    if (fireRate <= mShotsFired) {
        game->log("weapon has been fired max times.. %d: %d (%d)", weapon.fireRateKey, fireRate, mShotsFired);
        return refuseShot();
    }
    // Disruption costs one shot: the keyword is removed and the shot counted as fired. A ship with
    // fire rate 2 therefore still fires once, while one with rate 1 loses its turn.
    if (ship->hasKeyword(kDisruptedKeyword)) {
        ship->removeKeyword(kDisruptedKeyword);
        game->log("card is disrupted.");
        ++mShotsFired;
        return updateState();
    }
    mState = kShipStruckBattleState;
    if (!game->isServerMode())
        return true;
    // The target is random, so the server alone draws it. The others wait in
    // kShipStruckBattleState for the message, which names the firing ship too so that they can
    // check they are at the same shot.
    mTargetShip = getRandomShip();
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setNumber1(mCurrentShip);
    message->setNumber2(mTargetShip);
    game->sendCommandToAllPlayers(message);
    return updateState();
}

bool VXBattleState::shipStruck()
{
    Game* game = getGame();
    game->log("VXBattleState::updateState kShipStruckBattleState: round: %d "
              "ship: %d, victim: %d",
              mBattleRound, mCurrentShip, mTargetShip);
    // A target of 0 means there was nothing to hit, and it ends the ship's turn.
    if (mTargetShip == 0) {
        game->log("couldn't get card to attack!");
        return refuseShot();
    }
    VXCard* ship = card(mCurrentShip);
    hv_assert_quoted(ship, "card");
    const RoundWeapon weapon = weaponOfRound(mBattleRound);
    const int32_t value = ship->getAttributeValue(weapon.weaponKey, mEnvironment);
    ++mShotsFired;
    // The shared environment is filled in before it is copied, so the copy carries origin, target
    // and player. The event's source and target are then set on the copy alone.
    mEnvironment->setOriginCard(ship);
    mEnvironment->setTarget(game->getPlayElement(mTargetShip));
    mEnvironment->setPlayer(game->getPlayer(ship->getControllerPlayerID()));
    EvaluationEnvironment shot;
    shot.copyFrom(mEnvironment);
    const ValueData source = integerValueOf(mCurrentShip);
    const ValueData target = integerValueOf(mTargetShip);
    shot.setValue(kEventSourceKey, &source);
    shot.setValue(kEventTargetKey, &target);
    auto* damage = new VXCommandObject_BeginDamage(&shot);
    const int32_t bonus = getHalfLeadership(ship->getControllerPlayerID());
    game->log("weaponValue: %d, leadership: %d", value, bonus);
    // The leadership bonus is added to each shot: a weapon value of 3 with a bonus of 2 deals 5.
    damage->setDamageAmount(value + bonus);
    damage->setDamageType(weapon.damageType);
    // Once the damage and its responses are done, the same ship is checked for another shot.
    mState = kShipFiringBattleState;
    pushResponses({damage});
    return true;
}

// The next round begins only after the round-end event has been handled, because restoreState then
// resumes at startRound.
bool VXBattleState::endRound()
{
    getGame()->log("VXBattleState::updateState kEndRoundBattleState %d", mBattleRound);
    getGame()->queuePause(300);
    mState = kStartRoundBattleState;
    pushEventEmission(kRoundEndsEvent);
    return true;
}

// Goes through all fleets that took part, including ships that entered later. One ship that
// exists, is in play and is not destroyed saves the fleet; if ships 11 and 12 are both destroyed,
// their player's leader is destroyed as well. A player without a leader, or whose leader no longer
// exists, loses nothing more.
bool VXBattleState::emitEndEvent()
{
    Game* game = getGame();
    game->log("VXBattleState::updateState kEmitEndEventBattleState");
    CommandObjectList commands;
    for (const auto& [playerID, ships] : mInitialBattleGroups) {
        bool survived = false;
        for (const int32_t shipID : ships) {
            VXCard* ship = card(shipID);
            if (ship && ship->isInPlay() && !isDestroyed(ship)) {
                game->log("Found valid ship %d for player %d", shipID, playerID);
                survived = true;
            }
        }
        if (survived)
            continue;
        game->log("Player %d's fleet has been elimanated.", playerID);
        const auto leader = mInitialBattleLeaders.find(playerID);
        VXCard* leaderCard = leader == mInitialBattleLeaders.end() ? nullptr : card(leader->second);
        if (!leaderCard)
            continue;
        EvaluationEnvironment loss;
        loss.copyFrom(mEnvironment);
        // The galaxy card stands as the origin of the loss, so it is not attributed to an enemy
        // ship.
        loss.setOriginCard(this->game()->getGalaxy());
        loss.setTarget(leaderCard);
        commands.push_back(new VXCommandObject_Destroy(&loss));
        MessageParameterList parts;
        commands.push_back(new CommandObject_EmitTextMessage(MessageDB::instance().getMessage(kLeaderLostMessage),
                                                             kTextMessageKind, parts, &loss));
    }
    // The end event is added even when no fleet was lost, and it comes last in the list, behind
    // the leaders' destruction.
    auto* end = new CommandObject_DummyEvent(mEnvironment);
    end->setEmittedEvent(kBattleEndsEvent);
    commands.push_back(end);
    mState = kDoneBattleState;
    pushResponses(commands);
    return true;
}

bool VXBattleState::done()
{
    VXGame* game = this->game();
    game->log("VXBattleState::updateState kDoneBattleState");
    game->queuePause(120);
    game->queueIntegerAction(kBattleEndedAction, {});
    return mMachine->popState();
}

// Callers set mState before they call this, as restoreState resumes at whatever step it names. The
// same holds for pushResponses.
void VXBattleState::pushEventEmission(int32_t eventID)
{
    auto* emission = new VXProcessEventEmissionState(mMachine);
    emission->setEventID(eventID);
    mMachine->pushState(emission);
}

void VXBattleState::pushResponses(const CommandObjectList& commands)
{
    HandleResponseState* responses = mMachine->createHandleResponseState();
    responses->setCommands(commands);
    mMachine->pushState(responses);
}

// Delivers the server's choice to a waiting state. The asserts hold both sides to the same round
// and the same firing ship. In other steps the values are not stored, but the state is still
// updated.
bool VXBattleState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    hv_assert_quoted(first, "num1");
    hv_assert_quoted(second, "num2");
    game->log("VXBattleState::stateSpecificMessage: %d, %s, %s", playerID, first->toString().c_str(),
              second->toString().c_str());
    hv_assert_quoted(second->isIntegerValue(), "num2->isIntegerValue()");
    if (mState == kDoBattleRoundBattleState) {
        hv_assert_quoted(second->getValueAsInteger() == this->mBattleRound,
                         "num2->getValueAsInteger() == this->mBattleRound");
        hv_assert_quoted(first->isIntegerListValue(), "num1->isIntegerListValue()");
        mInitiativeList = first->getValueAsIntegerList();
    } else if (mState == kShipStruckBattleState) {
        hv_assert_quoted(first->isIntegerValue() && first->getValueAsInteger() == this->mCurrentShip,
                         "num1->getValueAsInteger() == this->mCurrentShip");
        mTargetShip = second->getValueAsInteger();
    }
    return updateState();
}

// Runs whenever a pushed state has finished, and brings the sides up to date before the next step
// reads them. The turn's lists are cleared after use; otherwise the next return would apply them
// again and, for instance, enter a ship into the initial group twice.
bool VXBattleState::restoreState()
{
    getGame()->log("VXBattleState::restoreState");
    removeDeadLeaders();
    applyWithdrawnCards();
    applyEnteringCards();
    if (auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn())) {
        turn->clearWithdrawnElementIDs();
        turn->clearEnteredBattleElementIDs();
    }
    return updateState();
}

// Only the working map is changed. The initial leaders stay, so emitEndEvent can still look them
// up.
void VXBattleState::removeDeadLeaders()
{
    for (auto leader = mBattleLeaders.begin(); leader != mBattleLeaders.end();) {
        VXCard* leaderCard = card(leader->second);
        if (leaderCard && !isDestroyed(leaderCard)) {
            ++leader;
            continue;
        }
        if (leaderCard)
            getGame()->log("Player %d's leader is dead! %d", leader->first, leader->second);
        leader = mBattleLeaders.erase(leader);
    }
}

void VXBattleState::applyWithdrawnCards()
{
    auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn());
    if (!turn)
        return;
    std::vector<int32_t> withdrawn;
    turn->getWithdrawnElementIDs(withdrawn);
    for (const int32_t elementID : withdrawn) {
        getGame()->log("Ship withdrawn: %d", elementID);
        VXCard* withdrawnCard = card(elementID);
        if (!withdrawnCard)
            continue;
        mEnvironment->traceCard("withdrawn card: ", withdrawnCard);
        withdrawnCard->removeProperty(kInBattleKey);
        bool inGroup = false;
        for (const auto& [playerID, ships] : mBattleGroups)
            inGroup = inGroup || std::find(ships.begin(), ships.end(), elementID) != ships.end();
        // A ship of a group stays in it and is only marked, and shipFiring then refuses its shots.
        // A withdrawn card that is not a ship has no such mark and is taken out of the leaders
        // instead.
        if (inGroup) {
            ValueData mark;
            mark.setBoolean(true);
            withdrawnCard->setProperty(kWithdrawnKey, mark);
        } else if (!withdrawnCard->isCardType(VXCard::kShipType)) {
            std::erase_if(mBattleLeaders, [&](const auto& leader) { return leader.second == elementID; });
        }
    }
}

void VXBattleState::applyEnteringCards()
{
    auto* turn = dynamic_cast<VXGameTurn*>(getGame()->getCurrentTurn());
    if (!turn)
        return;
    std::vector<int32_t> entering;
    turn->getEnteredBattleElementIDs(entering);
    for (const int32_t elementID : entering) {
        getGame()->log("Ship enters: %d", elementID);
        VXCard* enteringCard = card(elementID);
        if (!enteringCard)
            continue;
        mEnvironment->traceCard("enter card: ", enteringCard);
        if (enteringCard->hasKeyword(kPhasedOutKeyword)) {
            mEnvironment->trace("is phased out.");
            continue;
        }
        joinBattle(enteringCard);
        const int32_t controller = enteringCard->getControllerPlayerID();
        if (enteringCard->isCardType(VXCard::kShipType)) {
            // The ship is taken out of all groups first, so one that returns or has changed its
            // controller ends up in exactly one group, once.
            for (auto& [playerID, ships] : mBattleGroups)
                std::erase(ships, elementID);
            mBattleGroups[controller].push_back(elementID);
            // The initial group gets the ship as well, so that it counts when emitEndEvent looks
            // for survivors.
            mInitialBattleGroups[controller].push_back(elementID);
        } else {
            // An entering card that is not a ship becomes leader outright, without the comparison
            // of leadership that considerLeader makes.
            mBattleLeaders[controller] = elementID;
            mInitialBattleLeaders[controller] = elementID;
        }
    }
}

// Takes the battle's traces off the turn, the galaxy card and the cards still listed as taking
// part. Withdrawn cards already lost their in-battle mark in applyWithdrawnCards.
bool VXBattleState::leaveState()
{
    Game* game = getGame();
    if (auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn())) {
        turn->clearWithdrawnElementIDs();
        turn->clearEnteredBattleElementIDs();
    }
    if (VXCard* galaxy = this->game()->getGalaxy())
        galaxy->removeProperty(kCurrentBattleLocationKey);
    for (const auto& [playerID, ships] : mBattleGroups) {
        for (const int32_t shipID : ships) {
            if (VXCard* ship = card(shipID))
                ship->removeProperty(kInBattleKey);
        }
    }
    for (const auto& [playerID, leaderID] : mBattleLeaders) {
        if (VXCard* leader = card(leaderID))
            leader->removeProperty(kInBattleKey);
    }
    game->log("VXBattleState::leaveState");
    mMachine->popEnvironment();
    return true;
}

// Writes the step, the counters and both sets of sides, so a battle can be resumed while it waits.
// The order must match reconstructComponentFromData field by field, since the stream holds the
// values one after another.
BinaryStream& VXBattleState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    stream.writeInt(mBattleLocation);
    stream.writeInt(mBattleRound);
    writeElement(stream, mBattleGroups);
    writeElement(stream, mBattleLeaders);
    stream.writeInt(mCurrentShip);
    stream.writeInt(mShotsFired);
    stream.writeInt(mTargetShip);
    writeElement(stream, mInitialBattleGroups);
    writeElement(stream, mInitialBattleLeaders);
    writeElement(stream, mInitiativeList);
    return endWriting(stream);
}

// Reads in exactly the order of writing. The version from the header is not used to choose a
// layout, so a field added to one method has to be added at the same place in the other.
bool VXBattleState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CancellableStateMachineState::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mState));
    hv_require_read(stream.readInt(mBattleLocation));
    hv_require_read(stream.readInt(mBattleRound));
    hv_require_read(readElement(stream, mBattleGroups));
    hv_require_read(readElement(stream, mBattleLeaders));
    hv_require_read(stream.readInt(mCurrentShip));
    hv_require_read(stream.readInt(mShotsFired));
    hv_require_read(stream.readInt(mTargetShip));
    hv_require_read(readElement(stream, mInitialBattleGroups));
    hv_require_read(readElement(stream, mInitialBattleLeaders));
    hv_require_read(readElement(stream, mInitiativeList));
    hv_require_read(endReading(stream));
    return true;
}
