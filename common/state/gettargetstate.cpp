/*
 * Lets the active player pick one target and hands the answer to the state below as a map. On
 * entry the candidates come from a constructor, from a return-value map or from the rules, and an
 * empty list of cards ends the state at once. Otherwise the active player's client gets hints and
 * a dialog. Input is checked against the active player first, a selection then against the stored
 * candidates, and a refusal shows the choice again. The endings push the result map before they
 * pop the state, and leaveState removes the environment that enterState created.
 */
#include "common/state/gettargetstate.h"
#include "common/game/gametext.h"

#include <QCoreApplication>

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/messages/message.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_forceendgettarget.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <memory>

namespace {

// The macro marks the literal for Qt's translation tools and leaves it as it is, so the constant
// holds the English text until gameText gets it together with the name for %1.
const char* const kWaitForActionText = QT_TRANSLATE_NOOP("Game", "Please wait while %1 completes the action.");


constexpr const char* kGetTargetPhaseName = "Get Target";

Card* targetChoiceCard(Game* game, int32_t elementID)
{
    // A cast of null gives null, so an unknown id and an element that is not a card both come back
    // as nullptr, and callers need one test for the two cases.
    return dynamic_cast<Card*>(game->getPlayElement(elementID));
}

std::string targetChoiceCardName(const Card* card)
{
    std::string name;
    return card->getName(name);
}

} // namespace

GetTargetState::GetTargetState()
{
    setStateName("GetTargetState");
    // These labels are also what buttonPressedWithString compares with, so a press that comes with
    // a text has to carry the label as translated here.
    mButton1 = translateButtonText("cancel");
    mButton2 = "0";
}

GetTargetState::GetTargetState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("GetTargetState");
    mButton1 = translateButtonText("cancel");
    mButton2 = "0";
    mGetTargetID = getGame()->getTargetID();
}

GetTargetState::GetTargetState(StateMachine* machine, const CardList& candidates, const std::string& dialogText)
    : GetTargetState(machine)
{
    // With this flag enterState neither asks the rules for candidates nor insists that the current
    // action has a card.
    mValidTargets = true;
    mValidTargetsList = candidates;
    if (!dialogText.empty())
        mPhaseDialogText = dialogText;
}

GetTargetState::GetTargetState(StateMachine* machine, const IntegerList& elementIDs, const std::string& dialogText)
    : GetTargetState(machine)
{
    mValidTargets = true;
    // The ids stay out of mValidTargetsList, which remains empty. This flag keeps enterState from
    // taking that empty list for a choice without candidates.
    mValidTargetsAsPlayElements = true;
    mValidPlayElements = elementIDs;
    if (!dialogText.empty())
        mPhaseDialogText = dialogText;
}

GetTargetState::GetTargetState(StateMachine* machine, bool targetsFromReturnValueMap) : GetTargetState(machine)
{
    mValidTargets = true;
    mGetTargetsFromRVM = targetsFromReturnValueMap;
}

// Entering

bool GetTargetState::enterState()
{
    createEnvironment();
    Game* game = getGame();
    const int32_t playerID = getCurrentActionPlayerID();
    const int32_t cardID = getCurrentActionCardID();
    Player* player = game->getPlayer(playerID);
    const int32_t actionID = getCurrentActionID();
    PlayElement* element = game->getPlayElement(cardID);
    auto* card = dynamic_cast<Card*>(element);
    // The card is needed just for computing candidates from its action. Candidates that were
    // handed in may belong to an action with no card, so the checks are skipped for them.
    if (!mValidTargets) {
        if (!element) {
            game->logMessage("No such play element %d.", cardID);
            return false;
        }
        if (!card) {
            game->logMessage("Play element %d not a card.", cardID);
            return false;
        }
    }
    // Has to come before the list is read below, because it fills mValidTargetsList from the map.
    if (mGetTargetsFromRVM)
        setupTargetsFromReturnValueMap();
    CardList candidates;
    if (mValidTargets)
        candidates = mValidTargetsList;
    else if (!computeCandidates(card, player, actionID, candidates))
        game->logMessage("validTargets failed in GetTargetState");
    // A failed computation is logged above but does not stop the state by itself; what counts is
    // whether it left any cards in the list.
    if (candidates.empty() && !mValidTargetsAsPlayElements)
        return endWithoutTarget(playerID);
    // Computed candidates are stored too, so that later input is checked against the same cards
    // the player was offered.
    mValidTargetsList = candidates;
    showTargetChoice(candidates);
    return true;
}

bool GetTargetState::computeCandidates(Card* card, Player* player, int32_t actionID, CardList& candidates)
{
    // The card is used without a test because enterState has already returned when there is none
    // and candidates must be computed.
    hv_assert(player);
    Action* action = card->getActionByID(actionID);
    if (!action)
        return player->getValidTargets(card, candidates, mEnvironment);
    const bool found = player->getValidTargets(card, candidates, action, mEnvironment);
    // The costs are those of the played card's action.
    EvaluationEnvironment costing;
    // A copy takes the card and the action, so mEnvironment keeps its own values once the costs
    // have been checked.
    costing.copyFrom(mEnvironment);
    costing.setOriginCard(card);
    costing.setCurrentAction(action);
    // Decides which slot a candidate fills during the cost check: the first target while that is
    // still missing, the second one otherwise.
    const bool asFirstTarget = mEnvironment->getTargetMissing();
    CardList payable;
    for (Card* candidate : candidates) {
        // A fresh child for each candidate keeps the target of one check from reaching the next.
        EvaluationEnvironment child;
        child.copyFrom(&costing);
        if (asFirstTarget)
            child.setTarget(candidate);
        else
            child.setTarget2(candidate);
        if (costing.passesCostCheck(child, candidate, "Checking Costs versus card: "))
            payable.push_back(candidate);
        // Runs whether or not the candidate passed, so the cost commands of a refused candidate
        // are removed as well.
        child.deleteCostCommandObjects();
    }
    candidates = payable;
    // This is the answer of the rules before the costs were looked at. With three candidates and
    // none payable it is still true while the list is empty, and enterState then ends the choice
    // because of the empty list.
    return found;
}

void GetTargetState::setupTargetsFromReturnValueMap()
{
    // Popping the map makes this state its owner, so the candidates and the prompt must be copied
    // out before it is released.
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasKey(kValidTargetsReturn));
    CardList targets;
    returnValueMap->getValue(kValidTargetsReturn)->getValidTargets(targets, mEnvironment);
    mValidTargetsList = targets;
    mValidTargets = true;
    const ValueData* value = returnValueMap->getValue(kMultiActionPhaseDialogTextReturn);
    hv_assert(value);
    // A value that is neither a string nor a message leaves the prompt as it was.
    if (value->isStringValue())
        mPhaseDialogText = value->getValueAsString();
    else if (value->isMessageValue())
        mPhaseDialogText = value->getValueAsMessage().getText();
    // showTargetChoice makes the same replacement, but returns early on other seats. Done here,
    // the title is filled in wherever the state is entered.
    if (const Card* card = targetChoiceCard(getGame(), getCurrentActionCardID()))
        replaceAll(mPhaseDialogText, "#title#", targetChoiceCardName(card));
    // The value read above points into the map, so the map can go no earlier than this.
    returnValueMap.reset();
    const GameTurn* turn = getCurrentTurn();
    if (const Player* activePlayer = turn ? turn->getActivePlayer() : nullptr)
        mWaitDialogText = gameText(kWaitForActionText, activePlayer->getName());
}

bool GetTargetState::endWithoutTarget(int32_t playerID)
{
    getGame()->logMessage("no valid targets, canceling gettarget");
    previousStateOrFail()->setNoValidTargets(true);
    // The result goes on the stack before finishState, so the state below finds a map with target
    // 0 when it resumes.
    pushResult(playerID, 0);
    refreshPhaseDialog();
    // Comes before finishState because it reads mEnvironment, which leaveState pops.
    sendForcedEndIfDependent(playerID);
    return finishState();
}

// The authority ends the same choice of a chained action on the other seats,
// which cannot know that there is nothing to choose.
void GetTargetState::sendForcedEndIfDependent(int32_t playerID)
{
    Game* game = getGame();
    if (!game->isServerMode() || !mEnvironment->getDependentAction())
        return;
    auto* command = new GameCommand_ForceEndGetTarget(game);
    command->setStateID(game->getTargetID());
    game->sendCommandToAllExcept(playerID, command);
}

// The choice on the active player's client

bool GetTargetState::ownsActiveClient() const
{
    // Without a turn or an active player no client owns the choice, and nothing is shown.
    const GameTurn* turn = getCurrentTurn();
    const Player* activePlayer = turn ? turn->getActivePlayer() : nullptr;
    return activePlayer && getGame()->getMyPlayerID() == activePlayer->getPlayerID();
}

void GetTargetState::queueCandidates(const IntegerList& elementIDs)
{
    Game* game = getGame();
    auto* displayAction = new DisplayAction(kGetTargetDisplayAction);
    displayAction->addArg(game->getGameID());
    displayAction->addArg(elementIDs);
    // What the player is to choose, for a board that shows no phase dialog.
    displayAction->addArg(mPhaseDialogText);
    game->queueDisplayAction(displayAction);
}

void GetTargetState::showTargetChoice(const CardList& candidates)
{
    // On other seats this leaves the prompt and mHintingIDs untouched, so callers may use it after
    // any refusal without asking whose client this is.
    if (!ownsActiveClient())
        return;
    Game* game = getGame();
    if (mValidTargetsAsPlayElements) {
        mHintingIDs = mValidPlayElements;
    } else {
        // The method runs again after refused input. Without the clear, candidates 4 and 7 would
        // be offered as 4, 7, 4, 7 the second time.
        mHintingIDs.clear();
        for (const Card* candidate : candidates)
            mHintingIDs.push_back(candidate->getElementID());
    }
    if (const Card* card = targetChoiceCard(game, getCurrentActionCardID())) {
        replaceAll(mPhaseDialogText, "#title#", targetChoiceCardName(card));
        // The containing element may be something other than a card; the #owner# mark then stays
        // in the text.
        if (const auto* owner = dynamic_cast<const Card*>(card->getContainingElement()))
            replaceAll(mPhaseDialogText, "#owner#", targetChoiceCardName(owner));
    }
    queueCandidates(mHintingIDs);
    game->log("GetTargetState::WaitDialogText: %s", mWaitDialogText.c_str());
    // The same test as in buttonPressed, so the label for button 1 appears just when that button
    // will be accepted.
    if (mCancelable && !mEnvironment->getForce()) {
        showPhaseDialog(0, kGetTargetPhaseName, mPhaseDialogText, mButton1, mButton2, mWaitDialogText);
    } else {
        const std::string noButton = translateButtonText("0");
        showPhaseDialog(0, kGetTargetPhaseName, mPhaseDialogText, noButton, noButton, mWaitDialogText);
    }
}

void GetTargetState::updateHints(std::vector<Player*>& players)
{
    // Repeats the ids stored by the last showTargetChoice and does not work them out again.
    if (ownsActiveClient())
        queueCandidates(mHintingIDs);
}

// Endings

void GetTargetState::pushResult(int32_t playerID, int32_t targetID, bool cancelled)
{
    auto* returnValueMap = new ReturnValueMap;
    returnValueMap->setIntegerValue(kPlayerReturn, playerID);
    returnValueMap->setIntegerValue(kTarget1Return, targetID);
    // A cancel and a choice without candidates both give target 0; this extra key is how the state
    // below can tell them apart.
    if (cancelled)
        returnValueMap->setBooleanValue(kButton1Return, true);
    mMachine->pushReturnValueMap(returnValueMap);
}

bool GetTargetState::forceEndGetTargetState()
{
    getGame()->log("GetTargetState::forceEndGetTargetState");
    // Nobody gave input here, so the player in the result is that of the current action.
    previousStateOrFail()->setNoValidTargets(true);
    pushResult(getCurrentActionPlayerID(), 0);
    return finishState();
}

bool GetTargetState::leaveState()
{
    mMachine->popEnvironment();
    return true;
}

// Input

IntegerList GetTargetState::candidateIDs() const
{
    if (mValidTargetsAsPlayElements)
        return mValidPlayElements;
    IntegerList elementIDs;
    for (const Card* candidate : mValidTargetsList)
        elementIDs.push_back(candidate->getElementID());
    return elementIDs;
}

// The choice is the active player's; another seat's input is offered the
// choice again and refused.
bool GetTargetState::acceptsInputFrom(int32_t playerID, const char* input)
{
    const GameTurn* turn = getCurrentTurn();
    const Player* activePlayer = turn ? turn->getActivePlayer() : nullptr;
    // Without an active player the wanted id is 0, and input from any other id is refused.
    const int32_t wantedID = activePlayer ? activePlayer->getPlayerID() : 0;
    if (playerID == wantedID)
        return true;
    getGame()->logMessage("GetTargetState got %s from player %d instead of player %d.", input, playerID, wantedID);
    showTargetChoice(mValidTargetsList);
    return false;
}

bool GetTargetState::cardSelected(int32_t playerID, int32_t elementID)
{
    if (!acceptsInputFrom(playerID, "a selection"))
        return false;
    const IntegerList candidates = candidateIDs();
    // A command's choice offers its candidates again and takes the click as
    // answered. Any other choice would hand the element to the state below
    // as it came, so one that was not offered is refused there.
    if (std::find(candidates.begin(), candidates.end(), elementID) == candidates.end()) {
        getGame()->logMessage("GetTargetState: %d is no valid target.", elementID);
        showTargetChoice(mValidTargetsList);
        return mGetTargetsFromRVM;
    }
    // A command's choice is sent as a selection of its own. In the other forms the result map
    // alone carries the element to the state below.
    if (mGetTargetsFromRVM) {
        auto* command = new GameCommand_CardSelected(getGame());
        command->setPlayerID(playerID);
        command->setSelectedCard(elementID);
        getGame()->sendGameCommand(playerID, command);
    }
    // Must be pushed first: popState brings back the state below, for which this map is meant.
    pushResult(playerID, elementID);
    mMachine->popState();
    return true;
}

bool GetTargetState::playAreaSelected(int32_t playerID, int32_t elementID)
{
    return cardSelected(playerID, elementID);
}

void GetTargetState::sendButtonIfDependent(int32_t playerID, int32_t buttonID)
{
    if (!mEnvironment->getDependentAction())
        return;
    auto* command = new GameCommand_ButtonPressed(getGame());
    command->setPlayerID(playerID);
    command->setButtonID(buttonID);
    getGame()->sendGameCommand(playerID, command);
}

bool GetTargetState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    if (!acceptsInputFrom(playerID, "a button"))
        return false;
    // When cancelling is not allowed, button 1 falls through to the end, where the choice is shown
    // again and the press refused.
    if (buttonID == 1 && mCancelable && !mEnvironment->getForce()) {
        sendButtonIfDependent(playerID, buttonID);
        pushResult(playerID, 0, true);
        refreshPhaseDialog();
        return finishState();
    }
    if (buttonID == 2) {
        StateMachineState* below = previousStateOrFail();
        sendButtonIfDependent(playerID, buttonID);
        // The state below hears of the press while this state is still on top and before the
        // result is pushed. Its answer does not affect how this choice ends.
        below->buttonPressed(playerID, buttonID);
        pushResult(playerID, 0);
        return finishState();
    }
    showTargetChoice(mValidTargetsList);
    return false;
}

bool GetTargetState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    // Number and label must both match. Button 2 with the text "0" passes as long as its label has
    // not been changed, while button 1 with that text does not, unless its label is also "0".
    const bool named = (buttonID == 1 && text == mButton1) || (buttonID == 2 && text == mButton2);
    if (named)
        return buttonPressed(playerID, buttonID);
    // A refused player has already caused the choice to be shown again inside acceptsInputFrom, so
    // this shows it once in either case.
    if (acceptsInputFrom(playerID, "a button"))
        showTargetChoice(mValidTargetsList);
    return false;
}

// Archive

BinaryStream& GetTargetState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeFlag(mValidTargets);
    // A count followed by the ids is written by hand here, and the reader takes it back as one
    // IntegerList. The order of all fields must stay the same in both methods.
    stream.writeCount(static_cast<int32_t>(mValidTargetsList.size()));
    for (const Card* card : mValidTargetsList)
        stream.writeInt(card->getElementID());
    stream.writeFlag(mValidTargetsAsPlayElements);
    writeElement(stream, mValidPlayElements);
    stream.writeFlag(mCancelable);
    stream.writeFlag(mGetTargetsFromRVM);
    stream.writeInt(mGetTargetID);
    writeElement(stream, mHintingIDs);
    return endWriting(stream);
}

bool GetTargetState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    IntegerList targetIDs;
    if (!stream.readFlag(mValidTargets) || !readElement(stream, targetIDs))
        return false;
    CardList targets;
    // Ids are turned into cards in a local list, so an id that names no card fails the read
    // without touching mValidTargetsList.
    for (int32_t elementID : targetIDs) {
        Card* card = targetChoiceCard(getGame(), elementID);
        if (!card)
            return false;
        targets.push_back(card);
    }
    mValidTargetsList = targets;
    if (!stream.readFlag(mValidTargetsAsPlayElements) || !readElement(stream, mValidPlayElements) ||
        !stream.readFlag(mCancelable) || !stream.readFlag(mGetTargetsFromRVM) || !stream.readInt(mGetTargetID))
        return false;
    // An archive of version 1 has no hint ids. Clearing first keeps ids from before the read out
    // of the restored state.
    mHintingIDs.clear();
    if (version >= 2 && !readElement(stream, mHintingIDs))
        return false;
    return endReading(stream);
}
