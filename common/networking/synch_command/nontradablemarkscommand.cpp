/*
 * Archives, runs and copies a list of instances with the account that owns them. Executing passes
 * the list to markInstances, which calls back into the subclass's mark for the instances whose
 * archetype has an item.
 */
#include "common/networking/synch_command/nontradablemarkscommand.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool NonTradableMarksCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Emptied before the first header is read, so a failed read leaves no instances from earlier
    // use.
    mInstances.clear();
    return readLayers(stream, version) && readElement(stream, mInstances) && stream.readInt(mAccountID)
        && endReading(stream);
}

BinaryStream& NonTradableMarksCommand::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    writeElement(stream, mInstances);
    stream.writeInt(mAccountID);
    return endWriting(stream);
}

bool NonTradableMarksCommand::execute()
{
    markInstances(mAccountID, mInstances,
                  [this](CollectionItem& item, const InstanceID& instance) { mark(item, instance); });
    return true;
}

void NonTradableMarksCommand::copyFrom(NetworkCommand& target) const
{
    // The class id is compared first because the cast alone would also accept the sibling command.
    auto* synchCommand =
        target.getClassID() == getClassID() ? dynamic_cast<NonTradableMarksCommand*>(&target) : nullptr;
    hv_assert(synchCommand);
    synchCommand->mInstances = mInstances;
    synchCommand->mAccountID = mAccountID;
}

void NonTradableMarksCommand::describe(std::string& text) const
{
    text += getClassName();
    describeMarkedInstances(text, mAccountID, mInstances);
}
