#include "common/all/binarystream.h"

#include "sidebyside.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Our compact integers against protobuf's zigzag varints, the usual compact
// form of signed integers, on the same values.

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;
using google::protobuf::io::StringOutputStream;

constexpr size_t kMixedValues = 4'000'000;

// Half of the values are small ids, counts and flags (-16 to 15, one byte in
// both forms); the other half have a bit width spread evenly from 5 to 31 and
// either sign, so every length from one to five bytes occurs.
const std::vector<int32_t>& mixedValues()
{
    static const std::vector<int32_t> values = [] {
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
    }();
    return values;
}

std::string varintBytes(const std::vector<int32_t>& values)
{
    std::string bytes;
    {
        StringOutputStream output(&bytes);
        CodedOutputStream coded(&output);
        for (int32_t value : values)
            coded.WriteVarint32(WireFormatLite::ZigZagEncode32(value));
    }
    return bytes;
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

bool readVarints(const std::string& bytes, std::vector<int32_t>& decoded)
{
    CodedInputStream coded(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    for (int32_t& value : decoded) {
        uint32_t read = 0;
        if (!coded.ReadVarint32(&read))
            return false;
        value = WireFormatLite::ZigZagDecode32(read);
    }
    return true;
}

void BM_CompactIntegerWriteAgainstVarint(benchmark::State& state)
{
    const std::vector<int32_t>& values = mixedValues();
    SideBySide sides;
    for (auto _ : state) {
        sides.timeOurs([&] {
            BinaryStream stream;
            for (int32_t value : values)
                stream.writeInt(value);
            benchmark::DoNotOptimize(stream.getLength());
        });
        sides.timeAnchor([&] { benchmark::DoNotOptimize(varintBytes(values).size()); });
    }
    sides.report(state);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_CompactIntegerWriteAgainstVarint)->Unit(benchmark::kMillisecond);

void BM_CompactIntegerReadAgainstVarint(benchmark::State& state)
{
    const std::vector<int32_t>& values = mixedValues();
    BinaryStream stream;
    for (int32_t value : values)
        stream.writeInt(value);
    const std::string varints = varintBytes(values);
    std::vector<int32_t> decoded(values.size());
    if (!readCompact(stream, decoded) || decoded != values || !readVarints(varints, decoded) || decoded != values) {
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
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_CompactIntegerReadAgainstVarint)->Unit(benchmark::kMillisecond);

} // namespace
