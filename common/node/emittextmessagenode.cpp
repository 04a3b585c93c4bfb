/*
 * Turns the node's message into a text command handed to the environment, and archives that
 * message with its reader code. Texts from version 1 streams go through setMessageText, the same
 * path into the message store that other callers use.
 */
#include "common/node/emittextmessagenode.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messagedb.h"
#include "common/messages/messageparameters.h"
#include "common/rules/evaluationenvironment.h"

bool EmitTextMessageNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(EmitTextMessageNode");
    MessageParameterList parts;
    // A node without a message still builds a command, with an empty text.
    const std::string text = mMessage ? mMessage->getText() : std::string();
    const bool noEmit = environment->getNoEmit();
    // Lowered so that the command is built even in silent mode; the saved value goes back right
    // after, so later nodes still see it.
    environment->setNoEmit(false);
    environment->addCommandObject(new CommandObject_EmitTextMessage(text, mMessageTargetClass, parts, environment));
    environment->setNoEmit(noEmit);
    result.setBoolean(true);
    return closeLevel(environment, true);
}

// The level opens with "(gvt:" as every node's target query does, so that
// the rule trace's levels stay balanced and readable as one tree.
bool EmitTextMessageNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:EmitTextMessageNode");
    return closeLevel(environment, false);
}

void EmitTextMessageNode::setMessageText(const std::string& text)
{
    // An existing message is kept and only its id changes, so a pointer from getMessage stays
    // valid.
    if (!mMessage)
        mMessage = std::make_unique<Message>();
    mMessage->setMessageID(MessageDB::instance().addMessage(text));
}

BinaryStream& EmitTextMessageNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    // Only the newer layout is written, so a node read from version 1 is saved with a message in
    // place of the string.
    writeOwnedPointer(stream, mMessage.get());
    stream.writeInt(mMessageTargetClass);
    return endWriting(stream);
}

bool EmitTextMessageNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream))
        return false;
    if (version == 1) {
        std::string text;
        if (!stream.readString(text))
            return false;
        // Dropping the old message first makes setMessageText create a new one, so nothing held
        // before the read carries over.
        mMessage.reset();
        setMessageText(text);
    } else if (!readOwnedPointer(stream, mMessage)) {
        return false;
    }
    if (!stream.readInt(mMessageTargetClass))
        return false;
    return endReading(stream);
}
