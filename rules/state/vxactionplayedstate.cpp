/*
 * Carries one play of a card's action from request to result, as a chain of steps that can halt
 * while another state runs and then go on. enterState takes the request from the machine's stack
 * of return-value maps. updateState, reached again from restoreState, builds a fresh Run and jumps
 * to the step named by mNextState. Steps set mNextState before they push a sub-state; where none
 * is needed they call the next step directly. Targets, costs and effects travel in the
 * environment. The map stack is shared with other states, so what a step pushes must be taken off
 * again on resuming.
 */
#include "rules/state/vxactionplayedstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandobject_move.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/messages/messageparameters.h"
#include "common/property/action.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/state/vxprocesseventemissionstate.h"

#include <QCoreApplication>

#include <strings.h>
#include <vector>

namespace {

// QT_TRANSLATE_NOOP marks the text for the translation tools and leaves the string itself
// unchanged. The second placeholder completes the verb: "y" gives "You try", and "ies" gives
// "tries" after a player's name.
const char* const kBlockedDeploymentText = QT_TRANSLATE_NOOP(
    "Game", "%1 tr%2 to deploy %3, but deployment is blocked (card returns to hand).");
const char* const kTargetGoneText = QT_TRANSLATE_NOOP(
    "Game", "%1 tr%2 to deploy %3, but its target %4 is no longer in play (card returns to hand).");
constexpr int32_t kPlaySoundAction = 101;
constexpr int32_t kBlockedSound = 20009;
constexpr int32_t kShowCardAndWaitAction = 20058;
constexpr int32_t kOwnDisplayMilliseconds = 3000;
constexpr int32_t kOtherDisplayMilliseconds = 30000;

constexpr int32_t kPrePlayEvent = 76;
constexpr int32_t kPreventionEvent = 55;
constexpr int32_t kCardPlayedEvent = 22;
constexpr int32_t kCardEntersPlayEvent = 20138;
constexpr int32_t kCardEntersLocationEvent = 20101;

// The same number as kCardEntersPlayEvent, but in another role: this one is looked up with
// hasKeyword, the other is passed to emitEvent. Changing one must not change the other.
constexpr int32_t kNegatedKeyword = 20138;
constexpr int32_t kPreventDestroyKeyword = 20172;
constexpr int32_t kPreventDestroyKey = 409;
constexpr int32_t kZapType = 20016;
constexpr int32_t kBlackHoleDitchActionID = 9000;
constexpr int32_t kPlayedFromHandKey = 24041;
constexpr int32_t kDeploySoundKey = 20795;
constexpr int32_t kDeploySound = 20024;
constexpr int32_t kNegatedSound = 20064;
constexpr int32_t kNegatedMessage = 10091;
constexpr int32_t kDeployedMessage = 10017;
constexpr int32_t kMessageToEveryone = 3;
constexpr int32_t kDiscardOrdinary = 1;
constexpr int32_t kMoveTakenBackAtExpiry = 50;
constexpr int32_t kNegatedDisplayStatus = 2;

std::string messageText(int32_t messageID)
{
    Message message;
    message.setMessageID(messageID);
    return message.getText();
}

// Used in two places that must agree: preventionEventStep marks these cards as played from hand,
// and announceDeployment reports them to the players.
bool isAnnouncedKind(VXCard* card)
{
    return card->isCardType(VXCard::kEntityType) || card->isCardType(VXCard::kModificationType) ||
           card->isCardType(kZapType);
}

} // namespace

VXActionPlayedState::VXActionPlayedState() : VXActionPlayedState("VXActionPlayedState") {}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine) : VXActionPlayedState(machine, "VXActionPlayedState") {}

// Lets a derived class pass its own name. The name matters beyond logging, because
// playabilityFailed compares it with the name of the machine's current state to find out whether
// another state has been pushed on top.
VXActionPlayedState::VXActionPlayedState(const char* className)
{
    setStateName(className);
}

VXActionPlayedState::VXActionPlayedState(StateMachine* machine, const char* className) : ActionPlayedState(machine)
{
    setStateName(className);
}

// The base class data comes first and this class's own field after it, between the header and the
// end. reconstructComponentFromData reads in exactly this order, so a new field must be added at
// the same place in both.
BinaryStream& VXActionPlayedState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ActionPlayedState::convertComponentToData(stream);
    stream.writeInt(mOriginCardID);
    return endWriting(stream);
}

bool VXActionPlayedState::reconstructComponentFromData(BinaryStream& stream)
{
    // The chain stops at the first read that fails, so after a false return the object may be only
    // partly filled and must not be used.
    int32_t version = 0;
    return readHeader(stream, version) && ActionPlayedState::reconstructComponentFromData(stream)
           && stream.readInt(mOriginCardID) && endReading(stream);
}

// Entering

bool VXActionPlayedState::enterState()
{
    // An environment that already exists is kept as it is; only a new one gets its
    // dependent-action flag cleared.
    if (!mEnvironment) {
        createEnvironment();
        mEnvironment->setDependentAction(false);
    }
    Game* game = getGame();
    game->log("VXActionPlayedState.enterState()");
    // The popped map belongs to this method from here on. The player, card, action and origin keys
    // are required; the keys read further down are optional, and without them the members keep
    // their values.
    std::unique_ptr<ReturnValueMap> input(mMachine->popReturnValueMap());
    ReturnValueMap* returnValueMap = input.get();
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasKey(kPlayerReturn));
    hv_assert(returnValueMap->hasKey(kCardPlayedReturn));
    hv_assert(returnValueMap->hasKey(kActionReturn));
    hv_assert(returnValueMap->hasKey(kOriginCardReturn));
    mActingPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    mPlayedCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    mActionID = returnValueMap->getIntegerValue(kActionReturn);
    mOriginCardID = returnValueMap->getIntegerValue(kOriginCardReturn);
    game->log("actionPlayed: card: %d, action: %d, originCard: %d, player: %d", mPlayedCardID, mActionID,
              mOriginCardID, mActingPlayerID);
    // A play started by another card depends on that card still being in play. An origin ID that
    // leads to no VXCard does not stop the play; only a card that is found and is out of play
    // does.
    if (mOriginCardID != mPlayedCardID) {
        auto* origin = dynamic_cast<VXCard*>(game->getPlayElement(mOriginCardID));
        if (origin && !origin->isInPlay()) {
            // The rule that started the play is gone: the play fails, and
            // the state below still finds its one result (the orders state
            // pops the result of a queued play's check and would read
            // another state's map in its place).
            game->log("Source card is not in play! bailing..");
            input.reset();
            auto result = std::make_unique<ReturnValueMap>();
            result->setBooleanValue(kResultReturn, false);
            mMachine->pushReturnValueMap(result.release());
            mMachine->popState();
            return false;
        }
        mEnvironment->setInt(kOriginObjectKey, mOriginCardID);
    }
    if (returnValueMap->hasKey(kIgnorePlayerReturn))
        mIgnorePlayer = returnValueMap->getBooleanValue(kIgnorePlayerReturn);
    // A target in the request counts as already chosen. If it is a player's card, that player also
    // becomes the selected player in the environment.
    if (returnValueMap->hasKey(kTarget1Return)) {
        mTargetID = returnValueMap->getIntegerValue(kTarget1Return);
        mSendCardSelected = false;
        game->log("got target: %d", mTargetID);
        auto* target = dynamic_cast<Card*>(game->getPlayElement(mTargetID));
        if (target && target->isPlayerCard()) {
            game->log("Got player card target.");
            mEnvironment->setSelectedPlayer(game->getPlayer(target->getPlayerID()));
        }
    }
    if (returnValueMap->hasKey(kEmitMessageReturn))
        mEnvironment->setNoEmit(returnValueMap->getBooleanValue(kEmitMessageReturn));
    // A dependent action is marked as a playability check and drops the cost cards gathered so
    // far. Later steps also leave out the deployment announcement and the card-played event for
    // it.
    if (returnValueMap->hasKey(kDependentActionReturn)) {
        mDependentAction = returnValueMap->getBooleanValue(kDependentActionReturn);
        game->log("dependentAction: %d", mDependentAction ? 1 : 0);
        if (mDependentAction) {
            mEnvironment->setPlayabilityCheck(true);
            mEnvironment->setDependentAction(true);
            mEnvironment->clearCostCards();
        }
    }
    // Overrides the value read from kEmitMessageReturn above, so a request can switch emitting off
    // only for a dependent action.
    if (!mDependentAction)
        mEnvironment->setNoEmit(false);
    // Only the environment is cleared. mTargetID stays, so a target given in the same request is
    // put back by beginRun.
    if (returnValueMap->hasKey(kClearTargetReturn) && returnValueMap->getBooleanValue(kClearTargetReturn)) {
        game->log("got clear target");
        mEnvironment->setTarget(nullptr);
        mEnvironment->setTarget2(nullptr);
    }
    if (returnValueMap->hasKey(kIgnorePhaseReturn))
        mEnvironment->setIgnorePhase(returnValueMap->getBooleanValue(kIgnorePhaseReturn));
    if (returnValueMap->hasKey(kSkipCostReturn)) {
        mSkipPayingCosts = returnValueMap->getBooleanValue(kSkipCostReturn);
        if (mSkipPayingCosts)
            mEnvironment->setSkipPayingCosts(true);
        game->log("skipPayingCosts: %d", mSkipPayingCosts ? 1 : 0);
    }
    if (returnValueMap->hasKey(kEmittedEventReturn))
        mSkipPrePlayEvent = returnValueMap->getBooleanValue(kEmittedEventReturn);
    if (returnValueMap->hasKey(kSkipPreconditionsReturn)) {
        mSkipPreconditions = returnValueMap->getBooleanValue(kSkipPreconditionsReturn);
        game->log("skipPreconditions: %d", mSkipPreconditions ? 1 : 0);
    }
    input.reset();
    shouldDoExpireEvent();
    // Stays on while the steps run; completedStep switches it off again.
    mEnvironment->setBool(kSkipPreconditionsEnvironmentKey, true);
    return updateState();
}

// The start of every run

std::optional<bool> VXActionPlayedState::beginRun(Run& run, const char* traceLine)
{
    // Looks everything up again by ID instead of keeping pointers, because other states may have
    // run since the last step and the element may be gone. An empty optional means go on; a value
    // means the play has ended, and updateState returns it.
    Game* game = getGame();
    game->log("%s", traceLine);
    // The result starts as false, so a play that ends early reports failure unless finish is told
    // otherwise.
    run.result = std::make_unique<ReturnValueMap>();
    run.result->setBooleanValue(kResultReturn, false);
    run.player = game->getPlayer(mActingPlayerID);
    PlayElement* element = game->getPlayElement(mPlayedCardID);
    if (!element) {
        game->logMessage("Invalid element ID: %d", mPlayedCardID);
        return finish(run, false);
    }
    run.card = dynamic_cast<VXCard*>(element);
    if (!run.card) {
        game->logMessage("That wasn't a card. %d", mPlayedCardID);
        return finish(run, false);
    }
    run.action = run.card->getActionByID(mActionID);
    // With all steps done, an action that has vanished from its card is no failure: the play ends
    // as a success, without the bookkeeping of completedStep. In earlier steps a missing action
    // trips the assertion below.
    if (mNextState == kCompletedActionPlayedState && !run.action)
        return finish(run, true);
    Action* action = run.action;
    hv_assert(action);
    mActionIsPlayAction = run.card->isPlayAction(action);
    // Cleared on every run. A step that waits for a sub-state must set its own wait value after
    // this, so that restoreState knows which result to collect.
    mCurrentState = kIdleActionPlayedState;
    // An ID of 0 means no target, and then whatever target the environment already holds is left
    // alone.
    if (mTargetID != 0)
        mEnvironment->setTarget(game->getPlayElement(mTargetID));
    if (mTargetID2 != 0)
        mEnvironment->setTarget2(game->getPlayElement(mTargetID2));
    mEnvironment->setCurrentAction(action);
    if (run.player)
        run.player->setupEnvironment(mEnvironment);
    mEnvironment->setOriginCard(run.card);
    if (isMainPlay(run) && game->isLoggingEnabled()) {
        std::string name;
        game->log("defaultplayaction in vxactionplayed state: %s", run.card->getName(name).c_str());
    }
    return std::nullopt;
}

// True for the card's default action and also for an action that carries the default flag itself.
// Entering play, the events around it and the phase's record of played cards apply only to such
// plays. Code that tests isDefaultAction alone is stricter: a main play without the flag gets no
// pre-play event.
bool VXActionPlayedState::isMainPlay(const Run& run) const
{
    return run.action == run.card->getDefaultAction() || run.action->isDefaultAction();
}

// The common end of a play. It gives the result map to the machine and pops this state, so
// run.result must still be set: a step that has reset it has to start a new run or push a
// sub-state instead. The map is pushed before the pop so that the state below finds it on top.
bool VXActionPlayedState::finish(Run& run, bool result)
{
    if (result)
        run.result->setBooleanValue(kResultReturn, true);
    mMachine->pushReturnValueMap(run.result.release());
    mMachine->popState();
    return result;
}

// Returns the card without looking at the kind of action, whereas returnRefusedCard leaves some
// cards where they are.
bool VXActionPlayedState::refuse(Run& run)
{
    moveCardBackToOrigin(run.card);
    return finish(run, false);
}

bool VXActionPlayedState::updateState()
{
    // Serves both the first run and each resumption: the Run lives only for this call, while
    // progress is kept in mNextState and mCurrentState.
    Run run;
    if (const std::optional<bool> ended = beginRun(run, "VXActionPlayedState::updateState"))
        return *ended;
    return runStep(run);
}

// Picks the entry point only. A step that needs no sub-state calls its successor itself, so one
// call can pass through several steps. A value without a case of its own completes the play like
// the last step, but without the trace line.
bool VXActionPlayedState::runStep(Run& run)
{
    switch (mNextState) {
    case kInitialActionPlayedState:
        return initialStep(run, "VXActionPlayedState::updateSate kInitialActionPlayedState") && preconditionsStep(run);
    case kPreconditionsActionPlayedState:
        return preconditionsStep(run);
    case kCanBePlayedActionPlayedState:
        return canBePlayedStep(run);
    case kEmitPrePlayEventActionPlayedState:
        return prePlayEventStep(run);
    case kPayingCostsActionPlayedState:
        return payingCostsStep(run);
    case kQueryUserPreventedByActionPlayedState:
        return preventionEventStep(run);
    case kCheckPreventedSuccessActionPlayedState:
        return checkNegatedStep(run);
    case kMoveCardIntoPlayActionPlayedState:
        return moveIntoPlayStep(run);
    case kEmitCardPlayedEventActionPlayedState:
        return cardPlayedEventStep(run);
    case kPlayingActionPlayedState:
        return playingStep(run);
    case kEmitCardEntersPlayEventActionPlayedState:
        return entersPlayEventStep(run);
    case kEmitCardEntersLocationEventActionPlayedState:
        return entersLocationEventStep(run);
    case kDiscardZapActionPlayedState:
        return discardZapStep(run);
    case kCompletedActionPlayedState:
        return completedStep(run, true);
    default:
        return completedStep(run, false);
    }
}

// The checks

bool VXActionPlayedState::initialStep(Run& run, const char* traceLine)
{
    getGame()->log("%s", traceLine);
    mNextState = kPreconditionsActionPlayedState;
    if (isMainPlay(run)) {
        // Noted before the card moves, while its container is still the one it is played from. A
        // container that is no card leaves the last owner unchanged.
        if (auto* holder = dynamic_cast<Card*>(run.card->getContainingElement()))
            mEnvironment->setLastOwner(holder);
    }
    return true;
}

// Returns an empty optional when the play may go on. Otherwise the card is already back in its
// player's hand, the state is popped, and the value is the false to pass on.
std::optional<bool> VXActionPlayedState::checkPlayer(Run& run)
{
    const int32_t controllerID = run.card->getControllerPlayerID();
    Game* game = getGame();
    // Playing a card controlled by someone else is refused unless the game lists the card as
    // exempt or the request asked to ignore the player.
    if (controllerID != mActingPlayerID && !game->isCardInIgnorePlayerList(run.card) && !mIgnorePlayer) {
        game->logMessage("Player %d tried to play player %d's card.", mActingPlayerID, controllerID);
        return refuse(run);
    }
    // Tested only for a main play that is a play action and pays its costs; with skipped costs the
    // basic preconditions are not asked for here.
    if (mActionIsPlayAction && !mSkipPayingCosts && isMainPlay(run) &&
        !run.card->checkBasicPreconditions(run.player, mEnvironment, true)) {
        game->logMessage("basic preconditions violated.");
        return refuse(run);
    }
    return std::nullopt;
}

bool VXActionPlayedState::preconditionsStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kPreconditionsActionPlayedState");
    mNextState = kCanBePlayedActionPlayedState;
    if (const std::optional<bool> refused = checkPlayer(run))
        return *refused;
    // The answer of isActionPlayable is dropped here, so the call matters only for what it does to
    // the environment, and the play goes on either way. updateState then starts a new Run, which
    // is why this one's result is discarded, and enters at the pre-play event.
    if (mSkipPreconditions) {
        getGame()->log("skipping preconditions");
        run.result.reset();
        mNextState = kEmitPrePlayEventActionPlayedState;
        mEnvironment->setWithEnterState(false);
        mEnvironment->setTestingPreconditions(false);
        run.card->isActionPlayable(run.action, mEnvironment, true);
        return updateState();
    }
    return canBePlayedStep(run);
}

bool VXActionPlayedState::canBePlayedStep(Run& run)
{
    Game* game = getGame();
    game->log("VXActionPlayedState::updateSate kCanBePlayedActionPlayedState");
    // Set when no target can be found. Asking again would lead back to this step without end, so
    // the play fails here, with kTarget1Return added to the result.
    if (mNoValidTargets) {
        run.result->setBooleanValue(kTarget1Return, false);
        mMachine->pushReturnValueMap(run.result.release());
        game->log("No Valid targets in Can Be played, preventing infinite recursion.");
        returnRefusedCard(run);
        mMachine->popState();
        return false;
    }
    mEnvironment->setWithEnterState(true);
    mEnvironment->setTestingPreconditions(false);
    // The costs are paid in their own step.
    mEnvironment->setBool(VXCard::kCostsPaidEnvironmentKey, true);
    const bool playable = run.card->isActionPlayable(run.action, mEnvironment, true);
    // Taken back right after the check, so that the flag covers this one call and not the step
    // that really pays.
    mEnvironment->setBool(VXCard::kCostsPaidEnvironmentKey, false);
    if (!playable)
        return playabilityFailed(run, true);
    mEnvironment->clearMessageList();
    mNextState = kEmitPrePlayEventActionPlayedState;
    return prePlayEventStep(run);
}

// Handles two outcomes. If a target is still to be chosen, the play stays alive and the method
// returns true, with canBePlayedStep to run again after the choice. Otherwise a false result is
// pushed, the card is returned if asked, and the state is popped.
bool VXActionPlayedState::playabilityFailed(Run& run, bool returnCard)
{
    Game* game = getGame();
    game->logMessage("Preconditions failed (beginCardAction).");
    mEnvironment->clearMessageList();
    if ((mNeedTarget || mNeedTarget2) && !mNoValidTargets) {
        // A target choice that a rule pushed is the current state already
        // and waits for its player.
        const std::string& currentName = mMachine->getCurrentState()->getStateName();
        // Compares without regard to case and over the length of the current state's name, so it
        // matches when this state is still on top. Only then is a target choice pushed; otherwise
        // one is already waiting and a second would ask twice.
        const bool current = strncasecmp(currentName.c_str(), getStateName().c_str(), currentName.size()) == 0;
        run.result.reset();
        if (current) {
            mCurrentState = kWaitTargetActionPlayedState;
            mNextState = kCanBePlayedActionPlayedState;
            auto* choice = new GetTargetState(mMachine);
            // With both targets missing, the first one's text is shown. An empty text leaves the
            // dialog's own text in place.
            const std::string& text = mNeedTarget ? mTarget1Text : mTarget2Text;
            if (!text.empty())
                choice->setPhaseDialogText(text.c_str());
            mMachine->pushState(choice);
        }
        return true;
    }
    run.result->setIntegerValue(kTarget1Return, 0);
    mMachine->pushReturnValueMap(run.result.release());
    game->log("Returing false where previously returned true");
    if (returnCard)
        returnRefusedCard(run);
    mMachine->popState();
    return false;
}

// The pre-play event, the costs, the prevention event and the negation

bool VXActionPlayedState::prePlayEventStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kEmitPrePlayEventActionPlayedState");
    mNextState = kPayingCostsActionPlayedState;
    // Needs the default flag itself, not just a main play. A request that says the event was
    // already emitted also goes straight to the costs.
    if (!run.action->isDefaultAction() || mSkipPrePlayEvent)
        return payingCostsStep(run);
    mAllowGetTarget = false;
    mCurrentState = kWaitPrePlayEventActionPlayedState;
    if (run.player)
        getCurrentTurn()->setActivePlayer(run.player);
    // An empty map for the event to work on. restoreState pops one map for
    // kWaitPrePlayEventActionPlayedState, so this push and that pop belong together.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    run.result.reset();
    // The holders are filled before the environment receives this play's event, card and action,
    // so they keep the earlier values.
    mEventHolder = mEnvironment->getInt(kEventIDKey);
    auto* emission = new VXProcessEventEmissionState(mMachine);
    emission->setEventID(kPrePlayEvent);
    mEnvironment->setEventID(kPrePlayEvent);
    mLastPlayedCardHolder = mEnvironment->getInt(kLastPlayedCardKey);
    mEnvironment->setLastPlayedCard(run.card);
    mLastActionHolder = mEnvironment->getLastPlayedAction();
    mEnvironment->setLastPlayedAction(mActionID);
    return mMachine->pushState(emission);
}

bool VXActionPlayedState::payingCostsStep(Run& run)
{
    Game* game = getGame();
    game->log("VXActionPlayedState::updateSate kPayingCostsActionPlayedState");
    mNextState = kQueryUserPreventedByActionPlayedState;
    game->recordActionForLoopCheck(mActingPlayerID, mPlayedCardID, mActionID);
    mEnvironment->setIgnorePhase(false);
    mEnvironment->setCostResponse(true);
    mAllowGetTarget = false;
    // Gathered from two sources: the card's costs for this action, then those the environment
    // collected while the checks ran.
    CommandObjectList costs;
    if (!run.card->getCardActionCosts(run.action, costs, mEnvironment)) {
        game->logMessage("Couldn't get costs to pay?");
        return finish(run, false);
    }
    mEnvironment->getCostCommandObjects(costs);
    // The commands were built with new and will not reach a response state, so they are deleted
    // here, and both lists are cleared so that no deleted pointer stays behind. The empty list
    // still goes through runCommands, so paid and skipped costs resume in the same way.
    if (mSkipPayingCosts) {
        // Built but not paid: nobody runs them.
        for (CommandObject* command : costs)
            delete command;
        costs.clear();
        mEnvironment->clearCostCommandObjects();
    } else {
        run.card->payTechCosts(run.action, mEnvironment);
    }
    // Makes restoreState read the outcome through takeCostsResult, which can still end the play,
    // instead of just dropping the maps.
    mCurrentState = kWaitCostsActionPlayedState;
    return runCommands(run, costs, true);
}

bool VXActionPlayedState::preventionEventStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kQueryUserPreventedByActionPlayedState:");
    mNextState = kCheckPreventedSuccessActionPlayedState;
    mEnvironment->setLastPlayedAction(mActionID);
    // Other actions of a card cannot be prevented through this event, but they still pass the
    // negation check.
    if (!isMainPlay(run))
        return checkNegatedStep(run);
    // The mark is removed in the other case rather than left alone, so one from an earlier play of
    // the same card does not linger.
    if (isAnnouncedKind(run.card) && getGame()->getCurrentTurn() && !mDependentAction) {
        ValueData fromHand;
        fromHand.setBoolean(true);
        run.card->setProperty(kPlayedFromHandKey, fromHand);
    } else {
        run.card->removeProperty(kPlayedFromHandKey);
    }
    run.result.reset();
    mEnvironment->setInt(kEventCardEnvironmentKey, run.card->getElementID());
    mEnvironment->setInt(kEventTargetEnvironmentKey, mTargetID);
    // No map is pushed for this event. On resuming, mCurrentState is idle and mNextState is the
    // negation check, so restoreState removes none either.
    auto* emission = new VXProcessEventEmissionState(mMachine);
    emission->setEventID(kPreventionEvent);
    return mMachine->pushState(emission);
}

bool VXActionPlayedState::checkNegatedStep(Run& run)
{
    Game* game = getGame();
    game->log("VXActionPlayedState::updateSate kCheckPreventedSuccessActionPlayedState");
    // Checked only now, after the prevention event, so that a response to the event can put the
    // keyword on the card. The costs are already paid and are not given back here.
    if (!run.card->hasKeyword(kNegatedKeyword)) {
        mNextState = kMoveCardIntoPlayActionPlayedState;
        return moveIntoPlayStep(run);
    }
    game->log("Card negated! discarding and aborting.");
    run.result.reset();
    // The card is both origin and target, so the discard hits the card itself and not the target
    // it was played on. The copy is destroyed when this step returns.
    const std::unique_ptr<EvaluationEnvironment> negated = copyEnvironment(run.card, run.card);
    CommandObjectList commands;
    commands.push_back(new CommandObject_Discard(negated.get(), kDiscardOrdinary));
    MessageParameterList noParameters;
    commands.push_back(
        new CommandObject_EmitTextMessage(messageText(kNegatedMessage), kMessageToEveryone, noParameters, negated.get()));
    ValueData sound;
    sound.setInteger(kNegatedSound);
    commands.push_back(new VXCommandObject_EmitSound(&sound, negated.get()));
    commands.push_back(newCardDisplay(run, negated.get(), kNegatedDisplayStatus));
    // Skips entering play and the effects. completedStep still runs, so a negated main play is
    // recorded for the phase and the state reports true.
    mNextState = kCompletedActionPlayedState;
    return runCommands(run, commands, false);
}

// Into play and the effects

bool VXActionPlayedState::moveIntoPlayStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kMoveCardIntoPlayActionPlayedState");
    mNextState = kEmitCardPlayedEventActionPlayedState;
    // Counted for main plays and other actions alike, after the negation check, so a negated play
    // does not use up the action.
    run.card->incrementActionUse(mActionID, mOriginCardID);
    if (!isMainPlay(run))
        return cardPlayedEventStep(run);
    run.card->enterPlay(mEnvironment);
    logTargets(run);
    CommandObjectList commands;
    // Without a target the card enters play but is neither announced nor placed. The empty command
    // list is run all the same, so resuming works as with a target.
    if (mTargetID != 0) {
        announceDeployment(run, commands);
        placeAtTarget(run, commands);
    }
    return runCommands(run, commands, true);
}

void VXActionPlayedState::logTargets(const Run& run) const
{
    Game* game = getGame();
    if (!game->isLoggingEnabled())
        return;
    std::string name;
    game->log("Playing Card: %s", run.card->getName(name).c_str());
    if (const PlayElement* target = mEnvironment->getTarget())
        game->log("Card Has Target: %d", target->getElementID());
    if (const PlayElement* target2 = mEnvironment->getTarget2())
        game->log("Card Has Target2: %d", target2->getElementID());
}

// Adds sound, card display and message, in that order. Nothing is added for other kinds of card,
// outside a turn, or for a dependent action.
void VXActionPlayedState::announceDeployment(const Run& run, CommandObjectList& commands)
{
    Game* game = getGame();
    if (!isAnnouncedKind(run.card) || !game->getCurrentTurn() || mDependentAction)
        return;
    PlayElement* target = game->getPlayElement(mTargetID);
    const std::unique_ptr<EvaluationEnvironment> deployed = copyEnvironment(run.card, target);
    ValueData soundProperty;
    int32_t soundID = 0;
    // The card's own sound wins if the property is an integer other than 0. A missing property,
    // another type or a stored 0 leaves soundID at 0, and kDeploySound is used.
    if (run.card->getProperty(kDeploySoundKey, soundProperty) && soundProperty.isIntegerValue())
        soundID = soundProperty.getValueAsInteger();
    ValueData sound;
    sound.setInteger(soundID != 0 ? soundID : kDeploySound);
    commands.push_back(new VXCommandObject_EmitSound(&sound, deployed.get()));
    commands.push_back(newCardDisplay(run, deployed.get(), 0));
    MessageParameterList parameters;
    addMessageParameter(parameters, "#location#", locationText(target));
    commands.push_back(
        new CommandObject_EmitTextMessage(messageText(kDeployedMessage), kMessageToEveryone, parameters, deployed.get()));
}

std::string VXActionPlayedState::locationText(PlayElement* target) const
{
    // A node or the galaxy is itself the place: the message names it as its
    // target, so the location stays empty.
    auto* card = dynamic_cast<VXCard*>(target);
    // Also taken when the target is missing or is no VXCard. In the remaining cases a ship at a
    // node gives "at" and the node's name, while a location that is no node gives "in a travel
    // group".
    if (!card || card->isCardType(VXCard::kNodeType) || card->isCardType(VXCard::kGalaxyType))
        return {};
    VXCard* location = card->getLocationCard();
    if (!location)
        return {};
    if (!location->isCardType(VXCard::kNodeType))
        return "in a travel group";
    std::string markup;
    return "at " + location->getNameMarkup(markup);
}

void VXActionPlayedState::placeAtTarget(const Run& run, CommandObjectList& commands)
{
    CommandObject* placing = nullptr;
    if (run.card->isCardType(VXCard::kEntityType)) {
        if (run.card->hasKeyword(VXCard::kNeutralKeyword)) {
            getGame()->log("setting Neutral player as controller.");
            // The controller property takes the element ID of the neutral player's holder card,
            // not the player's ID. Without such a player or card the controller stays as it was.
            Player* neutral = static_cast<VXGame*>(getGame())->getNeutralPlayer();
            if (neutral && neutral->getHolderCard()) {
                ValueData controller;
                controller.setInteger(neutral->getHolderCard()->getElementID());
                run.card->setProperty(VXCard::kControllerKey, controller);
            }
        }
        placing = new CommandObject_Move(mEnvironment, kMoveTakenBackAtExpiry);
    } else {
        placing = new CommandObject_Attach(mEnvironment);
    }
    // Put in front of the announcement already in the list: sound, display, message becomes
    // placing, sound, display, message. The card is thus at its target before the players are
    // told.
    commands.insert(commands.begin(), placing);
}

bool VXActionPlayedState::cardPlayedEventStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kEmitCardPlayedEventActionPlayedState %d", mDependentAction ? 1 : 0);
    mNextState = kPlayingActionPlayedState;
    // A dependent main play skips this event but, unlike here, still emits the enters-play event
    // later on.
    if (isMainPlay(run) && !mDependentAction)
        return emitEvent(run, kCardPlayedEvent);
    return playingStep(run);
}

bool VXActionPlayedState::playingStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kPlayingActionPlayedState");
    mNextState = kEmitCardEntersPlayEventActionPlayedState;
    mAllowGetTarget = false;
    mEnvironment->setDoingPreventBy(false);
    mEnvironment->setCostResponse(false);
    if (run.player)
        getCurrentTurn()->setActivePlayer(run.player);
    // Fills the environment with the effects of the action; the call to getEffectCommandObjects
    // below then collects them as commands. In the other order the list would lack them.
    run.card->getCardActionEffects(run.action, mEnvironment);
    if (isMainPlay(run))
        logTargets(run);
    CommandObjectList effects;
    mEnvironment->getEffectCommandObjects(effects);
    return runCommands(run, effects, true);
}

bool VXActionPlayedState::entersPlayEventStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kEmitCardEntersPlayEventActionPlayedState");
    mNextState = kEmitCardEntersLocationEventActionPlayedState;
    if (isMainPlay(run))
        return emitEvent(run, kCardEntersPlayEvent);
    return entersLocationEventStep(run);
}

bool VXActionPlayedState::entersLocationEventStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kEmitCardEntersLocationEventActionPlayedState");
    mNextState = kDiscardZapActionPlayedState;
    // Only entities arrive at a location; a main play of any other kind goes on to the discard
    // step.
    if (isMainPlay(run) && run.card->isCardType(VXCard::kEntityType))
        return emitEvent(run, kCardEntersLocationEvent);
    return discardZapStep(run);
}

bool VXActionPlayedState::discardZapStep(Run& run)
{
    getGame()->log("VXActionPlayedState::updateSate kDiscardZapActionPlayedState");
    mNextState = kCompletedActionPlayedState;
    // Applies to every action of such a card except the one with ID kBlackHoleDitchActionID, and
    // not just to main plays.
    if (run.card->isCardType(kZapType) && mActionID != kBlackHoleDitchActionID) {
        if (!run.card->hasKeyword(kPreventDestroyKeyword)) {
            const std::unique_ptr<EvaluationEnvironment> discarded = copyEnvironment(run.card, run.card);
            CommandObjectList commands{new CommandObject_Discard(discarded.get(), kDiscardOrdinary)};
            return runCommands(run, commands, false);
        }
        // The protection is used up.
        getGame()->log("Card has prevent destroy, not discarding.");
        run.card->removeKeyword(kPreventDestroyKeyword);
        run.card->removeProperty(kPreventDestroyKey);
    }
    return completedStep(run, true);
}

// Last bookkeeping before the result is pushed. Attributes are updated after the skip flag is
// cleared, so the update sees an environment without it.
bool VXActionPlayedState::completedStep(Run& run, bool traced)
{
    if (traced)
        getGame()->log("VXActionPlayedState::updateSate kCompletedActionPlayedState");
    if (isMainPlay(run))
        getCurrentTurn()->addPhaseCardPlayed(run.card);
    mEnvironment->setBool(kSkipPreconditionsEnvironmentKey, false);
    getGame()->updateAttributes(mEnvironment);
    return finish(run, true);
}

// Sub-states

std::unique_ptr<EvaluationEnvironment> VXActionPlayedState::copyEnvironment(PlayElement* origin,
                                                                            PlayElement* target) const
{
    auto copy = std::make_unique<EvaluationEnvironment>();
    // The copy must come first, as it would otherwise overwrite the origin and target set below.
    // Commands built on the result leave the play's own environment untouched.
    copy->copyFrom(mEnvironment);
    copy->setOriginCard(origin);
    copy->setTarget(target);
    return copy;
}

CommandObject* VXActionPlayedState::newCardDisplay(const Run& run, EvaluationEnvironment* environment,
                                                   int32_t status) const
{
    // The shown card is the holder card of the acting player, if there is one. The display is
    // marked as not local when the acting player is not the one at this client.
    auto* display = new VXCommandObject_ShowCardEffect(environment);
    if (run.player && run.player->getHolderCard())
        display->setShownCardID(run.player->getHolderCard()->getElementID());
    display->setDeploymentStatus(status);
    if (mActingPlayerID != getGame()->getMyPlayerID())
        display->setLocalPlayer(false);
    return display;
}

// Pushes a response state that carries out the commands. With 2 maps on the stack, 2 is noted;
// withMap makes it 3, and if the response leaves one more it is 4. dropResponseMaps then goes back
// to 2. Without withMap the same response leaves 3, which also goes back to 2.
bool VXActionPlayedState::runCommands(Run& run, CommandObjectList& commands, bool withMap)
{
    run.result.reset();
    // Noted with or without a map of its own, so that what the response
    // state leaves is dropped down to here and never a map below.
    mMapsBelowResponse = mMachine->getReturnValueMapCount();
    if (withMap)
        mMachine->pushReturnValueMap(new ReturnValueMap);
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands(commands);
    return mMachine->pushState(response);
}

// Tells the environment which card, target and action the event is about before the emitting state
// starts. No map is pushed, so nothing has to be removed on resuming. With no target the target
// entry is 0.
bool VXActionPlayedState::emitEvent(Run& run, int32_t eventID)
{
    run.result.reset();
    mEnvironment->setEventID(eventID);
    mEnvironment->setInt(kEventCardEnvironmentKey, run.card->getElementID());
    mEnvironment->setInt(kEventTargetEnvironmentKey, mTargetID);
    mEnvironment->setLastPlayedCard(run.card);
    mEnvironment->setLastPlayedAction(mActionID);
    ProcessEventEmissionState* emission = eventID == kCardEntersLocationEvent
                                              ? mMachine->createProcessEventEmissionState()
                                              : new VXProcessEventEmissionState(mMachine);
    emission->setEventID(eventID);
    return mMachine->pushState(emission);
}

// Resuming

bool VXActionPlayedState::restoreState()
{
    Game* game = getGame();
    // Strategies other than 0 and 4 end the play now. Strategy 4 goes on this once but is turned
    // into 3 for this state and the previous one; the next resumption finds 3, makes it 1 and
    // finishes.
    if (mCancelStrategy != 0 && mCancelStrategy != 4) {
        if (Player* player = game->getPlayer(mActingPlayerID))
            getCurrentTurn()->setActivePlayer(player);
        if (mCancelStrategy == 3)
            mCancelStrategy = 1;
        return finishState();
    }
    if (mCancelStrategy == 4) {
        mCancelStrategy = 3;
        if (mPreviousState)
            mPreviousState->setCancelStrategy(3);
    }
    // Prepared as a refusal and handed over only if the choice or the costs were cancelled.
    auto result = std::make_unique<ReturnValueMap>();
    result->setBooleanValue(kResultReturn, false);
    // The map is only looked at, not popped, so the cases below still find it. Slots 1 and 2 are
    // also kept as IDs, because beginRun sets the environment's targets from those on each run;
    // other slots reach only the environment.
    if (const ReturnValueMap* top = mMachine->peekReturnValueMap(); top && top->hasKey(kRandomReturn)) {
        game->log("Got random return");
        const ValueData* randomValue = top->getValue(kRandomReturn);
        hv_assert_quoted(randomValue->isIntIntMapValue(), "randomValue.isIntIntMapValue()");
        for (const auto& [slot, elementID] : randomValue->getValueAsIntIntMap()) {
            mEnvironment->SetTargetFromPlayAreaTarget(slot, elementID);
            if (slot == 1)
                mTargetID = elementID;
            else if (slot == 2)
                mTargetID2 = elementID;
        }
        mEnvironment->removeKey(kRandomTargetsKey);
    }
    switch (mCurrentState) {
    case kWaitTargetActionPlayedState:
    case kWaitTarget2ActionPlayedState: {
        const bool cancelled = takeTargetChoice(mCurrentState == kWaitTarget2ActionPlayedState,
                                                "returnvalue->hasIntegerKey(kTarget1Return)");
        // A choice a rule asked for and that ended at once: the rule goes on
        // with the answer.
        if (mQueryingTarget)
            return true;
        // Returns true although the play is given up: the failure is reported by the false result
        // in the pushed map.
        if (cancelled) {
            mMachine->pushReturnValueMap(result.release());
            finishState();
            return true;
        }
        break;
    }
    case kWaitCostsActionPlayedState: {
        mCurrentState = kIdleActionPlayedState;
        // False here means the costs were not met, and the play ends as after a cancelled choice.
        if (!takeCostsResult()) {
            mMachine->pushReturnValueMap(result.release());
            finishState();
            return true;
        }
        break;
    }
    case kWaitPrePlayEventActionPlayedState:
        mCurrentState = kIdleActionPlayedState;
        // The map pushed for the event goes with it.
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        break;
    // After an emitted event mNextState has one of the other values, and nothing is dropped. A new
    // step that calls runCommands must add its following state to this test, or its maps stay on
    // the stack.
    default:
        // A response state ran: after the move into play and the effects
        // with a map of its own below it, after the negation and the zap
        // discard without one.
        if (mNextState == kEmitCardPlayedEventActionPlayedState ||
            mNextState == kEmitCardEntersPlayEventActionPlayedState || mNextState == kCompletedActionPlayedState)
            dropResponseMaps();
        break;
    }
    // updateState builds a result of its own, so the refusal is no longer needed.
    result.reset();
    return updateState();
}

// Goes down to the count noted by runCommands and then forgets it, so the number cannot be used
// twice. Without a noted count one map is assumed to be left over: 3 maps go down to 2, and an
// empty stack stays empty.
void VXActionPlayedState::dropResponseMaps()
{
    const size_t count = mMachine->getReturnValueMapCount();
    const size_t below = mMapsBelowResponse.value_or(count > 0 ? count - 1 : 0);
    mMapsBelowResponse.reset();
    while (mMachine->getReturnValueMapCount() > below)
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
}

// A play that fails its checks returns its card when it is a default
// action. The card of a queued play waits in its player's deployment limbo
// until the play resolves, and the deck cards' plays are main plays that are
// no default action: one whose target died before it resolved (two cards
// played on one ship, the first destroying it) left its card in the limbo
// for good, in no pile and no hand. Every main play of a card out of play
// returns it, telling why when its target has left play.
void VXActionPlayedState::returnRefusedCard(const Run& run)
{
    // A default action always returns its card. Any other action does so only as a main play with
    // the card out of play, so using an action of a card in play does not send that card to the
    // hand.
    if (!run.action->isDefaultAction() && (!isMainPlay(run) || run.card->isInPlay()))
        return;
    // The target is named only if it still exists as a card and is out of play. In all other cases
    // the players get the text about blocked deployment.
    auto* target = dynamic_cast<VXCard*>(getGame()->getPlayElement(mTargetID));
    returnCardToHand(run.card, target && !target->isInPlay() ? target : nullptr);
}

void VXActionPlayedState::moveCardBackToOrigin(Card* card)
{
    returnCardToHand(card, nullptr);
}

void VXActionPlayedState::returnCardToHand(Card* card, const VXCard* goneTarget)
{
    Game* game = getGame();
    game->log("VXActionPlayedState::moveCardBackToOrigin %p", static_cast<void*>(card));
    // The card goes to the player it belongs to, which need not be the acting player. Without a
    // card or such a player nothing is moved and nobody is told.
    Player* player = card ? game->getPlayer(card->getPlayerID()) : nullptr;
    if (!player)
        return;
    // A player without a play area keeps the card where it is, but the messages below are still
    // sent.
    if (PlayerPlayArea* areas = player->getPlayArea())
        card->moveToElement(areas->getHand());
    std::string markup;
    if (auto* gameCard = dynamic_cast<VXCard*>(card))
        gameCard->getNameMarkup(markup);
    std::string targetMarkup;
    if (goneTarget)
        goneTarget->getNameMarkup(targetMarkup);
    // Observers are included. Each seat gets its own wording: the card's player reads "You try",
    // everyone else the player's name with "tries".
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats) {
        const bool own = seat == player;
        const std::string actor = own ? "You" : player->getNameMarkup();
        const char* ending = own ? "y" : "ies";
        game->sendMessageToPlayer(seat, goneTarget ? gameText(kTargetGoneText, actor, ending, markup, targetMarkup)
                                                   : gameText(kBlockedDeploymentText, actor, ending, markup));
    }
    auto* match = static_cast<VXGame*>(game);
    match->queueIntegerAction(kPlaySoundAction, {kBlockedSound});
    const bool local = player->getPlayerID() == game->getMyPlayerID();
    // The arguments are told apart by position alone, so their order must not change. A missing
    // holder card is passed as 0, and the card is shown for 3000 milliseconds to its own player
    // and for 30000 otherwise.
    auto* display = new DisplayAction(kShowCardAndWaitAction);
    display->addArg(game->getGameID());
    display->addArg(card->getElementID());
    display->addArg(player->getHolderCard() ? player->getHolderCard()->getElementID() : 0);
    display->addArg(card->getElementID());
    display->addArg(1);
    display->addArg(10);
    display->addArg(local ? kOwnDisplayMilliseconds : kOtherDisplayMilliseconds);
    display->addArg(local);
    game->queueDisplayAction(display);
}
