/*
 * Checks where a printed deck list lands on its pages, by painting onto a device whose paint
 * engine stores text and pixmap calls instead of rendering them. The fixture's print() opens a
 * painter on that device, runs HVDeckPrinter::drawDocument and returns the record; the callback it
 * passes in raises the page number under which later items are filed. Expected text positions come
 * from font metrics taken on the same device, so they hold for whatever font the platform
 * substitutes. Pictures come from a store that a test writes into the temporary data directory and
 * registers before it prints.
 */
#include "common/kernel/hvdeckprinter.h"
#include "common/kernel/hvpixmapfactory.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"

#include <QDir>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>

#include <gtest/gtest.h>

namespace {

// What a printout drew, page by page.
struct DrawnText
{
    // Counts from 0: the number of new pages begun before the text was drawn.
    int page;
    QPointF baseline;
    QString text;
};

struct DrawnPicture
{
    int page;
    QRect rect;
};

struct PrintRecord
{
    int page = 0;
    QList<DrawnText> texts;
    QList<DrawnPicture> pictures;
};

class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features makes QPainter pass its calls on as they are, without emulating some
    // of them by others.
    explicit RecordingEngine(PrintRecord& record) : QPaintEngine(AllFeatures), mRecord(record) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Painter state is dropped, so a transform or clip set on the painter would not show in the
    // recorded coordinates.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override
    {
        // toRect() rounds to whole units, which lets the tests compare rectangles exactly.
        mRecord.pictures.append({mRecord.page, rect.toRect()});
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        mRecord.texts.append({mRecord.page, at, item.text()});
    }
    Type type() const override { return User; }

private:
    PrintRecord& mRecord;
};

// A page of 600 by 700 units at screen resolution that records its drawing.
class RecordingDevice : public QPaintDevice
{
public:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 700;

    RecordingDevice() : mEngine(mRecord) {}

    QPaintEngine* paintEngine() const override { return &mEngine; }
    PrintRecord& record() { return mRecord; }

protected:
    // QPainter and QFontMetrics take size and resolution from here. At 96 dpi a 12-point font is
    // 16 pixels high (12 * 96 / 72), whatever screen the test runs on.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return kWidth;
        case PdmHeight:
            return kHeight;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt wants this ratio as a fixed-point number, so the bare scale factor stands for
            // 1.0.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Declared before the engine that refers to it, so it is built first and destroyed last.
    PrintRecord mRecord;
    mutable RecordingEngine mEngine;
};

class DeckPrinterPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
    }

    void TearDown() override
    {
        // The factory and Qt's pixmap cache outlive a test; pictures left in them could turn up in
        // the test that expects none.
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    PrintRecord& print(const QString& title, const HVDeckPrinter::Sections& sections)
    {
        QPainter painter(&mDevice);
        HVDeckPrinter::drawDocument(painter, QSize(RecordingDevice::kWidth, RecordingDevice::kHeight),
                                    [this] { ++mDevice.record().page; }, title, sections);
        return mDevice.record();
    }

    // The top of the box of a text drawn in the font on the device.
    int boxTop(const DrawnText& text, const QFont& font)
    {
        // drawTextItem() reports the baseline, while the layout is reckoned from the tops of text
        // boxes; the ascent lies between the two.
        return qRound(text.baseline.y() - QFontMetrics(font, &mDevice).ascent());
    }

    TemporaryDataDirectory mData;
    RecordingDevice mDevice;
};

TEST_F(DeckPrinterPageTest, LinesFillTheLeftColumnThenTheRightThenANewPage)
{
    writePictureStore(mData.path() + "/odbs/printing", {{"decklist_header", {{1000, 100}, Qt::red}},
                                                        {"decklist_logo", {{80, 40}, Qt::green}},
                                                        {"decklist_footer", {{264, 50}, Qt::blue}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("printing", 3));
    HVDeckPrinter::Section cards{"Cards (%1 cards)", {}};
    for (int i = 0; i < 60; ++i)
        cards.lines.append(QStringLiteral("card %1").arg(i));
    const PrintRecord& record = print("Title", {cards});

    QFont lineFont("Arial", 8);
    lineFont.setWeight(QFont::Normal);
    // (600 - 72) / 2 + 72 = 336.
    const int rightX = (RecordingDevice::kWidth - 72) / 2 + 72;
    // The title, the heading and 60 card lines, one text item each.
    ASSERT_EQ(record.texts.size(), 62);
    EXPECT_EQ(record.texts[0].text, "Title");
    EXPECT_EQ(record.texts[0].baseline.x(), 72);
    // The heading gains a leading space, and its %1 is drawn unfilled.
    EXPECT_EQ(record.texts[1].text, " Cards (%1 cards)");
    // The title, the heading and the first line, each a line spacing and its
    // gap below the one before, in their own fonts.
    QFont titleFont("Arial", 12);
    titleFont.setWeight(QFont::Black);
    QFont headingFont("Arial", 9);
    headingFont.setWeight(QFont::Bold);
    const int headingTop = 136 + QFontMetrics(titleFont, &mDevice).lineSpacing() + 10;
    EXPECT_EQ(boxTop(record.texts[0], titleFont), 136);
    EXPECT_EQ(boxTop(record.texts[1], headingFont), headingTop);
    EXPECT_EQ(boxTop(record.texts[2], lineFont), headingTop + QFontMetrics(headingFont, &mDevice).lineSpacing() + 10);
    const DrawnText* firstRight = nullptr;
    const DrawnText* firstOnNextPage = nullptr;
    for (qsizetype i = 2; i < record.texts.size(); ++i) {
        const DrawnText& text = record.texts[i];
        EXPECT_TRUE(text.text.startsWith("      card ")) << text.text.toStdString();
        // No line may start lower than 700 - 150 = 550.
        EXPECT_LE(boxTop(text, lineFont), RecordingDevice::kHeight - 150) << text.text.toStdString();
        if (!firstRight && text.baseline.x() == rightX)
            firstRight = &text;
        if (!firstOnNextPage && text.page == 1)
            firstOnNextPage = &text;
    }
    ASSERT_NE(firstRight, nullptr);
    EXPECT_EQ(firstRight->page, 0);
    // The right column of the first page starts 150 units below the 136 at which the title stands
    // on the left.
    EXPECT_EQ(boxTop(*firstRight, lineFont), 286);
    ASSERT_NE(firstOnNextPage, nullptr);
    EXPECT_EQ(firstOnNextPage->baseline.x(), 72);
    EXPECT_EQ(boxTop(*firstOnNextPage, lineFont), 136);
    EXPECT_EQ(record.page, 1);

    // Header fitted to the width, the logo at half size below it at the right
    // margin, the footer unscaled on the bottom margin: on both pages.
    const QList<QRect> decorations = {QRect(36, 36, 528, 52), QRect(524, 88, 40, 20),
                                      QRect(36, 614, 264, 50)};
    // The header of 1000 by 100 shrinks to 600 - 2 * 36 = 528 wide, and its height of 52.8 is cut
    // to 52. The logo, 40 by 20 after halving, starts at 600 - 36 - 40 = 524 across and 36 + 52 =
    // 88 down. The footer, 50 high, starts at 700 - 36 - 50 = 614.
    ASSERT_EQ(record.pictures.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // Three pictures a page, in the same order: i / 3 is the page and i % 3 the decoration.
        EXPECT_EQ(record.pictures[i].page, i / 3);
        EXPECT_EQ(record.pictures[i].rect, decorations[i % 3]) << i;
    }
}

TEST_F(DeckPrinterPageTest, MissingDecorationsAreDrawnAsNothing)
{
    // No picture store is registered here. The empty title and empty heading leave no text item,
    // so the two recorded texts are the parts of the line before and after its tab.
    const PrintRecord& record = print("", {{"", {"1\tSentry"}}});
    EXPECT_TRUE(record.pictures.isEmpty());
    // The tab expands to the first tab stop, 60 units into the column.
    ASSERT_EQ(record.texts.size(), 2);
    EXPECT_EQ(record.texts[0].text, "      1");
    EXPECT_EQ(record.texts[0].baseline.x(), 72);
    EXPECT_EQ(record.texts[1].text, "Sentry");
    EXPECT_EQ(record.texts[1].baseline.x(), 132);
    EXPECT_EQ(record.page, 0);
}

} // namespace
