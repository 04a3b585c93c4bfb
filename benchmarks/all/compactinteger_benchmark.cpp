#include "common/all/binarystream.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include "game/lategamematch.h"
#include "sidebyside.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Our compact integers against protobuf's zigzag varints, the usual compact
// form of signed integers, on the same values: a synthetic mix and the
// integers of two real archives, the card store of the tests' standalone
// match and that match saved late in the game. Writing is measured against
// protobuf's own serialising path, which sums the sizes first and writes into
// one buffer; reading against its parser. Both sides report their bytes.

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

constexpr size_t kMixedValues = 4'000'000;

// Half of the values are small ids, counts and flags (-16 to 15, one byte in
// both forms); the other half have a bit width spread evenly from 5 to 31 and
// either sign, so every length from one to five bytes occurs.
std::vector<int32_t> syntheticValues()
{
    std::mt19937 random(20260415);
    std::vector<int32_t> generated;
    generated.reserve(kMixedValues);
    while (generated.size() < kMixedValues) {
        if (random() % 2 == 0) {
            generated.push_back(static_cast<int32_t>(random() % 32) - 16);
            continue;
        }
        const auto width = static_cast<int>(5 + random() % 27);
        const auto magnitude = static_cast<int32_t>(random() & ((1u << width) - 1));
        generated.push_back(random() % 2 == 0 ? magnitude : -magnitude - 1);
    }
    return generated;
}

// Whether the n bytes at the read position and a zero after them are the
// text of a string: no zero among them and none of the control bytes.
bool textFollows(const BinaryStream& stream, int32_t n)
{
    if (n < 2 || stream.remaining() <= n)
        return false;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    const uint8_t* text = bytes + stream.getReadPosition();
    for (int32_t at = 0; at < n; ++at) {
        if (text[at] < 0x20 || text[at] == 0x7F)
            return false;
    }
    return text[n] == 0;
}

// The compact integers of an archive in the order they were written, a
// string's length among them; the text of a string, a length of two or more
// followed by as many bytes of text and a zero, is passed over.
void collectIntegers(const uint8_t* bytes, int32_t length, std::vector<int32_t>& values)
{
    BinaryStream stream;
    stream.setData(bytes, length);
    int32_t value = 0;
    while (stream.readInt(value)) {
        values.push_back(value);
        if (textFollows(stream, value)) {
            std::string text(static_cast<size_t>(value) + 1, '\0');
            stream.readBytes(text.data(), value + 1);
        }
    }
}

// The values over and over up to the mix's length, so that every mix is
// timed on as many values.
std::vector<int32_t> repeated(const std::vector<int32_t>& values)
{
    std::vector<int32_t> mix;
    mix.reserve(kMixedValues);
    while (!values.empty() && mix.size() < kMixedValues)
        mix.insert(mix.end(), values.begin(), values.begin() + std::min(values.size(), kMixedValues - mix.size()));
    return mix;
}

// The integers of the archive of every card of the store, as the store
// keeps them.
std::vector<int32_t> cardStoreValues()
{
    lateGameMatch();
    std::vector<int32_t> archetypeIDs;
    ArchetypeDB::instance().listIndexEntries(archetypeIDs);
    std::vector<int32_t> values;
    for (const int32_t archetypeID : archetypeIDs) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
        if (!archetype)
            continue;
        BinaryStream record;
        archetype->convertComponentToData(record);
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        if (record.getData(bytes, length))
            collectIntegers(bytes, length, values);
    }
    return values;
}

std::vector<int32_t> savedMatchValues()
{
    const std::vector<uint8_t>& saved = lateGameMatch().saved();
    std::vector<int32_t> values;
    collectIntegers(saved.data(), static_cast<int32_t>(saved.size()), values);
    return values;
}

enum class Mix { Synthetic, CardStore, SavedMatch };

// The mix's values, and how many distinct values of the archives it repeats
// (the whole mix for the synthetic one).
struct MixValues
{
    std::vector<int32_t> values;
    size_t collected = 0;
};

const MixValues& mixValues(Mix mix)
{
    static const MixValues mixes[] = {
        [] { std::vector<int32_t> values = syntheticValues(); return MixValues{values, values.size()}; }(),
        [] { const std::vector<int32_t> values = cardStoreValues(); return MixValues{repeated(values), values.size()}; }(),
        [] { const std::vector<int32_t> values = savedMatchValues(); return MixValues{repeated(values), values.size()}; }(),
    };
    return mixes[static_cast<int>(mix)];
}

// Protobuf's size-first serialising: the sizes summed, one buffer of that
// size, each varint written into it.
struct Varints
{
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

Varints writeVarints(const std::vector<int32_t>& values)
{
    Varints varints;
    for (int32_t value : values)
        varints.size += CodedOutputStream::VarintSize32(WireFormatLite::ZigZagEncode32(value));
    varints.bytes.reset(new uint8_t[varints.size]);
    uint8_t* at = varints.bytes.get();
    for (int32_t value : values)
        at = CodedOutputStream::WriteVarint32ToArray(WireFormatLite::ZigZagEncode32(value), at);
    return varints;
}

bool readCompact(BinaryStream& stream, std::vector<int32_t>& decoded)
{
    stream.rewind();
    for (int32_t& value : decoded) {
        if (!stream.readInt(value))
            return false;
    }
    return true;
}

bool readVarints(const Varints& varints, std::vector<int32_t>& decoded)
{
    CodedInputStream coded(varints.bytes.get(), static_cast<int>(varints.size));
    for (int32_t& value : decoded) {
        uint32_t read = 0;
        if (!coded.ReadVarint32(&read))
            return false;
        value = WireFormatLite::ZigZagDecode32(read);
    }
    return true;
}

// The values, a mix's bytes in both forms and their sizes beside the times;
// false, the benchmark skipped, when the mix has no values.
bool reportMix(benchmark::State& state, const MixValues& mix, const BinaryStream& compact, const Varints& varints)
{
    if (mix.values.empty()) {
        state.SkipWithError("the mix has no values");
        return false;
    }
    state.counters["values"] = static_cast<double>(mix.values.size());
    state.counters["collected"] = static_cast<double>(mix.collected);
    state.counters["ours_bytes"] = compact.getLength();
    state.counters["anchor_bytes"] = static_cast<double>(varints.size);
    state.counters["bytes_ratio"] = static_cast<double>(compact.getLength()) / static_cast<double>(varints.size);
    return true;
}

void writeCompact(const std::vector<int32_t>& values, BinaryStream& stream)
{
    for (int32_t value : values)
        stream.writeInt(value);
}

void BM_CompactIntegerWriteAgainstVarint(benchmark::State& state, Mix mix)
{
    const MixValues& values = mixValues(mix);
    BinaryStream compact;
    writeCompact(values.values, compact);
    if (!reportMix(state, values, compact, writeVarints(values.values)))
        return;
    SideBySide sides;
    for (auto _ : state) {
        sides.timeOurs([&] {
            BinaryStream stream;
            writeCompact(values.values, stream);
            benchmark::DoNotOptimize(stream.getLength());
        });
        sides.timeAnchor([&] { benchmark::DoNotOptimize(writeVarints(values.values).size); });
    }
    sides.report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.values.size()));
}
BENCHMARK_CAPTURE(BM_CompactIntegerWriteAgainstVarint, synthetic, Mix::Synthetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompactIntegerWriteAgainstVarint, cardstore, Mix::CardStore)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompactIntegerWriteAgainstVarint, savedmatch, Mix::SavedMatch)->Unit(benchmark::kMillisecond);

void BM_CompactIntegerReadAgainstVarint(benchmark::State& state, Mix mix)
{
    const MixValues& values = mixValues(mix);
    BinaryStream stream;
    writeCompact(values.values, stream);
    const Varints varints = writeVarints(values.values);
    if (!reportMix(state, values, stream, varints))
        return;
    std::vector<int32_t> decoded(values.values.size());
    if (!readCompact(stream, decoded) || decoded != values.values || !readVarints(varints, decoded)
        || decoded != values.values) {
        state.SkipWithError("the values do not read back");
        return;
    }
    SideBySide sides;
    for (auto _ : state) {
        sides.timeOurs([&] { benchmark::DoNotOptimize(readCompact(stream, decoded)); });
        sides.timeAnchor([&] { benchmark::DoNotOptimize(readVarints(varints, decoded)); });
        benchmark::ClobberMemory();
    }
    sides.report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.values.size()));
}
BENCHMARK_CAPTURE(BM_CompactIntegerReadAgainstVarint, synthetic, Mix::Synthetic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompactIntegerReadAgainstVarint, cardstore, Mix::CardStore)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompactIntegerReadAgainstVarint, savedmatch, Mix::SavedMatch)->Unit(benchmark::kMillisecond);

} // namespace
