#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextsprite.h"
#include "testsupport/cuttexts.h"
#include "widgetfixture.h"

#include <QScrollArea>
#include <QStringList>

#include <algorithm>

namespace {

// The check of cut texts reports a label narrower than its text, a button's
// label wider than its face, a text shortened with an ellipsis and a button
// beyond its window's edge, each once, and passes the texts shown whole.
TEST_F(WidgetTest, TheCutTextCheckReportsEachCutTextOnce)
{
    const std::unique_ptr<QWidget> window = activeWindow(200, 100);
    const auto label = [&](const QString& text, const QRect& place) {
        auto* each = new HVLabel(window.get(), "label");
        each->setText(text);
        each->setGeometry(place);
        each->show();
    };
    label("Whole", QRect(0, 0, 100, 20));
    label("Narrow label", QRect(0, 20, 20, 20));
    label(QString("Short") + QChar(0x2026), QRect(100, 0, 100, 20));
    // Qt writes the labels across the buttons; the faces are 40 pixels wide.
    const auto button = [&](const QString& text, const QRect& place) {
        auto* each = new HVPushButton(window.get(), "button");
        each->setPixmapName("button");
        each->setUseTextEngine(false);
        each->setText(text);
        each->setGeometry(place);
        each->show();
    };
    button("OK", QRect(0, 50, 40, 20));
    button("Wide label", QRect(40, 50, 120, 20));
    button("OK", QRect(180, 75, 40, 20));
    int checked = 0;
    const QStringList cut = QString::fromStdString(cutTexts(*window, checked)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(checked, 6);
    ASSERT_EQ(cut.size(), 4) << cut.join('\n').toStdString();
    EXPECT_TRUE(cut[0].startsWith("Narrow label: 0 to ")) << cut[0].toStdString();
    EXPECT_EQ(cut[1], QString("Short") + QChar(0x2026) + ": shortened");
    EXPECT_TRUE(cut[2].startsWith("Wide label: ") && cut[2].endsWith(" in 0 to 40")) << cut[2].toStdString();
    EXPECT_EQ(cut[3], "OK: beyond its window");
}

// A face's rim is the columns at each end of its middle row before its
// fill: none on a plain face or on one without a fill, the clear and the
// rim's columns on a rimmed one.
TEST_F(WidgetTest, TheRimOfAButtonsFaceEndsWhereItsFillBegins)
{
    const auto face = [](int clear, int rim) {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(QColor(60, 110, 180));
        for (int x = 0; x < clear + rim; ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QRgb edge = x < clear ? qRgba(0, 0, 0, 0) : qRgb(225, 240, 255);
                image.setPixel(x, y, edge);
                image.setPixel(image.width() - 1 - x, y, edge);
            }
        return QPixmap::fromImage(image);
    };
    QImage clearImage(40, 20, QImage::Format_ARGB32);
    clearImage.fill(Qt::transparent);
    const struct {
        QPixmap face;
        int rim;
    } cases[] = {{face(0, 0), 0}, {face(1, 2), 3}, {face(0, 2), 2}, {QPixmap::fromImage(clearImage), 0}};
    for (const auto& each : cases)
        EXPECT_EQ(faceRim(each.face), std::make_pair(each.rim, each.rim));
}

// The check also reports an engine text higher than its label, one line
// whose descenders fall below it or lines broken within its width that
// run past its foot; a text under the vertical scroll bar of the scroll
// area it stands in; a label beyond the edge of the widget it stands in;
// two labels of one parent that overlap; and a label that a widget drawn
// after its own box covers. A text whole in each passes.
TEST_F(WidgetTest, TheCutTextCheckReportsTextsCutAtTheFootUnderAScrollBarOrOverlapped)
{
    const std::unique_ptr<QWidget> window = activeWindow(300, 300);
    const auto label = [](QWidget* parent, const QString& text, const QRect& place, int flags) {
        auto* each = new HVLabel(parent, "label");
        each->setUseTextEngine(true);
        each->setFontSize(12);
        each->setTextAlignment(flags);
        each->setText(text);
        each->setGeometry(place);
        each->show();
        return each;
    };
    const QString rule = "Discard one card per turn from your hand";
    label(window.get(), "Crystal Foundry", QRect(0, 0, 200, 30), kTextAlignLeft);
    label(window.get(), "Crystal Foundry", QRect(0, 30, 200, 8), kTextAlignLeft);
    label(window.get(), rule, QRect(0, 40, 120, 120), kTextAlignLeft | kTextWordBreak);
    label(window.get(), rule, QRect(0, 160, 120, 20), kTextAlignLeft | kTextWordBreak);
    auto* area = new QScrollArea(window.get());
    area->setGeometry(200, 0, 100, 100);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* rows = new QWidget;
    rows->resize(100, 300);
    label(rows, "ETT", QRect(0, 0, 40, 30), kTextAlignLeft);
    HVLabel* under = label(rows, "ETT", QRect(0, 30, 100, 30), kTextAlignRight);
    area->setWidget(rows);
    area->show();
    label(window.get(), "First", QRect(0, 190, 100, 25), kTextAlignLeft);
    label(window.get(), "Second", QRect(0, 210, 100, 25), kTextAlignLeft);
    auto* box = new QWidget(window.get());
    box->setObjectName("box");
    box->setGeometry(0, 240, 100, 40);
    label(box, "Inside", QRect(0, 0, 100, 25), kTextAlignLeft);
    label(box, "Outside", QRect(50, 26, 100, 25), kTextAlignLeft);
    box->show();
    // Under the label's box a widget that Qt draws first, over it one drawn
    // after: a list at the foot of a panel over its last row.
    const auto widget = [&window](const char* name, const QRect& place) {
        auto* each = new QWidget(window.get());
        each->setObjectName(name);
        each->setGeometry(place);
        each->show();
        return each;
    };
    widget("back", QRect(120, 100, 80, 80));
    label(widget("row", QRect(120, 100, 80, 40)), "Covered", QRect(0, 10, 80, 25), kTextAlignLeft);
    widget("list", QRect(120, 125, 80, 40));
    QCoreApplication::processEvents();
    ASSERT_LT(area->viewport()->width(), under->width());
    int checked = 0;
    const QStringList cut = QString::fromStdString(cutTexts(*window, checked)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(checked, 20) << "each text's height, and the width of those of one line";
    const auto reported = [&cut](const QString& start, const QString& end) {
        return std::count_if(cut.begin(), cut.end(),
                             [&](const QString& line) { return line.startsWith(start) && line.endsWith(end); });
    };
    EXPECT_EQ(cut.size(), 6) << cut.join('\n').toStdString();
    EXPECT_EQ(reported("Crystal Foundry: ", " rows in 8"), 1) << cut.join('\n').toStdString();
    EXPECT_EQ(reported(rule + ": ", " rows in 20"), 1) << cut.join('\n').toStdString();
    EXPECT_EQ(reported("ETT: ", QString(" to 100 in 0 to %1").arg(area->viewport()->width())), 1)
        << cut.join('\n').toStdString();
    EXPECT_EQ(reported("Outside: beyond the edge of box", ""), 1) << cut.join('\n').toStdString();
    EXPECT_EQ(reported("First and Second overlap", ""), 1) << cut.join('\n').toStdString();
    EXPECT_EQ(reported("Covered: drawn over by list", ""), 1) << cut.join('\n').toStdString();
}

// The canvas check reports a line written on a picture that runs past the
// picture's edges, and a canvas text that stands partly on the picture
// beneath it and partly off it; a line whole on its picture and a text
// wholly on its field pass.
TEST_F(WidgetTest, TheCanvasCheckReportsALineCutByItsPictureAndATextPartlyOnItsField)
{
    const std::unique_ptr<QWidget> window = activeWindow(300, 100);
    auto* container = new HVCanvasContainer(window.get());
    container->buildCanvas();
    container->setScale(1.0f);
    container->setGeometry(window->rect());
    container->show();
    constexpr int kCentred = kTextAlignHCenter | kTextAlignVCenter;
    const auto picture = [container](int x, int y, int width, int height, int z) {
        auto* sprite = new HVPixmapSprite(container, nullptr, -20);
        QPixmap plate(width, height);
        plate.fill(Qt::darkBlue);
        sprite->setPixmap(plate, true);
        sprite->setPos(x, y);
        sprite->setZValue(z);
        sprite->show();
        return sprite;
    };
    // "Round 1" on a tab of 65 pixels and on a square of 32.
    for (const auto& [x, width] : {std::pair(0, 65), std::pair(100, 32)}) {
        HVPixmapSprite* tab = picture(x, 0, width, 20, 1);
        const QPixmap plate = tab->getPixmap();
        tab->setWrittenPixmap(plate, {"Round 1", 11, 2, kCentred, plate.rect()}, qRgb(255, 255, 255), true);
    }
    // "Torpedo" on a lit well of 65 pixels and on a square of 32.
    for (const auto& [x, width] : {std::pair(0, 65), std::pair(100, 32)}) {
        picture(x, 50, width, 18, 1);
        auto* text = new HVTextSprite(container, nullptr, -20);
        text->setText("Torpedo");
        text->setTextFlags(kCentred);
        text->setFontId(2);
        text->setPointSize(10);
        text->setItemSize(57, 14);
        text->setPos(x + 4, 52);
        text->setZValue(2);
        text->show();
    }
    int checked = 0;
    const QStringList cut = QString::fromStdString(cutCanvasTexts(*window, checked)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(checked, 4);
    ASSERT_EQ(cut.size(), 2) << cut.join('\n').toStdString();
    const auto reported = [&cut](const QString& start, const QString& end) {
        return std::count_if(cut.begin(), cut.end(),
                             [&](const QString& line) { return line.startsWith(start) && line.endsWith(end); });
    };
    EXPECT_EQ(reported("\"Round 1\" at 100,0: -", " in 0 to 32"), 1) << cut.join('\n').toStdString();
    EXPECT_EQ(reported("\"Torpedo\" at 104,52 stands partly on a picture of kind 1004 of element -20 at 100,50", ""), 1)
        << cut.join('\n').toStdString();
}

} // namespace
