/*
 * Resolves a message id and its parameters into display text, and streams the pair. The text is
 * fetched from MessageDB on each call and not kept in the object, so a text replaced in the store
 * shows up the next time it is asked for.
 */
#include "common/messages/message.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/messages/messagedb.h"

void Message::addParameter(const std::string& key, const std::string& value)
{
    addMessageParameter(mParameters, key, value);
}

void Message::copyFrom(const Message* message)
{
    hv_assert(message);
    mMessageID = message->mMessageID;
    mParameters = message->mParameters;
}

std::string Message::getText() const
{
    return getText(MessageParameterList());
}

std::string Message::getText(const MessageParameterList& extraParameters) const
{
    // Id 0 returns before the store is touched, even when parameters are given.
    if (mMessageID == 0)
        return {};
    MessageParameterList parameters = extraParameters;
    // The message's own parameters go last because the earlier entry of a key wins: extra name=Ann
    // ahead of own name=Bob yields Ann.
    parameters.insert(parameters.end(), mParameters.begin(), mParameters.end());
    std::string text;
    substituteMessageParameters(MessageDB::instance().getMessage(mMessageID), parameters, text);
    return text;
}

std::string Message::getRawText() const
{
    if (mMessageID == 0)
        return {};
    return MessageDB::instance().getMessage(mMessageID);
}

bool Message::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mMessageID))
        return false;
    // A reused message must not keep parameters from before the read.
    mParameters.clear();
    if (!ContainerReader<MessageParameterList>(stream).read(mParameters))
        hv_assert(false);
    return endReading(stream);
}

BinaryStream& Message::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mMessageID);
    ContainerWriter<MessageParameterList>(stream).write(mParameters);
    return endWriting(stream);
}
