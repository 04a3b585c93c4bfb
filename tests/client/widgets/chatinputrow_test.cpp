#include "client/kernel/vxstyle.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ChatInputRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        QPixmapCache::clear();
        ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    }

    void TearDown() override
    {
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    TemporarySettings mSettings;
};

} // namespace

// Under the client's style and skin, the field between the row's two ends
// shows the skin's "chat_middle" tiled from its own top-left corner: its
// rims above and below the input line lie where the picture draws them, on
// a panel whose input row stands well below its top.
TEST_F(ChatInputRowTest, TheFieldShowsItsTiledPictureAroundTheInputLine)
{
    VXStyle style;
    QPixmap middle;
    ASSERT_TRUE(HVPaintUtils::getPixmap("chat_middle", HVPixmapFactory::kSkinImage, middle, nullptr));
    HVChatPanel panel(nullptr, "chatPanel", 7);
    panel.setShowUserList(false);
    panel.buildPanel();
    // Behind the row, a colour the skin has nowhere.
    const QColor behind(255, 0, 255);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::Window, behind);
    panel.setPalette(colours);
    panel.setAutoFillBackground(true);
    panel.resize(400, 157);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* field = panel.findChild<HVLabel*>("chatMiddle");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->y() % middle.height(), 0) << "a place where a tile from the panel's corner shows otherwise";
    // The picture as the row tiles it, over what lies behind the row.
    QPixmap tile;
    HVPaintUtils::tilePixmap(middle, tile, 64, middle.height());
    QImage expected(field->size(), QImage::Format_RGB32);
    expected.fill(behind);
    {
        QPainter painter(&expected);
        painter.drawTiledPixmap(expected.rect(), tile);
    }
    const QImage shown = panel.grab(field->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    const QRect line = panel.inputLine()->geometry();
    ASSERT_GT(line.top(), 0);
    ASSERT_LT(line.bottom(), shown.height() - 1);
    int unlike = 0;
    int compared = 0;
    for (int y = 0; y < shown.height(); ++y) {
        if (y >= line.top() && y <= line.bottom())
            continue;
        for (int x = 0; x < shown.width(); ++x, ++compared)
            unlike += shown.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_GE(compared, 5 * shown.width()) << "the rims above and below the line";
    EXPECT_EQ(unlike, 0) << "of " << compared << " pixels of the field " << shown.width() << " x " << shown.height();
}
