/*
 * Moves a map of lag values by account id between memory and a stream, and copies and prints it.
 * Reading and writing mirror each other: header, base class part, map, end step, so a change of
 * order or content in one needs the same change in the other.
 */
#include "common/networking/networkcommand_updatelag.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool NetworkCommand_UpdateLag::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Cleared before anything is read, so a failed header leaves an empty map, not the old
    // entries.
    mLagMap.clear();
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) &&
           readElement(stream, mLagMap) && endReading(stream);
}

BinaryStream& NetworkCommand_UpdateLag::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_UpdateLag\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Account Lag Map:\n");
    writeElement(stream, mLagMap);
    annotateStream(stream, "Ending NetworkCommand_UpdateLag\n");
    return endWriting(stream);
}

void NetworkCommand_UpdateLag::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_UpdateLag*>(&target);
    // The target must already be of this class, as the cast gives null for another.
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    clone->mLagMap = mLagMap;
}

void NetworkCommand_UpdateLag::describe(std::string& text) const
{
    text += "Update Lag Network Command\n";
    NetworkCommand::describe(text);
    for (const auto& [accountID, lag] : mLagMap)
        appendFormatted(text, "AccountID: %d, lag: %d\n", accountID, lag);
}
