// Opening an object store whose index claims its whole objects file again and
// again: 2,000 entries over objects files of 1, 4 and 16 MB. Every entry after
// the first overlaps it and is dropped.

#include "common/db/odb.h"
#include "common/db/odblookup.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kEntries = 2000;

// A closed store of one object of the size whose index then names the same
// bytes under every id.
std::string overlappingStore(const QTemporaryDir& directory, int32_t objectBytes)
{
    const std::string path = directory.filePath("odb").toStdString();
    ODBHandle* handle = odb_create(path);
    std::vector<uint8_t> bytes(static_cast<size_t>(objectBytes), 7);
    odb_put(handle, bytes.data(), objectBytes, 0);
    odb_close(handle, true);
    odblookup index;
    index.setPath(path + "/index");
    for (int32_t id = 0; id < kEntries; ++id)
        index.set(id, objectBytes, 0);
    index.save();
    return path;
}

void BM_OpenOverlappingIndex(benchmark::State& state)
{
    const QTemporaryDir directory;
    const auto objectBytes = static_cast<int32_t>(state.range(0));
    const std::string path = overlappingStore(directory, objectBytes);
    // Each dropped entry is reported on the error stream.
    if (!std::freopen("/dev/null", "w", stderr))
        state.SkipWithError("the error stream cannot be silenced");
    for (auto _ : state) {
        ODBHandle* handle = odb_open(path);
        benchmark::DoNotOptimize(handle);
        odb_close(handle, false);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenOverlappingIndex)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
