/*
 * Checks how HVStyle paints and sets up widgets, using pictures of one flat colour each, so that a
 * single pixel tells which picture was laid where. The fixture writes the pictures into two
 * stores, registers them with HVPixmapFactory and then builds the style. Drawing tests paint on a
 * transparent image and read pixels at the edges of the expected areas; other tests hand widgets,
 * rows or panels to the style and read back palettes, texts and layouts. The factory, pixmap
 * cache, text engine and main window pointer outlive a single test, so they are cleaned up
 * explicitly.
 */
#include "common/account/account.h"
#include "common/all/datadirectory.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvuserlistview.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvframebox.h"
#include "testsupport/messagecapture.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testmainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <map>
#include <memory>
#include <string>

namespace {

// Two pictures that a test has to tell apart need different colours. Some colours are shared:
// kMiddle serves both the button middle and the scroll bar track, and kBoxEdge the corners, sides
// and bottom of the box. All are opaque, so a pixel with alpha 0 was not painted.
const QColor kButtonLeft(200, 0, 0), kMiddle(0, 200, 0), kButtonRight(0, 0, 200), kOff(10, 10, 10), kOn(20, 120, 20),
    kInactive(90, 90, 90), kArrow(250, 250, 0), kGeneralOff(0, 250, 250), kUp(255, 0, 128), kDown(128, 0, 255),
    kUpPressed(128, 255, 0), kJunctionLeft(255, 128, 0), kJunctionRight(0, 128, 255), kBoxTop(40, 40, 160),
    kRowFill(160, 40, 40), kHighlight(240, 240, 240), kHighlightEnd(60, 0, 60), kBoxFill(0, 90, 0),
    kBoxEdge(90, 60, 30), kBronze(140, 90, 40), kGold(250, 200, 0), kStaff(0, 0, 90),
    kDeckBuilder(0, 90, 90), kParchmentTone(235, 225, 190), kSilver(190, 190, 200), kVolunteer(0, 120, 0);

// The sizes count as much as the colours, since the expected coordinates follow from them. A right
// end 5 wide on a button 100 wide starts at x = 95, for example, so resizing a picture moves the
// pixels that the tests read.
std::map<std::string, SolidPicture> skinPictures()
{
    return {
        {"dd_button_left", {{5, 24}, kButtonLeft}},
        {"dd_button_middle", {{2, 24}, kMiddle}},
        {"dd_button_right", {{5, 24}, kButtonRight}},
        {"checkbox_off", {{14, 14}, kOff}},
        {"checkbox_on", {{14, 14}, kOn}},
        {"checkbox_inactive", {{14, 14}, kInactive}},
        {"dd_arrow_down", {{12, 12}, kArrow}},
        {"scrollbar_up", {{8, 12}, kUp}},
        {"scrollbar_down", {{8, 12}, kDown}},
        {"scrollbar_up_down", {{8, 12}, kUpPressed}},
        {"scrollbar_middle", {{16, 4}, kMiddle}},
        {"box_top", {{2, 3}, kBoxTop}},
        {"hdr_top", {{2, 10}, kBoxTop}},
        {"parchment", {{5, 5}, kParchmentTone}},
        {"box_ul", {{2, 2}, kBoxEdge}},
        {"box_ur", {{2, 2}, kBoxEdge}},
        {"box_ll", {{2, 2}, kBoxEdge}},
        {"box_lr", {{2, 2}, kBoxEdge}},
        {"box_left", {{2, 2}, kBoxEdge}},
        {"box_right", {{2, 2}, kBoxEdge}},
        {"box_bottom", {{2, 2}, kBoxEdge}},
        {"box_tjunction_left", {{6, 9}, kJunctionLeft}},
        {"box_tjunction_right", {{7, 9}, kJunctionRight}},
        {"dd_fill", {{2, 2}, kRowFill}},
        {"dd_highlight", {{1, 16}, kHighlight}},
        {"dd_highlight_end", {{4, 16}, kHighlightEnd}},
    };
}

// GoogleTest builds a new fixture object for each test, so each one gets its own directory, stores
// and style. Process-wide state is not renewed that way and has to be cleared in TearDown.
class StyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Widgets and pixmaps need a QApplication, so this comes before anything else.
        testApplication();
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
        // Both stores are written before they are registered below, so that the factory has
        // something to open.
        writePictureStore(mData.path() + "/odbs/_Generic", skinPictures());
        // checkbox_off is in this store too, in another colour than in _Generic, so a test can see
        // which of the two stores a picture came from.
        writePictureStore(mData.path() + "/odbs/demoimages",
                          {{"checkbox_off", {{14, 14}, kGeneralOff}},
                           {"boxfill", {{3, 3}, kBoxFill}},
                           {"playerlist_icon_bronze", {{6, 6}, kBronze}},
                           {"playerlist_icon_gold", {{6, 6}, kGold}},
                           {"playerlist_icon_staff", {{6, 6}, kStaff}},
                           {"playerlist_icon_deckbuilder", {{6, 6}, kDeckBuilder}},
                           {"playerlist_icon_silver", {{6, 6}, kSilver}},
                           {"playerlist_icon_volunteer", {{6, 6}, kVolunteer}}});
        // A failed ASSERT ends SetUp, and GoogleTest then skips the test body, so no test runs
        // with a null mStyle.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
        mStyle = std::make_unique<HVStyle>();
    }

    void TearDown() override
    {
        // The style goes first, so that it does not outlive the factory its pictures come from.
        mStyle.reset();
        HVPixmapFactory::deleteInstance();
        // QPixmapCache is shared by the whole process; pixmaps left in it could turn up in the
        // next test, which writes its stores again.
        QPixmapCache::clear();
    }

    // A new QImage holds undefined pixels, so it is the fill that makes alpha 0 mean "not
    // painted".
    static QImage canvas(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    TemporaryDataDirectory mData;
    std::unique_ptr<HVStyle> mStyle;
};

TEST_F(StyleTest, TheStyleConstructedLastIsTheCurrentOne)
{
    EXPECT_EQ(HVStyle::instance(), mStyle.get());
    auto gameStyle = std::make_unique<HVStyle>();
    EXPECT_EQ(HVStyle::instance(), gameStyle.get());
    // Destroying the newest style sets the current one to null and does not fall back to the
    // earlier one: mStyle is still alive here but is no longer returned by instance().
    gameStyle.reset();
    EXPECT_EQ(HVStyle::instance(), nullptr);
}

TEST_F(StyleTest, ADropDownButtonPutsItsCheckBoxAndArrowBeforeTheRightEnd)
{
    // The states 0, 1 and 2 pick the off, on and inactive pictures. The last row passes state 2
    // without a check box, so the button's middle has to show where the box would be.
    const struct {
        bool withCheckBox;
        int state;
        QColor atCheckBox;
    } cases[] = {
        {true, 0, kOff}, {true, 1, kOn}, {true, 2, kInactive}, {false, 2, kMiddle},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        QImage image = canvas(100, 24);
        {
            // The inner block ends the painter, and with it the drawing, before the image is read.
            QPainter painter(&image);
            mStyle->drawDropDownButton(painter, QSize(100, 24), each.withCheckBox, each.state, nullptr);
        }
        // The right end begins at 100 - 5 = 95. The arrow, 12 wide, covers x = 82 to 93 and leaves
        // one middle column before it; the check box, 14 wide, covers 64 to 77 and leaves four, 78
        // to 81, up to the arrow. Both are read in opposite corners, so a shift by one pixel shows
        // up.
        EXPECT_EQ(image.pixelColor(2, 2), kButtonLeft);
        EXPECT_EQ(image.pixelColor(63, 4), kMiddle);
        EXPECT_EQ(image.pixelColor(64, 4), each.atCheckBox);
        EXPECT_EQ(image.pixelColor(77, 17), each.atCheckBox);
        EXPECT_EQ(image.pixelColor(81, 4), kMiddle);
        EXPECT_EQ(image.pixelColor(82, 4), kArrow);
        EXPECT_EQ(image.pixelColor(93, 15), kArrow);
        EXPECT_EQ(image.pixelColor(94, 4), kMiddle);
        EXPECT_EQ(image.pixelColor(95, 4), kButtonRight);
        EXPECT_EQ(image.pixelColor(99, 23), kButtonRight);
    }
}

TEST_F(StyleTest, ACheckedBoxTakesTheSkinPictureAndAnUncheckedOneTheGeneralPicture)
{
    QCheckBox box;
    // The widget is 22 wide on a canvas of 30, so x = 22 is the first column outside it and must
    // stay unpainted.
    box.resize(22, 24);
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        box.setChecked(checked);
        QImage image = canvas(30, 24);
        {
            QPainter painter(&image);
            mStyle->drawCheckBox(painter, &box);
        }
        EXPECT_EQ(image.pixelColor(1, 1), kButtonLeft);
        EXPECT_EQ(image.pixelColor(18, 1), kButtonRight);
        // The mark covers (3, 4) to (16, 17) and so overlaps the last two columns of the left end,
        // 3 and 4; it has to be drawn after the button parts. Unchecked gives kGeneralOff although
        // the skin store has a checkbox_off of its own, which is the one the drop-down button
        // uses.
        EXPECT_EQ(image.pixelColor(3, 4), checked ? kOn : kGeneralOff);
        EXPECT_EQ(image.pixelColor(16, 17), checked ? kOn : kGeneralOff);
        EXPECT_EQ(image.pixelColor(10, 20), kMiddle);
        EXPECT_EQ(image.pixelColor(22, 1).alpha(), 0);
    }
}

TEST_F(StyleTest, ScrollArrowsMirrorAndTurnTheUpAndDownPictures)
{
    // Directions 0 and 1 take the up and down pictures as they are; 2 and 3 take the same ones
    // turned, so 8 by 12 becomes 12 by 8. Direction 4 stands for no arrow: its default QSize is
    // invalid, and nothing may be painted.
    const struct {
        int direction;
        bool pressed;
        QColor colour;
        QSize size;
    } cases[] = {
        {0, false, kUp, {8, 12}}, {1, false, kDown, {8, 12}}, {0, true, kUpPressed, {8, 12}},
        {2, false, kUp, {12, 8}}, {3, false, kDown, {12, 8}}, {2, true, kUpPressed, {12, 8}},
        {4, false, QColor(), {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.direction);
        QImage image = canvas(40, 40);
        {
            QPainter painter(&image);
            mStyle->drawScrollBarArrow(painter, QPoint(5, 6), each.direction, each.pressed);
        }
        // Uniting a null rectangle with another gives the other one, so ink grows into the
        // bounding box of the painted pixels and stays QRect() if there are none. Comparing it
        // checks position and size at once.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() != 0) {
                    ink |= QRect(x, y, 1, 1);
                    EXPECT_EQ(image.pixelColor(x, y), each.colour);
                }
        EXPECT_EQ(ink, each.size.isValid() ? QRect(QPoint(5, 6), each.size) : QRect());
    }
}

TEST_F(StyleTest, JunctionsDivideStackedWidgetsThatAreCloseEnough)
{
    HVFrameBox box(nullptr, "box", "box");
    box.resize(120, 400);
    box.setContentMargins(0, 0, 4, 0);
    // These widgets are declared after the box, so they are destroyed first and leave its child
    // list. The other way round, the box would delete objects that live on the stack.
    QWidget upper(&box), lower(&box), far(&box);
    upper.setGeometry(0, 1, 120, 49);   // bottom 49
    lower.setGeometry(0, 70, 120, 30);  // top 70: divider at y = 54
    far.setGeometry(0, 351, 120, 30);   // 251 below the lower one's bottom
    box.addJunction(&upper, &lower);
    box.addJunction(&lower, &far);
    // The junction is added while this widget is alive and stays in the box after it is deleted.
    // Drawing then meets a pair with one half gone, and has to report it and still draw the valid
    // pair.
    auto gone = std::make_unique<QWidget>(&box);
    box.addJunction(gone.get(), &lower);
    gone.reset();

    for (const bool draw : {false, true}) {
        SCOPED_TRACE(draw);
        box.setDrawJunctions(draw);
        QImage image = canvas(120, 400);
        MessageCapture messages;
        {
            QPainter painter(&image);
            mStyle->drawTJunction(painter, &box);
        }
        // The frame's own edges.
        EXPECT_EQ(image.pixelColor(60, 0), kBoxTop);
        EXPECT_EQ(image.pixelColor(0, 200), kBoxEdge);
        // The junction pictures are 9 high and show at y = 51 and y = 59, so they span exactly
        // these rows. The left one is 6 wide and ends at x = 5; the right one is 7 wide and starts
        // at 120 - 7 = 113. The divider, 3 high, fills rows 59 to 61 between them.
        EXPECT_EQ(image.pixelColor(0, 51), draw ? kJunctionLeft : kBoxEdge);
        EXPECT_EQ(image.pixelColor(5, 59), draw ? kJunctionLeft : QColor(Qt::transparent));
        EXPECT_EQ(image.pixelColor(113, 51), draw ? kJunctionRight : QColor(Qt::transparent));
        EXPECT_EQ(image.pixelColor(60, 59), draw ? kBoxTop : QColor(Qt::transparent));
        EXPECT_EQ(image.pixelColor(60, 61), draw ? kBoxTop : QColor(Qt::transparent));
        EXPECT_EQ(image.pixelColor(60, 62).alpha(), 0);
        // Nothing between the pair 251 pixels apart.
        for (int y = 100; y < 351; ++y)
            ASSERT_EQ(image.pixelColor(60, y).alpha(), 0) << y;
        // The broken pair matters only while junctions are drawn, so with drawing off the message
        // must be absent.
        EXPECT_EQ(messages.contains("Got Null widget"), draw);
    }
}

TEST_F(StyleTest, AFrameBoxFillsTheAreaInsideItsMargins)
{
    HVFrameBox box(nullptr, "box", "box");
    box.resize(60, 50);
    box.setContentMargins(4, 6, 0, 0);
    // With no fill picture loaded, the call must leave the canvas untouched.
    QImage empty = canvas(60, 50);
    {
        QPainter painter(&empty);
        mStyle->drawFrameBoxBackground(painter, &box);
    }
    EXPECT_EQ(empty, canvas(60, 50));
    ASSERT_TRUE(box.loadPixmap("boxfill", HVPixmapFactory::kGeneralImage));
    // Both flag values have to fill the same area here.
    for (const int flags : {0, 2}) {
        SCOPED_TRACE(flags);
        box.setFillFlags(flags);
        QImage image = canvas(60, 50);
        {
            QPainter painter(&image);
            mStyle->drawFrameBoxBackground(painter, &box);
        }
        // From (9, 11), 46 wide and 44 high.
        EXPECT_EQ(image.pixelColor(9, 11), kBoxFill);
        // The fill starts 5 pixels inside the margins, at 4 + 5 = 9 and 6 + 5 = 11. Its last
        // column is 9 + 46 - 1 = 54. Downwards, 11 + 44 passes the 50 rows of the image, so row 49
        // is the last one that can be read.
        EXPECT_EQ(image.pixelColor(54, 49), kBoxFill);
        EXPECT_EQ(image.pixelColor(8, 11).alpha(), 0);
        EXPECT_EQ(image.pixelColor(9, 10).alpha(), 0);
        EXPECT_EQ(image.pixelColor(55, 20).alpha(), 0);
    }
}

TEST_F(StyleTest, AHighlightedMenuRowLeavesRoomForTheArrow)
{
    QWidget row;
    row.resize(100, 16);
    // Without arrow space the end picture closes the highlight near the right edge, where x = 98
    // hits it. With arrow space it already lies at x = 76, and the plain row fill shows again at
    // 85 and 98, where the arrow goes.
    const struct {
        bool highlighted;
        bool arrowSpace;
        QColor at10, at76, at85, at98;
    } cases[] = {
        {false, false, kRowFill, kRowFill, kRowFill, kRowFill},
        {true, true, kHighlight, kHighlightEnd, kRowFill, kRowFill},
        {true, false, kHighlight, kHighlight, kHighlight, kHighlightEnd},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arrowSpace);
        QImage image = canvas(100, 16);
        {
            QPainter painter(&image);
            mStyle->drawDropDownFill(painter, &row, each.highlighted, each.arrowSpace);
        }
        EXPECT_EQ(image.pixelColor(10, 5), each.at10);
        EXPECT_EQ(image.pixelColor(76, 5), each.at76);
        EXPECT_EQ(image.pixelColor(85, 5), each.at85);
        EXPECT_EQ(image.pixelColor(98, 5), each.at98);
    }
}

TEST_F(StyleTest, PalettesTakeTheSkinColoursInEveryGroup)
{
    QWidget widget;
    mStyle->applyPalette(&widget);
    // Qt keeps separate colours for these three groups. A role set in one of them alone would
    // change its look when the window loses focus or the widget is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(group);
        const QPalette& palette = widget.palette();
        EXPECT_EQ(palette.color(group, QPalette::Button), QColor("#949C7B"));
        EXPECT_EQ(palette.color(group, QPalette::Light), QColor("#C0C5B2"));
        EXPECT_EQ(palette.color(group, QPalette::Dark), QColor("#707955"));
        EXPECT_EQ(palette.color(group, QPalette::Highlight), QColor("#BBA47A"));
        EXPECT_EQ(palette.color(group, QPalette::HighlightedText), QColor(Qt::black));
    }
    // The application, not the style, holds the palette for a class name. It is saved here and put
    // back at the end, or the colours set by polish() would stay for later tests.
    const QPalette before = QApplication::palette("HVTipLabel");
    mStyle->polish(qApp);
    const QPalette tips = QApplication::palette("HVTipLabel");
    EXPECT_EQ(tips.color(QPalette::Inactive, QPalette::Light), QColor(96, 96, 96));
    EXPECT_EQ(tips.color(QPalette::Active, QPalette::Button), QColor(Qt::white));
    EXPECT_EQ(tips.color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
    QApplication::setPalette(before, "HVTipLabel");
}

TEST_F(StyleTest, ScrollBarsGetTheSkinTrackTheHorizontalOneTurned)
{
    QScrollArea view;
    mStyle->drawScrollBarTrack(&view);
    // The track is the texture of the bar's Window brush, and Qt fills a widget's background with
    // that brush only if autoFillBackground is on, hence the last check. The picture of 16 by 4
    // suits the vertical bar; turned, it measures 4 by 16.
    const QPixmap vertical = view.verticalScrollBar()->palette().brush(QPalette::Window).texture();
    const QPixmap horizontal = view.horizontalScrollBar()->palette().brush(QPalette::Window).texture();
    EXPECT_EQ(vertical.size(), QSize(16, 4));
    EXPECT_EQ(horizontal.size(), QSize(4, 16));
    EXPECT_EQ(vertical.toImage().pixelColor(0, 0), kMiddle);
    EXPECT_TRUE(view.verticalScrollBar()->autoFillBackground());
}

// Staff and volunteers by their groups first, then the deck builder's
// status, then the overall rating's band.
TEST_F(StyleTest, PlayerIconsFollowRoleStatusAndRatingBands)
{
    TestMainWindow window(nullptr, "main", false);
    // The ratings sit on both sides of the limits: 1749 is still bronze and 1750 silver, 1899
    // still silver and 1900 gold. A rating of 1950 alone would give gold, but status 6 overrides
    // it, and the groups listed here override both. Halvern leads to the same icon as Staff.
    const struct {
        const char* group;
        int status;
        int rating;
        QColor icon;
    } cases[] = {
        {nullptr, 2, 1749, kBronze},     {nullptr, 2, 1750, kSilver},   {nullptr, 2, 1899, kSilver},
        {nullptr, 2, 1900, kGold},       {nullptr, 6, 1950, kDeckBuilder}, {"Volunteer", 6, 1950, kVolunteer},
        {"Staff", 6, 1950, kStaff},      {"Halvern", 2, 1700, kStaff},
    };
    // Each case gets an account of its own, 401 to 408, so that no group or rating carries over
    // from the case before. TearDown does not clear the registry, so tests should not share IDs
    // without need.
    int accountID = 400;
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << (each.group ? each.group : "no group") << " " << each.status << " "
                                        << each.rating);
        Account* account = AccountRegistry::instance()->findOrCreate(++accountID);
        if (each.group) {
            ValueData groups;
            groups.ensureStringList();
            groups.getValueAsStringList().push_back(each.group);
            account->setProperty(Account::kGroupNamesKey, groups);
        }
        account->setStatus(each.status);
        ValueData rating;
        rating.setInteger(each.rating);
        // The rating bands are read from property 4040.
        account->getPropertySet().setProperty(4040, rating);
        EXPECT_EQ(window.playerListIcon(accountID).toImage().pixelColor(0, 0), each.icon);
    }
}

TEST_F(StyleTest, UserRowsTakeTheAccountsNameIconAndStatusColour)
{
    TestMainWindow window(nullptr, "main", false);
    // The pointer is global but the window is local, so it has to be cleared before the test
    // returns. The checks in this test are all EXPECT, which carries on after a failure, so the
    // reset at the end is reached.
    sMainWindow = &window;
    const struct {
        int status;
        QColor colour;
    } cases[] = {
        {2, Qt::black}, {3, Qt::gray}, {4, QColor("#3D7526")}, {5, Qt::red}, {6, Qt::red},
        {7, Qt::red},   {8, Qt::blue}, {9, Qt::magenta},
    };
    HVUserListView list;
    list.setColumnCount(2);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        // The ID is 100 plus the status, so the checks after the loop can pick an account by its
        // status, such as 106 for status 6.
        Account* account = AccountRegistry::instance()->findOrCreate(100 + each.status);
        account->setName("pilot" + std::to_string(each.status));
        account->setStatus(each.status);
        HVListViewItem item(&list);
        mStyle->fillUserListItem(&item, 100 + each.status, &list);
        // While status icons are shown, column 0 holds the icon and column 1 the name.
        EXPECT_EQ(item.text(1), QString::fromStdString("pilot" + std::to_string(each.status)));
        EXPECT_EQ(item.textColor(), each.colour);
        EXPECT_EQ(item.foreground(1).color(), each.colour);
        EXPECT_EQ(item.backgroundColor(), QColor(Qt::white));
        EXPECT_FALSE(item.icon(0).isNull());
    }
    // The icon by status and rating.
    EXPECT_EQ(window.playerListIcon(106).toImage().pixelColor(0, 0), kDeckBuilder);
    // This account is given a rating and no status, and the rating alone leads to gold. Account
    // 102 has status 2 and no rating, and falls into the lowest band.
    Account* rated = AccountRegistry::instance()->findOrCreate(300);
    ValueData rating;
    rating.setInteger(1950);
    rated->getPropertySet().setProperty(4040, rating);
    EXPECT_EQ(window.playerListIcon(300).toImage().pixelColor(0, 0), kGold);
    EXPECT_EQ(window.playerListIcon(102).toImage().pixelColor(0, 0), kBronze);
    // This relies on 999 never being created, here or in another test of the same process.
    EXPECT_TRUE(window.playerListIcon(999).isNull());

    // Unknown: black, without icon or name; without status colours, black.
    HVListViewItem unknown(&list);
    mStyle->fillUserListItem(&unknown, 999, &list);
    EXPECT_TRUE(unknown.text(1).isEmpty());
    EXPECT_TRUE(unknown.icon(0).isNull());
    EXPECT_EQ(unknown.textColor(), QColor(Qt::black));
    list.setShowStatusColours(false);
    list.setShowStatusIcon(false);
    HVListViewItem plain(&list);
    // Account 105 has status 5 and would be red, but turning the colours off makes it black. With
    // the icon off as well, the name moves from column 1 to column 0.
    mStyle->fillUserListItem(&plain, 105, &list);
    EXPECT_EQ(plain.text(0), "pilot5");
    EXPECT_EQ(plain.textColor(), QColor(Qt::black));
    sMainWindow = nullptr;
}

TEST_F(StyleTest, ARoundedBoxFillsBelowItsHeaderAndTitlesIt)
{
    // The directory in force is remembered, switched to the bundled stores just while the text
    // engine initialises, and put back before the box is built.
    const std::optional<std::string> pictures = getDataDirectory();
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    setDataDirectory(pictures.value_or(std::string()));
    HVRoundedFrameBox box(nullptr, "box", "hdr");
    box.resize(100, 60);
    box.setContentMargins(2, 3, 2, 0);
    box.setParchmentFill(true);
    box.setTitle("Fleet");
    box.setTitleSize(9);
    // The height is that of the hdr_top picture, which goes with the "hdr" given to the
    // constructor.
    EXPECT_EQ(box.headerHeight(), 10);
    QImage image = canvas(100, 60);
    {
        QPainter painter(&image);
        mStyle->drawRoundedFrameBoxBackground(painter, &box);
        mStyle->drawRoundedFrameBoxTitle(painter, &box);
    }
    // Below the band of 10 + 3: from (7, 21), 88 by 39.
    EXPECT_EQ(image.pixelColor(7, 21), kParchmentTone);
    EXPECT_EQ(image.pixelColor(94, 59), kParchmentTone);
    EXPECT_NE(image.pixelColor(7, 20), kParchmentTone);
    EXPECT_NE(image.pixelColor(6, 21), kParchmentTone);
    // The title's ink lies in the band, right of the margin.
    QRect ink;
    // Painted pixels in another colour than the header picture count as title ink, including the
    // blended edges of letters. The scan stops before row 21, because the parchment would be
    // counted too.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixelColor(x, y).alpha() != 0 && image.pixelColor(x, y) != kBoxTop)
                ink |= QRect(x, y, 1, 1);
    ASSERT_TRUE(ink.isValid());
    EXPECT_GE(ink.left(), 7);
    EXPECT_GE(ink.top(), 3);
    EXPECT_LT(ink.bottom(), 16);
    // The fixture does not clean up this singleton, so the test does it itself.
    HVTextEngine::deleteInstance();
}

// The widgets of a layout in order, and "|" for a stretch, "<n>" for a fixed
// space.
std::vector<std::string> layoutOrder(QLayout* layout)
{
    std::vector<std::string> order;
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (item->widget()) {
            order.push_back(item->widget()->objectName().toStdString());
        } else if (item->spacerItem()) {
            // Spacing in a column is a spacer with just a height, and in a row one with just a
            // width, so the larger side is the spacing in both.
            const QSize size = item->spacerItem()->sizeHint();
            const bool stretch = item->spacerItem()->expandingDirections() != Qt::Orientations();
            order.push_back(stretch ? "|" : "<" + std::to_string(std::max(size.width(), size.height())) + ">");
        } else if (item->layout()) {
            // A nested layout is not followed; the caller passes it to this function again to see
            // its contents.
            order.push_back("[row]");
        }
    }
    return order;
}

TEST_F(StyleTest, TheTitleBarLaysOutThePanelsNamedChildren)
{
    // The slim panel has a space of 1 where the full one has its title row, so the sub row is item
    // 1 of the column in both cases. Without tabs a stretch takes the place of the tab bar.
    const struct {
        bool slim;
        bool toggle;
        bool tabs;
        std::vector<std::string> column;
        std::vector<std::string> titleRow;
        std::vector<std::string> subRow;
    } cases[] = {
        {false, true, true, {"[row]", "[row]", "<4>", "containerBGFrameContent", "<7>"},
         {"titleLabel", "|", "helpbutton", "<3>", "closebutton"},
         {"toggleButton", "toggleTextLabel", "subTitleLabel", "containerBGTabBar"}},
        {true, false, false, {"<1>", "[row]", "<4>", "containerBGFrameContent", "<7>"}, {}, {"subTitleLabel", "|"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.slim);
        HVContainerBG panel;
        panel.setSlim(each.slim);
        panel.setViewToggle(each.toggle);
        panel.setTabsEnabled(each.tabs);
        // The style looks the children up by object name, so they have to exist before
        // buildTitleBar() is called. All eight are made in both cases, which shows that the flags
        // decide what is laid out, not whether a child is there. The panel owns them as their
        // parent.
        for (const char* name : {"titleLabel", "helpbutton", "closebutton", "toggleButton", "toggleTextLabel",
                                 "subTitleLabel", "containerBGTabBar", "containerBGFrameContent"}) {
            auto* child = new QWidget(&panel);
            child->setObjectName(name);
        }
        // The stack is a child of the content frame, not of the panel, and is expected in a layout
        // of the frame's own.
        auto* stack = new QWidget(panel.findChild<QWidget*>("containerBGFrameContent"));
        stack->setObjectName("containerBGWidgetStack");
        QVBoxLayout* column = mStyle->buildTitleBar(&panel, nullptr);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(layoutOrder(column), each.column);
        // In the slim case item 0 is a spacer, whose layout() is null, and layoutOrder() would
        // dereference it.
        if (!each.slim) {
            EXPECT_EQ(layoutOrder(column->itemAt(0)->layout()), each.titleRow);
        }
        EXPECT_EQ(layoutOrder(column->itemAt(1)->layout()), each.subRow);
        EXPECT_EQ(layoutOrder(panel.findChild<QWidget*>("containerBGFrameContent")->layout()),
                  std::vector<std::string>{"containerBGWidgetStack"});
        QLayout* outer = panel.layout();
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->contentsMargins(), QMargins(13, 13, 13, 13));
        EXPECT_EQ(layoutOrder(outer), (std::vector<std::string>{"<3>", "[row]", "<7>"}));
    }
}

} // namespace
