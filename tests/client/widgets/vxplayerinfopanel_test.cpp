#include "../kernel/boardfixture.h"

#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxstyle.h"
#include "client/widgets/vxplayerinfopanel.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/assertions.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/inkrect.h"
#include "testsupport/values.h"

#include <QImage>
#include <QPixmapCache>
#include <QRegion>
#include <QTest>

#include <memory>
#include <string>

namespace {

class PlayerInfoPanelTest : public BoardTest
{
protected:
    // The bundled pictures and faces a test registered go with it: a test
    // after it that writes pictures of the same names would be given these.
    void TearDown() override
    {
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
        BoardTest::TearDown();
    }

    // Player 2's panel, built, with 4 cards in hand.
    std::unique_ptr<VXPlayerInfoPanel> builtPanel()
    {
        VXPlaymatPlayer* player = mSource->createPlayer(900, 2);
        player->setIntProperty(757, 4);
        auto panel = std::make_unique<VXPlayerInfoPanel>(nullptr, nullptr);
        panel->setDataSource(mSource.get());
        panel->setPlayerID(2);
        panel->setPlaymatPlayer(player);
        panel->buildPanel();
        return panel;
    }
};

} // namespace

// Only an integer for the panel's player and a key of its rows changes a
// number.
TEST_F(PlayerInfoPanelTest, OnlyTheIntegerChangesOfItsPlayerShow)
{
    const std::unique_ptr<VXPlayerInfoPanel> built = builtPanel();
    VXPlayerInfoPanel& panel = *built;
    EXPECT_EQ(panel.valueText(757), "4");
    EXPECT_EQ(panel.valueText(24003), "0");
    const struct
    {
        const char* name;
        int playerID;
        int key;
        ValueData value;
        const char* hand;
        const char* discarded;
    } cases[] = {
        {"discarded of the player", 2, 24003, integerValue(7), "4", "7"},
        {"another player", 1, 24003, integerValue(9), "4", "7"},
        {"a string", 2, 757, stringValue("12"), "4", "7"},
        {"hand of the player", 2, 757, integerValue(6), "6", "7"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        emit mSource->modifyPlayerAttribute(entry.playerID, static_cast<ePropertyKey>(entry.key), &entry.value);
        EXPECT_EQ(panel.valueText(757), entry.hand);
        EXPECT_EQ(panel.valueText(24003), entry.discarded);
    }
    EXPECT_EQ(panel.size(), QSize(VXPlayerInfoPanel::kWidth, VXPlayerInfoPanel::kHeight));
}

// Each row shows the number of its own key beside its own icon, both with
// the row's tip: the four card counts in the left column, the five techs in
// the right one.
TEST_F(PlayerInfoPanelTest, EachRowShowsItsOwnKeyWithItsTip)
{
    const struct
    {
        const char* icon;
        int key;
        const char* tip;
        bool left;
    } rows[] = {
        {"playerinfo_hand", 757, "Cards in Hand", true},
        {"playerinfo_drawdeck", 4083, "Cards in Deck", true},
        {"playerinfo_discard", 24003, "Cards Discarded", true},
        {"playerinfo_ditch", 20745, "Cards Ditched", true},
        {"tech_order", 24000, "Order", false},
        {"tech_mind", 24004, "Mind", false},
        {"tech_life", 24005, "Life", false},
        {"tech_cyber", 24001, "Cyber", false},
        {"tech_entropy", 24002, "Entropy", false},
    };
    VXPlaymatPlayer* player = mSource->createPlayer(900, 2);
    int count = 11;
    for (const auto& row : rows)
        player->setIntProperty(row.key, count++);
    VXPlayerInfoPanel panel(nullptr, nullptr);
    panel.setDataSource(mSource.get());
    panel.setPlayerID(2);
    panel.setPlaymatPlayer(player);
    panel.buildPanel();
    panel.layout()->activate();
    count = 11;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        const QList<HVLabel*> named = panel.findChildren<HVLabel*>(row.icon);
        ASSERT_EQ(named.size(), 2);
        HVLabel* value = named[0]->text().isEmpty() ? named[1] : named[0];
        HVLabel* icon = value == named[0] ? named[1] : named[0];
        EXPECT_EQ(value->text().toStdString(), std::to_string(count++));
        EXPECT_EQ(panel.valueText(row.key).toStdString(), value->text().toStdString());
        EXPECT_EQ(HVToolTip::textFor(icon, QPoint(1, 1)).toStdString(), row.tip);
        EXPECT_EQ(HVToolTip::textFor(value, QPoint(1, 1)).toStdString(), row.tip);
        EXPECT_EQ(value->x() < panel.width() / 2, row.left);
    }
}

// A number is drawn by the game's text engine in the middle of its label.
TEST_F(PlayerInfoPanelTest, TheNumbersAreDrawnCentred)
{
    VXStyle style;
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    const std::unique_ptr<VXPlayerInfoPanel> built = builtPanel();
    VXPlayerInfoPanel& panel = *built;
    HVLabel* value = nullptr;
    for (HVLabel* label : panel.findChildren<HVLabel*>())
        if (label->text() == "4")
            value = label;
    ASSERT_NE(value, nullptr);
    value->resize(60, 24);
    const QImage image = value->grab().toImage();
    const QRect ink = inkAgainstCorner(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), image.width() - 1 - ink.right(), 4);
    EXPECT_NEAR(ink.top(), image.height() - 1 - ink.bottom(), 4);
    HVTextEngine::deleteInstance();
}

// Under the client's skin the panel's mask is its frame's: the rounded
// corners are cut, the middle stays, and the frame is drawn over the panel
// less its last column and row.
TEST_F(PlayerInfoPanelTest, TheMaskCutsTheFrame)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
    VXStyle style;
    const std::unique_ptr<VXPlayerInfoPanel> built = builtPanel();
    VXPlayerInfoPanel& panel = *built;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRegion mask = panel.mask();
    ASSERT_FALSE(mask.isEmpty()) << "no mask set";
    const int w = panel.width();
    const int h = panel.height();
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(mask.contains(QPoint(w / 2, h / 2)));
    // The frame's clear margin is one pixel wider at the right and bottom.
    const QRect bound = mask.boundingRect();
    EXPECT_EQ(w - 1 - bound.right(), bound.left() + 1);
    EXPECT_EQ(h - 1 - bound.bottom(), bound.top() + 1);
}

// Under the client's style and skin the panel stands on its "bluewindow"
// frame, drawn to its size from its own corner, and its icons and numbers
// continue the frame behind them; the panel opens over the board's view,
// well away from the view's corner.
TEST_F(PlayerInfoPanelTest, ThePanelShowsItsFrameBehindItsRows)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
    VXStyle style;
    QWidget board;
    board.resize(500, 400);
    VXPlaymatPlayer* player = mSource->createPlayer(900, 2);
    auto* panel = new VXPlayerInfoPanel(&board, nullptr);
    panel->setDataSource(mSource.get());
    panel->setPlayerID(2);
    panel->setPlaymatPlayer(player);
    panel->buildPanel();
    panel->move(137, 61);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    QImage frame(panel->size(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    HVPaintUtils::drawFrame(QStringLiteral("bluewindow"), 0, &frame, QRect(0, 0, panel->width() - 1, panel->height() - 1));
    const QImage shown = panel->grab().toImage();
    const auto same = [&](const QPoint& at) { return QColor(shown.pixel(at)).rgb() == QColor(frame.pixel(at)).rgb(); };
    // The frame's opaque pixels around the rows.
    QRegion rows;
    for (const HVLabel* label : panel->findChildren<HVLabel*>())
        rows += label->geometry();
    int compared = 0;
    int unlike = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(frame.pixel(x, y)) != 255 || rows.contains(QPoint(x, y)))
                continue;
            ++compared;
            unlike += !same(QPoint(x, y));
        }
    }
    EXPECT_GT(compared, frame.width() * frame.height() / 3);
    EXPECT_EQ(unlike, 0) << "of " << compared;
    // A number's label, its digits in the middle, shows the frame at its
    // corners.
    int numbers = 0;
    for (const HVLabel* label : panel->findChildren<HVLabel*>()) {
        if (!label->pixmap().isNull())
            continue;
        ++numbers;
        const QRect place = label->geometry();
        for (const QPoint& corner : {place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()})
            EXPECT_TRUE(same(corner)) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(numbers, 9);
    HVTextEngine::deleteInstance();
}

// A panel set up without its player, data source or playmat player fails
// the check that names the missing field.
TEST_F(PlayerInfoPanelTest, ItsSetUpNamesWhatIsMissing)
{
    VXPlaymatPlayer* player = mSource->createPlayer(900, 2);
    const struct
    {
        int playerID;
        bool withSource;
        bool withPlayer;
        const char* expression;
    } cases[] = {{-1, true, true, "-1 != this->playerID"},
                 {2, false, true, "this->dataSource"},
                 {2, true, false, "this->playmatPlayer"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.expression);
        VXPlayerInfoPanel panel(nullptr, nullptr);
        panel.setPlayerID(each.playerID);
        if (each.withSource)
            panel.setDataSource(mSource.get());
        if (each.withPlayer)
            panel.setPlaymatPlayer(player);
        EXPECT_HV_ASSERT(panel.buildPanel(), each.expression);
    }
}
