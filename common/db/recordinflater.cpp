#include "common/db/recordinflater.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/db/fixedcodedecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace {

// zlib's deflate never expands data more than about 1032 times; a plain length
// beyond this bound for its compressed length marks a damaged index.
constexpr int64_t kRecordMaxExpansion = 1100;
constexpr int64_t kRecordExpansionSlack = 64;
// zlib decodes with its fast decoder only while this much output room is left.
constexpr int64_t kFastDecodingRoom = 258;

} // namespace

RecordInflater::RecordInflater() : mStream(std::make_unique<z_stream_s>()) {}

RecordInflater::~RecordInflater()
{
    if (mInitialized)
        inflateEnd(mStream.get());
}

bool RecordInflater::uncompress(int32_t id, const BinaryStream& compressed, int32_t plainLength, BinaryStream& plain)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    compressed.getData(bytes, length);
    return uncompress(id, bytes, length, plainLength, plain);
}

bool RecordInflater::uncompress(int32_t id, const uint8_t* bytes, int32_t length, int32_t plainLength,
                                BinaryStream& plain)
{
    if (plainLength < 0 || plainLength > length * kRecordMaxExpansion + kRecordExpansionSlack) {
        logError("Couldn't uncompress an archetype: %d zres: %d", id, Z_DATA_ERROR);
        return false;
    }
    // Room for one byte more than announced, which a longer record fills.
    const int64_t room = static_cast<int64_t>(plainLength) + 1;
    if (room > INT32_MAX)
        return false;
    if (mScratch.size() < static_cast<size_t>(room))
        mScratch.resize(static_cast<size_t>(room));
    int64_t decoded = 0;
    if (FixedCodeDecoder::decode(bytes, length, mScratch.data(), room, decoded)
        && plain.setData(mScratch.data(), static_cast<int32_t>(decoded)))
        return true;
    // Any other record goes to zlib's inflate: first with the room its fast
    // decoder needs; a record that does not fit the announced room, or
    // fails, is uncompressed again within that room, which gives zlib's exact
    // result for it.
    const int64_t fastRoom = std::min<int64_t>(room + kFastDecodingRoom, INT32_MAX);
    if (inflateInto(bytes, length, fastRoom, plain) == Z_OK && plain.getLength() <= room)
        return true;
    const int result = inflateInto(bytes, length, room, plain);
    if (result != Z_OK)
        logError("Couldn't uncompress an archetype: %d zres: %d", id, result);
    return result == Z_OK;
}

// The whole stored form into at most room bytes of the scratch buffer in one
// call, which gives the result that zlib's uncompress gives for the same
// bytes and room. The plain stream receives what was uncompressed; it grows
// but never shrinks from record to record.
int RecordInflater::inflateInto(const uint8_t* bytes, int32_t length, int64_t room, BinaryStream& plain)
{
    z_stream_s& stream = *mStream;
    const int ready = mInitialized ? inflateReset(&stream) : inflateInit(&stream);
    if (ready != Z_OK)
        return ready;
    mInitialized = true;
    if (mScratch.size() < static_cast<size_t>(room))
        mScratch.resize(static_cast<size_t>(room));
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = mScratch.data();
    stream.avail_out = static_cast<uInt>(room);
    int result = inflate(&stream, Z_FINISH);
    if (result == Z_STREAM_END)
        result = Z_OK;
    else if (result == Z_NEED_DICT || (result == Z_BUF_ERROR && stream.avail_out > 0))
        result = Z_DATA_ERROR;
    if (!plain.setData(mScratch.data(), static_cast<int32_t>(stream.total_out)))
        return Z_MEM_ERROR;
    return result;
}
