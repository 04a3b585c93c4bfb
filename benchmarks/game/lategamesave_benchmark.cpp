#include "lategamematch.h"
#include "settleheap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

// Saving and restoring the late-game match: its archive written from a
// match restored from it, and read into a fresh match.

namespace {

// The saved match in a stream; false, with the benchmark skipped, when the
// match did not play. The turn it reached and its size are reported.
bool savedMatch(benchmark::State& state, BinaryStream& stream)
{
    const LateGameMatch& played = lateGameMatch();
    if (played.saved().empty()) {
        state.SkipWithError("the late-game match did not play");
        return false;
    }
    state.counters["turn"] = played.turn();
    state.counters["bytes"] = static_cast<double>(played.saved().size());
    stream.setData(played.saved().data(), static_cast<int32_t>(played.saved().size()));
    return true;
}

std::vector<uint8_t> bytesOf(const BinaryStream& stream)
{
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    return {bytes, bytes + length};
}

// A restored match saves the bytes it was restored from.
void BM_LateGameSave(benchmark::State& state)
{
    BinaryStream stream;
    if (!savedMatch(state, stream))
        return;
    const std::unique_ptr<VXMainController> match = LateGameMatch::restore(stream);
    if (!match || bytesOf(*match->convertComponentToData()) != lateGameMatch().saved()) {
        state.SkipWithError("the restored match does not save its bytes");
        return;
    }
    for (auto _ : state) {
        const std::unique_ptr<BinaryStream> saved = match->convertComponentToData();
        benchmark::DoNotOptimize(saved->getLength());
    }
    Game::setCurrentGame(nullptr);
}
BENCHMARK(BM_LateGameSave)->Unit(benchmark::kMillisecond);

// Each restore into a fresh match, which is closed untimed.
void BM_LateGameRestore(benchmark::State& state)
{
    BinaryStream stream;
    if (!savedMatch(state, stream))
        return;
    for (auto _ : state) {
        stream.rewind();
        std::unique_ptr<VXMainController> restored = LateGameMatch::restore(stream);
        if (!restored) {
            state.SkipWithError("the saved match does not restore");
            break;
        }
        state.PauseTiming();
        restored.reset();
        Game::setCurrentGame(nullptr);
        settleHeap();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LateGameRestore)->Unit(benchmark::kMillisecond);

} // namespace
