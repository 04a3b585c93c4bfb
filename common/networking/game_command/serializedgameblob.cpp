#include "common/networking/game_command/serializedgameblob.h"

#include "common/all/binarystream.h"

#include <utility>

bool SerializedGameBlob::read(BinaryStream& stream)
{
    int32_t length = 0;
    int32_t compressedLength = 0;
    if (!stream.readInt(length) || !stream.readInt(compressedLength))
        return false;
    if (length < 0 || compressedLength < 0 || compressedLength > stream.remaining())
        return false;
    std::vector<uint8_t> compressedBytes(static_cast<size_t>(compressedLength));
    if (!stream.readBytes(compressedBytes.data(), compressedLength))
        return false;
    mLength = length;
    mCompressedBytes = std::move(compressedBytes);
    return true;
}

void SerializedGameBlob::write(BinaryStream& stream) const
{
    stream.writeInt(mLength);
    stream.writeInt(getCompressedLength());
    stream.writeBytes(mCompressedBytes.data(), getCompressedLength());
}
