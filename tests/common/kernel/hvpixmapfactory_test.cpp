/*
 * Exercises the pixmap factory's search through its registered image stores, the pixmap cache
 * behind the paint utilities, the fall back to image files on disk, the logging of missing
 * pictures and the text engine's font store. Tests write small stores into a temporary data
 * directory and register them under the same names, and the width of a returned picture tells
 * where it came from. The factory, the text engine and Qt's pixmap cache outlive a single test, so
 * the fixture clears them each time; otherwise one test's stores or pixmaps could answer another's
 * requests.
 */
#include "common/all/datadirectory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/messagecapture.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"

#include <QDir>
#include <QImage>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class PixmapFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        // QTemporaryDir::path() has no slash at its end, so one is added here.
        setDataDirectory(mData.path().toStdString() + "/");
        // makeStore writes below this directory, so it has to exist before a test makes its first
        // store.
        QDir(mData.path()).mkpath("odbs");
    }

    void TearDown() override
    {
        // The singletons go while the temporary directory still exists; mData removes it only when
        // the fixture itself is destroyed.
        HVPixmapFactory::deleteInstance();
        HVTextEngine::deleteInstance();
        QPixmapCache::clear();
    }

    // An image store of named pictures, each of the width given, so that
    // the width tells which store a picture came from.
    void makeStore(const std::string& name, const std::map<std::string, int>& widths)
    {
        std::map<std::string, SolidPicture> pictures;
        for (const auto& [picture, width] : widths)
            pictures[picture] = {{width, 1}, Qt::blue};
        writePictureStore(mData.filePath(QString::fromStdString("odbs/" + name)).toStdString(), pictures);
    }

    // Gives -1 when the load fails, which no image's width can be, so a failed load is never
    // mistaken for a picture.
    static int widthOf(const QString& name, int kind, const QString& skin)
    {
        QImage image;
        return HVPixmapFactory::instance()->loadImage(name, kind, image, skin) ? image.width() : -1;
    }

    QTemporaryDir mData;
};

TEST_F(PixmapFactoryTest, FindsPicturesInTheFixedOrderOfTheStores)
{
    // "frame" is in three stores with widths 2, 3 and 5, so its width shows which store won.
    // "icon" is only in the general store and "button" only in the generic skin, so finding them
    // shows the search moving on.
    makeStore("demoimages", {{"icon", 1}, {"frame", 2}});
    makeStore("_Generic", {{"frame", 3}, {"button", 4}});
    makeStore("_VXDefault", {{"frame", 5}});
    makeStore("cards", {{"card7", 6}});
    HVPixmapFactory* factory = HVPixmapFactory::instance();
    ASSERT_TRUE(factory->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
    ASSERT_TRUE(factory->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
    ASSERT_TRUE(factory->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
    ASSERT_TRUE(factory->registerImageODB("cards", HVPixmapFactory::kCardImage));
    EXPECT_FALSE(factory->registerImageODB("cards2", HVPixmapFactory::kCardImage));

    const int skin = HVPixmapFactory::kSkinImage;
    // The named skin's 5 wins over the generic skin's 3 and the general store's 2.
    EXPECT_EQ(widthOf("frame", skin, "_VXDefault"), 5);
    EXPECT_EQ(widthOf("button", skin, "_VXDefault"), 4) << "the generic skin before the general stores";
    EXPECT_EQ(widthOf("icon", skin, "_VXDefault"), 1);
    // A general request passes over the skins even though a skin is named, so it gets 2 and not 5.
    EXPECT_EQ(widthOf("frame", HVPixmapFactory::kGeneralImage, "_VXDefault"), 2);
    EXPECT_EQ(widthOf("card7", HVPixmapFactory::kCardImage, "_VXDefault"), 6);
    EXPECT_EQ(widthOf("icon", HVPixmapFactory::kCardImage, "_VXDefault"), -1) << "cards never come from general stores";
    EXPECT_EQ(widthOf("card7", HVPixmapFactory::kGeneralImage, "_VXDefault"), -1);
    // No skin is named here, yet a picture held only by the generic skin is found.
    EXPECT_TRUE(factory->hasImage("button", skin));
    EXPECT_FALSE(factory->hasImage("icon", HVPixmapFactory::kCardImage));
}

TEST_F(PixmapFactoryTest, PaintUtilsCacheWhatTheStoresSupply)
{
    makeStore("demoimages", {{"table_icon_order", 7}});
    HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage);

    QPixmap pixmap;
    // The picture is stored in lower case and asked for in mixed case; the cache lookup below
    // shows that the lower-case name is the key.
    ASSERT_TRUE(HVPaintUtils::getPixmap("Table_Icon_Order", HVPixmapFactory::kGeneralImage, pixmap));
    EXPECT_EQ(pixmap.width(), 7);
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find("table_icon_order", &cached));
    // The pixmap still holds the picture of width 7 from the call above, so the null check proves
    // that a failed request empties it.
    EXPECT_FALSE(HVPaintUtils::getPixmap("table_icon_none", HVPixmapFactory::kGeneralImage, pixmap));
    EXPECT_TRUE(pixmap.isNull());
}

TEST_F(PixmapFactoryTest, PixmapsFoundNowhereComeFromDiskUnreported)
{
    QDir(mData.path()).mkpath("images");
    const QString previous = QDir::currentPath();
    // The loose file is looked up relative to the current directory, so the process moves into the
    // temporary one for the load and back before that is removed.
    QDir::setCurrent(mData.path());
    QImage(9, 1, QImage::Format_ARGB32).save("images/loose.png");
    QPixmap pixmap;
    // The result is false although the pixmap is filled: it tells whether a store had the picture,
    // and the width of 9 shows that the disk did.
    EXPECT_FALSE(HVPixmapFactory::instance()->loadPixmap("loose", HVPixmapFactory::kGeneralImage, pixmap, "_Generic"));
    QDir::setCurrent(previous);
    EXPECT_EQ(pixmap.width(), 9);
}

// A picture no store holds is logged once with its name, however often the
// screens ask for it.
TEST_F(PixmapFactoryTest, AMissingPictureIsLoggedOnceByName)
{
    makeStore("demoimages", {{"icon", 1}});
    HVPixmapFactory* factory = HVPixmapFactory::instance();
    factory->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage);
    MessageCapture messages;
    QImage image;
    QPixmap pixmap;
    // Six requests for "absent" leave one message, across both methods, and finding "icon" in
    // between does not bring the message back.
    for (int request = 0; request < 3; ++request) {
        EXPECT_FALSE(factory->loadImage("absent", HVPixmapFactory::kGeneralImage, image, "_Generic"));
        EXPECT_FALSE(factory->loadPixmap("absent", HVPixmapFactory::kGeneralImage, pixmap, "_Generic"));
        EXPECT_TRUE(factory->loadImage("icon", HVPixmapFactory::kGeneralImage, image, "_Generic"));
    }
    // The wording depends on the method that first misses a name: loadImage met "absent" first,
    // while "other" is first asked for through loadPixmap, which reports the fall back to disk.
    EXPECT_FALSE(factory->loadPixmap("other", HVPixmapFactory::kGeneralImage, pixmap, "_Generic"));
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Failed to load 'absent'.", "Falling back to disk to load 'other'."}));
}

TEST_F(PixmapFactoryTest, TheTextEngineOpensTheFontStore)
{
    HVTextEngine::instance()->initialize();
    EXPECT_FALSE(HVTextEngine::instance()->hasFontStore());
    HVTextEngine::deleteInstance();

    // A store without entries is enough, since only its presence is asked about. The engine was
    // deleted above so that a new one looks for the store.
    makeStore("fonts", {});
    HVTextEngine::instance()->initialize();
    EXPECT_TRUE(HVTextEngine::instance()->hasFontStore());
}

} // namespace
