/*
 * Answers whether the environment's current event is the one this node asks for, and whether the
 * card tied to it passes the engine's card check. A table gives two places for each of the game's
 * events, one for the card that caused it and one for the card it happened to; isCausedBy picks
 * between them. evaluate and getValidTargets both go through the table lookup and then the card
 * lookup, and leave an event that is not in the table to the engine node. The first answers yes or
 * no, the second narrows a list of candidates to the event's card.
 */
#include "rules/node/vxlastactionquerynode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/node/gamepiles.h"

#include <algorithm>
#include <iterator>

namespace {

using Event = VXLastActionQueryNode;

// The element id of the star system where the battle is fought, on the galaxy card.
constexpr int32_t kCurrentBattleLocationKey = 20707;
// The player id of the player who took a star system.
constexpr int32_t kTakingPlayerKey = 20006;
// Named because findGameEventCard traces these two events; the table below uses the same names so
// that both stay in step.
constexpr int32_t kBattleStartEvent = 20110;
constexpr int32_t kDrawFailedDeckEmptyEvent = 20144;

// In ascending event order.
const VXLastActionQueryNode::GameEvent kGameEvents[] = {
    {22, kLastPlayedCardKey, 20004},
    {55, 20003, 20004},
    {20097, Event::kPlayerUnderKeySource, kLastActionTargetKey},
    {20100, kLastActionSourceKey, kLastActionTargetKey},
    {20101, 20003, 20004},
    {20108, kLastActionSourceKey, kLastActionTargetKey},
    {20109, kLastActionSourceKey, kLastActionTargetKey},
    {kBattleStartEvent, Event::kOriginCardSource, Event::kBattleLocationSource},
    {20112, kLastActionSourceKey, kLastActionTargetKey},
    {20113, kLastActionSourceKey, kLastActionTargetKey},
    {20114, kLastActionSourceKey, kLastActionTargetKey},
    {20115, kLastActionSourceKey, kLastActionTargetKey},
    {20116, kLastActionSourceKey, kLastActionTargetKey},
    {20117, kLastActionSourceKey, kLastActionTargetKey},
    {20118, kLastActionSourceKey, kLastActionTargetKey},
    {20119, kLastActionSourceKey, kLastActionTargetKey},
    {20120, kLastActionSourceKey, kLastActionSourceKey},
    {20121, kLastActionTargetKey, kLastActionTargetKey},
    {20122, 20002, 20001},
    {20123, kLastActionSourceKey, kLastActionTargetKey},
    {20124, 20005, 20008},
    {20130, kLastActionSourceKey, kLastActionTargetKey},
    {20131, 20005, 20008},
    {20132, 20005, 20008},
    {20133, 20005, 20008},
    {20134, 20005, 20008},
    {20135, 20005, 20008},
    {20136, kLastActionSourceKey, kLastActionTargetKey},
    {20137, kLastActionSourceKey, kLastActionTargetKey},
    {20138, 20003, 20004},
    {20139, kLastActionSourceKey, kLastActionTargetKey},
    {20140, kLastActionPlayerKey, kLastActionSourceKey},
    {20141, kLastActionSourceKey, kLastActionTargetKey},
    {20142, kLastActionSourceKey, kLastActionTargetKey},
    {20143, Event::kEventPlayerSource, Event::kEventPlayerSource},
    {kDrawFailedDeckEmptyEvent, Event::kEventPlayerSource, Event::kEventPlayerSource},
    {20145, kLastActionSourceKey, kLastActionTargetKey},
    {20147, 20005, 20008},
    {20189, kLastActionSourceKey, kLastActionSourceKey},
};

// A null player gives a null card, which the player sources below turn into found false.
Card* holderCardOf(const Player* player)
{
    return player ? player->getHolderCard() : nullptr;
}

} // namespace

BinaryStream& VXLastActionQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    LastActionQueryNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXLastActionQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && LastActionQueryNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

const VXLastActionQueryNode::GameEvent* VXLastActionQueryNode::findGameEvent(int32_t event)
{
    // The binary search depends on the table's ascending order, so a new event has to be put in at
    // its sorted place. Event 20111, for example, lands on the entry for 20112.
    const auto found = std::lower_bound(std::begin(kGameEvents), std::end(kGameEvents), event,
                                        [](const GameEvent& entry, int32_t id) { return entry.event < id; });
    // The search gives the first entry not below the id, so the id is compared again: 20111
    // against 20112 gives null, and the event goes to the engine.
    return found != std::end(kGameEvents) && found->event == event ? found : nullptr;
}

VXLastActionQueryNode::EventCard VXLastActionQueryNode::findGameEventCard(const GameEvent& event,
                                                                          EvaluationEnvironment* environment) const
{
    if (event.event == kBattleStartEvent && !isCausedBy())
        environment->trace("getting the current battle node to check.");
    if (event.event == kDrawFailedDeckEmptyEvent)
        environment->trace("DrawFailedDeckEmptyEvent");
    // For event 22 a set flag reads the card under kLastPlayedCardKey and a clear one the card
    // under 20004. Event 20120 has the same key twice, so the flag makes no difference to its
    // card.
    const int32_t source = isCausedBy() ? event.causedBySource : event.targetSource;
    switch (source) {
    case kOriginCardSource:
        return {environment->getOriginCard()};
    case kBattleLocationSource: {
        VXCard* galaxy = GamePiles::galaxyOf(environment);
        // Without a galaxy the card is null but found stays true, so the card check still runs,
        // with a null card.
        if (!galaxy)
            return {};
        // The galaxy's attribute holds an element id, not a card. The cast gives null if the
        // element is no VXCard.
        return {dynamic_cast<VXCard*>(
            environment->getGame()->getPlayElement(galaxy->getAttributeValue(kCurrentBattleLocationKey, environment)))};
    }
    case kEventPlayerSource: {
        Card* holder = holderCardOf(environment->getEventPlayer());
        // A missing player or holder card clears found, and both callers then skip the card check.
        return {holder, holder != nullptr};
    }
    case kPlayerUnderKeySource: {
        // Here the environment holds a player's id, which has to be resolved through the game
        // first.
        Card* holder = holderCardOf(environment->getGame()->getPlayer(environment->getInt(kTakingPlayerKey)));
        return {holder, holder != nullptr};
    }
    // The named sources are negative, so a table value that reaches this point is an environment
    // key.
    default:
        return {environment->getCard(source)};
    }
}

bool VXLastActionQueryNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXlast action query container");
    environment->trace("env->eventID(%d) mEvent: %d", environment->eventID(), getEventID());
    // Another event ends the test before any card is looked up, with the result set to false.
    if (environment->eventID() != getEventID()) {
        result.setBoolean(false);
        return closeLevel(environment, false);
    }
    // Only the first property is traced, and the map may be empty, hence the test before begin()
    // is read.
    if (!mPropKeyValueMap.empty()) {
        environment->trace("property: %d", mPropKeyValueMap.begin()->first);
        environment->traceValue("value: ", *mPropKeyValueMap.begin()->second);
    }
    environment->trace("eventcausedby: %d", isCausedBy() ? 1 : 0);
    const GameEvent* event = findGameEvent(getEventID());
    if (!event)
        return closeLevel(environment, LastActionQueryNode::evaluate(result, environment));
    const EventCard card = findGameEventCard(*event, environment);
    // On this path the result keeps what the caller passed in; the return value alone says no.
    if (!card.found || !checkEventCard(card.card, environment))
        return closeLevel(environment, false);
    result.setBoolean(true);
    return closeLevel(environment, true);
}

bool VXLastActionQueryNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:VXLastActionQueryNode");
    // When the event is not this node's, the candidates stay as they were and false is returned.
    if (environment->eventID() != getEventID())
        return closeLevel(environment, false);
    const GameEvent* event = findGameEvent(getEventID());
    if (!event)
        return closeLevel(environment, LastActionQueryNode::getValidTargets(targets, environment));
    const bool offered = !targets.empty();
    const EventCard card = findGameEventCard(*event, environment);
    if (card.found)
        checkEventCard(card.card, environment);
    // With A, B and C offered and B as the event's card, the list becomes just B and the answer is
    // true. With D as the event's card the list is emptied and the answer is false.
    if (offered && card.card && std::find(targets.begin(), targets.end(), card.card) != targets.end()) {
        targets = {card.card};
        return closeLevel(environment, true);
    }
    targets.clear();
    return closeLevel(environment, false);
}
