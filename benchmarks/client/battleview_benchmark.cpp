// The battle view of a running match: building it (its five frame
// sequences, the frame, the round bar and the columns of 40 units, 20 a
// side), and one battle round in which all 40 units fire a torpedo at an
// opponent and the shots fly until they are gone.

#include "boardbenchmark.h"

#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatsprite.h"
#include "client/kernel/boardskin.h"
#include "common/all/datadirectory.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "tools/content/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Both benchmarks drive one fixture, BattleMatch. Its constructor fills the game and the game data
// source with display actions sent through the event sink, and buildBattle then puts a battle view
// on top that is fed by the source's signals. fireRound works on the view that buildBattle left
// behind, so a build has to come first. The fixture lends its sink and its game to process-wide
// pointers for as long as it lives, so two of them must not exist at once.
constexpr int kGameID = 32;
constexpr int kSystemID = 1000;
constexpr int kUnitsPerSide = 20;


// A match of two seats with a fleet of 20 ships each at one star system.
class BattleMatch
{
public:
    BattleMatch()
    {
        // The sink pointer and the current game are global and lead to this object until the
        // destructor sets both back to null.
        sEventSink = &mSink;
        setTestNetworkDefaults();
        mGame = new VXGame;
        mGame->setGameID(kGameID);
        mGame->setMyPlayerID(1);
        for (int seat = 0; seat < 2; ++seat)
            mGame->addPlayer(new VXPlayer);
        Game::setCurrentGame(mGame);
        mSource = std::make_unique<VXGameDataSource>(nullptr, "gameDataSource");
        mSource->setData(QVariant(kGameID));
        // deliver puts the game id in front of the arguments and sends the event synchronously, so
        // the sink has handled one action before the next is made. The order of these calls is
        // therefore the order of the match's events.
        deliver(mSink, kGameID, 96, 1);
        deliver(mSink, kGameID, 102, 900001, 1, std::string("Ann"), std::string("human"));
        deliver(mSink, kGameID, 102, 900002, 2, std::string("Bea"), std::string("silica"));
        deliver(mSink, kGameID, 20015, kSystemID, std::string("System"), std::string("planet_0"), 0, 0, 20003);
        for (int player = 1; player <= 2; ++player) {
            // Player 1 gets fleet 5001 and player 2 fleet 5002.
            const int fleetID = 5000 + player;
            deliver(mSink, kGameID, 20002, fleetID, player);
            for (int i = 0; i < kUnitsPerSide; ++i) {
                auto* card = new VXCard;
                card->addCardToGameForPlayer(mGame, player);
                // The first call makes the definition and the other 39 ships get the same id from
                // shipArchetype's map.
                card->setArchetypeID(shipArchetype(9302));
                deliver(mSink, kGameID, 20004, card->getElementID());
                deliver(mSink, kGameID, 20006, card->getElementID(), fleetID);
                mUnits[player - 1].push_back(card->getElementID());
            }
        }
    }
    ~BattleMatch()
    {
        // The view goes before the container that shows it and the source it is connected to. Left
        // to the members' own destruction, all three would go only after the two globals below had
        // been cleared.
        mBattle.reset();
        mContainer.reset();
        mSource.reset();
        Game::setCurrentGame(nullptr);
        sEventSink = nullptr;
    }

    // The battle view as the game screen builds it, with every unit in it.
    void buildBattle()
    {
        // On a repeated call the old view is destroyed while its container still exists; the next
        // line then replaces the container.
        mBattle.reset();
        mContainer = std::make_unique<HVGameCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        mContainer->setHScrollBarMode(1);
        mContainer->setVScrollBarMode(1);
        mContainer->resize(1024, 720);
        mContainer->show();
        mBattle = std::make_unique<VXBattleDataSource>(nullptr, "battleDS");
        mBattle->connectToGame(mSource.get());
        mBattle->setBattleSystemID(kSystemID);
        mContainer->setDataSource(mBattle.get());
        mBattle->buildBattleView();
        // A signal reaches only the slots connected when it is emitted, so the player and the
        // units are announced after connectToGame.
        emit mSource->addPlayerToBattle(1);
        for (int side = 0; side < 2; ++side) {
            // Sides count from 0 and players from 1, hence side + 1 in the signal.
            for (int id : mUnits[side])
                emit mSource->addShipToBattle(side + 1, id);
        }
        mBattle->updateAllElements();
    }
    // Every unit fires at the unit facing it; the shots fly until gone.
    int fireRound()
    {
        emit mSource->battleRoundStarted(1);
        for (int side = 0; side < 2; ++side) {
            // Unit 3 of side 0 fires at unit 3 of side 1, which fires back in the second pass, 40
            // shots in all.
            for (int i = 0; i < kUnitsPerSide; ++i)
                emit mSource->torpedoFired(mUnits[side][i], mUnits[1 - side][i]);
        }
        int ticks = 0;
        // The round lasts as long as the view has playmat sprites among its children. The limit of
        // 200 ticks ends it even if a sprite stays.
        while (!mBattle->findChildren<VXPlaymatSprite*>().isEmpty() && ticks < 200) {
            mSource->handleCanvasAdvanced();
            // An object released with deleteLater remains a child of the view until its
            // DeferredDelete event is handled. No event loop runs here, so the events are sent by
            // hand; otherwise findChildren would go on finding such sprites.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++ticks;
        }
        emit mSource->battleRoundEnded(1);
        return ticks;
    }

private:
    HVEventSink mSink;
    VXGame* mGame = nullptr;
    std::unique_ptr<VXGameDataSource> mSource;
    std::unique_ptr<HVGameCanvasContainer> mContainer;
    std::unique_ptr<VXBattleDataSource> mBattle;
    // The element ids of the ships, player 1's at index 0, in the order they were added; fireRound
    // pairs them by position.
    std::vector<int> mUnits[2];
};

// The match is set up outside the timed loop. From the second iteration on, the time includes
// taking down the previous view and container.
void BM_BuildBattleView(benchmark::State& state)
{
    benchmarkApplication("battleview_benchmark");
    if (!prepareBoardSkin()) {
        state.SkipWithError("no skin");
        return;
    }
    BattleMatch match;
    for (auto _ : state)
        match.buildBattle();
}

void BM_BattleRound(benchmark::State& state)
{
    // Qt needs the application before any pixmap or widget is made, so this precedes the skin and
    // the match.
    benchmarkApplication("battleview_benchmark");
    if (!prepareBoardSkin()) {
        state.SkipWithError("no skin");
        return;
    }
    BattleMatch match;
    // All iterations fire on this one view, so its building is not part of the time.
    match.buildBattle();
    for (auto _ : state)
        benchmark::DoNotOptimize(match.fireRound());
}

} // namespace

BENCHMARK(BM_BuildBattleView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleRound)->Unit(benchmark::kMillisecond);
