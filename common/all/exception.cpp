/*
 * Reads and writes the error record as six fields between the header and the closing step of the
 * base class. Both directions must keep the same field order, and a new field also has to be added
 * to copyFrom.
 */
#include "common/all/exception.h"

#include "common/all/binarystream.h"

bool Exception::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    // Reading stops at the first field that fails; the fields before it already hold the new
    // values, so a false answer can leave the record partly changed.
    if (!stream.readString(mErrorMsg) || !stream.readString(mFileName) || !stream.readInt(mLineNumber)
        || !stream.readString(mExpression) || !stream.readInt(mPlayerID) || !stream.readFlag(mFromServer))
        return false;
    return endReading(stream);
}

BinaryStream& Exception::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeString(mErrorMsg);
    stream.writeString(mFileName);
    stream.writeInt(mLineNumber);
    stream.writeString(mExpression);
    stream.writeInt(mPlayerID);
    stream.writeFlag(mFromServer);
    return endWriting(stream);
}

void Exception::copyFrom(const Exception& other)
{
    mErrorMsg = other.mErrorMsg;
    mFileName = other.mFileName;
    mLineNumber = other.mLineNumber;
    mExpression = other.mExpression;
    mPlayerID = other.mPlayerID;
    mFromServer = other.mFromServer;
}
