/*
 * Lets a player choose between two or three effects and carries out the chosen one. The authority
 * first tests the effects in throwaway environments and sends its verdict, while the other seats
 * show a dialog without usable choices and wait for it. Depending on the verdict the state shows
 * the buttons, runs the single possible effect or finishes. A press sets mDoEffect, and doEffect
 * hands the resulting commands to a response state. mState orders all this: button presses and
 * verdicts are accepted only in the waiting step meant for them, and the finish step pops the
 * state.
 */
#include "common/state/customchoicedialogstate.h"

#include <QCoreApplication>

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/messages/message.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_finishcustomchoice.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <memory>

namespace {

// The macro only marks the text for translation and yields it unchanged. The lookup happens in
// showDialog, where %1 becomes the player's name.
const char* const kCustomChoiceWaitText = QT_TRANSLATE_NOOP("Game", "Wait while %1 chooses which action to take.");

constexpr const char* kCustomChoicePhaseName = "CustomChoice";

// Returned by value, because the buffer that getName fills ends with this function.
std::string customChoiceCardName(const Card* card)
{
    std::string name;
    return card->getName(name);
}

// Without a card the token stays in the text as it is.
void replaceCardName(std::string& text, const char* token, const Card* card)
{
    if (card)
        replaceAll(text, token, customChoiceCardName(card));
}

} // namespace

CustomChoiceDialogState::CustomChoiceDialogState()
{
    setStateName("CustomChoiceDialogState");
}

CustomChoiceDialogState::CustomChoiceDialogState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("CustomChoiceDialogState");
}

// Ids other than 1 and 2 give the third text, so this does not show that a button exists;
// acceptsButton decides that.
const std::string& CustomChoiceDialogState::getButtonText(int32_t buttonID) const
{
    if (buttonID == 1)
        return mButton1;
    if (buttonID == 2)
        return mButton2;
    return mButton3;
}

// Entering

bool CustomChoiceDialogState::enterState()
{
    createEnvironment();
    mEnvironment->setDependentAction(true);
    mEnvironment->setCustomCommand(true);
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    Player* player = getGame()->getPlayer(mPlayerID);
    hv_assert(player);
    mEnvironment->setPlayer(player);
    getCurrentTurn()->setActivePlayer(player);

    // Both readers take pointers into the popped map and copy what they need. The dialog text also
    // looks up cards and numbers in the environment, which therefore has to exist by now.
    readEffects(returnValueMap->getValue(kValueListReturn));
    readDialogText(returnValueMap->getValue(kMultiActionPhaseDialogTextReturn));

    Game* game = getGame();
    const ValueData* button1 = returnValueMap->getValue(kButton1Return);
    hv_assert_quoted(button1, "b1tr");
    const ValueData* button2 = returnValueMap->getValue(kButton2Return);
    hv_assert_quoted(button2, "b2tr");
    readButtonText(button1, mButton1);
    game->log("CustomChoiceDialog = button1: %s", mButton1.c_str());
    readButtonText(button2, mButton2);
    game->log("CustomChoiceDialog = button2: %s", mButton2.c_str());
    if (const ValueData* button3 = returnValueMap->getValue(kButton3Return)) {
        readButtonText(button3, mButton3);
        game->log("got button3: %s", mButton3.c_str());
    }

    // Both flags are optional; a missing key leaves the present setting alone.
    if (returnValueMap->hasKey(kForceReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kForceReturn));
        mEnvironment->setForce(returnValueMap->getBooleanValue(kForceReturn));
    }
    if (returnValueMap->hasKey(kNoAutoActionReturn)) {
        hv_assert(returnValueMap->hasBooleanKey(kNoAutoActionReturn));
        mNoAutoAction = returnValueMap->getBooleanValue(kNoAutoActionReturn);
    }
    // Everything needed has been copied, so the map goes before updateState, which may push
    // further states or pop this one.
    returnValueMap.reset();
    mState = kTestEffectsStep;
    return updateState();
}

// The first two entries are required and must be expression trees, a third is optional, and
// entries beyond it are ignored.
void CustomChoiceDialogState::readEffects(const ValueData* vdl)
{
    hv_assert(vdl && vdl->isValueDataListValue());
    const ValueDataList& valueDataList = vdl->getValueAsValueDataList();
    hv_assert(valueDataList.size() >= 2);
    mFirstEffect.copyFrom(*valueDataList[0]);
    hv_assert(mFirstEffect.isExpressionTreeValue());
    mSecondEffect.copyFrom(*valueDataList[1]);
    hv_assert(mSecondEffect.isExpressionTreeValue());
    if (valueDataList.size() > 2) {
        mThirdEffect.copyFrom(*valueDataList[2]);
        hv_assert(mThirdEffect.isExpressionTreeValue());
        mHasThirdButton = true;
    }
}

// The text may be a plain string or a message, whose text is then used; other types are a fatal
// error. Tokens are filled in once, here, so the dialog keeps the names and numbers as they stood
// on entry.
void CustomChoiceDialogState::readDialogText(const ValueData* pdt)
{
    hv_assert(pdt);
    if (pdt->isStringValue())
        mPhaseDialogText = pdt->getValueAsString();
    else if (pdt->isMessageValue())
        mPhaseDialogText = pdt->getValueAsMessage().getText();
    else
        fatalError("got non-string, non-Message phaseDialog %s", pdt->toString().c_str());
    replaceDialogTokens();
    getGame()->log("CustomChoiceDialog = phaseDialog: %s", mPhaseDialogText.c_str());
}

// The tokens are replaced as plain text; nothing of the text is read as a
// format.
void CustomChoiceDialogState::replaceDialogTokens()
{
    std::string& text = mPhaseDialogText;
    replaceCardName(text, "#target1#", mEnvironment->getTargetCard());
    // The name and the pronoun both need the second target, so without one both tokens stay in the
    // text.
    if (const Card* target2 = mEnvironment->getTarget2Card()) {
        replaceAll(text, "#target2#", customChoiceCardName(target2));
        std::string pronoun;
        replaceAll(text, "#target2_him#", target2->getPronoun(3, pronoun));
    }
    replaceCardName(text, "#dynamiccardkey#", mEnvironment->getDynamicCard());
    replaceCardName(text, "#dynamiccard2key#", mEnvironment->getDynamicCard2());
    replaceCardName(text, "#title#", mEnvironment->getOriginCard());
    // Numbers are inserted even when they are 0. The closing # belongs to the token, so replacing
    // #customnumberkey# does not touch #customnumberkey2#.
    replaceAll(text, "#numselectedkey#", std::to_string(mEnvironment->getMultiActionNum()));
    replaceAll(text, "#customnumberkey#", std::to_string(mEnvironment->getCustomNumber()));
    replaceAll(text, "#customnumberkey2#", std::to_string(mEnvironment->getCustomNumber2()));
}

// The caller must not pass null. A value that is neither string nor message leaves the button
// empty rather than stopping the game, and tokens are not replaced in button texts.
void CustomChoiceDialogState::readButtonText(const ValueData* text, std::string& button)
{
    button.clear();
    if (text->isStringValue())
        button = text->getValueAsString();
    else if (text->isMessageValue())
        button = text->getValueAsMessage().getText();
}

// Stepping

bool CustomChoiceDialogState::updateState()
{
    Game* game = getGame();
    game->log("ChoiceChoiceDialogState::updateState %d", mState);
    switch (mState) {
    case kTestEffectsStep:
        // The waiting step is set before the dialog goes up, since stateSpecificMessage treats a
        // verdict in another step as a fatal error.
        if (!game->isServerMode()) {
            mState = kWaitForVerdictStep;
            showPhaseDialogWithThreeButtons(0, kCustomChoicePhaseName, mPhaseDialogText, "0", "0", "0", "");
            return true;
        }
        game->log("CustomChoiceDialogState::updateState - check action preconditions");
        // Each outcome of the test moves mState on to showing, doing or finishing, so the
        // recursion below cannot come back to this step.
        checkActionPrecon();
        return updateState();
    case kShowDialogStep:
        game->log("CustomChoiceDialogState::updateState - display phase dialog");
        showDialog();
        return true;
    case kDoEffectStep:
        game->log("CustomChoiceDialogState::updateState - do effect");
        doEffect();
        return true;
    case kFinishStep:
        game->log("CustomChoiceDialogState::updateState - finish");
        return mMachine->popState();
    // The waiting steps move on through buttonPressed, buttonPressedWithString or
    // stateSpecificMessage. An updateState during the wait changes nothing and reports false.
    case kNotEnteredStep:
    case kWaitForButtonStep:
    case kWaitForVerdictStep:
        game->log("CustomChoiceDialogState::updateState - InvalidState, execution should never be here! %d", mState);
        return false;
    default:
        return false;
    }
}

void CustomChoiceDialogState::showDialog()
{
    const Player* player = getGame()->getPlayer(mPlayerID);
    const std::string waitText = gameText(kCustomChoiceWaitText, player ? player->getName() : std::string());
    // While the third button stands, isOffered allows the first two as well, so the three texts go
    // out unfiltered. In the other case a button that is not offered is passed as an empty text.
    if (mHasThirdButton) {
        showPhaseDialogWithThreeButtons(0, kCustomChoicePhaseName, mPhaseDialogText, mButton1, mButton2, mButton3,
                                        waitText);
    } else {
        showPhaseDialog(0, kCustomChoicePhaseName, mPhaseDialogText, isOffered(1) ? mButton1 : "",
                        isOffered(2) ? mButton2 : "", waitText);
    }
    mState = kWaitForButtonStep;
}

// Testing the effects (the authority)

void CustomChoiceDialogState::prepareScratchEnvironment(EvaluationEnvironment& scratch) const
{
    scratch.copyFrom(mEnvironment);
    scratch.setWithEnterState(false);
    scratch.setCurrentEvaluationState(kEvaluatingEffects);
}

// Passes when the effect evaluates and its commands all accept their preconditions; an effect that
// yields no commands needs only to evaluate. With falseFails set, a boolean false as the result is
// a failure too, while results of other types are not judged.
bool CustomChoiceDialogState::effectPasses(const ValueData& effect, bool falseFails)
{
    EvaluationEnvironment scratch;
    prepareScratchEnvironment(scratch);
    ValueData result;
    bool passes = effect.evaluate(result, &scratch);
    if (passes && falseFails && result.isBooleanValue() && !result.getValueAsBoolean())
        passes = false;
    CommandObjectList commands;
    scratch.getEffectCommandObjects(commands);
    for (CommandObject* command : commands) {
        if (!passes)
            break;
        passes = command->checkPreconditions(&scratch);
    }
    scratch.resetCurrentEvaluationState();
    // Reached on success and on failure alike: the commands were made only for the test and never
    // run, so they are deleted here.
    scratch.deleteEffectCommandObjects();
    return passes;
}

// The step follows from the first two effects alone; the third test decides only whether that
// button stays. If only the first passes, mDoEffect becomes 1 and the effect runs at once, unless
// mNoAutoAction asks for a dialog, which then offers button 1 if there is no third button.
void CustomChoiceDialogState::checkActionPrecon()
{
    Game* game = getGame();
    const bool first = effectPasses(mFirstEffect, true);
    const bool second = effectPasses(mSecondEffect, true);
    if (mHasThirdButton && !effectPasses(mThirdEffect, false))
        mHasThirdButton = false;
    if (first && second) {
        game->log("CustomChoiceDialogState::checkActionPrecon - both passed");
        mState = kShowDialogStep;
    } else if (first || second) {
        game->log(first ? "CustomChoiceDialogState::checkActionPrecon - first only"
                        : "CustomChoiceDialogState::checkActionPrecon - second only");
        mDoEffect = first ? 1 : 2;
        mState = mNoAutoAction ? kShowDialogStep : kDoEffectStep;
    } else {
        game->log("CustomChoiceDialogState::checkActionPrecon - neither");
        mState = kFinishStep;
    }
    // Sent after mState, mDoEffect and mHasThirdButton are settled, because the verdict is built
    // from them, and before the authority itself goes on to the next step.
    sendVerdict();
}

// The other seats cannot test the effects themselves, so the verdict also
// tells them when the third button is gone.
void CustomChoiceDialogState::sendVerdict()
{
    Game* game = getGame();
    auto* verdict = new GameCommand_StateSpecificMessage(game);
    verdict->setPlayerID(mPlayerID);
    // The receiver reads 0 as showing the dialog, 1 to 3 as an effect number and other values as
    // finishing, so kNothingPossibleVerdict has to stay outside 0 to 3.
    verdict->setNumber1(mState == kFinishStep ? kNothingPossibleVerdict : mDoEffect);
    // The effect itself is kept when its button is dropped, which tells a withdrawn third choice
    // from one that never existed.
    const bool thirdWithdrawn = mThirdEffect.isExpressionTreeValue() && !mHasThirdButton;
    verdict->setNumber2(thirdWithdrawn ? kThirdButtonWithdrawn : 0);
    game->sendCommandToAllPlayers(verdict);
}

// Carrying out the effect

void CustomChoiceDialogState::doEffect()
{
    Game* game = getGame();
    game->log("CustomChoiceDialogState::updateState - do effect %d", mDoEffect);
    EvaluationEnvironment scratch;
    prepareScratchEnvironment(scratch);
    // A number outside 1 to 3 selects no effect; the response state is then pushed without
    // commands from one, and the state finishes as usual.
    const ValueData* effect = mDoEffect == 1 ? &mFirstEffect
                              : mDoEffect == 2 ? &mSecondEffect
                              : mDoEffect == 3 ? &mThirdEffect
                                               : nullptr;
    if (effect) {
        ValueData result;
        effect->evaluate(result, &scratch);
    }
    // The two flags are only ever switched on from the copy, never off, while the custom numbers
    // are always taken over. leaveState passes the numbers and the target flag on from
    // mEnvironment.
    if (scratch.getForce())
        mEnvironment->setForce(true);
    if (scratch.getTargetGotten())
        mEnvironment->setTargetGotten(true);
    mEnvironment->setCustomNumber(scratch.getCustomNumber());
    mEnvironment->setCustomNumber2(scratch.getCustomNumber2());
    // Set before the push, so that updateState pops this state when it resumes instead of doing
    // the effect again.
    mState = kFinishStep;
    CommandObjectList commands;
    scratch.getEffectCommandObjects(commands);
    // The commands go to the response state to be carried out, so they are not deleted here as
    // they are after a test.
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands(commands);
    mMachine->pushState(response);
}

// Input

bool CustomChoiceDialogState::isOffered(int32_t buttonID) const
{
    if (buttonID == 3)
        return mHasThirdButton;
    if (buttonID != 1 && buttonID != 2)
        return false;
    // With no third button, mNoAutoAction set and mDoEffect at 1, button 1 is offered and button 2
    // is not. When mDoEffect is 0 there is no single effect to limit the choice to.
    if (mHasThirdButton || !mNoAutoAction || mDoEffect == 0)
        return true;
    return mDoEffect == buttonID;
}

// Changes nothing but the log, so a refused press leaves the dialog waiting for a valid one.
bool CustomChoiceDialogState::acceptsButton(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    if (playerID != mPlayerID) {
        game->logMessage("CustomChoiceDialogState got a button from player %d instead of player %d.", playerID,
                         mPlayerID);
        return false;
    }
    if (mState != kWaitForButtonStep) {
        game->logMessage("customchoice dialog got buttonPressed in wrong state. %d", mState);
        return false;
    }
    if (!isOffered(buttonID)) {
        game->logMessage("CustomChoiceDialogState: button %d is not offered.", buttonID);
        return false;
    }
    return true;
}

void CustomChoiceDialogState::sendButtonPressed(int32_t playerID, int32_t buttonID)
{
    Game* game = getGame();
    // The authority passes on presses of whichever player chose, another seat only those of its
    // own player. A press by someone else that is replayed on a seat is thus not sent a second
    // time.
    if (!game->isServerMode() && game->getMyPlayerID() != playerID)
        return;
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(buttonID);
    game->sendGameCommand(playerID, command);
}

void CustomChoiceDialogState::chooseEffect(int32_t buttonID)
{
    mDoEffect = buttonID;
    mState = kDoEffectStep;
    updateState();
}

bool CustomChoiceDialogState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("CustomChoiceDialogState::button pressed, player %d, button %d", playerID, buttonID);
    if (!acceptsButton(playerID, buttonID))
        return false;
    // The press is sent before the effect starts, because chooseEffect runs updateState at once,
    // and that pushes the response state.
    sendButtonPressed(playerID, buttonID);
    chooseEffect(buttonID);
    return true;
}

bool CustomChoiceDialogState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    Game* game = getGame();
    game->log("CustomChoiceDialogState::button pressed, player %d, button %d buttonText: %s", playerID, buttonID,
              text.c_str());
    // acceptsButton tests the player first, so this logs the mismatch and returns false.
    if (playerID != mPlayerID)
        return acceptsButton(playerID, buttonID);
    // Only the stored text is lowered, so callers must pass theirs in lower case: a button "Yes"
    // matches "yes" but not "Yes".
    const std::string stored = toLowerCase(getButtonText(buttonID));
    if (stored != text) {
        const int32_t shownNumber = buttonID == 1 || buttonID == 2 ? buttonID : 3;
        game->log("button%d: %s != buttonText: %s", shownNumber, stored.c_str(), text.c_str());
        return false;
    }
    if (!acceptsButton(playerID, buttonID))
        return false;
    game->log("sending ButtonPressed to server.");
    sendButtonPressed(playerID, buttonID);
    chooseEffect(buttonID);
    return true;
}

// The verdict (the other seats)

bool CustomChoiceDialogState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    const std::string firstText = first ? first->toString() : std::string();
    const std::string secondText = second ? second->toString() : std::string();
    getGame()->log("CustomChoicedialogState::stateSpecificMessage %d, %s, %s", playerID, firstText.c_str(),
                   secondText.c_str());
    if (playerID != mPlayerID)
        fatalError("cutomchoicedialog statespecific message came with wrong playerID! %d, %s, %s", playerID,
                   firstText.c_str(), secondText.c_str());
    if (mState != kWaitForVerdictStep)
        fatalError("customchoicedialog statespecific message came at wrong time! %d, %s, %s", playerID,
                   firstText.c_str(), secondText.c_str());
    // Without an integer the seat keeps waiting. The second value is optional, and only
    // kThirdButtonWithdrawn in it has an effect.
    if (!first || !first->isIntegerValue())
        return false;
    if (second && second->isIntegerValue() && second->getValueAsInteger() == kThirdButtonWithdrawn)
        mHasThirdButton = false;
    const int32_t verdict = first->getValueAsInteger();
    if (verdict == 0) {
        mState = kShowDialogStep;
    } else if (verdict >= 1 && verdict <= 3) {
        // The authority asks even for a single possible effect when the rule
        // wants the player asked; this seat then shows that one button too.
        mDoEffect = verdict;
        mState = mNoAutoAction ? kShowDialogStep : kDoEffectStep;
    } else {
        mState = kFinishStep;
    }
    // Shows the dialog, carries out the effect or pops the state within this call, depending on
    // the step just set.
    updateState();
    return true;
}

// Leaving

bool CustomChoiceDialogState::leaveState()
{
    Game* game = getGame();
    const bool targetGotten = mEnvironment->getTargetGotten();
    const int32_t customNumber = mEnvironment->getCustomNumber();
    if (targetGotten || customNumber != 0) {
        // The keys are ones that ChainedActionState::takeNumbers reads, so a chain that ran this
        // dialog passes the choice on to its later fragments. A custom number of 4 without a
        // target, for example, gives a map with kCustomNumberReturn at 4.
        auto* returnValueMap = new ReturnValueMap;
        if (targetGotten)
            returnValueMap->setBooleanValue(kTargetGottenReturn, true);
        if (customNumber > 0)
            returnValueMap->setIntegerValue(kCustomNumberReturn, customNumber);
        if (mEnvironment->getCustomNumber2() > 0)
            returnValueMap->setIntegerValue(kCustomNumber2Return, mEnvironment->getCustomNumber2());
        mMachine->pushReturnValueMap(returnValueMap);
    }
    // Only the authority announces the end, and the choosing player is left out. The button sent
    // is the one pressed or the single effect that was possible.
    if (game->isServerMode()) {
        auto* finish = new GameCommand_FinishCustomChoice(game);
        finish->setButtonID(mDoEffect);
        finish->setPlayerID(mPlayerID);
        finish->setStateID(game->getTargetID());
        game->sendCommandToAllExcept(mPlayerID, finish);
    }
    mMachine->popEnvironment();
    return true;
}

// Archive

BinaryStream& CustomChoiceDialogState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mPlayerID);
    // The three effects are written even when there is no third one, so the layout stays the same;
    // the flag further down says whether its button is offered.
    mFirstEffect.convertComponentToData(stream);
    mSecondEffect.convertComponentToData(stream);
    mThirdEffect.convertComponentToData(stream);
    stream.writeInt(mDoEffect);
    stream.writeInt(mState);
    stream.writeFlag(mHasThirdButton);
    stream.writeFlag(mNoAutoAction);
    return endWriting(stream);
}

bool CustomChoiceDialogState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    // Reads in the order of writing and stops at the first field that fails; the fields before it
    // have then already been overwritten.
    if (!stream.readInt(mPlayerID) || !mFirstEffect.reconstructComponentFromData(stream) ||
        !mSecondEffect.reconstructComponentFromData(stream) || !mThirdEffect.reconstructComponentFromData(stream) ||
        !stream.readInt(mDoEffect) || !stream.readInt(mState) || !stream.readFlag(mHasThirdButton) ||
        !stream.readFlag(mNoAutoAction))
        return false;
    return endReading(stream);
}
