// The fleet panel of ten fleets of twelve ships at one star system:
// building it (ten rows, each with its unit canvas of twelve sprites, and
// the new-fleet box), and painting every unit sprite of it anew.

#include "boardbenchmark.h"

#include "client/kernel/boardskin.h"
#include "client/kernel/vxfleetdatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/widgets/vxentitysprite.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "common/all/datadirectory.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/property/archetypedb.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "tools/content/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/values.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// FleetMatch sets up a game and its data source through display actions, then puts a fleet panel
// on that source. One benchmark rebuilds the panel in each iteration; the other builds it once and
// renders the sprites it finds there. Both compare the number of sprites with 10 * 12 = 120, so
// that an incomplete panel ends in an error and not in a good time. The event sink and the current
// game are global while a FleetMatch lives, so only one may exist at a time.
constexpr int kGameID = 33;
constexpr int kSystemID = 1000;
constexpr size_t kFleets = 10;
constexpr size_t kUnitsPerFleet = 12;
constexpr int kFirstFleetID = 5000;

// The board's skin, the bundled fonts for the sprites' values and the
// units' portrait.
bool prepareSkin()
{
    // A QPixmap needs the application, so benchmarkApplication has to be called before this
    // function.
    QPixmap portrait(48, 48);
    portrait.fill(QColor(200, 120, 40));
    HVMimeSourceFactory::setPixmap(QStringLiteral("small_scout"), portrait);
    return prepareBoardSkin();
}

// A match whose viewer has ten fleets of twelve ships at one star system.
class FleetMatch
{
public:
    FleetMatch()
    {
        // Set before the first deliver and cleared in the destructor, as the sink is a member and
        // goes away with this object.
        sEventSink = &mSink;
        setTestNetworkDefaults();
        mGame = new VXGame;
        mGame->setGameID(kGameID);
        mGame->setMyPlayerID(1);
        mGame->addPlayer(new VXPlayer);
        Game::setCurrentGame(mGame);
        mSource = std::make_unique<VXGameDataSource>(nullptr, "gameDataSource");
        mSource->setData(QVariant(kGameID));
        deliver(mSink, kGameID, 96, 1);
        deliver(mSink, kGameID, 102, 900001, 1, std::string("Ann"), std::string("human"));
        deliver(mSink, kGameID, 20015, kSystemID, std::string("System"), std::string("planet_0"), 0, 0, 20003);
        for (size_t fleet = 0; fleet < kFleets; ++fleet) {
            // The fleets are numbered 5000 to 5009; the first is the element that buildPanel gives
            // to the panel.
            const int fleetID = kFirstFleetID + static_cast<int>(fleet);
            deliver(mSink, kGameID, 20002, fleetID, 1);
            for (size_t i = 0; i < kUnitsPerFleet; ++i) {
                auto* card = new VXCard;
                card->addCardToGameForPlayer(mGame, 1);
                card->setArchetypeID(shipArchetype(9303));
                // The text is the last part of small_scout, the name under which prepareSkin
                // registered the portrait.
                card->setProperty(Card::kModifierTextKey, stringValue("scout"));
                deliver(mSink, kGameID, 20004, card->getElementID());
                deliver(mSink, kGameID, 20006, card->getElementID(), fleetID);
            }
            // Sent once per fleet, after the actions for its twelve ships.
            deliver(mSink, kGameID, 20008, fleetID, kSystemID);
        }
        deliver(mSink, kGameID, 20075, false);
    }
    ~FleetMatch()
    {
        // The panel reads from the source, so it goes first. Deletions it left pending are carried
        // out on the next line, while the source and the game still exist.
        mPanel.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mSource.reset();
        Game::setCurrentGame(nullptr);
        sEventSink = nullptr;
    }

    // The panel as the game screen shows it, once its rows have made their
    // sprites in the next pass of the event loop; the number of sprites.
    size_t buildPanel()
    {
        mPanel.reset();
        // Whatever the old panel released with deleteLater is gone before the new one is made, so
        // leftovers do not pile up from one iteration to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mPanel = std::make_unique<VXFleetDisplay>(nullptr, "ElementID_Display", Qt::WindowFlags());
        mPanel->setDataSource(mSource.get());
        mPanel->setElement(kFirstFleetID);
        mPanel->resize(240, 600);
        // The rows make their sprites only when the event loop runs, so without this pass the
        // count below would come out too low.
        QCoreApplication::processEvents();
        return sprites().size();
    }
    // Every unit's sprite, each painted into its picture.
    std::vector<VXEntitySprite*> sprites() const
    {
        std::vector<VXEntitySprite*> found;
        // The unit ids come from the fleet in the game source, the sprites from the data source of
        // the fleet's row. The pointers belong to the panel and are valid only until the next
        // buildPanel.
        for (const auto& [fleetID, row] : mPanel->getFleetRows()) {
            IntegerList units;
            mSource->getFleet(fleetID)->appendEntityIDs(units);
            // The cast gives null for a missing sprite or one of another type. Such a unit is left
            // out, which the callers notice by the count.
            for (int unitID : units)
                if (auto* sprite = dynamic_cast<VXEntitySprite*>(row->getFleetDataSource()->spriteForElement(unitID)))
                    found.push_back(sprite);
        }
        return found;
    }

private:
    HVEventSink mSink;
    VXGame* mGame = nullptr;
    std::unique_ptr<VXGameDataSource> mSource;
    std::unique_ptr<VXFleetDisplay> mPanel;
};

// Taking down the previous panel and counting the sprites fall within the measured time, as
// buildPanel does both.
void BM_BuildFleetPanel(benchmark::State& state)
{
    benchmarkApplication("fleetpanel_benchmark");
    if (!prepareSkin()) {
        state.SkipWithError("no skin");
        return;
    }
    FleetMatch match;
    for (auto _ : state) {
        if (match.buildPanel() != kFleets * kUnitsPerFleet) {
            state.SkipWithError("the panel lacks sprites");
            return;
        }
    }
}

void BM_RepaintFleetSprites(benchmark::State& state)
{
    benchmarkApplication("fleetpanel_benchmark");
    if (!prepareSkin()) {
        state.SkipWithError("no skin");
        return;
    }
    FleetMatch match;
    match.buildPanel();
    // Collected once, outside the timed loop; the panel is not rebuilt afterwards, so the pointers
    // stay usable.
    const std::vector<VXEntitySprite*> sprites = match.sprites();
    if (sprites.size() != kFleets * kUnitsPerFleet) {
        state.SkipWithError("the rows lack sprites");
        return;
    }
    for (auto _ : state) {
        // Calling render directly paints every sprite in each iteration without waiting for paint
        // events.
        for (VXEntitySprite* sprite : sprites)
            sprite->render();
    }
    // One iteration counts as 120 items, so the rate is in sprites.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sprites.size()));
}

} // namespace

BENCHMARK(BM_BuildFleetPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintFleetSprites)->Unit(benchmark::kMillisecond);
