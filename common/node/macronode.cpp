/*
 * Decides whether the card a query is iterating over stands in a chosen relation to another card
 * or player taken from the environment. Evaluating fetches the query card once and hands it to the
 * matcher for the node's macro, and the outcome becomes both the result value and the node's
 * answer. The enemy-of relation is the one that needs a node value: a code that getTarget turns
 * into a card. Missing cards count as no match, and the trace tells which part was absent.
 */
#include "common/node/macronode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/node/nodetarget.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// Serves the trace texts, where a null element is shown as 0; the matching itself compares
// pointers.
int32_t macroElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

// Passes null through, so callers can chain it onto an environment getter and test only the final
// holder.
PlayElement* macroHolderOf(const PlayElement* element)
{
    return element ? element->getContainingElement() : nullptr;
}

} // namespace

bool MacroNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(MacroNode");
    Card* query = environment->getQueryIterator();
    environment->traceCard("found queryIter: ", query);
    bool match = false;
    switch (mMacro) {
    case kThisMacro:
        match = matchesThis(query, environment);
        break;
    case kBearerMacro:
        match = matchesBearer(query, environment);
        break;
    case kUnfriendlyMacro:
        match = matchesUnfriendly(query, environment);
        break;
    case kEnemyOfMacro: {
        environment->trace("Enemy Of Macro");
        // The breaks in this case leave the switch with match still false, so a missing query
        // card, target code or enemy card writes false to the result.
        if (!query) {
            environment->trace("Couldn't get queryIterCard");
            break;
        }
        environment->trace("query Iter controllingPlayerID: %d", query->getPlayerID());
        const ValueData* targetCode = getNodeValue(kEnemyOfTargetKey);
        if (!targetCode) {
            environment->trace("Couldn't get target to check enemy of1");
            break;
        }
        // A target code that is no integer closes the level at once and leaves result unwritten.
        if (!targetCode->isIntegerValue())
            return closeLevel(environment, false);
        const Card* enemy = getTarget(targetCode->getValueAsInteger(), environment);
        if (!enemy) {
            environment->trace("Couldn't get target to check enemy of2");
            break;
        }
        // Enemy means a different player ID: cards of players 1 and 2 match, two cards of player 1
        // do not.
        match = reportMatch(environment, query->getPlayerID() != enemy->getPlayerID());
        break;
    }
    case kLastEventCardMacro:
        match = matchesLastEventCard(query, environment);
        break;
    // An unknown macro, including the initial 0, is traced and counts as no match.
    default:
        environment->trace("Couldn't get macro! %d", mMacro);
        break;
    }
    result.setBoolean(match);
    return closeLevel(environment, match);
}

bool MacroNode::matchesThis(const Card* query, EvaluationEnvironment* environment)
{
    environment->trace("This Macro");
    const Card* origin = environment->getOriginCard();
    if (!origin) {
        environment->trace("Couldn't get OriginCard");
        return false;
    }
    environment->trace("checking queryIter: %d against OriginCard: %d", macroElementID(query),
                       origin->getElementID());
    // Compares identity, not equal content: another copy of the same card does not match. The
    // origin is known to exist here, so a null query card cannot match either.
    return reportMatch(environment, query == origin, "Match!");
}

bool MacroNode::matchesBearer(const Card* query, EvaluationEnvironment* environment)
{
    environment->trace("Bearer Macro");
    // The bearer is whatever element contains the origin card. It need not be a card, and one that
    // is not simply never equals the query card.
    const PlayElement* bearer = macroHolderOf(environment->getOriginCard());
    if (!bearer) {
        environment->trace("Couldn't get OriginCard Parent");
        return false;
    }
    environment->trace("checking queryIter: %d against OriginCard Parent: %d", macroElementID(query),
                       bearer->getElementID());
    return reportMatch(environment, query == bearer, "Match!");
}

bool MacroNode::matchesUnfriendly(const Card* query, EvaluationEnvironment* environment)
{
    environment->trace("UnFriendly Macro");
    const Player* player = environment->getPlayer();
    // One trace text covers both a missing query card and a missing acting player. Both are needed
    // for the ID comparison below.
    if (!query || !player) {
        environment->trace("Couldn't get queryIterCard");
        return false;
    }
    environment->trace("controllingPlayerID: %d, player: %d", query->getPlayerID(), player->getPlayerID());
    return reportMatch(environment, query->getPlayerID() != player->getPlayerID());
}

bool MacroNode::matchesLastEventCard(const Card* query, EvaluationEnvironment* environment)
{
    environment->trace("LastEventCard Macro");
    const Card* lastEventCard = environment->getLastEventCard();
    environment->traceCard("LastEventCard: ", lastEventCard);
    // The null test keeps a missing last event card from matching a missing query card.
    return reportMatch(environment, lastEventCard && lastEventCard == query);
}

bool MacroNode::reportMatch(EvaluationEnvironment* environment, bool match, const char* matchedText)
{
    environment->trace("%s", match ? matchedText : "Not Matched");
    return match;
}

Card* MacroNode::getTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("MacroNode getTarget %d", code);
    // Held as a PlayElement because holders and origin objects need not be cards; the cast at the
    // end sorts those out.
    PlayElement* target = nullptr;
    switch (code) {
    case kThisNodeTarget:
        target = environment->getOriginCard();
        break;
    case kTarget1NodeTarget:
        target = environment->getTarget();
        break;
    case kTarget2NodeTarget:
        target = environment->getTarget2();
        break;
    case kLastPlayedCardNodeTarget:
        target = environment->getLastPlayedCard();
        break;
    case kOwnerNodeTarget:
        // The owner codes give the element that contains the card, not the player it belongs to.
        target = macroHolderOf(environment->getOriginCard());
        break;
    case kTargetOwnerNodeTarget:
        target = macroHolderOf(environment->getTarget());
        break;
    case kDynamicCardNodeTarget:
        target = environment->getDynamicCard();
        break;
    case kDynamicCard2NodeTarget:
        target = environment->getDynamicCard2();
        break;
    case kOriginObjNodeTarget:
        target = environment->getOriginObject();
        break;
    // Both player codes resolve to the holder card of the environment's player; without a player
    // the answer is null.
    case kPlayerNodeTarget:
    case kActivePlayerNodeTarget:
        target = environment->getPlayer() ? environment->getPlayer()->getHolderCard() : nullptr;
        break;
    case kTarget3NodeTarget:
        target = environment->getTarget3();
        break;
    case kTarget4NodeTarget:
        target = environment->getTarget4();
        break;
    case kQueryIterNodeTarget:
        target = environment->getQueryIterator();
        break;
    case kOriginObjHolderNodeTarget:
        target = macroHolderOf(environment->getOriginObject());
        break;
    case kMacroTargetHolderNodeTarget:
        // Here the code names the macro's target itself, not its holder.
        target = environment->getMacroTarget();
        break;
    default:
        // An unknown code ends in null, which the enemy-of relation treats as no match.
        environment->trace("MacroNode::getTarget couldn't get target: %d", code);
        return nullptr;
    }
    // The dynamic_cast yields null both for a null target and for an element that is no Card, so
    // callers need a single null test.
    return dynamic_cast<Card*>(target);
}

bool MacroNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:MacroNode");
    return closeLevel(environment, true);
}

BinaryStream& MacroNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mMacro);
    return endWriting(stream);
}

bool MacroNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads the base node's data before the macro, as they were written. The macro number is not
    // range-checked here; evaluate handles unknown ones.
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
        || !stream.readInt(mMacro))
        return false;
    return endReading(stream);
}
