// The start menu's data preload over 5,000 generated archetypes: every card
// definition built from the store and the small pictures of 500 image names
// (ten archetypes share each) registered for rich text, once per name. Each
// iteration starts from a closed store and no registered picture.

#include "client/ui/vxmenuscreen.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/property/archetypedb.h"
#include "testsupport/menuarchetypes.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/picturestorefile.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QDir>
#include <QString>

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kArchetypes = 5000;
constexpr int kImageNames = 500;

std::string imageName(int number)
{
    // The remainder maps archetypes onto the image names: with 500 names, numbers 7, 507 and 4507
    // all give "card7".
    return "card" + std::to_string(number % kImageNames);
}

void forgetSmallPictures()
{
    for (int name = 0; name < kImageNames; ++name)
        HVMimeSourceFactory::setPixmap(QString::fromStdString("small_" + imageName(name)), QPixmap());
}

void BM_MenuPreload(benchmark::State& state)
{
    // Declared first, so the temporary settings and directory are destroyed last, after the store
    // and the pixmap factory are dropped at the end.
    TemporarySettings settings;
    TemporaryDataDirectory data;
    setTestNetworkDefaults();
    if (!writeMenuArchetypes(kArchetypes, [](int number) -> std::optional<std::string> { return imageName(number); })) {
        state.SkipWithError("the archetype store cannot be written");
        return;
    }
    std::map<std::string, SolidPicture> pictures;
    // The keys carry the same "small_" prefix that forgetSmallPictures clears. Red wraps at 256,
    // so names 44 and 300 share a colour but stay separate entries.
    for (int name = 0; name < kImageNames; ++name)
        pictures["small_" + imageName(name)] = {{24, 24}, QColor(name % 256, 80, 160)};
    QDir(QString::fromStdString(data.path())).mkpath("odbs");
    // The store is registered only once its file is written, as the second operand does not run
    // when the first fails.
    if (!writePictureStoreFile(data.path() + "/odbs/cards", pictures) ||
        !HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage)) {
        state.SkipWithError("the picture store cannot be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ArchetypeDB::destroyInstance();
        forgetSmallPictures();
        VXMenuScreen menu(nullptr, nullptr);
        menu.setPreloadOnBuild(true);
        menu.buildScreen();
        state.ResumeTiming();
        menu.preloadData();
        benchmark::DoNotOptimize(menu.isDataReady());
    }
    // Items are archetypes, 5,000 per iteration, so the reported rate counts card definitions and
    // not pictures.
    state.SetItemsProcessed(state.iterations() * kArchetypes);
    // These are process-wide, so they are dropped here to keep this store and its pictures from
    // reaching a benchmark run later.
    ArchetypeDB::destroyInstance();
    forgetSmallPictures();
    HVPixmapFactory::deleteInstance();
}
BENCHMARK(BM_MenuPreload)->Unit(benchmark::kMillisecond);

} // namespace
