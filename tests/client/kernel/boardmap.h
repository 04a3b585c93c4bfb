/*
 * Builds a small galaxy out of rules cards, shows it in an 800 by 600 canvas container and lets a
 * test read back the colour of single canvas points. SetUp readies the text engine and the picture
 * store before the base fixture's own SetUp, then adds the players, the turn and the galaxy card.
 * A test hangs systems and lanes on that galaxy and calls repost, which carries the board from
 * mGame through the pump to mSource. The drawing helpers then share one origin, worked out from
 * the source's map centre and the view's size.
 */
#pragma once

#include "boardfixture.h"

#include "common/all/datadirectory.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxdeck.h"
#include "boardskin.h"
#include "testsupport/picturestore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <QDir>
#include <QPainter>
#include <QPixmapCache>

#include <optional>

// A turn whose cards are those of the board's play area.
class MapTurn : public VXGameTurn
{
public:
    explicit MapTurn(PlayArea* board) : mBoard(board) {}

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        // The board is appended behind whatever the list already holds. The turn does not delete
        // it, so the pointer must outlive the turn's use.
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// A galaxy of the rules' own cards, re-posted in full by the match onto a
// board shown offscreen with the test skin: two seats of race Human and
// the neutral seat, star systems owned by the first seats as the test asks,
// and lanes between them.
class BoardMapTest : public BoardTest
{
protected:
    static constexpr int kViewWidth = 800;
    static constexpr int kViewHeight = 600;

    void SetUp() override
    {
        // The data directory is set before the text engine initializes. If no font store is found,
        // the ASSERT leaves this SetUp; GoogleTest then skips the test body but still runs
        // TearDown.
        setDataDirectory(VEXHALL_BUNDLED_STORES);
        HVTextEngine::instance()->initialize();
        ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
        mPictures.emplace();
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/boardimages", boardSkin(8));
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("boardimages", HVPixmapFactory::kGeneralImage));
        BoardTest::SetUp();
        mGame->setMyPlayerID(1);
        define(575, {{Card::kTitleKey, stringValue("Human")}}, 100);
        for (int seat = 0; seat < 2; ++seat) {
            auto* player = new VXPlayer;
            mGame->addPlayer(player);
            auto* deck = new VXDeck;
            deck->setRace(20021);
            player->setDeck(deck);
        }
        // Added after the two Human seats and so player 3, which addSystem also accepts as an
        // owner.
        auto* neutral = new VXPlayer;
        neutral->setNeutralPlayer(true);
        mGame->addPlayer(neutral);
        mBoard = new PlayArea;
        mBoard->addToGame(mGame);
        auto* turn = new MapTurn(mBoard);
        turn->setGame(mGame);
        mGame->setCurrentTurn(turn);
        mGalaxy = addCard(0, define(70, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGalaxy->moveTo(mBoard, kPlayAreaContainmentType);
        mGalaxy->setInPlay(true);
        mGame->setGalaxyID(mGalaxy->getElementID());
        mNodeType = define(71, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mLaneType = define(72, {{Card::kCardTypeKey, integerValue(20033)}});
    }

    void TearDown() override
    {
        // The base fixture is torn down while the container still exists. The engine and factory
        // instances go afterwards, and the process-wide pixmap cache is emptied so that no picture
        // lives on under its name into the next test.
        BoardTest::TearDown();
        mContainer.reset();
        mPictures.reset();
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    void attachBoard() override
    {
        mContainer = std::make_unique<HVGameCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        mContainer->setHScrollBarMode(1);
        mContainer->setVScrollBarMode(1);
        mContainer->resize(kViewWidth, kViewHeight);
        mContainer->show();
        mContainer->setDataSource(mSource.get());
    }

    // A star system at the map place, owned by the seat (0: none).
    VXCard* addSystem(int x, int y, int ownerSeat, int systemType = 20003)
    {
        VXCard* system = addCard(0, mNodeType);
        system->moveTo(mGalaxy, kBorneContainmentType);
        system->setInPlay(true);
        system->setProperty(4090, integerValue(x));
        system->setProperty(4091, integerValue(y));
        system->setProperty(VXCard::kSystemTypeKey, integerValue(systemType));
        // The count of systems so far gives the number: the third one added is planet_2 with the
        // title "System 2". SetUp writes planet_0 to planet_7, so a ninth system would name a
        // picture the skin lacks.
        system->setProperty(24066, stringValue("planet_" + std::to_string(mSystems.size())));
        system->setProperty(Card::kTitleKey, stringValue("System " + std::to_string(mSystems.size())));
        // Ownership is stored as the element ID of the seat's holder card, not as the seat number.
        // For seat 0 the property stays unset.
        if (ownerSeat != 0)
            system->setProperty(VXCard::kOwnerKey,
                                integerValue(mGame->getPlayer(ownerSeat)->getHolderCard()->getElementID()));
        mSystems.push_back(system);
        return system;
    }
    VXCard* addLane(VXCard* from, VXCard* to, int distance)
    {
        VXCard* lane = addCard(0, mLaneType);
        lane->moveTo(mGalaxy, kBorneContainmentType);
        lane->setInPlay(true);
        lane->setProperty(VXCard::kOriginKey, integerValue(from->getElementID()));
        lane->setProperty(VXCard::kDestinationKey, integerValue(to->getElementID()));
        lane->setProperty(VXCard::kDistanceKey, integerValue(distance));
        // The lane's ends are recorded twice, as properties of its card and as an edge of the
        // game; both must name the same two systems.
        mGame->addEdge(lane->getElementID(), from->getElementID(), to->getElementID(), false);
        return lane;
    }

    // The match describes its whole board again; the pump delivers it and
    // the pending layout runs.
    void repost()
    {
        // Actions left over from building the board are dropped first, so that the pump does not
        // deliver them ahead of the new description.
        mGame->deleteDisplayActions();
        post(96, 1);
        mGame->resetQueueMode();
        mLoop->pumpDisplayActions();
        QCoreApplication::processEvents();
        mSource->performLayout();
    }

    // Where the view's top-left corner lies on the canvas.
    QPoint viewOrigin() const
    {
        const HVCanvasView* view = mContainer->getCanvasView();
        // For a view of 800 by 600 and a map centre of (2000, 2000) this gives (1600, 1700).
        return mSource->getMapCentre() - QPoint(view->width() / 2, view->height() / 2);
    }
    // The part of the canvas the view shows, drawn into an image.
    QImage renderView() const
    {
        const HVCanvasView* view = mContainer->getCanvasView();
        QImage image(view->width(), view->height(), QImage::Format_ARGB32);
        // A new QImage has undefined contents; after the fill, points the canvas leaves unpainted
        // read as black. Source and target rectangles are equally large, so one canvas unit
        // becomes one pixel.
        image.fill(Qt::black);
        QPainter painter(&image);
        mContainer->getCanvas()->render(&painter, QRectF(image.rect()), QRectF(viewOrigin(), image.size()));
        return image;
    }
    QColor pixelAt(const QImage& image, const QPoint& canvasPoint) const
    {
        // With the origin at (1600, 1700), canvas point (1700, 1750) is read at pixel (100, 50).
        // The image must come from renderView with the map centre and view size unchanged since.
        return image.pixelColor(canvasPoint - viewOrigin());
    }

    std::optional<TemporaryDataDirectory> mPictures;
    std::unique_ptr<HVGameCanvasContainer> mContainer;
    PlayArea* mBoard = nullptr;
    VXCard* mGalaxy = nullptr;
    int32_t mNodeType = 0;
    int32_t mLaneType = 0;
    // In the order of the addSystem calls. The size numbers the next system, so removing an entry
    // would hand out a name twice.
    std::vector<VXCard*> mSystems;
};
