/*
 * Matches the event under way against the node's event kind and properties. Evaluating and target
 * filtering both compare the event ID first, then let one lookup choose the card that the kind
 * concerns, and then run the property check on it. The check also records the matching card in the
 * environment, so it has an effect beyond its answer. Evaluating depends on the check's answer,
 * while filtering depends on whether the offered list holds the card.
 */
#include "common/node/lastactionquerynode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// The event kinds the node tells apart.
enum LastActionEvent : int32_t {
    kNoLastActionEvent = 0,
    kAnyLastActionEvent = 1,
    kAttachLastActionEvent = 12,
    kDiscardLastActionEvent = 13,
    kDrawFromDrawDeckLastActionEvent = 17,
    kPlayLastActionEvent = 22,
    kDiscardPreLastActionEvent = 50,
    kPreventLastActionEvent = 55,
    kAttachedLastActionEvent = 74,
    kPlayedLastActionEvent = 76,
};

} // namespace

bool LastActionQueryNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(last action query container");
    if (environment->eventID() != mEventID) {
        result.setBoolean(false);
        return closeLevel(environment, false);
    }
    traceFirstValue(environment);
    const EventCard event = findEventCard(environment, true);
    // The Any kind returns its card with check off: a card is enough, its properties are not
    // compared and no last event card is recorded.
    const bool match = event.check ? checkEventCard(event.card, environment) : event.card != nullptr;
    if (!match)
        return closeLevel(environment, false);
    result.setBoolean(true);
    return closeLevel(environment, true);
}

// The check only records the last event card: the list alone decides.
bool LastActionQueryNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:LastActionQueryNode");
    if (environment->eventID() != mEventID)
        return closeLevel(environment, false);
    // An empty list does not end the query here: the check below still runs and may record the
    // last event card, though the query then fails.
    const bool offered = !targets.empty();
    const EventCard event = findEventCard(environment, false);
    // The answer is dropped on purpose of the record alone, so a card that fails the properties is
    // still kept if the list holds it.
    if (mEventID != kAnyLastActionEvent)
        checkEventCard(event.card, environment);
    if (offered && event.card && std::find(targets.begin(), targets.end(), event.card) != targets.end()) {
        targets = {event.card};
        return closeLevel(environment, true);
    }
    targets.clear();
    return closeLevel(environment, false);
}

LastActionQueryNode::EventCard LastActionQueryNode::findEventCard(EvaluationEnvironment* environment, bool nameKinds)
{
    // Names a kind only for evaluate, which passes true. The kinds that call trace directly are
    // named for both callers.
    const auto name = [environment, nameKinds](const char* text) {
        if (nameKinds)
            environment->trace("%s", text);
    };
    switch (mEventID) {
    // The empty result has a null card and check off, so a node left at its initial event ID of 0
    // fails even when the environment's event ID is also 0.
    case kNoLastActionEvent:
        return {};
    case kAnyLastActionEvent: {
        environment->trace("Checking Any event");
        Card* origin = environment->getOriginCard();
        // A missing origin card, or one for which the current action is a play action, gives no
        // card, so the Any kind fails.
        if (!origin || origin->isPlayAction(environment->getCurrentAction()))
            return {};
        return {origin, false};
    }
    case kAttachLastActionEvent:
    case kAttachedLastActionEvent:
        name("Checking Attach Event");
        return {environment->getLastPlayedCard(), true};
    case kDiscardLastActionEvent:
    case kDiscardPreLastActionEvent:
        environment->trace("%s",
                           mEventID == kDiscardLastActionEvent ? "Checking Discard Event" : "Checking Discard Pre Event");
        // The flag swaps the card examined: the one that caused the discard instead of the move's
        // origin card.
        if (mCausedBy) {
            environment->trace("Checking Card that caused the discard.");
            return {environment->getDiscardCauseCard(), true};
        }
        return {environment->getMoveOriginCard(), true};
    case kDrawFromDrawDeckLastActionEvent: {
        environment->trace("DrawFromDrawDeckEvent");
        // A draw is represented by the holder card of the event's player, not by the card drawn.
        const Player* player = environment->getEventPlayer();
        if (!player)
            return {};
        return {player->getHolderCard(), true};
    }
    case kPlayLastActionEvent:
    case kPlayedLastActionEvent:
        name("Checking Play Event");
        return {environment->getLastPlayedCard(), true};
    case kPreventLastActionEvent:
        name("Checking Prevent Event");
        return {environment->getLastPlayedCard(), true};
    default:
        // Other event kinds use the last action: its source when the flag asks for the cause,
        // otherwise its target.
        if (!nameKinds)
            environment->trace("doing default event check.");
        if (mCausedBy) {
            environment->trace("Checking last action source.");
            return {environment->getLastActionSource(), true};
        }
        environment->trace("Checking last action target.");
        return {environment->getLastActionTarget(), true};
    }
}

bool LastActionQueryNode::checkEventCard(Card* card, EvaluationEnvironment* environment)
{
    if (!card) {
        environment->trace("Event Card is null!");
        return false;
    }
    traceFirstValue(environment);
    Game* game = environment->getGame();
    // The list starts with the one card and each property filters what the previous one left. With
    // two properties of which the card has only the first, it goes from one card to one card to
    // none, and the check fails. Without properties, any card that is not null passes.
    CardList matching = {card};
    for (const auto& [key, value] : mPropKeyValueMap) {
        // The value is resolved in a copy, so the stored property can be resolved again for a
        // later event.
        ValueData resolved(*value);
        resolved.resolveExpression(environment);
        CardList filtered;
        game->findCardsWithProperty(matching, key, resolved, filtered, environment);
        matching = filtered;
    }
    if (matching.empty())
        return false;
    // Reached only after every property matched, so a failed check leaves the earlier last event
    // card in place.
    environment->setLastEventCard(card);
    return true;
}

void LastActionQueryNode::traceFirstValue(EvaluationEnvironment* environment) const
{
    if (!mPropKeyValueMap.empty())
        environment->traceValue("value: ", *mPropKeyValueMap.begin()->second);
}

BinaryStream& LastActionQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    stream.writeInt(mEventID);
    stream.writeFlag(mCausedBy);
    return endWriting(stream);
}

bool LastActionQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The short-circuit chain must follow the writing order: base query, event ID, then the cause
    // flag. The first failed read ends the load.
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream)
        || !stream.readInt(mEventID) || !stream.readFlag(mCausedBy))
        return false;
    return endReading(stream);
}
