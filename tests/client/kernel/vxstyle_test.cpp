/*
 * Draws the game's style into small images and compares single pixels with the colours expected
 * there. Since each generated skin piece is one solid colour, a pixel tells which piece was drawn,
 * and two neighbouring pixels pin down its edge. The drawing fixture writes and registers the skin
 * first, then creates the style, and takes both down in reverse. Tests either call a drawing
 * method with their own painter or grab a widget that uses the style. The last two tests need no
 * skin: they read metrics, palettes and the properties of polished widgets.
 */
#include "client/kernel/vxstyle.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvuserlistview.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/messagecapture.h"
#include "testsupport/picturestorefile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The skin pieces the style draws, each a solid picture of its own colour.
const std::map<std::string, QSize> kStyleSkinPieces = {
    {"scrollbar_up", {14, 14}},         {"scrollbar_down", {14, 14}},        {"scrollbar_middle", {14, 14}},
    {"scrollbar_slider_top", {14, 3}},  {"scrollbar_slider_middle", {14, 1}}, {"scrollbar_slider_bottom", {14, 3}},
    {"active_atab_left", {3, 28}},      {"active_atab_middle", {4, 28}},     {"active_atab_right", {3, 28}},
    {"tab_left", {3, 28}},              {"tab_middle", {4, 28}},             {"tab_right", {3, 28}},
    {"timerbase_left", {4, 20}},        {"timerbase_middle", {4, 20}},       {"timerbase_right", {6, 20}},
    {"timerbar_left", {4, 10}},         {"timerbar_middle", {1, 10}},        {"timerbar_right", {3, 10}},
    {"title_big_base", {180, 30}},      {"title_small_base", {120, 30}},     {"title_tiny_base", {90, 30}},
    {"stretch_panel_T", {10, 40}},      {"stretch_panel_B", {10, 10}},       {"dd_fill", {4, 18}},
    {"dd_overlay_left", {1, 1}},        {"dd_overlay_middle", {1, 1}},       {"dd_overlay_right", {1, 1}},
    {"dd_highlight", {2, 10}},          {"dd_highlight_end", {5, 10}},       {"dd_button_left", {3, 22}},
    {"dd_button_middle", {2, 22}},      {"dd_button_right", {3, 22}},        {"dd_arrow_down", {8, 6}},
    {"checkbox_on", {10, 10}},          {"checkbox_inactive", {10, 10}},     {"checkbox_base", {20, 18}},
    {"trim_ul", {4, 4}},                {"trim_ur", {4, 4}},                 {"trim_ll", {4, 4}},
    {"trim_lr", {4, 4}},                {"trim_top", {4, 4}},                {"trim_bottom", {4, 4}},
    {"trim_left", {4, 4}},              {"trim_right", {4, 4}},              {"trim_tjunction_left", {6, 10}},
    {"trim_tjunction_right", {6, 10}},  {"border_ul", {3, 3}},               {"border_ur", {3, 3}},
    {"border_ll", {3, 3}},              {"border_lr", {3, 3}},               {"border_top", {3, 3}},
    {"border_bottom", {3, 3}},          {"border_left", {3, 3}},             {"border_right", {3, 3}},
};
// Plain pieces: the seats and the portrait.
const std::map<std::string, QSize> kStylePlainPieces = {{"avatar_seat_bronze", {60, 40}},
                                                   {"avatar_seat_silver", {60, 40}},
                                                   {"avatar_seat_gold", {60, 40}},
                                                   {"checkbox_off", {10, 10}}};

// A colour of its own for each of up to 60 pieces: the red differs.
QColor pieceColour(const std::string& name)
{
    // Counts through both maps in key order, not in the order written above. "active_atab_left"
    // sorts first and gets (10, 100, 60); "active_atab_middle" is next with (14, 137, 131). Green
    // and blue wrap at 256, but red does not: index 61 gives 254, and one more would leave the
    // valid range.
    int index = 0;
    for (const auto& pieces : {kStyleSkinPieces, kStylePlainPieces})
        for (const auto& piece : pieces) {
            if (piece.first == name)
                return QColor(10 + 4 * index, (100 + 37 * index) % 256, (60 + 71 * index) % 256);
            ++index;
        }
    // A misspelt name ends here. stylePixel() returns opaque colours, so the transparent one
    // equals no pixel and the check fails.
    return QColor(Qt::transparent);
}

QColor stylePixel(const QImage& image, int x, int y)
{
    // Building the colour from the pixel value drops its alpha. toRgb() keeps the colour in RGB
    // form, as QColor's comparison also looks at the form.
    return QColor(image.pixel(x, y)).toRgb();
}

QImage whiteStyleImage(const QSize& size)
{
    // A new QImage holds undefined memory, so the fill is needed. White also serves as the mark
    // for "nothing drawn here", and no piece has that colour.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The game's style over a skin of generated solid pieces, the seats as plain
// pictures and the portrait "small_human" for rich text.
class VXStyleDrawingTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        // Goes first, because the base fixture has to be ready before its picture directory and
        // addPictures() are used below.
        BundledFontsTest::SetUp();
        // Keyed by the lower-case name, while the colour is taken from the name as listed:
        // "stretch_panel_T" is stored as "stretch_panel_t" but keeps the colour that
        // pieceColour("stretch_panel_T") returns in the tests.
        std::map<std::string, QImage> skin;
        // The stores are looked up by lower-case names.
        for (const auto& [name, size] : kStyleSkinPieces)
            skin[QString::fromStdString(name).toLower().toStdString()] = solidImage({size, pieceColour(name)});
        // The arrows' tips, which show where a turned arrow points.
        skin["scrollbar_down"].setPixelColor(7, 13, kArrowTip);
        // The up arrow has its tip in the middle of the top row and the down arrow in the middle
        // of the bottom row, so the tip's position in a drawn bar shows both which arrow it is and
        // how it was turned.
        skin["scrollbar_up"].setPixelColor(7, 0, kArrowTip);
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        ASSERT_TRUE(writeImageStore(mPictures->path() + "/odbs/_VXDefault", skin));
        // The store has to be on disk by now, and the registration has to come before the first
        // drawing that looks for a piece.
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
        std::map<std::string, SolidPicture> plain;
        for (const auto& [name, size] : kStylePlainPieces)
            plain[name] = {size, pieceColour(name)};
        addPictures(plain);
        QPixmap portrait(20, 20);
        portrait.fill(kPortrait);
        // Stands in the mime store under a fixed name, from which the avatar tests expect their
        // portrait.
        HVMimeSourceFactory::setPixmap("small_human", portrait);
        mStyle = std::make_unique<VXStyle>();
    }
    void TearDown() override
    {
        // The registration is static and outlives the fixture, so the picture is replaced by an
        // empty one.
        HVMimeSourceFactory::setPixmap("small_human", QPixmap());
        // The style goes before the base fixture takes down what the style draws with.
        mStyle.reset();
        BundledFontsTest::TearDown();
    }

    // Neither colour can be mistaken for a piece: the reds of the 58 pieces run from 10 to 238,
    // the portrait's is 1 and the arrow tip's 250.
    const QColor kPortrait = QColor(1, 2, 3);
    const QColor kArrowTip = QColor(250, 0, 250);
    std::unique_ptr<VXStyle> mStyle;
};

TEST_F(VXStyleDrawingTest, AScrollBarOf200PixelsHasItsGrooveFrom14To185)
{
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(mStyle.get());
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.resize(14, 200);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.rect = QRect(0, 0, 14, 200);
    // Reads the option by reference, so the later change to a horizontal bar reaches it without a
    // second lambda.
    const auto rectOf = [&](QStyle::SubControl control) {
        return mStyle->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar);
    };
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarSubLine), QRect(0, 0, 14, 14));
    // The two-point form includes both ends: 185 - 14 + 1 = 172 rows, which is the 200 of the bar
    // less two arrows of 14.
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarGroove), QRect(QPoint(0, 14), QPoint(13, 185)));
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarAddLine), QRect(0, 186, 14, 14));
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, 200, 14);
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarAddLine), QRect(186, 0, 14, 14));
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarGroove), QRect(14, 0, 172, 14));

    // The bar stands at value 0, so the slider starts at the groove's top and its 3-pixel cap
    // covers rows 14 to 16. Row 180 lies far below the slider and shows the bare groove.
    const QImage image = bar.grab().toImage();
    EXPECT_EQ(stylePixel(image, 7, 7), pieceColour("scrollbar_up"));
    EXPECT_EQ(stylePixel(image, 7, 192), pieceColour("scrollbar_down"));
    EXPECT_EQ(stylePixel(image, 7, 180), pieceColour("scrollbar_middle"));
    EXPECT_EQ(stylePixel(image, 7, 15), pieceColour("scrollbar_slider_top"));
    EXPECT_EQ(stylePixel(image, 7, 0), kArrowTip);
    // The down arrow starts at 186, which puts its tip from row 13 at 186 + 13 = 199.
    EXPECT_EQ(stylePixel(image, 7, 199), kArrowTip);
}

// A horizontal bar turns the vertical arrows: its add-line arrow at the right
// end points right, its sub-line arrow at the left end points left.
TEST_F(VXStyleDrawingTest, AHorizontalScrollBarsArrowsPointToTheirEnds)
{
    QScrollBar bar(Qt::Horizontal);
    bar.setStyle(mStyle.get());
    bar.setRange(0, 100);
    bar.setPageStep(10);
    bar.resize(200, 14);
    const QImage image = bar.grab().toImage();
    // Turned to the right, the down arrow has its tip in the bar's last column. Drawn without the
    // turn it would have it at (193, 13), and this check would fail.
    EXPECT_EQ(stylePixel(image, 199, 7), kArrowTip);
    EXPECT_EQ(stylePixel(image, 186, 7), pieceColour("scrollbar_down"));
    EXPECT_EQ(stylePixel(image, 0, 7), kArrowTip);
    // The last column of the left arrow is its blunt end and has the piece's plain colour.
    EXPECT_EQ(stylePixel(image, 13, 7), pieceColour("scrollbar_up"));
}

TEST_F(VXStyleDrawingTest, TheCurrentTabTakesTheActivePieces)
{
    HVTabBar tabs(nullptr, "tabs");
    tabs.setStyle(mStyle.get());
    tabs.addTab("One");
    tabs.addTab("Two");
    tabs.resize(300, 28);
    // Grabs the bar again at each call, so the second use sees the new current tab. The sample is
    // taken in the middle of a tab, clear of the 3-pixel end pieces, and near the bottom edge to
    // stay below the text.
    const auto middles = [&] {
        const QImage image = tabs.grab().toImage();
        std::vector<QColor> colours;
        for (int index = 0; index < 2; ++index) {
            const QRect rect = tabs.tabRect(index);
            colours.push_back(stylePixel(image, rect.center().x(), rect.bottom() - 2));
        }
        return colours;
    };
    EXPECT_EQ(middles(), std::vector<QColor>({pieceColour("active_atab_middle"), pieceColour("tab_middle")}));
    // The two colours have to change places; a style that took the first tab for the current one
    // would pass the check above but not the one below.
    tabs.setCurrentIndex(1);
    EXPECT_EQ(middles(), std::vector<QColor>({pieceColour("tab_middle"), pieceColour("active_atab_middle")}));
}

// The x of the right fill piece in the bar's middle row, -1 without it.
int rightPieceAt(const QImage& image)
{
    // Scans from the left, so the result is the piece's left edge. The fill ends 3 pixels further
    // on, as the piece is 3 wide.
    for (int x = 0; x < image.width(); ++x)
        if (stylePixel(image, x, 7) == pieceColour("timerbar_right"))
            return x;
    return -1;
}

TEST_F(VXStyleDrawingTest, TheTimerBarFillsItsFractionFiveInsideTheRect)
{
    const QRect rect(10, 0, 200, 29);
    // The cap is 6 wide: at fraction 1 the three pieces are 200 - 1 - 6 - 7
    // = 186 wide from x 15.
    struct Case
    {
        // The fraction to draw, the expected left edge of the right piece, and whether the left
        // piece is drawn at all.
        double fraction;
        int rightAt;
        bool left;
    };
    // The right piece ends where the fill ends. Half of 186 is 93, so at 0.5 it starts at 15 + 93
    // - 3 = 105, and at 1 it starts at 198. At 0 it stands alone at 15, in the place the left
    // piece would take.
    for (const Case& test : {Case{0.0, 15, false}, Case{1.0, 15 + 186 - 3, true}, Case{0.5, 15 + 93 - 3, true}}) {
        SCOPED_TRACE(test.fraction);
        QImage image = whiteStyleImage(QSize(260, 29));
        QPainter painter(&image);
        mStyle->spareHook(painter, rect, nullptr, false, test.fraction);
        painter.end();
        EXPECT_EQ(rightPieceAt(image), test.rightAt);
        EXPECT_EQ(stylePixel(image, 15, 7) == pieceColour("timerbar_left"), test.left);
        // The first pixel after the fill is still white: the fill stops there, and this call draws
        // no base piece under it.
        EXPECT_EQ(stylePixel(image, test.rightAt + 3, 7), QColor(Qt::white));
    }

    // A progress bar passes progress over total steps, the total read as 1
    // below 2.
    struct Progress
    {
        int maximum;
        int progress;
        int rightAt;
    };
    QWidget owner;
    owner.resize(260, 29);
    // Totals of 0 and 1 both give 1 / 1, a full bar, so a total of 0 is not divided by. 5 of 10
    // gives 0.5 and the same 105 as above.
    for (const Progress& test : {Progress{0, 1, 15 + 186 - 3}, Progress{1, 1, 15 + 186 - 3}, Progress{10, 5, 15 + 93 - 3}}) {
        SCOPED_TRACE(test.maximum);
        QStyleOptionProgressBar option;
        option.rect = rect;
        option.minimum = 0;
        option.maximum = test.maximum;
        option.progress = test.progress;
        QImage image = whiteStyleImage(QSize(260, 29));
        QPainter painter(&image);
        mStyle->drawControl(QStyle::CE_ProgressBarContents, &option, &painter, &owner);
        painter.end();
        EXPECT_EQ(rightPieceAt(image), test.rightAt);
    }
}

TEST_F(VXStyleDrawingTest, APanelsTitlePlateFollowsItsWidth)
{
    struct Case
    {
        bool small;
        int width;
        const char* plate;
    };
    // For a small title the plate changes between 145 and 146 pixels of panel width, so both sides
    // of that limit are tried. The wide panel without a small title gets the big plate.
    for (const Case& test : {Case{false, 400, "title_big_base"}, Case{true, 146, "title_small_base"},
                             Case{true, 145, "title_tiny_base"}}) {
        SCOPED_TRACE(test.width);
        HVContainerBG panel(nullptr, "panel");
        panel.setSmallTitle(test.small);
        panel.setPanelTitle("Fleet");
        panel.resize(test.width, 200);
        QImage image = whiteStyleImage(panel.size());
        QPainter painter(&image);
        mStyle->drawContainerHeader(painter, &panel);
        painter.end();
        EXPECT_EQ(stylePixel(image, 25, 22), pieceColour(test.plate));
        // One pixel to the left of the plate the header strip still shows, which fixes the plate's
        // left edge at 25.
        EXPECT_EQ(stylePixel(image, 24, 22), pieceColour("stretch_panel_T"));
        EXPECT_EQ(stylePixel(image, 7, 195), pieceColour("stretch_panel_B"));
    }
}

TEST_F(VXStyleDrawingTest, ACheckableDropDownRowHighlightsAtLeast20Pixels)
{
    QWidget row;
    // Wider than the highlight with its cap, so that the plain fill is left to be seen on the
    // right.
    row.resize(30, 18);
    QImage image = whiteStyleImage(row.size());
    QPainter painter(&image);
    mStyle->drawDropDownFill(painter, &row, true, true);
    painter.end();
    EXPECT_EQ(stylePixel(image, 1, 5), pieceColour("dd_highlight"));
    EXPECT_EQ(stylePixel(image, 19, 5), pieceColour("dd_highlight"));
    // The cap is 5 wide and takes columns 20 to 24; from 25 on the row has its plain fill. The
    // highlight pieces are 10 high, so row 15 lies below them.
    EXPECT_EQ(stylePixel(image, 20, 5), pieceColour("dd_highlight_end"));
    EXPECT_EQ(stylePixel(image, 25, 5), pieceColour("dd_fill"));
    EXPECT_EQ(stylePixel(image, 1, 15), pieceColour("dd_fill"));
}

// A named portrait sits on the bronze seat at (24, 5); one the mime store
// lacks, or holds without a picture (one that did not load), is warned of
// as such and comes from the card pictures.
TEST_F(VXStyleDrawingTest, APortraitMissingFromTheMimeStoreComesFromTheCardImagesWithItsWarning)
{
    const QColor terran(40, 90, 160);
    const QColor zenith(160, 90, 40);
    // The two names go into a store of card pictures and not into the mime store, so the drawing
    // has to fall back to it. Each has its own colour, which shows that the right card was found.
    writePictureStore(mPictures->path() + "/odbs/portraitcards",
                      {{"small_terran", {{20, 20}, terran}}, {"small_zenith", {{20, 20}, zenith}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("portraitcards", HVPixmapFactory::kCardImage));
    // Each row has a name of its own: the store keeps a name once registered.
    const struct
    {
        const char* avatar;
        bool registered;
        QColor colour;
        const char* warning;
    } rows[] = {
        {"terran", false, terran, "QTextImage: no mimesource for small_terran"},
        {"zenith", true, zenith, "QTextImage: cannot decode small_zenith"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.avatar);
        // An empty pixmap makes the name known without giving it a picture, which leads to the
        // second warning and not the first.
        if (row.registered)
            HVMimeSourceFactory::setPixmap(QString("small_") + row.avatar, QPixmap());
        // Opened for each row after the registration, so it holds what this drawing logs.
        MessageCapture messages;
        QImage image = whiteStyleImage(QSize(80, 60));
        QPainter painter(&image);
        mStyle->drawAvatarByName(row.avatar, nullptr, painter, 0, 0, 1.0, false, 0);
        painter.end();
        EXPECT_TRUE(messages.contains(row.warning));
        EXPECT_EQ(stylePixel(image, 2, 2), pieceColour("avatar_seat_bronze"));
        // Column 23 is still the seat and 24 the portrait, so the portrait's left edge is exact.
        EXPECT_EQ(stylePixel(image, 23, 5), pieceColour("avatar_seat_bronze"));
        EXPECT_EQ(stylePixel(image, 24, 5), row.colour);
    }
}

TEST_F(VXStyleDrawingTest, AnAccountSitsOnTheSeatOfItsRating)
{
    struct Case
    {
        int account;
        // Empty for an account that has no rating property at all, which is not the same as a
        // rating of 0.
        std::optional<int> rating;
        const char* seat;
    };
    // 1749 and 1750 are the two sides of the limit between bronze and silver; 1900 is already
    // gold. Without a rating the seat is bronze. Each case has its own account, because the
    // registry hands the same one back for a repeated id and a rating set earlier would stay on
    // it.
    for (const Case& test : {Case{11, 1748, "avatar_seat_bronze"}, Case{12, 1749, "avatar_seat_bronze"},
                             Case{13, 1750, "avatar_seat_silver"}, Case{14, 1900, "avatar_seat_gold"},
                             Case{15, std::nullopt, "avatar_seat_bronze"}}) {
        SCOPED_TRACE(test.account);
        Account* account = AccountRegistry::instance()->findOrCreate(test.account);
        if (test.rating) {
            ValueData rating;
            rating.setInteger(*test.rating);
            account->setProperty(4040, rating);
        }
        QImage image = whiteStyleImage(QSize(80, 60));
        QPainter painter(&image);
        mStyle->drawAvatarImage(test.account, nullptr, painter, 0, 0, 1.0);
        painter.end();
        EXPECT_EQ(stylePixel(image, 2, 2), pieceColour(test.seat));
        EXPECT_EQ(stylePixel(image, 24, 5), kPortrait);
        EXPECT_EQ(stylePixel(image, 23, 5), pieceColour(test.seat));
    }
    // A negative x or y is warned of and drawn at 0; an unknown account draws
    // nothing.
    MessageCapture messages;
    QImage image = whiteStyleImage(QSize(80, 60));
    QPainter painter(&image);
    // At half size the seat is 30 by 20 and the portrait starts 12 pixels in. This one is drawn at
    // (0, 3), the next at (50, 0), where its portrait starts at x 62; the sample points below
    // follow from these places.
    mStyle->drawAvatarImage(11, nullptr, painter, -2, 3, 0.5);
    mStyle->drawAvatarImage(12, nullptr, painter, 50, -4, 0.5);
    // This id must not be created anywhere before, or the lookup would succeed.
    mStyle->drawAvatarImage(99, nullptr, painter, 40, 40, 1.0);
    painter.end();
    // Compares the whole list, so an extra message or another order fails as well.
    EXPECT_EQ(messages.texts(), std::vector<std::string>({"got -x -2", "got -y -4",
                                                          "VXStyle::drawAvatarImage(): Couldn't get accountID: 99"}));
    EXPECT_EQ(stylePixel(image, 0, 3), pieceColour("avatar_seat_bronze"));
    EXPECT_EQ(stylePixel(image, 12, 6), kPortrait);
    EXPECT_EQ(stylePixel(image, 51, 18), pieceColour("avatar_seat_bronze"));
    EXPECT_EQ(stylePixel(image, 63, 10), kPortrait);
    // A seat drawn at (40, 40) would cover this point.
    EXPECT_EQ(stylePixel(image, 45, 45), QColor(Qt::white));
    EXPECT_EQ(mStyle->avatarSize(0.5, nullptr), QSize(30, 20));
}

// A user row is coloured by the account's status, white where the status
// has no colour or the list shows none, and puts the 24-pixel portrait in
// the column before the name.
TEST_F(VXStyleDrawingTest, UserRowsTakeTheGamesStatusColoursAndThePortraitBeforeTheName)
{
    const struct {
        int status;
        QColor colour;
    } cases[] = {
        {0, Qt::white}, {2, Qt::white}, {3, Qt::gray},      {4, QColor("#98ff93")}, {5, Qt::red},
        {6, Qt::red},   {7, Qt::red},   {8, Qt::blue},      {9, Qt::magenta},       {10, Qt::white},
    };
    HVUserListView list;
    list.setShowPortrait(true);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.status);
        // An id derived from the status lets the part after the loop pick the account with status
        // 5 again as 1505.
        const int id = 1500 + each.status;
        Account* account = AccountRegistry::instance()->findOrCreate(id);
        account->setName("pilot" + std::to_string(each.status));
        account->setStatus(each.status);
        HVListViewItem row;
        mStyle->fillUserListItem(&row, id, &list);
        // With both icon columns shown the status icon is column 0, the portrait 1 and the name 2.
        EXPECT_EQ(row.text(2), QString::fromStdString("pilot" + std::to_string(each.status)));
        EXPECT_EQ(row.textColor(), each.colour);
        // The status icon's column is the main window's; without one it stays empty.
        EXPECT_TRUE(row.icon(0).isNull());
        // Asks for more than the portrait's size on purpose: QIcon does not scale a pixmap up, so
        // the answer has the size that was stored. It is 24 although the source picture is 20 by
        // 20, so the row scaled it.
        const QPixmap portrait = row.icon(1).pixmap(QSize(64, 64));
        EXPECT_EQ(portrait.size(), QSize(24, 24));
        EXPECT_EQ(stylePixel(portrait.toImage(), 12, 12), kPortrait);
    }

    // Without the status colours a trader is white; without the icon column
    // the portrait comes first.
    list.setShowStatusColours(false);
    list.setShowStatusIcon(false);
    HVListViewItem plain;
    // The same account was red in the loop, so white here comes from the list's setting. With the
    // status column gone the other two move left by one, the portrait to 0 and the name to 1.
    mStyle->fillUserListItem(&plain, 1505, &list);
    EXPECT_EQ(plain.textColor(), QColor(Qt::white));
    EXPECT_EQ(plain.text(1), "pilot5");
    EXPECT_EQ(plain.icon(0).pixmap(QSize(64, 64)).size(), QSize(24, 24));
}

TEST_F(VXStyleDrawingTest, DropDownFacesAndCheckBoxesPlaceTheirPieces)
{
    // The check box piece 36 and the arrow 18 from the right, centred.
    struct Case
    {
        int state;
        const char* piece;
    };
    // On a face of 100 by 22 the check piece starts at x 100 - 36 = 64 and y (22 - 10) / 2 = 6,
    // the arrow at x 100 - 18 = 82 and y (22 - 6) / 2 = 8. The checks one pixel before these
    // points find the face's middle piece, so the edges are exact.
    for (const Case& test : {Case{0, "checkbox_off"}, Case{1, "checkbox_on"}, Case{2, "checkbox_inactive"}}) {
        SCOPED_TRACE(test.state);
        QImage image = whiteStyleImage(QSize(100, 22));
        QPainter painter(&image);
        mStyle->drawDropDownButton(painter, QSize(100, 22), true, test.state, nullptr);
        painter.end();
        EXPECT_EQ(stylePixel(image, 1, 1), pieceColour("dd_button_left"));
        EXPECT_EQ(stylePixel(image, 50, 1), pieceColour("dd_button_middle"));
        EXPECT_EQ(stylePixel(image, 98, 1), pieceColour("dd_button_right"));
        EXPECT_EQ(stylePixel(image, 82, 8), pieceColour("dd_arrow_down"));
        EXPECT_EQ(stylePixel(image, 82, 7), pieceColour("dd_button_middle"));
        EXPECT_EQ(stylePixel(image, 64, 6), pieceColour(test.piece));
        EXPECT_EQ(stylePixel(image, 63, 6), pieceColour("dd_button_middle"));
    }

    HVCheckBox box(nullptr, "box");
    box.resize(30, 20);
    for (const Qt::CheckState state : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked}) {
        SCOPED_TRACE(state);
        box.setTristate(true);
        box.setCheckState(state);
        QImage image = whiteStyleImage(box.size());
        QPainter painter(&image);
        mStyle->drawCheckBox(painter, &box);
        painter.end();
        EXPECT_EQ(stylePixel(image, 2, 2), pieceColour("checkbox_base"));
        // A partly checked box shows the same piece as a checked one, unlike the drop-down face,
        // where state 2 has a piece of its own. The unchecked piece comes from the plain pictures,
        // not from the skin.
        EXPECT_EQ(stylePixel(image, 6, 5), pieceColour(state == Qt::Unchecked ? "checkbox_off" : "checkbox_on"));
    }
}

TEST_F(VXStyleDrawingTest, PanelTrimsAndScreenBorders)
{
    HVContainerBG panel(nullptr, "panel");
    panel.resize(200, 150);
    // Declared after the panel so that it is destroyed before its parent.
    QWidget top(&panel);
    top.resize(200, 30);
    // The junctions and the rail are placed by this widget's lower edge, so it needs its size
    // before the drawing. It is 30 high from y 0, so its last row is 29.
    panel.setTopWidget(&top);
    QImage image = whiteStyleImage(panel.size());
    QPainter painter(&image);
    mStyle->containerHook(painter, &panel);
    painter.end();
    EXPECT_EQ(stylePixel(image, 1, 1), pieceColour("trim_ul"));
    EXPECT_EQ(stylePixel(image, 198, 148), pieceColour("trim_lr"));
    EXPECT_EQ(stylePixel(image, 100, 50), QColor(Qt::white)) << "the trim has no fill";
    // The junctions 3 above the top widget's bottom, the rail 5 below it.
    EXPECT_EQ(stylePixel(image, 2, 28), pieceColour("trim_tjunction_left"));
    EXPECT_EQ(stylePixel(image, 197, 28), pieceColour("trim_tjunction_right"));
    // The rail is 4 high and starts about 5 below the widget, so row 36 falls inside it.
    EXPECT_EQ(stylePixel(image, 100, 36), pieceColour("trim_top"));

    QWidget screen;
    screen.resize(120, 80);
    // Takes no painter: it gives the background to the widget, and the result can be read by
    // grabbing the widget.
    mStyle->drawScreenBackground(&screen);
    const QImage background = screen.grab().toImage();
    EXPECT_EQ(stylePixel(background, 1, 1), pieceColour("border_ul"));
    EXPECT_EQ(stylePixel(background, 118, 78), pieceColour("border_lr"));
    EXPECT_EQ(stylePixel(background, 60, 40), QColor(Qt::black));
}

TEST_F(VXStyleDrawingTest, APanelThatAsksForItGetsARowOfItsOwnInItsTitleBar)
{
    HVContainerBG panel(nullptr, "panel");
    // Asked for before build(), which puts the title bar together.
    panel.setWantsExtraLayout(true);
    panel.build();
    auto* row = qobject_cast<QHBoxLayout*>(panel.extraLayout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->count(), 0);
    // Belongs to the panel, which deletes it. Its own background colour makes it recognisable in
    // the grabbed image.
    auto* button = new QWidget(&panel);
    button->setFixedSize(60, 20);
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Window, kPortrait);
    button->setPalette(palette);
    // Equal stretches on both sides centre the button in the room the row has.
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
    panel.setTitleText("Links");
    panel.showCloseButton();
    panel.resize(400, 200);
    panel.show();
    // The layout gives the final geometry when the panel is shown, so the positions are read after
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect placed = button->geometry();
    const QRect title = panel.findChild<QWidget*>("titleLabel")->geometry();
    const QRect close = panel.findChild<QWidget*>("closebutton")->geometry();
    // Within the title row's 46 pixels, between the title and the close
    // button, and centred in the room it has there.
    EXPECT_GE(placed.top(), 8);
    EXPECT_LE(placed.bottom(), 8 + 46);
    EXPECT_GT(placed.left(), title.right());
    EXPECT_LT(placed.right(), close.left());
    // Compares the distance from the button's centre to the title with that to the close button;
    // they may differ by 6 pixels at most.
    EXPECT_NEAR(placed.center().x() - title.right(), close.left() - placed.center().x(), 6);
    const QImage shown = panel.grab().toImage();
    // The geometry alone would not show that the button is painted and uncovered, so its colour is
    // looked up as well.
    EXPECT_EQ(stylePixel(shown, placed.center().x(), placed.center().y()), kPortrait);
    // The content begins below the row.
    EXPECT_GT(panel.findChild<QWidget*>("containerBGFrameContent")->geometry().top(), placed.bottom());
}

// The title row stands 8 pixels in, 46 pixels high with the title and the
// help and close buttons; a slim panel's row holds neither title nor
// buttons and is 15 high; a tabbed panel's row is 43 high with the tab
// bar at its bottom-left before the title, and the content keeps 5 pixels
// from the frame.
TEST_F(VXStyleDrawingTest, ASlimPanelsTitleRowHasNoTitleAndNoButtons)
{
    const struct
    {
        const char* name;
        bool slim;
        bool tabs;
        // Expected top of the content: 8 + 46 = 54 for the plain panel, 8 + 15 = 23 for the slim
        // one and 8 + 43 + 5 = 56 with tabs.
        int contentTop;
        bool titleAndButtons;
    } cases[] = {
        {"a plain panel", false, false, 8 + 46, true},
        {"a slim panel", true, false, 8 + 15, false},
        {"a tabbed panel", false, true, 8 + 43 + 5, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        HVContainerBG panel(nullptr, "panel");
        panel.setSlim(entry.slim);
        panel.setTabsEnabled(entry.tabs);
        // The tab bar is created and filled before build(), so that the panel is built with it in
        // place.
        if (entry.tabs)
            panel.createTabBar()->addTab("Decks");
        panel.build();
        if (entry.titleAndButtons) {
            panel.setTitleText("Decks");
            panel.showHelpButton();
            panel.showCloseButton();
        }
        panel.resize(400, 300);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const QWidget* content = panel.findChild<QWidget*>("containerBGFrameContent");
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->geometry().top(), entry.contentTop);
        // The title and the buttons, where the panel has them, stand in the
        // title row, the buttons at its right.
        for (const char* child : {"titleLabel", "helpbutton", "closebutton"}) {
            const auto* widget = panel.findChild<QWidget*>(child);
            // Works in both directions: a missing child fails for the panels with a title, and a
            // present one fails for the slim panel. After this a null pointer means the slim
            // panel, and the loop moves on.
            ASSERT_EQ(widget != nullptr, entry.titleAndButtons) << child;
            if (!widget)
                continue;
            EXPECT_GE(widget->geometry().top(), 8) << child;
            EXPECT_LT(widget->geometry().bottom(), entry.contentTop) << child;
            if (std::string(child) != "titleLabel") {
                EXPECT_GT(widget->geometry().left(), panel.width() / 2) << child;
            }
        }
        if (entry.tabs) {
            const QWidget* tabs = panel.findChild<QWidget*>("containerBGTabBar");
            ASSERT_NE(tabs, nullptr);
            EXPECT_EQ(tabs->geometry().left(), 8 + 2);
            // bottom() is the last row inside the widget, hence the 1 less: the row covers 8 to
            // 50, and the tab bar stands on its lower edge.
            EXPECT_EQ(tabs->geometry().bottom(), 8 + 43 - 1);
            EXPECT_GT(panel.findChild<QWidget*>("titleLabel")->geometry().left(), tabs->geometry().right() + 5);
        }
    }
}

// The header label drawn in 100 by 20 pixels.
QImage styledHeaderLabel(VXStyle& style, const QString& text)
{
    // A new owner and a fresh white image for each call, with the same rectangle and font, let two
    // labels be compared pixel by pixel.
    QWidget owner;
    QStyleOptionHeader option;
    option.initFrom(&owner);
    option.rect = QRect(0, 0, 100, 20);
    option.text = text;
    QImage image = whiteStyleImage(QSize(100, 20));
    QPainter painter(&image);
    style.drawControl(QStyle::CE_HeaderLabel, &option, &painter, &owner);
    return image;
}

// Whether anything is drawn in the sort mark's place.
bool hasSortMark(const QImage& image)
{
    // The area is 10 wide and starts at row 6. The labels in the test are short enough to end
    // before it, so any pixel that is not white belongs to a mark.
    for (int x = 85; x <= 94; ++x)
        for (int y = 6; y < 20; ++y)
            if (stylePixel(image, x, y) != QColor(Qt::white))
                return true;
    return false;
}

// Whether the mark's top row is drawn across: the arrow's tip points down.
bool sortMarkPointsDown(const QImage& image)
{
    // Counts the drawn pixels among the 9 columns of the mark's first row. A downward arrow has
    // its broad side there, while an upward one has its narrow tip and stays below 7.
    int drawn = 0;
    for (int x = 85; x <= 93; ++x)
        drawn += stylePixel(image, x, 6) != QColor(Qt::white) ? 1 : 0;
    return drawn >= 7;
}

TEST_F(VXStyleDrawingTest, HeaderLabelsEndingInABlankAndACaretOrVShowASortMark)
{
    const QImage ascending = styledHeaderLabel(*mStyle, "Rating ^");
    const QImage descending = styledHeaderLabel(*mStyle, "Rating V");
    const QImage plain = styledHeaderLabel(*mStyle, "Rating");
    // Has the caret but no blank before it, so it counts as ordinary text.
    const QImage caret = styledHeaderLabel(*mStyle, "Rating^");
    EXPECT_TRUE(hasSortMark(ascending));
    EXPECT_TRUE(hasSortMark(descending));
    EXPECT_NE(ascending, descending);
    // Ascending points down, descending up.
    EXPECT_TRUE(sortMarkPointsDown(ascending));
    EXPECT_FALSE(sortMarkPointsDown(descending));
    EXPECT_FALSE(hasSortMark(plain));
    EXPECT_FALSE(hasSortMark(caret));
    // Both marked labels show the word alone, in the same place.
    EXPECT_EQ(ascending.copy(0, 0, 80, 20), descending.copy(0, 0, 80, 20));
    EXPECT_NE(caret.copy(0, 0, 80, 20), ascending.copy(0, 0, 80, 20));
}

TEST(VXStyleTest, TheGamesMetrics)
{
    testApplication();
    VXStyle style;
    struct Metric
    {
        QStyle::PixelMetric metric;
        int value;
    };
    for (const Metric& row : {Metric{QStyle::PM_ScrollBarExtent, 14}, Metric{QStyle::PM_ScrollBarSliderMin, 14},
                              Metric{QStyle::PM_IndicatorWidth, 26}, Metric{QStyle::PM_IndicatorHeight, 22},
                              Metric{QStyle::PM_ExclusiveIndicatorWidth, 16},
                              Metric{QStyle::PM_ExclusiveIndicatorHeight, 16}, Metric{QStyle::PM_MenuHMargin, 16},
                              Metric{QStyle::PM_MenuVMargin, 16}})
        EXPECT_EQ(style.pixelMetric(row.metric), row.value) << row.metric;
    // A metric the style does not set itself has to match that of its base style.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SliderThickness), style.baseStyle()->pixelMetric(QStyle::PM_SliderThickness));
    const std::pair<int, int> sizes[] = {
        {style.dropDownButtonMetric(), 22}, {style.menuItemMetric(), 23}, {style.tabBarMetric(), 28},
        {style.spareMetric(), 50},          {style.timerBarHeight(nullptr), 29}, {style.navTabBarHeight(true), 0},
        {style.navTabBarHeight(false), 0},  {style.navTabBarOffset(), -3},
    };
    for (const auto& [value, expected] : sizes)
        EXPECT_EQ(value, expected);
    EXPECT_FALSE(style.allowContainerTabs());
    // The height loses 4 pixels; position and width stay.
    EXPECT_EQ(style.adjustRect(QRect(0, 0, 50, 20)), QRect(0, 0, 50, 16));
    QStyleOptionProgressBar bar;
    bar.rect = QRect(0, 0, 120, 10);
    // 29 is a least height: a content of 10 is raised to it, one of 40 is kept.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(120, 10), nullptr).height(), 29);
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_ProgressBar, &bar, QSize(120, 40), nullptr).height(), 40);
    // Without text the label's rectangle shrinks to no width at the bar's right end, x 120.
    bar.textVisible = false;
    const QRect label = style.subElementRect(QStyle::SE_ProgressBarLabel, &bar, nullptr);
    EXPECT_EQ(label.width(), 0);
    EXPECT_EQ(label.left(), 120);
}

TEST(VXStyleTest, PaletteAndPolishedWidgets)
{
    testApplication();
    VXStyle style;
    QPalette palette;
    // The change goes into the colour group passed in, so that same group is read back.
    style.adjustColorGroup("_VXDefault", palette, QPalette::Disabled);
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Button), QColor("#7D99C9"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Light), QColor("#E1F0FF"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Dark), QColor("#9AA9B8"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Highlight), QColor("#B0C8E1"));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::HighlightedText), QColor(Qt::black));

    // Built while the style above exists. Creating a VXStyle makes it the current one, which is
    // how this widget and those below get their looks without a setStyle() call.
    HVPushButton button(nullptr, "button");
    EXPECT_TRUE(button.useTextEngine());
    EXPECT_EQ(button.fontFace(), 2);
    EXPECT_EQ(button.fontSize(), 12);
    EXPECT_EQ(button.textColor(), QColor(Qt::black));
    HVDropDownButton dropDown(nullptr, "dropDown");
    EXPECT_EQ(dropDown.maximumWidth(), 149);
    // Labels write with the engine in "vera" 12; a popup menu's rows in
    // "verabd" 11, at least 50 wide.
    HVLabel label(nullptr, "label");
    EXPECT_TRUE(label.useTextEngine());
    EXPECT_EQ(label.fontFace(), 1);
    EXPECT_EQ(label.fontSize(), 12);
    HVLabel menuRow(nullptr, "menuRow");
    // A label comes with face 1 at size 12; this call changes it to the menu's face 2 at size 11.
    style.polishPopupMenuItem(&menuRow);
    EXPECT_TRUE(menuRow.useTextEngine());
    EXPECT_EQ(menuRow.fontFace(), 2);
    EXPECT_EQ(menuRow.fontSize(), 11);
    EXPECT_EQ(menuRow.minimumWidth(), 50);
    HVTabBar tabs(nullptr, "tabs");
    EXPECT_EQ(tabs.height(), 28);
    HVContainerBG panel(nullptr, "panel");
    EXPECT_FALSE(panel.hasTabs());
    HVUserListView users;
    users.applyFontSize();
    EXPECT_TRUE(users.showsPortrait());
    QWidget chat;
    style.polishWidget(&chat);
    // The colours are written to the widget's own palette and can be read without drawing it.
    EXPECT_EQ(chat.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(chat.palette().color(QPalette::WindowText), QColor("#f7f9db"));

    // A user row of an unknown account: no name, white on black, 28 high.
    HVListViewItem row;
    // No account with this id is created here. The row still gets its colours and height, and the
    // name stays empty.
    style.fillUserListItem(&row, 4242, &users);
    EXPECT_TRUE(row.text(users.nameColumn()).isEmpty());
    EXPECT_EQ(row.textColor(), QColor(Qt::white));
    EXPECT_EQ(row.backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(row.fixedHeight(), 28);

    // The tournament monitor's corner is the bottom-left one.
    QWidget screen;
    screen.resize(400, 300);
    QWidget monitor(&screen);
    monitor.resize(200, 21);
    style.placeTournamentMonitor(&screen, &monitor);
    // The bottom edges meet: 300 - 21 = 279. The monitor keeps its own size.
    EXPECT_EQ(monitor.geometry(), QRect(0, 279, 200, 21));
}

} // namespace
