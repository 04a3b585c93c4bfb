/*
 * Turns a move or attach rule into a command object. Evaluation resolves the source and
 * destination codes to elements, lends them to the environment as its origin card and target while
 * the command is built, then restores the old values. The node's settings are written and read
 * back in one fixed order.
 */
#include "common/node/moveactionnode.h"

#include "common/all/binarystream.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_move.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"

bool MoveActionNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("( MoveActionNode");
    environment->trace("Move From: (%d)", mMoveFrom);
    // The cast gives null both for a code that names nothing and for an element that is no card,
    // so one test covers both.
    auto* card = dynamic_cast<Card*>(getPlayArea(mMoveFrom, environment));
    if (!card) {
        environment->trace("Trying to move something that is not a card!");
        return closeLevel(environment, false);
    }
    environment->trace("Move To: (%d)", mMoveTo);
    PlayElement* destination = getPlayArea(mMoveTo, environment);
    if (!destination) {
        environment->trace("Couldn't get destination!");
        return closeLevel(environment, false);
    }

    // The command constructors receive the environment rather than the card and destination, so
    // both travel through these two slots. The rule's own values are kept here for the restore.
    Card* originCard = environment->getOriginCard();
    PlayElement* target = environment->getTarget();
    environment->setOriginCard(card);
    environment->setTarget(destination);
    if (mNodeProperty == kAttachNodeProperty) {
        environment->addCommandObject(new CommandObject_Attach(environment));
    } else {
        auto* move = new CommandObject_Move(environment, mNodeProperty);
        move->setPosition(static_cast<int32_t>(mMovePosition));
        move->setMoveProperty(mNodeProperty);
        environment->addCommandObject(move);
    }
    // Without this, later nodes of the same rule would take the moved card for their origin and
    // the destination for their target.
    environment->setOriginCard(originCard);
    environment->setTarget(target);
    result.setBoolean(true);
    return closeLevel(environment, true);
}

bool MoveActionNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:MoveActionNode");
    return closeLevel(environment, true);
}

PlayElement* MoveActionNode::getPlayArea(int32_t code, EvaluationEnvironment* environment)
{
    switch (code) {
    case kTargetPlayArea:
        return environment->getTarget();
    case kTarget2PlayArea:
        return environment->getTarget2();
    case kThisPlayArea:
        return environment->getOriginCard();
    // The owner is whatever element directly contains the origin card, which need not be a card.
    case kOwnerOfThisPlayArea: {
        Card* origin = environment->getOriginCard();
        return origin ? origin->getContainingElement() : nullptr;
    }
    case kLastOwnerPlayArea:
        return environment->getLastOwner();
    case kDynamicCardPlayArea:
        return environment->getDynamicCard();
    case kDynamicCard2PlayArea:
        return environment->getDynamicCard2();
    default:
        return environment->getGame()->getPlayArea(code, environment);
    }
}

// The field order must match reconstructComponentFromData, destination before source.
BinaryStream& MoveActionNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mMoveTo);
    stream.writeInt(mMoveFrom);
    stream.writeInt(static_cast<int32_t>(mMovePosition));
    stream.writeInt(mNodeProperty);
    stream.writeInt(mEmitEvent);
    return endWriting(stream);
}

bool MoveActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t movePosition = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
        || !stream.readInt(mMoveTo) || !stream.readInt(mMoveFrom) || !stream.readInt(movePosition)
        || !stream.readInt(mNodeProperty) || !stream.readInt(mEmitEvent))
        return false;
    // The position is archived as a signed integer; casting back restores the same unsigned value.
    mMovePosition = static_cast<uint32_t>(movePosition);
    return endReading(stream);
}
