/*
 * Carries one played action through its checks, target choices, pre-play event, costs, prevention
 * by other players, effects and end. enterState refreshes the environment and runs the step that
 * mNextState names; steps call one another directly until one has to wait. A waiting step names
 * the step to resume at, then pushes another state or shows a dialog. restoreState takes the
 * pushed state's result off the machine and enters again, while answers to the prevention dialog
 * come in through the button methods. The play ends by pushing its result map and popping itself.
 */
#include "common/state/actionplayedstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/messages/messageparameters.h"
#include "common/networking/game_command/gamecommand_actionplayed.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_canprevent.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <strings.h>
#include <utility>

namespace {

// A card's title property: the prevention messages name only cards that
// have one.
constexpr int32_t kActionPlayedTitleKey = 1;

// The macro only marks the texts for translation; translatePlayText looks them up at run time in
// the same context, "Game". The text is also the lookup key, so a changed wording no longer finds
// its existing translations.
const char* const kPreventQuestionText = QT_TRANSLATE_NOOP("Game", "Would you like to stop the action from occuring?");
const char* const kPreventWaitText =
    QT_TRANSLATE_NOOP("Game", "Waiting for %1 to choose whether or not to prevent.");
const char* const kNotPreventingSelfText = QT_TRANSLATE_NOOP("Game", "You choose not to prevent the action of %1");
const char* const kNotPreventingOthersText = QT_TRANSLATE_NOOP("Game", "%1 chooses not to prevent %2 action.");
const char* const kPreventedText = QT_TRANSLATE_NOOP("Game", "The action of %1 is prevented.");
const char* const kPreventingSelfText = QT_TRANSLATE_NOOP("Game", "You prevent the action of %1.");
const char* const kPreventingOthersText = QT_TRANSLATE_NOOP("Game", "%1 prevents %2's action.");

QString translatePlayText(const char* text)
{
    return QCoreApplication::translate("Game", text);
}

std::string nameOfCard(const Card* card)
{
    std::string name;
    return card->getName(name);
}

std::string nameMarkupOfCard(const Card* card)
{
    std::string markup;
    return card->getNameMarkup(markup);
}

std::string objectPronounOfCard(const Card* card)
{
    std::string pronoun;
    return card->getPronoun(3, pronoun);
}

Card* cardHoldingCard(const Card* card)
{
    // The cast gives null both for a card that nothing holds and for one held by something other
    // than a card.
    return dynamic_cast<Card*>(card->getContainingElement());
}

std::string messageTextOf(int32_t messageID)
{
    Message message;
    message.setMessageID(messageID);
    return message.getText();
}

bool hasTitleTextProperty(const Card* card)
{
    ValueData title;
    return card->getProperty(kActionPlayedTitleKey, title) && title.isStringValue();
}

} // namespace

ActionPlayedState::ActionPlayedState()
{
    setStateName("ActionPlayedState");
}

ActionPlayedState::ActionPlayedState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("ActionPlayedState");
}

// Entering

void ActionPlayedState::takeParameters()
{
    // The popped map is owned here and freed by this method. Player, card and action are required;
    // the other keys are optional, and a missing one leaves its field or the environment's setting
    // as it was.
    std::unique_ptr<ReturnValueMap> owned(mMachine->popReturnValueMap());
    ReturnValueMap* returnValueMap = owned.get();
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mActingPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    mPlayedCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    hv_assert(returnValueMap->hasIntegerKey(kActionReturn));
    mActionID = returnValueMap->getIntegerValue(kActionReturn);
    if (returnValueMap->hasKey(kIgnorePlayerReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kIgnorePlayerReturn));
        mIgnorePlayer = returnValueMap->getBooleanValue(kIgnorePlayerReturn);
    }
    // A target given by the caller was not picked during this play, so announcePlay must not send
    // it as a selected card.
    if (returnValueMap->hasKey(kTarget1Return)) {
        hv_assert(returnValueMap->hasIntegerKey(kTarget1Return));
        mTargetID = returnValueMap->getIntegerValue(kTarget1Return);
        mSendCardSelected = false;
    }
    if (returnValueMap->hasKey(kEmitMessageReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kEmitMessageReturn));
        mEnvironment->setNoEmit(returnValueMap->getBooleanValue(kEmitMessageReturn));
    }
    if (returnValueMap->hasKey(kDependentActionReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kDependentActionReturn));
        mDependentAction = returnValueMap->getBooleanValue(kDependentActionReturn);
        if (mDependentAction) {
            mEnvironment->setPlayabilityCheck(true);
            mEnvironment->setDependentAction(true);
            mEnvironment->clearCostCards();
        }
    }
    if (returnValueMap->hasKey(kClearTargetReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kClearTargetReturn));
        if (returnValueMap->getBooleanValue(kClearTargetReturn)) {
            mEnvironment->setTarget(nullptr);
            mEnvironment->setTarget2(nullptr);
        }
    }
    if (returnValueMap->hasKey(kIgnorePhaseReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kIgnorePhaseReturn));
        mEnvironment->setIgnorePhase(returnValueMap->getBooleanValue(kIgnorePhaseReturn));
    }
    if (returnValueMap->hasKey(kSkipCostReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kSkipCostReturn));
        mSkipPayingCosts = returnValueMap->getBooleanValue(kSkipCostReturn);
        // Only true is passed on; false leaves the environment's own setting alone.
        if (mSkipPayingCosts)
            mEnvironment->setSkipPayingCosts(true);
    }
    // True makes prePlayEventStep go straight on to the costs.
    if (returnValueMap->hasKey(kEmittedEventReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kEmittedEventReturn));
        mSkipPrePlayEvent = returnValueMap->getBooleanValue(kEmittedEventReturn);
    }
    owned.reset();
    // Called for its effect, not its answer: it sets mDoExpireEvent from the previous state.
    shouldDoExpireEvent();
    mEnvironment->setReturnProcessed(true);
}

void ActionPlayedState::endPlay(Play& play)
{
    // The result must be on the stack before the pop, so that the state below finds it there. The
    // pop can free this state, so callers return at once and touch no member afterwards;
    // play.result is empty from here on.
    mMachine->pushReturnValueMap(play.result.release());
    mMachine->popState();
}

// Logs the failure to the match log, hands the card back when one is given
// and ends the play with the result as it stands.
bool ActionPlayedState::failPlay(Play& play, Card* cardToMoveBack, const char* format, int32_t value)
{
    getGame()->logMessage(format, value);
    if (cardToMoveBack)
        moveCardBackToOrigin(cardToMoveBack);
    endPlay(play);
    return false;
}

bool ActionPlayedState::isDefaultPlay(const Play& play) const
{
    // Either test is enough: the card gives this action's id as its default, or the action calls
    // itself a default one. A card without a default action leaves the second test to decide.
    const Action* defaultAction = play.card->getDefaultAction();
    return (defaultAction && defaultAction->getActionID() == play.action->getActionID()) ||
           play.action->isDefaultAction();
}

bool ActionPlayedState::enterState()
{
    // The state is entered again after a wait, so the environment is made once and kept: the
    // targets and event values in it have to outlast the wait.
    if (!mEnvironment) {
        createEnvironment();
        mEnvironment->setDependentAction(false);
    }
    Play play;
    play.result = std::make_unique<ReturnValueMap>();
    play.result->setBooleanValue(kResultReturn, false);
    // An acting player of 0 means that the parameters have not been taken yet. A later entry must
    // not take them again, since the map it would pop is not meant for this play.
    if (mActingPlayerID == 0)
        takeParameters();
    Game* game = getGame();
    auto* card = dynamic_cast<Card*>(game->getPlayElement(mPlayedCardID));
    // The player is checked before the card, so card can still be null here; moveCardBackToOrigin
    // accepts that.
    if (!mIgnorePlayer && !isInputFromActivePlayer(mActingPlayerID)) {
        game->logMessage("canPlayerPlayCard failed.");
        moveCardBackToOrigin(card);
        endPlay(play);
        return false;
    }
    play.player = game->getPlayer(mActingPlayerID);
    if (!play.player) {
        moveCardBackToOrigin(card);
        return failPlay(play, nullptr, "Invalid player ID: %d", mActingPlayerID);
    }
    // Asked again without the cast, to tell an unknown id from an element that is not a card in
    // the log.
    PlayElement* element = game->getPlayElement(mPlayedCardID);
    if (!element)
        return failPlay(play, nullptr, "Invalid element ID: %d", mPlayedCardID);
    if (!card)
        return failPlay(play, nullptr, "That wasn't a card.");
    play.card = card;
    play.action = card->getActionByID(mActionID);
    // The effects may have taken the action away from the card. At that point the play has done
    // its work, so it ends as a success without completedStep; before any other step a missing
    // action fails the assertion below.
    if (mNextState == kCompletedActionPlayedState && !play.action) {
        play.result->setBooleanValue(kResultReturn, true);
        endPlay(play);
        return true;
    }
    Action* action = play.action;
    hv_assert(action);
    mActionIsPlayAction = card->isPlayAction(action);
    const int32_t containment = card->getCurrentContainmentType();
    // The holder is noted just when no last owner is set, so an entry after the card has moved
    // does not replace the first one.
    if ((containment == 1 || containment == 2) && !mEnvironment->getLastOwner()) {
        if (Card* holder = cardHoldingCard(card))
            mEnvironment->setLastOwner(holder);
    }
    // A value that a caller gave mCurrentState before entering ends here; a step that waits sets
    // its own. The environment must be refreshed before the step runs, because the steps ask the
    // rules through it.
    mCurrentState = kIdleActionPlayedState;
    refreshEnvironment(play);
    if (isDefaultPlay(play))
        game->log("defaultplayaction in actionplayed state: %s", nameOfCard(card).c_str());
    return runStep(play);
}

void ActionPlayedState::refreshEnvironment(const Play& play)
{
    Game* game = getGame();
    // Targets are kept as ids and looked up anew on an entry. An id of 0 leaves the environment's
    // target as it is.
    if (mTargetID != 0)
        mEnvironment->setTarget(game->getPlayElement(mTargetID));
    if (mTargetID2 != 0)
        mEnvironment->setTarget2(game->getPlayElement(mTargetID2));
    if (mActionID != 0)
        mEnvironment->setCurrentAction(play.action);
    play.player->setupEnvironment(mEnvironment);
    mEnvironment->setOriginCard(play.card);
}

bool ActionPlayedState::runStep(Play& play)
{
    // One entry may run several steps. For an action that is not a default one and needs no
    // target, the first entry goes from initialStep through the preconditions, the playability and
    // the pre-play step to payingCostsStep, which pushes the costs; the next entry then starts at
    // queryPreventersStep.
    switch (mNextState) {
    case kInitialActionPlayedState:
        return initialStep(play);
    case kPreconditionsActionPlayedState:
        return preconditionsStep(play);
    case kCanBePlayedActionPlayedState:
        return canBePlayedStep(play);
    case kEmitPrePlayEventActionPlayedState:
        return prePlayEventStep(play);
    case kPayingCostsActionPlayedState:
        return payingCostsStep(play);
    case kQueryUserPreventedByActionPlayedState:
        return queryPreventersStep(play);
    case kWaitPreventersActionPlayedState:
        return waitPreventersStep(play);
    case kAskPreventersActionPlayedState:
        return askPreventersStep(play);
    case kCheckPreventedSuccessActionPlayedState:
        return checkPreventedStep(play);
    case kPlayingActionPlayedState:
        return playingStep(play);
    default:
        return completedStep(play);
    }
}

// The checks of the player, the card and the playability

bool ActionPlayedState::initialStep(Play& play)
{
    mNextState = kPreconditionsActionPlayedState;
    // For a default play the present holder replaces any last owner set before.
    if (isDefaultPlay(play)) {
        if (Card* holder = cardHoldingCard(play.card))
            mEnvironment->setLastOwner(holder);
    }
    return preconditionsStep(play);
}

bool ActionPlayedState::preconditionsStep(Play& play)
{
    mNextState = kCanBePlayedActionPlayedState;
    if (!mIgnorePlayer && !isInputFromActivePlayer(mActingPlayerID))
        return failPlay(play, play.card, "canPlayerPlayCard failed.");
    const int32_t ownerID = play.card->getPlayerID();
    // A card of player 1 played by player 2 fails here, unless the game lists the card as one to
    // ignore the player for, or the whole play ignores the player.
    if (ownerID != mActingPlayerID && !getGame()->isCardInIgnorePlayerList(play.card) && !mIgnorePlayer) {
        getGame()->logMessage("Player %d tried to play player %d's card.", mActingPlayerID, ownerID);
        moveCardBackToOrigin(play.card);
        endPlay(play);
        return false;
    }
    // These checks belong to playing the card itself at its cost. Another action of the card, or a
    // play that skips its costs, goes on without them.
    if (mActionIsPlayAction && !mSkipPayingCosts && isDefaultPlay(play) &&
        !play.card->checkBasicPreconditions(play.player, mEnvironment, true))
        return failPlay(play, play.card, "basic preconditions violated.");
    return canBePlayedStep(play);
}

bool ActionPlayedState::canBePlayedStep(Play& play)
{
    if (mSkipPayingCosts)
        mNextState = kQueryUserPreventedByActionPlayedState;
    else
        mNextState = mSkipPrePlayEvent ? kPayingCostsActionPlayedState : kEmitPrePlayEventActionPlayedState;
    Game* game = getGame();
    // Asking the rules again would ask for a target again, find none and come back here without
    // end. The result keeps its false and gets a target of 0.
    if (mNoValidTargets) {
        play.result->setIntegerValue(kTarget1Return, 0);
        mMachine->pushReturnValueMap(play.result.release());
        game->log("No Valid targets in Can Be played, preventing infinite recursion.");
        mMachine->popState();
        return false;
    }
    // The rules may ask for a target while they are evaluated; queryTarget then pushes a choice
    // and may answer 0. False therefore does not have to mean that the play has failed, and
    // playabilityFailed tells the cases apart.
    const bool playable = play.player->isActionPlayable(play.card, mActionID, mEnvironment);
    if (!playable)
        return playabilityFailed(play);
    StringList messages;
    mEnvironment->getMessageList(messages);
    game->sendTextsToPlayer(play.player, messages);
    // Cleared once sent, or the player would get the same texts again at the next playability
    // check.
    mEnvironment->clearMessageList();
    announcePlay(play);
    return prePlayEventStep(play);
}

bool ActionPlayedState::playabilityFailed(Play& play)
{
    Game* game = getGame();
    StringList messages;
    // Both targets are chosen and the action is still not playable, so there is nothing left to
    // ask and the play ends.
    if (mTargetID != 0 && mTargetID2 != 0) {
        mEnvironment->getMessageList(messages);
        game->sendTextsToPlayer(play.player, messages);
        mEnvironment->clearMessageList();
        game->logMessage("player->beginCardActionWithEnvironment() failed.");
        moveCardBackToOrigin(play.card);
        play.result->setIntegerValue(kTarget1Return, 0);
        mMachine->pushReturnValueMap(play.result.release());
        game->log("Returing false where previously returned true2");
        mMachine->popState();
        return false;
    }
    game->logMessage("Preconditions failed (beginCardAction).");
    mEnvironment->getMessageList(messages);
    game->sendTextsToPlayer(play.player, messages);
    mEnvironment->clearMessageList();
    // No target was asked for, or none is valid: another choice could not help, so the failure is
    // final.
    if ((!mNeedTarget && !mNeedTarget2) || mNoValidTargets) {
        play.result->setIntegerValue(kTarget1Return, 0);
        mMachine->pushReturnValueMap(play.result.release());
        game->log("Returing false where previously returned true");
        mMachine->popState();
        return false;
    }
    // A target choice pushed while the rules were asked is the current state
    // and waits for its player; only without one does the play ask again.
    const std::string& currentName = mMachine->getCurrentState()->getStateName();
    if (strncasecmp(currentName.c_str(), "ActionPlayedState", currentName.size()) == 0) {
        mCurrentState = kWaitTargetActionPlayedState;
        mNextState = kCanBePlayedActionPlayedState;
        const std::string& text = mNeedTarget ? mTarget1Text : mTarget2Text;
        pushTargetChoice(text);
    }
    // True although the action was not playable: the play is not over and comes back to
    // canBePlayedStep with the chosen target.
    return true;
}

void ActionPlayedState::announcePlay(const Play& play)
{
    const bool automatic = play.action->isAutomatic();
    Game* game = getGame();
    // An ordinary action goes out as one command that carries both targets and which of them was
    // chosen first.
    if (!automatic && !mDependentAction) {
        auto* command = new GameCommand_ActionPlayed(game);
        command->setPlayerID(mActingPlayerID);
        command->setActionID(mActionID);
        command->setTarget1(game->getPlayElement(mTargetID));
        command->setTarget2(game->getPlayElement(mTargetID2));
        command->setFirstCardSelected(mFirstTargetSelected);
        command->setOrigin(play.card);
        game->sendGameCommand(mActingPlayerID, command);
        return;
    }
    // Both flags are true if they are equal here, since both false was handled above: an automatic
    // action that is also dependent announces nothing. With just one of them set, the chosen
    // targets are sent as selected cards.
    if (automatic == mDependentAction)
        return;
    if (mTargetID != 0 && mSendCardSelected)
        sendSelectedTargets(mActingPlayerID);
}

void ActionPlayedState::sendSelectedTargets(int32_t playerID)
{
    Game* game = getGame();
    for (int32_t targetID : {mTargetID, mTargetID2}) {
        if (targetID == 0)
            continue;
        auto* command = new GameCommand_CardSelected(game);
        command->setPlayerID(playerID);
        command->setSelectedCard(targetID);
        game->sendGameCommand(playerID, command);
    }
}

// The pre-play event and the costs

bool ActionPlayedState::prePlayEventStep(Play& play)
{
    mNextState = kPayingCostsActionPlayedState;
    // An action that does not call itself a default one has no pre-play event, and neither has a
    // play told to skip it.
    if (!play.action->isDefaultAction() || mSkipPrePlayEvent)
        return payingCostsStep(play);
    // Rules evaluated during the event must not push a target choice for this play; queryTarget
    // pushes none while this is false.
    mAllowGetTarget = false;
    mCurrentState = kWaitPrePlayEventActionPlayedState;
    getCurrentTurn()->setActivePlayer(play.player);
    mMachine->pushReturnValueMap(new ReturnValueMap);
    // If a player prevents the action later, the event id saved here is the one that
    // checkPreventedStep puts back, because preventStep saves just the other two values again.
    mEventHolder = mEnvironment->getInt(kEventIDKey);
    mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
    mLastActionHolder = mEnvironment->getLastPlayedAction();
    // The event is answered in a copy of the play's environment, which the
    // state drops once the event is over.
    auto* eventEnvironment = new EvaluationEnvironment;
    eventEnvironment->copyFrom(mEnvironment);
    eventEnvironment->setLastPlayedCard(play.card);
    eventEnvironment->setLastPlayedAction(mActionID);
    // Map, environment and state go onto the machine in this order. When the event is over,
    // restoreState finds the wait in mCurrentState and takes off the environment and the map.
    mMachine->pushEnvironment(eventEnvironment);
    mMachine->pushState(mMachine->createProcessEventEmissionState());
    return true;
}

bool ActionPlayedState::payingCostsStep(Play& play)
{
    mNextState = kQueryUserPreventedByActionPlayedState;
    Game* game = getGame();
    game->recordActionForLoopCheck(mActingPlayerID, mPlayedCardID, mActionID);
    // A phase exemption from the parameters covers the playability check and ends here.
    mEnvironment->setIgnorePhase(false);
    mEnvironment->setCostResponse(true);
    mAllowGetTarget = false;
    CommandObjectList costs;
    if (!play.player->getActionCosts(play.card, mActionID, costs, mEnvironment)) {
        game->logMessage("Couldn't get costs to pay?");
        endPlay(play);
        return false;
    }
    if (mSkipPayingCosts) {
        // Built but not paid: nobody runs them.
        for (CommandObject* command : costs)
            delete command;
        // Both lists have to be emptied after the deletes, or the response state and the
        // environment would keep pointers to freed commands.
        costs.clear();
        mEnvironment->clearCostCommandObjects();
    }
    // The response state is pushed even for an empty list, so a play without costs resumes through
    // takeCostsResult like any other.
    mCurrentState = kWaitCostsActionPlayedState;
    runCommands(costs);
    return true;
}

void ActionPlayedState::runCommands(const CommandObjectList& commands)
{
    // The caller must set mNextState, and mCurrentState if it waits under a name of its own,
    // before calling this: a pushed state can end while pushState still runs, and restoreState
    // then reads both. The map pushed here is taken off again by restoreState.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    auto* response = new HandleResponseState(mMachine);
    response->setCommands(commands);
    mMachine->pushState(response);
}

// Prevention

bool ActionPlayedState::queryPreventersStep(Play& play)
{
    mNextState = kAskPreventersActionPlayedState;
    play.player->emitActionText(play.card, mActionID, mEnvironment);
    const PlayElement* target = mEnvironment->getTarget();
    const PlayElement* target2 = mEnvironment->getTarget2();
    // The prevention and the events may change the environment's targets. Their ids are kept here,
    // with 0 for none, and playingStep sets the targets back from them before the effects are
    // built.
    mTarget1Holder = target ? target->getElementID() : 0;
    mTarget2Holder = target2 ? target2->getElementID() : 0;
    mEnvironment->setLastPlayedAction(mActionID);
    mEnvironment->setDoingPreventBy(true);
    play.card->playStateHook(mActionID);
    // Outside server mode the play stops here without a dialog. setPreventingPlayers brings the
    // list and enters again at waitPreventersStep.
    if (!getGame()->isServerMode()) {
        mNextState = kWaitPreventersActionPlayedState;
        getGame()->log("Waiting for Preventing player info from server.");
        return true;
    }
    // The authority tells every seat who may prevent.
    auto* canPrevent = new GameCommand_CanPrevent(getGame());
    std::vector<int32_t> preventerIDs;
    for (const Player* preventer : mPreventingPlayerList)
        preventerIDs.push_back(preventer->getPlayerID());
    canPrevent->setPlayers(preventerIDs);
    getGame()->sendCommandToPlayer(0, canPrevent);
    return waitPreventersStep(play);
}

bool ActionPlayedState::waitPreventersStep(Play& play)
{
    mNextState = kAskPreventersActionPlayedState;
    // The position counts down: the player to ask stands one place before it, and 0 means that
    // nobody is left. Then the play goes on to the card-played event.
    if (mPreventingPlayerIter == 0) {
        mCanBePrevented = false;
        mCurrentState = kIdleActionPlayedState;
        return askPreventersStep(play);
    }
    mCurrentState = kWaitPreventAnswerActionPlayedState;
    mPreventingPlayer = mPreventingPlayerList[mPreventingPlayerIter - 1];
    hv_assert(mPreventingPlayer);
    makeActing(mPreventingPlayer);
    // The check works on a copy, so that what it changes stays out of the play's environment; the
    // text for the question is all that is carried back.
    EvaluationEnvironment check;
    check.copyFrom(mEnvironment);
    play.card->checkPreventBy(mActionID, &check);
    // The check only asks what the prevention would need: the commands it
    // builds run nowhere and would leak with the copy.
    check.deleteCostCommandObjects();
    mEnvironment->setPreventByResult(check.getPreventByResult());
    phaseDialogChanged();
    askPrevention(play.card, true);
    return true;
}

void ActionPlayedState::makeActing(Player* player)
{
    // The turn and the environment change together, so that the rules see the asked player as the
    // one acting. checkPreventedStep makes the playing player active again.
    getCurrentTurn()->setActivePlayer(player);
    mEnvironment->setPlayer(player);
}

void ActionPlayedState::askPrevention(Card* card, bool fullParameters)
{
    Game* game = getGame();
    const std::string text = mEnvironment->getPreventByResult();
    std::string dialogText;
    // Without a text from the card's rules the general question is shown. Otherwise the rules'
    // text is used with its placeholders filled in; the first player asked gets the full set of
    // parameters, players asked after a refusal a smaller one.
    if (text.empty()) {
        dialogText = translatePlayText(kPreventQuestionText).toStdString();
    } else {
        MessageParameterList parameters;
        game->addTextMessageParameters(parameters, mPreventingPlayer, card);
        addMessageParameter(parameters, "#title#", nameOfCard(card));
        if (fullParameters) {
            Player* actor = game->getPlayer(mActingPlayerID);
            addMessageParameter(parameters, "#actor#", actor ? actor->getName() : std::string());
            if (const Card* lastEventCard = mEnvironment->getLastEventCard())
                addMessageParameter(parameters, "#lasteventcard#", nameOfCard(lastEventCard));
        }
        if (const Card* target = mEnvironment->getTargetCard()) {
            addMessageParameter(parameters, "#target#", nameOfCard(target));
            if (fullParameters)
                addMessageParameter(parameters, "#target1#", nameOfCard(target));
            addMessageParameter(parameters, "#target_him#", objectPronounOfCard(target));
            if (fullParameters)
                addMessageParameter(parameters, "#target1_him#", objectPronounOfCard(target));
        }
        if (const Card* target2 = mEnvironment->getTarget2Card(); target2 && fullParameters) {
            addMessageParameter(parameters, "#target2#", nameOfCard(target2));
            addMessageParameter(parameters, "#target2_him#", objectPronounOfCard(target2));
        }
        if (const Card* holder = cardHoldingCard(card))
            addMessageParameter(parameters, "#owner#", nameOfCard(holder));
        substituteMessageParameters(text, parameters, dialogText);
    }
    const std::string waitText = translatePlayText(kPreventWaitText)
                                     .arg(QString::fromStdString(game->getPlayerName(mPreventingPlayer->getPlayerID())))
                                     .toStdString();
    // The button labels must come from translateButtonText, because buttonPressedWithString
    // compares the pressed text with the results of the same calls.
    showPhaseDialog(0, "Prevent Action", dialogText, translateButtonText("yes"), translateButtonText("no"), waitText);
}

bool ActionPlayedState::setPreventingPlayers(const std::vector<int32_t>& playerIDs)
{
    // Ids that the game does not know are left out. The players found are added to the list, not
    // put in place of it.
    for (int32_t playerID : playerIDs) {
        if (Player* player = getGame()->getPlayer(playerID))
            mPreventingPlayerList.push_back(player);
    }
    // The position starts behind the last entry, so the list is asked from its end: for players 4
    // and 7 it is 2, player 7 is asked first, and player 4 after a refusal.
    mPreventingPlayerIter = mPreventingPlayerList.size();
    if (!mPreventingPlayerList.empty())
        mCanBePrevented = true;
    // Only a play that waits for the list goes on; one that has not come to
    // its prevention yet keeps the list for it.
    if (mNextState != kWaitPreventersActionPlayedState)
        return true;
    if (mCanBePrevented)
        mCurrentState = kWaitPreventAnswerActionPlayedState;
    return enterState();
}

bool ActionPlayedState::isAskedPlayer(int32_t playerID) const
{
    // An answer counts only while the question is open and when it comes from the player being
    // asked.
    return mCurrentState == kWaitPreventAnswerActionPlayedState && mPreventingPlayer &&
           mPreventingPlayer->getPlayerID() == playerID;
}

void ActionPlayedState::notePreventionAnswer(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(buttonID);
    game->sendGameCommand(playerID, command);
}

bool ActionPlayedState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    if (!isAskedPlayer(playerID)) {
        if (mCurrentState == kWaitPreventAnswerActionPlayedState && mPreventingPlayer)
            getGame()->logMessage("ActionPlayedState::buttonPressed from player %d, expected player %d", playerID,
                                  mPreventingPlayer->getPlayerID());
        return false;
    }
    // The asked player is the active one at this point, while enterState checks the acting player.
    // A yes keeps the asked player active and turns that check off; a no makes the acting player
    // active again, so the check can stay.
    if (buttonID == 1) {
        mUserWantsToPrevent = true;
        mIgnorePlayer = true;
    } else if (buttonID == 2) {
        getCurrentTurn()->setActivePlayer(getGame()->getPlayer(mActingPlayerID));
        mUserWantsToPrevent = false;
    }
    // Sent before the play goes on, so the answer leaves ahead of the commands that the following
    // steps send. The play may also end inside enterState.
    notePreventionAnswer(playerID, buttonID);
    return enterState();
}

bool ActionPlayedState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    if (!isAskedPlayer(playerID)) {
        if (mCurrentState == kWaitPreventAnswerActionPlayedState && mPreventingPlayer)
            getGame()->logMessage("ActionPlayedState::buttonPressedWithString from player %d, expected player %d",
                                  playerID, mPreventingPlayer->getPlayerID());
        return false;
    }
    const bool yes = text == translateButtonText("yes");
    const bool no = text == translateButtonText("no");
    // A text that is neither label is refused, and the question stays open.
    if (!yes && !no)
        return false;
    if (buttonID == 1 && yes) {
        mUserWantsToPrevent = true;
        mIgnorePlayer = true;
    } else if (buttonID == 2 && no) {
        getCurrentTurn()->setActivePlayer(getGame()->getPlayer(mActingPlayerID));
        mUserWantsToPrevent = false;
    }
    notePreventionAnswer(playerID, buttonID);
    return enterState();
}

bool ActionPlayedState::askPreventersStep(Play& play)
{
    // Without mCanBePrevented nobody may prevent the action or all who could have declined.
    // Otherwise the last answer decides between the prevention and the next player in the list.
    if (mCanBePrevented && mUserWantsToPrevent)
        return preventStep(play);
    if (mCanBePrevented)
        return declinePreventionStep(play);
    return cardPlayedEventStep(play);
}

bool ActionPlayedState::preventStep(Play& play)
{
    mNextState = kCheckPreventedSuccessActionPlayedState;
    // Commands left from the play's own costs must go first, because the list read after the
    // evaluation has to hold the costs of the prevention alone.
    mEnvironment->clearCostCommandObjects();
    mLastActionHolder = mEnvironment->getLastPlayedAction();
    mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
    // Entering again has set the environment up for the playing player, so the preventing one has
    // to be put back before the rules are asked.
    mEnvironment->setPlayer(mPreventingPlayer);
    if (!play.card->evaluatePreventBy(play.action, mEnvironment))
        return failPlay(play, play.card, "Couldn't get prevented by?");
    CommandObjectList preventCosts;
    mEnvironment->getCostCommandObjects(preventCosts);
    mEnvironment->setForce(true);
    mCurrentState = kWaitPreventionActionPlayedState;
    runCommands(preventCosts);
    return true;
}

void ActionPlayedState::sendToPlayersExcept(const Player* skipped, const std::string& text) const
{
    std::vector<Player*> seats;
    getGame()->collectPlayersAndObservers(seats);
    for (Player* seat : seats) {
        // A null player to skip matches no seat, so everyone gets the text; checkPreventedStep
        // uses this when no player was asked.
        if (seat != skipped)
            getGame()->sendMessageToPlayer(seat, text);
    }
}

bool ActionPlayedState::declinePreventionStep(Play& play)
{
    mLastActionHolder = mEnvironment->getLastPlayedAction();
    mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
    if (hasTitleTextProperty(play.card)) {
        const QString markup = QString::fromStdString(nameMarkupOfCard(play.card));
        getGame()->sendMessageToPlayer(mPreventingPlayer,
                                       translatePlayText(kNotPreventingSelfText).arg(markup).toStdString());
        // Both values go into a single arg call: with two calls in a row, a place marker inside
        // the first name would be replaced by the second value.
        sendToPlayersExcept(mPreventingPlayer, translatePlayText(kNotPreventingOthersText)
                                                   .arg(QString::fromStdString(mPreventingPlayer->getNameMarkup()), markup)
                                                   .toStdString());
    }
    --mPreventingPlayerIter;
    // The last player has declined. With mCanBePrevented off, the new entry leads through
    // askPreventersStep to the card-played event. The result is dropped because enterState makes
    // one of its own.
    if (mPreventingPlayerIter == 0) {
        mNextState = kAskPreventersActionPlayedState;
        mCanBePrevented = false;
        play.result.reset();
        return enterState();
    }
    // The position has moved one place down, so this is the next player. mNextState still names
    // the asking step, and the next answer is handled there like this one.
    mPreventingPlayer = mPreventingPlayerList[mPreventingPlayerIter - 1];
    hv_assert(mPreventingPlayer);
    makeActing(mPreventingPlayer);
    phaseDialogChanged();
    mCurrentState = kWaitPreventAnswerActionPlayedState;
    askPrevention(play.card, false);
    return true;
}

// The card-played event, the effects and the end of the play

bool ActionPlayedState::cardPlayedEventStep(Play& play)
{
    // An automatic action emits no card-played event and goes straight to the check. The three
    // values are saved all the same, since checkPreventedStep writes them back in either case.
    if (play.action->isAutomatic()) {
        mEventHolder = mEnvironment->getInt(kEventIDKey);
        mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
        mLastActionHolder = mEnvironment->getLastPlayedAction();
        mNextState = kPlayingActionPlayedState;
        return checkPreventedStep(play);
    }
    mNextState = kCheckPreventedSuccessActionPlayedState;
    // The event waits under the same name as the prevention costs do. restoreState looks for the
    // marker after both, so an answer to the event can prevent the action as well.
    mCurrentState = kWaitPreventionActionPlayedState;
    getCurrentTurn()->setActivePlayer(play.player);
    mMachine->pushReturnValueMap(new ReturnValueMap);
    // The old values must be read before the lines below put this play's card and action in their
    // place for the event.
    mEventHolder = mEnvironment->getInt(kEventIDKey);
    mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
    mEnvironment->setLastPlayedCard(play.card);
    mLastActionHolder = mEnvironment->getLastPlayedAction();
    mEnvironment->setLastPlayedAction(mActionID);
    mMachine->pushState(mMachine->createProcessEventEmissionState());
    return true;
}

bool ActionPlayedState::checkPreventedStep(Play& play)
{
    mNextState = kPlayingActionPlayedState;
    GameTurn* turn = getCurrentTurn();
    turn->setActivePlayer(play.player);
    // Event, last played card and last action go back to what they were before the event or the
    // prevention, so the effects do not see this play as the last one.
    mEnvironment->setEventID(mEventHolder);
    mEnvironment->setLastPlayedCard(getGame()->getPlayElement(mLastPlayedCardHolder));
    mEnvironment->setLastPlayedAction(mLastActionHolder);
    mEnvironment->setDoingPreventBy(false);
    // A prevention can itself be prevented; the turn's flag says so, and the action then goes on
    // to its effects.
    if (mPreventedBySucceeded && !turn->isPreventByPrevented()) {
        if (hasTitleTextProperty(play.card)) {
            const QString markup = QString::fromStdString(nameMarkupOfCard(play.card));
            // No player was asked, so the prevention came out of the card-played event and the
            // message can name nobody who did it.
            if (!mPreventingPlayer) {
                sendToPlayersExcept(nullptr, translatePlayText(kPreventedText).arg(markup).toStdString());
            } else {
                getGame()->sendMessageToPlayer(mPreventingPlayer,
                                               translatePlayText(kPreventingSelfText).arg(markup).toStdString());
                sendToPlayersExcept(mPreventingPlayer,
                                    translatePlayText(kPreventingOthersText)
                                        .arg(QString::fromStdString(mPreventingPlayer->getNameMarkup()), markup)
                                        .toStdString());
            }
        }
        // A prevented play of the card itself puts the card on the discard pile; after any other
        // action the card stays where it is.
        if (mActionIsPlayAction && isDefaultPlay(play))
            play.card->moveToDiscardPile();
        turn->setPreventByPrevented(false);
        mNextState = kCompletedActionPlayedState;
        // A prevented play reports true as well: false is for plays that failed or were cancelled.
        play.result->setBooleanValue(kResultReturn, true);
        endPlay(play);
        return true;
    }
    // The flag has done its work for this play and is cleared, or it would undo the next
    // prevention of the turn.
    if (mCanBePrevented && mUserWantsToPrevent)
        turn->setPreventByPrevented(false);
    return playingStep(play);
}

bool ActionPlayedState::playingStep(Play& play)
{
    mNextState = kCompletedActionPlayedState;
    mAllowGetTarget = false;
    Game* game = getGame();
    // The targets as they were before the prevention, whatever the steps since have set.
    mEnvironment->setTarget(game->getPlayElement(mTarget1Holder));
    mEnvironment->setTarget2(game->getPlayElement(mTarget2Holder));
    mEnvironment->setDoingPreventBy(false);
    mEnvironment->setCostResponse(false);
    getCurrentTurn()->setActivePlayer(play.player);
    if (mTargetID == 0)
        mEnvironment->setPlayer(play.player);
    CommandObjectList effects;
    play.player->getActionEffects(play.card, mActionID, effects, mEnvironment);
    // mCurrentState is idle here, so restoreState takes its default branch and sees from
    // mNextState that the map of the effects has to go. An empty list of effects takes the same
    // way to completedStep.
    runCommands(effects);
    return true;
}

bool ActionPlayedState::completedStep(Play& play)
{
    if (isDefaultPlay(play))
        getCurrentTurn()->addPhaseCardPlayed(play.card);
    mEnvironment->setReturnProcessed(false);
    // This needs the play's environment, so it has to come before endPlay: leaveState pops the
    // environment.
    getGame()->updateAttributes(mEnvironment);
    play.result->setBooleanValue(kResultReturn, true);
    endPlay(play);
    return true;
}

void ActionPlayedState::moveCardBackToOrigin(Card* card)
{
    Game* game = getGame();
    game->log("moveCardBackToOrigin %p", static_cast<void*>(card));
    if (!card)
        return;
    Player* owner = game->getPlayer(card->getPlayerID());
    if (owner && owner->getPlayArea() && card->getContainingElement() == owner->getPlayArea()->getHand())
        game->log("parent is handpile.");
}

// Targets

void ActionPlayedState::pushTargetChoice(const std::string& dialogText)
{
    auto* choice = new GetTargetState(mMachine);
    // Without a text the choice keeps the prompt it has by itself.
    if (!dialogText.empty())
        choice->setPhaseDialogText(dialogText.c_str());
    mMachine->pushState(choice);
}

// The prompt of the message, with the played card's name and its holder's.
std::string ActionPlayedState::promptText(int32_t messageID)
{
    std::string text = messageTextOf(messageID);
    if (const auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(mPlayedCardID))) {
        replaceAll(text, "#title#", nameOfCard(card));
        if (const Card* holder = cardHoldingCard(card))
            replaceAll(text, "#owner#", nameOfCard(holder));
    }
    return text;
}

int32_t ActionPlayedState::queryTarget(bool second, const std::string& dialogText)
{
    // The reference matters: a choice can end while it is still being pushed, and takeTargetChoice
    // then writes the same member, so the caller gets the chosen id at once. Otherwise the answer
    // is 0, the play waits, and the rules are asked again from canBePlayedStep once the player has
    // chosen.
    int32_t& targetID = second ? mTargetID2 : mTargetID;
    if (targetID == 0 && mAllowGetTarget) {
        (second ? mNeedTarget2 : mNeedTarget) = true;
        mCurrentState = second ? kWaitTarget2ActionPlayedState : kWaitTargetActionPlayedState;
        mNextState = kCanBePlayedActionPlayedState;
        // One of the two flags is set and the other cleared, so the environment names just the
        // target being asked for.
        mEnvironment->setTargetMissing(!second);
        mEnvironment->setTarget2Missing(second);
        mQueryingTarget = true;
        pushTargetChoice(dialogText);
        mQueryingTarget = false;
    }
    return targetID;
}

int32_t ActionPlayedState::getWhatCardSelected()
{
    getGame()->log("ActionPlayedState::getWhatCardSelected");
    return queryTarget(false, "");
}

int32_t ActionPlayedState::getWhatCardSelectedWithText(int32_t text)
{
    getGame()->log("ActionPlayedState::getWhatCardSelectedWithTExt");
    // The message is kept without names filled in, for playabilityFailed, which may have to push
    // the choice again.
    mTarget1Text = messageTextOf(text);
    return queryTarget(false, promptText(text));
}

int32_t ActionPlayedState::getWhatCardSelected2()
{
    getGame()->log("ActionPlayedState::getWhatCardSelected2");
    return queryTarget(true, "");
}

int32_t ActionPlayedState::getWhatCardSelected2WithText(int32_t text)
{
    getGame()->log("ActionPlayedState::getWhatCardSelected2WithText");
    mTarget2Text = messageTextOf(text);
    return queryTarget(true, promptText(text));
}

// Resuming

bool ActionPlayedState::takeTargetChoice(bool second, const char* missingTargetAssertion)
{
    // The caller has already worked out from the old value which target was asked for, so the wait
    // can be cleared first.
    mCurrentState = kIdleActionPlayedState;
    std::unique_ptr<ReturnValueMap> owned(mMachine->popReturnValueMap());
    ReturnValueMap* returnValueMap = owned.get();
    hv_assert(returnValueMap);
    hv_assert_quoted(returnValueMap->hasIntegerKey(kTarget1Return), missingTargetAssertion);
    const int32_t targetID = returnValueMap->getIntegerValue(kTarget1Return);
    (second ? mTargetID2 : mTargetID) = targetID;
    // Keeps the number of the target chosen first and is not changed by later choices: if the
    // second target is answered before the first, it stays 2. announcePlay sends it along.
    if (mFirstTargetSelected == 0)
        mFirstTargetSelected = second ? 2 : 1;
    // Nothing chosen though there was something to choose: cancelled.
    return targetID == 0 && !mNoValidTargets;
}

bool ActionPlayedState::takeCostsResult()
{
    const std::unique_ptr<ReturnValueMap> costs(mMachine->popReturnValueMap());
    if (!costs)
        return true;
    // The costs may report numbers that the effects need; they go into the environment, which
    // lasts until the end of the play.
    if (costs->hasIntegerKey(kMultiActionNumReturn))
        mEnvironment->setMultiActionNum(costs->getIntegerValue(kMultiActionNumReturn));
    if (costs->hasIntegerKey(kCustomNumberReturn))
        mEnvironment->setCustomNumber(costs->getIntegerValue(kCustomNumberReturn));
    // No map and a map without a result both count as paid; just an explicit false cancels the
    // play.
    return !costs->hasBooleanKey(kResultReturn) || costs->getBooleanValue(kResultReturn);
}

bool ActionPlayedState::restoreState()
{
    // Any strategy but 0 and 4 ends the play without looking at what it waited for, after the
    // acting player has been made active again. A 3 becomes 1 before that.
    if (mCancelStrategy != 0 && mCancelStrategy != 4) {
        if (Player* player = getGame()->getPlayer(mActingPlayerID))
            getCurrentTurn()->setActivePlayer(player);
        if (mCancelStrategy == 3)
            mCancelStrategy = 1;
        return finishState();
    }
    // A 4 lets this resume go on but leaves 3 behind, here and in the previous state, so a later
    // resume takes the branch above.
    if (mCancelStrategy == 4) {
        mCancelStrategy = 3;
        if (mPreviousState)
            mPreviousState->setCancelStrategy(3);
    }
    // The answer for a play cancelled below; it is false and goes to the state underneath. A play
    // that goes on drops it, as enterState makes its own.
    auto result = std::make_unique<ReturnValueMap>();
    result->setBooleanValue(kResultReturn, false);
    switch (mCurrentState) {
    case kWaitTargetActionPlayedState:
    case kWaitTarget2ActionPlayedState: {
        const bool cancelled = takeTargetChoice(mCurrentState == kWaitTarget2ActionPlayedState,
                                                "returnValueMap->hasIntegerKey(kTarget1Return)");
        // A choice that ended as it was pushed from a target query: the
        // query's caller goes on with the answer. Resuming the play here
        // would run its step again inside the rules' own query, and a play
        // ended there would be freed under that query.
        if (mQueryingTarget)
            return true;
        if (cancelled) {
            mMachine->pushReturnValueMap(result.release());
            return finishState();
        }
        break;
    }
    case kWaitCostsActionPlayedState: {
        mCurrentState = kIdleActionPlayedState;
        if (!takeCostsResult()) {
            mMachine->pushReturnValueMap(result.release());
            return finishState();
        }
        break;
    }
    case kWaitPreventionActionPlayedState: {
        mCurrentState = kCheckPreventedSuccessActionPlayedState;
        // A map under the marker key means that the action has been prevented. Without one the map
        // of the wait is popped, and checkPreventedStep lets the action go on.
        ReturnValueMap* marker = mMachine->takeReturnValueMapWithKey(kMarkerReturn);
        if (marker) {
            mPreventedBySucceeded = true;
            getCurrentTurn()->setCanceledCommand(false);
        } else {
            marker = mMachine->popReturnValueMap();
        }
        StateMachine::deleteReturnValueMap(marker);
        break;
    }
    case kWaitPrePlayEventActionPlayedState:
        mCurrentState = kIdleActionPlayedState;
        mMachine->popEnvironment();
        // The map pushed for the event goes as well; left, it would stay on
        // the machine's stack for good, under the play's result.
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        break;
    default:
        // After the effects the map pushed for them goes, for the same
        // reason.
        if (mNextState == kCompletedActionPlayedState)
            StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        break;
    }
    result.reset();
    return enterState();
}

bool ActionPlayedState::leaveState()
{
    getCurrentTurn()->setLastOwnerCard(nullptr);
    mMachine->popEnvironment();
    return true;
}

bool ActionPlayedState::shouldDoExpireEvent()
{
    mDoExpireEvent = mPreviousState ? mPreviousState->shouldDoExpireEvent() : true;
    return false;
}

int32_t ActionPlayedState::getOriginalPlayerID(bool fromBelow)
{
    // The question goes down one level: the call passes false, so a play below answers with its
    // own acting player and asks no further.
    if (mPreviousState && fromBelow)
        return mPreviousState->getOriginalPlayerID(false);
    return mActingPlayerID;
}

// The stream

BinaryStream& ActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    // The order here must match the chain of reads in reconstructComponentFromData, as the values
    // carry no names. Players are written as ids, with 0 for none.
    for (int32_t value : {mPlayedCardID, mActingPlayerID, mTargetID, mTargetID2, mActionID})
        stream.writeInt(value);
    stream.writeFlag(mNeedTarget);
    stream.writeFlag(mNeedTarget2);
    stream.writeInt(mNextState);
    stream.writeInt(mCurrentState);
    stream.writeInt(mResponseState);
    stream.writeFlag(mUserWantsToPrevent);
    stream.writeFlag(mPreventedBySucceeded);
    stream.writeFlag(mCanBePrevented);
    stream.writeInt(mPreventingPlayer ? mPreventingPlayer->getPlayerID() : 0);
    stream.writeFlag(mActionIsPlayAction);
    stream.writeFlag(mIgnorePlayer);
    stream.writeString(mTarget1Text);
    stream.writeString(mTarget2Text);
    stream.writeFlag(mDependentAction);
    stream.writeFlag(mAllowGetTarget);
    stream.writeFlag(mSendCardSelected);
    stream.writeInt(mFirstTargetSelected);
    stream.writeInt(mTarget1Holder);
    stream.writeInt(mTarget2Holder);
    stream.writeCount(static_cast<int32_t>(mPreventingPlayerList.size()));
    for (const Player* player : mPreventingPlayerList)
        stream.writeInt(player->getPlayerID());
    // Places from the list's end back to the position; -1 at the beginning.
    const size_t fromEnd = mPreventingPlayerList.size() - mPreventingPlayerIter;
    stream.writeInt(mPreventingPlayerIter == 0 ? -1 : static_cast<int32_t>(fromEnd));
    stream.writeInt(mEventHolder);
    stream.writeInt(mLastPlayedCardHolder);
    stream.writeInt(mLastActionHolder);
    // Each flag from the version that added it, as the reader takes them: a
    // derived state of an older version stores fewer.
    const bool laterFlags[] = {mDoExpireEvent, mSkipPayingCosts, mSkipPrePlayEvent, mSkipPreconditions};
    for (int32_t since = 2; since <= 5 && since <= getVersion(); ++since)
        stream.writeFlag(laterFlags[since - 2]);
    return endWriting(stream);
}

// A stored id of a player that the game knows, or 0.
bool ActionPlayedState::readPlayer(BinaryStream& stream, Player*& player) const
{
    int32_t playerID = 0;
    if (!stream.readInt(playerID))
        return false;
    player = playerID != 0 ? getGame()->getPlayer(playerID) : nullptr;
    // An id of 0 is a valid answer and gives null; an id that the game does not know makes the
    // read fail.
    return playerID == 0 || player;
}

// A stored element id that the game knows, or 0.
bool ActionPlayedState::readElementID(BinaryStream& stream, int32_t& elementID) const
{
    return stream.readInt(elementID) && (elementID == 0 || getGame()->getPlayElement(elementID));
}

bool ActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    int32_t count = 0;
    int32_t fromEnd = 0;
    // The chain stops at the first value that cannot be read, and the fields before it have been
    // overwritten by then, so an object that answered false must not be used further.
    if (!stream.readInt(mPlayedCardID) || !stream.readInt(mActingPlayerID) || !stream.readInt(mTargetID) ||
        !stream.readInt(mTargetID2) || !stream.readInt(mActionID) || !stream.readFlag(mNeedTarget) ||
        !stream.readFlag(mNeedTarget2) || !stream.readInt(mNextState) || !stream.readInt(mCurrentState) ||
        !stream.readInt(mResponseState) || !stream.readFlag(mUserWantsToPrevent) ||
        !stream.readFlag(mPreventedBySucceeded) || !stream.readFlag(mCanBePrevented) ||
        !readPlayer(stream, mPreventingPlayer) || !stream.readFlag(mActionIsPlayAction) ||
        !stream.readFlag(mIgnorePlayer) || !stream.readString(mTarget1Text) || !stream.readString(mTarget2Text) ||
        !stream.readFlag(mDependentAction) || !stream.readFlag(mAllowGetTarget) ||
        !stream.readFlag(mSendCardSelected) || !stream.readInt(mFirstTargetSelected) ||
        !readElementID(stream, mTarget1Holder) || !readElementID(stream, mTarget2Holder) ||
        !stream.readCount(count))
        return false;
    std::vector<Player*> players;
    for (int32_t i = 0; i < count; ++i) {
        Player* player = nullptr;
        // readPlayer accepts 0 as no player, but an entry of the list has to be a real one, since
        // the steps use the entries without a test.
        if (!readPlayer(stream, player) || !player)
            return false;
        players.push_back(player);
    }
    int32_t lastActionID = 0;
    if (!stream.readInt(fromEnd) || !stream.readInt(mEventHolder) || !readElementID(stream, mLastPlayedCardHolder) ||
        !stream.readInt(lastActionID))
        return false;
    mPreventingPlayerList = std::move(players);
    const size_t size = mPreventingPlayerList.size();
    // Undoes the writer's count from the end. With three players, position 2 is stored as 1 and
    // read as 3 - 1 = 2, and position 0 is stored as -1. A stored number above the size gives 0,
    // so the position stays inside the list.
    mPreventingPlayerIter = fromEnd < 0 ? 0 : size - std::min(size, static_cast<size_t>(fromEnd));
    mLastActionHolder = 0;
    if (auto* lastCard = dynamic_cast<Card*>(getGame()->getPlayElement(mLastPlayedCardHolder))) {
        // An action id has a meaning only together with its card, so the stored one must be an
        // action of the last played card. When there is no last card, the stored action is dropped
        // and 0 stays.
        if (lastActionID != 0 && !lastCard->getActionByID(lastActionID))
            return false;
        mLastActionHolder = lastActionID;
    } else if (mLastPlayedCardHolder != 0) {
        return false;
    }
    bool* laterFlags[] = {&mDoExpireEvent, &mSkipPayingCosts, &mSkipPrePlayEvent, &mSkipPreconditions};
    // A stream of version 3 holds the first two flags, for versions 2 and 3; the others keep the
    // values they had.
    for (int32_t since = 2; since <= 5 && since <= version; ++since) {
        const bool read = stream.readFlag(*laterFlags[since - 2]);
        hv_assert(read);
    }
    return endReading(stream);
}
