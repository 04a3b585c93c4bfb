/*
 * Carries a list of archetype and quantity pairs between a stream and the synchronisation service:
 * reading fills the list, and executing hands it over whole, even when it is empty.
 */
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool SynchronizationCommand_SetDesired::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Cleared before anything can fail, so a command read a second time keeps no pairs from the
    // first, even if the layers do not read.
    mDesired.clear();
    return readLayers(stream, version) && readElement(stream, mDesired) && endReading(stream);
}

BinaryStream& SynchronizationCommand_SetDesired::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mDesired);
    return endWriting(stream);
}

bool SynchronizationCommand_SetDesired::execute()
{
    SynchronizationService::instance()->setDesired(mDesired);
    return true;
}

void SynchronizationCommand_SetDesired::copyFrom(NetworkCommand& target) const
{
    auto* synchCommand = dynamic_cast<SynchronizationCommand_SetDesired*>(&target);
    hv_assert(synchCommand);
    synchCommand->mDesired = mDesired;
}

void SynchronizationCommand_SetDesired::describe(std::string& text) const
{
    text += "SynchronizationCommand_SetDesired";
    for (const auto& [archetypeID, quantity] : mDesired)
        text += "Instance: (" + std::to_string(archetypeID) + ", " + std::to_string(quantity) + ")\n";
}
