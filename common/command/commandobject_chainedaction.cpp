#include "common/command/commandobject_chainedaction.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/rules/returnvaluemap.h"

CommandObject_ChainedAction::CommandObject_ChainedAction()
    : FlowCommand("CommandObject_ChainedAction", 0)
{
}

CommandObject_ChainedAction::CommandObject_ChainedAction(const ValueData* valueList,
                                                         EvaluationEnvironment* environment)
    : FlowCommand("CommandObject_ChainedAction", kChainedActionStateClassID, environment)
{
    storeActingPlayer(environment);
    storeOriginCard(environment);
    storeCurrentAction(environment);
    storeValue(kValueListReturn, valueList);
    storeForce(environment);
}

// The pushed flag follows the command part a second time.
BinaryStream& CommandObject_ChainedAction::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mStatePushed);
    return endWriting(stream);
}

bool CommandObject_ChainedAction::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // The flag repeats the one of the command part, which decided whether
    // the command holds its map. A stream where the two disagree is refused:
    // taken over, the flag would leave the command without the map it hands
    // to its state, or holding one the state machine owns and deletes.
    bool statePushed = mStatePushed;
    if (version > 1)
        hv_require_read(stream.readFlag(statePushed));
    hv_require_read(statePushed == mStatePushed);
    hv_require_read(endReading(stream));
    return true;
}
