/*
 * Runs a loop of target choices and commands as a step machine that advances whenever a pushed
 * state ends. Entering takes the arguments from the machine and picks the first step. nextState
 * carries out mStep, which offers a choice or pushes the commands; when control comes back,
 * restoreState uses the same mStep to tell what has just ended, stores the result and sets the
 * following step. After the commands the turn may pass to another player, and the loop starts
 * again at the first choice. The steps share mStep, the selected targets, mTargets and the
 * environment, so these must be up to date before nextState is called.
 */
#include "common/state/alternatemultiactionstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/messages/message.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <memory>
#include <utility>

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation under the "Game" context and leaves the
// string unchanged, so it is passed through gameText wherever it is used. %1 stands for the name
// of the acting player.
const char* const kAlternateWaitText = QT_TRANSLATE_NOOP("Game", "Waiting for %1 to complete a MultiAction.");

// The button of the choice that takes the draw deck.
constexpr int32_t kAlternateDrawButton = 2;

void replaceCardTitle(std::string& text, const Card* card)
{
    // Without a card the token stays in the text as it is.
    if (!card)
        return;
    std::string name;
    replaceAll(text, "#title#", card->getName(name));
}

} // namespace

AlternateMultiActionState::AlternateMultiActionState()
{
    setStateName("AlternateMultiActionState");
}

AlternateMultiActionState::AlternateMultiActionState(StateMachine* machine) : MultiActionState(machine)
{
    setStateName("AlternateMultiActionState");
}

// The acting player's targets are at the front of the list by convention. passTurn keeps this true
// by swapping the two entries, so callers never need to know which player is acting. The reference
// points into mTargets and should not be held across a swap.
const ValueData& AlternateMultiActionState::actingTargets() const
{
    const ValueData* targets = mTargets.getValueAsValueDataList().front().get();
    hv_assert(targets);
    return *targets;
}

bool AlternateMultiActionState::offersDrawButton() const
{
    // An element id as target also brings the button, whatever the command type is. Because the
    // answer depends on the acting player's targets, it can change when the turn passes.
    return mCommandType == kDrawCommandType || actingTargets().isIntegerValue();
}

// Entering

bool AlternateMultiActionState::enterState()
{
    getGame()->log("AlternateMultiActionState::enterState");
    // The environment must exist before the arguments are read, since readTurnArguments writes the
    // force and dependent-action settings into it.
    createEnvironment();
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    readTurnArguments(returnValueMap.get());
    // The map is freed before the first step runs; everything needed from it has been copied into
    // members by then.
    returnValueMap.reset();
    // The repeat kind starts with its commands and no choice. This holds for the first round only:
    // restoreAfterAction sets the target step for every kind, so later rounds do begin with a
    // choice.
    mStep = mCommandType == kRepeatCustomCommandType ? kCreateCommandObjectMultiActionState
                                                      : kGetTargetMultiActionState;
    return nextState();
}

void AlternateMultiActionState::readTurnArguments(const ReturnValueMap* returnValueMap)
{
    Game* game = getGame();
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    mPlayer = game->getPlayer(mPlayerID);
    hv_assert(mPlayer);
    getCurrentTurn()->setActivePlayer(mPlayer);
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    mPlayedCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    hv_assert(returnValueMap->hasIntegerKey(kActionReturn));
    mActionID = returnValueMap->getIntegerValue(kActionReturn);
    hv_assert(returnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn));
    mCommandType = returnValueMap->getIntegerValue(kMultiActionCommandObjectReturn);

    if (mCommandType == kCustomCommandType || mCommandType == kRepeatCustomCommandType) {
        const ValueData* value = returnValueMap->getValue(kMultiActionCustomCommandObjectReturn);
        hv_assert(value && value->isExpressionTreeValue());
        // Copied, because the map that owns the value is destroyed as soon as enterState has read
        // it.
        mCustomCommands.copyFrom(*value);
    }
    mGetSecondTarget = mCommandType == kPlayWithTargetCommandType;

    const ValueData* vdl = returnValueMap->getValue(kMultiActionTargetsReturn);
    hv_assert(vdl);
    mTargets.copyFrom(*vdl);
    hv_assert(mTargets.isValueDataListValue());
    // Exactly two entries are required: actingTargets reads the front one and passTurn swaps front
    // and back.
    hv_assert_quoted(mTargets.getValueAsValueDataList().size() == 2,
                             "mTargets.getValueAsValueDataList()->size() == 2");

    const ValueData* pdt = returnValueMap->getValue(kMultiActionPhaseDialogTextReturn);
    hv_assert(pdt);
    // The text may come as a plain string or as a message; a value of any other kind leaves
    // mPhaseDialogText as it was.
    if (pdt->isStringValue())
        mPhaseDialogText = pdt->getValueAsString();
    else if (pdt->isMessageValue())
        mPhaseDialogText = pdt->getValueAsMessage().getText();
    mWaitDialogText = gameText(kAlternateWaitText, game->getPlayerName(mPlayerID));
    // The card title is the same in every round, so it is filled in once here. The number tokens
    // change and are filled in by targetStep each time.
    replaceCardTitle(mPhaseDialogText, playedCard());

    hv_assert(returnValueMap->hasStringKey(kMultiActionPhaseDialogText2Return));
    mOtherPlayerText = returnValueMap->getStringValue(kMultiActionPhaseDialogText2Return);
    replaceCardTitle(mOtherPlayerText, playedCard());

    // The force flag is optional. When the key is missing, the environment keeps the setting it
    // already has.
    if (returnValueMap->hasKey(kForceReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kForceReturn));
        mEnvironment->setForce(returnValueMap->getBooleanValue(kForceReturn));
    }
    mEnvironment->setDependentAction(true);
}

// Steps

bool AlternateMultiActionState::nextState()
{
    getGame()->log("AlternateMultiActionState::nextState");
    // Only steps that start something are handled here. The running-commands step is dealt with by
    // restoreState, and reaching this switch with it, or with the no-targets step, is an assertion
    // failure.
    switch (mStep) {
    case kGetTargetMultiActionState:
        return targetStep(false);
    case kCreateCommandObjectMultiActionState:
        return actionStep();
    case kGetTarget2MultiActionState:
        return targetStep(true);
    default:
        hvAssertFailed("false", __FILE__, __LINE__);
    }
}

bool AlternateMultiActionState::targetStep(bool secondTarget)
{
    Game* game = getGame();
    game->log(secondTarget ? "AlternateMultiActionState::nextState: GetTarget2AlternateMultiActionState"
                           : "AlternateMultiActionState::nextState: GetTargetAlternateMultiActionState");
    // Candidates from an earlier round or from the first choice must not mix with those collected
    // now.
    mValidTargets.clear();
    mValidPlayElements.clear();
    // The text is rule data: only its two tokens are replaced.
    std::string text = substituteNumberToken(mPhaseDialogText, mActionsLeft);
    // The replacement works on the local copy, so the tokens survive in mPhaseDialogText for the
    // next round. With mMaxNumActions 5 and mActionsLeft 3 the token becomes 2.
    replaceAll(text, "#numselectedkey#", std::to_string(mMaxNumActions - mActionsLeft));

    const ValueData& targets = actingTargets();
    // An element id is the sole candidate and needs no evaluation, so this path skips the
    // environment setup and the check for an empty list.
    if (targets.isIntegerValue()) {
        mValidPlayElements.push_back(targets.getValueAsInteger());
        return pushTargetChoice(text);
    }
    mEnvironment->setPlayer(mPlayer);
    mEnvironment->setOriginCard(playedCard());
    // Exactly one of the two flags is true: the first choice marks the first target as missing,
    // the second choice marks the second. They have to be set before getValidTargets evaluates the
    // tree against this environment.
    mEnvironment->setTargetMissing(!secondTarget);
    mEnvironment->setTarget2Missing(secondTarget);
    // A new round of choices starts from no targets; the second target is
    // chosen for the first.
    mEnvironment->setTarget(secondTarget ? mSelectedTarget : nullptr);
    mEnvironment->setTarget2(nullptr);
    mEnvironment->setPreconditionValue(mTargets);
    targets.getValidTargets(mValidTargets, mEnvironment);
    validateValidTargets(targets);
    if (mValidTargets.empty()) {
        game->logMessage("No Valid targets in mulitaction state");
        // The step is recorded before the pop, because the state below is restored before popState
        // returns. This ending does not go through finishState, so no cancel strategy is handed
        // down.
        mStep = kNoTargetsAlternateMultiActionState;
        return mMachine->popState();
    }
    return pushTargetChoice(text);
}

bool AlternateMultiActionState::actionStep()
{
    getGame()->log("AlternateMultiActionState::nextState: CreateCommandObjectAlternateMultiActionState");
    // The chosen target is checked once more before any command runs, and a target that is not a
    // candidate leads back to the choice it came from. With kPlayWithTargetCommandType it is the
    // second target that is checked here. The repeat kind is exempt, since its first round has had
    // no choice.
    if (mCommandType != kRepeatCustomCommandType) {
        const bool second = mCommandType == kPlayWithTargetCommandType;
        if (!isCandidate(second ? mSelectedTarget2 : mSelectedTarget)) {
            mStep = second ? kGetTarget2MultiActionState : kGetTargetMultiActionState;
            return nextState();
        }
    }
    mValidTargets.clear();
    mValidPlayElements.clear();
    mEnvironment->setPlayer(mPlayer);
    mEnvironment->setOriginCard(playedCard());
    // With a target chosen, neither target counts as missing any longer, so the flags left by
    // targetStep are cleared for the commands.
    if (mSelectedTarget) {
        mEnvironment->setTarget(mSelectedTarget);
        mEnvironment->setTargetMissing(false);
        mEnvironment->setTarget2Missing(false);
    }
    if (mSelectedTarget2)
        mEnvironment->setTarget2(mSelectedTarget2);

    // The commands are taken last, when the player, the origin card and the targets are already in
    // the environment.
    return pushCommands(takeChoiceCommands());
}

// Resuming

bool AlternateMultiActionState::restoreState()
{
    getGame()->log("AlternateMultiActionState::restoreState");
    // mStep still names the step that pushed the state which has just ended. For any other step
    // there is nothing to resume.
    switch (mStep) {
    case kGetTargetMultiActionState:
        return restoreAfterChoice(false);
    case kGetTarget2MultiActionState:
        return restoreAfterChoice(true);
    case kRunningCommandsMultiActionState:
        return restoreAfterAction();
    default:
        return true;
    }
}

bool AlternateMultiActionState::restoreAfterChoice(bool secondTarget)
{
    std::unique_ptr<ReturnValueMap> returnvalue(mMachine->popReturnValueMap());
    hv_assert_quoted(returnvalue && returnvalue->hasIntegerKey(kTarget1Return),
                             "returnvalue->hasIntegerKey(kTarget1Return)");
    // Only the first choice is checked for who made it. An answer from another player is dropped,
    // and since mStep is unchanged, nextState offers the same choice again.
    if (!secondTarget) {
        hv_assert_quoted(returnvalue->hasIntegerKey(kPlayerReturn),
                                 "returnvalue->hasIntegerKey(kPlayerReturn)");
        const int32_t chooserID = returnvalue->getIntegerValue(kPlayerReturn);
        if (chooserID != mPlayerID) {
            getGame()->log("Got a card selected from the wrong player ID!! got %d, wanted %d", chooserID, mPlayerID);
            returnvalue.reset();
            return nextState();
        }
    }
    const int32_t elementID = returnvalue->getIntegerValue(kTarget1Return);
    returnvalue.reset();
    // The second choice fills mSelectedTarget2 and leaves the first target alone, because the
    // commands use both.
    const bool taken = secondTarget
        ? takeChoice(mSelectedTarget2, elementID, mCommandType == kDrawCommandType, false)
        : takeChoice(mSelectedTarget, elementID, actingTargets().isIntegerValue(), true);
    // When the choice was not taken, step and button stay untouched and no further step is started
    // from here.
    if (!taken)
        return true;
    // The button belongs to the choice that just ended.
    mButtonPressed = 0;
    // With kPlayWithTargetCommandType the first choice leads to the second, and the second to the
    // commands. Every other kind goes from the first choice straight to the commands.
    mStep = !secondTarget && mCommandType == kPlayWithTargetCommandType ? kGetTarget2MultiActionState
                                                                         : kCreateCommandObjectMultiActionState;
    return nextState();
}

bool AlternateMultiActionState::restoreAfterAction()
{
    // Done before the checks below, so the card is taken over even when the state is about to end.
    takeDynamicCard();
    // A cancellation from the commands ends the multi-action and goes on
    // down as its strategy says.
    if (mCancelStrategy != 0)
        return finishState();
    // A rule that ends the multi-action ends it here; the flag is not left
    // for the next multi-action of the turn.
    GameTurn* turn = getCurrentTurn();
    if (turn->isEndMultiAction()) {
        turn->setEndMultiAction(false);
        getGame()->log("AlternateMultiActionState::restoreState Got End MultiAction.");
        return finishState();
    }
    // The turn must pass before mSelectedTarget is cleared, because the next player is the owner
    // of that target.
    passTurn();
    mStep = kGetTargetMultiActionState;
    mSelectedTarget = nullptr;
    return nextState();
}

void AlternateMultiActionState::takeDynamicCard()
{
    if (mCommandType != kCustomCommandType)
        return;
    // The map is looked up by its key, and the unique_ptr frees it on every way out. No map or no
    // integer under the key leaves the dynamic card unchanged.
    const std::unique_ptr<ReturnValueMap> results(mMachine->takeReturnValueMapWithKey(kDynamicCardReturn));
    if (!results || !results->hasIntegerKey(kDynamicCardReturn))
        return;
    // An id that does not belong to a Card is ignored, and the earlier dynamic card stays in
    // place.
    if (auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(results->getIntegerValue(kDynamicCardReturn))))
        mEnvironment->setDynamicCard(card);
}

void AlternateMultiActionState::passTurn()
{
    // Without a target, or with one that is not a card, the same player acts again.
    const auto* target = dynamic_cast<const Card*>(mSelectedTarget);
    if (!target)
        return;
    Player* owner = target->getPlayer();
    hv_assert_quoted(owner != nullptr, "mPlayer");
    // Compared before mPlayer is overwritten. If player 1 targets a card of player 2, this is true
    // and texts and targets change places; if player 2 then targets a card of their own, it is
    // false and nothing is swapped.
    const bool passes = owner != mPlayer;
    mPlayer = owner;
    mPlayerID = mPlayer->getPlayerID();
    getCurrentTurn()->setActivePlayer(mPlayer);
    getGame()->log("Got selected target, switching player to owner: %d.", mPlayerID);
    // The texts and targets belong to the acting and the waiting player:
    // they change places only when the other player takes the turn.
    if (!passes)
        return;
    std::swap(mPhaseDialogText, mOtherPlayerText);
    ValueDataList& targets = mTargets.getValueAsValueDataList();
    // From here on actingTargets returns the new player's candidates. Texts and targets must
    // always be swapped together, or a player would see one side's text with the other side's
    // candidates.
    std::swap(targets.front(), targets.back());
    mWaitDialogText = gameText(kAlternateWaitText, getGame()->getPlayerName(mPlayerID));
}

// Input

bool AlternateMultiActionState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("AlternateMultiActionState::buttonPressed");
    return recordButton(playerID, buttonID);
}

// The text is ignored; only the button counts.
bool AlternateMultiActionState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("AlternateMultiActionState::buttonPressedWithString");
    return recordButton(playerID, buttonID);
}

// Just notes the button and does not advance the state. The note lasts until a choice is taken,
// when restoreAfterChoice sets it back to 0. A refused button returns false and leaves an earlier
// note as it was.
bool AlternateMultiActionState::recordButton(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    if (playerID != mPlayerID) {
        game->logMessage("AlternateMultiActionState got a button from player %d instead of player %d.", playerID,
                         mPlayerID);
        return false;
    }
    if (buttonID != kAlternateDrawButton || !offersDrawButton()) {
        game->logMessage("AlternateMultiActionState: button %d was not offered.", buttonID);
        return false;
    }
    mButtonPressed = buttonID;
    return true;
}

// Leaving

bool AlternateMultiActionState::leaveState()
{
    getGame()->log("AlternateMultiActionState::leaveState");
    // Balances the environment pushed by createEnvironment in enterState, so the state below finds
    // its own environment current again.
    mMachine->popEnvironment();
    return true;
}

// Archive

BinaryStream& AlternateMultiActionState::convertComponentToData(BinaryStream& stream) const
{
    // The base part goes first and mOtherPlayerText after it; reconstructComponentFromData reads
    // in the same order, and the two must be changed together.
    writeHeader(stream);
    MultiActionState::convertComponentToData(stream);
    stream.writeString(mOtherPlayerText);
    return endWriting(stream);
}

bool AlternateMultiActionState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The checks run from left to right and stop at the first failure, so nothing is read past a
    // part that could not be read.
    if (!readHeader(stream, version) || !MultiActionState::reconstructComponentFromData(stream)
        || !stream.readString(mOtherPlayerText))
        return false;
    // Every step reads the acting player's targets: a stream without the two
    // targets is no state of this class.
    if (!mTargets.isValueDataListValue() || mTargets.getValueAsValueDataList().size() != 2)
        return false;
    return endReading(stream);
}
