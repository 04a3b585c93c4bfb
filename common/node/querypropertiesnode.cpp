/*
 * Tests one fact about the current turn, the action or the targets against a stored value.
 * evaluate first lets readProperty turn the chosen property into an integer, which compare then
 * checks with the same comparison codes as the pile query. Some properties are yes-or-no questions
 * that skip the comparison: their helpers set the result, close the trace level and hand the
 * answer back. As a target filter the node accepts whatever it is given.
 */
#include "common/node/querypropertiesnode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/node/pilequerynode.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// Callers use the returned turn without a check of their own, so the properties that need it may
// be evaluated only while the game has a current turn.
GameTurn* propertiesQueryTurn(EvaluationEnvironment* environment)
{
    GameTurn* turn = environment->getGame()->getCurrentTurn();
    hv_assert(turn);
    return turn;
}

// A direct answer: the result takes it, and the line saying it is traced.
bool propertiesQueryAnswer(ValueData& result, EvaluationEnvironment* environment, bool answer, const char* text)
{
    result.setBoolean(answer);
    environment->trace("%s", text);
    return answer;
}

} // namespace

bool QueryPropertiesNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(query properties");
    int32_t property = 0;
    bool answer = false;
    // False means that the answer is final and its helper has already closed the trace level
    // opened above, so it must not be closed again here. Otherwise compare closes it.
    if (!readProperty(property, answer, result, environment))
        return answer;
    return compare(property, result, environment);
}

// Returns true when the property holds a number still to be compared, and false when the answer is
// already complete.
bool QueryPropertiesNode::readProperty(int32_t& property, bool& answer, ValueData& result,
                                       EvaluationEnvironment* environment)
{
    switch (mProperty) {
    case kPhaseProperty:
        property = propertiesQueryTurn(environment)->getCurrentBroadPhaseID();
        environment->trace("property: phase => %d", property);
        return true;
    case kSpecificPhaseProperty:
        property = propertiesQueryTurn(environment)->getCurrentPhase();
        environment->trace("property: specific phase => %d", property);
        return true;
    case kEventProperty:
        property = propertiesQueryTurn(environment)->getCurrentEvent();
        environment->trace("property: event => %d", property);
        return true;
    case kPileCompareProperty: {
        // With no value stored under the key, the integer is taken from a default-constructed
        // value instead of reading through null.
        const ValueData* stored = getNodeValue(kPileCompareNodeKey);
        property = (stored ? *stored : ValueData()).getValueAsInteger();
        environment->trace("property: pile compare => %d", property);
        return true;
    }
    case kPlayActionProperty:
        hv_assert(environment->getCurrentAction());
        hv_assert(environment->getOriginCard());
        // The comparison sees 1 for a play action and 2 for any other, not 1 and 0. A node that
        // should match other actions therefore compares with 2.
        property = environment->getOriginCard()->isPlayAction(environment->getCurrentAction()) ? 1 : 2;
        return true;
    case kCanDrawProperty:
        answer = answerCanDraw(result, environment);
        return false;
    case kNoCardOfTypePlayedProperty:
        answer = answerNoCardOfTypePlayed(result, environment);
        return false;
    case kOwnsTargetProperty:
        property = 0;
        // The helper returns true when it has answered, the reverse of this method's meaning,
        // hence the negation. If it declines, the property is compared as 0: a stored value of 3
        // with the less-than code gives 0 < 3, which is true.
        return !answerOwnsTarget(answer, result, environment);
    default:
        environment->trace("Unhandled case in QueryPropertiesNode::evaluate() switch(mProperty)%d): ", mProperty);
        // An unknown property is not a failure by itself: -1 goes on to the comparison like any
        // other number.
        property = -1;
        return true;
    }
}

// Without an acting player the answer is no, and the turn is not even looked up.
bool QueryPropertiesNode::answerCanDraw(ValueData& result, EvaluationEnvironment* environment) const
{
    Player* player = environment->getPlayer();
    const bool canDraw = player && propertiesQueryTurn(environment)->canDrawCard(player->getPlayerID());
    return closeLevel(environment,
                      propertiesQueryAnswer(result, environment, canDraw, canDraw ? "Can Draw Card" : "Can't Draw Card"));
}

// The expression is handed to the turn unresolved, because it is the condition that played cards
// are matched against. A value of any other kind answers false, the same as when a matching card
// was played.
bool QueryPropertiesNode::answerNoCardOfTypePlayed(ValueData& result, EvaluationEnvironment* environment) const
{
    environment->trace("Checking to see if no card of type has been played.");
    if (!mValue.isExpressionTreeValue())
        return closeLevel(environment, propertiesQueryAnswer(result, environment, false, "mValue isn't an expressiontree."));
    if (propertiesQueryTurn(environment)->phaseCardPlayedMatches(mValue))
        return closeLevel(environment, propertiesQueryAnswer(result, environment, false, "Card of type has been played."));
    return closeLevel(environment, propertiesQueryAnswer(result, environment, true, "Card of type has not been played."));
}

// The return value says whether the question was answered, and the answer itself goes through the
// reference. The stored integer names the target to check, 1 or 2; for any other integer nothing
// is answered and the trace level stays open for compare.
bool QueryPropertiesNode::answerOwnsTarget(bool& answer, ValueData& result, EvaluationEnvironment* environment) const
{
    environment->trace("Checking to see if the player owns the target card.");
    if (!mValue.isIntegerValue()) {
        answer = closeLevel(environment, propertiesQueryAnswer(result, environment, false, "mValue isn't an integer."));
        return true;
    }
    const int32_t slot = mValue.getValueAsInteger();
    if (slot != 1 && slot != 2)
        return false;
    const bool first = slot == 1;
    environment->trace("%s", first ? "checking target1" : "checking target2");
    const Card* card = first ? environment->getTargetCard() : environment->getTarget2Card();
    if (!card) {
        answer = closeLevel(environment, propertiesQueryAnswer(result, environment, false,
                                                             first ? "TargetCard is Null!" : "Target2Card is Null!"));
        return true;
    }
    // Without an acting player there is no id to compare: the target is
    // nobody's, instead of a read through a null player.
    const Player* player = environment->getPlayer();
    const int32_t playerID = player ? player->getPlayerID() : 0;
    const bool owned = player && playerID == card->getPlayerID();
    const char* label = first ? "TargetCard" : "Target2Card";
    environment->trace(owned ? "%s is owned by player %d" : "%s is NOT owned by player %d", label, playerID);
    result.setBoolean(owned);
    answer = closeLevel(environment, owned);
    return true;
}

// Works on a resolved copy, so a stored expression is evaluated anew on each call. Apart from the
// count code, the result is written only when the comparison holds; on false it keeps what the
// caller had in it.
bool QueryPropertiesNode::compare(int32_t property, ValueData& result, EvaluationEnvironment* environment) const
{
    const ValueData value = resolvedCopy(mValue, environment);
    environment->trace("Comparison: ");
    const std::string text = value.toString();
    bool outcome = false;
    switch (mComparison) {
    case PileQueryNode::kEqualTo:
        environment->trace("%s equal %d", text.c_str(), property);
        // Equality asks whether the value contains the property, while the ordering codes below
        // read the value as a single integer. Not-equal is the exact negation of this test.
        outcome = value.containsInteger(property);
        break;
    case PileQueryNode::kLessThan:
        environment->trace("%d less than %s", property, text.c_str());
        outcome = property < value.getValueAsInteger();
        break;
    case PileQueryNode::kGreaterThan:
        environment->trace("%d greater than %s", property, text.c_str());
        outcome = property > value.getValueAsInteger();
        break;
    case PileQueryNode::kNotEqualTo:
        environment->trace("%s not equal %d", text.c_str(), property);
        outcome = !value.containsInteger(property);
        break;
    case PileQueryNode::kLessThanOrEqualTo:
        environment->trace("%d less than or equal %s", property, text.c_str());
        outcome = property <= value.getValueAsInteger();
        break;
    case PileQueryNode::kGreaterThanOrEqualTo:
        environment->trace("%d greater than or equal %s", property, text.c_str());
        outcome = property >= value.getValueAsInteger();
        break;
    case PileQueryNode::kCount:
        environment->trace("count %d", property);
        // Counting ignores the stored value and passes the number itself on: a property of 3 gives
        // the result 3 and returns true, while 0 gives the result 0 and returns false.
        result.setInteger(property);
        return closeLevel(environment, property > 0);
    default:
        hv_assert(!"Unhandled case in QueryPropertiesNode::evaluate() switch(mComparison)):");
    }
    if (outcome)
        result.setBoolean(true);
    return closeLevel(environment, outcome);
}

// The property does not depend on the candidate cards, so the list stays unchanged and true is
// returned without evaluating the comparison.
bool QueryPropertiesNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:QueryPropertiesNode");
    return closeLevel(environment, true);
}

BinaryStream& QueryPropertiesNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    stream.writeInt(mProperty);
    stream.writeInt(mComparison);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

// Reads in exactly the order the writer uses and stops at the first failure; fields read before
// that point keep their new values, so a node that returned false may be partly filled.
bool QueryPropertiesNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream)
        || !stream.readInt(mProperty) || !stream.readInt(mComparison) || !mValue.reconstructComponentFromData(stream))
        return false;
    return endReading(stream);
}
