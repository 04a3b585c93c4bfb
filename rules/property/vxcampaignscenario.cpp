/*
 * Writes a scenario's id and texts as one record and reads them back in the same order.
 */
#include "rules/property/vxcampaignscenario.h"

#include "common/all/binarystream.h"

BinaryStream& VXCampaignScenario::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mID);
    // The prologue must stay last of the texts, because a version 1 record stops after the script
    // and the reader splits the list there.
    for (const std::string* text : {&mTitle, &mImageName, &mDescription, &mMainControllerScript, &mPrologue})
        stream.writeString(*text);
    stream.writeInt(0);
    return endWriting(stream);
}

bool VXCampaignScenario::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mID))
        return false;
    for (std::string* text : {&mTitle, &mImageName, &mDescription, &mMainControllerScript}) {
        if (!stream.readString(*text))
            return false;
    }
    // A version 1 record leaves mPrologue as it was.
    int32_t spare = 0;
    if (version > 1 && !(stream.readString(mPrologue) && stream.readInt(spare)))
        return false;
    return endReading(stream);
}
