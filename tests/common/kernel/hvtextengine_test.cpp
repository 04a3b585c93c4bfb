/*
 * Draws text through the shared HVTextEngine and judges the result by its pixels, its measured
 * bounds and its link areas. Drawing takes one of two routes: with a null device the pixels go
 * into a buffer handed over beforehand with setBitmapBits, and with a paint device they are
 * blended into what it already shows. Glyph shapes vary with rasterising, so pictures are mostly
 * reduced to ink rectangles, bands of ink or a lean, and then compared with a tolerance or with a
 * second drawing. Tests that delete the engine or make it throw depend on the order of their
 * calls.
 */
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/kernel/hvfonttable.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/messagecapture.h"

#include <QPicture>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each alignment is a single bit, so a horizontal and a vertical one are combined with |. Tests
// add 0x800 for word breaks and 0x100 for no clipping in the same argument.
constexpr int kAlignLeft = 0x1;
constexpr int kAlignRight = 0x2;
constexpr int kAlignHCenter = 0x4;
constexpr int kAlignTop = 0x10;
constexpr int kAlignVCenter = 0x40;
const QRgb kRedRgb = 0xffff0000;

// The first helper returns a fresh picture, while the second draws into one the caller already
// has, so that several draws can be laid over each other.
class TextEngineTest : public BundledFontsTest
{
protected:
    // The text drawn into a transparent caller buffer of the size.
    static QImage drawIntoBuffer(const QString& text, int pointSize, const QRect& layout, int flags = kAlignLeft,
                                 int rotation = 0, int fontId = 1, QSize size = QSize(120, 120))
    {
        QImage image = transparentImage(size.width(), size.height());
        drawIntoBuffer(image, text, pointSize, layout, flags, rotation, fontId);
        return image;
    }

    static void drawIntoBuffer(QImage& image, const QString& text, int pointSize, const QRect& layout,
                               int flags = kAlignLeft, int rotation = 0, int fontId = 1)
    {
        HVTextEngine* engine = HVTextEngine::instance();
        // Has to come before drawText, which gets a null device and so has no other target. bits()
        // detaches the image from shared copies, and the pointer holds only as long as the image
        // keeps this pixel data.
        engine->setBitmapBits(reinterpret_cast<uint32_t*>(image.bits()));
        // The bare pointer carries no dimensions; image.rect() supplies them. The layout rectangle
        // is separate and may be smaller than the buffer.
        engine->drawText(text, pointSize, fontId, nullptr, image.rect(), layout, kRedRgb, flags, rotation);
    }
};

// Coverage goes into alpha alone and the colour is not darkened by it: a half covered red pixel
// reads 0x80ff0000. A caller can therefore blend the buffer over another picture later without
// dark fringes.
TEST_F(TextEngineTest, ATransparentBufferReceivesTheTextColourWithCoverageAsAlpha)
{
    const QImage image = drawIntoBuffer("Hm", 24, QRect(10, 10, 100, 100));
    int full = 0;
    int partial = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Pixels with alpha 0 were not inked, so their colour says nothing about the text.
            if (qAlpha(pixel) == 0)
                continue;
            EXPECT_EQ(pixel & 0x00ffffff, kRedRgb & 0x00ffffff) << x << "," << y;
            (qAlpha(pixel) == 255 ? full : partial) += 1;
        }
    EXPECT_GT(full, 20);
    EXPECT_GT(partial, 5);
    const QRect ink = inkRect(image);
    EXPECT_GE(ink.left(), 10);
    EXPECT_GE(ink.top(), 10);
}

TEST_F(TextEngineTest, OverlappingGlyphsKeepTheLargerCoverage)
{
    const QRect first(10, 10, 100, 100);
    // Moved by 3 and 1 pixels so that the two rings cross and meet with different coverage.
    const QRect second(13, 11, 100, 100);
    const QImage alone = drawIntoBuffer("O", 30, first);
    const QImage other = drawIntoBuffer("O", 30, second);
    QImage both = drawIntoBuffer("O", 30, first);
    drawIntoBuffer(both, "O", 30, second);
    int overlapping = 0;
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x) {
            const int a = qAlpha(alone.pixel(x, y));
            const int b = qAlpha(other.pixel(x, y));
            // The larger value wins, with no adding or blending: coverages of 100 and 180 leave
            // 180. Adding them would thicken edges where glyphs touch.
            EXPECT_EQ(qAlpha(both.pixel(x, y)), std::max(a, b)) << x << "," << y;
            // Counts pixels inked by both letters with unequal coverage, the ones where a maximum
            // differs from simply keeping one of the two. The check after the loop makes sure that
            // there were some.
            overlapping += a > 0 && b > 0 && a != b;
        }
    EXPECT_GT(overlapping, 0);
}

// Black on white may only give greys, so equal channels show that no colour fringe appears, and
// alpha 255 shows that blending leaves the pixmap opaque. Both full black and shades between must
// occur, or the edges were not smoothed.
TEST_F(TextEngineTest, TextOnAnOpaquePixmapBlendsTowardsTheColour)
{
    QPixmap pixmap(60, 30);
    pixmap.fill(Qt::white);
    HVTextEngine::instance()->drawText("W", 20, 2, &pixmap, pixmap.rect(), pixmap.rect(), 0xff000000, kAlignLeft);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int dark = 0;
    int grey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            EXPECT_EQ(qAlpha(pixel), 255);
            EXPECT_TRUE(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            dark += qRed(pixel) == 0;
            grey += qRed(pixel) > 0 && qRed(pixel) < 255;
        }
    EXPECT_GT(dark, 10);
    EXPECT_GT(grey, 5);
}

TEST_F(TextEngineTest, RotatedTextStandsWhereItsOriginPutsIt)
{
    // The first baseline's pen position of each rotation, from the layout
    // rectangle L, the text's bounds B and its first line F: the baseline
    // side of the ink lies on it and the ink starts at the pen.
    const QRect L(10, 10, 100, 100);
    HVTextChunkList list;
    parse(list, "Hello", 1, 0, L);
    // Changing the size drops the layout made by the helper, so the list is parsed again at 12
    // points, the size drawn below, before its bounds are read.
    list.setPointSize(12);
    list.parse(L, 0);
    QRect F;
    const QRect B = list.boundingRect(&F);
    ASSERT_TRUE(F.isValid());
    // If F and B both ran from 0 to 13, rotation 0 would put the pen at (10, 23). For 90 it would
    // be x = 10 + 14 + (99 - 13) / 2 = 67 and y = 10 + 100 = 110, and for -90 x = 10 + 99 - 13 =
    // 96 and y = 10. Only the 90 case centres the text across the layout.
    const struct {
        int rotation;
        QPoint origin;
    } cases[] = {
        {0, {L.left(), L.top() + F.bottom()}},
        {90,
         {L.left() + (F.bottom() - F.top() + 1) + ((L.bottom() - L.top()) - (B.bottom() - B.top())) / 2,
          L.top() + L.width()}},
        {-90, {L.left() + (L.bottom() - L.top()) - (F.bottom() - F.top()), L.top()}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rotation);
        const QRect ink = inkRect(drawIntoBuffer("Hello", 12, L, kAlignLeft, each.rotation));
        ASSERT_TRUE(L.contains(ink));
        // "Hello" has no descenders, so its ink ends at the baseline. That side is the bottom when
        // upright, the right at 90, where text runs upwards from the pen, and the left at -90,
        // where it runs downwards.
        switch (each.rotation) {
        case 0:
            EXPECT_NEAR(ink.bottom(), each.origin.y() - 1, 1);
            EXPECT_NEAR(ink.left(), each.origin.x(), 2);
            EXPECT_GT(ink.width(), ink.height());
            break;
        case 90:
            EXPECT_NEAR(ink.right(), each.origin.x() - 1, 1);
            EXPECT_NEAR(ink.bottom(), each.origin.y() - 1, 2);
            EXPECT_GT(ink.height(), ink.width());
            break;
        default:
            EXPECT_NEAR(ink.left(), each.origin.x(), 1);
            EXPECT_NEAR(ink.top(), each.origin.y(), 2);
            EXPECT_GT(ink.height(), ink.width());
            break;
        }
    }
}

// Only the warning is checked here; what appears in the buffer at such an angle is left open.
TEST_F(TextEngineTest, AnUnhandledRotationIsWarnedAbout)
{
    MessageCapture messages;
    drawIntoBuffer("Hello", 12, QRect(10, 10, 100, 100), kAlignLeft, 45);
    EXPECT_TRUE(messages.contains("Unhandled text rotation: 45"));
}

// The ink rectangle of each band of rows between blank rows.
std::vector<QRect> inkLines(const QImage& image)
{
    std::vector<QRect> lines;
    // Tells whether the row above had ink. A single blank row closes a band, so a letter such as i
    // would split into dot and stem; texts made of x give one band per line.
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        // Starts as a null rectangle, which takes over the first pixel united with it and stays
        // invalid when the row is blank.
        QRect row;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                row |= QRect(x, y, 1, 1);
        if (row.isValid() && inLine)
            lines.back() |= row;
        else if (row.isValid())
            lines.push_back(row);
        inLine = row.isValid();
    }
    return lines;
}

TEST_F(TextEngineTest, RightAlignedBreaksPutEachLineFlushRight)
{
    const QRect layout(0, 0, 200, 120);
    const std::vector<QRect> right =
        inkLines(drawIntoBuffer("x<br>xxxxx<br>xx", 14, layout, kAlignRight | kAlignTop, 0, 1, {200, 120}));
    ASSERT_EQ(right.size(), 3u);
    for (const QRect& line : right)
        EXPECT_NEAR(line.right(), layout.right(), 2);
    // The widths tie each band to its text: x, then xxxxx, then xx from top to bottom. Being flush
    // right alone would not show that the lines kept their order.
    EXPECT_LT(right[0].width(), right[2].width());
    EXPECT_LT(right[2].width(), right[1].width());

    const std::vector<QRect> left =
        inkLines(drawIntoBuffer("x<br>xxxxx<br>xx", 14, layout, kAlignLeft | kAlignTop, 0, 1, {200, 120}));
    ASSERT_EQ(left.size(), 3u);
    for (const QRect& line : left)
        EXPECT_LE(line.left(), 2);
}

// Lines drawn one by one into a caller's buffer let it go at the end: a
// later draw without a buffer of its own writes nothing into it.
TEST_F(TextEngineTest, ACallerBufferIsForgottenOnceItsLinesAreDrawn)
{
    QImage image = drawIntoBuffer("a<br>b", 14, QRect(0, 0, 120, 120), kAlignRight | kAlignTop);
    ASSERT_FALSE(inkRect(image).isEmpty());
    // A deep copy is needed. The engine writes through a raw pointer, so an ordinary QImage copy
    // would share the pixels and change along with them, and the comparison at the end could not
    // fail.
    const QImage drawn = image.copy();
    MessageCapture messages;
    // Neither a device nor a new buffer is given. If the engine still held the old pointer it
    // would write here into memory whose owner may be long gone; it has to report the missing
    // buffer and stop.
    HVTextEngine::instance()->drawText("c", 14, 1, nullptr, image.rect(), QRect(0, 0, 120, 120), kRedRgb,
                                       kAlignLeft | kAlignTop, 0);
    EXPECT_TRUE(messages.contains("HVTextEngine::renderText(): NULL bitmapBits, bailing out."));
    EXPECT_EQ(image, drawn);
}

// A broken line that wraps pushes the lines after it down by its wrapped
// lines: no line is drawn over another, whichever alignment breaks them.
TEST_F(TextEngineTest, ALineThatWrapsBeforeABreakKeepsTheNextLineBelowIt)
{
    constexpr int kWordBreak = 0x800;
    const QRect layout(0, 0, 90, 200);
    for (const int alignment : {kAlignHCenter, kAlignRight, kAlignLeft}) {
        SCOPED_TRACE(alignment);
        const std::vector<QRect> lines = inkLines(drawIntoBuffer("xxxx xxxx xxxx<br>xx<br>xxx", 14, layout,
                                                                 alignment | kAlignTop | kWordBreak, 0, 1, {90, 200}));
        // The first line wraps into two within 90 pixels, which makes four bands with the two
        // lines after it. Lines drawn over each other would merge into fewer bands.
        ASSERT_EQ(lines.size(), 4u);
        for (size_t index = 1; index < lines.size(); ++index)
            EXPECT_GT(lines[index].top(), lines[index - 1].bottom()) << index;
    }
}

TEST_F(TextEngineTest, CentredLinesShareOneCentre)
{
    const QRect layout(0, 0, 200, 120);
    const std::vector<QRect> lines =
        inkLines(drawIntoBuffer("x<br>xxxxxx", 14, layout, kAlignHCenter | kAlignVCenter, 0, 1, {200, 120}));
    ASSERT_EQ(lines.size(), 2u);
    for (const QRect& line : lines)
        EXPECT_NEAR(line.center().x(), 100, 3);
    // Vertically centred as a whole.
    EXPECT_NEAR(lines[0].top() - layout.top(), layout.bottom() - lines[1].bottom(), 6);
}

// Aligned lines centred as a whole are each laid out on one line and
// clipped at the right edge, whatever the text asked for: as wide in ink as
// the line alone, aligned left and clipped.
TEST_F(TextEngineTest, CentredAlignedLinesNeitherWrapNorRunPastTheEdge)
{
    constexpr int kWordBreak = 0x800;
    constexpr int kNoClip = 0x100;
    // Starts at 100 in a picture 300 wide, which leaves room on both sides: text that ran past
    // either edge would be visible in the picture instead of being cut off by its border.
    const QRect layout(100, 0, 60, 120);
    const struct {
        const char* name;
        QString firstLine;
        int flag;
    } cases[] = {{"word break", "xx xx xx xx xx", kWordBreak}, {"do not clip", "xxxxxxxxxxxxxxxxxxxx", kNoClip}};
    for (const auto& each : cases)
        for (const int alignment : {kAlignHCenter, kAlignRight}) {
            SCOPED_TRACE(testing::Message() << each.name << " " << alignment);
            // The reference has neither the word break nor the no clipping flag, so it is one line
            // cut at the right edge of the layout.
            const QRect alone = inkRect(drawIntoBuffer(each.firstLine, 14, layout, kAlignLeft | kAlignTop, 0, 1,
                                                       {300, 120}));
            ASSERT_GT(alone.width(), 0);
            const std::vector<QRect> lines = inkLines(drawIntoBuffer(
                each.firstLine + "<br>x", 14, layout, alignment | kAlignVCenter | each.flag, 0, 1, {300, 120}));
            // A line that still wrapped would add bands here, and one that was not clipped would
            // be wider than the reference below.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].width(), alone.width());
        }
}

// Rotated lines stand side by side: each is drawn, clipping on, whatever
// the layout's place, and the united bounds of the lines come back also
// from a device whose pixels cannot be read.
TEST_F(TextEngineTest, RotatedAlignedLinesAreEachDrawnAndMeasured)
{
    // Left of the layout lies beyond its bottom, as on a card turned aside.
    const QRect layout(60, 0, 110, 50);
    // Swaps x and y, so columns of the picture become rows that inkLines can scan. The width of a
    // band is then the length of the rotated line.
    const QTransform transposed(0, 1, 1, 0, 0, 0);
    for (const int rotation : {90, -90})
        for (const int alignment : {kAlignRight, kAlignHCenter}) {
            SCOPED_TRACE(testing::Message() << rotation << " " << alignment);
            const QImage image = drawIntoBuffer("x<br>xxxxx", 14, layout, alignment | kAlignTop, rotation, 1,
                                                {200, 130});
            // Bands of columns: the rows of the transposed picture.
            const std::vector<QRect> lines = inkLines(image.transformed(transposed));
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_LT(lines[0].width(), lines[1].width()) << "the short line first, then the long one";

            QPixmap readable(200, 130);
            readable.fill(Qt::white);
            QRect drawn;
            HVTextEngine::instance()->drawText("x<br>xxxxx", 14, 1, &readable, readable.rect(), layout, kRedRgb,
                                               alignment | kAlignTop, rotation, &drawn);
            ASSERT_TRUE(drawn.isValid());
            // A QPicture records paint commands and has no pixels to read back, which makes the
            // engine give up on drawing.
            QPicture unreadable;
            QRect measured;
            MessageCapture messages;
            // Same text, layout and device rectangle as for the pixmap, so the device is the only
            // difference and the reported bounds must agree. Callers can thus rely on the bounds
            // even when nothing could be drawn.
            HVTextEngine::instance()->drawText("x<br>xxxxx", 14, 1, &unreadable, readable.rect(), layout, kRedRgb,
                                               alignment | kAlignTop, rotation, &measured);
            EXPECT_TRUE(messages.contains("Cannot read the pixels of the device to draw text"));
            EXPECT_EQ(measured, drawn);
        }
}

// How far right the ink of the topmost strong row lies from that of the
// bottommost one (coverage-weighted centres).
double lean(const QImage& image)
{
    std::vector<double> centres;
    for (int y = 0; y < image.height(); ++y) {
        double sum = 0;
        double weighted = 0;
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            sum += alpha;
            weighted += alpha * x;
        }
        // Takes only rows with more ink than one fully covered pixel. The centre of a faint edge
        // row rests on a few weak pixels and would distort the result.
        if (sum > 255)
            centres.push_back(weighted / sum);
    }
    // Positive when the top lies to the right of the bottom, as in slanted text. A picture without
    // strong rows gives 0.
    return centres.empty() ? 0 : centres.front() - centres.back();
}

TEST_F(TextEngineTest, ASlantedSmallGlyphIsDrawnFromItsShearedOutline)
{
    // Font 9 has no italic variant: "i" slants it. A 12-pixel glyph would
    // otherwise come upright from the small-bitmap cache.
    const QRect layout(10, 10, 100, 100);
    const QImage upright = drawIntoBuffer("l", 12, layout, kAlignLeft, 0, 9);
    const QImage slanted = drawIntoBuffer("<i>l</i>", 12, layout, kAlignLeft, 0, 9);
    // The letter l is a plain upright stem, so any lean in the second picture comes from the
    // slant. Shearing moves points sideways only, and so the ink height has to stay the same.
    EXPECT_NEAR(lean(upright), 0, 0.5);
    EXPECT_GT(lean(slanted), 2.0);
    EXPECT_EQ(inkRect(slanted).height(), inkRect(upright).height());
}

// The layout starts at (50, 20), so areas left in layout coordinates would begin near 0 and miss
// the ink.
TEST_F(TextEngineTest, LinkAreasAreInDeviceCoordinatesAndFollowTheAlignment)
{
    const QRect layout(50, 20, 100, 40);
    for (const int flags : {kAlignLeft, kAlignRight, kAlignHCenter}) {
        SCOPED_TRACE(flags);
        QImage image = transparentImage(200, 100);
        drawIntoBuffer(image, "<link target=card:9>Go</link>", 12, layout, flags);
        const QList<HVLinkArea>& areas = HVTextEngine::instance()->linkAreas();
        // One area on each pass also shows that areas from the previous draw are not carried over.
        // The list belongs to the engine and is reached by reference, so it is read before the
        // next draw.
        ASSERT_EQ(areas.size(), 1);
        EXPECT_EQ(areas[0].target, "card:9");
        const QRect ink = inkRect(image);
        // The area covers the text it links, with its background.
        EXPECT_TRUE(areas[0].rect.contains(ink)) << areas[0].rect.x() << "," << areas[0].rect.y();
        EXPECT_GE(areas[0].rect.top(), layout.top());
        if (flags == kAlignLeft) {
            EXPECT_EQ(areas[0].rect.left(), layout.left());
        } else if (flags == kAlignRight) {
            EXPECT_NEAR(areas[0].rect.right(), layout.right(), 2);
        } else {
            EXPECT_NEAR(areas[0].rect.center().x(), layout.center().x(), 2);
        }
    }
}

TEST_F(TextEngineTest, InlineImagesArePaintedWithTheirBottomOnTheBaseline)
{
    addPictures({{"gem", {{6, 8}, Qt::blue}}});
    QPixmap pixmap(80, 40);
    pixmap.fill(Qt::white);
    HVTextEngine::instance()->drawText("<img src=gem><img src=gem width=10 height=3 offset=2>", 9, 1, &pixmap,
                                       pixmap.rect(), QRect(5, 4, 70, 30), 0xff000000, kAlignLeft);
    const QImage image = pixmap.toImage();
    // The first picture starts at the corner of the layout and covers columns 5 to 10 and rows 4
    // to 11. Two opposite corners must be blue and the pixels just outside must stay white. The
    // stretched picture follows directly in columns 11 to 20.
    EXPECT_EQ(image.pixelColor(5, 4), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 11), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 3), QColor(Qt::white));
    // The stretched one beside it: its bottom on the baseline (8 below the
    // top, at 12), moved down by 2, so rows 11 to 13.
    EXPECT_EQ(image.pixelColor(11, 11), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(20, 13), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(21, 12), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 14), QColor(Qt::white));
}

TEST_F(TextEngineTest, AnImageInACallerBufferFailsItsAssertion)
{
    addPictures({{"gem", {{6, 8}, Qt::blue}}});
    QImage image = transparentImage(40, 40);
    // A caller buffer has no paint device on which a picture could be painted, so the engine
    // throws. Reaching the line after the draw is the failure.
    try {
        drawIntoBuffer(image, "<img src=gem>", 9, image.rect());
        FAIL() << "no assertion";
    } catch (Exception* exception) {
        // The exception is thrown as a pointer, so whoever catches it has to delete it.
        delete exception;
    }
    // The engine is usable afterwards.
    QImage next = drawIntoBuffer("x", 12, QRect(0, 0, 40, 40));
    EXPECT_TRUE(inkRect(next).isValid());
}

TEST_F(TextEngineTest, BracketedTextsShareOneTransfer)
{
    QPixmap pixmap(100, 40);
    pixmap.fill(Qt::white);
    HVTextEngine* engine = HVTextEngine::instance();
    // From here until endRender the draws go to the same device and rectangle, each with true as
    // its last argument to say that it belongs to the bracket. Their pixels are collected and
    // transferred together.
    ASSERT_TRUE(engine->beginRender(&pixmap, pixmap.rect()));
    engine->drawText("a", 12, 1, &pixmap, pixmap.rect(), QRect(0, 0, 50, 40), 0xff000000, kAlignLeft, 0, nullptr,
                     true);
    engine->drawText("b", 12, 1, &pixmap, pixmap.rect(), QRect(50, 0, 50, 40), 0xff000000, kAlignLeft, 0, nullptr,
                     true);
    // Nothing reaches the pixmap before the bracket ends.
    EXPECT_EQ(pixmap.toImage().pixelColor(inkRect(pixmap.toImage()).topLeft()), QColor(Qt::white));
    engine->endRender(&pixmap, pixmap.rect());
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // The white pixmap is opaque throughout, so its dark pixels are copied onto a transparent
    // picture to let inkRect find the letters alone.
    QImage dark(image.size(), QImage::Format_ARGB32);
    dark.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) < 128)
                dark.setPixel(x, y, 0xff000000);
    const QRect ink = inkRect(dark);
    // The letter a lies in the left half and b starts from column 50, so ink that spans both
    // limits shows that neither text replaced the other.
    EXPECT_LT(ink.left(), 10);
    EXPECT_GT(ink.right(), 50);
}

TEST_F(TextEngineTest, MeasuringFollowsTheLayout)
{
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect small = engine->boundingRect("Vexhall", 9, 1, kAlignLeft, QRect(0, 0, 400, 400));
    const QRect large = engine->boundingRect("Vexhall", 18, 1, kAlignLeft, QRect(0, 0, 400, 400));
    // The space gives the word break a place to wrap within 50 pixels, which makes the text
    // narrower but taller than the single line.
    const QRect wrapped = engine->boundingRect("Vex hall", 18, 1, 0x800, QRect(0, 0, 50, 400));
    // Twice the point size should nearly double the bounds. Asking for one and a half times leaves
    // room for rounding: a width of 40 has to grow beyond 60.
    EXPECT_GT(large.width(), small.width() * 3 / 2);
    EXPECT_GT(large.height(), small.height() * 3 / 2);
    EXPECT_LT(wrapped.width(), large.width());
    EXPECT_GT(wrapped.height(), large.height());
}

TEST_F(TextEngineTest, FontIdsResolveInTheStoreUpTo23)
{
    HVTextEngine* engine = HVTextEngine::instance();
    MessageCapture messages;
    for (int fontId = 0; fontId < kFontCount; ++fontId)
        EXPECT_TRUE(engine->boundingRect("Ab", 12, fontId, kAlignLeft, QRect(0, 0, 400, 400)).isValid()) << fontId;
    // Valid ids must resolve without a message. This is checked before id 24 is tried, which does
    // write one.
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_TRUE(engine->boundingRect("Ab", 12, 24, kAlignLeft, QRect(0, 0, 400, 400)).isNull());
    EXPECT_TRUE(messages.contains("Failed to find font (none) in font ODB."));
    // A font missing from the store is logged once with its name.
    messages.clear();
    // The second request fails in the same way but silently, so a caller has to go by the null
    // rectangle and not by the log.
    EXPECT_TRUE(engine->boundingRect("Ab", 12, 24, kAlignLeft, QRect(0, 0, 400, 400)).isNull());
    EXPECT_FALSE(messages.contains("Failed to find font (none) in font ODB."));
}

TEST_F(TextEngineTest, WithoutTheFontStoreTextDrawsNothing)
{
    HVTextEngine::deleteInstance();
    // Set before initialize, which looks for the font store in this directory. The folder with the
    // test pictures has none, so loading fails and the new engine stays without fonts.
    setDataDirectory(mPictures->path() + "/");
    MessageCapture messages;
    HVTextEngine::instance()->initialize();
    EXPECT_TRUE(messages.contains("Failed to load font ODB"));
    QImage image = drawIntoBuffer("text", 12, QRect(0, 0, 100, 100));
    EXPECT_FALSE(inkRect(image).isValid());
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::white);
    // Right-aligned text with a break is drawn line by line, a different route from the plain draw
    // above, and it too has to leave its target untouched.
    HVTextEngine::instance()->drawText("right<br>aligned", 12, 1, &pixmap, pixmap.rect(), pixmap.rect(), kRedRgb,
                                       kAlignRight);
    EXPECT_EQ(pixmap.toImage().pixelColor(10, 10), QColor(Qt::white));
}

} // namespace
