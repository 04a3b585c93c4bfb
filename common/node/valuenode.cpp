/*
 * Evaluates the leaves of a rule tree: each gives a constant, a computed number or a card
 * attribute in the result, while the returned bool says whether the leaf succeeded. evaluate
 * chooses the branch by the two property codes, and whatever has no special node property goes
 * through evaluateAttribute, getProperty and getPropertySource in turn. The last of these looks
 * the play-area code up in a table before it turns to the game. Evaluation can change the node
 * itself and the environment, so a node is not read-only while rules run. A trace level opened
 * here is left through closeLevel, and a new return path has to do the same.
 */
#include "common/node/valuenode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

using ValueNodeSourceResolver = PlayElement* (*)(EvaluationEnvironment* environment);

// A row ties a play-area code to its trace text and to the function that finds the element. The
// resolver is a plain function pointer, so the lambdas of the table must not capture anything.
struct ValueNodeSource
{
    int32_t playArea;
    const char* label;
    ValueNodeSourceResolver resolve;
};

// Null without an acting player; valueNodePile passes that null on, and getProperty then fails
// instead of reading through it.
PlayerPlayArea* valueNodeActingArea(EvaluationEnvironment* environment)
{
    Player* player = environment->getPlayer();
    return player ? player->getPlayArea() : nullptr;
}

// Unlike the acting player, the selected player is a precondition: the opponent codes may only be
// evaluated once one has been chosen.
PlayerPlayArea* valueNodeSelectedArea(EvaluationEnvironment* environment)
{
    hv_assert(environment->getSelectedPlayer());
    return environment->getSelectedPlayer()->getPlayArea();
}

// The pile getter is a template argument, so a table row only has to name it and shares the null
// test with the other rows.
template <PilePlayArea* (PlayerPlayArea::*Pile)() const>
PlayElement* valueNodePile(PlayerPlayArea* area)
{
    return area ? (area->*Pile)() : nullptr;
}

// Searched from the front by getPropertySource, with the first row of a matching code winning. A
// new code needs only a row here, unless the game's own look-up already answers it.
const ValueNodeSource kValueNodeSources[] = {
    {kTargetPlayArea, "getting property from target", [](EvaluationEnvironment* e) { return e->getTarget(); }},
    {kTarget2PlayArea, "getting property from target2", [](EvaluationEnvironment* e) { return e->getTarget2(); }},
    {kDrawDeckPlayArea, "DrawDeck",
     [](EvaluationEnvironment* e) { return valueNodePile<&PlayerPlayArea::getDrawDeck>(valueNodeActingArea(e)); }},
    {kDiscardPilePlayArea, "DiscardPile",
     [](EvaluationEnvironment* e) { return valueNodePile<&PlayerPlayArea::getDiscardPile>(valueNodeActingArea(e)); }},
    {kHandPlayArea, "Getting property from handpile.",
     [](EvaluationEnvironment* e) { return valueNodePile<&PlayerPlayArea::getHand>(valueNodeActingArea(e)); }},
    {kThisPlayArea, "getting property from this.",
     [](EvaluationEnvironment* e) -> PlayElement* { return e->getOriginCard(); }},
    {kOwnerOfThisPlayArea, "getting property from owner of this",
     [](EvaluationEnvironment* e) -> PlayElement* {
         Card* origin = e->getOriginCard();
         return origin ? origin->getContainingElement() : nullptr;
     }},
    {kLastPlayedCardPlayArea, "Last Played Card",
     [](EvaluationEnvironment* e) -> PlayElement* { return e->getLastPlayedCard(); }},
    {kOpponentHandPlayArea, "Opponent's Hand",
     [](EvaluationEnvironment* e) { return valueNodePile<&PlayerPlayArea::getHand>(valueNodeSelectedArea(e)); }},
    {kOpponentDrawDeckPlayArea, "Opponent's DrawDeck",
     [](EvaluationEnvironment* e) { return valueNodePile<&PlayerPlayArea::getDrawDeck>(valueNodeSelectedArea(e)); }},
    {kDynamicCardPlayArea, "Dynamic Card", [](EvaluationEnvironment* e) -> PlayElement* { return e->getDynamicCard(); }},
    {kDynamicCard2PlayArea, "Dynamic Card2",
     [](EvaluationEnvironment* e) -> PlayElement* { return e->getDynamicCard2(); }},
    {kOpponentDiscardPilePlayArea, "Opponent's DiscardPile",
     [](EvaluationEnvironment* e) {
         return valueNodePile<&PlayerPlayArea::getDiscardPile>(valueNodeSelectedArea(e));
     }},
};

// An endpoint of a random range: the entry resolved in the environment, 0
// when missing or no integer.
int32_t valueNodeEndpoint(const ValueData& range, int32_t key, EvaluationEnvironment* environment)
{
    const IntValueMap& entries = range.getValueAsIntValueMap();
    const auto found = entries.find(key);
    if (found == entries.end())
        return 0;
    // The expression is resolved on a copy, so the range keeps its entry and the next draw
    // resolves it afresh.
    ValueData endpoint(*found->second);
    endpoint.resolveExpression(environment);
    endpoint.ensureInteger(0);
    return endpoint.getValueAsInteger();
}

} // namespace

// The outcome and the return value are separate: a constant returns true even when its value is 0
// or false, whereas the false node and the cost-response check return the same boolean that they
// store.
bool ValueNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(value-node");
    // Both codes must be zero for a constant. With property 5 and node property 0, for example,
    // the switch falls to its default and reads attribute 5 of a card.
    if (mProperty == 0 && mNodeProperty == 0) {
        // Resolved in the node and not on a copy, so a later evaluation starts from the stored
        // outcome, even in another environment.
        mValue.resolveExpression(environment);
        result.copyFrom(mValue);
        environment->traceValue(result);
        return closeLevel(environment, true);
    }
    switch (mNodeProperty) {
    case kFalseNodeProperty:
        result.setBoolean(false);
        environment->trace("False node, this is always false");
        return closeLevel(environment, false);
    case kTrueNodeProperty:
        result.setBoolean(true);
        environment->trace("True node, this is always true");
        return closeLevel(environment, true);
    case kRandomNodeProperty:
        return closeLevel(environment, evaluateRandom(result, environment));
    case kGameOptionNodeProperty:
        if (!readGameOption(result, environment))
            return closeLevel(environment, false);
        environment->traceValue("Got Value: ", result);
        return closeLevel(environment, true);
    case kGameOptionCardNodeProperty: {
        if (!readGameOption(result, environment))
            return closeLevel(environment, false);
        const int32_t elementID = result.getValueAsInteger();
        environment->trace("Got target %d", elementID);
        // The option's integer is taken as an element id. The element has to be in the environment
        // before getProperty runs, because a node with the Dynamic Card2 play area reads it from
        // there. It stays set after this evaluation. If getProperty fails, the result still holds
        // the element id.
        environment->setDynamicCard2(environment->getGame()->getPlayElement(elementID));
        const bool found = getProperty(environment, result);
        environment->traceValue("Got Value: ", result);
        return closeLevel(environment, found);
    }
    case kCostResponseNodeProperty: {
        const bool costResponse = environment->getCostResponse();
        environment->trace("checking to see if this is a cost response: %d", costResponse ? 1 : 0);
        result.setBoolean(costResponse);
        return closeLevel(environment, costResponse);
    }
    case kMultiActionNumNodeProperty:
        result.setInteger(environment->getMultiActionNum());
        environment->trace("Returning number of previously selected targets.");
        return closeLevel(environment, true);
    case kCustomNumberNodeProperty:
        result.setInteger(environment->getCustomNumber());
        environment->trace("Returning custom number: %d", result.getValueAsInteger());
        return closeLevel(environment, true);
    case kCustomNumber2NodeProperty:
        result.setInteger(environment->getCustomNumber2());
        environment->trace("Returning custom number2: %d", result.getValueAsInteger());
        return closeLevel(environment, true);
    default:
        return closeLevel(environment, evaluateAttribute(result, environment));
    }
}

// The spread is taken in 64 bits: a range wider than the draws can cover is
// as invalid as an empty one.
bool ValueNode::evaluateRandom(ValueData& result, EvaluationEnvironment* environment)
{
    environment->trace("Getting Random key with endpoints: %s. This is dangerous if run on the client!",
                       mValue.toString().c_str());
    if (!mValue.isIntValueMapValue()) {
        environment->trace("Got non intValueMap");
        result.setInteger(0);
        return false;
    }
    const int32_t low = valueNodeEndpoint(mValue, 0, environment);
    const int32_t high = valueNodeEndpoint(mValue, 1, environment);
    // The + 1 counts both endpoints: 3 and 8 give a spread of 6. The cast comes before the
    // subtraction, which could overflow in 32 bits: -2000000000 and 2000000000 give 4000000001,
    // which is then refused.
    const int64_t spread = static_cast<int64_t>(high) - low + 1;
    // At least two numbers are needed: 5 and 5 give a spread of 1 and fail with 0. Since a missing
    // endpoint counts as 0, a map with only entry 1 set to 6 runs from 0 to 6, a spread of 7.
    if (spread <= 1 || spread > INT32_MAX) {
        environment->trace("Invalid random spread");
        result.setInteger(0);
        return false;
    }
    Game* game = environment->getGame();
    const int32_t drawn = MTRandom(game->getRandomSource(), game).nextInt(static_cast<int32_t>(spread));
    environment->trace("Got random number: %d", drawn);
    result.setInteger(low + drawn);
    environment->traceValue("result: ", result);
    return true;
}

bool ValueNode::readGameOption(ValueData& result, EvaluationEnvironment* environment)
{
    environment->trace("Checking to see if %s is in the string int map.", mValue.toString().c_str());
    if (!mValue.isStringValue()) {
        result.setBoolean(false);
        environment->trace("mValue is not a string!");
        return false;
    }
    result.setInteger(environment->getGame()->getGameOption(mValue.getValueAsString()));
    return true;
}

// Without a play area or node target the attribute is the origin card's, and
// the node keeps that source from then on.
bool ValueNode::evaluateAttribute(ValueData& result, EvaluationEnvironment* environment)
{
    if (mPlayArea == 0 && mNodeTarget == 0) {
        if (!environment->getOriginCard()) {
            environment->traceBracketed("no origin card set");
            return false;
        }
        // Set only once an origin card exists, so a node evaluated too early stays open and can
        // try again. The new code is also what convertComponentToData writes from now on.
        mPlayArea = kThisPlayArea;
    }
    const bool found = getProperty(environment, result);
    environment->traceValue("Value: ", result);
    return found;
}

// The cast covers a null source and an element that is no card in one test. On failure the value
// is left as the caller passed it.
bool ValueNode::getProperty(EvaluationEnvironment* environment, ValueData& value)
{
    environment->trace("getProperty");
    auto* card = dynamic_cast<Card*>(getPropertySource(environment));
    if (!card)
        return false;
    value.setInteger(card->getAttributeValue(mProperty, environment));
    environment->traceValue("Value: ", value);
    return true;
}

// A code found in the table is final, even when its resolver gives null. Other codes go to the
// game's play areas first, and the node target is asked only when that finds nothing.
PlayElement* ValueNode::getPropertySource(EvaluationEnvironment* environment)
{
    const auto source = std::find_if(std::begin(kValueNodeSources), std::end(kValueNodeSources),
                                     [this](const ValueNodeSource& entry) { return entry.playArea == mPlayArea; });
    if (source != std::end(kValueNodeSources)) {
        environment->trace("%s", source->label);
        return source->resolve(environment);
    }
    environment->trace("getting NodeTarget %d", mNodeTarget);
    if (PlayElement* playArea = environment->getGame()->getPlayArea(mPlayArea, environment))
        return playArea;
    return getTarget(mNodeTarget, environment);
}

// The cast turns an element that is no card into null, while the wider return type leaves an
// override free to return one.
PlayElement* ValueNode::getTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("ValueNode::getTarget(%d)", code);
    return dynamic_cast<Card*>(environment->getGame()->getNodeTarget(code, environment));
}

// Nothing is evaluated here: apart from the false node, the candidates stay as they are and the
// answer is true, even for an empty list.
bool ValueNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:ValueNode");
    if (mNodeProperty == kFalseNodeProperty) {
        environment->trace("False node, this is always false");
        targets.clear();
        return closeLevel(environment, false);
    }
    return closeLevel(environment, true);
}

// The node property is written twice; the second copy is the one read.
BinaryStream& ValueNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mProperty);
    stream.writeInt(mNodeProperty);
    stream.writeInt(mPlayArea);
    mValue.convertComponentToData(stream);
    stream.writeInt(mNodeProperty);
    stream.writeInt(mNodeTarget);
    return endWriting(stream);
}

// Reads the fields in exactly the order of convertComponentToData; the first node property goes
// into a local just to move past it. The first failing read ends the chain, so after a false
// return the node may be partly overwritten. The version is read but selects nothing, as there is
// one layout.
bool ValueNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t firstNodeProperty = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
        || !stream.readInt(mProperty) || !stream.readInt(firstNodeProperty) || !stream.readInt(mPlayArea)
        || !mValue.reconstructComponentFromData(stream) || !stream.readInt(mNodeProperty)
        || !stream.readInt(mNodeTarget))
        return false;
    return endReading(stream);
}
