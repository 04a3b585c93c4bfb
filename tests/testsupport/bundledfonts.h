#pragma once

#include "common/all/datadirectory.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"

#include <QDir>
#include <QImage>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

// The text engine started on the bundled font store; pictures come from
// stores the test writes into a temporary data directory.
class BundledFontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        // Pictures a test of another fixture loaded stay in Qt's cache under
        // the names this test's stores give other pictures.
        QPixmapCache::clear();
        setDataDirectory(VEXHALL_BUNDLED_STORES);
        HVTextEngine::instance()->initialize();
        ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
        mPictures.emplace();
    }

    void TearDown() override
    {
        mPictures.reset();
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    void addPictures(const std::map<std::string, SolidPicture>& pictures)
    {
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/demoimages", pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
    }

    static QImage transparentImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    // The text parsed in a rectangle.
    static void parse(HVTextChunkList& list, const QString& text, int fontId = 1, int flags = 0,
                      const QRect& rect = QRect(0, 0, 400, 400))
    {
        list.setText(text);
        list.setFontId(fontId);
        list.parse(rect, flags);
    }

    // The rectangle of the pixels whose alpha is not 0.
    static QRect inkRect(const QImage& image)
    {
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }

    std::optional<TemporaryDataDirectory> mPictures;
};
