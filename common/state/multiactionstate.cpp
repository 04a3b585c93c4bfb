/*
 * Runs an action repeatedly: a round lets the acting player choose one or two targets, builds the
 * commands for the choice and pushes a HandleResponseState to run them. Control is a loop over
 * mStep: nextState does a step and pushes a state, and restoreState continues once that state has
 * popped, moves mStep on and calls nextState again. Arguments arrive as a return-value map on
 * entry, and results leave as another. In counted mode mActionsLeft counts down; in until mode a
 * query evaluated before each choice allows another round. The repeat type skips the choice.
 */
#include "common/state/multiactionstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_finishmultiaction.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// QT_TRANSLATE_NOOP marks these texts for translation and leaves the literals unchanged. The texts
// for the acting player have one placeholder fewer, as they say "You" where the others name the
// player.
const char* const kMultiActionWaitText = QT_TRANSLATE_NOOP("Game", "Waiting for %1 to complete the action.");
const char* const kPlayOnSelfText = QT_TRANSLATE_NOOP("Game", "%1: You play %2 on %3.");
const char* const kPlayOnOthersText = QT_TRANSLATE_NOOP("Game", "%1: %2 plays %3 on %4.");
const char* const kPlaySelfText = QT_TRANSLATE_NOOP("Game", "%1: You play %2.");
const char* const kPlayOthersText = QT_TRANSLATE_NOOP("Game", "%1: %2 plays %3.");

// The targets value that stands for the acting player's draw deck.
constexpr int32_t kDrawDeckTargets = 6;
// The button of the choice that takes the draw deck.
constexpr int32_t kDrawButton = 2;

int32_t multiActionElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

std::string multiActionCardName(const Card* card)
{
    std::string name;
    return card->getName(name);
}

std::string multiActionCardMarkup(const Card* card)
{
    std::string markup;
    return card ? card->getNameMarkup(markup) : markup;
}

// ensureIntegerList comes first so that an empty card list is stored as an empty integer list. The
// cards must not be null.
void addCardIDs(ReturnValueMap& map, int32_t key, const CardList& cards)
{
    ValueData ids;
    ids.ensureIntegerList();
    for (const Card* card : cards)
        ids.getValueAsIntegerList().push_back(card->getElementID());
    map.setValue(key, ids);
}

} // namespace

MultiActionState::MultiActionState()
{
    setStateName("MultiActionState");
}

MultiActionState::MultiActionState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("MultiActionState");
}

MultiActionState::~MultiActionState() = default;

// Replaces %d with the number and %% with a single percent sign; any other percent sign stays as
// it is. With 3, "%d of 100%%" becomes "3 of 100%". Substituted text is not scanned again.
std::string MultiActionState::substituteNumberToken(const std::string& text, int32_t number)
{
    std::string result;
    for (size_t index = 0; index < text.size(); ++index) {
        const char next = index + 1 < text.size() ? text[index + 1] : '\0';
        if (text[index] == '%' && next == 'd') {
            result += std::to_string(number);
            ++index;
        } else if (text[index] == '%' && next == '%') {
            result += '%';
            ++index;
        } else {
            result += text[index];
        }
    }
    return result;
}

Card* MultiActionState::playedCard() const
{
    return dynamic_cast<Card*>(getGame()->getPlayElement(mPlayedCardID));
}

PlayElement* MultiActionState::drawDeck() const
{
    hv_assert(mPlayer);
    return mPlayer->getPlayArea()->getDrawDeck();
}

// Entering

bool MultiActionState::enterState()
{
    getGame()->log("MultiActionState::enterState");
    createEnvironment();
    // The environment must exist before this call, which sets the player in it and resolves the
    // count against it. mStep is chosen afterwards because it depends on mCommandType, which is
    // read here.
    readArguments();
    mEnvironment->setDependentAction(true);
    mStep = mCommandType == kRepeatCustomCommandType ? kCreateCommandObjectMultiActionState
                                                      : kGetTargetMultiActionState;
    return nextState();
}

// Owns the argument map only for the length of the call, so whatever is needed later is copied
// into fields. The order matters: the player enters the environment before the count is resolved,
// and the played card and dialog text are known before substituteCardNames combines them.
void MultiActionState::readArguments()
{
    Game* game = getGame();
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    mPlayer = game->getPlayer(mPlayerID);
    hv_assert(mPlayer);
    getCurrentTurn()->setActivePlayer(mPlayer);
    mEnvironment->setPlayer(mPlayer);

    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    hv_assert(returnValueMap->hasIntegerKey(kActionReturn));
    mPlayedCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    mActionID = returnValueMap->getIntegerValue(kActionReturn);
    if (returnValueMap->hasBooleanKey(kUntilReturn))
        mUseUntil = returnValueMap->getBooleanValue(kUntilReturn);

    // The until query is stored unevaluated, and checkUntil evaluates it anew before each choice.
    // The count is resolved once, here, so later changes in the game do not alter the number of
    // repetitions.
    if (mUseUntil) {
        game->log("using until query");
        mUntilData = std::make_unique<ValueData>();
        hv_assert_quoted(returnValueMap->copyValue(kMultiActionNumReturn, *mUntilData),
                        "returnValueMap->getValue(kMultiActionNumReturn, *mUntilData)");
    } else {
        game->log("Calculating mMaxNumActions");
        ValueData foo;
        hv_assert_quoted(returnValueMap->copyValue(kMultiActionNumReturn, foo),
                        "returnValueMap->getValue(kMultiActionNumReturn, foo)");
        foo.resolveExpression(mEnvironment);
        // A negative or non-integer count becomes 0: a result of -2 sets mMaxNumActions and
        // mActionsLeft to 0, and nextState then pops the state without asking for a target.
        mMaxNumActions = foo.isIntegerValue() ? std::max(0, foo.getValueAsInteger()) : 0;
        mActionsLeft = mMaxNumActions;
        game->log("mMaxNumActions: %d", mMaxNumActions);
    }

    hv_assert(returnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn));
    mCommandType = returnValueMap->getIntegerValue(kMultiActionCommandObjectReturn);
    if (mCommandType == kCustomCommandType || mCommandType == kRepeatCustomCommandType)
        hv_assert_quoted(returnValueMap->copyValue(kMultiActionCustomCommandObjectReturn, mCustomCommands),
                        "returnValueMap->getValue(kMultiActionCustomCommandObjectReturn, mCustomCommands)");
    mGetSecondTarget = mCommandType == kPlayWithTargetCommandType;

    hv_assert_quoted(returnValueMap->copyValue(kMultiActionTargetsReturn, mTargets),
                    "returnValueMap->getValue(kMultiActionTargetsReturn, mTargets)");
    // collectCandidates takes an integer in mTargets for an element id, so the marker 6 is swapped
    // for the draw deck's own id before anything uses it. Other integers stay as they are.
    if (mTargets.isIntegerValue() && mTargets.getValueAsInteger() == kDrawDeckTargets)
        mTargets.setInteger(drawDeck()->getElementID());

    readDialogText(*returnValueMap);
    mWaitDialogText = gameText(kMultiActionWaitText, mPlayer->getName());
    substituteCardNames();

    if (returnValueMap->hasBooleanKey(kForceReturn))
        mEnvironment->setForce(returnValueMap->getBooleanValue(kForceReturn));
    if (returnValueMap->hasBooleanKey(kIsCostReturn))
        mCostEvaluationState = returnValueMap->getBooleanValue(kIsCostReturn);
}

void MultiActionState::readDialogText(const ReturnValueMap& arguments)
{
    const ValueData* phaseData = arguments.getValue(kMultiActionPhaseDialogTextReturn);
    hv_assert_quoted(phaseData != nullptr, "returnValueMap->getValue(kMultiActionPhaseDialogTextReturn, phaseData)");
    if (phaseData->isStringValue())
        mPhaseDialogText = phaseData->getValueAsString();
    else if (phaseData->isMessageValue())
        mPhaseDialogText = phaseData->getValueAsMessage().getText();
}

// Replaces the card-name tokens once, on entry. The number tokens stay in mPhaseDialogText for
// choiceDialogText, as their values change from round to round. A token whose card is absent
// remains in the text.
void MultiActionState::substituteCardNames()
{
    if (const Card* card = playedCard())
        replaceAll(mPhaseDialogText, "#title#", multiActionCardName(card));
    if (const Card* card = mEnvironment->getDynamicCard())
        replaceAll(mPhaseDialogText, "#dynamiccardkey#", multiActionCardName(card));
    if (const Card* card = mEnvironment->getDynamicCard2())
        replaceAll(mPhaseDialogText, "#dynamiccard2key#", multiActionCardName(card));
}

// Steps

bool MultiActionState::nextState()
{
    Game* game = getGame();
    game->log("MultiActionState::nextState");
    switch (mStep) {
    case kGetTargetMultiActionState:
        game->log("MultiActionState::nextState: GetTargetMultiActionState");
        // Must run before the test of mActionsLeft, because in until mode it raises the spent
        // counter back to 1.
        checkUntil();
        if (mActionsLeft == 0)
            return endRepetitions();
        // A false result means the state has already been popped for lack of targets, so no choice
        // may be pushed after it.
        if (!collectCandidates(false))
            return true;
        return pushTargetChoice(choiceDialogText());
    case kCreateCommandObjectMultiActionState:
        return createCommandObjectStep();
    case kGetTarget2MultiActionState:
        game->log("MultiActionState::nextState: GetTarget2MultiActionState");
        checkUntil();
        if (mActionsLeft == 0)
            return endRepetitions();
        // Tests against the lists left by the first collection, so it must come before
        // collectCandidates(true) clears them. A first target that is not among them, null
        // included, leads back to the first choice.
        if (!isCandidate(mSelectedTarget)) {
            mStep = kGetTargetMultiActionState;
            return nextState();
        }
        if (!collectCandidates(true))
            return true;
        return pushTargetChoice(choiceDialogText());
    default:
        hvAssertFailed("false", __FILE__, __LINE__);
    }
}

bool MultiActionState::endRepetitions()
{
    return mMachine->popState();
}

// Maps the until query onto the counter of the counted mode. A false result sets mActionsLeft to
// 1, which allows one more repetition, and takeChoiceCommands lowers it to 0 again. A true or
// non-boolean result leaves the counter alone, so after a finished repetition it stays 0 and the
// state ends.
void MultiActionState::checkUntil()
{
    if (!mUseUntil || !mUntilData)
        return;
    ValueData result;
    mUntilData->evaluate(result, mEnvironment);
    if (result.isBooleanValue() && !result.getValueAsBoolean())
        mActionsLeft = 1;
}

// Works on a copy, so the tokens are still there for the next round. With a maximum of 3 and
// mActionsLeft 2, %d becomes 2 and #numselectedkey# becomes 1.
std::string MultiActionState::choiceDialogText() const
{
    std::string text = substituteNumberToken(mPhaseDialogText, mActionsLeft);
    replaceAll(text, "#numselectedkey#", std::to_string(mMaxNumActions - mActionsLeft));
    replaceAll(text, "#customnumberkey#", std::to_string(mEnvironment->getCustomNumber()));
    replaceAll(text, "#customnumber2key#", std::to_string(mEnvironment->getCustomNumber2()));
    return text;
}

// Fills mValidPlayElements for a fixed element or mValidTargets for an expression tree, never
// both. When a tree leaves no valid target it pops the state and returns false; the caller must
// then return without going on.
bool MultiActionState::collectCandidates(bool secondTarget)
{
    mValidTargets.clear();
    mValidPlayElements.clear();
    if (mTargets.isIntegerValue()) {
        mValidPlayElements.push_back(mTargets.getValueAsInteger());
        return true;
    }
    if (mTargets.getType() != kExpressionTreeTypeID)
        hvAssertFailed("mTargets.getType() == kExpressionTreeTypeID", __FILE__, __LINE__);
    mEnvironment->setPlayer(mPlayer);
    mEnvironment->setOriginCard(playedCard());
    // The missing flags mark which target the search is for. The second search sets the first
    // choice as target and leaves target 2 open. The first search empties both, so that an earlier
    // round's choice plays no part.
    if (secondTarget) {
        mEnvironment->setTargetMissing(false);
        mEnvironment->setTarget2Missing(true);
        mEnvironment->setTarget(mSelectedTarget);
    } else {
        mEnvironment->setTargetMissing(true);
        mEnvironment->setTarget2Missing(false);
        mEnvironment->setTarget(nullptr);
        mEnvironment->setTarget2(nullptr);
        mEnvironment->setPreconditionValue(mTargets);
    }
    mTargets.getValidTargets(mValidTargets, mEnvironment);
    validateValidTargets(mTargets);
    if (!mValidTargets.empty())
        return true;
    getGame()->log("No Valid targets in mulitaction state");
    endRepetitions();
    return false;
}

bool MultiActionState::offersDrawButton() const
{
    return mCommandType == kDrawCommandType || mTargets.isIntegerValue();
}

// The answer comes back through restoreState, as a return-value map with kTarget1Return. With the
// draw button the candidates are passed as element ids, which can name a pile as well as a card;
// the other form passes cards.
bool MultiActionState::pushTargetChoice(const std::string& dialogText)
{
    GetTargetState* choice = nullptr;
    if (offersDrawButton()) {
        getGame()->log("DRAWCOMMAND PLAYER: %d, TEXT: %s", mPlayerID, dialogText.c_str());
        // Fixed element ids, or the cards of a tree for a draw command.
        IntegerList candidates = mValidPlayElements;
        for (const Card* card : mValidTargets)
            candidates.push_back(card->getElementID());
        choice = new GetTargetState(mMachine, candidates, dialogText);
        choice->setButton2Text(translateButtonText("draw").c_str());
    } else {
        choice = new GetTargetState(mMachine, mValidTargets, dialogText);
    }
    choice->setCancelable(mCancelable);
    choice->setButton1Text(translateButtonText("done").c_str());
    choice->setWaitDialogText(mWaitDialogText.c_str());
    return mMachine->pushState(choice);
}

// Compares by element id in both lists, because collectCandidates fills one or the other. Null is
// never a candidate, so an empty choice leads back to the question.
bool MultiActionState::isCandidate(const PlayElement* element) const
{
    if (!element)
        return false;
    const int32_t elementID = element->getElementID();
    return std::find(mValidPlayElements.begin(), mValidPlayElements.end(), elementID) != mValidPlayElements.end()
        || std::any_of(mValidTargets.begin(), mValidTargets.end(),
                       [elementID](const Card* card) { return card->getElementID() == elementID; });
}

// Turns the choice into commands and pushes them. The repeat type only checks the counter; the
// other types first verify that the chosen element is still a candidate and return to the matching
// choice step if it is not.
bool MultiActionState::createCommandObjectStep()
{
    Game* game = getGame();
    game->log("MultiActionState::nextState: CreateCommandObjectMultiActionState");
    if (mCommandType == kRepeatCustomCommandType) {
        if (mActionsLeft < 1)
            return endRepetitions();
        game->nextTargetID();
    } else {
        // A single target is checked against freshly collected candidates. With two targets the
        // lists still hold the second target's candidates from the previous step and are used as
        // they are.
        if (mCommandType != kPlayWithTargetCommandType && !collectCandidates(false))
            return true;
        const PlayElement* chosen = mCommandType == kPlayWithTargetCommandType ? mSelectedTarget2 : mSelectedTarget;
        if (!isCandidate(chosen)) {
            mStep = mCommandType == kPlayWithTargetCommandType ? kGetTarget2MultiActionState
                                                                : kGetTargetMultiActionState;
            return nextState();
        }
    }
    mValidTargets.clear();
    mValidPlayElements.clear();
    mEnvironment->setPlayer(mPlayer);
    mEnvironment->setOriginCard(playedCard());
    // A chosen player card also sets the selected player. The second target is handled later, so
    // when both are player cards the second one's player remains.
    if (mSelectedTarget) {
        if (const auto* card = dynamic_cast<const Card*>(mSelectedTarget); card && card->isPlayerCard())
            mEnvironment->setSelectedPlayer(card->getPlayer());
        mEnvironment->setTarget(mSelectedTarget);
    }
    mEnvironment->setTargetMissing(false);
    mEnvironment->setTarget2Missing(false);
    if (mSelectedTarget2) {
        if (const auto* card = dynamic_cast<const Card*>(mSelectedTarget2); card && card->isPlayerCard())
            mEnvironment->setSelectedPlayer(card->getPlayer());
        mEnvironment->setTarget2(mSelectedTarget2);
    }

    // This call lowers mActionsLeft, so the number set on the next line counts from 1: with a
    // maximum of 3, the first repetition leaves 2 and gives 3 - 2 = 1.
    CommandObjectList commands = takeChoiceCommands();
    mEnvironment->setMultiActionNum(mMaxNumActions - mActionsLeft);
    ++mNumActionsDone;
    return pushCommands(commands);
}

// Records the choices only after building the commands, so a choice is not yet among the
// multi-action targets while its own commands are evaluated. mStep changes before the push, so
// that restoreState reaches restoreAfterCommands when the commands are done.
CommandObjectList MultiActionState::takeChoiceCommands()
{
    CommandObjectList commands;
    getCommandObjectList(commands, true, mEnvironment);
    for (const PlayElement* chosen : {mSelectedTarget, mSelectedTarget2}) {
        if (const auto* card = dynamic_cast<const Card*>(chosen))
            mEnvironment->addMultiActionTarget(card);
    }
    mStep = kRunningCommandsMultiActionState;
    --mActionsLeft;
    return commands;
}

// The pushed state takes ownership of the commands, so nothing is deleted here. An empty list is
// pushed as well, and the round still continues through restoreState.
bool MultiActionState::pushCommands(const CommandObjectList& commands)
{
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands(commands);
    return mMachine->pushState(response);
}

// Building the commands of a repetition

bool MultiActionState::getCommandObjectList(CommandObjectList& commands, bool announce,
                                            EvaluationEnvironment* environment)
{
    Game* game = getGame();
    game->log("MultiActionState::getCommandObjectList");
    // Serves both the real build and the trial build in validateValidTargets. A trial passes
    // announce as false, so no message goes out, and a child environment, so results written back
    // do not reach mEnvironment.
    const std::string originTitle = multiActionCardMarkup(environment->getOriginCard());
    const Card* target = environment->getTargetCard();
    switch (mCommandType) {
    case kPlayWithTargetCommandType:
        game->log("MultiActionState::getCommandObjectList: PlayWithTargetCommandObject");
        if (const Card* target2 = environment->getTarget2Card(); announce && target && target2) {
            const std::string targetTitle = multiActionCardMarkup(target);
            const std::string target2Title = multiActionCardMarkup(target2);
            announcePlay(gameText(kPlayOnSelfText, originTitle, targetTitle, target2Title),
                         gameText(kPlayOnOthersText, originTitle, mPlayer->getNameMarkup(), targetTitle, target2Title));
        }
        appendPlayCard(commands, environment);
        break;
    case kPlayCommandType:
        game->log("MultiActionState::getCommandObjectList: PlayCommandObject");
        if (announce && target) {
            const std::string targetTitle = multiActionCardMarkup(target);
            announcePlay(gameText(kPlaySelfText, originTitle, targetTitle),
                         gameText(kPlayOthersText, originTitle, mPlayer->getNameMarkup(), targetTitle));
        }
        appendPlayCard(commands, environment);
        break;
    case kCustomCommandType:
    case kRepeatCustomCommandType:
        game->log("MultiActionState::getCommandObjectList: CustomCommandObject");
        appendCustomCommands(commands, environment);
        break;
    default:
        break;
    }
    return true;
}

void MultiActionState::announcePlay(const std::string& ownText, const std::string& othersText) const
{
    Game* game = getGame();
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats)
        game->sendMessageToPlayer(seat, seat == mPlayer ? ownText : othersText);
}

// The target card played through its main play action; without a target card
// nothing is played (the multi-action's own card would be played again).
void MultiActionState::appendPlayCard(CommandObjectList& commands, EvaluationEnvironment* environment) const
{
    Card* target = environment->getTargetCard();
    if (!target)
        return;
    // The command is constructed from the environment, so the target stands in as origin card,
    // with its default action as current action, just for the constructor. Both are put back
    // because the environment still belongs to the multi-action's own card.
    const Action* action = environment->getCurrentAction();
    const Card* origin = environment->getOriginCard();
    environment->setOriginCard(target);
    environment->setCurrentAction(target->getDefaultAction());
    commands.push_back(new CommandObject_PlayCard(environment));
    environment->setCurrentAction(action);
    environment->setOriginCard(origin);
}

// Evaluates in a child copy, so that the evaluation state and the collected commands stay out of
// the caller's environment. Results that later repetitions and pushResults need, such as the
// revealed cards and the dynamic card, are copied back explicitly; a new kind of result needs its
// own line here.
void MultiActionState::appendCustomCommands(CommandObjectList& commands, EvaluationEnvironment* environment) const
{
    EvaluationEnvironment child;
    child.copyFrom(environment);
    child.setCurrentEvaluationState(mCostEvaluationState ? kEvaluatingCosts : kEvaluatingEffects);
    ValueData result;
    mCustomCommands.evaluate(result, &child);
    CommandObjectList built;
    if (mCostEvaluationState) {
        child.getCostCommandObjects(built);
        commands.insert(commands.end(), built.begin(), built.end());
    }
    child.getEffectCommandObjects(built);
    commands.insert(commands.end(), built.begin(), built.end());

    CardList cards;
    child.getRevealedCards(cards);
    environment->setRevealedCards(cards);
    child.getCustomCardList(cards);
    environment->setCustomCardList(cards);
    environment->setCustomNumber2(child.getCustomNumber2());
    environment->setDynamicCard(child.getDynamicCard());
    if (mCostEvaluationState) {
        child.getCostCards(cards);
        environment->setCostCards(cards);
    }
}

// Drops candidates whose commands could not run: it builds each candidate's commands in a child
// environment and keeps the candidate when all their preconditions pass. A type that builds no
// commands keeps its candidates, since std::all_of is true for an empty list. Plays with two
// targets are not filtered.
bool MultiActionState::validateValidTargets(const ValueData& targets)
{
    Game* game = getGame();
    game->log("MultiActionState::validateValidTargets");
    if (mCommandType == kPlayWithTargetCommandType || !targets.isExpressionTreeValue())
        return true;
    const bool customCommands = mCommandType == kCustomCommandType || mCommandType == kRepeatCustomCommandType;
    CardList valid;
    for (Card* candidate : mValidTargets) {
        // A seat other than the acting player's may lack the card's instance data and cannot test
        // the play. The card stays in the list unchecked, so this seat can hold more candidates
        // than the acting player's.
        if (mCommandType == kPlayCommandType && !candidate->getInstanceData() && game->getMyPlayerID() != mPlayerID) {
            game->log("Couldn't get instanceData for card %d and I am not the active player. validating card to avoid "
                      "crash before introduction.",
                      candidate->getElementID());
            valid.push_back(candidate);
            continue;
        }
        EvaluationEnvironment child;
        child.copyFrom(mEnvironment);
        child.setPlayer(mPlayer);
        child.setOriginCard(playedCard());
        child.setTarget(candidate);
        CommandObjectList commands;
        getCommandObjectList(commands, false, &child);
        if (customCommands && commands.empty())
            return true;
        const bool passes = std::all_of(commands.begin(), commands.end(), [&child](CommandObject* command) {
            return command->checkPreconditions(&child);
        });
        // The trial commands were never handed to a HandleResponseState, so they are still owned
        // here.
        for (CommandObject* command : commands)
            delete command;
        if (passes)
            valid.push_back(candidate);
    }
    mValidTargets = valid;
    return true;
}

// Resuming

bool MultiActionState::restoreState()
{
    Game* game = getGame();
    game->log("MultiActionState::restoreState (%d, %d)", mStep, mCommandType);
    // A cancel takes precedence over the step, so no answer is read from the return-value stack in
    // that case.
    if (mCancelStrategy != 0)
        return finishState();
    switch (mStep) {
    case kGetTargetMultiActionState: {
        std::unique_ptr<ReturnValueMap> returnvalue(mMachine->popReturnValueMap());
        hv_assert_quoted(returnvalue && returnvalue->hasIntegerKey(kTarget1Return),
                        "returnvalue->hasIntegerKey(kTarget1Return)");
        const int32_t chooserID = returnvalue->getIntegerValue(kPlayerReturn);
        // An answer from another player is dropped along with its map, and the unchanged step runs
        // again to repeat the question.
        if (chooserID != mPlayerID) {
            game->log("Got a card selected from the wrong player ID!! got %d, wanted %d", chooserID, mPlayerID);
            return nextState();
        }
        const int32_t elementID = returnvalue->getIntegerValue(kTarget1Return);
        returnvalue.reset();
        if (!takeChoice(mSelectedTarget, elementID, mTargets.isIntegerValue(), true))
            return true;
        mStep = mCommandType == kPlayWithTargetCommandType ? kGetTarget2MultiActionState
                                                            : kCreateCommandObjectMultiActionState;
        return nextState();
    }
    case kGetTarget2MultiActionState: {
        std::unique_ptr<ReturnValueMap> returnvalue(mMachine->popReturnValueMap());
        hv_assert_quoted(returnvalue && returnvalue->hasIntegerKey(kTarget1Return),
                        "returnvalue->hasIntegerKey(kTarget1Return)");
        const int32_t elementID = returnvalue->getIntegerValue(kTarget1Return);
        returnvalue.reset();
        if (!takeChoice(mSelectedTarget2, elementID, mCommandType == kDrawCommandType, false))
            return true;
        mStep = kCreateCommandObjectMultiActionState;
        return nextState();
    }
    case kRunningCommandsMultiActionState:
        return restoreAfterCommands();
    default:
        game->log("MutliActionState::hit end of restoreState -- SHOULD NEVER ET HERE!!");
        return true;
    }
}

// Sorts an answer into three cases. Element 0 with no button finishes the state and returns false,
// after which the caller must not move mStep on. An element id, or element 0 with a button other
// than draw, sets the target to that element or to null. Element 0 with the draw button sets the
// draw deck if drawDeckChoice allows it, and otherwise leaves the target unchanged.
bool MultiActionState::takeChoice(PlayElement*& target, int32_t elementID, bool drawDeckChoice, bool resetButton)
{
    if (elementID == 0 && mButtonPressed == 0) {
        finishState();
        return false;
    }
    if (elementID != 0 || mButtonPressed != kDrawButton) {
        Game* game = getGame();
        target = elementID != 0 ? game->getPlayElement(elementID) : nullptr;
        // A choice of nothing is not told: no seat takes the selection of
        // element 0.
        if (elementID != 0) {
            auto* command = new GameCommand_CardSelected(game);
            command->setPlayerID(mPlayerID);
            command->setSelectedCard(elementID);
            game->sendGameCommand(mPlayerID, command);
        }
    } else if (drawDeckChoice) {
        target = drawDeck();
        if (resetButton)
            mButtonPressed = 0;
    }
    return true;
}

bool MultiActionState::restoreAfterCommands()
{
    // Taken before the next round starts, because its expressions read the dynamic card and custom
    // numbers that this puts into the environment.
    takeCommandResults();
    GameTurn* turn = getCurrentTurn();
    if (turn->isEndMultiAction()) {
        // The flag is consumed here so that it does not end another multi-action too. Clearing
        // mUseUntil as well keeps checkUntil from raising mActionsLeft to 1 again.
        turn->setEndMultiAction(false);
        mActionsLeft = 0;
        mUseUntil = false;
        getGame()->log("MultiActionState::restoreState Got End MultiAction.");
    }
    if (mCommandType == kRepeatCustomCommandType) {
        if (mActionsLeft < 1)
            return endRepetitions();
        mStep = kCreateCommandObjectMultiActionState;
    } else {
        mStep = kGetTargetMultiActionState;
    }
    mSelectedTarget = nullptr;
    return nextState();
}

// Searches by key, since the commands may have left no such map; one that is found is owned and
// freed here. The custom type takes a map with a dynamic card or, failing that, one with a reveal
// id, and reads both values from that single map. The repeat type takes the custom numbers, which
// carry over into the next repetition.
void MultiActionState::takeCommandResults()
{
    if (mCommandType == kCustomCommandType) {
        ReturnValueMap* found = mMachine->takeReturnValueMapWithKey(kDynamicCardReturn);
        if (!found)
            found = mMachine->takeReturnValueMapWithKey(kRevealIDReturn);
        const std::unique_ptr<ReturnValueMap> results(found);
        if (results && results->hasIntegerKey(kDynamicCardReturn))
            mEnvironment->setDynamicCard(getGame()->getPlayElement(results->getIntegerValue(kDynamicCardReturn)));
        if (results && results->hasIntegerKey(kRevealIDReturn))
            mRevealID = results->getIntegerValue(kRevealIDReturn);
    } else if (mCommandType == kRepeatCustomCommandType) {
        const std::unique_ptr<ReturnValueMap> results(mMachine->takeReturnValueMapWithKey(kCustomNumberReturn));
        if (results && results->hasIntegerKey(kCustomNumberReturn))
            mEnvironment->setCustomNumber(results->getIntegerValue(kCustomNumberReturn));
        if (results && results->hasIntegerKey(kCustomNumber2Return))
            mEnvironment->setCustomNumber2(results->getIntegerValue(kCustomNumber2Return));
    }
}

// Input

bool MultiActionState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("MultiActionState::buttonPressed");
    // A press from another seat is refused. The acting player's button is only stored; takeChoice
    // interprets it together with the element id once the choice has returned.
    if (playerID != mPlayerID)
        return false;
    mButtonPressed = buttonID;
    return true;
}

bool MultiActionState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("MultiActionState::buttonPressedWithString");
    return buttonPressed(playerID, buttonID);
}

// Leaving

bool MultiActionState::leaveState()
{
    Game* game = getGame();
    game->log("MultiActionState::leaveState");
    if (game->isServerMode()) {
        auto* command = new GameCommand_FinishMultiaction(game);
        command->setGetTargetStateID(game->getTargetID());
        command->setPlayerID(mPlayerID);
        game->sendCommandToAllExcept(mPlayerID, command);
    }
    // The results and both card lists are read from mEnvironment, so this must happen before
    // popEnvironment. The lists are kept as local copies and then added to the environment below,
    // if there is one; cost cards are passed down only for a cost.
    pushResults();
    CardList costCards;
    CardList customCards;
    mEnvironment->getCostCards(costCards);
    mEnvironment->getCustomCardList(customCards);
    mMachine->popEnvironment();
    if (EvaluationEnvironment* below = mMachine->getCurrentEnvironment()) {
        if (mCostEvaluationState) {
            for (const Card* card : costCards)
                below->addCostCard(card);
        }
        for (const Card* card : customCards)
            below->addCustomCard(card);
    }
    return true;
}

// The count and the revealed cards are set in each case, the latter possibly as an empty list. The
// other values are set only when present or above 0, so a reader must test for their keys. With a
// maximum of 3, running out of targets after one repetition leaves mActionsLeft at 2 and reports
// 1, while an end requested through the turn sets it to 0 and reports 3.
void MultiActionState::pushResults()
{
    Game* game = getGame();
    auto results = std::make_unique<ReturnValueMap>();
    CardList customCards;
    mEnvironment->getCustomCardList(customCards);
    if (!customCards.empty())
        addCardIDs(*results, kCustomCardListReturn, customCards);
    // In counted mode the repetitions no longer to do, which a rule that ends
    // the multi-action early counts in.
    results->setIntegerValue(kMultiActionNumReturn, mUseUntil ? mNumActionsDone : mMaxNumActions - mActionsLeft);

    ValueData revealedIDs;
    mEnvironment->getValue(kRevealedCardsKey, revealedIDs);
    CardList revealed;
    if (revealedIDs.isIntegerListValue()) {
        for (int32_t elementID : revealedIDs.getValueAsIntegerList()) {
            if (auto* card = dynamic_cast<Card*>(game->getPlayElement(elementID))) {
                game->log("Adding card: %d to revealed list.", elementID);
                revealed.push_back(card);
            } else {
                game->log("Found Null card in revealed card list!");
            }
        }
    }
    addCardIDs(*results, kRevealedCardsReturn, revealed);

    if (const Card* dynamicCard = mEnvironment->getDynamicCard())
        results->setIntegerValue(kDynamicCardReturn, dynamicCard->getElementID());
    if (mEnvironment->getCustomNumber() > 0)
        results->setIntegerValue(kCustomNumberReturn, mEnvironment->getCustomNumber());
    if (mEnvironment->getCustomNumber2() > 0)
        results->setIntegerValue(kCustomNumber2Return, mEnvironment->getCustomNumber2());
    if (mRevealID > 0)
        results->setIntegerValue(kRevealIDReturn, mRevealID);
    mMachine->pushReturnValueMap(results.release());
}

// Archive

BinaryStream& MultiActionState::convertComponentToData(BinaryStream& stream) const
{
    // The order of writes is the format: reconstructComponentFromData reads the same sequence, so
    // new fields go at the end. Players, targets and candidates are written as ids, with 0 for no
    // player or target.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mPlayer ? mPlayer->getPlayerID() : 0);
    // The command slot of older streams, always empty.
    stream.writeInt(0);
    stream.writeInt(mCommandType);
    stream.writeInt(mPlayerID);
    stream.writeInt(mPlayedCardID);
    stream.writeInt(mActionID);
    stream.writeInt(mMaxNumActions);
    stream.writeInt(mActionsLeft);
    stream.writeFlag(mCancelable);
    writeElement(stream, mTargets);
    stream.writeInt(mStep);
    stream.writeInt(multiActionElementID(mSelectedTarget));
    stream.writeInt(multiActionElementID(mSelectedTarget2));
    IntegerList validTargetIDs;
    for (const Card* card : mValidTargets)
        validTargetIDs.push_back(card->getElementID());
    writeElement(stream, validTargetIDs);
    writeElement(stream, mValidPlayElements);
    stream.writeInt(mButtonPressed);
    writeElement(stream, mCustomCommands);
    stream.writeFlag(mGetSecondTarget);
    stream.writeFlag(mCostEvaluationState);
    stream.writeInt(mRevealID);
    stream.writeFlag(mUseUntil);
    writeOwnedPointer(stream, mUntilData.get());
    stream.writeInt(mNumActionsDone);
    return endWriting(stream);
}

// Turns ids back into pointers, so the game must already hold its players and elements. A player
// or target id other than 0 that finds nothing fails the read. Fields may already have changed
// when false is returned, so the state is not usable after a failure.
bool MultiActionState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    Game* game = getGame();
    int32_t playerID = 0;
    int32_t command = 0;
    if (!stream.readInt(playerID) || !stream.readInt(command))
        return false;
    mPlayer = playerID != 0 ? game->getPlayer(playerID) : nullptr;
    if (playerID != 0 && !mPlayer)
        return false;
    int32_t selectedID = 0;
    int32_t selected2ID = 0;
    IntegerList validTargetIDs;
    if (!stream.readInt(mCommandType) || !stream.readInt(mPlayerID) || !stream.readInt(mPlayedCardID)
        || !stream.readInt(mActionID) || !stream.readInt(mMaxNumActions) || !stream.readInt(mActionsLeft)
        || !stream.readFlag(mCancelable) || !readElement(stream, mTargets) || !stream.readInt(mStep)
        || !stream.readInt(selectedID) || !stream.readInt(selected2ID) || !readElement(stream, validTargetIDs)
        || !readElement(stream, mValidPlayElements) || !stream.readInt(mButtonPressed)
        || !readElement(stream, mCustomCommands) || !stream.readFlag(mGetSecondTarget))
        return false;
    mSelectedTarget = selectedID != 0 ? game->getPlayElement(selectedID) : nullptr;
    mSelectedTarget2 = selected2ID != 0 ? game->getPlayElement(selected2ID) : nullptr;
    if ((selectedID != 0 && !mSelectedTarget) || (selected2ID != 0 && !mSelectedTarget2))
        return false;
    mValidTargets.clear();
    for (int32_t elementID : validTargetIDs) {
        auto* card = dynamic_cast<Card*>(game->getPlayElement(elementID));
        if (!card)
            return false;
        mValidTargets.push_back(card);
    }
    // Defaults for streams older than these fields. A version 3 stream, for example, supplies the
    // cost flag and the reveal id, while mUseUntil stays false and mNumActionsDone stays 0. A
    // further field needs a default here and its own version test after the existing ones.
    mCostEvaluationState = false;
    mRevealID = 0;
    mUseUntil = false;
    mUntilData.reset();
    mNumActionsDone = 0;
    if (version >= 2 && !stream.readFlag(mCostEvaluationState))
        return false;
    if (version >= 3 && !stream.readInt(mRevealID))
        return false;
    if (version >= 4 && (!stream.readFlag(mUseUntil) || !readOwnedPointer(stream, mUntilData)))
        return false;
    if (version >= 5 && !stream.readInt(mNumActionsDone))
        return false;
    return endReading(stream);
}
