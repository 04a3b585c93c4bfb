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
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// The colours of the test skin.
namespace skin {
const QColor kStar[] = {QColor(20, 40, 200), QColor(200, 40, 20), QColor(40, 200, 20), QColor(120, 20, 120)};
const QColor kTitle(90, 90, 90);
const QColor kGreenLine(0, 255, 0);
const QColor kWhiteLine(250, 250, 250);
const QColor kRedLine(255, 0, 0);
const QColor kFrame(30, 30, 160);
const QColor kStretch(10, 60, 110);
const QColor kIcon(200, 200, 0);
const QColor kDigit(255, 255, 255);
} // namespace skin

// The solid pictures under every name the board loads.
inline std::map<std::string, SolidPicture> boardSkin(int starCount)
{
    std::map<std::string, SolidPicture> pictures;
    for (int i = 0; i < starCount; ++i)
        pictures["planet_" + std::to_string(i)] = {{40, 40}, skin::kStar[i % 4]};
    for (const char* piece : {"system_title_left", "system_title_middle", "system_title_right"})
        pictures[piece] = {{4, 14}, skin::kTitle};
    for (const auto& [colour, shade] : {std::pair{"green", skin::kGreenLine}, std::pair{"red", skin::kRedLine},
                                        std::pair{"white", skin::kWhiteLine}, std::pair{"purple", skin::kWhiteLine},
                                        std::pair{"teal", skin::kWhiteLine}}) {
        pictures[std::string("line_") + colour] = {{16, 12}, shade};
        pictures[std::string("line_arrow_") + colour] = {{16, 24}, shade};
        pictures[std::string("map_selected_") + colour + "_0000"] = {{60, 60}, shade};
    }
    for (const char* piece : {"blueframe_war_peace_left", "blueframe_ul", "blueframe_tech", "blueframe_ll",
                              "blueframe_lr", "blueframe_avatar_right"})
        pictures[piece] = {{60, 50}, skin::kFrame};
    for (const char* edge : {"blueframe_left", "blueframe_bottom", "blueframe_right", "blueframe_top"})
        pictures[edge] = {{5, 5}, skin::kFrame};
    pictures["blueframe_war_peace_stretch"] = {{8, 20}, skin::kStretch};
    pictures["blueframe_war_peace_right"] = {{10, 20}, skin::kFrame};
    pictures["blueframe_zoom"] = {{30, 90}, skin::kFrame};
    for (const char* icon : {"icon_war", "icon_peace", "tech_order", "tech_mind", "tech_life", "tech_cyber",
                             "tech_entropy"})
        pictures[icon] = {{20, 20}, skin::kIcon};
    for (const char* button : {"button_zoom_in", "button_zoom_out", "button_zoom_reset"}) {
        for (const char* state : {"", "_over", "_down"})
            pictures[std::string(button) + state] = {{20, 20}, skin::kIcon};
    }
    for (int digit = 0; digit <= 9; ++digit) {
        pictures[std::to_string(digit)] = {{9, 17}, skin::kDigit};
        pictures[std::to_string(digit) + "_yellow"] = {{9, 17}, Qt::yellow};
    }
    return pictures;
}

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
        system->setProperty(24066, stringValue("planet_" + std::to_string(mSystems.size())));
        system->setProperty(Card::kTitleKey, stringValue("System " + std::to_string(mSystems.size())));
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
        mGame->addEdge(lane->getElementID(), from->getElementID(), to->getElementID(), false);
        return lane;
    }

    // The match describes its whole board again; the pump delivers it and
    // the pending layout runs.
    void repost()
    {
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
        return mSource->getMapCentre() - QPoint(view->width() / 2, view->height() / 2);
    }
    // The part of the canvas the view shows, drawn into an image.
    QImage renderView() const
    {
        const HVCanvasView* view = mContainer->getCanvasView();
        QImage image(view->width(), view->height(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        mContainer->getCanvas()->render(&painter, QRectF(image.rect()), QRectF(viewOrigin(), image.size()));
        return image;
    }
    QColor pixelAt(const QImage& image, const QPoint& canvasPoint) const
    {
        return image.pixelColor(canvasPoint - viewOrigin());
    }

    std::optional<TemporaryDataDirectory> mPictures;
    std::unique_ptr<HVGameCanvasContainer> mContainer;
    PlayArea* mBoard = nullptr;
    VXCard* mGalaxy = nullptr;
    int32_t mNodeType = 0;
    int32_t mLaneType = 0;
    std::vector<VXCard*> mSystems;
};
