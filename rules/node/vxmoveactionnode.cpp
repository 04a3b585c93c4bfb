/*
 * Resolves a card and a destination from two play area codes, then adds the command objects for
 * the move to the environment. Both are put in as origin card and target first, since the commands
 * are built from that environment, and the earlier pair is restored afterwards. The attach
 * property gives a single attach command; any other gives a fleet removal, the move and an event,
 * in that order. A missing card or destination ends evaluation before either is replaced.
 */
#include "rules/node/vxmoveactionnode.h"

#include "common/all/binarystream.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_move.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/command/vxcommandobject_removefromfleet.h"
#include "rules/game/vxcard.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXMoveActionNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    MoveActionNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXMoveActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    // Reads in the order the writer used: header, engine data, end. The chain stops at the first
    // part that fails, so nothing is read from a wrong position.
    int32_t version = 0;
    return readHeader(stream, version)
           && MoveActionNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

namespace {

// The keys under which the move's announcement names the card, its
// destination and the location it leaves.
constexpr int32_t kMovedCardKey = 20003;
constexpr int32_t kMoveDestinationKey = 20004;
constexpr int32_t kCardEntersLocationEvent = 20101;
constexpr int32_t kCardLeavesSystemEvent = 20100;

} // namespace

PlayElement* VXMoveActionNode::getPlayArea(int32_t code, EvaluationEnvironment* environment)
{
    switch (code) {
    case 1058:
        return environment->getTarget3();
    case 1059:
        return environment->getTarget4();
    // The same 20063 is the origin card's location in VXMacroNode::getTarget; in this node that
    // location is 20163.
    case 20063:
        return GamePiles::blackHoleOf(environment);
    case 20163:
        return GamePiles::originLocationOf(environment);
    default:
        return MoveActionNode::getPlayArea(code, environment);
    }
}

bool VXMoveActionNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("( VXMoveActionNode");
    environment->trace("Move From: (%d)", getMoveFrom());
    // The cast gives null both for a missing element and for one that is not a VXCard, so the two
    // share this failure.
    auto* card = dynamic_cast<VXCard*>(getPlayArea(getMoveFrom(), environment));
    if (!card) {
        environment->trace("Trying to move something that is not a card!");
        return closeLevel(environment, false);
    }
    environment->traceCard("cardToMove: ", card);
    environment->trace("Move To: (%d)", getMoveTo());
    PlayElement* destination = getPlayArea(getMoveTo(), environment);
    if (!destination) {
        environment->trace("Couldn't get destination!");
        return closeLevel(environment, false);
    }

    PlayElement* target = environment->getTarget();
    Card* originCard = environment->getOriginCard();
    environment->setOriginCard(card);
    environment->setTarget(destination);
    if (getNodeProperty() == kAttachNodeProperty) {
        environment->addCommandObject(new CommandObject_Attach(environment));
    } else {
        environment->addCommandObject(new VXCommandObject_RemoveFromFleet(environment));
        auto* move = new CommandObject_Move(environment, getNodeProperty());
        move->setPosition(static_cast<int32_t>(getMovePosition()));
        move->setMoveProperty(getNodeProperty());
        environment->addCommandObject(move);
        // The event's keys go into a copy, which keeps them out of the caller's environment.
        // Copying after the swap means it starts with the moved card as origin card and the
        // destination as target.
        EvaluationEnvironment announcement;
        announcement.copyFrom(environment);
        announcement.setInt(kMovedCardKey, card->getElementID());
        announcement.setInt(kMoveDestinationKey, destination->getElementID());
        // A card without a location leaves this key as it was copied.
        if (const VXCard* location = card->getLocationCard())
            announcement.setInt(kLastActionTargetKey, location->getElementID());
        announcement.setInt(kLastActionSourceKey, card->getElementID());
        auto* event = new CommandObject_DummyEvent(&announcement);
        event->setEmittedPreEvent(kCardEntersLocationEvent);
        event->setEmittedEvent(kCardLeavesSystemEvent);
        environment->addCommandObject(event);
    }
    environment->setOriginCard(originCard);
    environment->setTarget(target);
    result.setBoolean(true);
    return closeLevel(environment, true);
}
