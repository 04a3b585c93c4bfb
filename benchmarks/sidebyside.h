#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// Runs our code and the code it is measured against in the same iteration, on
// the same data, and reports each one's mean time per iteration in
// milliseconds ("ours_ms", "anchor_ms") and the ratio of our total time to the
// anchor's ("ratio"; below 1 when ours is faster).
class SideBySide
{
public:
    template <class Ours>
    void timeOurs(Ours&& ours)
    {
        mOurs += timed(ours);
    }

    template <class Anchor>
    void timeAnchor(Anchor&& anchor)
    {
        mAnchor += timed(anchor);
    }

    void report(benchmark::State& state) const { report(state, "ours", "anchor", "ratio"); }
    // The same under the names of the sides ("<name>_ms") and of the ratio,
    // for a benchmark that measures one side against several.
    void report(benchmark::State& state, const std::string& ours, const std::string& anchor,
                const std::string& ratio) const
    {
        const double iterations = static_cast<double>(state.iterations());
        state.counters[ours + "_ms"] = mOurs.count() * 1000.0 / iterations;
        state.counters[anchor + "_ms"] = mAnchor.count() * 1000.0 / iterations;
        state.counters[ratio] = mAnchor.count() > 0 ? mOurs.count() / mAnchor.count() : 0.0;
    }

private:
    using Seconds = std::chrono::duration<double>;

    template <class Work>
    static Seconds timed(Work& work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::steady_clock::now() - start;
    }

    Seconds mOurs{0};
    Seconds mAnchor{0};
};
