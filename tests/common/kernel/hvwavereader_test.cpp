/*
 * Checks that a wave reader extracts PCM samples, format and frequency from wave data and refuses
 * damaged input with a message. The waves are built in memory, written into a sound store in a
 * temporary directory, and then found by name and read back through the store's file handle. Three
 * outcomes are told apart: samples read, a sound accepted but left empty, and a refusal.
 */
#include "common/db/odb.h"
#include "common/kernel/hvwavereader.h"
#include "testsupport/messagecapture.h"
#include "testsupport/soundstore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The wave with the 32-bit size at the offset replaced.
std::vector<uint8_t> withSize(std::vector<uint8_t> wave, size_t offset, uint32_t size)
{
    // Wave sizes are stored low byte first. At offset 40, behind 12 bytes of file header, 24 of
    // format chunk and the 4-byte data tag, 1000 becomes the bytes E8 03 00 00. The wave must hold
    // four bytes from the offset on.
    for (int i = 0; i < 4; ++i)
        wave[offset + i] = static_cast<uint8_t>(size >> (8 * i));
    return wave;
}

TEST(HVWaveReaderTest, WellFormedWavesGiveTheirPCMSamplesAndOthersAreRefused)
{
    using Format = HVWaveReader::Format;
    struct Case {
        std::string name;
        std::vector<uint8_t> wave;
        // The expected result of read. It is true for unsupported formats as well, which come back
        // without samples but with a warning.
        bool playable;
        // A reader that gets no usable format chunk reports 16-bit mono at 22050. A wave refused
        // after its format was read keeps that format, as "long chunk" does with 8-bit mono at
        // 8000.
        Format format;
        int32_t frequency;
        std::vector<uint8_t> samples;
        std::vector<std::string> warnings;
    };
    // The data chunk's size follows the header and the 16-byte format chunk.
    constexpr size_t kDataSizeOffset = 40;
    const std::vector<uint8_t> monoTone = squareWave(1, 8, 100);
    // Chunks of odd length are followed by a padding byte that their size does not count. With 99
    // bytes the samples must end before it, and the chunks of 3 and 1 bytes around them test the
    // skipping.
    const std::vector<uint8_t> oddTone = squareWave(1, 8, 99);
    const Case cases[] = {
        {"mono8", pcmWave(1, 8, 11025, 100), true, Format::kMono8, 11025, monoTone, {}},
        {"mono16", pcmWave(1, 16, 22050, 100), true, Format::kMono16, 22050, squareWave(1, 16, 100), {}},
        {"stereo8", pcmWave(2, 8, 44100, 100), true, Format::kStereo8, 44100, squareWave(2, 8, 100), {}},
        {"stereo16", pcmWave(2, 16, 48000, 100), true, Format::kStereo16, 48000, squareWave(2, 16, 100), {}},
        {"odd chunks",
         riffWave({{"LIST", {1, 2, 3}}, formatChunk(1, 1, 8000, 8, 1), {"data", oddTone}, {"junk", {9}}}),
         true, Format::kMono8, 8000, oddTone, {}},
        {"sampler chunk",
         riffWave({formatChunk(1, 1, 8000, 8, 1), {"smpl", std::vector<uint8_t>(60, 7)}, {"data", monoTone}}),
         true, Format::kMono8, 8000, monoTone, {}},
        // Well-formed waves without PCM samples read as empty sounds.
        {"adpcm", riffWave({formatChunk(17, 1, 8000, 4, 256), {"data", monoTone}}), true, Format::kMono16, 22050,
         {}, {"Invalid format: 17 (ADPCM)"}},
        {"mp3", riffWave({formatChunk(85, 2, 8000, 0, 1), {"data", monoTone}}), true, Format::kMono16, 22050, {},
         {"Invalid format: 85 (MPEG Layer 3)"}},
        {"unknown tag", riffWave({formatChunk(3, 1, 8000, 32, 4), {"data", monoTone}}), true, Format::kMono16,
         22050, {}, {"Invalid format: 3 (unknown)"}},
        {"no format", riffWave({{"data", monoTone}}), true, Format::kMono16, 22050, {},
         {"Invalid format: 0 (unknown)"}},
        {"short header", {'R', 'I', 'F', 'F', 4, 0, 0, 0}, false, Format::kMono16, 22050, {},
         {"Invalid wave: a header of 8 bytes"}},
        {"long chunk", withSize(pcmWave(1, 8, 8000, 100), kDataSizeOffset, 1000), false, Format::kMono8, 8000, {},
         {"Invalid wave: a chunk of 1000 bytes with 100 left"}},
        {"huge chunk", withSize(pcmWave(1, 8, 8000, 100), kDataSizeOffset, 0xFFFFFFF0u), false, Format::kMono8,
         8000, {}, {"Invalid wave: a chunk of 4294967280 bytes with 100 left"}},
        {"no block align", riffWave({formatChunk(1, 1, 8000, 8, 0), {"data", monoTone}}), false, Format::kMono8,
         8000, {}, {"Invalid wave: a block align of 0"}},
        {"short format", riffWave({{"fmt ", {1, 0, 1, 0}}, {"data", monoTone}}), false, Format::kMono16, 22050, {},
         {"Invalid wave: a format of 4 bytes"}},
    };

    // Holds the store's files and removes them when it goes out of scope, so it has to last until
    // the store is closed.
    QTemporaryDir directory;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
    for (const Case& each : cases)
        sounds.emplace_back(each.name, each.wave);
    const std::string path = directory.filePath("sounds").toStdString();
    ASSERT_TRUE(writeSoundStore(path, sounds));
    ODBHandle* store = odb_open(path);
    ASSERT_NE(store, nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Filled in by the seek with the entry's length, which the reader needs because the file
        // handle belongs to the whole store.
        int32_t length = -1;
        std::FILE* file = odb_seek(store, length, odb_find(store, each.name));
        ASSERT_NE(file, nullptr);
        // A new reader for each wave, so the expected defaults cannot be hidden by values left
        // from the wave before.
        HVWaveReader reader;
        MessageCapture messages;
        EXPECT_EQ(reader.read(file, length), each.playable);
        // The size 0xFFFFFFF0 has to be reported as 4294967280; handled as a signed number it
        // would be -16 and could pass a check against the 100 bytes left.
        EXPECT_EQ(messages.texts(), each.warnings);
        EXPECT_EQ(reader.getSamples(), each.samples);
        EXPECT_EQ(reader.getFormat(), each.format);
        EXPECT_EQ(reader.getFrequency(), each.frequency);
    }
    odb_close(store, false);
}

} // namespace
