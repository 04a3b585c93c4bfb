/*
 * Runs the combat phase: it finds the star systems where ships of different controllers meet,
 * fights them one at a time, then settles the personas whose transports were lost. The systems to
 * fight are kept as element IDs in mBattleNodes, which findBattleNodes fills and doCombat empties.
 * Each battle is a state of its own pushed on the machine, and this state stays at the combat step
 * until the list is empty. Only then are the end event and the deaths of stranded personas pushed.
 */
#include "rules/state/vxcombatphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/game/gametext.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/state/phasesupport.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxprocesseventemissionstate.h"

#include <set>

namespace {

constexpr int32_t kPreventingCardShownAction = 20058;
constexpr int32_t kCombatStartsEvent = 20082;
constexpr int32_t kCombatEndsEvent = 20083;
constexpr int32_t kBlackHoleSystem = 20011;
constexpr int32_t kCanSurviveTransportDestructionKeyword = 20101;
constexpr int32_t kCardNumberKey = 74;
constexpr int32_t kDiedWithTransportMessage = 10092;
constexpr int32_t kDiedWithTransportsMessage = 10093;
constexpr int32_t kCombatTextMessageKind = 4;
// Queued before each battle and once more when the phase ends.
constexpr int32_t kBattlePause = 125;

// Gives null when the ID leads to no element or to one that is not a VXCard; callers must test for
// it.
VXCard* combatCard(Game* game, int32_t elementID)
{
    return dynamic_cast<VXCard*>(game->getPlayElement(elementID));
}

} // namespace

bool VXCombatPhaseState::updateState()
{
    VXTurnPhaseState::updateState();
    switch (mState) {
    case kInitialCombatState:
        return initialStep();
    case kGetCombtNodesCombatState:
        return findBattleNodes();
    case kDoCombatState:
        return doCombat();
    case kEmitEndEventCombatState:
        return emitEndEvent();
    case kDoneCombatState:
        return done();
    default:
        return mMachine->popState();
    }
}

bool VXCombatPhaseState::initialStep()
{
    logStepName("kInitialCombatState");
    postPhaseAndTurn();
    return pushEventEmission(kCombatStartsEvent, kGetCombtNodesCombatState);
}

// Chooses all battles before the first is fought, so a system that becomes contested during a
// battle is not added in this phase.
bool VXCombatPhaseState::findBattleNodes()
{
    Game* game = getGame();
    logStepName("kGetCombtNodesCombatState");
    for (Card* each : allStarSystems(*game, mEnvironment)) {
        auto* node = dynamic_cast<VXCard*>(each);
        if (!node)
            continue;
        mEnvironment->traceCard("examining card: ", node);
        const bool prevented = node->hasKeyword(VXBattleState::kPreventCombatKeyword);
        if (prevented)
            game->log("node has Prevent Combat");
        // Comes before the contest test, so a black hole gets neither a battle nor the message
        // that one was prevented.
        if (node->isSystemType(kBlackHoleSystem)) {
            game->log("Card is the black hole.");
            continue;
        }
        if (!isContested(node))
            continue;
        mEnvironment->traceCard("Matched Node: ", node);
        // The announcement is made only for a contested system, where a battle would otherwise
        // have taken place.
        if (prevented)
            announcePreventedBattle(node);
        else
            mBattleNodes.push_back(node->getElementID());
    }
    mState = kDoCombatState;
    return updateState();
}

// Counts different controllers, not ships: five ships of one player give a set of 1 and no battle,
// while three of one and one of another give 2. Control decides, whoever owns the ship, and
// phased-out ships are left out.
bool VXCombatPhaseState::isContested(VXCard* node)
{
    CardList cards;
    node->collectAllCards(cards);
    CardList ships;
    static_cast<VXGame*>(getGame())->findCardsWithProperty(cards, Card::kCardTypeKey, integerValueOf(VXCard::kShipType),
                                                           ships, mEnvironment);
    std::set<int32_t> controllers;
    for (Card* each : ships) {
        auto* ship = dynamic_cast<VXCard*>(each);
        if (!ship || !ship->isCardType(VXCard::kShipType) || ship->hasKeyword(VXBattleState::kPhasedOutKeyword))
            continue;
        mEnvironment->traceCard("found ship: ", ship);
        controllers.insert(ship->getControllerPlayerID());
    }
    return controllers.size() > 1;
}

// Tells the table which card stopped the battle. Without a source card, or with one whose card
// number is not above 0, nothing is shown, but the battle is still left out.
void VXCombatPhaseState::announcePreventedBattle(VXCard* node)
{
    Game* game = getGame();
    VXCard* source = combatCard(game, node->getKeywordSourceID(VXBattleState::kPreventCombatKeyword, mEnvironment));
    if (!source || source->getIntegerProperty(kCardNumberKey) <= 0)
        return;
    auto* action = new DisplayAction(kPreventingCardShownAction);
    for (const int32_t argument :
         {game->getGameID(), source->getElementID(), source->getElementID(), node->getElementID(), 0, 10, 1000})
        action->addArg(argument);
    action->addArg(true);
    game->queueDisplayAction(action);
    std::string sourceName;
    std::string nodeName;
    source->getNameMarkup(sourceName);
    node->getNameMarkup(nodeName);
    // Both names go in in one pass: a card title holding "%2" stays as it is.
    const std::string text = gameText("%1 prevents battle at %2", sourceName, nodeName);
    std::vector<Player*> seats;
    // Observers get the message as well as the players.
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats)
        game->sendMessageToPlayer(seat, text);
}

// Starts one battle per visit and leaves mState as it is, so the phase comes back here after each
// battle. With nodes 41 and 57 the first visit fights 41, the second 57, and the third finds the
// list empty and goes on to the end event.
bool VXCombatPhaseState::doCombat()
{
    Game* game = getGame();
    logStepName("kDoCombatState");
    if (mBattleNodes.empty()) {
        mState = kEmitEndEventCombatState;
        return updateState();
    }
    game->queuePause(kBattlePause);
    auto* battle = new VXBattleState(mMachine);
    battle->setBattleLocation(mBattleNodes.front());
    // Taken off the list before the battle is pushed, so that the phase does not fight the same
    // system again when it resumes.
    mBattleNodes.erase(mBattleNodes.begin());
    mMachine->pushState(battle);
    return true;
}

// The end event heads the list, and the destructions found by strandPersona follow it in the same
// push.
bool VXCombatPhaseState::emitEndEvent()
{
    Game* game = getGame();
    logStepName("kEmitEndEventCombatState");
    CommandObjectList commands;
    auto* end = new CommandObject_DummyEvent(mEnvironment);
    end->setEmittedEvent(kCombatEndsEvent);
    commands.push_back(end);
    for (Card* each : allCardsOfType(*game, VXCard::kPersonaType, mEnvironment)) {
        if (auto* persona = dynamic_cast<VXCard*>(each))
            strandPersona(persona, commands);
    }
    return pushCommands(commands, kDoneCombatState);
}

// Decides the fate of a persona that carries a list of transports; one without such a list is left
// alone. A single ship still in play and not marked destroyed is enough to save it.
void VXCombatPhaseState::strandPersona(VXCard* persona, CommandObjectList& commands)
{
    Game* game = getGame();
    mEnvironment->traceCard("examining card: ", persona);
    ValueData transports;
    if (!persona->getProperty(kTransportListKey, transports) || !transports.isIntegerListValue())
        return;
    // Stays false for an empty list too, so such a persona counts as stranded.
    bool saved = false;
    for (const int32_t shipID : transports.getValueAsIntegerList()) {
        VXCard* ship = combatCard(game, shipID);
        mEnvironment->traceCard("examining ship: ", ship);
        if (ship && ship->isInPlay() && !ship->hasProperty(VXBattleState::kDestroyedKey)) {
            game->log("Found Valid ship: %d for card: %d", shipID, persona->getElementID());
            saved = true;
        }
    }
    if (!saved) {
        game->log("couldn't find valid ship for card: %d", persona->getElementID());
        if (persona->hasKeyword(kCanSurviveTransportDestructionKeyword)) {
            game->log("Card has Can Survive keyword.");
        } else {
            // The copy makes the persona the target of both its destruction and the message about
            // it.
            EvaluationEnvironment death;
            death.copyFrom(mEnvironment);
            death.setTarget(persona);
            commands.push_back(new VXCommandObject_Destroy(&death));
            // The wording follows the length of the whole list: one transport gives message 10092,
            // two or more give 10093.
            const int32_t message = transports.getValueAsIntegerList().size() < 2 ? kDiedWithTransportMessage
                                                                                  : kDiedWithTransportsMessage;
            MessageParameterList parts;
            commands.push_back(new CommandObject_EmitTextMessage(MessageDB::instance().getMessage(message),
                                                                 kCombatTextMessageKind, parts, &death));
        }
    }
    // Removed whether the persona was saved, survived by keyword or is to die, so that an old list
    // is not judged again after a later combat.
    persona->removeProperty(kTransportListKey);
}

bool VXCombatPhaseState::done()
{
    logStepName("kDoneCombatState");
    getGame()->queuePause(kBattlePause);
    return mMachine->popState();
}

// Writes the battles still to fight, so that a restored phase goes on with the remaining systems
// instead of losing them. readPhaseFields has to read the same fields in the same order.
void VXCombatPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mBattleNodes);
}

void VXCombatPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    hv_require_read(readElement(stream, mBattleNodes));
}
