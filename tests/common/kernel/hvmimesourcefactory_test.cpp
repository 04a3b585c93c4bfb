/*
 * Three small checks on the picture and style code: a text document finds a registered picture by
 * its name, cache keys are built according to the image kind, and the style made last is the
 * current one.
 */
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "testsupport/qtapplication.h"

#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(HVMimeSourceFactoryTest, RichTextFindsRegisteredImagesByName)
{
    testApplication();
    QPixmap icon(6, 4);
    icon.fill(Qt::red);
    HVMimeSourceFactory::setPixmap("text_icon_order", icon);

    QTextDocument document;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl("text_icon_order"));
    ASSERT_TRUE(resource.canConvert<QPixmap>());
    EXPECT_EQ(resource.value<QPixmap>().size(), QSize(6, 4));
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl("text_icon_none")).isValid());
}

TEST(HVPaintUtilsTest, CacheKeysFoldCaseAndNameSkinsAndCards)
{
    // The name is lower-cased in each key, while the skin keeps its case. Of these three, the skin
    // image alone carries the skin.
    EXPECT_EQ(HVPaintUtils::cacheKey("Table_Icon", HVPixmapFactory::kGeneralImage, "_VXDefault"), "table_icon");
    EXPECT_EQ(HVPaintUtils::cacheKey("Frame_UL", HVPixmapFactory::kSkinImage, "_VXDefault"), "frame_ul_VXDefault");
    EXPECT_EQ(HVPaintUtils::cacheKey("Card7", HVPixmapFactory::kCardImage, "_VXDefault"), "card7_cardImage");
}

TEST(HVStyleTest, TheLastConstructedStyleIsCurrent)
{
    testApplication();
    EXPECT_EQ(skinNameForWidget(nullptr), HVStyle::kGenericSkin);
    {
        HVStyle first;
        HVStyle second;
        EXPECT_EQ(HVStyle::instance(), &second);
    }
    // With both styles destroyed the pointer must be null, not left on a dead object.
    EXPECT_EQ(HVStyle::instance(), nullptr);
}

} // namespace
