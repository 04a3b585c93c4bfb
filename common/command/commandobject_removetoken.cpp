/*
 * Lowers a token count by way of changeCount in the shared token command. That call receives the
 * trace texts, the display action type and a function that works out the new count from the
 * current one and the number to remove. The token fields are stored after the base command's data.
 */
#include "common/command/commandobject_removetoken.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

CommandObject_RemoveToken::CommandObject_RemoveToken()
{
    mCommandTypeName = "CommandObject_RemoveToken";
}

CommandObject_RemoveToken::CommandObject_RemoveToken(bool useTarget, int32_t propertyKey, const ValueData& numTokens,
                                                 EvaluationEnvironment* environment)
    : TokenCommand(useTarget, propertyKey, numTokens, environment)
{
    mCommandTypeName = "CommandObject_RemoveToken";
}

CommandObject_RemoveToken::CommandObject_RemoveToken(bool useTarget, eTokenTypeID tokenType,
                                                 const ValueData& numTokens, EvaluationEnvironment* environment)
    : TokenCommand(useTarget, tokenType, numTokens, environment)
{
    mCommandTypeName = "CommandObject_RemoveToken";
}

bool CommandObject_RemoveToken::doCommand(CommandResult& result)
{
    // The function stops at zero: with 5 tokens, removing 3 leaves 2, while removing 5 or 8 leaves
    // 0.
    return changeCount("CommandObject_RemoveToken::doCommand ", "Current Num Tokens: %d, - %d new Tokens",
                       kDisplayActionType, [](int32_t current, int32_t tokens) { return current - tokens > 0 ? current - tokens : 0; });
}

BinaryStream& CommandObject_RemoveToken::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    writeTokenFields(stream);
    return endWriting(stream);
}

bool CommandObject_RemoveToken::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // The token fields must be read at this point, between the base data and the end, to match the
    // order of writing.
    readTokenFields(stream);
    hv_require_read(endReading(stream));
    return true;
}
