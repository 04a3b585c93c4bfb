/*
 * Runs a queue of commands one after another, each through a pre-event, its execution, its event
 * and a finish, or through a pushed state in place of the first two. A step that needs another
 * state pushes it and returns; when that state is gone, restoreState deals with what it left and
 * nextState goes on. mNextState holds the step to resume at, and mCurrentState tells which kind of
 * wait has ended. Random targets are settled before the first command, on a client by waiting for
 * a message. The state owns its commands until they are deleted or handed to the game.
 */
#include "common/state/handleresponsestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandresult.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/alternatemultiactionstate.h"
#include "common/state/chainedactionstate.h"
#include "common/state/clonestate.h"
#include "common/state/customchoicedialogstate.h"
#include "common/state/discardcardstate.h"
#include "common/state/drawcardstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/introducecardstate.h"
#include "common/state/multiactionstate.h"
#include "common/state/multiplayerstate.h"
#include "common/state/pickliststate.h"
#include "common/state/playcardstate.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/reshufflestate.h"
#include "common/state/revealstate.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace {

// The class ids whose states need a word before they are created.
constexpr int32_t kGetTargetStateClassID = 250;
constexpr int32_t kRevealStateClassID = 255;
// nameRevealedCardInNextMessage casts a command to its class on the strength of this name alone,
// so the text has to equal what that class returns as its type name.
constexpr const char* kEmitTextMessageTypeName = "CommandObject_EmitTextMessage";

// The candidates of one random target: a list, a single element or none.
IntegerList randomTargetCandidates(const ValueData& value)
{
    // A value of any other kind gives an empty list, which drawRandomTargets turns into target 0.
    if (value.isIntegerListValue())
        return value.getValueAsIntegerList();
    if (value.isIntegerValue())
        return {value.getValueAsInteger()};
    return {};
}

void writeCommandIDs(BinaryStream& stream, const CommandObjectList& commands)
{
    // Just the element ids are stored. Reading looks the commands up in the game again, so they
    // must already exist there.
    stream.writeCount(static_cast<int32_t>(commands.size()));
    for (const CommandObject* command : commands)
        stream.writeInt(command->getElementID());
}

} // namespace

HandleResponseState::HandleResponseState()
{
    setStateName("HandleResponseState");
}

HandleResponseState::HandleResponseState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("HandleResponseState");
}

// Whatever did not run, and whatever ran but was never finished, goes with
// the state.
HandleResponseState::~HandleResponseState()
{
    deleteOwnedCommands();
}

void HandleResponseState::deleteOwnedCommands()
{
    // The lists are cleared after the deletes because reconstructComponentFromData calls this on a
    // living state, and the destructor calls it again later.
    for (CommandObjectList* list : {&mProcessedCommands, &mCommands}) {
        for (CommandObject* command : *list)
            delete command;
        list->clear();
    }
    deleteCurrentCommand();
}

// Creates the state for a class id without pushing it. The caller pushes the result; nullptr means
// the id is unknown here, which pushCommandState treats as fatal.
StateMachineState* HandleResponseState::getPushClass(int32_t classID)
{
    Game* game = getGame();
    game->log("HandleResponseState::getPushClass %d", classID);
    // The play states that commands push join here as they are built; the
    // game layer's response state answers its own first.
    // Play windows.
    if (classID == PlayCardState::kClassID)
        return new PlayCardState(mMachine);
    if (classID == PlaySingleCardState::kClassID)
        return new PlaySingleCardState(mMachine);
    // Target choice: the candidates and the prompt come with the command.
    if (classID == GetTargetState::kClassID)
        return new GetTargetState(mMachine, true);
    // Card plays.
    if (classID == ActionPlayedState::kClassID)
        return new ActionPlayedState(mMachine);
    // One effect repeated over chosen targets.
    if (classID == MultiActionState::kClassID)
        return new MultiActionState(mMachine);
    // The same with the players taking turns.
    if (classID == AlternateMultiActionState::kClassID)
        return new AlternateMultiActionState(mMachine);
    // Drawing cards.
    if (classID == DrawCardState::kClassID)
        return new DrawCardState(mMachine);
    // Discards from a pile.
    if (classID == DiscardCardState::kClassID)
        return new DiscardCardState(mMachine);
    // A chain of further actions.
    if (classID == ChainedActionState::kClassID)
        return new ChainedActionState(mMachine);
    // A choice between effects, each a button.
    if (classID == CustomChoiceDialogState::kClassID)
        return new CustomChoiceDialogState(mMachine);
    // Reveals and the reshuffle offer.
    if (classID == RevealState::kClassID)
        return new RevealState(mMachine);
    if (classID == ReshuffleState::kClassID)
        return new ReshuffleState(mMachine);
    // One effect for each of several players, and a pick from a list.
    if (classID == MultiPlayerState::kClassID)
        return new MultiPlayerState(mMachine);
    if (classID == PickListState::kClassID)
        return new PickListState(mMachine);
    // Copies of cards, and cards made known to every seat.
    if (classID == CloneState::kClassID)
        return new CloneState(mMachine);
    if (classID == IntroduceCardState::kClassID)
        return new IntroduceCardState(mMachine);
    game->log("Couldn't get pushClass %d", classID);
    return nullptr;
}

// Entering

bool HandleResponseState::enterState()
{
    createEnvironment();
    Game* game = getGame();
    game->log("HandleResponsState::enterState");
    // leaveState puts this event back on the turn, so an event set while the commands run does not
    // outlast the state.
    mLastEvent = mMachine->getCurrentTurn()->getCurrentEvent();
    // The state is entered, but no command runs once the game is over.
    if (game->isGameOver())
        return true;
    ValueData randomTargets;
    if (mEnvironment->getRandomTargets(randomTargets)) {
        // A client returns here with its queue untouched. The arriving message calls
        // stateSpecificMessage, which stores the drawn targets and starts the queue.
        if (!game->isServerMode()) {
            game->log("waiting for randomTargets to come in.");
            mEnvironment->removeKey(kRandomTargetsKey);
            return true;
        }
        game->log("setting random Targets");
        drawRandomTargets(randomTargets);
    }
    return nextState();
}

// The authority draws one candidate per target code, in ascending code
// order, and tells every seat.
void HandleResponseState::drawRandomTargets(const ValueData& randomTargetData)
{
    hv_assert(randomTargetData.isIntValueMapValue());
    Game* game = getGame();
    MTRandom random(game->getRandomSource(), game);
    // The value must hold a map before a reference to it is taken in the next step.
    mRandomTargets.ensureIntIntMap();
    IntIntMap& chosen = mRandomTargets.getValueAsIntIntMap();
    chosen.clear();
    for (const auto& [code, value] : randomTargetData.getValueAsIntValueMap()) {
        // A code whose value is null is treated like one without candidates and is still entered
        // in the map, with 0.
        const IntegerList candidates = value ? randomTargetCandidates(*value) : IntegerList{};
        int32_t choice = 0;
        // A single candidate is taken without using the random source. With candidates 5, 8 and 9,
        // nextInt is called with 3 and its result picks one of them; with no candidates the choice
        // stays 0.
        if (candidates.size() == 1)
            choice = candidates.front();
        else if (candidates.size() > 1)
            choice = candidates[random.nextInt(static_cast<int32_t>(candidates.size()))];
        chosen[code] = choice;
        // The authority sets the targets in its own environment here, since it goes on to
        // nextState directly from enterState.
        mEnvironment->SetTargetFromPlayAreaTarget(code, choice);
    }
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setValue1(&mRandomTargets);
    message->setNumber2(0);
    game->sendCommandToAllPlayers(message);
    mEnvironment->removeKey(kRandomTargetsKey);
}

bool HandleResponseState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    getGame()->log("HandleResponseState::stateSpecificMessage %d, %s, %s", playerID,
                   first ? first->toString().c_str() : "", second ? second->toString().c_str() : "");
    // Without a first value the targets already held stay in force. The queue starts in either
    // case.
    if (first)
        mRandomTargets.copyFrom(*first);
    reapplyRandomTargets();
    return nextState();
}

void HandleResponseState::reapplyRandomTargets()
{
    if (!mRandomTargets.isIntIntMapValue())
        return;
    // copyEventEnvironmentTo writes into mEnvironment, so nextState calls this after such a copy,
    // at the start of a state-pushing command and in the event step. The drawn targets are set
    // last and take precedence.
    for (const auto& [code, elementID] : mRandomTargets.getValueAsIntIntMap())
        mEnvironment->SetTargetFromPlayAreaTarget(code, elementID);
    mEnvironment->removeKey(kRandomTargetsKey);
}

// The command loop

void HandleResponseState::gatherCostCards()
{
    // Runs at every call of nextState and adds to what earlier calls found. With 12 and 15 already
    // held and 15 and 20 in the environment, the list becomes 12, 15, 20. Ids are kept instead of
    // pointers, so leaveState can look the cards up again.
    CardList costCards;
    mEnvironment->getCostCards(costCards);
    for (const Card* card : costCards) {
        const int32_t elementID = card->getElementID();
        if (std::find(mCostCards.begin(), mCostCards.end(), elementID) != mCostCards.end())
            continue;
        getGame()->log("Adding card: %d to cost card list.", elementID);
        mCostCards.push_back(elementID);
    }
}

// Runs commands until the queue is empty or a step has to wait for a pushed state. It is entered
// afresh after each wait, so everything needed to continue must be in members and not in local
// variables.
bool HandleResponseState::nextState()
{
    Game* game = getGame();
    // pushCommandState saved the active player before its state ran; the turn gets that player
    // back before anything else happens.
    if (mActivePlayerHolder) {
        mMachine->getCurrentTurn()->setActivePlayer(mActivePlayerHolder);
        mActivePlayerHolder = nullptr;
    }
    gatherCostCards();
    game->log("HandleResponseState::nextState");
    for (;;) {
        // The queue can be empty while the last command is still between two steps, so both have
        // to be tested.
        if (mCommands.empty() && !mCurrentCommand)
            return mMachine->popState();
        // After a wait the command is still set and keeps its place. Taken out of the queue, it is
        // owned through mCurrentCommand alone.
        if (!mCurrentCommand) {
            mCurrentCommand = mCommands.front();
            mCommands.erase(mCommands.begin());
        }
        CommandResult result;
        // The command's result starts from the map on top of the stack, which may hold what an
        // earlier state returned. An empty map is pushed if there is none.
        if (!mMachine->peekReturnValueMap())
            mMachine->pushReturnValueMap(new ReturnValueMap);
        result.setReturnValueMap(*mMachine->peekReturnValueMap());
        mCurrentState = kRunningHandleResponseState;
        game->log("HandleResponseState command: %s", mCurrentCommand->getCommandTypeName().c_str());
        // A step stores its successor before it does its work, so a return in the middle resumes
        // in the right place. A command without a pushed state or a pre-event but with one event
        // runs down to the event step and returns there; the next call enters at the finish step
        // and goes on with the next command.
        switch (mNextState) {
        case kStartHandleResponseState:
            mNextState = kPreEventHandleResponseState;
            // Such a command is not executed through doCommand in this pass: pushCommandState
            // moves mNextState on to the event step, and the pushed state does the work.
            if (mCurrentCommand->getPushesState()) {
                mCurrentCommand->copyEventEnvironmentTo(mEnvironment);
                reapplyRandomTargets();
                return pushCommandState();
            }
            [[fallthrough]];
        case kPreEventHandleResponseState:
            mNextState = kExecuteHandleResponseState;
            mCurrentCommand->copyEventEnvironmentTo(mEnvironment);
            if (const int32_t preEvent = mCurrentCommand->getEmittedPreEvent()) {
                // Set for the time of the pre-event and cleared again at the start of the execute
                // step.
                mEnvironment->setResponding(true);
                mCurrentState = kWaitPreEventHandleResponseState;
                return pushEventEmission(preEvent);
            }
            [[fallthrough]];
        case kExecuteHandleResponseState:
            mEnvironment->setResponding(false);
            mNextState = kEventHandleResponseState;
            mCurrentCommand->doCommand(result);
            // Must follow doCommand, which fills the result, and precede the event, so the queue
            // is already up to date while other states respond.
            insertFollowUpCommands(result);
            [[fallthrough]];
        case kEventHandleResponseState:
            mNextState = kFinishHandleResponseState;
            mCurrentCommand->copyEventEnvironmentTo(mEnvironment);
            reapplyRandomTargets();
            if (const int32_t event = mCurrentCommand->getEmittedEvent()) {
                // Keeps the command in the event step until one event is left. With a count of 3,
                // the first two passes lower it and come back here, and the third leaves
                // mNextState at the finish step, which makes three emissions.
                if (mCurrentCommand->getNumEmittedEvents() > 1) {
                    mNextState = kEventHandleResponseState;
                    mCurrentCommand->decrementNumEmittedEvents();
                }
                mCurrentState = kWaitEventHandleResponseState;
                return pushEventEmission(event);
            }
            [[fallthrough]];
        case kFinishHandleResponseState:
            // Set before the command is given up, so the next one in the queue begins at its first
            // step.
            mNextState = kStartHandleResponseState;
            finishCurrentCommand();
            // A cancelled response ends after the current command. Commands still waiting are
            // deleted together with the state.
            if (mCancelStrategy != 0)
                return finishState();
            break;
        default:
            break;
        }
    }
}

bool HandleResponseState::pushEventEmission(int32_t eventID)
{
    ProcessEventEmissionState* emission = mMachine->createEventEmissionFor(eventID);
    // Gives the emission a map of its own, so the one below it keeps its contents. restoreState
    // has to take a map off again for each emission.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    return mMachine->pushState(emission);
}

void HandleResponseState::finishCurrentCommand()
{
    // Zero means the command is done and can be deleted; any other duration passes it on to the
    // game.
    const int32_t duration = mCurrentCommand->getDuration();
    getGame()->incrementChangeCounter();
    if (duration != 0)
        handCurrentCommandToGame(duration);
    else
        deleteCurrentCommand();
}

// The game keeps the command until its duration runs out. One without an
// originating card it refuses and deletes at once; what the command did stays.
void HandleResponseState::handCurrentCommandToGame(int32_t duration)
{
    getGame()->addCommandWithDuration(duration, mCurrentCommand, mCurrentCommand->getOriginatingCard());
    // The game owns the command now and may have deleted it already, so the pointer must not be
    // used after the call.
    mCurrentCommand = nullptr;
}

void HandleResponseState::deleteCurrentCommand()
{
    delete mCurrentCommand;
    mCurrentCommand = nullptr;
}

void HandleResponseState::insertFollowUpCommands(CommandResult& result)
{
    const CommandObjectList& replacements = result.getReplacementCommands();
    // Replacements take the place of everything still to come. With A and B waiting, a follow-up F
    // and a replacement R, the first three are deleted and the queue is just R.
    if (!replacements.empty()) {
        // Neither the waiting commands nor the follow-ups will run.
        for (const CommandObjectList* dropped : {&std::as_const(mCommands), &result.getFollowUpCommands()}) {
            for (CommandObject* command : *dropped)
                delete command;
        }
        mCommands = replacements;
        // The replacements now belong to mCommands and the follow-ups are deleted, so the result
        // must keep no pointers to either.
        result.clearReplacementCommands();
        result.clearFollowUpCommands();
        return;
    }
    const CommandObjectList& followUps = result.getFollowUpCommands();
    // Follow-ups go in front in their own order: F and G added to a queue of A and B give F, G, A,
    // B, so they run before the commands that were waiting.
    mCommands.insert(mCommands.begin(), followUps.begin(), followUps.end());
    result.clearFollowUpCommands();
}

void HandleResponseState::prepareForPushClass(int32_t classID)
{
    // The mark for a reveal makes restoreState look for the chosen card in the map that is left.
    // For other classes mCurrentState stays at running, and restoreState goes straight on.
    if (classID == kGetTargetStateClassID)
        mEnvironment->setTargetMissing(true);
    else if (classID == kRevealStateClassID)
        mCurrentState = kWaitRevealHandleResponseState;
}

// Hands the current command over to a state of its own: chooses the player, puts the command's map
// on the stack, then creates and pushes the state. The command stays current and gets its event
// once that state has ended.
bool HandleResponseState::pushCommandState()
{
    Game* game = getGame();
    GameTurn* turn = mMachine->getCurrentTurn();
    const int32_t classID = mCurrentCommand->getStateToPush();
    mNextState = kEventHandleResponseState;
    // Remembered because the pushed state may change the active player; the next call of nextState
    // restores it.
    mActivePlayerHolder = turn->getActivePlayer();
    std::unique_ptr<ReturnValueMap> rvm(mCurrentCommand->takeReturnValueMap());
    Player* selected = mEnvironment->getSelectedPlayer();
    if (selected && !mEnvironment->getIgnorePlayer()) {
        game->log("Setting player from environment: %d", selected->getPlayerID());
        // The waiting text is needed just when somebody other than the active player has to act.
        if (mActivePlayerHolder && mActivePlayerHolder != selected) {
            mPhase = turn->getCurrentBroadPhaseID();
            const std::string text = "Please wait for " + selected->getName() + " to complete the action.";
            setPhaseDialog(mActivePlayerHolder->getPlayerID(), "", text, "", "", "");
        }
        hv_assert(rvm);
        hv_assert(rvm->hasIntegerKey(kPlayerReturn));
        // The command's map must already name a player. The selected one replaces that entry, and
        // this is how the pushed state learns who is to act.
        rvm->setIntegerValue(kPlayerReturn, selected->getPlayerID());
    } else {
        game->log("Not Setting player.");
    }
    // Has to be on the stack before the state is pushed: GetTargetState, for one, pops its
    // candidates from there on entering.
    mMachine->pushReturnValueMap(rvm.release());
    prepareForPushClass(classID);
    StateMachineState* state = getPushClass(classID);
    if (!state)
        fatalError("couldn't get state to push! %d", classID);
    game->log("pushing state: %s", state->getStateName().c_str());
    return mMachine->pushState(state);
}

// Resuming

void HandleResponseState::setTurnPreventByPreventedWhenPreventing()
{
    // restoreState calls this where it cancels, ends the whole response or drops a command. The
    // turn is marked just if the environment says that a prevention is under way.
    if (mEnvironment->getDoingPreventBy())
        mMachine->getCurrentTurn()->setPreventByPrevented(true);
}

// Picks up after a pushed state has ended. Each kind of wait leaves something different on the
// return-value stack, so mCurrentState decides what is taken off or read before the queue goes on.
bool HandleResponseState::restoreState()
{
    if (mCancelStrategy != 0) {
        // A command that is to last still goes to the game on a cancel, so its effect is not cut
        // short. One without a duration stays here and is deleted with the state.
        if (mCurrentCommand && mCurrentCommand->getDuration() != 0)
            handCurrentCommandToGame(mCurrentCommand->getDuration());
        // A text that comes next is still emitted although the rest of the queue is given up. The
        // command stays in the queue, so it is deleted with the others.
        if (!mCommands.empty() && mCommands.front()->getCommandTypeName() == kEmitTextMessageTypeName) {
            CommandResult result;
            mCommands.front()->doCommand(result);
        }
        setTurnPreventByPreventedWhenPreventing();
        return finishState();
    }
    if (mCurrentState == kWaitPreEventHandleResponseState) {
        mCurrentState = kRunningHandleResponseState;
        // The answer to the pre-event is looked up by its key, as it may not be the topmost map.
        // If no map has the key, the top one is taken, which removes one map either way.
        ReturnValueMap* returnValueMap = mMachine->takeReturnValueMapWithKey(kActionReturn);
        if (!returnValueMap)
            returnValueMap = mMachine->popReturnValueMap();
        // Owns the map for the rest of this branch, including the early return.
        const std::unique_ptr<ReturnValueMap> owned(returnValueMap);
        hv_assert(returnValueMap);
        if (returnValueMap->hasKey(kActionReturn)) {
            hv_assert(returnValueMap->hasIntegerKey(kActionReturn));
            mResponseState = returnValueMap->getIntegerValue(kActionReturn);
        }
        // Ends the state without calling nextState, so neither the current command nor the waiting
        // ones run.
        if (mResponseState == kEndAllResponse) {
            setTurnPreventByPreventedWhenPreventing();
            return mMachine->popState();
        }
        if (mResponseState == kDropCommandResponse) {
            setTurnPreventByPreventedWhenPreventing();
            deleteCurrentCommand();
            // mNextState already pointed to the execute step. Left there, the next command would
            // be executed without its pre-event.
            mNextState = kStartHandleResponseState;
            // Replaces the drop value, which would otherwise still be in force if the next answer
            // came without kActionReturn, and would drop that command too.
            mResponseState = kCommandDroppedResponse;
        }
    } else if (mCurrentState == kWaitEventHandleResponseState) {
        // The map pushed for the emission goes with it.
        mCurrentState = kRunningHandleResponseState;
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
    } else if (mCurrentState == kWaitRevealHandleResponseState) {
        mCurrentState = kRunningHandleResponseState;
        mNextState = kEventHandleResponseState;
        // The map is read but left on the stack, so the next command's result starts from it.
        const ReturnValueMap* returnValueMap = mMachine->peekReturnValueMap();
        if (returnValueMap && returnValueMap->hasKey(kTarget1Return)) {
            hv_assert(returnValueMap->hasIntegerKey(kTarget1Return));
            nameRevealedCardInNextMessage(returnValueMap->getIntegerValue(kTarget1Return));
        }
    }
    return nextState();
}

// A text that follows a reveal without a target of its own names the card
// the reveal chose.
void HandleResponseState::nameRevealedCardInNextMessage(int32_t cardID)
{
    auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(cardID));
    // A target in the environment means the text has one of its own, and a different kind of
    // command has no message parts to fill.
    if (!card || mEnvironment->getTarget() || mCommands.empty()
        || mCommands.front()->getCommandTypeName() != kEmitTextMessageTypeName)
        return;
    // This is a reference to the command's own list, so the entries set below are part of the text
    // when the command runs later.
    MessageParameterList& parts = static_cast<CommandObject_EmitTextMessage*>(mCommands.front())->getMessagePartsList();
    std::string text;
    setMessageParameter(parts, "#target#", escapeMarkupBrackets(card->getName(text)));
    const char* pronouns[] = {"#target_he#", "#target_his#", "#target_him#"};
    // Forms count from 1 and the array from 0, so form 2 fills #target_his#.
    for (int32_t form = 1; form <= 3; ++form)
        setMessageParameter(parts, pronouns[form - 1], card->getPronoun(form, text));
}

bool HandleResponseState::leaveState()
{
    Game* game = getGame();
    game->log("IN HANDLERESPONSE::LEAVESTATE");
    // Comes first, so that the current environment is now that of the state below, which is to
    // receive the cost cards.
    mMachine->popEnvironment();
    if (EvaluationEnvironment* below = mMachine->getCurrentEnvironment()) {
        CardList costCards;
        for (int32_t elementID : mCostCards) {
            // A card that can no longer be found under its id is left out of the list.
            if (auto* card = dynamic_cast<Card*>(game->getPlayElement(elementID)))
                costCards.push_back(card);
        }
        game->log("costCards.size(): %d", static_cast<int32_t>(costCards.size()));
        below->setCostCards(costCards);
    }
    // Drawn targets are passed on to the state below. Without a draw the stack is left as it is,
    // and no empty map is pushed for them.
    if (mRandomTargets.isIntIntMapValue()) {
        if (!mMachine->peekReturnValueMap())
            mMachine->pushReturnValueMap(new ReturnValueMap);
        mMachine->peekReturnValueMap()->setValue(kRandomReturn, mRandomTargets);
    }
    mMachine->getCurrentTurn()->setCurrentEvent(mLastEvent);
    game->log("END HANDLERESPNSE::LEAVESTATE");
    return true;
}

// Input

bool HandleResponseState::passPushed(int32_t playerID)
{
    // Pops the state whatever is still in the queue; which player pressed makes no difference.
    mMachine->popState();
    return true;
}

bool HandleResponseState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    game->log("Handle Response State:: button Pressed?!");
    // After the end of the game a press counts as handled but does not pop the state.
    if (game->isGameEnded()) {
        game->log("Handle Response State:: button Pressed in gameEnded state. ignoring.");
        return true;
    }
    return buttonID == 1 && passPushed(playerID);
}

bool HandleResponseState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    // The text is compared with the translated label, so number and label must agree before the
    // pass counts.
    return buttonID == 1 && text == translateButtonText("pass") && passPushed(playerID);
}

// Archive

BinaryStream& HandleResponseState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    writeCommandIDs(stream, mProcessedCommands);
    writeCommandIDs(stream, mCommands);
    // 0 stands for no current command, and readCommand accepts it as such. The active player below
    // uses 0 in the same way.
    stream.writeInt(mCurrentCommand ? mCurrentCommand->getElementID() : 0);
    stream.writeInt(mNextState);
    stream.writeInt(mCurrentState);
    stream.writeInt(mResponseState);
    stream.writeInt(mLastEvent);
    stream.writeFlag(mSendPhaseDialog);
    stream.writeInt(mActivePlayerHolder ? mActivePlayerHolder->getPlayerID() : 0);
    writeElement(stream, mCostCards);
    mRandomTargets.convertComponentToData(stream);
    return endWriting(stream);
}

// Every stored command must be a command of the game, named once: the state
// owns what it reads.
bool HandleResponseState::ownsCommand(const CommandObject* command) const
{
    // Compares pointers over all three places where this state keeps commands, so one that is
    // merely waiting counts as owned too.
    return command == mCurrentCommand || std::find(mCommands.begin(), mCommands.end(), command) != mCommands.end()
           || std::find(mProcessedCommands.begin(), mProcessedCommands.end(), command) != mProcessedCommands.end();
}

// A command has one owner: one named by another response state of the
// machine, or held by the game for a duration, is refused.
bool HandleResponseState::readCommand(BinaryStream& stream, std::set<int32_t>& seen, CommandObject*& command)
{
    int32_t elementID = 0;
    if (!stream.readInt(elementID))
        return false;
    command = nullptr;
    // An id of 0 succeeds with a null command. That suits the current command; readCommands
    // refuses null itself, since a list has no empty entries.
    if (elementID == 0)
        return true;
    command = dynamic_cast<CommandObject*>(getGame()->getPlayElement(elementID));
    // The set is shared by both lists and the current command. If id 40 was read in a list and
    // comes again as the current command, the insert fails and so does the read, because the
    // command would otherwise be deleted twice.
    return command && seen.insert(elementID).second && !mMachine->isOwnedByAResponseState(command)
        && !getGame()->holdsCommandForDuration(command);
}

bool HandleResponseState::readCommands(BinaryStream& stream, std::set<int32_t>& seen, CommandObjectList& commands)
{
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        CommandObject* command = nullptr;
        if (!readCommand(stream, seen, command) || !command)
            return false;
        commands.push_back(command);
    }
    return true;
}

bool HandleResponseState::reconstructComponentFromData(BinaryStream& stream)
{
    // Done before anything is read, so the old commands are gone even when the read fails.
    deleteOwnedCommands();
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    // The commands become the state's only once the whole state has read.
    std::set<int32_t> seen;
    CommandObjectList processed;
    CommandObjectList commands;
    CommandObject* current = nullptr;
    if (!readCommands(stream, seen, processed) || !readCommands(stream, seen, commands) ||
        !readCommand(stream, seen, current))
        return false;
    int32_t holderID = 0;
    // These members are overwritten as they are read, so after a failed read they may hold values
    // from the archive while the command lists are still empty.
    if (!stream.readInt(mNextState) || !stream.readInt(mCurrentState) || !stream.readInt(mResponseState) ||
        !stream.readInt(mLastEvent) || !stream.readFlag(mSendPhaseDialog) || !stream.readInt(holderID))
        return false;
    // An id that is not 0 must name a player of the game; otherwise the read fails instead of
    // quietly losing the active player.
    Player* holder = holderID != 0 ? getGame()->getPlayer(holderID) : nullptr;
    if (holderID != 0 && !holder)
        return false;
    std::vector<int32_t> costCards;
    // Cost cards are in the archive from version 2 and random targets from version 3. An older
    // archive leaves the cost list empty.
    if (version >= 2 && !readElement(stream, costCards))
        return false;
    if (version >= 3 && !mRandomTargets.reconstructComponentFromData(stream))
        return false;
    // From here on the state owns the commands and will delete them, so no earlier return may have
    // taken them over.
    mProcessedCommands = std::move(processed);
    mCommands = std::move(commands);
    mCurrentCommand = current;
    mActivePlayerHolder = holder;
    mCostCards = std::move(costCards);
    return endReading(stream);
}
