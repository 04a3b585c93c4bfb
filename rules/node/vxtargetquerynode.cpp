/*
 * Adds the game's own piles and criteria to the engine's target query through overridden hooks.
 * One hook supplies the single card behind a game pile code, another recognises a query for the
 * last event card, and the third stops with a fatal error when the origin card is missing. The
 * pile and event hooks answer by their return value and leave unknown codes and keys with false.
 * The archive wraps the engine node's data in this class's header and end.
 */
#include "rules/node/vxtargetquerynode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/node/eplayarea.h"
#include "common/node/macronode.h"
#include "common/property/action.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "rules/game/vxcard.h"
#include "rules/node/gamepiles.h"

namespace {

// The origin card's holder, as the owner pile's other code.
constexpr int32_t kOwnerOfThisAltPile = 47;
constexpr int32_t kGalaxyPile = 20057;
constexpr int32_t kThisLocationPile = 20163;
// The criteria keys that name the last event card.
constexpr int32_t kMacroKey = 671;
constexpr int32_t kMacro2Key = 675;
constexpr int32_t kMacro3Key = 674;
constexpr int32_t kLastEventCardCriterion = 4119;
constexpr int32_t kLastEventCardMacro = 5;

// Null both when there is no card and when its container is not a card.
Card* holderCardOf(const Card* card)
{
    return card ? dynamic_cast<Card*>(card->getContainingElement()) : nullptr;
}

} // namespace

BinaryStream& VXTargetQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    TargetQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXTargetQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && TargetQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

bool VXTargetQueryNode::findExtraPileCard(bool narrowing, Card*& card, EvaluationEnvironment* environment)
{
    // True means that the code is one of the game's piles, even if the card comes back null; false
    // leaves the card untouched. The narrowing flag changes only the trace text, not the card
    // found.
    switch (getPile()) {
    case kGalaxyPile: {
        environment->trace("pile: Target Galaxy");
        if (narrowing)
            environment->trace("adding Galaxy");
        card = GamePiles::galaxyOf(environment);
        if (!card && !narrowing)
            environment->trace("Couldn't get card");
        return true;
    }
    case kThisLocationPile: {
        environment->trace(narrowing ? "pile: This Location" : "pile: this location");
        card = GamePiles::originLocationOf(environment);
        return true;
    }
    case kOwnerOfThisPlayArea:
    case kOwnerOfThisAltPile:
        environment->trace("pile: owner");
        card = holderCardOf(environment->getOriginCard());
        return true;
    case kOriginObjHolderPlayArea:
        environment->trace(narrowing ? "pile: Origin Object Bearer" : "pile: Origin Obj Bearer");
        card = holderCardOf(environment->getOriginObject());
        if (!card && !narrowing)
            environment->trace("Couldn't get parent card");
        return true;
    default:
        return false;
    }
}

void VXTargetQueryNode::originCardMissing(EvaluationEnvironment* environment)
{
    // The turn and the action may be null here and are then reported as 0, so building the message
    // does not fail itself.
    const GameTurn* turn = environment->getGame()->getCurrentTurn();
    const Action* action = environment->getCurrentAction();
    fatalError("Origin card null in vxtargetquerynode phase: %d, event: %d, currentAction: %d",
               turn ? turn->getCurrentPhase() : 0, turn ? turn->getCurrentEvent() : 0,
               action ? action->getActionID() : 0);
}

bool VXTargetQueryNode::asksForLastEventCard(const ValueData& searchValue, EvaluationEnvironment* environment)
{
    const int32_t key = firstKey();
    // This key is enough by itself; the search value is not looked at.
    if (key == kLastEventCardCriterion) {
        environment->trace("short circuit lasteventcardkey key!");
        return true;
    }
    if ((key != kMacroKey && key != kMacro2Key && key != kMacro3Key) || !searchValue.isIntegerValue())
        return false;
    // The search value is a rule set's id. With key 671 and value 12, rule set 12 is fetched, and
    // the answer is true only if the root of its expression tree is a MacroNode with macro 5. A
    // missing rule set or another kind of root gives false.
    const RuleSetData* ruleSet = RuleSetDB::instance().getRuleSet(searchValue.getValueAsInteger());
    const auto* macro = ruleSet ? dynamic_cast<const MacroNode*>(ruleSet->getExpressionTree()) : nullptr;
    if (!macro || macro->getMacro() != kLastEventCardMacro)
        return false;
    environment->trace("short circuit lasteventcardkey macro!");
    return true;
}
