/*
 * Compresses one record, damages copies of it in different ways and feeds them all to a single
 * RecordInflater. Each answer is held against zlib's own uncompress and against the error log. The
 * intact record comes once more at the end, to show that a failure leaves nothing behind in the
 * inflater.
 */
#include "common/all/binarystream.h"
#include "common/all/valuedata.h"
#include "common/db/recordcompression.h"
#include "common/db/recordinflater.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// What zlib's uncompress answers for the stored form, given room for one
// byte more than the plain length.
int zlibUncompressResult(const std::vector<uint8_t>& stored, int32_t plainLength)
{
    std::vector<Bytef> plain(static_cast<size_t>(plainLength) + 1);
    // On entry this is the room in the buffer; uncompress replaces it with the length written.
    uLongf plainSize = plain.size();
    return uncompress(plain.data(), &plainSize, stored.data(), static_cast<uLong>(stored.size()));
}

} // namespace

// One inflater reads record after record, damaged ones among them, with the
// results of zlib's uncompress and the same log lines.
TEST(RecordInflaterTest, RecordAfterRecordGivesZlibsResults)
{
    const TemporaryLogDirectory logs;
    ValueData value;
    value.setString("A card title long enough to be worth compressing, compressing, compressing");
    BinaryStream storage;
    int32_t plainLength = 0;
    ASSERT_TRUE(compressRecord(value, storage, plainLength));
    const std::vector<uint8_t> intact = bytesOf(storage);
    std::vector<uint8_t> badChecksum = intact;
    // A zlib stream ends in four checksum bytes, so this spoils the checksum and leaves the data
    // whole.
    badChecksum.back() ^= 0x01;
    const std::vector<uint8_t> cutShort(intact.begin(), intact.end() - 3);

    // The spare byte lets a length announced one too short still fit; two too short lacks one
    // byte, hence Z_BUF_ERROR.
    const struct {
        const char* name;
        std::vector<uint8_t> stored;
        int32_t plainLength;
        int zres;
    } cases[] = {
        {"intact", intact, plainLength, Z_OK},
        {"announced one byte short", intact, plainLength - 1, Z_OK},
        {"announced two bytes short", intact, plainLength - 2, Z_BUF_ERROR},
        {"announced longer", intact, plainLength + 10, Z_OK},
        {"cut short", cutShort, plainLength, Z_DATA_ERROR},
        {"bad checksum", badChecksum, plainLength, Z_DATA_ERROR},
        {"intact again", intact, plainLength, Z_OK},
    };
    RecordInflater inflater;
    int32_t id = 1000;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Holds the table itself against zlib before the inflater is judged by it.
        ASSERT_EQ(zlibUncompressResult(testCase.stored, testCase.plainLength), testCase.zres);
        BinaryStream compressed;
        load(compressed, testCase.stored);
        BinaryStream plain;
        // The log grows from round to round, so each record needs an id of its own for its line to
        // be told apart.
        ++id;
        EXPECT_EQ(inflater.uncompress(id, compressed, testCase.plainLength, plain), testCase.zres == Z_OK);
        const std::string line = "Couldn't uncompress an archetype: " + std::to_string(id) + " zres: ";
        const std::string log = logs.read("hv_error.log");
        if (testCase.zres == Z_OK) {
            EXPECT_EQ(log.find(line), std::string::npos);
            EXPECT_EQ(bytesOf(plain), archiveBytes(value));
        } else {
            EXPECT_NE(log.find(line + std::to_string(testCase.zres) + "\n"), std::string::npos) << log;
        }
    }
}
