/*
 * Registers a small picture store holding one card picture, then asks for pictures through
 * hasPicture, which finds them only after installPictureLookup has run. The outcome depends on
 * both the name and the kind of image asked for, and the factory keeps a record of the failed
 * requests.
 */
#include "client/startup/picturelookup.h"
#include "common/all/picturecheck.h"
#include "common/kernel/hvpixmapfactory.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"

#include <QDir>
#include <QString>

#include <map>

#include <gtest/gtest.h>

namespace {

TEST(PictureLookupTest, TheGameLayerSeesThePicturesOfTheImageStores)
{
    testApplication();
    TemporaryDataDirectory data;
    QDir(QString::fromStdString(data.path())).mkpath("odbs");
    writePictureStore(data.path() + "/odbs/cards", {{"card_art_12", {{4, 4}, Qt::red}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage));

    EXPECT_FALSE(hasPicture("card_art_12", HVPixmapFactory::kCardImage)) << "no check before it is installed";
    installPictureLookup();
    EXPECT_TRUE(hasPicture("card_art_12", HVPixmapFactory::kCardImage));
    EXPECT_TRUE(hasPicture("Card_Art_12", HVPixmapFactory::kCardImage)) << "names are looked up in lower case";
    EXPECT_FALSE(hasPicture("card_art_13", HVPixmapFactory::kCardImage));
    EXPECT_FALSE(hasPicture("card_art_12", HVPixmapFactory::kGeneralImage)) << "cards are not general pictures";
    // The game layer puts a stand-in where a picture it asks for is missing:
    // the content's checks see those names among the missing ones.
    const std::map<QString, int> missing = {{"card_art_12", HVPixmapFactory::kGeneralImage},
                                            {"card_art_13", HVPixmapFactory::kCardImage}};
    // The whole map is compared, so the successful lookups, the one in mixed case included, must
    // leave no entry.
    EXPECT_EQ(HVPixmapFactory::instance()->missingNames(), missing);
    // The factory is shared by the process, so it is deleted to keep this store from reaching
    // later tests.
    HVPixmapFactory::deleteInstance();
}

} // namespace
