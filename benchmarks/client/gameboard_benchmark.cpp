// The galaxy board of a running match on boards of 20, 40 and 80 star
// systems in rings, each joined to the next by a lane of two waypoints, two
// players owning them in turns, one fleet per four systems moving between
// neighbours: the data source's layout pass, 30 animation ticks, one whole
// paint of the board into a 1920 by 1080 image, and one tick with one paint
// (a frame). Then the layout pass of an 80-system board with 120 fleets of a
// ship each, filed in their slots with their icons and unit marks, and the
// rebuild of the icon and marks of a stack of 40 units (four fleets of ten at
// one system).

#include "boardbenchmark.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatfleet.h"
#include "common/all/datadirectory.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "client/kernel/boardskin.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "tools/content/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr int kGameID = 31;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The settings, the skin, the fonts and the council's icon.
bool prepareSkin()
{
    QPixmap icon(24, 24);
    icon.fill(Qt::darkYellow);
    HVMimeSourceFactory::setPixmap("small_vex_hall", icon);
    return prepareBoardSkin();
}

// A match's board made of display actions, shown on a 1920 by 1080 canvas;
// without a fleet count, one fleet per four systems without units.
class Board
{
public:
    explicit Board(int systems, int fleets = -1) : mSystems(systems)
    {
        sEventSink = &mSink;
        setTestNetworkDefaults();
        mGame = new VXGame;
        mGame->setGameID(kGameID);
        for (int seat = 0; seat < 2; ++seat)
            mGame->addPlayer(new VXPlayer);
        Game::setCurrentGame(mGame);
        mSource = std::make_unique<VXGameDataSource>(nullptr, "gameDataSource");
        mContainer.buildCanvas();
        mContainer.setScale(1.0f);
        mContainer.setHScrollBarMode(1);
        mContainer.setVScrollBarMode(1);
        mContainer.resize(kWidth, kHeight);
        mContainer.show();
        mContainer.setDataSource(mSource.get());
        mSource->setData(QVariant(kGameID));
        deliver(mSink, kGameID, 96, 1);
        deliver(mSink, kGameID, 102, 900001, 1, std::string("Ann"), std::string("human"));
        deliver(mSink, kGameID, 102, 900002, 2, std::string("Bea"), std::string("silica"));
        for (int i = 0; i < systems; ++i) {
            const double angle = 2.0 * M_PI * i / systems;
            const int ring = 250 + 120 * (i % 3);
            deliver(mSink, kGameID, 20015, systemID(i), std::string("System ") + std::to_string(i),
                    std::string("planet_") + std::to_string(i % 8), static_cast<int>(ring * 1.6 * std::cos(angle)),
                    static_cast<int>(ring * std::sin(angle)), 20003 + i % 5);
            deliver(mSink, kGameID, 20023, systemID(i), 1 + (i / 4) % 2);
            deliver(mSink, kGameID, 20020, systemID(i), i % 7, i % 2 == 0);
        }
        for (int i = 0; i < systems; ++i)
            deliver(mSink, kGameID, 20017, 2000 + i, systemID(i), systemID((i + 1) % systems), 2);
        if (fleets < 0) {
            for (int fleet = 0; fleet < systems / 4; ++fleet) {
                deliver(mSink, kGameID, 20002, fleetID(fleet), 1 + fleet % 2);
                deliver(mSink, kGameID, 20008, fleetID(fleet), systemID(fleet * 4));
            }
        }
        for (int fleet = 0; fleet < fleets; ++fleet)
            addFleet(fleetID(fleet), 1 + fleet % 2, systemID(fleet % systems), 1);
        deliver(mSink, kGameID, 115, 20030, 4);
        mSource->performLayout();
        mImage = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    }
    ~Board()
    {
        mSource.reset();
        Game::setCurrentGame(nullptr);
        sEventSink = nullptr;
    }

    // Every fleet sets out for the next system of its ring.
    void moveFleets()
    {
        for (int fleet = 0; fleet < mSystems / 4; ++fleet)
            deliver(mSink, kGameID, 20010, fleetID(fleet), systemID((fleet * 4 + ++mLeg) % mSystems), 1000);
    }
    // A fleet of the player with ships of the match, filed at the system.
    VXPlaymatFleet* addFleet(int id, int playerID, int systemID, int ships)
    {
        deliver(mSink, kGameID, 20002, id, playerID);
        for (int i = 0; i < ships; ++i) {
            auto* card = new VXCard;
            card->addCardToGameForPlayer(mGame, playerID);
            card->setArchetypeID(shipArchetype(9301));
            deliver(mSink, kGameID, 20004, card->getElementID());
            deliver(mSink, kGameID, 20006, card->getElementID(), id);
        }
        deliver(mSink, kGameID, 20008, id, systemID);
        return mSource->getFleet(id);
    }
    void layout() { mSource->performLayout(); }
    void tick() { mContainer.getCanvas()->advance(); }
    void paint()
    {
        QPainter painter(&mImage);
        const QPointF origin(2000 - kWidth / 2, 2000 - kHeight / 2);
        mContainer.getCanvas()->render(&painter, QRectF(mImage.rect()), QRectF(origin, QSizeF(kWidth, kHeight)));
    }

private:
    static int systemID(int index) { return 1000 + index; }
    static int fleetID(int index) { return 5000 + index; }

    int mSystems;
    int mLeg = 0;
    HVEventSink mSink;
    VXGame* mGame = nullptr;
    HVGameCanvasContainer mContainer{nullptr};
    std::unique_ptr<VXGameDataSource> mSource;
    QImage mImage;
};

bool ready(benchmark::State& state)
{
    benchmarkApplication("gameboard_benchmark");
    if (prepareSkin())
        return true;
    state.SkipWithError("no skin or fonts");
    return false;
}

void BM_Layout(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state)
        board.layout();
}

void BM_ThirtyTicks(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        board.moveFleets();
        state.ResumeTiming();
        for (int i = 0; i < 30; ++i)
            board.tick();
    }
}

void BM_WholePaint(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state)
        board.paint();
}

void BM_TickAndPaint(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(static_cast<int>(state.range(0)));
    int ticks = 0;
    for (auto _ : state) {
        if (ticks++ % 30 == 0) {
            state.PauseTiming();
            board.moveFleets();
            state.ResumeTiming();
        }
        board.tick();
        board.paint();
    }
}

void BM_LayoutWithFleets(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(80, static_cast<int>(state.range(0)));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        board.layout();
        // The rebuilds the pass asked for run on the event loop's next turn.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_StackIconRebuild(benchmark::State& state)
{
    if (!ready(state))
        return;
    Board board(80, 0);
    VXPlaymatFleet* shown = nullptr;
    for (int fleet = 0; fleet < 4; ++fleet)
        shown = board.addFleet(7000 + fleet, 1, 1000, static_cast<int>(state.range(0)) / 4);
    QCoreApplication::processEvents();
    int rebuilds = 0;
    for (auto _ : state) {
        shown->requestSpritePixmapUpdate();
        shown->updateSpritePixmap();
        // The requests' deferred rebuilds find nothing stale.
        if (++rebuilds % 256 == 0) {
            state.PauseTiming();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(BM_LayoutWithFleets)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StackIconRebuild)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layout)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirtyTicks)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePaint)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickAndPaint)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
