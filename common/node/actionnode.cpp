/*
 * Turns one node of an expression tree into command objects that are added to the evaluation
 * environment. Evaluation finds the handler for the node's target code in a table. Handlers for
 * cards and piles put their element into the environment as the target, build a command for the
 * keyword entries of the node's map and restore the old target; flow handlers check named
 * parameters and build one command from them. Many commands receive nothing but the environment,
 * so the target has to be right before they are built. The archive methods store the node's own
 * fields after those of the base class.
 */
#include "common/node/actionnode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_addkeyword.h"
#include "common/command/commandobject_addsuppresseffect.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_alternatemultiaction.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_cancelcommand.h"
#include "common/command/commandobject_chainedaction.h"
#include "common/command/commandobject_clone.h"
#include "common/command/commandobject_customchoicedialog.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandobject_discardpile.h"
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_gettarget.h"
#include "common/command/commandobject_installaction.h"
#include "common/command/commandobject_installactionfilter.h"
#include "common/command/commandobject_introducecard.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/command/commandobject_multiaction.h"
#include "common/command/commandobject_pause.h"
#include "common/command/commandobject_picklist.h"
#include "common/command/commandobject_prevent.h"
#include "common/command/commandobject_pushphase.h"
#include "common/command/commandobject_readycard.h"
#include "common/command/commandobject_removeattrmodfilter.h"
#include "common/command/commandobject_removeinheritedgametext.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_removetoken.h"
#include "common/command/commandobject_reveal.h"
#include "common/command/commandobject_setproperty.h"
#include "common/command/commandobject_shuffle.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/command/commandobject_uninstallactionmap.h"
#include "common/command/commandobject_unreadycard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/node/eplayarea.h"
#include "common/node/nodekey.h"
#include "common/node/nodetarget.h"
#include "common/property/action.h"
#include "common/rules/evaluationstate.h"

#include <algorithm>
#include <utility>

// The parameter of a flow command under the key; a missing one fails the
// assertion that names it.
#define ACTION_NODE_PARAMETER(key) requireParameter(key, "mNodeKeyValueMap[" #key "]", __LINE__)
// The same, and the parameter must pass the type test.
#define ACTION_NODE_TYPED_PARAMETER(key, test) \
    actionNodeRequireType(ACTION_NODE_PARAMETER(key), &ValueData::test, "mNodeKeyValueMap[" #key "]->" #test "()", \
                          __LINE__)

namespace {

// A drawn card goes to the drawing player's hand.
constexpr int32_t kActionNodeDrawDisposition = 1;

// The value is dereferenced at once, so its presence has to be checked earlier; the macro does
// that by nesting the presence check as the first argument. Returning the value lets the macro
// stand inside an expression.
ValueData* actionNodeRequireType(ValueData* value, bool (ValueData::*test)() const, const char* expressionText,
                                 int line)
{
    if (!(value->*test)())
        hvAssertFailed(expressionText, __FILE__, line);
    return value;
}

// Keeps the environment's target and puts it back when it ends.
class ActionNodeTargetScope
{
public:
    // The target is remembered at construction, so the scope has to be declared before setTarget
    // is called. Its destructor then restores the target on each way out of the block, early
    // returns included.
    explicit ActionNodeTargetScope(EvaluationEnvironment* environment)
        : mEnvironment(environment), mTarget(environment->getTarget())
    {
    }
    ~ActionNodeTargetScope() { mEnvironment->setTarget(mTarget); }
    // A copy would put the old target back a second time, possibly after someone had set a new
    // one.
    ActionNodeTargetScope(const ActionNodeTargetScope&) = delete;
    ActionNodeTargetScope& operator=(const ActionNodeTargetScope&) = delete;

private:
    EvaluationEnvironment* mEnvironment;
    PlayElement* mTarget;
};

// The pile of the player, or null without a player.
PlayElement* actionNodePileOf(Player* player, PilePlayArea* (PlayerPlayArea::*pile)() const)
{
    // A missing player and a missing play area both end in null, which the pile handlers then set
    // as the target.
    PlayerPlayArea* area = player ? player->getPlayArea() : nullptr;
    return area ? (area->*pile)() : nullptr;
}

// The card that holds the card, or null when its holder is no card.
Card* actionNodeHolderCard(const PlayElement* element)
{
    // The cast of a null pointer gives null, so an element without a container ends like one that
    // lies in a pile.
    return element ? dynamic_cast<Card*>(element->getContainingElement()) : nullptr;
}

using ActionNodeHandler = bool (ActionNode::*)(EvaluationEnvironment*);

struct ActionNodeDispatch
{
    int32_t nodeTarget;
    ActionNodeHandler handler;
};

// The table is searched from the top and the first row with the code wins, so a code should appear
// once. A new target needs a row here and a handler with the common signature; a code without a
// row ends in the trace message of dispatch.
const ActionNodeDispatch kActionNodeHandlers[] = {
    {kThisNodeTarget, &ActionNode::handleThis},
    {kTarget1NodeTarget, &ActionNode::handleTarget1},
    {kTarget2NodeTarget, &ActionNode::handleTarget2},
    {kLastPlayedCardNodeTarget, &ActionNode::handleLastPlayedCard},
    {kOwnerNodeTarget, &ActionNode::handleOwner},
    {kMultiActionNodeTarget, &ActionNode::handleMultiAction},
    {kDrawDeckNodeTarget, &ActionNode::handleDrawDeck},
    {kTurnPropertiesNodeTarget, &ActionNode::handleTurnProperties},
    {kRevealNodeTarget, &ActionNode::handleReveal},
    {kChainedActionNodeTarget, &ActionNode::handleChainedAction},
    {kDiscardPileNodeTarget, &ActionNode::handleDiscardPile},
    {kHandNodeTarget, &ActionNode::handleHand},
    {kCustomDialogNodeTarget, &ActionNode::handleCustomDialog},
    {kGetTargetNodeTarget, &ActionNode::handleGetTarget},
    {kLastOwnerNodeTarget, &ActionNode::handleLastOwner},
    {kOpponentDrawDeckNodeTarget, &ActionNode::handleOppDrawDeck},
    {kTargetOwnerNodeTarget, &ActionNode::handleTargetOwner},
    {kAlternatePlayersNodeTarget, &ActionNode::handleAlternatePlayers},
    {kPickListNodeTarget, &ActionNode::handlePickList},
    {kDynamicCardNodeTarget, &ActionNode::handleDynamicCard},
    {kPushPhaseNodeTarget, &ActionNode::handlePushPhase},
    {kEventNodeTarget, &ActionNode::handleEventNodeTarget},
    {kOriginObjNodeTarget, &ActionNode::handleOriginObj},
    {kTarget3NodeTarget, &ActionNode::handleTarget3},
    {kTarget4NodeTarget, &ActionNode::handleTarget4},
    {kActivePlayerNodeTarget, &ActionNode::handleActivePlayer},
};

} // namespace

ActionNode::ActionNode() = default;

// Defined here, where Action and Message are complete types, because the owning pointers delete
// those objects.
ActionNode::~ActionNode() = default;

void ActionNode::setInstallAction(Action* action)
{
    // The node takes ownership and deletes the action it held before. The caller must neither
    // delete the new one nor pass the one the node already owns.
    mInstallAction.reset(action);
}

void ActionNode::setPreventByText(int32_t messageID)
{
    // The message is created on first use; later calls change the id of the same object.
    if (!mPreventByText)
        mPreventByText = std::make_unique<Message>();
    mPreventByText->setMessageID(messageID);
}

void ActionNode::installOn(Card* card)
{
    hv_assert(card);
    // The node keeps owning the action and gives the card a plain pointer. The pointer is null as
    // long as neither setInstallAction nor a read from the archive has supplied an action.
    card->installAction(mInstallActionEvent, mInstallActionPhase, card, mInstallAction.get(), card->getElementID());
}

// Evaluation

bool ActionNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(ActionNode");
    // Force is switched on before the handler runs, so that it is in place while the commands are
    // built. A node without the flag does not switch it off but leaves the environment as it is.
    if (mForce) {
        environment->trace("Setting Force!");
        environment->setForce(true);
    }
    const bool outcome = dispatch(environment);
    result.setBoolean(outcome);
    // The level opened by traceBegin is closed whether or not the handler succeeded; returning
    // directly would leave the trace nested too deep.
    return closeLevel(environment, outcome);
}

bool ActionNode::dispatch(EvaluationEnvironment* environment)
{
    for (const ActionNodeDispatch& entry : kActionNodeHandlers) {
        if (entry.nodeTarget == mNodeTarget)
            return (this->*entry.handler)(environment);
    }
    // An unknown code builds nothing and makes the node evaluate to false.
    environment->trace("Unknown target%d in ActionNode", mNodeTarget);
    return false;
}

bool ActionNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:ActionNode");
    // The list is left untouched: an action node contributes no targets of its own.
    return closeLevel(environment, false);
}

PlayElement* ActionNode::getNodeTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("ActionNode::getNodeTarget %d", code);
    return environment->getGame()->getNodeTarget(code, environment);
}

bool ActionNode::buildEntries(EvaluationEnvironment* environment, bool useTarget)
{
    // Every entry is built, and the result of the last one counts. Because buildCommandObject
    // returns true in each of its branches, even for an unknown keyword, the outcome in effect
    // says whether the map had an entry: false for an empty map, true otherwise.
    bool outcome = false;
    for (auto& [key, value] : mNodeKeyValueMap)
        outcome = buildCommandObject(key, *value, environment, useTarget);
    return outcome;
}

bool ActionNode::buildEntriesOn(PlayElement* target, EvaluationEnvironment* environment)
{
    // The scope comes before setTarget, or it would remember the new target. A null target is
    // accepted here and stays set while the entries are built; handleLastOwner and
    // handleDynamicCard rely on that, while other handlers return before they get here.
    const ActionNodeTargetScope scope(environment);
    environment->setTarget(target);
    return buildEntries(environment, true);
}

IntValueMap::iterator ActionNode::findPileEntry()
{
    // Piles understand just these two keywords. If the map holds both, the one that comes first in
    // the map is found and the other is not built.
    return std::find_if(mNodeKeyValueMap.begin(), mNodeKeyValueMap.end(), [](const auto& entry) {
        return entry.first == kAddSuppressEffectKeyword || entry.first == kRemoveSuppressEffectKeyword;
    });
}

bool ActionNode::buildPileEntry(IntValueMap::iterator entry, PlayElement* pile, EvaluationEnvironment* environment)
{
    // The pile stands in as the target for this one entry, and passing true tells the command to
    // work on the target.
    const ActionNodeTargetScope scope(environment);
    environment->setTarget(pile);
    return buildCommandObject(entry->first, *entry->second, environment, true);
}

ValueData* ActionNode::requireParameter(int32_t key, const char* expressionText, int line)
{
    // Reached through the macros, which pass the text of the lookup and the line of their use, so
    // a failed assertion points at the handler and not at this method. Optional parameters call
    // getNodeValue directly and accept null.
    ValueData* value = getNodeValue(key);
    if (!value)
        hvAssertFailed(expressionText, __FILE__, line);
    return value;
}

// Target handlers

bool ActionNode::handleThis(EvaluationEnvironment* environment)
{
    environment->trace("target == this");
    const ActionNodeTargetScope scope(environment);
    // Just the first entry of the map is tested. An attach command gets nothing but the
    // environment, so the current target has to survive for it; for other keywords the origin card
    // takes its place. The scope restores the old target in both cases.
    const bool attaching = !mNodeKeyValueMap.empty() && mNodeKeyValueMap.begin()->first == kAttachKeyword;
    if (!attaching)
        environment->setTarget(environment->getOriginCard());
    // False tells the commands that take the flag not to work on the target, unlike the handlers
    // that pass true.
    return buildEntries(environment, false);
}

bool ActionNode::handleTarget1(EvaluationEnvironment* environment)
{
    environment->trace("target == target1");
    // A null target is traced but does not stop the build. Each keyword copes in its own way: a
    // discard adds no command, and a dummy event does not set the target key.
    if (!environment->getTarget())
        environment->trace("Got NULL target!");
    return buildEntries(environment, true);
}

bool ActionNode::handleTarget2(EvaluationEnvironment* environment)
{
    environment->trace("target == target2");
    Card* target2 = environment->getTarget2Card();
    if (!target2) {
        // While costs are checked under the enter state, a second target may not have been chosen
        // yet. Returning true without building anything keeps the cost check from failing for that
        // reason; at other times the missing target makes the node fail.
        if (environment->getWithEnterState() && environment->getCurrentEvaluationState() == kEvaluatingCosts) {
            environment->trace("In a handleTarget2 action node during cost checking when we don't have a target2.");
            return true;
        }
        environment->trace("Couldn't get target 2!");
        return false;
    }
    return buildEntriesOn(target2, environment);
}

bool ActionNode::handleLastPlayedCard(EvaluationEnvironment* environment)
{
    environment->trace("target == LastPlayedCard");
    Card* lastPlayed = environment->getLastPlayedCard();
    if (!lastPlayed) {
        environment->trace("Last Played Card is NULL!!!");
        return false;
    }
    return buildEntriesOn(lastPlayed, environment);
}

bool ActionNode::handleOwner(EvaluationEnvironment* environment)
{
    environment->trace("target == Owner");
    hv_assert(environment->getOriginCard());
    // Owner means the card that contains the origin card, not a player. A card held by another
    // card has one; a card lying in a pile has none, and the node fails.
    Card* owner = actionNodeHolderCard(environment->getOriginCard());
    if (!owner) {
        environment->trace("trying to check owner of a card with no owner!");
        return false;
    }
    return buildEntriesOn(owner, environment);
}

bool ActionNode::handleLastOwner(EvaluationEnvironment* environment)
{
    environment->trace("target == LastOwner");
    Card* lastOwner = environment->getLastOwner();
    if (lastOwner)
        environment->traceCard("Last OwnerCard: ", lastOwner);
    else
        environment->trace("Last Owner NULL!!!!!\n");
    // A missing last owner is traced and then passed on, so the entries are built with a null
    // target and the node can still succeed, where handleOwner returns false.
    return buildEntriesOn(lastOwner, environment);
}

bool ActionNode::handleTargetOwner(EvaluationEnvironment* environment)
{
    environment->trace("target == TargetOwner");
    PlayElement* target = environment->getTarget();
    if (!target) {
        environment->trace("Target is null!");
        return false;
    }
    // The cast is a pure test: a target that is a pile or another element is refused here, before
    // its container is looked at.
    if (!dynamic_cast<Card*>(target)) {
        environment->trace("target is not a card");
        return false;
    }
    Card* owner = actionNodeHolderCard(target);
    if (!owner) {
        environment->trace("trying to check owner of a card with no owner!");
        return false;
    }
    return buildEntriesOn(owner, environment);
}

bool ActionNode::handleDynamicCard(EvaluationEnvironment* environment)
{
    environment->trace("target == DyanmicCard");
    Card* dynamicCard = environment->getDynamicCard();
    if (!dynamicCard)
        environment->trace("Couldn't get dynamicCard");
    // As in handleLastOwner, null goes through to the build as the target.
    return buildEntriesOn(dynamicCard, environment);
}

bool ActionNode::handleOriginObj(EvaluationEnvironment* environment)
{
    environment->trace("target == originobj");
    Card* originObject = environment->getOriginObject();
    if (!originObject) {
        environment->trace("Couldn't get originobj!");
        return false;
    }
    return buildEntriesOn(originObject, environment);
}

bool ActionNode::handleTarget3(EvaluationEnvironment* environment)
{
    environment->trace("target == target3");
    Card* target3 = environment->getTarget3();
    if (!target3) {
        environment->trace("Couldn't get target 3!");
        return false;
    }
    return buildEntriesOn(target3, environment);
}

bool ActionNode::handleTarget4(EvaluationEnvironment* environment)
{
    environment->trace("target == target4");
    Card* target4 = environment->getTarget4();
    if (!target4) {
        environment->trace("Couldn't get target 4!");
        return false;
    }
    return buildEntriesOn(target4, environment);
}

bool ActionNode::handleActivePlayer(EvaluationEnvironment* environment)
{
    environment->trace("target == activePlayer");
    Player* player = environment->getPlayer();
    // Without a player the entries are built on whatever target is set already. With one, the
    // player's holder card stands for the player, since commands work on play elements.
    if (!player)
        return buildEntries(environment, true);
    return buildEntriesOn(player->getHolderCard(), environment);
}

// Pile handlers

bool ActionNode::handleTurnProperties(EvaluationEnvironment* environment)
{
    environment->trace("target == turn properties");
    // The entries are handed over as they are and not passed to buildCommandObject, so the keys
    // need not be keywords there. An empty map adds nothing and yields true, whereas buildEntries
    // would yield false.
    for (const auto& [key, value] : mNodeKeyValueMap)
        environment->addCommandObject(new CommandObject_GameProperties(key, value.get(), environment));
    return true;
}

bool ActionNode::handleHand(EvaluationEnvironment* environment)
{
    environment->trace("target == Hand");
    const auto entry = findPileEntry();
    // Entries with other keywords are ignored without failing the node.
    if (entry == mNodeKeyValueMap.end())
        return true;
    return buildPileEntry(entry, actionNodePileOf(environment->getPlayer(), &PlayerPlayArea::getHand), environment);
}

bool ActionNode::handleDrawDeck(EvaluationEnvironment* environment)
{
    environment->trace("target == draw deck");
    // Entries are taken in map order, and a shuffle or a suppress entry ends the walk. A draw
    // entry that comes before a shuffle therefore gives both commands, while one that comes after
    // it is not reached.
    for (auto entry = mNodeKeyValueMap.begin(); entry != mNodeKeyValueMap.end(); ++entry) {
        const int32_t key = entry->first;
        if (key == kShuffleKeyword) {
            environment->addCommandObject(new CommandObject_Shuffle(kDrawDeckPlayArea, environment));
            return true;
        }
        if (key == kAddSuppressEffectKeyword || key == kRemoveSuppressEffectKeyword)
            return buildPileEntry(entry, actionNodePileOf(environment->getPlayer(), &PlayerPlayArea::getDrawDeck),
                                  environment);
        // The expression is resolved in a copy, so the node keeps the expression itself and can
        // give another number at its next evaluation. Any key that is neither shuffle nor suppress
        // is taken as a draw; if its value does not resolve to an integer, no card is drawn.
        ValueData count(*entry->second);
        count.resolveExpression(environment);
        if (count.isIntegerValue())
            environment->addCommandObject(new CommandObject_DrawCard(kDrawDeckPlayArea,
                                                                     CommandObject_DrawCard::kTopDrawPosition,
                                                                     kActionNodeDrawDisposition,
                                                                     count.getValueAsInteger(), environment));
    }
    return true;
}

bool ActionNode::handleOppDrawDeck(EvaluationEnvironment* environment)
{
    environment->trace("target == Opp draw deck");
    // In contrast to handleDrawDeck, the walk goes on after a shuffle, so a suppress entry behind
    // it is still built. Other keys are passed over, and nothing is drawn.
    for (auto entry = mNodeKeyValueMap.begin(); entry != mNodeKeyValueMap.end(); ++entry) {
        const int32_t key = entry->first;
        if (key == kShuffleKeyword) {
            environment->addCommandObject(new CommandObject_Shuffle(kOpponentDrawDeckPlayArea, environment));
        } else if (key == kAddSuppressEffectKeyword || key == kRemoveSuppressEffectKeyword) {
            Player* selected = environment->getSelectedPlayer();
            // The opponent's pile comes from the selected player. Without one the node fails,
            // though a shuffle met earlier in the walk has already been added.
            if (!selected)
                return false;
            return buildPileEntry(entry, actionNodePileOf(selected, &PlayerPlayArea::getDrawDeck), environment);
        }
    }
    return true;
}

bool ActionNode::handleDiscardPile(EvaluationEnvironment* environment)
{
    environment->trace("Adding a DiscardPile command");
    const auto entry = findPileEntry();
    // A suppress entry turns the node into a pile command, and the discard parameters below are
    // then not required.
    if (entry != mNodeKeyValueMap.end())
        return buildPileEntry(entry, actionNodePileOf(environment->getPlayer(), &PlayerPlayArea::getDiscardPile),
                              environment);
    // Presence is checked for all three parameters before any type, so a missing one is reported
    // ahead of a wrongly typed one.
    ACTION_NODE_PARAMETER(kDiscardKey);
    const ValueData* numCards = ACTION_NODE_PARAMETER(kNumActionsKey);
    ACTION_NODE_PARAMETER(kRandomKey);
    const ValueData* pile = ACTION_NODE_TYPED_PARAMETER(kDiscardKey, isIntegerValue);
    const ValueData* random = ACTION_NODE_TYPED_PARAMETER(kRandomKey, isBooleanValue);
    // The pile and the random flag are passed as plain values. The number of cards goes in as a
    // value object, because it is not resolved here and need not be an integer yet.
    environment->addCommandObject(new CommandObject_DiscardPile(environment, CommandObject_Discard::kOrdinaryDiscard,
                                                                *numCards, pile->getValueAsInteger(),
                                                                random->getValueAsBoolean()));
    return true;
}

// Flow-command handlers

bool ActionNode::handleReveal(EvaluationEnvironment* environment)
{
    environment->trace("Adding a Reveal command");
    // The results of these checks are dropped on purpose: the command receives the whole map and
    // looks the parameters up there, so a missing one is caught here, where the node is still at
    // hand. Just the play area is read here, and it has to be an integer.
    ACTION_NODE_PARAMETER(kNumActionsKey);
    ACTION_NODE_PARAMETER(kTargetTextKey);
    ACTION_NODE_PARAMETER(kRandomKey);
    ACTION_NODE_PARAMETER(kGetTargetKey);
    ACTION_NODE_PARAMETER(kAltPlayAreaKey);
    ACTION_NODE_PARAMETER(kShowAllKey);
    const ValueData* playArea = ACTION_NODE_TYPED_PARAMETER(kAltPlayAreaKey, isIntegerValue);
    environment->addCommandObject(
        new CommandObject_Reveal(playArea->getValueAsInteger(), mNodeKeyValueMap, environment));
    return true;
}

bool ActionNode::handleChainedAction(EvaluationEnvironment* environment)
{
    environment->trace("Adding a ChainedAction command");
    ACTION_NODE_PARAMETER(kValueDataListKey);
    // The command receives the list by pointer; the node goes on owning it.
    const ValueData* actions = ACTION_NODE_TYPED_PARAMETER(kValueDataListKey, isValueDataListValue);
    environment->addCommandObject(new CommandObject_ChainedAction(actions, environment));
    return true;
}

bool ActionNode::handleMultiAction(EvaluationEnvironment* environment)
{
    environment->trace("Adding a MultiAction command\n");
    const ValueData* commandObject = ACTION_NODE_PARAMETER(kCommandObjectKey);
    const ValueData* validTargets = ACTION_NODE_PARAMETER(kValidTargetsKey);
    const ValueData* numActions = ACTION_NODE_PARAMETER(kNumActionsKey);
    const ValueData* targetText = ACTION_NODE_PARAMETER(kTargetTextKey);
    const ValueData* validateNumActions = ACTION_NODE_PARAMETER(kValidateNumActionKey);
    // The custom commands are the one optional parameter, passed as null when the key is absent.
    // The others have been checked above.
    environment->addCommandObject(new CommandObject_MultiAction(numActions, commandObject, validTargets, targetText,
                                                                getNodeValue(kCustomCommandsKey), validateNumActions,
                                                                mNodeKeyValueMap, environment));
    return true;
}

bool ActionNode::handleAlternatePlayers(EvaluationEnvironment* environment)
{
    environment->trace("Adding a AlternatePlayers command\n");
    const ValueData* commandObject = ACTION_NODE_PARAMETER(kCommandObjectKey);
    const ValueData* validTargets = ACTION_NODE_PARAMETER(kValidTargetsKey);
    const ValueData* targetText = ACTION_NODE_PARAMETER(kTargetTextKey);
    // This variant requires a text message in place of the number of actions and its validation,
    // which handleMultiAction asks for.
    const ValueData* textMessage = ACTION_NODE_PARAMETER(kTextMessageKey);
    environment->addCommandObject(
        new CommandObject_AlternateMultiAction(commandObject, validTargets, targetText, textMessage, environment));
    return true;
}

bool ActionNode::handleGetTarget(EvaluationEnvironment* environment)
{
    environment->trace("Adding a GetTarget command\n");
    const ValueData* validTargets = ACTION_NODE_PARAMETER(kValidTargetsKey);
    const ValueData* targetText = ACTION_NODE_PARAMETER(kTargetTextKey);
    environment->addCommandObject(new CommandObject_GetTarget(validTargets, targetText, environment));
    return true;
}

bool ActionNode::handlePickList(EvaluationEnvironment* environment)
{
    environment->trace("Adding a PickList command");
    // No parameter is checked here; the command gets the whole map.
    environment->addCommandObject(new CommandObject_PickList(environment, mNodeKeyValueMap));
    return true;
}

bool ActionNode::handlePushPhase(EvaluationEnvironment* environment)
{
    environment->trace("Doing a PushPhase");
    ACTION_NODE_PARAMETER(kPhaseKey);
    // The phase must be an integer. The value is not used here, as the command reads it from the
    // map.
    ACTION_NODE_TYPED_PARAMETER(kPhaseKey, isIntegerValue);
    environment->addCommandObject(new CommandObject_PushPhase(environment, mNodeKeyValueMap));
    return true;
}

bool ActionNode::handleCustomDialog(EvaluationEnvironment* environment)
{
    environment->trace("Doing a CustomDialog");
    const ValueData* choices = ACTION_NODE_PARAMETER(kValueDataListKey);
    // The first two buttons are mandatory, so there must be at least two choices to go with them.
    if (choices->getValueAsValueDataList().size() < 2)
        hvAssertFailed("mNodeKeyValueMap[kValueDataListKey]->getValueAsValueDataList()->size() >= 2", __FILE__,
                       __LINE__);
    const ValueData* dialogText = ACTION_NODE_PARAMETER(kTargetTextKey);
    const ValueData* button1 = ACTION_NODE_PARAMETER(kButton1TextKey);
    const ValueData* button2 = ACTION_NODE_PARAMETER(kButton2TextKey);
    // The third button is optional; without it the constructor for two buttons is used.
    const ValueData* button3 = getNodeValue(kButton3TextKey);
    if (button3)
        environment->addCommandObject(
            new CommandObject_CustomChoiceDialog(dialogText, button1, button2, button3, choices, environment));
    else
        environment->addCommandObject(
            new CommandObject_CustomChoiceDialog(dialogText, button1, button2, choices, environment));
    return true;
}

bool ActionNode::handleEventNodeTarget(EvaluationEnvironment* environment)
{
    environment->trace("handleEventNodeTarget");
    // Just the first entry of the map is used, and its key is not looked at. Its value must itself
    // be a map that holds the keys 0, 1 and 2.
    const ValueData* value = mNodeKeyValueMap.empty() ? nullptr : mNodeKeyValueMap.begin()->second.get();
    hv_assert(value);
    hv_assert(value->isIntValueMapValue());
    const IntValueMap* intValueMap = &value->getValueAsIntValueMap();
    // Key 0 holds the code of the source, key 1 the code of the target and key 2 the event id. A
    // map of 0:4, 1:9, 2:30 raises event 30, with codes 4 and 9 looked up through the game as
    // source and target.
    int32_t codes[3] = {};
    for (int32_t index = 0; index < 3; ++index) {
        const auto finder = intValueMap->find(index);
        hv_assert(finder != intValueMap->end());
        codes[index] = finder->second->getValueAsInteger();
    }
    // The source has to be a card, and any other element counts as no source. The target may be
    // any play element. An absent one is recorded with the id 0.
    const auto* source = dynamic_cast<Card*>(getNodeTarget(codes[0], environment));
    const PlayElement* target = getNodeTarget(codes[1], environment);
    const int32_t eventID = codes[2];
    const int32_t sourceID = source ? source->getElementID() : 0;
    const int32_t targetID = target ? target->getElementID() : 0;
    if (source && target)
        environment->trace("Event: %d, source: %d, target: %d", eventID, sourceID, targetID);
    else if (target)
        environment->trace("Event: %d, source: NULL, target: %d", eventID, targetID);
    else if (source)
        environment->trace("Event: %d, source: %d, target: NULL", eventID, sourceID);
    else
        environment->trace("Event: %d, source: NULL, target: NULL", eventID);

    // The ids are written into a separate environment, so the event sees them as its last action
    // while the caller's environment keeps its own values.
    EvaluationEnvironment eventEnvironment;
    eventEnvironment.copyFrom(environment);
    eventEnvironment.setInt(kLastActionSourceKey, sourceID);
    eventEnvironment.setInt(kLastActionTargetKey, targetID);
    auto* command = new CommandObject_DummyEvent(&eventEnvironment);
    // The constructor takes no event id, so the id has to be set before the command is handed
    // over.
    command->setEmittedEvent(eventID);
    environment->addCommandObject(command);
    return true;
}

// Keywords

bool ActionNode::buildCommandObject(int32_t key, ValueData& value, EvaluationEnvironment* environment,
                                    bool useTarget)
{
    // Each branch returns true, also where a value is unsuitable and no command is added, so a
    // keyword cannot fail the node. Commands that take useTarget are told whether to work on the
    // target; the others get the environment and what they need from the value or the node.
    switch (key) {
    case kDummyEventKeyword:
        return buildDummyEvent(value, environment);
    case kInstallActionKeyword:
        environment->trace("Adding installed action");
        // The value names the action by an integer id; anything else is traced and skipped.
        if (value.isIntegerValue())
            environment->addCommandObject(new CommandObject_InstallAction(value.getValueAsInteger(), environment));
        else
            environment->trace("value was not an action: %s", value.toString().c_str());
        return true;
    case kUninstallActionKeyword:
        environment->trace("Adding uninstalled action");
        // The value is not used: what gets uninstalled is the action the environment is running at
        // the moment.
        environment->addCommandObject(
            new CommandObject_UnInstallActionMap(environment->getCurrentAction(), environment));
        return true;
    case kDiscardKeyword:
        environment->traceCard("Adding discard of", environment->getTargetCard());
        // Without a target there is nothing to discard, and the entry still counts as built.
        if (environment->getTarget())
            environment->addCommandObject(
                new CommandObject_Discard(environment, CommandObject_Discard::kOrdinaryDiscard));
        return true;
    case kAddKeywordKeyword:
        environment->traceValue("Adding keyword: ", value);
        environment->addCommandObject(new CommandObject_AddKeyword(useTarget, value, environment));
        return true;
    case kRemoveKeywordKeyword:
        environment->traceValue("Remove Keyword: ", value);
        environment->addCommandObject(new CommandObject_RemoveKeyword(useTarget, value, environment));
        return true;
    case kAddSuppressEffectKeyword:
        environment->traceValue("Adding suppress effect: ", value);
        environment->addCommandObject(new CommandObject_AddSuppressEffect(useTarget, value, environment));
        return true;
    case kRemoveSuppressEffectKeyword:
        environment->traceValue("Remove SuppressEffect: ", value);
        environment->addCommandObject(new CommandObject_RemoveSuppressEffect(useTarget, value, environment));
        return true;
    case kValidActionFilterKeyword:
        environment->traceValue("Adding ValidActionFilter: ", value);
        environment->addCommandObject(new CommandObject_InstallActionFilter(value, environment));
        return true;
    case kAttachKeyword:
        environment->traceValue("Attach", value);
        // The value is used for the trace alone. The command relies on the environment's target,
        // which is why handleThis leaves it in place for this keyword.
        environment->addCommandObject(new CommandObject_Attach(environment));
        return true;
    case kCancelAllKeyword:
        environment->trace("Cancel All");
        environment->addCommandObject(new CommandObject_CancelCommand(environment));
        return true;
    case kCancelEventKeyword:
        environment->trace("Cancel Event");
        environment->addCommandObject(new CommandObject_Prevent(0, value, environment));
        return true;
    case kAddAttrModFilterKeyword:
        return buildAttrModFilter(&value, environment);
    case kRemoveAttrModFilterKeyword:
        environment->trace("Remove a Mod Attr filter");
        environment->addCommandObject(new CommandObject_RemoveAttrModFilter(environment));
        return true;
    case kAddGameTextKeyword:
        environment->trace("adding inherited game text");
        environment->addCommandObject(new CommandObject_AddGameText(environment));
        return true;
    case kRemoveGameTextKeyword:
        environment->trace("removing inherited game text");
        environment->addCommandObject(new CommandObject_RemoveInheritedGameText(environment));
        return true;
    // The map's value is the change, while the property it applies to is the node's own
    // mPropertyKey. One node can therefore modify one property; the set-property keyword below
    // uses the same field.
    case kModifyAttributeKeyword:
        environment->trace("Add Attribute Modifier: %d", mPropertyKey);
        environment->traceValue("With Value: ", value);
        environment->addCommandObject(
            new CommandObject_ModifyProperty(useTarget, mPropertyKey, value, environment, true));
        return true;
    case kCloneKeyword:
        environment->trace("Adding Clone");
        environment->addCommandObject(new CommandObject_Clone(environment));
        return true;
    case kSuppressGameTextKeyword:
        environment->trace("Suppress GameText ");
        environment->addCommandObject(new CommandObject_SuppressGameText(environment));
        return true;
    case kSetPropertyKeyword:
        environment->trace("Set Property");
        environment->addCommandObject(new CommandObject_SetProperty(mPropertyKey, &value, environment));
        return true;
    case kIntroduceCardKeyword:
        environment->traceValue("IntroduceCard: ", value);
        environment->addCommandObject(new CommandObject_IntroduceCard(environment));
        return true;
    case kAddTokenKeyword:
        environment->traceValue("Adding Token: ", value);
        // Both token keywords share one template and differ in the command class they create.
        return buildTokens<CommandObject_AddToken>(value, environment, useTarget);
    case kRemoveTokenKeyword:
        environment->traceValue("Remove Token: ", value);
        return buildTokens<CommandObject_RemoveToken>(value, environment, useTarget);
    case kReadyCardKeyword:
        environment->trace("Ready Card");
        environment->addCommandObject(new CommandObject_ReadyCard(environment));
        return true;
    case kUnreadyCardKeyword:
        environment->trace("Unready Card");
        environment->addCommandObject(new CommandObject_UnreadyCard(environment));
        return true;
    case kPauseDisplayKeyword:
        environment->traceValue("PauseDisplay: ", value);
        environment->addCommandObject(new CommandObject_Pause(&value, environment));
        return true;
    default:
        // An unknown keyword is traced and passed over, so the remaining entries of the node are
        // still built.
        environment->trace("unknown nodePropertyKey:%d", key);
        return true;
    }
}

bool ActionNode::buildDummyEvent(ValueData& value, EvaluationEnvironment* environment)
{
    environment->trace("Adding Dummy Event");
    value.ensureInteger(0);
    // The event gets its own environment, copied from the current one, so that the keys set below
    // do not leak into the caller's.
    EvaluationEnvironment eventEnvironment;
    eventEnvironment.copyFrom(environment);
    // Each key is set just when its element exists; otherwise the copied environment stays as it
    // is. This differs from handleEventNodeTarget, which writes 0 for an absent element.
    if (Card* origin = environment->getOriginCard())
        eventEnvironment.setInt(kLastActionSourceKey, origin->getElementID());
    // The player is recorded by the element id of the holder card, so a player without such a card
    // is left out.
    if (Player* player = environment->getPlayer(); player && player->getHolderCard())
        eventEnvironment.setInt(kLastActionPlayerKey, player->getHolderCard()->getElementID());
    if (PlayElement* target = environment->getTarget())
        eventEnvironment.setInt(kLastActionTargetKey, target->getElementID());
    auto* command = new CommandObject_DummyEvent(&eventEnvironment);
    command->setEmittedEvent(value.getValueAsInteger());
    environment->addCommandObject(command);
    return true;
}

// The list holds an integer and an expression tree, in either order.
bool ActionNode::buildAttrModFilter(const ValueData* value, EvaluationEnvironment* environment)
{
    environment->trace("Add a Mod Attr filter");
    hv_assert(value->isValueDataListValue());
    const ValueDataList& valueList = value->getValueAsValueDataList();
    // The size is checked before front and back are used, since both are undefined on an empty
    // list.
    hv_assert(valueList.size() == 2);
    const ValueData* propertyKey = valueList.front().get();
    const ValueData* expression = valueList.back().get();
    // The integer is the property key and the tree the expression. A list of 7 and a tree is taken
    // as it stands; a tree followed by 7 is swapped, and both give key 7.
    if (propertyKey->isIntegerValue()) {
        hv_assert(valueList.back()->isExpressionTreeValue());
    } else {
        hv_assert(valueList.back()->isIntegerValue());
        hv_assert(valueList.front()->isExpressionTreeValue());
        std::swap(propertyKey, expression);
    }
    environment->addCommandObject(
        new CommandObject_AddAttrModFilter(propertyKey->getValueAsInteger(), *expression, environment));
    return true;
}

// One token command per entry of an int-to-value map, in key order; any other
// value builds none.
template <class TokenCommandClass>
bool ActionNode::buildTokens(const ValueData& value, EvaluationEnvironment* environment, bool useTarget)
{
    if (!value.isIntValueMapValue())
        return true;
    // The key is the property the tokens belong to and the value their number, so a map of 3:2 and
    // 5:1 adds two commands. The number is passed unresolved.
    for (const auto& [propertyKey, numTokens] : value.getValueAsIntValueMap())
        environment->addCommandObject(new TokenCommandClass(useTarget, propertyKey, *numTokens, environment));
    return true;
}

// Archive

BinaryStream& ActionNode::convertComponentToData(BinaryStream& stream) const
{
    // The order is fixed: header, base class, own fields. reconstructComponentFromData reads in
    // the same order, so a new field belongs at the end, together with a higher version and a
    // check for it when reading.
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mNodeTarget);
    stream.writeInt(mInstallActionEvent);
    stream.writeInt(mInstallActionPhase);
    writeOwnedPointer(stream, mInstallAction.get());
    writeOwnedPointer(stream, mPreventByText.get());
    stream.writeInt(mForce ? 1 : 0);
    stream.writeInt(mPropertyKey);
    return endWriting(stream);
}

bool ActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The version read here is that of this class's layer and decides the branches below; the base
    // class reads its own part in between.
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mNodeTarget) || !stream.readInt(mInstallActionEvent) || !stream.readInt(mInstallActionPhase)
        || !readOwnedPointer(stream, mInstallAction))
        return false;
    if (version == 1) {
        // The first version kept the prevention offer as plain text, which
        // is no longer used.
        std::string oldText;
        // The message is dropped so that a node read into again does not keep an old one. The text
        // still has to be read, or the force flag would be taken from the wrong place in the
        // stream.
        mPreventByText.reset();
        if (!stream.readString(oldText))
            return false;
    } else if (!readOwnedPointer(stream, mPreventByText)) {
        return false;
    }
    int32_t force = 0;
    if (!stream.readInt(force))
        return false;
    mForce = force != 0;
    // Versions before 3 have no property key. Setting 0 first keeps a value from an earlier read
    // from surviving.
    mPropertyKey = 0;
    if (version >= 3 && !stream.readInt(mPropertyKey))
        return false;
    return endReading(stream);
}
