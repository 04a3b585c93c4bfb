#include "boardmap.h"

#include "client/kernel/vxplaymatagent.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/kernel/vxplaymattext.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "rules/property/map.h"
#include "testsupport/itemmark.h"
#include "testsupport/messagecapture.h"
#include "tools/content/imagestore.h"

#include <QPointer>

namespace {

class PlaymatGeometryTest : public BoardMapTest
{
protected:
    VXPlaymatNode* system(int id, QPoint map, int type = 20003)
    {
        VXPlaymatNode* node = mSource->createStarSystem(id, type);
        node->setName(QStringLiteral("System %1").arg(id));
        node->setImageName("planet_0");
        node->setMapPosition(map);
        node->layoutSprites();
        return node;
    }
    void advance(VXPlaymatBase* object, int times)
    {
        for (int i = 0; i < times; ++i)
            mSource->handleCanvasAdvanced();
    }
};

} // namespace

TEST_F(PlaymatGeometryTest, LaneWaypointsAndSegmentsDivideTheLaneEvenly)
{
    system(1, {0, 0});
    system(2, {100, 0});
    system(3, {0, 30});
    VXPlaymatEdge* lane = mSource->createJumpLane(10, 1, 2, 1);
    lane->layoutSprites();
    EXPECT_EQ(lane->getWaypointPosition(0), QPoint(2050, 2000));
    ASSERT_EQ(lane->getWaypointDots().size(), 1);
    EXPECT_EQ(lane->getWaypointDots()[0]->pos(), QPointF(2050, 2000));
    ASSERT_EQ(lane->getSegments().size(), 2);
    EXPECT_EQ(lane->getSegments()[0]->pos(), QPointF(2025, 2000));
    EXPECT_EQ(lane->getSegments()[1]->pos(), QPointF(2075, 2000));
    EXPECT_EQ(lane->getPosition(), QPoint(2050, 2000));
    // L = 50 - 20 = 30: five plain tiles of 12 (16 wide), a quarter high and
    // an eighth wide, laid along the lane.
    EXPECT_EQ(lane->segmentPixmap().size(), QSize(15, 2));
    lane->handleEdgeDirectionSet(10, 1);
    // Two arrow tiles of 24.
    EXPECT_EQ(lane->segmentPixmap().size(), QSize(12, 2));
    // No waypoint: one segment in the middle; too short a stretch: no picture.
    VXPlaymatEdge* direct = mSource->createJumpLane(11, 1, 2, 0);
    direct->layoutSprites();
    ASSERT_EQ(direct->getSegments().size(), 1);
    EXPECT_TRUE(direct->getWaypointDots().isEmpty());
    EXPECT_EQ(direct->getSegments()[0]->pos(), QPointF(2050, 2000));
    VXPlaymatEdge* shortLane = mSource->createJumpLane(12, 1, 3, 1);
    EXPECT_TRUE(shortLane->segmentPixmap().isNull());
    EXPECT_EQ(shortLane->stepsFrom(1, 1), 1);
    EXPECT_EQ(shortLane->stepsFrom(3, 0), 1);

    // A fleet is listed once at its waypoint however often it is added; a
    // removal, even of a fleet not there, takes it off the lane.
    post(20002, 41, 1);
    VXPlaymatFleet* fleet = mSource->getFleet(41);
    ASSERT_NE(fleet, nullptr);
    lane->addFleet(0, 41);
    lane->addFleet(0, 41);
    IntegerList at;
    lane->getFleetsAt(0, at);
    EXPECT_EQ(at, IntegerList{41});
    EXPECT_EQ(fleet->getEdgeLocation(), QPoint(10, 0));
    direct->addFleet(0, 41);
    EXPECT_EQ(fleet->getEdgeLocation(), QPoint(11, 0));
    lane->removeFleet(1, 41);
    EXPECT_EQ(fleet->getEdgeLocation(), QPoint(0, 0));
    at.clear();
    lane->getFleetsAt(0, at);
    EXPECT_EQ(at, IntegerList{41});
}

// The match's full re-post may give a lane another number of waypoints: the
// lane then draws that many dots and segments, and none of the old ones.
TEST_F(PlaymatGeometryTest, ALaneRepostedWithOtherWaypointsDrawsOnlyTheNew)
{
    system(1, {0, 0});
    system(2, {300, 0});
    post(20017, 10, 1, 2, 2);
    post(20017, 10, 1, 2, 1);
    const VXPlaymatEdge* lane = mSource->getJumpLane(10);
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->getWaypointDots().size(), 1);
    EXPECT_EQ(lane->getSegments().size(), 2);
    int dots = 0, segments = 0;
    for (const QGraphicsItem* item : mContainer->getCanvas()->items()) {
        dots += item->zValue() == 35;
        segments += item->zValue() == -12;
    }
    EXPECT_EQ(dots, 1);
    EXPECT_EQ(segments, 2);
}

// Against the start, a lane's arrows point the other way: its picture is
// that of the lane toward its end turned half round. The arrow tiles here
// are light at their tip.
TEST_F(PlaymatGeometryTest, ALaneTowardItsStartTurnsItsArrowsHalfRound)
{
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
    QImage arrow(16, 24, QImage::Format_ARGB32);
    arrow.fill(QColor(40, 40, 40));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            arrow.setPixelColor(x, y, QColor(250, 250, 250));
    std::map<std::string, QImage> arrows;
    for (const char* colour : {"green", "red", "white", "purple", "teal"})
        arrows[std::string("line_arrow_") + colour] = arrow;
    ASSERT_TRUE(writeImageStore(mPictures->path() + "/odbs/lanearrows", arrows));
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("lanearrows", HVPixmapFactory::kGeneralImage));
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("boardimages", HVPixmapFactory::kGeneralImage));
    system(1, {0, 0});
    system(2, {200, 100});
    VXPlaymatEdge* lane = mSource->createJumpLane(10, 1, 2, 1);
    lane->handleEdgeDirectionSet(10, 1);
    const QImage towardEnd = lane->segmentPixmap().toImage();
    lane->handleEdgeDirectionSet(10, 2);
    const QImage towardStart = lane->segmentPixmap().toImage();
    ASSERT_FALSE(towardEnd.isNull());
    EXPECT_NE(towardStart, towardEnd);
    const QImage turned = towardEnd.transformed(QTransform().rotate(180));
    ASSERT_EQ(towardStart.size(), turned.size());
    int apart = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const QColor a = towardStart.pixelColor(x, y);
            const QColor b = turned.pixelColor(x, y);
            apart = std::max({apart, std::abs(a.red() - b.red()), std::abs(a.alpha() - b.alpha())});
        }
    EXPECT_LE(apart, 8);
}

TEST_F(PlaymatGeometryTest, TheBaseNamesItsElementAndKeepsItsListAndMapProperties)
{
    // The name: key 766, else the title, else the card's name, else the id.
    VXPlaymatBase object(nullptr, "object");
    object.setElementID(4242);
    EXPECT_EQ(object.getDisplayName(), "Element 4242");
    VXCard* card = addCard(1, define(9301, {{Card::kTitleKey, stringValue("Ardent Lancer")}}));
    object.setElementID(card->getElementID());
    std::string cardName;
    EXPECT_EQ(object.getDisplayName().toStdString(), card->getName(cardName));
    object.setProperty(VXPlaymatBase::kTitleKey, stringValue("Titled"));
    object.setProperty(VXPlaymatBase::kDisplayNameKey, stringValue(""));
    EXPECT_EQ(object.getDisplayName(), "Titled") << "an empty name falls through to the title";
    object.setProperty(VXPlaymatBase::kDisplayNameKey, stringValue("Shown"));
    EXPECT_EQ(object.getDisplayName(), "Shown");

    // Lists take values of their own type once; a removal of the last leaves
    // an empty list.
    const auto list = [&object](int key) {
        ValueData value;
        if (!object.getProperty(key, value))
            return std::string("none");
        std::string text;
        if (value.isIntegerListValue())
            for (int32_t each : value.getValueAsIntegerList())
                text += std::to_string(each) + " ";
        else if (value.isStringListValue())
            for (const std::string& each : value.getValueAsStringList())
                text += each + " ";
        else
            text = "other";
        return text;
    };
    constexpr int kNumbers = 9001;
    constexpr int kWords = 9002;
    object.addPropertyValue(kNumbers, integerValue(3));
    object.addPropertyValue(kNumbers, integerValue(4));
    object.addPropertyValue(kNumbers, integerValue(3));
    object.addPropertyValue(kNumbers, stringValue("x"));
    EXPECT_EQ(list(kNumbers), "3 4 ");
    object.addPropertyValue(kWords, stringValue("a"));
    object.addPropertyValue(kWords, integerValue(1));
    object.addPropertyValue(kWords, stringValue("a"));
    EXPECT_EQ(list(kWords), "a ");
    object.removePropertyValue(kNumbers, stringValue("3"));
    object.removePropertyValue(kNumbers, integerValue(5));
    EXPECT_EQ(list(kNumbers), "3 4 ");
    object.removePropertyValue(kNumbers, integerValue(3));
    object.removePropertyValue(kNumbers, integerValue(4));
    EXPECT_EQ(list(kNumbers), "");
    object.removePropertyValue(kWords, integerValue(1));
    object.removePropertyValue(kWords, stringValue("a"));
    EXPECT_EQ(list(kWords), "");
    object.addPropertyValue(9003, ValueData());
    EXPECT_EQ(list(9003), "none");

    // Map entries: Influence under its own map key, any other key under 0.
    const ValueData two = integerValue(2);
    ASSERT_TRUE(object.setMapPropertyEntry(VXPlaymatBase::kInfluenceKey, 1, &two));
    ASSERT_TRUE(object.setMapPropertyEntry(1234, 7, &two));
    EXPECT_TRUE(object.hasProperty(VXPlaymatBase::kInfluenceMapKey));
    ValueData zero;
    ASSERT_TRUE(object.getProperty(0, zero));
    ASSERT_TRUE(zero.isIntValueMapValue());
    EXPECT_FALSE(object.hasProperty(1234));

    // An object that cannot be selected stays unselected, without highlight.
    object.setSelected(true, 0);
    EXPECT_FALSE(object.isSelected());
    EXPECT_EQ(object.getSelectionSprite(), nullptr);
}

// A system's tool tip stands beside it, in the coordinates of the view that
// shows the map's centre in its own: the wide rectangle to its right, the
// narrow one to its left.
TEST_F(PlaymatGeometryTest, ASystemsToolTipStandsBesideItInTheView)
{
    system(1, {100, 50});
    ASSERT_EQ(mSource->getStarSystem(1)->getPosition(), QPoint(2100, 2050));
    // The view of 800 x 600 begins at (1600, 1700) of the board.
    EXPECT_EQ(mSource->toolTipRect(1, 0), QRect(550, 350, 250, 10));
    EXPECT_EQ(mSource->toolTipArea(1, 0), QRect(330, 350, 150, 10));
}

// The layout pass spans the board over the whole map and shows the map's
// middle in the middle of the view, also while the board holds nothing; the
// pan it was given is spent.
TEST_F(PlaymatGeometryTest, TheLayoutPassShowsTheMapsMiddleInTheView)
{
    ASSERT_TRUE(mSource->starSystems().empty());
    mSource->setPanOffset(QPoint(7, -7));
    mSource->performLayout();
    const HVCanvasView* view = mContainer->getCanvasView();
    EXPECT_GE(view->sceneRect().width(), 4000);
    EXPECT_GE(view->sceneRect().height(), 4000);
    EXPECT_EQ(view->mapToScene(QPoint(0, 0)).toPoint(), viewOrigin());
    EXPECT_EQ(mSource->getPanOffset(), QPoint(0, 0));
}

TEST_F(PlaymatGeometryTest, PositionsAndLanesFromOutsideStayOnTheBoard)
{
    VXPlaymatNode* east = system(1, {INT32_MAX, INT32_MIN});
    VXPlaymatNode* west = system(2, {INT32_MAX - 10, INT32_MIN + 10});
    mSource->setScrollPosition(QPoint(INT32_MAX / 2, INT32_MIN / 2), false);
    for (const VXPlaymatNode* node : {east, west}) {
        EXPECT_GT(node->getPosition().x(), INT32_MAX / 8);
        EXPECT_LT(node->getPosition().y(), INT32_MIN / 8);
    }
    VXPlaymatEdge* lane = mSource->createJumpLane(10, 1, 2, 1);
    EXPECT_GT(lane->getPosition().x(), INT32_MAX / 8);
    EXPECT_LT(lane->getPosition().y(), INT32_MIN / 8);

    // A lane's length is held to a galaxy's longest lane (drawn off the
    // board, where its items cost least).
    VXPlaymatEdge longest(nullptr, "edge");
    longest.setLength(INT32_MAX);
    EXPECT_EQ(longest.getLength(), Map::longestLane());
    EXPECT_EQ(longest.getWaypointDots().size(), Map::longestLane());
    EXPECT_EQ(longest.getSegments().size(), Map::longestLane() + 1);
    // A lane whose distance fell to 0 comes with -1 waypoints: it has none.
    system(3, {0, 0});
    system(4, {100, 0});
    VXPlaymatEdge* direct = mSource->createJumpLane(11, 3, 4, -1);
    EXPECT_EQ(direct->getLength(), 0);
    EXPECT_EQ(direct->getSegments().size(), 1);
    direct->layoutSprites();
    EXPECT_EQ(direct->getSegments().front()->pos().toPoint(), direct->getPosition());
}

TEST_F(PlaymatGeometryTest, StarsScaleByTypeAndZoom)
{
    struct Case {
        int type;
        double zoom;
        bool homeworld;
        double scale;
    };
    const Case cases[] = {{20003, 1.0, false, 0.6}, {20007, 1.0, false, 0.77}, {20003, 1.5, false, 0.9},
                          {20007, 1.5, false, 1.0}, {20003, 0.5, false, 0.6}, {20006, 0.5, false, 0.77},
                          {20011, 1.5, false, 1.0}, {20003, 1.0, true, 0.77}, {20005, 2.0, false, 1.0}};
    int id = 1;
    for (const Case& entry : cases) {
        mSource->setScaleFactor(entry.zoom, false);
        VXPlaymatNode* node = mSource->createStarSystem(id++, entry.type);
        node->setImageName("planet_1");
        node->setName("Star");
        if (entry.homeworld) {
            ValueData keywords;
            keywords.setType(kIntegerListTypeID);
            keywords.getValueAsIntegerList().push_back(20068);
            node->setProperty(2, keywords);
        }
        node->layoutSprites();
        EXPECT_NEAR(node->getScale(), entry.scale, 1e-9) << entry.type << " " << entry.zoom;
        QPixmap picture;
        ASSERT_TRUE(node->getSpritePixmap(picture));
        EXPECT_EQ(picture.width(), static_cast<int>(std::lround(40 * entry.scale))) << entry.type;
        EXPECT_EQ(node->getSprite()->zValue(), entry.type == 20011 ? 1010 : 10);
        EXPECT_EQ(node->getTitleSprite() != nullptr, entry.type != 20011);
    }
}

TEST_F(PlaymatGeometryTest, AZoomThatChangesTheScaleRebuildsThePictureAndTheHighlight)
{
    VXPlaymatNode* node = system(1, {10, 10});
    node->setSelected(true, 0);
    ASSERT_NE(node->getSelectionSprite(), nullptr);
    QPixmap highlight;
    node->getSelectionSprite()->currentPixmap(highlight);
    EXPECT_EQ(highlight.width(), 36);
    QPixmap picture;
    ASSERT_TRUE(node->getSpritePixmap(picture));
    const int width = picture.width();
    itemmark::mark(node->getSprite());
    mSource->setScaleFactor(1.5, true);
    EXPECT_FALSE(itemmark::isMarked(node->getSprite()));
    EXPECT_FALSE(itemmark::anyMarkedStandsOn(node->getSprite()->scene()));
    ASSERT_TRUE(node->getSpritePixmap(picture));
    EXPECT_EQ(picture.width(), static_cast<int>(std::lround(width * 1.5)));
    node->getSelectionSprite()->currentPixmap(highlight);
    EXPECT_EQ(highlight.width(), 54);
    EXPECT_EQ(node->getSelectionSprite()->pos().toPoint(), node->getPosition());
    // A black hole is never selected.
    VXPlaymatNode* hole = system(2, {0, 0}, 20011);
    hole->setSelected(true, 0);
    EXPECT_FALSE(hole->isSelected());
}

TEST_F(PlaymatGeometryTest, TheTitleStripIsTheLabelAndTwentyPixelsWide)
{
    VXPlaymatNode* node = system(1, {0, 0});
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect label = engine->boundingRect("System 1", 10, 2, 68, QRect(0, 0, 1000, 14));
    ASSERT_GT(label.width(), 0);
    EXPECT_EQ(node->getTitleSprite()->getWidth(), label.width() + 20);
    EXPECT_EQ(node->getTitleSprite()->getHeight(), 14);
    EXPECT_EQ(node->getTitleSprite()->x(),
              node->getSprite()->getX() + (24 - node->getTitleSprite()->getWidth()) / 2);
    node->handleBlockadedSet(1, true);
    const QRect blockaded = engine->boundingRect("(System 1)", 10, 2, 68, QRect(0, 0, 1000, 14));
    EXPECT_EQ(node->getTitleSprite()->getWidth(), blockaded.width() + 20);
}

TEST_F(PlaymatGeometryTest, TheDisplayPlayerFollowsControllerNeutralAndKeyword)
{
    struct Case {
        int owner;
        int controller;
        bool neutralKeyword;
        int displayed;
    };
    // Seat 3 is the match's neutral player.
    const Case cases[] = {{1, -1, false, 1}, {1, 2, false, 2}, {1, 1, false, 1},
                          {1, 3, false, 1},  {1, 3, true, 3},  {2, -1, true, 3}};
    int id = 1;
    for (const Case& entry : cases) {
        VXPlaymatNode* node = mSource->createStarSystem(id++, 20003);
        node->setOwnerID(entry.owner);
        node->setControllerID(entry.controller);
        if (entry.neutralKeyword) {
            ValueData keywords;
            keywords.setType(kIntegerListTypeID);
            keywords.getValueAsIntegerList().push_back(20142);
            node->setProperty(2, keywords);
        }
        EXPECT_EQ(node->getDisplayPlayerID(), entry.displayed) << entry.owner << " " << entry.controller;
    }
    EXPECT_EQ(mSource->getPlayerColorForID(7), QColor(Qt::white));
    EXPECT_EQ(mSource->getPlayerColorNameForID(7), "white");
}

// A small picture comes from the mime sources; one they lack, or hold but
// cannot decode, comes from the card pictures, with its line.
TEST_F(PlaymatGeometryTest, SmallPicturesFallBackToTheCardPicturesWithTheirCause)
{
    const QColor mime(20, 200, 20), stored(200, 20, 20);
    writePictureStore(mPictures->path() + "/odbs/smallcards",
                      {{"small_lostbadge", {{12, 12}, stored}}, {"small_brokenbadge", {{12, 12}, stored}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("smallcards", HVPixmapFactory::kCardImage));
    QPixmap shown(12, 12);
    shown.fill(mime);
    HVMimeSourceFactory::setPixmap("small_shownbadge", shown);
    HVMimeSourceFactory::setPixmap("small_brokenbadge", QPixmap());
    const struct
    {
        const char* name;
        QColor colour;
        const char* line;
    } rows[] = {
        {"shownbadge", mime, nullptr},
        {"lostbadge", stored, "QTextImage: no mimesource for small_lostbadge"},
        {"brokenbadge", stored, "QTextImage: cannot decode small_brokenbadge"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MessageCapture messages;
        const QImage image = mSource->loadSmallImage(row.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(5, 5), row.colour);
        if (row.line) {
            EXPECT_EQ(messages.texts(), std::vector<std::string>{row.line});
        } else {
            EXPECT_TRUE(messages.texts().empty());
        }
    }
}

TEST_F(PlaymatGeometryTest, PanelsAndFloatingTextsRiseCentredAboveTheirAnchor)
{
    VXPlaymatNode* node = system(1, {0, 0});
    QPoint start, end;
    node->getInfoPanelPosition(start, end, QSize(30, 10));
    EXPECT_EQ(start, QPoint(2000 - 12 + 12 - 15, 2000 - 12 - 10));
    EXPECT_EQ(end, start + QPoint(0, -75));

    post(102, 500, 1, "Ann", "human");
    post(20019, "+3", 1, 2, 1);
    EXPECT_FALSE(passedOn(20019));
    auto texts = mSource->findChildren<VXPlaymatText*>("animatedText");
    ASSERT_EQ(texts.size(), 1);
    QPointer<VXPlaymatText> text = texts[0];
    const QSize size = text->measureText();
    node->getInfoPanelPosition(start, end, size);
    ASSERT_NE(text->getTextSprite(), nullptr);
    EXPECT_EQ(text->getTextSprite()->pos().toPoint(), start);
    EXPECT_EQ(mSource->mSounds, std::vector<int>{20012});
    // Two seconds at 30 advances a second: it rests just short of the end,
    // then goes.
    advance(text, 60);
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->getTextSprite()->pos().toPoint().x(), end.x());
    EXPECT_NEAR(text->getTextSprite()->pos().toPoint().y(), end.y(), 2);
    advance(text, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(text.isNull());
    // Without the player's panel nothing is shown.
    post(20019, "+3", 1, 2, 4);
    EXPECT_TRUE(passedOn(20019));
}

// Floating texts of one moment over one place stand one under the other and
// rise side by side, none written over another.
TEST_F(PlaymatGeometryTest, FloatingTextsOfOneMomentStandOneUnderTheOther)
{
    VXPlaymatNode* node = system(1, {0, 0});
    post(102, 500, 1, "Ann", "human");
    post(20019, "+1 Destiny!", 1, 1, 1);
    post(20019, "+4 Destiny!", 1, 1, 1);
    post(20019, "+2 Destiny!", 1, 1, 1);
    const auto texts = mSource->findChildren<VXPlaymatText*>("animatedText");
    ASSERT_EQ(texts.size(), 3);
    QPoint start, end;
    node->getInfoPanelPosition(start, end, texts[0]->measureText());
    const auto place = [](const VXPlaymatText* text) {
        const HVTextSprite* sprite = text->getTextSprite();
        return QRect(sprite->pos().toPoint(), QSize(sprite->getWidth(), sprite->getHeight()));
    };
    // At the start the first stands where the anchor puts it, each other
    // just under the one before; half-way up they still stand apart.
    EXPECT_EQ(place(texts[0]).topLeft(), start);
    for (int next = 1; next < texts.size(); ++next)
        EXPECT_EQ(place(texts[next]).top(), place(texts[next - 1]).bottom() + 1) << next;
    advance(texts[0], 15);
    EXPECT_LT(place(texts[0]).top(), start.y());
    for (int first = 0; first < texts.size(); ++first)
        for (int second = first + 1; second < texts.size(); ++second)
            EXPECT_FALSE(place(texts[first]).intersects(place(texts[second]))) << first << " and " << second;
}

TEST_F(PlaymatGeometryTest, AgentsWalkTheirPathsAThirtiethOfASecondPerAdvance)
{
    auto* agent = new VXPlaymatAgent(mSource.get(), "agent");
    mSource->registerPlaymatObject(agent);
    agent->setPosition(QPoint(100, 100));
    agent->layoutSprites();
    EXPECT_EQ(agent->getSprite()->zValue(), 20);
    ASSERT_TRUE(agent->addPathPoint(1.0f, QPoint(130, 100)));
    advance(agent, 15);
    EXPECT_EQ(agent->getPosition(), QPoint(115, 100));
    advance(agent, 14);
    EXPECT_TRUE(agent->isMoving());
    EXPECT_EQ(mSource->animatedObjectCount(), 1);
    advance(agent, 2);
    EXPECT_FALSE(agent->isMoving());
    EXPECT_EQ(mSource->animatedObjectCount(), 0);
    EXPECT_EQ(agent->getPosition().x(), 129);
    // Two legs of half a second, the second from the first target.
    QPointer<VXPlaymatAgent> legs = new VXPlaymatAgent(mSource.get(), "legs");
    mSource->registerPlaymatObject(legs);
    legs->setPosition(QPoint(0, 0));
    legs->layoutSprites();
    legs->setDeleteWhenDone(true);
    legs->addPathPoint(0.5f, QPoint(30, 0));
    legs->addPathPoint(0.5f, QPoint(30, 60));
    advance(legs, 15);
    EXPECT_EQ(legs->getPosition(), QPoint(30, 0));
    advance(legs, 9);
    EXPECT_EQ(legs->getPosition(), QPoint(30, 36));
    advance(legs, 8);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(legs.isNull());
    // Without a sprite there is no path.
    VXPlaymatAgent bare(nullptr, "bare");
    EXPECT_FALSE(bare.addPathPoint(1.0f, QPoint(1, 1)));
}

// Past the end of its path an agent of mode 0 starts the path again; one of
// any other mode plays its path once: it stops just before its end and leaves
// the animation.
TEST_F(PlaymatGeometryTest, AnAgentsModeLoopsOrStopsItsPath)
{
    const struct {
        int mode;
        int x;
        bool moving;
    } cases[] = {{0, 110, true}, {1, 129, false}, {2, 129, false}, {5, 129, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        auto* agent = new VXPlaymatAgent(mSource.get(), "agent");
        mSource->registerPlaymatObject(agent);
        agent->setPosition(QPoint(100, 100));
        agent->layoutSprites();
        agent->setClampMode(each.mode);
        ASSERT_TRUE(agent->addPathPoint(1.0f, QPoint(130, 100)));
        advance(agent, 40);
        EXPECT_EQ(agent->getPosition(), QPoint(each.x, 100));
        EXPECT_EQ(agent->isMoving(), each.moving);
        delete agent;
    }
}

TEST_F(PlaymatGeometryTest, TextTracksNeedTwoKeysAndALaidOutItem)
{
    QPointer<VXPlaymatText> idle = new VXPlaymatText(mSource.get(), "idle");
    mSource->registerPlaymatObject(idle);
    idle->addPathPoint(1.0f, QPoint(5, 5));
    EXPECT_FALSE(idle->isAnimating());

    auto* text = new VXPlaymatText(mSource.get(), "text");
    mSource->registerPlaymatObject(text);
    text->setText("4");
    text->setSize(QSize(20, 20));
    text->setPosition(QPoint(10, 10));
    text->layoutSprites();
    text->addColorKey(0.5f, Qt::red);
    advance(text, 5);
    EXPECT_EQ(text->getTextSprite()->pos(), QPointF(10, 10));
    EXPECT_EQ(text->getTextSprite()->color(), QColor(Qt::white));
    EXPECT_FALSE(text->isAnimating());
    text->setText("5");
    EXPECT_EQ(text->getTextSprite()->text(), "5");
    text->setColor(Qt::blue);
    EXPECT_EQ(text->getTextSprite()->color(), QColor(Qt::white));
    EXPECT_EQ(text->getPosition(), QPoint(20, 20));

    // Two point-size keys from the clock's start grow the text, one whole
    // point at a time, and end with the track.
    auto* growing = new VXPlaymatText(mSource.get(), "growing");
    mSource->registerPlaymatObject(growing);
    growing->setPointSize(10);
    growing->layoutSprites();
    growing->addPointSizeKey(0.0f, 10.0f);
    growing->addPointSizeKey(1.0f, 20.0f);
    advance(growing, 16);
    EXPECT_EQ(growing->getTextSprite()->pointSize(), 15);
    EXPECT_TRUE(growing->isAnimating());
    advance(growing, 15);
    EXPECT_EQ(growing->getTextSprite()->pointSize(), 19);
    EXPECT_FALSE(growing->isAnimating());
    delete growing;
}

TEST_F(PlaymatGeometryTest, TheSummaryPlacesItsItemsByMode)
{
    const QPoint o = viewOrigin();
    mSource->performLayout();
    VXPlaymatSummary* galaxy = mSource->getSummary();
    galaxy->layoutSprites();
    EXPECT_EQ(galaxy->getPosition(), o + QPoint(63, 0));
    EXPECT_EQ(galaxy->getWarPeaceIcon()->pos().toPoint(), o + QPoint(4, 2));
    EXPECT_EQ(galaxy->getWarPeaceIconCentre(), o + QPoint(14, 12));
    EXPECT_EQ(galaxy->getLowerLeftPiece()->pos().toPoint(), QPoint(o.x(), o.y() + kViewHeight - 50));
    EXPECT_EQ(galaxy->getTechCount(4)->pos().toPoint(), QPoint(o.x() + 232, o.y() + kViewHeight - 39));
    EXPECT_EQ(galaxy->getZoomFrame()->pos().toPoint(), QPoint(o.x() + kViewWidth - 30, o.y() + 85));
    EXPECT_EQ(galaxy->getZoomButton(10002)->pos().toPoint(), QPoint(o.x() + kViewWidth - 25, o.y() + 147));
    EXPECT_EQ(galaxy->getRightLabelRect(31).size(), QSize(150, 10));
    EXPECT_EQ(galaxy->getLeftLabelRect(14).size(), QSize(150, 40));

    VXPlaymatSummary battle(mSource.get(), "battle");
    battle.setMode(VXPlaymatSummary::kBattleMode);
    battle.setOnGalaxyMap(false);
    mSource->registerPlaymatObject(&battle);
    battle.layoutSprites();
    EXPECT_EQ(battle.getUpperLeftPiece()->pixmapName(), "blueframe_ul");
    EXPECT_EQ(battle.getLowerLeftPiece()->pixmapName(), "blueframe_ll");
    EXPECT_EQ(battle.getUpperLeftPiece()->pos(), QPointF(0, 0));
    EXPECT_EQ(battle.getWarPeaceLabel(), nullptr);
    EXPECT_EQ(battle.getTechCount(0), nullptr);
    EXPECT_EQ(battle.getZoomFrame(), nullptr);

    VXPlaymatSummary voting(mSource.get(), "voting");
    voting.setMode(VXPlaymatSummary::kVotingMode);
    mSource->registerPlaymatObject(&voting);
    voting.layoutSprites();
    EXPECT_EQ(voting.getUpperLeftPiece()->pixmapName(), "blueframe_war_peace_left");
    EXPECT_NE(voting.getTechCount(0), nullptr);
    EXPECT_EQ(voting.getZoomFrame(), nullptr);
}

TEST_F(PlaymatGeometryTest, TheSummaryKeepsTheViewersTechAndZoomsFromItsButtons)
{
    post(96, 1);
    post(103, 1, 24002, -4);
    post(103, 2, 24002, 9);
    mSource->performLayout();
    VXPlaymatSummary* summary = mSource->getSummary();
    EXPECT_EQ(summary->getTechValue(4), -4);
    EXPECT_EQ(summary->getTechCount(4)->text(), "-4");
    // The icon beside the phase tells war or peace.
    EXPECT_EQ(summary->getWarPeaceIcon()->pixmapName(), "icon_peace");
    post(20031, true);
    EXPECT_EQ(summary->getWarPeaceIcon()->pixmapName(), "icon_war");
    post(20031, false);
    EXPECT_EQ(summary->getWarPeaceIcon()->pixmapName(), "icon_peace");
    emit mContainer->buttonClicked(-5, VXPlaymatSummary::kZoomInButton);
    emit mContainer->buttonClicked(7, VXPlaymatSummary::kZoomInButton);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(mSource->getScaleFactor(), 1.25);
    post(115, 20033, 4);
    EXPECT_TRUE(summary->getPhaseTurnText().isEmpty());
    post(115, 99999, 4);
    EXPECT_EQ(summary->getPhaseTurnText(), " (Turn 4)");
}

TEST_F(PlaymatGeometryTest, CentringScrollsOnlyWhatLiesOutsideTheMargins)
{
    struct Case {
        QPoint map;
        QPoint scroll;
    };
    // The view is 800 by 600: w2 400, h2 300.
    const Case cases[] = {{{0, 0}, {0, 0}},        {{390, 0}, {-90, 0}},   {{-390, 0}, {90, 0}},
                          {{0, 290}, {0, -90}},    {{0, -290}, {0, 190}},  {{355, 255}, {0, 0}}};
    int id = 1;
    for (const Case& entry : cases) {
        mSource->setScrollPosition(QPoint(0, 0), false);
        system(id, entry.map);
        mSource->centerOnElement(id++);
        EXPECT_EQ(mSource->getScrollPosition(), entry.scroll) << entry.map.x() << "," << entry.map.y();
    }
    // A fleet keeps margins of 10 with 20 more: where a system would scroll
    // by 70, 95 or 180, a fleet scrolls by nothing, 25 or 80.
    const Case fleets[] = {{{370, 0}, {0, 0}}, {{395, 0}, {-25, 0}}, {{0, -280}, {0, 80}}};
    int fleetID = 60;
    for (const Case& entry : fleets) {
        mSource->setScrollPosition(QPoint(0, 0), false);
        post(20002, fleetID, 1);
        VXPlaymatFleet* fleet = mSource->getFleet(fleetID);
        ASSERT_NE(fleet, nullptr);
        ASSERT_NE(fleet->getSprite(), nullptr);
        fleet->getSprite()->setPos(mSource->getMapCentre() + entry.map);
        mSource->centerOnElement(fleetID++);
        EXPECT_EQ(mSource->getScrollPosition(), entry.scroll) << "fleet " << entry.map.x() << "," << entry.map.y();
    }
    mSource->setScrollPosition(cases[std::size(cases) - 1].scroll, false);
    // Player panels and the black hole are never scrolled to.
    system(50, {900, 900}, 20011);
    mSource->centerOnElement(50);
    post(102, 51, 1, "Ann", "human");
    mSource->centerOnElement(51);
    EXPECT_EQ(mSource->getScrollPosition(), (cases[std::size(cases) - 1].scroll));
}
