/*
 * Paints the pie and bar charts of the statistics page and works out the chances they show. The
 * functions keep no state: entries or counts come in, pixmaps or numbers go out. A chart is made
 * in two passes, shapes with a QPainter and then texts with the text engine, so the texts are
 * gathered in a ChartText list while the painter is open. Chances travel from chanceToDraw to
 * drawBarChart as tenths of a percent, 445 meaning 44.5%.
 */
#include "common/widgets/hvdeckstatistics.h"

#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kChartColours[HVDeckStatistics::kColourCount] = {
    "#B66E1E", "#81A8B4", "#A3A077", "#7E66A7", "#A17D7D", "#8AB156", "#FFAF2C", "#E38D00",
    "#D5481C", "#E1BB28", "#97717E", "#FF1602", "#AFBE64", "#007655", "#6F9098", "#707955",
};
const QColor kOutline("#3F3F3F");
constexpr int kChartFont = 1;
constexpr QRgb kTextColour = qRgb(0, 0, 0);

// The largest deck whose factorials a double holds (171! overflows).
constexpr int kLargestExactDeck = 170;

constexpr int kBarChartWidth = 550;
constexpr int kBarChartHeight = 350;
constexpr int kBarLeft = 40;
constexpr int kPieSize = 300;
constexpr int kLegendWidth = 250;
constexpr int kLegendMaxHeight = 400;

// The chance of drawing none of the wanted cards. Decks small enough for
// exact factorials use them; larger ones multiply the chance of missing at
// each card drawn, which never overflows.
double chanceOfNone(int wanted, int deckSize, int drawn)
{
    // Divides the hands without a wanted card by all hands. For 2 wanted cards in a deck of 10 and
    // 3 drawn, that is 1 * 56 / 120, about 0.467.
    if (deckSize <= kLargestExactDeck)
        return HVDeckStatistics::binomial(wanted, 0) * HVDeckStatistics::binomial(deckSize - wanted, drawn)
               / HVDeckStatistics::binomial(deckSize, drawn);
    double none = 1.0;
    // Each factor is the chance that the next card misses: 196/200, then 195/199 and so on for 4
    // wanted cards in 200. Once the unwanted cards run out a factor is 0 and the product stays
    // there. The divisor stays positive because chanceToDraw has already handled a deck smaller
    // than the draw.
    for (int card = 0; card < drawn; ++card)
        none *= std::max(0.0, double(deckSize - wanted - card) / double(deckSize - card));
    return none;
}

// A text waiting for the second pass; box is in the pixmap's coordinates and flags hold the text
// engine's alignment.
struct ChartText
{
    QString text;
    int pointSize;
    QRect box;
    int flags;
};

void drawChartTexts(QPixmap& target, const std::vector<ChartText>& texts)
{
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect device = target.rect();
    // If rendering cannot begin, the chart keeps its shapes and has no texts. endRender is paired
    // with a successful beginRender only.
    if (!engine->beginRender(&target, device))
        return;
    for (const ChartText& text : texts)
        engine->drawText(escapeEngineMarkup(text.text), text.pointSize, kChartFont, &target, device, text.box,
                         kTextColour, text.flags, 0, nullptr, true);
    engine->endRender(&target, device);
}

void fillFramedChart(QPainter& painter, const QRect& area)
{
    // A new QPixmap has undefined pixels, so the whole area is filled before anything else is
    // drawn. The 3-pixel black pen and the empty brush stay set for the caller.
    painter.fillRect(area, Qt::white);
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
}

// The grid step of the scale and its numbers.
constexpr int kScaleStep = 2;

} // namespace

QColor HVDeckStatistics::chartColour(int index)
{
    // A remainder can be negative in C++, so the count is added and the remainder taken again: 17
    // gives 1 and -1 gives 15.
    return QColor(kChartColours[((index % kColourCount) + kColourCount) % kColourCount]);
}

void HVDeckStatistics::sortEntries(HVStatisticsEntryList& entries)
{
    // The comparison must stay strict, as the sort requires. Equal values keep their order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& left, const auto& right) { return left->value > right->value; });
}

double HVDeckStatistics::factorial(int m)
{
    // chanceToDraw relies on the sign: it makes the binomial of an impossible draw negative, where
    // a plain product of 1 would pass for a real count. Arguments 0 and 1 skip the loop and give
    // 1.
    if (m < 0)
        return m;
    double product = 1.0;
    for (int factor = 2; factor <= m; ++factor)
        product *= factor;
    return product;
}

double HVDeckStatistics::binomial(int n, int k)
{
    // For 10 and 3 this is 3628800 / (5040 * 6) = 120. With k above n the first factorial in the
    // divisor is negative, and so is the result.
    return factorial(n) / (factorial(n - k) * factorial(k));
}

// For 2 wanted cards in a deck of 10 and 3 drawn, the chance of none is 466.67 tenths, cut to 466,
// and the result is 534, or 53.4%. Cutting the chance of none rounds the result up.
int HVDeckStatistics::chanceToDraw(int wanted, int deckSize, int drawn)
{
    // No wanted card is never drawn, even from a deck too small for the
    // draw, which the rule below would call certain.
    if (deckSize < 0 || wanted <= 0)
        return 0;
    if (deckSize < wanted || deckSize < drawn)
        return 1000;
    // A certain draw makes the chance of none negative (a negative
    // factorial): the clamp gives 1000.
    const double chance = 1000.0 - std::trunc(chanceOfNone(wanted, deckSize, drawn) * 1000.0);
    return int(std::clamp(chance, 0.0, 1000.0));
}

void HVDeckStatistics::drawBarChart(const HVStatisticsEntryList& entries, QPixmap& chart, QPixmap& legend,
                                    int flags)
{
    chart = QPixmap(kBarChartWidth, kBarChartHeight);
    legend = QPixmap();
    const bool twoLines = flags & kTwoLineLabels;
    const bool joined = flags & kFirstPairJoined;
    const bool percentage = flags & kPercentage;
    const int count = int(entries.size());
    unsigned largest = 0;
    for (const auto& entry : entries)
        largest = std::max(largest, entry->value);
    // Outside percentage mode the scale ends 2 above the largest value; this also keeps the
    // division below away from zero when all values are 0.
    const int top = percentage ? 100 : int(largest) + 2;
    const int bottomMargin = twoLines ? 45 : 30;
    const int baseline = kBarChartHeight - bottomMargin;
    // The 25 pixels above the plot make room for the value of a full-height bar: such a bar ends
    // at y 25 and its value box covers y 5 to 22.
    const int plotHeight = kBarChartHeight - (bottomMargin + 25);
    const int plotWidth = kBarChartWidth - 60;
    // Pixels per unit; with two-line labels and percentages this is 280 / 100 = 2.8.
    const double scale = double(plotHeight) / top;
    const int gap = count < 11 ? 10 : 5;
    // Eleven rows give a gap of 5 and (490 - 55) / 11, cut to 39 pixels per bar. Without entries
    // the width is 0 instead of a division by zero.
    const int barWidth = count > 0 ? (plotWidth - gap * count) / count : 0;

    std::vector<ChartText> texts;
    QPainter painter(&chart);
    fillFramedChart(painter, chart.rect());
    // Both axes use the 3-pixel pen that fillFramedChart left set.
    painter.drawLine(kBarLeft, baseline, kBarLeft + plotWidth, baseline);
    painter.drawLine(kBarLeft, baseline, kBarLeft, baseline - plotHeight);
    const int numberAlignment = kTextAlignRight | kTextAlignVCenter;
    for (int tick = kScaleStep; tick <= top; tick += kScaleStep) {
        const int y = baseline - int(tick * scale);
        const QRect numberBox(QPoint(10, y - 7), QPoint(34, y + 6));
        // Tens get a strong line and a number. The steps between appear only outside percentage
        // mode, and with a number only above 10 pixels per unit: then they lie over 20 pixels
        // apart, clear of the 14-pixel number boxes.
        if (tick % 10 == 0) {
            painter.setPen(QPen(Qt::black, 2));
            painter.drawLine(kBarLeft, y, kBarLeft + plotWidth, y);
            texts.push_back({QString::number(tick), 14, numberBox, numberAlignment});
        } else if (!percentage) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(kBarLeft, y, kBarLeft + plotWidth, y);
            if (scale > 10)
                texts.push_back({QString::number(tick), 10, numberBox, numberAlignment});
        }
    }

    int x = kBarLeft + gap;
    bool nameAtTop = true;
    for (int index = 0; index < count; ++index) {
        const HVStatisticsEntry& entry = *entries[index];
        const int centre = x + barWidth / 2;
        // A percentage loses its last digit for the height only: 445 is drawn as 44 units, int(44
        // * 2.8) = 123 pixels, while its text still reads 44.5%.
        const unsigned shown = percentage ? entry.value / 10 : entry.value;
        const int height = int(shown * scale);
        if (entry.value != 0) {
            painter.setPen(QPen(kOutline, 1));
            painter.setBrush(entry.colour);
            // The outline lies inside the bar's width and height.
            painter.drawRect(x, baseline - height, barWidth - 1, height - 1);
            const QRect valueBox(QPoint(centre - 18, baseline - height - 20), QPoint(centre + 19, baseline - height - 3));
            // White behind the number hides the grid lines that would cross it.
            painter.fillRect(valueBox, Qt::white);
            const QString value = percentage ? QString("%1.%2%").arg(entry.value / 10).arg(entry.value % 10)
                                             : QString::number(entry.value);
            texts.push_back({value, 10, valueBox, kTextAlignHCenter | kTextAlignVCenter});
        }
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(centre, baseline + 5, centre, baseline - 5);

        // In a joined pair the first two bars touch and share the first one's name. Its box is 80
        // pixels wide instead of 40, which spans both bars at a width of 39.
        const bool wideName = index == 0 && joined;
        const QPoint nameEnd = wideName ? QPoint(centre + 59, baseline + 39) : QPoint(centre + 19, baseline + 34);
        // With two-line labels, neighbouring names take turns at the top and bottom of their
        // boxes. The first bar of a joined pair does not advance the turn.
        const int vertical = !twoLines || nameAtTop ? kTextAlignTop : kTextAlignBottom;
        texts.push_back({entry.name, 11, QRect(QPoint(centre - 20, baseline + 10), nameEnd),
                         kTextAlignHCenter | vertical});
        if (!wideName)
            nameAtTop = !nameAtTop;
        x += barWidth;
        if (!wideName)
            x += gap;
    }
    // A pixmap can have only one active painter, so this one ends before the text engine is given
    // the pixmap.
    painter.end();
    drawChartTexts(chart, texts);
}

void HVDeckStatistics::drawPieChart(const HVStatisticsEntryList& entries, QPixmap& pie, QPixmap& legend)
{
    const int count = int(entries.size());
    pie = QPixmap(kPieSize, kPieSize);
    // Each row takes 20 pixels, with 10 above and below; 19 entries reach the cap of 400.
    legend = QPixmap(kLegendWidth, std::min(20 * count + 20, kLegendMaxHeight));
    double total = 0;
    for (const auto& entry : entries)
        total += entry->value;
    // No slice and no percentage without a value.
    auto share = [total](unsigned value, double whole) { return total > 0 ? int(value / total * whole) : 0; };

    QPainter painter(&pie);
    fillFramedChart(painter, pie.rect());
    painter.setPen(QPen(kOutline, 1));
    const QRect area(QPoint(10, 10), QPoint(pie.width() - 11, pie.height() - 11));
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // starts at the top, and the negative span below runs clockwise.
    int start = 90 * 16;
    for (const auto& entry : entries) {
        // A full circle is 360 * 16 = 5760. Spans are cut to whole numbers: seven equal values get
        // 822 each, 5754 together, which leaves a sliver open.
        const int span = share(entry->value, 5760);
        painter.setBrush(entry->colour);
        painter.drawPie(area, start, -span);
        start -= span;
    }
    painter.end();

    std::vector<ChartText> texts;
    painter.begin(&legend);
    fillFramedChart(painter, legend.rect());
    painter.setPen(QPen(Qt::black, 1));
    const int middle = kTextAlignHCenter | kTextAlignVCenter;
    for (int index = 0; index < count; ++index) {
        const HVStatisticsEntry& entry = *entries[index];
        const int y = 10 + 20 * index;
        painter.setBrush(entry.colour);
        painter.drawRect(10, y, 14, 14);
        const int textTop = y + 2;
        const int textBottom = textTop + 14;
        texts.push_back({entry.name, 12, QRect(QPoint(35, textTop), QPoint(194, textBottom)),
                         kTextAlignLeft | kTextAlignVCenter});
        texts.push_back({QString::number(entry.value), 12, QRect(QPoint(200, textTop), QPoint(219, textBottom)),
                         middle});
        // Percentages are cut as well, so they can add up to less than 100: seven equal values
        // show 14% each.
        texts.push_back({QString("%1%").arg(share(entry.value, 100)), 12,
                         QRect(QPoint(220, textTop), QPoint(249, textBottom)), middle});
    }
    painter.end();
    drawChartTexts(legend, texts);
}
