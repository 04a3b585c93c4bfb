/*
 * Carries a player's order to play, replace or withdraw one action of a card from the moment it is
 * given until it runs. Its details are integer parameters under numbered keys, shared by the text,
 * merge, validation and run code. mergeCommand rewrites the older order in place and notes the
 * action it replaced; validateCommand reads that note to give back the old reservation before it
 * makes the new one. moveToDeploymentLimbo sets the card aside ahead of the deploy phase, and
 * runCommand turns the order into command objects for the caller's list. Action 0 stands for a
 * withdrawn play throughout.
 */
#include "rules/queuedcommands/queuedcommand_playcard.h"

#include "common/client/displayaction.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/playarea.h"
#include "common/messages/messagedb.h"
#include "common/messages/messageparameters.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <memory>

BinaryStream& QueuedCommand_PlayCard::convertComponentToData(BinaryStream& stream) const
{
    return convertOrderToData(stream);
}

bool QueuedCommand_PlayCard::reconstructComponentFromData(BinaryStream& stream)
{
    return reconstructOrderFromData(stream);
}

QueuedCommand* QueuedCommand_PlayCard::clone() const
{
    return cloneAs<QueuedCommand_PlayCard>();
}

void QueuedCommand_PlayCard::writeValues(std::string& text) const
{
    // The old action and old origin keys are not written. readValues lists the same keys in the
    // same order, and the two lists must change together.
    writeParameterFields(text, {kCardIDKey, kActionIDKey, kOriginCardIDKey, kTarget1Key, kTarget2Key, kArchetypeIDKey});
    text += "\t";
}

void QueuedCommand_PlayCard::readValues(char*& cursor)
{
    readParameterFields(cursor, {kCardIDKey, kActionIDKey, kOriginCardIDKey, kTarget1Key, kTarget2Key, kArchetypeIDKey});
}

void QueuedCommand_PlayCard::setParameters(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1,
                                           int32_t target2)
{
    setParameter(kCardIDKey, cardID);
    setParameter(kActionIDKey, actionID);
    setParameter(kOriginCardIDKey, originCardID);
    setParameter(kTarget1Key, target1);
    setParameter(kTarget2Key, target2);
    // The game can be null here, which counts as an unknown card. In both cases kArchetypeIDKey
    // keeps whatever it held, because only a found card overwrites it.
    Game* game = getGame();
    if (const auto* card = dynamic_cast<const Card*>(game ? game->getPlayElement(cardID) : nullptr))
        setParameter(kArchetypeIDKey, card->getArchetypeID());
}

VXCard* QueuedCommand_PlayCard::card(int32_t cardID) const
{
    return dynamic_cast<VXCard*>(getGame()->getPlayElement(cardID));
}

void QueuedCommand_PlayCard::post(int32_t type, std::initializer_list<ValueData> arguments) const
{
    auto* action = new DisplayAction(type);
    action->addArg(getGame()->getGameID());
    for (const ValueData& argument : arguments)
        action->addArg(argument);
    getGame()->queueDisplayAction(action);
}

void QueuedCommand_PlayCard::takeOver(int32_t cardID, int32_t actionID, int32_t originCardID, int32_t target1,
                                      int32_t target2, int32_t previousActionID, int32_t previousOriginCardID)
{
    setParameters(cardID, actionID, originCardID, target1, target2);
    setParameter(kOldActionIDKey, previousActionID);
    setParameter(kOldOriginCardIDKey, previousOriginCardID);
}

// Returns true when this order has absorbed the other and false when both must stand. With card 12
// out of play, action 500 followed by action 600 leaves this order with action 600 and old action
// 500. With card 12 in play, a second order for action 500 from the same origin leaves action 0
// and old action 500.
bool QueuedCommand_PlayCard::mergeCommand(QueuedCommand* other)
{
    auto* newer = dynamic_cast<QueuedCommand_PlayCard*>(other);
    if (!newer)
        return false;
    const int32_t cardID = parameterEntry(kCardIDKey);
    const int32_t actionID = parameterEntry(kActionIDKey);
    const int32_t originCardID = parameterEntry(kOriginCardIDKey);
    const int32_t otherCardID = newer->parameterEntry(kCardIDKey);
    const int32_t otherActionID = newer->parameterEntry(kActionIDKey);
    const int32_t otherOriginCardID = newer->parameterEntry(kOriginCardIDKey);
    if (cardID != otherCardID)
        return false;
    Game* game = getGame();
    game->log("QueuedCommand_PlayCard::mergeCommand matched object. (orig: (%d, %d, %d), other: (%d, %d, %d)", cardID,
              actionID, originCardID, otherCardID, otherActionID, otherOriginCardID);
    const VXCard* played = card(cardID);
    if (played && played->isInPlay()) {
        if (actionID != otherActionID || originCardID != otherOriginCardID) {
            game->log("Card is in play, don't merge command.");
            return false;
        }
        game->log("Card is in play and has same source and actionID. Canceling activated action.");
        // Action 0 with the old action kept makes validateCommand release the tech and the queued
        // mark of that activation, then stop before reserving anything new.
        takeOver(otherCardID, 0, originCardID, 0, 0, actionID, originCardID);
        return true;
    }
    takeOver(otherCardID, newer->requiredParameter(kActionIDKey), newer->requiredParameter(kOriginCardIDKey),
             newer->optionalParameter(kTarget1Key), newer->optionalParameter(kTarget2Key), actionID, originCardID);
    return true;
}

// Keeps the number of queued ditches as a property on the player's holder card. A ditch raises it
// by one; another action or a withdrawal that replaces a ditch lowers it, so 0 goes to 1 and back
// to 0, never below. Without a player or holder card nothing is counted.
void QueuedCommand_PlayCard::countDitchPlay(int32_t actionID, int32_t oldActionID,
                                            EvaluationEnvironment* environment) const
{
    Player* player = environment->getGame()->getPlayer(getPlayerID());
    Card* holder = player ? player->getHolderCard() : nullptr;
    if (!holder)
        return;
    ValueData stored;
    const int32_t count = holder->getProperty(kDitchCountKey, stored) && stored.isIntegerValue()
                              ? stored.getValueAsInteger()
                              : 0;
    if (actionID == kDitchActionID)
        holder->setProperty(kDitchCountKey, integerValueOf(count + 1));
    else if (oldActionID == kDitchActionID && count > 0)
        holder->setProperty(kDitchCountKey, integerValueOf(count - 1));
}

// Works in a fixed order: refuse a foreign card, count ditches, release the replaced action,
// reserve the new one. An order whose card or action is not found still returns true, with no tech
// reserved for it.
bool QueuedCommand_PlayCard::validateCommand(EvaluationEnvironment* environment)
{
    Game* game = environment->getGame();
    game->log("QueuedCommand_PlayCard::validateCommand");
    const int32_t cardID = requiredParameter(kCardIDKey);
    const int32_t actionID = requiredParameter(kActionIDKey);
    const int32_t oldActionID = optionalParameter(kOldActionIDKey);
    const int32_t originCardID = requiredParameter(kOriginCardIDKey);
    const int32_t oldOriginCardID = optionalParameter(kOldOriginCardIDKey);
    game->log("PlayCard: cardID: %d, actionID: %d, oldActionID: %d, originCardID %d", cardID, actionID, oldActionID,
              originCardID);
    auto* played = dynamic_cast<VXCard*>(game->getPlayElement(cardID));
    // An order comes from a seat's message or a replayed record too: one that
    // names another player's card would mark that card queued, reserve the
    // ordering player's tech for it and, at deploy, set it aside and play it
    // for the ordering player. It is refused before it changes anything.
    if (played && played->getControllerPlayerID() != getPlayerID()) {
        game->log("PlayCard: card %d is controlled by player %d, not %d", cardID, played->getControllerPlayerID(),
                  getPlayerID());
        return false;
    }
    countDitchPlay(actionID, oldActionID, environment);
    // The old action is released with the origin it was queued under, before the new one is paid.
    // Changing from 500 to 600 thus frees the tech of 500 ahead of the reservation for 600.
    if (oldActionID != actionID && oldActionID != 0) {
        Action* oldAction = ActionDB::instance().getAction(oldActionID);
        if (played && oldAction) {
            played->removeQueuedAction(oldActionID, oldOriginCardID);
            played->unpayTechCosts(oldAction, environment);
        }
    }
    // A withdrawal has nothing to reserve. An unchanged action, as when a merge altered only the
    // targets, keeps its earlier reservation; paying again would reserve its tech twice.
    if (actionID == 0 || actionID == oldActionID)
        return true;
    Action* action = ActionDB::instance().getAction(actionID);
    if (played && action) {
        played->addQueuedAction(actionID, originCardID);
        played->payTechCosts(action, environment);
    }
    return true;
}

// Shows what the player can still spend: each tech value less the amount reserved for it on the
// holder card. With a life value of 5 and 2 reserved, 3 is posted.
void QueuedCommand_PlayCard::showTechLeft(EvaluationEnvironment* environment) const
{
    auto* player = dynamic_cast<VXPlayer*>(getGame()->getPlayer(getPlayerID()));
    hv_assert(player);
    int32_t life = 0;
    int32_t mind = 0;
    int32_t cyber = 0;
    int32_t entropy = 0;
    int32_t order = 0;
    player->getTechValues(life, mind, cyber, entropy, order);
    Card* holder = player->getHolderCard();
    const auto reserved = [&](int32_t key) { return holder ? holder->getAttributeValue(key, environment) : 0; };
    life -= reserved(24046);
    mind -= reserved(24047);
    cyber -= reserved(24048);
    entropy -= reserved(24049);
    order -= reserved(24045);
    environment->trace("setTechValues: life: %d, mind: %d, cyber: %d, entropy: %d, order:%d", life, mind, cyber,
                       entropy, order);
    // These keys tell the display which value it gets and differ from the keys of the reserved
    // amounts subtracted above. Order, for instance, is read as reserved under 24045 and shown
    // under 24000.
    const std::pair<int32_t, int32_t> shown[] = {{24005, life}, {24004, mind}, {24001, cyber}, {24002, entropy},
                                                 {24000, order}};
    for (const auto& [key, value] : shown)
        post(kTechDisplayType, {integerValueOf(getPlayerID()), integerValueOf(key), integerValueOf(value)});
}

// validateCommand must run first, as it changes the reservations that showTechLeft subtracts. A
// refused order posts nothing.
bool QueuedCommand_PlayCard::validateCommandAndDisplay(EvaluationEnvironment* environment)
{
    if (!validateCommand(environment))
        return false;
    const int32_t cardID = requiredParameter(kCardIDKey);
    const int32_t actionID = requiredParameter(kActionIDKey);
    // A ditch is shown aimed at the black hole, whatever target the order holds.
    const int32_t target = actionID == kDitchActionID ? static_cast<VXGame*>(getGame())->getBlackHoleID()
                                                      : optionalParameter(kTarget1Key);
    post(kTargetDisplayType, {integerValueOf(cardID), integerValueOf(target)});
    showTechLeft(environment);
    return true;
}

void QueuedCommand_PlayCard::moveToDeploymentLimbo()
{
    auto* player = dynamic_cast<VXPlayer*>(getGame()->getPlayer(getPlayerID()));
    if (!player)
        return;
    PlayArea* limbo = player->getDeploymentLimbo();
    hv_assert(limbo);
    VXCard* played = card(parameterEntry(kCardIDKey));
    if (!played)
        return;
    const int32_t actionID = requiredParameter(kActionIDKey);
    if (actionID == 0)
        return;
    const Action* action = ActionDB::instance().getAction(actionID);
    // Actions of types 20004 and 4 leave the card in its place. An action unknown to ActionDB does
    // not, so its card is still moved.
    if (action && (action->getActionType() == 20004 || action->getActionType() == 4))
        return;
    played->moveToElement(limbo);
}

int32_t QueuedCommand_PlayCard::ditchedCardID() const
{
    return optionalParameter(kActionIDKey) == kDitchActionID ? optionalParameter(kCardIDKey) : 0;
}

// Returns false only when another card gives the action and is no longer in play. A withdrawn
// order and a card that cannot be found return true with no command added. Otherwise the play is
// appended to the list for the caller to carry out.
bool QueuedCommand_PlayCard::runCommand(CommandObjectList& commands, EvaluationEnvironment* environment)
{
    environment->trace("QueuedCommand_PlayCard::runCommand");
    const int32_t cardID = requiredParameter(kCardIDKey);
    const int32_t actionID = requiredParameter(kActionIDKey);
    if (actionID == 0) {
        environment->trace("actionID == 0, not doing anything more.");
        return true;
    }
    const int32_t originCardID = requiredParameter(kOriginCardIDKey);
    const VXCard* origin = card(originCardID);
    // A card played by its own action is exempt, as it need not be in play yet.
    if (originCardID != cardID && origin && !origin->isInPlay()) {
        environment->trace("Original Action card is no longer in play!");
        return false;
    }
    const int32_t target1 = optionalParameter(kTarget1Key);
    const int32_t target2 = optionalParameter(kTarget2Key);
    const int32_t archetypeID = optionalParameter(kArchetypeIDKey);
    environment->trace("card: %d, actionID: %d, originCardID: %d, target1: %d, target2: %d", cardID, actionID,
                       originCardID, target1, target2);
    VXCard* played = card(cardID);
    if (!played) {
        environment->trace("QueuedCommand_PlayCard::runCommand no card %d, nothing played.", cardID);
        return true;
    }
    // A card without instance data gets the archetype kept in the order before the play is built.
    if (!played->getInstanceData())
        played->setArchetypeID(archetypeID);
    Game* game = getGame();
    Action* action = ActionDB::instance().getAction(actionID);
    // A copy takes the player, action and targets of this play, so the caller's environment keeps
    // its own. The copy is freed when the method returns, while the commands remain in the list,
    // so they cannot rely on the pointer later.
    auto playEnvironment = std::make_unique<EvaluationEnvironment>();
    playEnvironment->copyFrom(environment);
    playEnvironment->setPlayer(game->getPlayer(getPlayerID()));
    playEnvironment->setOriginCard(played);
    playEnvironment->setCurrentAction(action);
    playEnvironment->setTarget(game->getPlayElement(target1));
    playEnvironment->setTarget2(game->getPlayElement(target2));
    // The message is for activated abilities: a ditch and the card's own play action go without
    // it. It names the card that gave the action, so that card must have been found.
    if (action && origin && actionID != kDitchActionID && !played->isPlayAction(action)) {
        std::string markup;
        MessageParameterList parts{{"#originobj#", origin->getNameMarkup(markup)}};
        commands.push_back(new CommandObject_EmitTextMessage(
            MessageDB::instance().getMessage(kActivatedAbilityMessageID), 3, parts, playEnvironment.get()));
    }
    auto* play = new CommandObject_PlayCard(playEnvironment.get());
    play->setStateToPush(20014);
    play->setDependentAction(false);
    // The environment's origin card is the played card, so the id of the card that gave the action
    // is passed separately.
    play->setOriginCardReturn(originCardID);
    // A ditch's precondition, one a turn, counts the ditches queued this
    // turn, this one among them once it was queued: it is asked when the
    // order is given and when another seat's order is received
    // (VXSimultaneousQueuedPlayState::receiveQueuedCommand), not again
    // here, where it would refuse every ditch and leave its card in the
    // deployment limbo.
    if (actionID == kDitchActionID)
        play->setSkipPreconditions(true);
    commands.push_back(play);
    // The queued target is cleared without the sound of a new target.
    ValueData withSound;
    withSound.setBoolean(false);
    post(kTargetDisplayType, {integerValueOf(cardID), integerValueOf(0), withSound});
    return true;
}
