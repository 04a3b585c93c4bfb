// 10,000 chat lines appended to a chat view whose buffer keeps 1000 or 6000
// paragraphs: once the buffer is full every append drops the oldest line.
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvchattext.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kAppends = 10000;

void useTemporarySettings()
{
    // Static, so the directory outlives this call and later calls set the same path again.
    static QTemporaryDir directory;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, directory.path());
    HVSettings::sCompanyName = "vexhall.example";
    HVSettings::sProductName = "Vexhall";
    HVSettings::sBaseDirName = "Vexhall";
}

void BM_ChatTextAppends(benchmark::State& state)
{
    useTemporarySettings();
    // With 1000 paragraphs about 9000 of the appends meet a full buffer, with 6000 about 4000.
    const int buffer = static_cast<int>(state.range(0));
    // The lines are built before the timed loop, so formatting them is not measured.
    QStringList lines;
    for (int line = 0; line < kAppends; ++line)
        lines.append(QString("<chattext><bluetag>Ann</bluetag>: line %1 of the lobby's chat</chattext>").arg(line));
    for (auto _ : state) {
        // Each iteration starts with a new, empty view; making, sizing and destroying it counts in
        // the measured time along with the appends.
        HVChatText view(nullptr, "chatText");
        view.initialize();
        view.changeBuffer(buffer);
        view.resize(600, 400);
        for (const QString& line : lines)
            view.append(line);
        benchmark::DoNotOptimize(view.paragraphCount());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_ChatTextAppends)->Arg(1000)->Arg(6000)->Unit(benchmark::kMillisecond);

} // namespace
