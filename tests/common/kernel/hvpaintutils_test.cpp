/*
 * The painting helpers draw pictures of one solid colour into small images, and single pixels then
 * tell which piece landed where. A test first writes its pictures into a store in a temporary data
 * directory and registers it with the pixmap factory; the helpers then look them up by name.
 * Frames, bars, tiled fills, numbers, scaled pictures and masks are covered, and so are the cache
 * keys and the fallback to picture files. The factory and Qt's pixmap cache are shared by the
 * whole process, so the fixture empties both after each test.
 */
#include "common/all/datadirectory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QDir>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Nine different colours, one for each piece of a frame, so a pixel's colour names the piece that
// painted it.
const QColor kUl(255, 0, 0), kUr(0, 255, 0), kLl(0, 0, 255), kLr(255, 255, 0), kTop(0, 255, 255),
    kLeft(255, 0, 255), kBottom(128, 0, 0), kRight(0, 128, 0), kFill(0, 0, 128);

// The pieces of a frame: corners of different sizes, so that each rule shows.
std::map<std::string, SolidPicture> framePieces(const std::string& base)
{
    return {
        {base + "_ul", {{3, 3}, kUl}},         {base + "_ur", {{4, 4}, kUr}},     {base + "_ll", {{3, 3}, kLl}},
        {base + "_lr", {{4, 3}, kLr}},         {base + "_top", {{2, 3}, kTop}},   {base + "_left", {{3, 2}, kLeft}},
        {base + "_bottom", {{2, 3}, kBottom}}, {base + "_right", {{4, 2}, kRight}}, {base + "_fill", {{2, 2}, kFill}},
    };
}

// Ten digits of 12 by 17, each of its own colour, and a narrower 7.
std::map<std::string, SolidPicture> digitPictures()
{
    // The red part is 20 times the digit, from 0 to 180, so no two digits look alike. The 7 is 10
    // wide, which shows whether a lone digit keeps its own size.
    std::map<std::string, SolidPicture> digits;
    for (int digit = 0; digit <= 9; ++digit)
        digits["digit_" + std::to_string(digit)] = {{digit == 7 ? 10 : 12, 17}, QColor(20 * digit, 100, 200)};
    return digits;
}

// A skin style whose skin the test chooses.
class SkinStyle : public HVStyle
{
public:
    QString skinName() const override { return mSkin; }
    // Open to change while the style is current, so that a test can switch skins between two
    // lookups.
    QString mSkin = kGenericSkin;
};

class PaintUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        // The stores are written into this directory, so it must exist before the first
        // addStore().
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
    }

    void TearDown() override
    {
        // Names such as "box" and "demoimages" come back in several tests with other pictures. A
        // factory or cache left over could serve the old ones.
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    // The file is written before it is registered, and registered by its bare name, which the
    // factory looks for under the data directory. A failed assertion here leaves this method
    // alone; the test that called it runs on.
    void addStore(const std::string& name, int kind, const std::map<std::string, SolidPicture>& pictures)
    {
        writePictureStore(mData.path() + "/odbs/" + name, pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB(QString::fromStdString(name), kind));
    }

    static QImage canvas(int width, int height)
    {
        // A new QImage has undefined pixels. Filling it with transparent makes each spot that was
        // not painted easy to recognise.
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }

    // A member, so it outlives TearDown() and the factory is deleted while the directory is still
    // held.
    TemporaryDataDirectory mData;
};

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST_F(PaintUtilsTest, AFramePutsEachPieceInItsPlace)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage, framePieces("box"));
    QImage image = canvas(20, 12);
    HVPaintUtils::drawFrame("box", HVPixmapFactory::kGeneralImage, &image, QRect(0, 0, 20, 12));

    // Each piece is probed at its first and last pixel. The right corners start at 20 - 4 = 16 and
    // the bottom row at 12 - 3 = 9. The right edge starts at 4, not 3, because the upper-right
    // corner is one pixel taller than the left one.
    const struct {
        int x, y;
        QColor colour;
    } cases[] = {
        {0, 0, kUl},      {2, 2, kUl},      {16, 0, kUr},   {19, 3, kUr},      {0, 9, kLl},    {2, 11, kLl},
        {16, 9, kLr},     {19, 11, kLr},    {3, 0, kTop},   {15, 2, kTop},     {0, 3, kLeft},  {2, 8, kLeft},
        {3, 9, kBottom},  {15, 11, kBottom}, {16, 4, kRight}, {19, 8, kRight}, {3, 3, kFill},  {15, 8, kFill},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(image, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(PaintUtilsTest, AShortFramePutsItsBottomRowUnderTheUpperRightCorner)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage, framePieces("box"));
    // The bottom row starts at the rectangle's bottom less the lower-left
    // corner's height, unless that would climb into the upper-right corner.
    const struct {
        // At height 7 the row starts at 7 - 3 = 4, just under the 4-pixel upper-right corner.
        // Heights 6 and 5 would give 3 and 2, so both are held at 4.
        int height;
        int bottomRow;
    } cases[] = {{12, 9}, {7, 4}, {6, 4}, {5, 4}};
    for (const auto& c : cases) {
        QImage image = canvas(20, 12);
        HVPaintUtils::drawFrame("box", HVPixmapFactory::kGeneralImage, &image, QRect(0, 0, 20, c.height));
        EXPECT_EQ(at(image, 0, c.bottomRow), kLl) << c.height;
        EXPECT_EQ(at(image, 19, c.bottomRow), kLr) << c.height;
        // The row above must not belong to the corner, which shows that the corner starts exactly
        // here and not earlier.
        EXPECT_NE(at(image, 0, c.bottomRow - 1), kLl) << c.height;
    }
}

TEST_F(PaintUtilsTest, TheCentreIsFilledOnlyWhenAskedAndNeverForTrim)
{
    std::map<std::string, SolidPicture> pieces = framePieces("box");
    // merge() moves over the entries whose keys are new. The two bases share no key, so all 18
    // pieces end up in one store.
    pieces.merge(framePieces("trim"));
    addStore("demoimages", HVPixmapFactory::kGeneralImage, pieces);
    const struct {
        const char* base;
        bool fill;
        bool filled;
    } cases[] = {{"box", true, true}, {"box", false, false}, {"trim", true, false}, {"trim", false, false}};
    for (const auto& c : cases) {
        QImage image = canvas(20, 12);
        HVPaintUtils::drawFrame(c.base, HVPixmapFactory::kGeneralImage, &image, QRect(0, 0, 20, 12), nullptr, c.fill);
        // 8,6 lies well inside the centre, so it stays transparent unless the centre is filled.
        // For "trim" the name overrules the caller's wish; the edges are drawn in either case.
        EXPECT_EQ(at(image, 8, 6), c.filled ? kFill : QColor(Qt::transparent)) << c.base << " " << c.fill;
        EXPECT_EQ(at(image, 8, 0), kTop) << c.base;
    }
}

TEST_F(PaintUtilsTest, AMaskFrameTakesItsEdgeWidthsFromTheCorners)
{
    std::map<std::string, SolidPicture> pieces = framePieces("trim");
    // The side pieces are now 1 pixel wide, while the corners above them are 3 and 4 wide. Drawn
    // at their own width they would miss columns 2 and 16, which are probed below.
    pieces["trim_left"] = {{1, 2}, kLeft};
    pieces["trim_right"] = {{1, 2}, kRight};
    addStore("demoimages", HVPixmapFactory::kGeneralImage, pieces);
    QImage image = canvas(20, 12);
    HVPaintUtils::drawFrameMask("trim", HVPixmapFactory::kGeneralImage, &image, QRect(0, 0, 20, 12));
    EXPECT_EQ(at(image, 2, 5), kLeft) << "as wide as the upper-left corner";
    EXPECT_EQ(at(image, 16, 5), kRight) << "as wide as the upper-right corner";
    EXPECT_EQ(at(image, 8, 6), kFill) << "masks fill even a trim frame";
}

TEST_F(PaintUtilsTest, AOnePixelPictureIsStretchedAndAWiderOneTiled)
{
    // Two columns, red then blue, or two rows of them: stretching doubles
    // each, tiling repeats the pair.
    QImage columns(2, 1, QImage::Format_ARGB32);
    columns.setPixelColor(0, 0, Qt::red);
    columns.setPixelColor(1, 0, Qt::blue);
    QImage rows(1, 2, QImage::Format_ARGB32);
    rows.setPixelColor(0, 0, Qt::red);
    rows.setPixelColor(0, 1, Qt::blue);
    QImage squares(2, 2, QImage::Format_ARGB32);
    squares.setPixelColor(0, 0, Qt::red);
    squares.setPixelColor(1, 0, Qt::blue);
    squares.setPixelColor(0, 1, Qt::red);
    squares.setPixelColor(1, 1, Qt::blue);

    const struct {
        const char* what;
        QImage picture;
        bool alongX;
        QColor second;
    } cases[] = {
        {"1 pixel high, stretched", columns, true, Qt::red},
        {"1 pixel wide, stretched", rows, false, Qt::red},
        {"2 pixels high, tiled", squares, true, Qt::blue},
    };
    for (const auto& c : cases) {
        QImage image = canvas(4, 4);
        QPainter painter(&image);
        HVPaintUtils::fillWithPixmap(painter, 0, 0, 4, 4, QPixmap::fromImage(c.picture));
        // Painting has to be finished before the image is read.
        painter.end();
        // The second pixel tells the two ways apart: stretching 2 pixels over 4 gives red, red,
        // blue, blue, and tiling gives red, blue, red, blue. The last pixel is blue both ways.
        const QPoint second = c.alongX ? QPoint(1, 0) : QPoint(0, 1);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red)) << c.what;
        EXPECT_EQ(image.pixelColor(second), c.second) << c.what;
        EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::blue)) << c.what;
    }

    QPixmap tiled;
    HVPaintUtils::tilePixmap(QPixmap::fromImage(squares), tiled, 5, 3);
    ASSERT_EQ(tiled.size(), QSize(5, 3));
    // Column 4 begins a third tile, of which just the red half fits into the width of 5.
    EXPECT_EQ(tiled.toImage().pixelColor(4, 2), QColor(Qt::red));
}

TEST_F(PaintUtilsTest, BarsPutTheirEndsAroundAFilledCentre)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage,
             {{"bar_l", {{3, 4}, kUl}}, {"bar_c", {{1, 4}, kFill}}, {"bar_r", {{2, 4}, kLr}}});
    QImage horizontal = canvas(12, 4);
    QPainter painter(&horizontal);
    HVPaintUtils::drawHorizontalBar("bar_l", "bar_c", "bar_r", HVPixmapFactory::kGeneralImage, painter,
                                    QRect(0, 0, 12, 4));
    painter.end();
    // The left end takes columns 0 to 2, and the right end, 2 wide, starts at 12 - 2 = 10. The
    // 1-pixel centre fills columns 3 to 9.
    EXPECT_EQ(at(horizontal, 2, 3), kUl);
    EXPECT_EQ(at(horizontal, 3, 0), kFill);
    EXPECT_EQ(at(horizontal, 9, 3), kFill);
    EXPECT_EQ(at(horizontal, 10, 0), kLr);

    QImage vertical = canvas(3, 20);
    // The painter can be used again because end() released the first image.
    painter.begin(&vertical);
    HVPaintUtils::drawVerticalBar("bar_l", "bar_c", "bar_r", HVPixmapFactory::kGeneralImage, painter,
                                  QRect(0, 0, 3, 20));
    painter.end();
    // The same pieces now stack by height: rows 0 to 3, then the centre, then the last piece from
    // 20 - 4 = 16. The centre is spread over the full width of 3, unlike the end pieces.
    EXPECT_EQ(at(vertical, 0, 3), kUl);
    EXPECT_EQ(at(vertical, 2, 4), kFill);
    EXPECT_EQ(at(vertical, 0, 15), kFill);
    EXPECT_EQ(at(vertical, 0, 16), kLr);
    EXPECT_EQ(at(vertical, 2, 16), QColor(Qt::transparent)) << "the end piece keeps its own width";
}

TEST_F(PaintUtilsTest, NumbersAreMadeOfDigitPictures)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage, digitPictures());
    const std::map<std::string, SolidPicture> digits = digitPictures();
    // %1 stands where the digit goes. An empty prefix or suffix takes its underscore with it.
    EXPECT_EQ(HVPaintUtils::digitNamePattern("digit", ""), "digit_%1");
    EXPECT_EQ(HVPaintUtils::digitNamePattern("", "big"), "%1_big");

    QPixmap seven;
    HVPaintUtils::numberPixmap(7, seven, "digit", "");
    EXPECT_EQ(seven.size(), QSize(10, 17)) << "a single digit is its own picture";

    QPixmap number;
    HVPaintUtils::numberPixmap(1234, number, "digit", "");
    // Four digits of 12 side by side make 48. Each is then probed near its middle, for example the
    // 2 at x = 18.
    ASSERT_EQ(number.size(), QSize(48, 17));
    const QImage image = number.toImage();
    for (int cell = 0; cell < 4; ++cell)
        EXPECT_EQ(image.pixelColor(cell * 12 + 6, 8), digits.at("digit_" + std::to_string(cell + 1)).colour) << cell;
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find("digit_1234", &cached));
    // Equal cache keys mean the very same pixmap, not just one that looks alike, so the number was
    // stored under its own name.
    EXPECT_EQ(cached.cacheKey(), number.cacheKey());
}

TEST_F(PaintUtilsTest, ADrawnNumberIsCentredAndSteppedFromItsLastDigit)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage, digitPictures());
    const std::map<std::string, SolidPicture> digits = digitPictures();
    // 12 at 40,20: two digits of 12 by 17 from 28,12; the 2 at 39, the 1 8
    // pixels further left, over it.
    QImage image = canvas(80, 40);
    QPainter painter(&image);
    HVPaintUtils::drawNumber(12, "digit", "", painter, QPoint(40, 20));
    painter.end();
    // The 1 covers columns 31 to 42 and rows 12 to 28. It hides the first four columns of the 2,
    // which shows from 43 to 50. The transparent probes lie one pixel outside the pair.
    EXPECT_EQ(at(image, 31, 12), digits.at("digit_1").colour);
    EXPECT_EQ(at(image, 42, 28), digits.at("digit_1").colour);
    EXPECT_EQ(at(image, 43, 28), digits.at("digit_2").colour);
    EXPECT_EQ(at(image, 50, 12), digits.at("digit_2").colour);
    EXPECT_EQ(at(image, 51, 12), QColor(Qt::transparent));
    EXPECT_EQ(at(image, 30, 12), QColor(Qt::transparent));
    EXPECT_EQ(at(image, 31, 11), QColor(Qt::transparent));
}

TEST_F(PaintUtilsTest, TheCacheIgnoresLetterCaseAndSeparatesSkins)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage, {{"icon", {{5, 5}, kUl}}});
    // Both skins have a "knob", 2 and 3 wide, so the width tells which skin a lookup used.
    addStore("_Generic", HVPixmapFactory::kSkinImage, {{"knob", {{2, 2}, kUl}}});
    addStore("_VXDefault", HVPixmapFactory::kSkinImage, {{"knob", {{3, 3}, kUr}}});
    QPixmap first, second;
    ASSERT_TRUE(HVPaintUtils::getPixmap("Icon", HVPixmapFactory::kGeneralImage, first));
    ASSERT_TRUE(HVPaintUtils::getPixmap("ICON", HVPixmapFactory::kGeneralImage, second));
    // The second spelling was served from the cache; a fresh load would have a key of its own.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_TRUE(HVPaintUtils::hasPixmap("ICON", HVPixmapFactory::kGeneralImage));

    SkinStyle style;
    const QWidget widget;
    QPixmap generic, skinned, withoutWidget;
    ASSERT_TRUE(HVPaintUtils::getPixmap("knob", HVPixmapFactory::kSkinImage, generic, &widget));
    // The generic knob is cached by now. If the key left out the skin, the next lookup would
    // return it again.
    style.mSkin = "_VXDefault";
    ASSERT_TRUE(HVPaintUtils::getPixmap("knob", HVPixmapFactory::kSkinImage, skinned, &widget));
    // Asked for without a widget before there is a main window: the
    // platform's skin, whatever the style's.
    ASSERT_TRUE(HVPaintUtils::getPixmap("knob", HVPixmapFactory::kSkinImage, withoutWidget));
    EXPECT_EQ(generic.width(), 2);
    EXPECT_EQ(skinned.width(), 3);
    EXPECT_EQ(withoutWidget.width(), 2);
}

TEST_F(PaintUtilsTest, ScaledPicturesAreCachedByTargetSize)
{
    addStore("demoimages", HVPixmapFactory::kGeneralImage,
             {{"art", {{10, 6}, kUl}}, {"shape", {{4, 4}, kUr}}, {"art%2", {{20, 12}, kUl}}, {"art20", {{20, 12}, kLr}}});
    QPixmap scaled;
    ASSERT_TRUE(HVPaintUtils::getScaledPixmap("Art", 20, 12, 2.0, HVPixmapFactory::kGeneralImage, scaled));
    EXPECT_EQ(scaled.size(), QSize(20, 12));
    // The key holds the target size but not the factor, so a request for the same size gets the
    // picture made at factor 2. Callers must not use two factors for one name and size.
    ASSERT_TRUE(HVPaintUtils::getScaledPixmap("art", 20, 12, 3.0, HVPixmapFactory::kGeneralImage, scaled));
    EXPECT_EQ(scaled.size(), QSize(20, 12)) << "the first request's picture";
    EXPECT_FALSE(HVPaintUtils::getScaledPixmap("none", 20, 12, 2.0, HVPixmapFactory::kGeneralImage, scaled));
    // A name is a name in its key, whatever it holds: "art%2" at 20 by 12
    // is not the picture "art20" at that size.
    ASSERT_TRUE(HVPaintUtils::getScaledPixmap("art%2", 20, 12, 1.0, HVPixmapFactory::kGeneralImage, scaled));
    // The picture cached just before is red, so yellow proves that the two names have separate
    // keys. Chained QString::arg() calls would take the "%2" in a name for a place to fill and
    // could turn it into "art20".
    ASSERT_TRUE(HVPaintUtils::getScaledPixmap("art20", 20, 12, 1.0, HVPixmapFactory::kGeneralImage, scaled));
    EXPECT_EQ(scaled.toImage().pixelColor(0, 0), kLr);

    QPixmap mask;
    ASSERT_TRUE(HVPaintUtils::getScaledMask("shape", 10, 10, 2.0, HVPixmapFactory::kGeneralImage, mask));
    ASSERT_EQ(mask.size(), QSize(10, 10));
    const QImage image = mask.toImage();
    // Scaled by 2, the 4-pixel shape covers 8 of the 10 pixels from the upper-left corner. It is
    // neither centred nor stretched to fit, and the rest stays transparent.
    EXPECT_EQ(image.pixelColor(7, 7), kUr);
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::transparent));
}

TEST_F(PaintUtilsTest, PicturesFromDiskAreReturnedButNeitherReportedNorCached)
{
    // Loose picture files are looked for in "images" under the working directory, so the test
    // moves to one of its own.
    TemporaryWorkingDirectory work;
    QDir().mkpath("images");
    solidImage({{9, 2}, kUl}).save("images/loose.png");
    QPixmap pixmap;
    // False means that no store had the picture, yet the pixmap is filled from the file. A caller
    // that wants the file as well must look at the pixmap and not at the result alone.
    EXPECT_FALSE(HVPaintUtils::getPixmapOrFile("loose", HVPixmapFactory::kGeneralImage, pixmap));
    EXPECT_EQ(pixmap.width(), 9);
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find("loose", &cached));
    QPixmap mask;
    EXPECT_FALSE(HVPaintUtils::getScaledMask("loose", 9, 2, 1.0, HVPixmapFactory::kGeneralImage, mask))
        << "a mask only the file supplies is not used";
}

TEST_F(PaintUtilsTest, NamesThatLeaveThePictureDirectoryAreNeverReadFromDisk)
{
    TemporaryWorkingDirectory work;
    QDir().mkpath("images/sub");
    // Both files really exist, so an empty pixmap below comes from the name being refused, not
    // from a missing file.
    solidImage({{9, 2}, kUl}).save("outside.png");
    solidImage({{9, 2}, kUl}).save("images/sub/inner.png");
    // Either slash and any double dot are enough for a refusal, even in "a..b", which would not
    // leave the directory.
    for (const char* name : {"../outside", "sub/inner", "sub\\inner", "..", "a..b"}) {
        // A new pixmap for each name, so that a picture loaded for one cannot be mistaken for the
        // next one's.
        QPixmap pixmap;
        EXPECT_FALSE(HVPaintUtils::loadPixmapOrFile(name, HVPixmapFactory::kGeneralImage, pixmap, "_Generic"));
        EXPECT_TRUE(pixmap.isNull()) << name;
    }
}

} // namespace
