/*
 * Turns the node's message into a display-string command aimed at the element its target code
 * picks from the environment. Evaluation puts the command on the environment's list and succeeds
 * even if no target or text is found. The target code is the one field added to the engine node's
 * stream.
 */
#include "rules/node/vxemittextmessagenode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/messages/message.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/command/vxcommandobject_displaystring.h"
#include "rules/game/vxcard.h"
#include "rules/node/gamepiles.h"

BinaryStream& VXEmitTextMessageNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    EmitTextMessageNode::convertComponentToData(stream);
    // Written after the engine's part and read back at the same place; moving it on one side only
    // would break the reading of stored nodes.
    stream.writeInt(mNodeTarget);
    return endWriting(stream);
}

bool VXEmitTextMessageNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && EmitTextMessageNode::reconstructComponentFromData(stream)
           && stream.readInt(mNodeTarget)
           && endReading(stream);
}

namespace {

// Lets codes 5 and 61 pass on an absent card as a null container.
PlayElement* containerOf(const Card* card)
{
    return card ? card->getContainingElement() : nullptr;
}

} // namespace

PlayElement* VXEmitTextMessageNode::getNodeTarget(EvaluationEnvironment* environment) const
{
    environment->trace("VXEmitTextMessageNode::getNodeTarget %d", mNodeTarget);
    switch (mNodeTarget) {
    case 1:
        return environment->getOriginCard();
    case 2:
        return environment->getTargetCard();
    case 3:
        return environment->getTarget2Card();
    case 4:
        return environment->getLastPlayedCard();
    case 5:
        return containerOf(environment->getOriginCard());
    case 20:
        return environment->getDynamicCard();
    case 21:
        return environment->getDynamicCard2();
    case 55:
        return environment->getOriginObject();
    // Both codes give the acting player's holder card, or null without a player.
    case 56:
    case 62: {
        const Player* player = environment->getPlayer();
        return player ? player->getHolderCard() : nullptr;
    }
    case 58:
        return environment->getTarget3();
    case 59:
        return environment->getTarget4();
    case 60:
        return environment->getQueryIterator();
    case 61:
        return containerOf(environment->getOriginObject());
    case 20057:
        return GamePiles::galaxyOf(environment);
    // An unknown code is traced and gives null, which evaluate still hands to the command.
    default:
        environment->trace("Couldn't get node target: %d", mNodeTarget);
        return nullptr;
    }
}

bool VXEmitTextMessageNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXEmitTextMessageNode");
    auto* display = new VXCommandObject_DisplayString(environment);
    // A node without a message sends an empty text instead of failing.
    display->setText(getMessage() ? getMessage()->getText() : std::string());
    display->setTarget(getNodeTarget(environment));
    environment->addCommandObject(display);
    result.setBoolean(true);
    return closeLevel(environment, true);
}

bool VXEmitTextMessageNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("gvt:VXEmitTextMessageNode");
    // The false is a fixed answer and no sign of an error; no command is built here.
    return closeLevel(environment, false);
}
