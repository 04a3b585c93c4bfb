// The text engine drawing a card's marked-up text: 300 characters at 12
// points, word-wrapped into a 250 by 350 pixmap, with the bundled fonts.

#include "common/all/datadirectory.h"
#include "common/kernel/hvtextengine.h"

#include <QGuiApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

const QString kCardText =
    "<keyword>Deploy</keyword>: put a <b>fleet token</b> on your system. <i>Each turn</i> it may move one jump; "
    "when it enters a system with an enemy <link target=card:1207>Outpost</link>, destroy it unless its owner "
    "pays <symbol>2</symbol>.<br><font color=#882200 size=-1>Old crews know the lanes.</font>";

QGuiApplication& application()
{
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so both are static
    // rather than locals of this call.
    static int argc = 1;
    static char name[] = "textengine_benchmark";
    static char* argv[] = {name, nullptr};
    // Made on the first call and not deleted; later calls return the same object, since Qt allows
    // one application object per process.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

void BM_CardTextIntoPixmap(benchmark::State& state)
{
    // Must come before the QPixmap below, which Qt does not allow without a QGuiApplication.
    application();
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine* engine = HVTextEngine::instance();
    engine->initialize();
    if (!engine->hasFontStore()) {
        state.SkipWithError("no font store");
        return;
    }
    QPixmap pixmap(250, 350);
    for (auto _ : state) {
        // Wipes the text of the previous iteration; the fill is part of the measured time.
        pixmap.fill(Qt::white);
        engine->drawText(kCardText, 12, 1, &pixmap, pixmap.rect(), QRect(10, 10, 230, 330), 0xff000000, 0x801);
    }
    state.SetLabel(std::to_string(kCardText.size()) + " characters");
    HVTextEngine::deleteInstance();
}
BENCHMARK(BM_CardTextIntoPixmap);

} // namespace
