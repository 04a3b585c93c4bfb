/*
 * Checks how a match seat is drawn, and how the box that holds such seats builds them, by reading
 * single pixels from seats painted with a generated skin. The skin pieces a test tells apart have
 * flat colours of their own, so the colour at a coordinate shows which piece was drawn there. The
 * fixture writes the skin to disk, registers it and adds match 40 to the lobby service before a
 * test makes a widget. The divider tests write a further skin with other piece sizes and build a
 * new seat after it.
 */
#include "client/widgets/vxmatchplayer.h"
#include "client/widgets/vxmatchplayerbox.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/picturestorefile.h"

#include <QPainter>
#include <QScrollArea>

#include <memory>
#include <string>

namespace {

const QColor kActiveEdge(0, 0, 200);
const QColor kActiveFill(0, 200, 0);
const QColor kIdleEdge(200, 0, 0);
const QColor kIdleFill(200, 200, 0);
const QColor kDividerEnd(10, 10, 10);
const QColor kDividerCentre(120, 0, 120);
const QColor kDividerOtherCentre(200, 100, 0);
const QColor kDividerOtherEnd(0, 120, 120);
const QColor kSeatAvatar(250, 120, 0);

// Records where the seat asks for its avatar.
class SeatAvatarStyle : public HVStyle
{
public:
    void drawAvatarImage(int accountId, QWidget*, QPainter& painter, int x, int y, double scale) override
    {
        mCalls.push_back({accountId, x, y, scale});
        painter.fillRect(x, y, 6, 6, kSeatAvatar);
    }
    struct Call
    {
        int account;
        int x;
        int y;
        double scale;
        // Lets EXPECT_EQ compare whole lists of calls, so a surplus call fails a test just as a
        // wrong coordinate does. The scale is compared exactly, which is fine for 1.0.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> mCalls;
};

// Match 40 with one player, the seats' frames and divider as generated
// skin pieces.
class VXMatchSeatTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        setTestNetworkDefaults();
        writeSkin(4, 4);
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(40);
        mMatch->addMember(5, kPlayerRole);
        // The service is given a plain pointer. The fixture keeps ownership and frees the match in
        // TearDown.
        LobbyService::instance()->addLobby(mMatch.get());
    }
    void TearDown() override
    {
        mMatch.reset();
        delete ClientApplication::existingInstance();
        BundledFontsTest::TearDown();
    }

    // The divider's centre is one solid pixel wide unless one is given.
    void writeSkin(int leftWidth, int rightWidth, const QImage& centre = QImage())
    {
        // The centre is 7 pixels high and the ends are 3, so a centre drawn at its own height
        // would show below the ends.
        std::map<std::string, SolidPicture> skin = {
            {"aoverlay_fill", {{2, 2}, kActiveFill}},
            {"iaoverlay_fill", {{2, 2}, kIdleFill}},
            {"tt_divider_left", {{leftWidth, 3}, kDividerEnd}},
            {"tt_divider_middle", {{1, 7}, kDividerCentre}},
            {"tt_divider_right", {{rightWidth, 3}, kDividerOtherEnd}},
        };
        for (const char* piece : {"ul", "ur", "ll", "lr", "top", "bottom", "left", "right"}) {
            skin[std::string("aoverlay_") + piece] = {{3, 3}, kActiveEdge};
            skin[std::string("iaoverlay_") + piece] = {{3, 3}, kIdleEdge};
        }
        std::map<std::string, QImage> images;
        for (const auto& [name, picture] : skin)
            images.emplace(name, solidImage(picture));
        // Has to follow the loop, which has already stored the solid centre under this name: the
        // assignment replaces that entry, where another emplace() would leave it as it is.
        if (!centre.isNull())
            images["tt_divider_middle"] = centre;
        // Each skin in a directory of its own: a store is not rewritten in place.
        HVPixmapFactory::deleteInstance();
        // Qt's pixmap cache is global to the process, so a picture cached from the former skin
        // under the same name could otherwise turn up in the next seat.
        QPixmapCache::clear();
        mPictures.reset();
        mPictures.emplace();
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        ASSERT_TRUE(writeImageStore(mPictures->path() + "/odbs/_VXDefault", images));
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
    }

    // Renders explicitly after the state is set, so the image shows that state whether or not
    // setActive() redraws by itself.
    static QImage drawnSeat(VXMatchPlayer& seat, bool active)
    {
        seat.setActive(active);
        seat.renderPixmap();
        return seat.seatPixmap().toImage();
    }

    std::unique_ptr<Match> mMatch;
};

TEST_F(VXMatchSeatTest, TheBoxSeatsTheGamesSeatsInItsTallerView)
{
    VXMatchPlayerBox box(nullptr, "playerBox");
    box.buildBox();
    box.setMatch(40);
    box.addPlayer(5, 40);
    // The cast gives null if the box seats its players in some other class.
    auto* seat = dynamic_cast<VXMatchPlayer*>(box.seatOf(5));
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->objectName(), "hvMatchPlayer");
    EXPECT_EQ(seat->size(), QSize(330, 72));
    EXPECT_EQ(seat->seatPixmap().size(), QSize(330, 72));
    auto* view = box.findChild<QScrollArea*>("scrollView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->height(), 320);
}

TEST_F(VXMatchSeatTest, TheFrameIsInsetTheSameWhetherTheSeatIsActiveOrNot)
{
    VXMatchPlayer seat(nullptr, "hvMatchPlayer", 5);
    seat.buildSeat();
    const struct {
        bool active;
        QColor edge;
        QColor fill;
    } cases[] = {{true, kActiveEdge, kActiveFill}, {false, kIdleEdge, kIdleFill}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.active);
        const QImage image = drawnSeat(seat, each.active);
        ASSERT_EQ(image.size(), QSize(330, 72));
        // Left of the frame and under it the seat stays clear.
        EXPECT_EQ(qAlpha(image.pixel(27, 50)), 0);
        // The frame covers columns 28 to 329, the last of the 330, and ends at row 66. Its pieces
        // are 3 pixels thick, so the point (200, 50) lies inside them and must show the fill.
        EXPECT_EQ(QColor(image.pixel(28, 50)), each.edge);
        EXPECT_EQ(QColor(image.pixel(329, 50)), each.edge);
        EXPECT_EQ(QColor(image.pixel(200, 66)), each.edge);
        EXPECT_EQ(qAlpha(image.pixel(200, 67)), 0);
        EXPECT_EQ(QColor(image.pixel(200, 50)), each.fill);
    }
}

TEST_F(VXMatchSeatTest, TheDividersCentreSpansWhatTheEndsLeave)
{
    // The divider always covers columns 74 to 265. With ends of 10 and 30, the left end takes 74
    // to 83, the centre 84 to 235 and the right end 236 to 265.
    const struct {
        int left;
        int right;
    } cases[] = {{4, 4}, {10, 30}, {1, 1}};
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.left << " " << each.right);
        writeSkin(each.left, each.right);
        VXMatchPlayer seat(nullptr, "hvMatchPlayer", 5);
        seat.buildSeat();
        const QImage image = drawnSeat(seat, true);
        const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
        // Rows 32 and 34 are the first and last of the divider's three, so the checks along the
        // seams cover its height as well as its width.
        EXPECT_EQ(at(74, 32), kDividerEnd);
        EXPECT_EQ(at(73 + each.left, 34), kDividerEnd);
        EXPECT_EQ(at(74 + each.left, 32), kDividerCentre);
        EXPECT_EQ(at(265 - each.right, 34), kDividerCentre);
        EXPECT_EQ(at(266 - each.right, 32), kDividerOtherEnd);
        EXPECT_EQ(at(265, 34), kDividerOtherEnd);
        EXPECT_EQ(at(266, 32), kActiveFill);
        EXPECT_EQ(at(73, 32), kActiveFill);
        // The centre takes the end piece's height, not its own.
        EXPECT_EQ(at(150, 35), kActiveFill);
    }
}

// A centre of two columns is stretched, each column over half the span,
// where tiling would alternate them.
TEST_F(VXMatchSeatTest, TheDividersCentreIsStretchedNotTiled)
{
    QImage centre(2, 7, QImage::Format_ARGB32);
    centre.fill(kDividerCentre);
    for (int y = 0; y < centre.height(); ++y)
        centre.setPixel(1, y, kDividerOtherCentre.rgb());
    writeSkin(4, 4, centre);
    VXMatchPlayer seat(nullptr, "hvMatchPlayer", 5);
    seat.buildSeat();
    const QImage image = drawnSeat(seat, true);
    const auto at = [&](int x) { return QColor(image.pixel(x, 33)); };
    // The centre runs from 78 to 261, 184 pixels: 92 of each column.
    for (int x : {78, 79, 120, 169})
        EXPECT_EQ(at(x), kDividerCentre) << x;
    // The second half starts at 78 + 92 = 170. Tiled, the colour would change already at 79.
    for (int x : {170, 171, 220, 261})
        EXPECT_EQ(at(x), kDividerOtherCentre) << x;
    EXPECT_EQ(at(262), kDividerOtherEnd);
    EXPECT_EQ(QColor(image.pixel(150, 35)), kActiveFill);
}

TEST_F(VXMatchSeatTest, TheAvatarSitsTwoPixelsLeftOfTheSeat)
{
    // Nothing passes the style to the seat: constructing it is what puts it to use, so it has to
    // exist before the seat is drawn.
    SeatAvatarStyle style;
    VXMatchPlayer seat(nullptr, "hvMatchPlayer", 5);
    seat.buildSeat();
    // Drops any call made while the seat was built, so that the one expected below comes from
    // drawnSeat() alone.
    style.mCalls.clear();
    const QImage image = drawnSeat(seat, true);
    EXPECT_EQ(style.mCalls, std::vector<SeatAvatarStyle::Call>({{5, -2, 0, 1.0}}));
    // A square 6 pixels wide drawn from -2 loses its first two columns at the seat's edge and
    // covers 0 to 3, which leaves column 4 clear.
    EXPECT_EQ(QColor(image.pixel(3, 3)), kSeatAvatar);
    EXPECT_EQ(qAlpha(image.pixel(4, 3)), 0);
}

} // namespace
