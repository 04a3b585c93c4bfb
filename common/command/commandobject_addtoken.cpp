/*
 * Supplies the addition that the shared token code applies to a card's count, and streams the
 * token fields after the base command's part. The two constructors that take an environment differ
 * only in how they name the token, by property key or by token type.
 */
#include "common/command/commandobject_addtoken.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"

CommandObject_AddToken::CommandObject_AddToken()
{
    mCommandTypeName = "CommandObject_AddToken";
}

CommandObject_AddToken::CommandObject_AddToken(bool useTarget, int32_t propertyKey, const ValueData& numTokens,
                                                 EvaluationEnvironment* environment)
    : TokenCommand(useTarget, propertyKey, numTokens, environment)
{
    mCommandTypeName = "CommandObject_AddToken";
}

CommandObject_AddToken::CommandObject_AddToken(bool useTarget, eTokenTypeID tokenType,
                                                 const ValueData& numTokens, EvaluationEnvironment* environment)
    : TokenCommand(useTarget, tokenType, numTokens, environment)
{
    mCommandTypeName = "CommandObject_AddToken";
}

bool CommandObject_AddToken::doCommand(CommandResult& result)
{
    // changeCount is given the log texts, the display action type and the rule for the new count:
    // with 3 tokens present and 2 to add, the lambda returns 5.
    return changeCount("CommandObject_AddToken::doCommand ", "Current Num Tokens: %d, + %d new Tokens",
                       kDisplayActionType, [](int32_t current, int32_t tokens) { return current + tokens; });
}

BinaryStream& CommandObject_AddToken::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    // The reader below must take the token fields at this same place, after the command part.
    writeTokenFields(stream);
    return endWriting(stream);
}

bool CommandObject_AddToken::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    readTokenFields(stream);
    hv_require_read(endReading(stream));
    return true;
}
