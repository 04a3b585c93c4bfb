/*
 * Puts a battle data source and its canvas container on top of the fleet board, so that tests can
 * add ships, step the animation and read positions or pixels. Setup binds the data source to the
 * match's source and the container before the view is built, and only then brings in the two
 * players. Ships are announced through signals of the match's source, and the helpers read the
 * outcome back from the battle's sprites.
 */
#pragma once

#include "fleetboard.h"

#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxplaymatsprite.h"

#include <QCoreApplication>

// A battle at star system 500 shown on a canvas of its own, 800 by 435, the
// viewer (player 1) in position 1 and player 2 coming in with its ships.
class BattleViewTest : public FleetBoardTest
{
protected:
    static constexpr int kSystemID = 500;
    static constexpr int kBattleWidth = 800;
    static constexpr int kBattleHeight = 435;

    void SetUp() override
    {
        FleetBoardTest::SetUp();
        system(kSystemID, 0, 0);
        mBattleContainer = std::make_unique<HVGameCanvasContainer>(nullptr);
        mBattleContainer->buildCanvas();
        mBattleContainer->setScale(1.0f);
        mBattleContainer->setHScrollBarMode(1);
        mBattleContainer->setVScrollBarMode(1);
        mBattleContainer->setMargin(QPoint(5, 10));
        mBattleContainer->setSpacing(QPoint(6, 6));
        mBattleContainer->resize(kBattleWidth, kBattleHeight);
        mBattleContainer->show();
        mBattle = std::make_unique<VXBattleDataSource>(nullptr, "battleDS");
        mBattle->connectToGame(mSource.get());
        mBattle->setBattleSystemID(kSystemID);
        mBattleContainer->setDataSource(mBattle.get());
        mBattleContainer->rebuild();
        mBattle->buildBattleView();
        emit mSource->addPlayerToBattle(1);
        post(20002, kFleetOfAnn, 1);
        post(20002, kFleetOfBob, 2);
    }

    void TearDown() override
    {
        // The battle data source is connected to mSource, which the board's teardown destroys, so
        // it has to go first.
        mBattle.reset();
        mBattleContainer.reset();
        FleetBoardTest::TearDown();
    }

    // A ship of the player taken into the battle.
    int ship(int playerID)
    {
        const int id = unit(playerID == 1 ? kFleetOfAnn : kFleetOfBob, playerID)->getElementID();
        emit mSource->addShipToBattle(playerID, id);
        return id;
    }
    std::vector<int> ships(int playerID, int count)
    {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(ship(playerID));
        // Queued events are delivered before the layout is forced, so positions can be read as
        // soon as this returns.
        QCoreApplication::processEvents();
        mBattle->performLayout();
        return ids;
    }
    QPoint spriteAt(int id) const { return mBattle->spriteForElement(id)->pos().toPoint(); }
    QList<VXPlaymatSprite*> effects() const { return mBattle->findChildren<VXPlaymatSprite*>(); }
    // Canvas advances until the effects are gone; their number.
    int advancesUntilDone(int limit = 200)
    {
        for (int i = 1; i <= limit; ++i) {
            advance(1);
            // An object given to deleteLater stays a child of mBattle, and so stays in effects(),
            // until its deferred delete is delivered; plain event processing may leave that
            // pending. Effects that go during the third advance give 3, no effects at the start
            // give 1, and reaching the limit gives -1.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (effects().isEmpty())
                return i;
        }
        return -1;
    }
    QImage renderBattle() const
    {
        QImage image(kBattleWidth, kBattleHeight, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so places the canvas leaves unpainted would
        // otherwise vary.
        image.fill(Qt::black);
        QPainter painter(&image);
        // Equal target and source rectangles map the canvas one to one: image pixel (100, 50)
        // shows canvas point (100, 50).
        mBattleContainer->getCanvas()->render(&painter, QRectF(image.rect()), QRectF(image.rect()));
        return image;
    }

    static constexpr int kFleetOfAnn = 801;
    static constexpr int kFleetOfBob = 802;
    std::unique_ptr<HVGameCanvasContainer> mBattleContainer;
    std::unique_ptr<VXBattleDataSource> mBattle;
};
