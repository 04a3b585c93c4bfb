/*
 * Runs a list of rule fragments as a small state machine that calls itself until it has to wait
 * for another state. Parameters come from the map on top of the return-value stack, and results
 * leave by the same stack. Between fragments control passes to a pushed response state; on return
 * the chain collects the map that run left, moves its position on and evaluates again. The
 * environment made on entry lasts for the whole chain and carries one fragment's choices to the
 * next, so leaveState reads it before popping it.
 */
#include "common/state/chainedactionstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <memory>

namespace {

// The stored position of a chain that has run its last fragment.
constexpr int32_t kChainAtEnd = -1;

// An id that names some other kind of element gives null, just as an unknown id does, so callers
// need a single test.
Card* chainedActionCard(Game* game, int32_t elementID)
{
    return dynamic_cast<Card*>(game->getPlayElement(elementID));
}

} // namespace

ChainedActionState::ChainedActionState()
{
    setStateName("ChainedActionState");
}

ChainedActionState::ChainedActionState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("ChainedActionState");
}

bool ChainedActionState::enterState()
{
    getGame()->log("Entering ChainedActionState");
    createEnvironment();
    mState = kInitialChainedActionState;
    mEnvironment->setDependentAction(true);
    return updateState();
}

// Steps that need no other state store their successor in mState and recurse. Two good fragments
// go through steps 1, 2, 4, then after the first run 5, 2, 4, and after the second 5, 2, 3.
// restoreState enters here as well, so the stored step is what resumes the chain.
bool ChainedActionState::updateState()
{
    Game* game = getGame();
    switch (mState) {
    case kInitialChainedActionState:
        game->log("ChainedActionState::updateState - InitialChainedActionState");
        takeParameters();
        mState = kGetActionChainedActionState;
        return updateState();
    case kGetActionChainedActionState:
        game->log("ChainedActionState::updateState - GetActionChainedActionState");
        mState = evaluateNextAction() ? kDoEffectChainedActionState : kFinishChainedActionState;
        return updateState();
    case kFinishChainedActionState:
        return finishChain();
    case kDoEffectChainedActionState:
        return runEffects();
    case kReturnFromHandleResponseState:
        game->log("ChainedActionState::updateState - ReturnFromHandleResponseState");
        // The usual next step is set before checkReturnValue, which overwrites it with the finish
        // step when the run ended the chain; set afterwards, it would undo that decision. The
        // leftover maps go only once the topmost one has been read.
        mState = kGetActionChainedActionState;
        checkReturnValue();
        dropLeftoverMaps();
        // These commands were handed to the response state, so the list is only cleared, not
        // deleted as after a failed evaluate. Left in place, they would be fetched again together
        // with the next fragment's.
        mEnvironment->clearEffectCommandObjects();
        // The position moves only after the run, so an archive written while the run is on still
        // names the fragment being carried out.
        if (mListIter < mValueDataList.size())
            ++mListIter;
        return updateState();
    default:
        return true;
    }
}

// Needs a map with an integer player and a value list; without the optional force key the
// environment's force setting stays as it is. The popped map is owned here and dies with this
// method, so whatever the chain keeps has to be copied out.
void ChainedActionState::takeParameters()
{
    const std::unique_ptr<ReturnValueMap> owned(mMachine->popReturnValueMap());
    const ReturnValueMap* rvm = owned.get();
    hv_assert(rvm);
    hv_assert(rvm->hasIntegerKey(kPlayerReturn));
    Player* player = getGame()->getPlayer(rvm->getIntegerValue(kPlayerReturn));
    mEnvironment->setPlayer(player);
    getCurrentTurn()->setActivePlayer(player);
    phaseDialogChanged();
    const ValueData* vdl = rvm->getValue(kValueListReturn);
    hv_assert(vdl && vdl->isValueDataListValue());
    // The holder takes a copy because the list belongs to the popped map. The working list then
    // gets a ValueData of its own for each entry, which leaves the holder's list whole.
    mValueDataHolder.copyFrom(*vdl);
    mValueDataList.clear();
    for (const std::unique_ptr<ValueData>& entry : mValueDataHolder.getValueAsValueDataList())
        mValueDataList.push_back(std::make_unique<ValueData>(*entry));
    mListIter = 0;
    if (rvm->hasKey(kForceReturn)) {
        hv_assert(rvm->hasBooleanKey(kForceReturn));
        mEnvironment->setForce(rvm->getBooleanValue(kForceReturn));
    }
}

// False means either that the list is used up, as an empty one is at once, or that the fragment
// failed; the caller ends the chain in both cases. The value of the result is not looked at, so a
// fragment that evaluates to false still counts as a success.
bool ChainedActionState::evaluateNextAction()
{
    if (mListIter >= mValueDataList.size())
        return false;
    mEnvironment->setCurrentEvaluationState(2);
    ValueData result;
    if (mValueDataList[mListIter]->evaluate(result, mEnvironment))
        return true;
    getGame()->log("ERROR!! Chained Action failed an evaluate!!");
    // The commands of a fragment that failed never run.
    mEnvironment->deleteEffectCommandObjects();
    return false;
}

bool ChainedActionState::runEffects()
{
    Game* game = getGame();
    game->nextTargetID();
    game->log("ChainedActionState::updateState - DoEffectChainedActionState");
    CommandObjectList commands;
    mEnvironment->getEffectCommandObjects(commands);
    game->log("ChainedActionState::updateState - got %d objects", static_cast<int32_t>(commands.size()));
    mEnvironment->resetCurrentEvaluationState();
    // Stored before the push, so that the next updateState, also one made through restoreState,
    // starts by collecting the results and does not run the same commands twice.
    mState = kReturnFromHandleResponseState;
    for (CommandObject* command : commands) {
        MessageParameterList parameters;
        command->getMessageParameters(parameters);
        for (const auto& [key, value] : parameters)
            mEnvironment->addMessagePart(key, value);
    }
    // With 2 maps on the stack before the run this becomes 3, the position of the map pushed next.
    // Whatever lies at that depth or above afterwards belongs to this run.
    mOwnMapDepth = mMachine->getReturnValueMapCount() + 1;
    // The empty map is a floor for the run: if no state leaves a result, checkReturnValue pops
    // this one, finds no keys and changes nothing. Without it the pop would take a map meant for a
    // state below.
    mMachine->pushReturnValueMap(new ReturnValueMap);
    HandleResponseState* responses = mMachine->createHandleResponseState();
    responses->setCommands(commands);
    responses->setSendPhaseDialog(false);
    return mMachine->pushState(responses);
}

// The target flag gathered over the runs decides how the reveals are closed; a chain that opened
// none goes straight to the pop.
bool ChainedActionState::finishChain()
{
    getGame()->log("ChainedActionState::updateState - FinishChainedActionState");
    if (!mRevealIDList.empty())
        sendCloseReveal(mTargetGotten);
    return mMachine->popState();
}

// Results of a run

bool ChainedActionState::checkReturnValue()
{
    // The target is read first, because a run without one ends the chain and leaves the rest of
    // its map unread. Revealed cards are taken after target and numbers, so those two judge by the
    // cards already in the environment, not by the ones this map brings. The caller ignores the
    // return value; without a map the chain simply goes on to the next fragment.
    const std::unique_ptr<ReturnValueMap> owned(mMachine->popReturnValueMap());
    const ReturnValueMap* rvm = owned.get();
    if (!rvm)
        return false;
    Game* game = getGame();
    // finishChain reads the member, so a flag that a run set only in the environment has to be
    // brought over here.
    if (mEnvironment->getTargetGotten() && !mTargetGotten) {
        game->log("ChainedActionState::checkReturnValue environment has got target, we don't. setting.");
        mTargetGotten = true;
    }
    if (!takeTarget(rvm)) {
        mState = kFinishChainedActionState;
        return true;
    }
    takeCustomCardList(rvm);
    takeNumbers(rvm);
    takeRevealedCards(rvm);
    takeRandomTargets(rvm);
    // Without the key the count from an earlier run stays in the environment; the discard count
    // below works the same way.
    if (rvm->hasKey(kCardsDrawnReturn)) {
        hv_assert(rvm->hasIntegerKey(kCardsDrawnReturn));
        const int32_t drawn = rvm->getIntegerValue(kCardsDrawnReturn);
        game->log("ChainedActionState::checkReturnValue - Cards Drawn Return %d", drawn);
        mEnvironment->setCardsDrawn(drawn);
    }
    if (rvm->hasKey(kDiscardReturn)) {
        hv_assert(rvm->hasIntegerKey(kDiscardReturn));
        const int32_t discarded = rvm->getIntegerValue(kDiscardReturn);
        game->log("ChainedActionState::checkReturnValue - Cards Discarded Return %d", discarded);
        mEnvironment->setCardsDiscarded(discarded);
    }
    GameTurn* turn = getCurrentTurn();
    // Checked last, so the results of this run are still taken and only the remaining fragments
    // are skipped. The turn's flag is cleared on use; left set, it would also end the next chain
    // after its first run.
    if (turn->isEndMultiAction()) {
        turn->setEndMultiAction(false);
        mState = kFinishChainedActionState;
        game->log("ChainedAction::checkReturnValue found End MultiAction, endingState.");
    }
    return true;
}

// The states of a run leave their results above the map the chain pushed
// for it; the topmost was taken, the others and the chain's own go. Known
// only for a run started since the state was made or read.
void ChainedActionState::dropLeftoverMaps()
{
    if (mOwnMapDepth == 0)
        return;
    // With an own depth of 3, a run that leaves two maps brings the stack to 5. checkReturnValue
    // pops one, this loop removes the maps at 4 and 3, and the 2 from before the chain's push
    // remain.
    while (mMachine->getReturnValueMapCount() >= mOwnMapDepth)
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
    mOwnMapDepth = 0;
}

// A map without the key means that no target was asked for, and the chain goes on. Only a key that
// holds 0 ends it.
bool ChainedActionState::takeTarget(const ReturnValueMap* rvm)
{
    if (!rvm->hasKey(kTarget1Return))
        return true;
    hv_assert(rvm->hasIntegerKey(kTarget1Return));
    Game* game = getGame();
    mSelectedCardID = rvm->getIntegerValue(kTarget1Return);
    game->log("ChainedActionState::checkReturnValue - Found target1 Return %d", mSelectedCardID);
    mEnvironment->setTarget(chainedActionCard(game, mSelectedCardID));
    selectOwnerOfPlayerCard(mSelectedCardID);
    if (mSelectedCardID == 0) {
        game->log("No valid targets or canceled in get target.");
        // A pressed button counts as an answer although no card was chosen, so finishChain then
        // closes the reveals as it does after a chosen target.
        if (rvm->hasKey(kButton1Return)) {
            game->log("Button was pressed, last action was canceled.");
            markTargetGotten();
        }
        return false;
    }
    markTargetGottenWhenRevealed();
    return true;
}

// The new list replaces the earlier one, even when it is empty. Ids that name no card are left
// out, so of 12, 13 and 14, with 13 unknown, two cards are stored while the log speaks of 3.
void ChainedActionState::takeCustomCardList(const ReturnValueMap* rvm)
{
    const ValueData* value = rvm->getValue(kCustomCardListReturn);
    if (!value)
        return;
    hv_assert(value->isIntegerListValue());
    Game* game = getGame();
    const IntegerList& elementIDs = value->getValueAsIntegerList();
    game->log("ChainedActionState::checkReturnValue - Found customCardList Return %d",
              static_cast<int32_t>(elementIDs.size()));
    CardList cards;
    for (int32_t elementID : elementIDs) {
        if (Card* card = chainedActionCard(game, elementID))
            cards.push_back(card);
    }
    mEnvironment->setCustomCardList(cards);
}

// The keys are independent of one another, and a missing one leaves the value of an earlier run in
// place. A dynamic card id that names no card, however, sets the environment's card to null.
void ChainedActionState::takeNumbers(const ReturnValueMap* rvm)
{
    Game* game = getGame();
    if (rvm->hasKey(kDynamicCardReturn)) {
        hv_assert(rvm->hasIntegerKey(kDynamicCardReturn));
        const int32_t elementID = rvm->getIntegerValue(kDynamicCardReturn);
        game->log("ChainedActionState::checkReturnValue - Found dynamicCard Return %d", elementID);
        mEnvironment->setDynamicCard(chainedActionCard(game, elementID));
    }
    if (rvm->hasKey(kCustomNumberReturn)) {
        hv_assert(rvm->hasIntegerKey(kCustomNumberReturn));
        mEnvironment->setCustomNumber(rvm->getIntegerValue(kCustomNumberReturn));
        game->log("ChainedActionState::checkReturnValue - Found customnumber Return %d",
                  rvm->getIntegerValue(kCustomNumberReturn));
    }
    if (rvm->hasKey(kCustomNumber2Return)) {
        hv_assert(rvm->hasIntegerKey(kCustomNumber2Return));
        mEnvironment->setCustomNumber2(rvm->getIntegerValue(kCustomNumber2Return));
        game->log("ChainedActionState::checkReturnValue - Found customnumber2 Return %d",
                  rvm->getIntegerValue(kCustomNumber2Return));
    }
    if (rvm->hasKey(kMultiActionNumReturn)) {
        hv_assert(rvm->hasIntegerKey(kMultiActionNumReturn));
        const int32_t number = rvm->getIntegerValue(kMultiActionNumReturn);
        game->log("ChainedActionState::checkReturnValue - Found MultiActionNum Return %d", number);
        mEnvironment->setMultiActionNum(number);
        if (mEnvironment->getMultiActionNum() > 0)
            markTargetGottenWhenRevealed();
    }
    // Only the presence of the key counts here; CustomChoiceDialogState, for one, sets it only
    // when a target was gotten.
    if (rvm->hasKey(kTargetGottenReturn)) {
        hv_assert(rvm->hasBooleanKey(kTargetGottenReturn));
        game->log("ChainedActionState::checkReturnValue - Found TargetGotten return");
        CardList revealed;
        mEnvironment->getRevealedCards(revealed);
        if (!revealed.empty())
            markTargetGotten();
    }
}

void ChainedActionState::takeRevealedCards(const ReturnValueMap* rvm)
{
    const ValueData* value = rvm->getValue(kRevealedCardsReturn);
    if (!value)
        return;
    Game* game = getGame();
    game->log("ChainedActionState::checkReturnValue - Found RevealedCards Return");
    hv_assert(value->isIntegerListValue());
    // The member keeps the full list of ids, while the environment gets only those that still name
    // a card. Both replace what an earlier run revealed.
    mRevealedCards = value->getValueAsIntegerList();
    CardList revealed;
    for (int32_t elementID : mRevealedCards) {
        if (Card* card = chainedActionCard(game, elementID)) {
            std::string name;
            game->log("Adding %s to revealed Cards List.", card->getName(name).c_str());
            revealed.push_back(card);
        } else {
            game->log("Couldn't get card for id: %d", elementID);
        }
    }
    mEnvironment->setRevealedCards(revealed);
    // Reached only when the map also carries revealed cards. The ids add up over the runs, because
    // finishChain has to close each reveal, not just the last.
    if (rvm->hasKey(kRevealIDReturn)) {
        hv_assert(rvm->hasIntegerKey(kRevealIDReturn));
        const int32_t revealID = rvm->getIntegerValue(kRevealIDReturn);
        game->log("ChainedActionState::checkReturnValue - Found RevealID: %d", revealID);
        mRevealIDList.push_back(revealID);
    }
}

void ChainedActionState::takeRandomTargets(const ReturnValueMap* rvm)
{
    const ValueData* value = rvm->getValue(kRandomReturn);
    if (!value)
        return;
    getGame()->log("ChainedActionState::checkReturnValue - Found Random Return");
    hv_assert(value->isIntIntMapValue());
    // With several random targets, the owner of the last player card visited ends up as the
    // selected player; other cards leave the selection alone.
    for (const auto& [code, elementID] : value->getValueAsIntIntMap()) {
        mEnvironment->SetTargetFromPlayAreaTarget(code, elementID);
        selectOwnerOfPlayerCard(elementID);
    }
    mEnvironment->removeKey(kRandomTargetsKey);
}

void ChainedActionState::markTargetGottenWhenRevealed()
{
    CardList revealed;
    mEnvironment->getRevealedCards(revealed);
    if (revealed.empty())
        return;
    getGame()->log("setting TargetGotten.");
    markTargetGotten();
}

void ChainedActionState::markTargetGotten()
{
    mTargetGotten = true;
    mEnvironment->setTargetGotten(true);
}

void ChainedActionState::selectOwnerOfPlayerCard(int32_t elementID)
{
    const Card* card = chainedActionCard(getGame(), elementID);
    if (card && card->isPlayerCard())
        mEnvironment->setSelectedPlayer(card->getPlayer());
}

// Ending

void ChainedActionState::sendCloseReveal(bool targetGotten)
{
    Game* game = getGame();
    game->log("ChainedActionState::sendCloseReveal");
    // Both kinds of action start with the game id and the reveal id; the one without a target adds
    // a false flag as its third argument. The game's own record of the reveal is closed in either
    // case.
    for (int32_t revealID : mRevealIDList) {
        game->log("Sending close reveal for reveal ID: %d", revealID);
        auto* displayAction = new DisplayAction;
        displayAction->addArg(game->getGameID());
        displayAction->addArg(revealID);
        if (targetGotten) {
            game->log("Target Gotten, closing reveal.");
            displayAction->setType(kCloseRevealDisplayAction);
        } else {
            game->log("Target not Gotten, setting reveal to not send button pressed.");
            displayAction->setType(kRevealWithoutTargetDisplayAction);
            displayAction->addArg(false);
        }
        game->sendDisplayAction(0, displayAction);
        game->closeReveal(revealID);
    }
}

// A map is pushed only when there is something to hand over, and zero values are left out: with no
// dynamic card, a multi-action number of 2 and a custom number of 0 it holds one key. A chain
// below that started this one takes these keys up in takeNumbers.
bool ChainedActionState::leaveState()
{
    getGame()->log("ChainedActionState::leaveState");
    const Card* dynamicCard = mEnvironment->getDynamicCard();
    const int32_t multiActionNum = mEnvironment->getMultiActionNum();
    const int32_t customNumber = mEnvironment->getCustomNumber();
    if (dynamicCard || multiActionNum > 0 || customNumber > 0) {
        auto* returnValueMap = new ReturnValueMap;
        if (dynamicCard)
            returnValueMap->setIntegerValue(kDynamicCardReturn, dynamicCard->getElementID());
        if (multiActionNum > 0)
            returnValueMap->setIntegerValue(kMultiActionNumReturn, multiActionNum);
        if (customNumber > 0)
            returnValueMap->setIntegerValue(kCustomNumberReturn, customNumber);
        mMachine->pushReturnValueMap(returnValueMap);
    }
    mMachine->popEnvironment();
    return true;
}

// Archive

BinaryStream& ChainedActionState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mState);
    writeElement(stream, mValueDataList);
    // After the last of 3 fragments the position is 3, which is written as -1 and read back as 3.
    stream.writeInt(mListIter < mValueDataList.size() ? static_cast<int32_t>(mListIter) : kChainAtEnd);
    writeElement(stream, mRevealedCards);
    stream.writeInt(mSelectedCardID);
    stream.writeFlag(mTargetGotten);
    writeElement(stream, mRevealIDList);
    mValueDataHolder.convertComponentToData(stream);
    return endWriting(stream);
}

bool ChainedActionState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    int32_t position = 0;
    mValueDataList.clear();
    mRevealedCards.clear();
    mRevealIDList.clear();
    if (!stream.readInt(mState) || !readElement(stream, mValueDataList) || !stream.readInt(position)
        || !readElement(stream, mRevealedCards) || !stream.readInt(mSelectedCardID)
        || !stream.readFlag(mTargetGotten) || !readElement(stream, mRevealIDList))
        return false;
    // A position past the end, or the end marker, is the end.
    const bool atEnd = position < 0 || static_cast<size_t>(position) > mValueDataList.size();
    mListIter = atEnd ? mValueDataList.size() : static_cast<size_t>(position);
    // Emptied first, so that a version 1 stream, which has no such field, does not leave the
    // holder with a value from before the read.
    mValueDataHolder.copyFrom(ValueData());
    if (version >= 2 && !mValueDataHolder.reconstructComponentFromData(stream))
        return false;
    return endReading(stream);
}
