/*
 * Computes the game's values on top of the engine's value node. Evaluation answers the draw and
 * discard counts and the fleet of a named unit directly and passes everything else to ValueNode. A
 * property read picks its source element, reads it by property key or, without a key, by node
 * property, and then evaluates the value if it is an expression. Target codes are turned into play
 * elements in one place, which the influence reading also uses to find its player card. All of
 * them work on the shared environment, whose origin card is swapped for a while during a property
 * read.
 */
#include "rules/node/vxvaluenode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXValueNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ValueNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXValueNode::reconstructComponentFromData(BinaryStream& stream)
{
    // The version is read but not used: the body is read the same way for each one.
    int32_t version = 0;
    return readHeader(stream, version)
           && ValueNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

namespace {

constexpr int32_t kTitleKey = 1;
constexpr int32_t kContainerKey = 624;
constexpr int32_t kArchetypeKey = 762;
constexpr int32_t kCounterLabelKey = 20628;
constexpr int32_t kLocationKey = 20641;
constexpr int32_t kHomePlanetKey = 20728;

PlayElement* containerOf(const PlayElement* element)
{
    return element ? element->getContainingElement() : nullptr;
}

// The cards the element holds, at any depth, without the element itself.
int32_t heldCardCount(const PlayElement* element)
{
    // The element must not be null. Two held cards, one of them carrying a third, give 2 + 1 = 3.
    int32_t count = 0;
    for (PlayElement* held : element->getAllContainedElements())
        count += held->countAllCards();
    return count;
}

} // namespace

bool VXValueNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    // Each return below goes through closeLevel, which ends the trace level begun here and hands
    // on the result.
    environment->traceBegin("(VXValueNode");
    if (getNodeProperty() == kCardsDrawnNodeProperty || getNodeProperty() == kCardsDiscardedNodeProperty) {
        const bool drawn = getNodeProperty() == kCardsDrawnNodeProperty;
        const int32_t number = drawn ? environment->getCardsDrawn() : environment->getCardsDiscarded();
        environment->trace(drawn ? "Returning num drawn. %d" : "Returning num discarded. %d", number);
        result.setInteger(number);
        return closeLevel(environment, true);
    }
    // Only a string value names a unit. With any other value the fleet key goes on to the engine's
    // evaluation, while a name that leads to no unit fails without trying it.
    if (getPropertyKey() == kFleetKey) {
        environment->trace("Checking to see if %s is in the string map, and if so returning its fleet. ",
                           getValue().toString().c_str());
        if (getValue().isStringValue())
            return closeLevel(environment, evaluateFleet(result, environment));
        environment->trace("Falling back to getProperty from target.");
    }
    return closeLevel(environment, ValueNode::evaluate(result, environment));
}

bool VXValueNode::evaluateFleet(ValueData& result, EvaluationEnvironment* environment)
{
    Game* game = environment->getGame();
    // The lookup has two steps: the name selects a game option, and the option's value is the
    // element id of the unit. An id without an element and an element that is not a VXCard both
    // end in the failure branch.
    const int32_t elementID = game->getGameOption(getValue().getValueAsString());
    auto* unit = dynamic_cast<VXCard*>(game->getPlayElement(elementID));
    if (!unit) {
        result.setBoolean(false);
        environment->trace("couldn't get card from elementID: %d", elementID);
        return false;
    }
    result.setInteger(unit->getAttributeValue(kFleetKey, environment));
    environment->traceValue("Got Value: ", result);
    return true;
}

bool VXValueNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:VXValueNode");
    return closeLevel(environment, ValueNode::getValidTargets(targets, environment));
}

PlayElement* VXValueNode::getTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("VXValueNode::getNodeTarget(%d", code);
    switch (code) {
    case 55:
        environment->trace("OriginObject");
        return environment->getOriginObject();
    case 56:
    // Both codes give the card that stands for the player, not the player itself.
    case 62: {
        environment->trace("Player");
        const Player* player = environment->getPlayer();
        return player ? player->getHolderCard() : nullptr;
    }
    case 58:
        environment->trace("Target3");
        return environment->getTarget3();
    case 59:
        environment->trace("Target4");
        return environment->getTarget4();
    case 60:
        environment->trace("QueryIter");
        return environment->getQueryIterator();
    case 61:
        environment->trace("OriginObject Bearer");
        return containerOf(environment->getOriginObject());
    case 64:
        environment->trace("QueryIterParent");
        return environment->getMacroTarget();
    case 20057:
        environment->trace("Galaxy");
        return GamePiles::galaxyOf(environment);
    // The node target code is 20063, while the target query's pile code is 20163; both lead to the
    // same GamePiles call.
    case 20063:
        environment->trace("This Location");
        return GamePiles::originLocationOf(environment);
    // Null without a selected player or when that player has no play area.
    case 20161: {
        environment->trace("Target Handpile.");
        const Player* player = environment->getSelectedPlayer();
        return player && player->getPlayArea() ? player->getPlayArea()->getHand() : nullptr;
    }
    default:
        environment->trace("FAllingBack..");
        return ValueNode::getTarget(code, environment);
    }
}

bool VXValueNode::getProperty(EvaluationEnvironment* environment, ValueData& value)
{
    environment->trace("VXValueNode:: getProperty");
    PlayElement* source = getPropertySource(environment);
    auto* sourceCard = dynamic_cast<VXCard*>(source);
    environment->traceCard("getPropertyFromCard: ", sourceCard);
    environment->trace("property: %d", getPropertyKey());
    environment->trace("nodeproperty: %d", getNodeProperty());
    // The property key takes precedence; the node property counts only when the key is 0. If
    // neither branch applies, the value stays as the caller passed it, and the method still
    // returns true.
    if (getPropertyKey() != 0)
        readCardProperty(source, value, environment);
    else if (getNodeProperty() == kTotalInfluenceNodeProperty && sourceCard)
        readTotalInfluence(sourceCard, value, environment);
    // An expression is evaluated with the source card as origin card, so that its references to
    // the origin mean the card it was read from.
    if (value.isExpressionTreeValue()) {
        Card* originCard = environment->getOriginCard();
        environment->setOriginCard(sourceCard);
        // The result goes into a second object because the value still holds the expression while
        // it is being evaluated.
        ValueData evaluated;
        value.evaluate(evaluated, environment);
        value.copyFrom(evaluated);
        // Nodes evaluated later share this environment and would otherwise see the source as their
        // origin card.
        environment->setOriginCard(originCard);
    }
    environment->traceValue("Value: ", value);
    return true;
}

void VXValueNode::readCardProperty(PlayElement* source, ValueData& value, EvaluationEnvironment* environment)
{
    // Container, card count and home planet work on any source element; the other keys need a
    // VXCard. When the needed object is missing, the value is left unchanged.
    auto* card = dynamic_cast<VXCard*>(source);
    switch (getPropertyKey()) {
    case kTitleKey:
    case kCounterLabelKey:
        if (card)
            card->getProperty(getPropertyKey(), value);
        return;
    case kContainerKey:
        if (PlayElement* container = containerOf(source))
            value.setInteger(container->getElementID());
        return;
    case kArchetypeKey:
        if (card)
            value.setInteger(card->getArchetypeID());
        return;
    case kLocationKey:
        if (const VXCard* location = card ? card->getLocationCard() : nullptr)
            value.setInteger(location->getElementID());
        return;
    case kCardCountKey:
        environment->trace("Card Count Key %p", static_cast<const void*>(source));
        environment->trace("pile ID: %d", getPlayArea());
        if (source)
            value.setInteger(heldCardCount(source));
        return;
    // The home planet belongs to the player whose id the source carries, so any element of that
    // player will do as source.
    case kHomePlanetKey:
        if (const auto* owner = source ? dynamic_cast<VXPlayer*>(environment->getGame()->getPlayer(source->getPlayerID())) : nullptr)
            value.setInteger(owner->getHomePlanetID());
        return;
    default:
        // Any key without a case of its own is read as an attribute, the fleet key included.
        if (card)
            value.setInteger(card->getAttributeValue(getPropertyKey(), environment));
        return;
    }
}

void VXValueNode::readTotalInfluence(VXCard* source, ValueData& value, EvaluationEnvironment* environment)
{
    // The node's value is resolved to a target code and looked up by getTarget: 56, for instance,
    // gives the holder card of the environment's player.
    ValueData code(getValue());
    code.resolveExpression(environment);
    hv_assert_quoted(code.isIntegerValue(), "mTypeID == kIntegerTypeID");
    environment->traceValue("TotalInfluence for ", code);
    auto* playerCard = dynamic_cast<VXCard*>(getTarget(code.getValueAsInteger(), environment));
    environment->traceCard("target player card: ", playerCard);
    if (!playerCard) {
        // False, not 0, marks a missing or unsuitable target, since 0 is a valid influence.
        value.setBoolean(false);
        return;
    }
    if (!playerCard->isPlayerCard()) {
        environment->trace("Target is not a player card.");
        value.setBoolean(false);
        return;
    }
    const std::map<int32_t, int32_t> influence = source->getInfluenceMap(environment);
    // The map goes from player id to influence. With {1: 3, 2: 5}, player 2 yields 5, and player
    // 3, who has no entry, yields 0.
    const auto entry = influence.find(playerCard->getPlayerID());
    value.setInteger(entry == influence.end() ? 0 : entry->second);
}
