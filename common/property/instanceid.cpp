/*
 * Builds, compares and archives the three numbers of a card instance; the stream holds them in the
 * order archetype, series, instance number, which reader and writer must share.
 */
#include "common/property/instanceid.h"

#include "common/all/binarystream.h"

// The series stays 0, so the result equals a three-argument id only when that one's series is 0
// too.
InstanceID::InstanceID(int32_t archetypeID, int32_t instanceNumber)
    : mArchetypeID(archetypeID), mInstanceNumber(instanceNumber)
{
}

InstanceID::InstanceID(int32_t archetypeID, int32_t seriesID, int32_t instanceNumber)
    : mArchetypeID(archetypeID), mSeriesID(seriesID), mInstanceNumber(instanceNumber)
{
}

bool InstanceID::operator==(const InstanceID& other) const
{
    return mArchetypeID == other.mArchetypeID && mSeriesID == other.mSeriesID
        && mInstanceNumber == other.mInstanceNumber;
}

bool InstanceID::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The reads go straight into the members, so a failure can leave some of them changed.
    if (!readHeader(stream, version) || !stream.readInt(mArchetypeID) || !stream.readInt(mSeriesID)
        || !stream.readInt(mInstanceNumber))
        return false;
    return endReading(stream);
}

BinaryStream& InstanceID::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mArchetypeID);
    stream.writeInt(mSeriesID);
    stream.writeInt(mInstanceNumber);
    return endWriting(stream);
}
