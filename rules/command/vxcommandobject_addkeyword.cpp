/*
 * Wraps the platform's keyword command so that a keyword can also run out: doCommand applies the
 * keyword first and then lets registerTimedEffect decide from the environment whether the change
 * is timed. The stream holds this class's header and end around the base class's whole record.
 */
#include "rules/command/vxcommandobject_addkeyword.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "rules/command/timedeffect.h"

VXCommandObject_AddKeyword::VXCommandObject_AddKeyword()
{
    mCommandTypeName = "VXCommandObject_AddKeyword";
}

VXCommandObject_AddKeyword::VXCommandObject_AddKeyword(bool useTarget, const ValueData& keyword,
                                                       EvaluationEnvironment* environment)
    : CommandObject_AddKeyword(useTarget, keyword, environment)
{
    mCommandTypeName = "VXCommandObject_AddKeyword";
}

BinaryStream& VXCommandObject_AddKeyword::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject_AddKeyword::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_AddKeyword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject_AddKeyword::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_AddKeyword::doCommand(CommandResult& result)
{
    getGame()->log("VXCommandObject_AddKeyword::doCommand");
    CommandObject_AddKeyword::doCommand(result);
    // The check runs after the base command, so mTarget is judged as that command left it; a
    // target that is no Card registers no duration and makes the command fail.
    if (!dynamic_cast<Card*>(mTarget)) {
        getGame()->log("Couldn't get card!!");
        return false;
    }
    registerTimedEffect(*this, mEnvironment);
    return true;
}
