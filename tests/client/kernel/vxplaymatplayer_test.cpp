/*
 * Tests the player panels on a board with two players: where they stand in the view, which
 * pictures and texts they show, and how their tips, clock and info panel behave. The fixture lays
 * the board out and hands each test the two panels. The tests then change state through posted
 * messages, the game's timer setters or the panel's own setters, and read the result back from the
 * sprites, texts and rectangles. Positions are in canvas coordinates unless a test maps them to
 * the view, so a comparison with a widget or a rendered image needs a conversion first.
 */
#include "fleetboard.h"

#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvtextsprite.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// Keeps the panels of players 1 and 2 at hand. Player 1 is the viewer, whose tips say "You", while
// player 2's tips use the name.
class PlayerPanelTest : public FleetBoardTest
{
protected:
    // The base fixture must build the source first. The layout then runs before any test reads a
    // position.
    void SetUp() override
    {
        FleetBoardTest::SetUp();
        mSource->performLayout();
        mAnn = mSource->getPlayerByPlayerID(1);
        mBob = mSource->getPlayerByPlayerID(2);
    }

    // Expected positions are worked out from the live size of the view, so the tests that use this
    // hold no fixed window size.
    QSize viewSize() const
    {
        const HVCanvasView* view = mContainer->getCanvasView();
        return QSize(view->width(), view->height());
    }
    // The panel's bar, counted in pixels of the colour.
    static int pixelsOf(const QImage& image, const QRect& area, QRgb colour)
    {
        // The match is exact, alpha included, so blended pixels at the edges of letters do not
        // count. QRect's bottom and right are the last rows and columns inside the area, hence the
        // inclusive loops.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    // Borrowed from mSource; the tests never delete these two.
    VXPlaymatPlayer* mAnn = nullptr;
    VXPlaymatPlayer* mBob = nullptr;
};

} // namespace

// In styles 0 and 2 the panels are packed against the right edge, each 130 wide. In style 1 each
// is centred in a slot of its own. For a view 905 wide the slot is (905 - 305) / 2 = 300, so a
// panel starts (300 - 130) / 2 = 85 pixels into it: Ann at right - 515, Bob at right - 215.
TEST_F(PlayerPanelTest, PanelsStandSideBySideAlongTheTopByStyle)
{
    const QSize view = viewSize();
    // The map's origin lies at (2000, 2000) on the canvas and the view is centred on it, so half
    // the view's size leads to its edges. The 9 pixels stay free at the right.
    const int right = 2000 + view.width() / 2 - 9;
    const int top = 2000 - view.height() / 2;
    const int slot = (view.width() - 305) / 2;
    struct Case {
        int style;
        QPoint ann;
        QPoint bob;
    };
    // The last player stands at the right.
    const Case cases[] = {{0, {right - 260, top}, {right - 130, top}},
                          {1, {right - 2 * slot + (slot - 130) / 2, top}, {right - slot + (slot - 130) / 2, top}},
                          {2, {right - 260, top}, {right - 130, top}}};
    // Both panels take the style before either position is read, and no layout is asked for in
    // between.
    for (const Case& entry : cases) {
        mAnn->setAvatarStyle(entry.style);
        mBob->setAvatarStyle(entry.style);
        EXPECT_EQ(mAnn->getPosition(), entry.ann) << entry.style;
        EXPECT_EQ(mBob->getPosition(), entry.bob) << entry.style;
    }
    // Off the galaxy map the view's own centre counts.
    mAnn->setAvatarStyle(0);
    mAnn->setOnGalaxyMap(false);
    // With the view's centre in place of 2000, the right edge becomes width / 2 + width / 2 - 9
    // and the top becomes 0. The 260 is the width of two panels, as in style 0.
    EXPECT_EQ(mAnn->getPosition(), QPoint(view.width() - 9 - 260, 0));
}

// Each part is checked by its offset from the panel's corner, so the test holds wherever the panel
// stands.
TEST_F(PlayerPanelTest, TheLayoutPlacesEveryPart)
{
    ASSERT_NE(mAnn->getAvatarButton(), nullptr);
    const QPoint origin = mAnn->getPosition();
    EXPECT_EQ(at(mAnn->getAvatarButton()), origin);
    // The avatar's button ID is the player's ID, which is what a toggle signal is later matched
    // by.
    EXPECT_EQ(mAnn->getAvatarButton()->buttonID(), 1);
    // Higher z values are drawn on top: the avatar at 114 lies below the checkmark at 150, and the
    // Edge marker at 200 lies above both.
    EXPECT_EQ(mAnn->getAvatarButton()->zValue(), 114);
    EXPECT_EQ(at(mAnn->getNameText()), origin + QPoint(10, 1));
    EXPECT_EQ(at(mAnn->getPowerText()), origin + QPoint(59, 48));
    EXPECT_EQ(at(mAnn->getDestinyText()), origin + QPoint(88, 48));
    EXPECT_EQ(at(mAnn->getEdgeMarker()), origin + QPoint(112, 7));
    EXPECT_EQ(mAnn->getEdgeMarker()->zValue(), 200);
    EXPECT_EQ(mAnn->getEdgeMarker()->pixmapName(), "avatar_edge");
    EXPECT_EQ(mAnn->getCheckmark()->zValue(), 150);
    EXPECT_FALSE(mAnn->getCheckmark()->isVisible());
    EXPECT_EQ(mAnn->getNameText()->text(), "Ann");
    // Before this message Ann wears the plain Edge marker. Afterwards her marker is gone, so the
    // getter returns null, and Bob's has the picture for his 2 tiebreakers. A marker pointer
    // fetched earlier must not be used past such a message.
    post(20001, IntIntMap{{1, 4}, {2, 2}});
    EXPECT_EQ(mAnn->getEdgeMarker(), nullptr);
    ASSERT_NE(mBob->getEdgeMarker(), nullptr);
    EXPECT_EQ(mBob->getEdgeMarker()->pixmapName(), "avatar_tiebreaker2");
    EXPECT_EQ(mBob->getInfoText(VXPlaymatPlayer::kEdgeIndex), "Bob has 2 tiebreakers, used to break the power play vote.");
    // The singular form for one tiebreaker, addressed to the viewer.
    post(20001, IntIntMap{{1, 1}});
    EXPECT_EQ(mAnn->getInfoText(VXPlaymatPlayer::kEdgeIndex), "You have 1 tiebreaker, used to break the power play vote.");
    mSource->setPlayerCommandsDone(1, true);
    EXPECT_TRUE(mAnn->getCheckmark()->isVisible());
    EXPECT_FALSE(mBob->getCheckmark()->isVisible());
}

// On the board the first seat's avatar wears the cavity open to the left,
// every other the plain one; a view of the style 2 gives its own. The
// cavities here differ in width, which the button takes.
TEST_F(PlayerPanelTest, PlayerOneOnTheBoardWearsTheLeftCavity)
{
    // The factory and Qt's pixmap cache must both be emptied before the new store is written, or a
    // cavity loaded earlier under the same name could be served with its old width.
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
    writePictureStore(mPictures->path() + "/odbs/cavities", {{"avatar_cavity", {{120, 70}, Qt::gray}},
                                                             {"left_avatar_cavity", {{126, 70}, Qt::gray}},
                                                             {"right_avatar_cavity", {{132, 70}, Qt::gray}}});
    // The fresh factory needs its stores registered before the first panel asks for a picture.
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cavities", HVPixmapFactory::kGeneralImage));
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("boardimages", HVPixmapFactory::kGeneralImage));
    // The width tells which picture was taken: 126 is the left cavity, 120 the plain one and 132
    // the one named by the panel. Player 1 gets the left cavity in style 0 only.
    const struct {
        int playerID;
        int style;
        int width;
    } cases[] = {{1, 0, 126}, {2, 0, 120}, {1, 1, 120}, {1, 2, 132}, {2, 2, 132}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "player " << each.playerID << ", style " << each.style);
        // A panel of the test's own, beside those of the source. ID, style and cavity name are set
        // before it is attached and laid out, and the test deletes it at the end of each round.
        auto* panel = new VXPlaymatPlayer(mSource.get(), "player!");
        panel->setPlayerID(each.playerID);
        panel->setAvatarStyle(each.style);
        // Set for every style, so that styles 0 and 1 show that they ignore the name.
        panel->setCavityPixmapName("right_avatar_cavity");
        panel->setContainer(mContainer.get());
        panel->attachToCanvas(mSource.get());
        panel->layoutAt(QPoint(0, 0));
        ASSERT_NE(panel->getAvatarButton(), nullptr);
        EXPECT_EQ(panel->getAvatarButton()->getWidth(), each.width);
        delete panel;
    }
}

// The tips of the Edge marker, the destiny and the power stand at their
// marks, on either side; any other index takes the base's places beside the
// panel. The floating panel rises 30 pixels from under the avatar.
TEST_F(PlayerPanelTest, TipRectanglesAnchorAtTheirMarks)
{
    // Gives Bob the Edge marker, which the first case needs as its anchor.
    post(20001, IntIntMap{{2, 1}});
    ASSERT_NE(mBob->getEdgeMarker(), nullptr);
    const QPoint panel = mBob->getPosition();
    // Canvas to view: the shift of the base's own right place.
    const QPoint shift = mBob->getRightLabelRect(0).topLeft() - (panel + QPoint(50, 0));
    // A null left rectangle means that the tip stands at the same place on either side. Only index
    // 0 differs: its left place starts 170 pixels before the panel and is 150 wide, so it ends 20
    // pixels short of it.
    const struct {
        int index;
        QRect right;
        QRect left;
    } cases[] = {
        {VXPlaymatPlayer::kEdgeIndex, {at(mBob->getEdgeMarker()) + QPoint(-120, 28), QSize(300, 50)}, {}},
        {VXPlaymatPlayer::kDestinyIndex, {at(mBob->getDestinyText()) + QPoint(-75, 17), QSize(300, 50)}, {}},
        {VXPlaymatPlayer::kPowerIndex, {at(mBob->getPowerText()) + QPoint(-55, 17), QSize(300, 50)}, {}},
        {0, {panel + QPoint(50, 0), QSize(250, 10)}, {panel - QPoint(170, 0), QSize(150, 10)}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.index);
        EXPECT_EQ(mBob->getRightLabelRect(each.index), each.right.translated(shift));
        EXPECT_EQ(mBob->getLeftLabelRect(each.index), (each.left.isNull() ? each.right : each.left).translated(shift));
    }
    QPoint start, end;
    const QSize size(110, 130);
    mBob->getInfoPanelPosition(start, end, size);
    const HVCanvasItem* avatar = mBob->getAvatarButton();
    // A button's right and bottom are one past its last pixels.
    const QSize button(avatar->getRight() - avatar->getX(), avatar->getBottom() - avatar->getY());
    // The panel is centred under the button by half its width of 110, and starts one panel height
    // of 130 below the button's lower edge.
    EXPECT_EQ(start, at(avatar) + QPoint(button.width() / 2 - 55, button.height() + 130));
    EXPECT_EQ(end, start - QPoint(0, 30));
}

TEST_F(PlayerPanelTest, AttributesFillTheLabelsAndTheToolTips)
{
    // Message 103 carries the player, the property's key and its value; the label follows without
    // a new layout.
    post(103, 2, VXPlaymatPlayer::kPowerKey, 3);
    post(103, 2, VXPlaymatPlayer::kDestinyKey, 7);
    post(103, 1, VXPlaymatPlayer::kPowerKey, 1);
    // A key the panel does not know is dropped rather than stored.
    post(103, 2, 12345, 9);
    EXPECT_EQ(mBob->getPowerText()->text(), "3");
    EXPECT_EQ(mBob->getDestinyText()->text(), "7");
    EXPECT_FALSE(mBob->hasProperty(12345));
    EXPECT_EQ(mBob->getInfoText(VXPlaymatPlayer::kPowerIndex), "Bob has won 3 power plays.");
    EXPECT_EQ(mBob->getInfoText(VXPlaymatPlayer::kDestinyIndex), "Bob leads by 7 destiny.");
    EXPECT_EQ(mAnn->getInfoText(VXPlaymatPlayer::kPowerIndex), "You have won 1 power play.");
    EXPECT_EQ(mAnn->getInfoText(VXPlaymatPlayer::kEdgeIndex),
              "You have the edge, which means that you play cards first and that your fleets fire first if "
              "leadership is tied in a battle.");
}

// The match posts where a player's destiny stands against the leader, never
// the destiny itself (3 for a viewer with 5 against 2): the star shows that
// number, and its tip says what it is, for either side.
TEST_F(PlayerPanelTest, TheDestinyTipTellsTheLeadOrGapTheStarShows)
{
    // The star keeps the sign while the tip turns it into a word and shows the bare amount: -3
    // reads "trail by 3". Zero has a sentence of its own, since there is neither lead nor gap.
    const struct
    {
        int playerID;
        int standing;
        const char* star;
        const char* tip;
    } cases[] = {
        {1, 3, "3", "You lead by 3 destiny."},
        {1, -3, "-3", "You trail by 3 destiny."},
        {1, 0, "0", "Nobody has more destiny than you."},
        {2, 1, "1", "Bob leads by 1 destiny."},
        {2, -12, "-12", "Bob trails by 12 destiny."},
        {2, 0, "0", "Nobody has more destiny than Bob."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.tip);
        // The rows run on the same two panels, so each value must replace the one before it.
        post(103, each.playerID, VXPlaymatPlayer::kDestinyKey, each.standing);
        VXPlaymatPlayer* panel = each.playerID == 1 ? mAnn : mBob;
        EXPECT_EQ(panel->getDestinyText()->text(), each.star);
        EXPECT_EQ(panel->getInfoText(VXPlaymatPlayer::kDestinyIndex), each.tip);
    }
}

TEST_F(PlayerPanelTest, ClockTextsReadMinutesAndSecondsWithHoursFromAnHourOn)
{
    // Negative times read as zero. From 3600 on an hour figure without a leading zero comes first:
    // 3725 = 1 * 3600 + 2 * 60 + 5 gives "1:02:05".
    const std::pair<int, const char*> cases[] = {{0, "00:00"},  {-4, "00:00"},    {59, "00:59"},
                                                 {75, "01:15"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(VXPlaymatPlayer::formatTime(seconds), text) << seconds;
}

TEST_F(PlayerPanelTest, TheClockShowsTheTimeLeftRedAtTheEndAndYieldsToTheGamesText)
{
    mGame->setClassicTimer(60);
    mGame->setPlayerExtraTime(30);
    // The number given here is what the bar shows as time left: 125 seconds read "02:05", followed
    // by the 30 seconds of extra time.
    mGame->setElapsedTime(1, 125);
    mGame->setExtraTimeLeft(1, 30);
    mGame->setElapsedTime(2, 0);
    mGame->setExtraTimeLeft(2, 0);
    HVTextEngine* engine = HVTextEngine::instance();
    // The bar is as wide as its text plus 20 pixels. The clock is written at size 12 and the
    // game's text at size 10, so the width alone tells which of them the bar holds.
    auto barWidth = [engine](const QString& text, int size) {
        return engine->boundingRect(text, size, 2, 68, QRect(0, 0, 1000, 14)).width() + 20;
    };
    struct Case {
        VXPlaymatPlayer* player;
        QString text;
        QRgb colour;
    };
    const Case cases[] = {{mAnn, "02:05 / 00:30", QColor(Qt::white).rgb()},
                          {mBob, "00:00 / 00:00", QColor(Qt::red).rgb()}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text.toStdString());
        entry.player->handlePlayerTimeBar();
        HVPixmapSprite* bar = entry.player->getTimeBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(at(bar), entry.player->getPosition() + QPoint(0, 65));
        EXPECT_EQ(bar->getWidth(), barWidth(entry.text, 12));
        const QImage image = renderView();
        // The bar's canvas position less the view's origin gives its place in the rendered image.
        const QRect area(at(bar) - viewOrigin(), QSize(bar->getWidth(), 14));
        // A handful of pixels is enough, as only the solid parts of the letters have the exact
        // colour.
        EXPECT_GT(pixelsOf(image, area, entry.colour), 5);
    }
    EXPECT_EQ(mAnn->getTimeLeft(), 125);
    EXPECT_EQ(mAnn->getReserveTimeLeft(), 30);
    // The game's own text holds the bar until it is cleared.
    mSource->playerTimeBarText(1, "Waiting");
    EXPECT_EQ(mAnn->getTimeBar()->getWidth(), barWidth("Waiting", 10));
    mAnn->handlePlayerTimeBar();
    EXPECT_EQ(mAnn->getTimeBar()->getWidth(), barWidth("Waiting", 10));
}

TEST_F(PlayerPanelTest, APlayersOwnNameIsTextOnThePanelInToolTipsAndInASystemsToolTip)
{
    const QString name = "<b>Eve</b> & \"co\"";
    post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, name.toStdString(), "human");
    VXPlaymatPlayer* eve = mSource->getPlayerByPlayerID(2);
    // The stored name stays as typed; brackets are escaped only where the name is put into a text
    // for display.
    EXPECT_EQ(eve->getDisplayName(), name);
    // The text engine shows the brackets as they stand, and reads no other
    // entity: the "&" and the quotes stay as typed.
    const QString shown = "&lt;b&gt;Eve&lt;/b&gt; & \"co\"";
    EXPECT_EQ(eve->getNameText()->text(), shown);
    post(103, 2, VXPlaymatPlayer::kDestinyKey, 7);
    post(103, 2, VXPlaymatPlayer::kPowerKey, 3);
    post(20001, IntIntMap{{1, 4}, {2, 2}});
    VXPlaymatNode* node = system(5, 0, 0);
    // Makes player 2 the controller of system 5, so that the system's tip names that player.
    post(20023, 5, 2);
    const struct
    {
        const char* tip;
        QString text;
        QString line;
    } tips[] = {
        {"edge", eve->getInfoText(VXPlaymatPlayer::kEdgeIndex),
         shown + " has 2 tiebreakers, used to break the power play vote."},
        {"power", eve->getInfoText(VXPlaymatPlayer::kPowerIndex), shown + " has won 3 power plays."},
        {"destiny", eve->getInfoText(VXPlaymatPlayer::kDestinyIndex), shown + " leads by 7 destiny."},
        {"system", node->getInfoText(0), "\nController: " + shown + "<br>"},
    };
    // The lines are looked for inside the tips because the system's tip holds more than the
    // controller.
    for (const auto& each : tips)
        EXPECT_TRUE(each.text.contains(each.line)) << each.tip << ": " << each.text.toStdString();
    // A marker in the name stays text beside the numbers.
    post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, "Eve %1", "human");
    post(103, 2, VXPlaymatPlayer::kPowerKey, 3);
    // Filling the sentence in with chained QString::arg calls would break here: once the name is
    // in, the next call replaces the lowest marker, which is the name's own, and gives "Eve 3 has
    // won". The destiny of 7 was posted before the renaming and still stands.
    EXPECT_EQ(eve->getInfoText(VXPlaymatPlayer::kPowerIndex), "Eve %1 has won 3 power plays.");
    EXPECT_EQ(eve->getInfoText(VXPlaymatPlayer::kDestinyIndex), "Eve %1 leads by 7 destiny.");
    post(103, 2, VXPlaymatPlayer::kDestinyKey, -2);
    EXPECT_EQ(eve->getInfoText(VXPlaymatPlayer::kDestinyIndex), "Eve %1 trails by 2 destiny.");
}

// A name too wide for the room left of the Edge marker (the box of 110 less
// twice the 8 pixels under the marker) is written smaller, at the largest
// size at which it fits, and no smaller than 7 points.
TEST_F(PlayerPanelTest, ALongNameShrinksToClearTheEdgeMarker)
{
    // The name's box starts at 10 and runs to 120, while the marker starts at 112. That is 8
    // pixels of overlap, taken off both sides: 110 - 2 * 8 = 94.
    constexpr int kRoom = 94;
    // Measures the sprite's text in its own font at a chosen size, in an area wide enough that the
    // room on the panel does not limit the result.
    const auto width = [](const HVTextSprite* text, int size) {
        return HVTextEngine::instance()
            ->boundingRect(text->text(), size, text->fontId(), 68, QRect(0, 0, 1000, 100))
            .width();
    };
    const struct {
        const char* name;
        bool shrinks;
    } cases[] = {{"Ann", false}, {"Commander Vexhall", true}, {"Grand Admiral Commander of the Vexhall", true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, each.name, "human");
        const HVTextSprite* name = mSource->getPlayerByPlayerID(2)->getNameText();
        ASSERT_EQ(name->text(), each.name);
        // Confirms with the font in use that the name is as wide or narrow as its row says, so the
        // checks below test the intended case.
        EXPECT_EQ(width(name, 12) > kRoom, each.shrinks);
        if (!each.shrinks) {
            EXPECT_EQ(name->pointSize(), 12);
        } else if (name->pointSize() > 7) {
            // At a size of 9, say, the name must fit at 9 and be too wide at 10, which proves the
            // largest fitting size was chosen. At 7 points no fit is checked, because the lower
            // limit holds even for a name that is still too wide.
            EXPECT_LT(name->pointSize(), 12);
            EXPECT_LE(width(name, name->pointSize()), kRoom);
            EXPECT_GT(width(name, name->pointSize() + 1), kRoom);
        }
    }
    // The longest name stops at 7 points.
    EXPECT_EQ(mSource->getPlayerByPlayerID(2)->getNameText()->pointSize(), 7);
}

TEST_F(PlayerPanelTest, TheAvatarOpensTheInfoPanelWhichAClickCloses)
{
    // Posted before the panel exists, so on opening it must pick up values the player already
    // holds.
    post(103, 2, 757, 5);
    post(103, 2, 24004, 3);
    const int element = mBob->getElementID();
    // The button ID must match too: button 1 of Bob's element opens nothing, as his avatar is
    // button 2.
    emit mContainer->buttonToggled(element, 1, true);
    EXPECT_EQ(mBob->getInfoPanel(), nullptr);
    emit mContainer->buttonToggled(element, 2, true);
    VXPlayerInfoPanel* panel = mBob->getInfoPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // As a child of the view, the panel has its geometry in view coordinates, so canvas positions
    // are mapped before they are compared.
    EXPECT_EQ(panel->parentWidget(), mContainer->getCanvasView());
    EXPECT_EQ(panel->size(), QSize(110, 130));
    const QPoint button = at(mBob->getAvatarButton());
    // Under the portrait; where it would cover the zoom buttons at the map's
    // right edge, moved left of them and no further.
    HVCanvasView* view = mContainer->getCanvasView();
    const QPoint under = view->mapFromScene(button + QPoint(10, 65));
    EXPECT_EQ(panel->y(), under.y());
    ASSERT_NE(mSource->getSummary(), nullptr);
    // Records whether the panel, left straight under the portrait, would overlap a zoom button.
    // Without such an overlap the shift to the left would go untested, which the assertion after
    // the loop rules out.
    bool covered = false;
    for (const int id : {VXPlaymatSummary::kZoomInButton, VXPlaymatSummary::kZoomOutButton,
                         VXPlaymatSummary::kZoomResetButton}) {
        const QRect zoom = view->mapFromScene(QRectF(mSource->getSummary()->getZoomButton(id)->getRect())).boundingRect();
        EXPECT_FALSE(panel->geometry().intersects(zoom));
        covered = covered || QRect(under, panel->size()).intersects(zoom);
    }
    ASSERT_TRUE(covered) << "under the portrait the panel would cover a zoom button";
    // The loop shows only that the panel is clear of the buttons; the exact position shows that it
    // moved no further than needed.
    EXPECT_EQ(panel->x(), 661) << "left of the zoom buttons, from " << under.x();
    EXPECT_EQ(panel->valueText(757), "5");
    EXPECT_EQ(panel->valueText(24004), "3");
    // An open panel follows its own player's values, and Ann's 9 for the same key must not reach
    // Bob's panel.
    post(103, 2, 24004, 4);
    post(103, 1, 24004, 9);
    EXPECT_EQ(panel->valueText(24004), "4");
    // A click on the panel closes it and lets the avatar go.
    const QPointF inside(20, 20);
    // A click is a press and a release at the same point, both delivered directly to the panel.
    QMouseEvent press(QEvent::MouseButtonPress, inside, panel->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, panel->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    QCoreApplication::sendEvent(panel, &release);
    EXPECT_EQ(mBob->getInfoPanel(), nullptr);
    EXPECT_FALSE(mBob->getAvatarButton()->isToggled());
    // No event loop runs here to carry out a pending deleteLater, so deferred deletions are
    // flushed by hand before the fixture is torn down. The panel pointer must not be used after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
