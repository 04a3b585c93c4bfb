/*
 * Hands a map of expected input to the player controller of a locally run game. The constructor or
 * the archive fills the map; doCommand takes the kind of wait from it and passes on both. Without
 * a main controller or a seat nothing is set, and the command still succeeds.
 */
#include "rules/command/vxcommandobject_waitfor.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/controller/vxplayercontroller.h"

VXCommandObject_WaitFor::VXCommandObject_WaitFor()
{
    mCommandTypeName = "VXCommandObject_WaitFor";
}

VXCommandObject_WaitFor::VXCommandObject_WaitFor(const ValueData& value, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_WaitFor";
    // The command keeps the map and is stored with the match: it owns its
    // entries, as a map read back does.
    mValue.copyOwnedFrom(value);
    hv_assert(this->mValue.isIntValueMapValue());
}

BinaryStream& VXCommandObject_WaitFor::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_WaitFor::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_WaitFor::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_WaitFor::doCommand ");
    // A map read from an archive has not been through the constructor's check, so the value's type
    // is checked again before use.
    hv_assert(this->mValue.isIntValueMapValue());
    int32_t kind = 0;
    const IntValueMap& wanted = mValue.getValueAsIntValueMap();
    // A map without key 0, or with a null entry there, gives kind 0 instead of failing. An entry
    // of 5 under key 0 gives kind 5.
    if (const auto found = wanted.find(0); found != wanted.end() && found->second)
        kind = found->second->getValueAsInteger();
    // Only the tutorial seat of a match of this client alone waits.
    auto* controller = dynamic_cast<VXMainController*>(getGame());
    if (VXPlayerController* seat = controller ? controller->getPlayerController() : nullptr) {
        seat->setExpectedInput(kind);
        // The seat gets the whole map, with key 0 still in it.
        seat->setExpectedArgs(mValue);
    }
    return true;
}
