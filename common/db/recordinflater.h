#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BinaryStream;
struct z_stream_s;

// Uncompresses stored records one after the other. A record of deflate's
// fixed codes, as small records are, is decoded without zlib; any other goes
// through one zlib stream: a run of records costs one set-up of zlib instead
// of one each, and a record that uncompresses in one go needs no window.
class RecordInflater
{
public:
    RecordInflater();
    ~RecordInflater();
    RecordInflater(const RecordInflater&) = delete;
    RecordInflater& operator=(const RecordInflater&) = delete;

    // As uncompressRecord, with the same results and log lines.
    bool uncompress(int32_t id, const BinaryStream& compressed, int32_t plainLength, BinaryStream& plain);
    // The same for the length stored bytes at bytes.
    bool uncompress(int32_t id, const uint8_t* bytes, int32_t length, int32_t plainLength, BinaryStream& plain);

private:
    int inflateInto(const uint8_t* bytes, int32_t length, int64_t room, BinaryStream& plain);

    std::unique_ptr<z_stream_s> mStream;
    std::vector<uint8_t> mScratch;
    bool mInitialized = false;
};
