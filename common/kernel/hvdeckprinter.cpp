/*
 * Builds card lists as a title plus sections, then writes them as HTML or paints them on printer
 * pages. A deck comes in through printDrawDeck, addDrawDeck and countCards, a screen's card pool
 * or collection through collectionDocument. Both paths end in addSection, which turns counts into
 * text lines, so the two outputs work on plain text only. For paper, print asks the user first and
 * then hands a painter to drawDocument, where a PageCursor carries the position across columns and
 * pages.
 */
#include "common/kernel/hvdeckprinter.h"

#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/textcleaning.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/property/deck.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>

namespace {

// The context must stay the same as in the QT_TRANSLATE_NOOP marks of collectionDocument, or those
// headings would not be found in the translations.
QString printerText(const char* text)
{
    return QCoreApplication::translate("HVDeckPrinter", text);
}

constexpr int kPictureKind = 3;
// Measured from the left edge of the line's box, so the names after short counts start at the same
// place.
constexpr int kTabStop = 60;

QPixmap decoration(const char* name)
{
    QPixmap pixmap;
    HVPaintUtils::loadPixmap(QString::fromLatin1(name), kPictureKind, pixmap, nullptr);
    return pixmap;
}

// The factor that fits the picture into the width, never enlarging it.
double fitScale(const QPixmap& pixmap, int width)
{
    // A null pixmap has width 0, so this also avoids a division by zero.
    if (pixmap.isNull())
        return 1.0;
    return std::min(1.0, double(width) / pixmap.width());
}

// Header at the top, the logo below it at the right margin, the footer at
// the bottom; a missing picture is left out.
void drawDecorations(QPainter& painter, const QSize& page)
{
    // Pictures start 36 from the left, so taking off 72 leaves 36 free on the right too. On a page
    // 672 wide the limit is 600: a header 1200 wide is scaled by 0.5 and ends at 636.
    const int width = page.width() - HVDeckPrinter::kMargin;
    const QPixmap header = decoration("decklist_header");
    const QPixmap footer = decoration("decklist_footer");
    const QPixmap logo = decoration("decklist_logo");
    const double s = fitScale(header, width);
    const int headerHeight = int(header.height() * s);
    if (!header.isNull())
        painter.drawPixmap(QRect(36, 36, int(header.width() * s), headerHeight), header);
    // Drawn at half its size with its right edge 36 from the page's edge. Without a header
    // headerHeight is 0 and the logo moves up to 36.
    if (!logo.isNull())
        painter.drawPixmap(QRect(page.width() - 72 - logo.width() / 2 + 36, headerHeight + 36,
                                 logo.width() / 2, logo.height() / 2),
                           logo);
    if (!footer.isNull()) {
        const double f = fitScale(footer, width);
        const int footerHeight = int(footer.height() * f);
        // The height is subtracted so that the bottom edge lies 36 above the page's end, whatever
        // the scale.
        painter.drawPixmap(QRect(36, page.height() - 72 + 36 - footerHeight, int(footer.width() * f),
                                 footerHeight),
                           footer);
    }
}

QFont arial(int points, QFont::Weight weight)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setWeight(weight);
    return font;
}

// The running position of a printout over its columns and pages.
struct PageCursor
{
    QPainter& painter;
    QSize page;
    // Held by reference, so the function passed in must outlive the cursor.
    const std::function<void()>& newPage;
    int x = HVDeckPrinter::kMargin;
    int y = HVDeckPrinter::kFirstLineY;
    bool leftColumn = true;

    // On a page 672 wide this is 300, which puts the right column at 372.
    int columnWidth() const { return (page.width() - HVDeckPrinter::kMargin) / 2; }

    // Does not ask the printer for a page: the first one is already open when the painter begins,
    // and later ones come from newPage just before this call.
    void startPage()
    {
        drawDecorations(painter, page);
        x = HVDeckPrinter::kMargin;
        y = HVDeckPrinter::kFirstLineY;
        leftColumn = true;
    }

    // Moves on when fewer than reserve units are left above the bottom limit. On a page 1000 high
    // the limit is 850: at y 830 a reserve of 0 stays, a reserve of 30 breaks. The left column
    // leads to the right one, the right one to a new page. A call moves at most once, so even a
    // very short page cannot make it loop.
    void breakIfNeeded(int reserve)
    {
        if (y + reserve <= page.height() - HVDeckPrinter::kBottomReserve)
            return;
        if (leftColumn) {
            x = columnWidth() + HVDeckPrinter::kMargin;
            y = HVDeckPrinter::kRightColumnY;
            leftColumn = false;
            return;
        }
        newPage();
        startPage();
    }

    // Draws the text in a box one column wide and one line high and moves
    // down by the line spacing plus the extra.
    void drawLine(const QString& text, int extra)
    {
        QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(kTabStop);
        // Measured for the painter's device, so the spacing fits the printer's resolution. The
        // caller must set the font before drawing the line.
        const QFontMetrics metrics(painter.font(), painter.device());
        painter.drawText(QRectF(x, y, columnWidth(), metrics.height()), text, option);
        y += metrics.lineSpacing() + extra;
    }
};

} // namespace

HVDeckPrinter::HVDeckPrinter(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(name);
}

// The search is linear, which keeps the order of first appearance: 7, 9, 7 gives (7, 2), (9, 1).
HVDeckPrinter::CardCounts HVDeckPrinter::countCards(const std::vector<int32_t>& archetypeIDs)
{
    CardCounts counts;
    for (int32_t id : archetypeIDs) {
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [id](const QPair<int32_t, int32_t>& each) { return each.first == id; });
        if (found == counts.end())
            counts.append({id, 1});
        else
            ++found->second;
    }
    return counts;
}

void HVDeckPrinter::printDrawDeck(const Deck* deck, QString& title, Sections& sections)
{
    if (deck)
        addDrawDeck(*deck, printerText("Draw deck (%1 cards)"), title, sections);
}

void HVDeckPrinter::addDrawDeck(const Deck& deck, const QString& heading, QString& title, Sections& sections)
{
    title = QString::fromStdString(deck.getDeckID());
    Deck::CardPairs cards;
    deck.getCardPairs(cards);
    std::vector<int32_t> ids;
    // Only the id of each pair is used; the count of a card comes from how often its id is
    // repeated.
    for (const auto& card : cards)
        ids.push_back(card.first);
    // With this flag three copies read "Name x3" and a single copy just "Name".
    addSection(heading, countCards(ids), sections, kCountWithX);
}

void HVDeckPrinter::addSection(const QString& heading, const CardCounts& counts, Sections& sections,
                               int flags)
{
    Section section;
    int total = 0;
    for (const auto& [id, count] : counts) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(id);
        // Skipped before the total is raised, so the heading counts only the cards that are
        // listed.
        if (!archetype)
            continue;
        QString line = QString::fromStdString(archetype->getDisplayName(true));
        fixCp1252Characters(line);
        // kNoCount wins over kAlwaysCount; with neither, a count appears from two copies up. Tab,
        // always and first together give "3", a tab and the name, even for one copy.
        if (((flags & kAlwaysCount) || count > 1) && !(flags & kNoCount)) {
            const QString countText =
                (flags & kCountWithX) ? QStringLiteral("x%1").arg(count) : QString::number(count);
            const QString separator = (flags & kTabSeparator) ? QStringLiteral("\t") : QStringLiteral(" ");
            line = (flags & kCountFirst) ? countText + separator + line : line + separator + countText;
        }
        total += count;
        section.lines.append(line);
    }
    if (section.lines.isEmpty())
        return;
    // A heading without the place marker is left as it is, since arg would have nothing to replace
    // and would warn.
    section.heading = heading.contains(QLatin1String("%1")) ? heading.arg(total) : heading;
    sections.append(section);
}

QString HVDeckPrinter::toHtml(const QString& title, const Sections& sections)
{
    QString html;
    if (!title.isEmpty())
        html += QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>\n");
    for (const Section& section : sections) {
        if (!section.heading.isEmpty())
            html += QStringLiteral("<h2>") + section.heading.toHtmlEscaped() + QStringLiteral("</h2>\n");
        // Non-breaking spaces make the indent, because HTML collapses ordinary leading ones.
        for (const QString& line : section.lines)
            html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + line.toHtmlEscaped() + QStringLiteral("<br>\n");
        html += QStringLiteral("<br>\n");
    }
    return html;
}

// Uses the same virtual printDrawDeck as printDeck, so an override changes the HTML and the
// printout alike.
QString HVDeckPrinter::deckListHtml(const Deck* deck)
{
    QString title;
    Sections sections;
    printDrawDeck(deck, title, sections);
    return toHtml(title, sections);
}

void HVDeckPrinter::drawDocument(QPainter& painter, const QSize& page, const std::function<void()>& newPage,
                                 const QString& title, const Sections& sections)
{
    PageCursor cursor{painter, page, newPage};
    cursor.startPage();
    if (!title.isEmpty()) {
        // Each font is set before drawLine, which takes the line height from it.
        painter.setFont(arial(12, QFont::Black));
        cursor.drawLine(title, 10);
    }
    for (const Section& section : sections) {
        // Keeps a heading from starting within 30 units of the bottom limit, where its cards would
        // be cut off from it.
        cursor.breakIfNeeded(30);
        if (!section.heading.isEmpty()) {
            painter.setFont(arial(9, QFont::Bold));
            cursor.drawLine(QStringLiteral(" ") + section.heading, 10);
        }
        painter.setFont(arial(8, QFont::Normal));
        for (const QString& line : section.lines) {
            cursor.drawLine(QStringLiteral("      ") + line, 0);
            // Checked after each line, so a long section runs on in the next column or page
            // without repeating its heading.
            cursor.breakIfNeeded(0);
        }
        // Leaves one blank line of the card font between sections.
        cursor.y += QFontMetrics(painter.font(), painter.device()).lineSpacing();
    }
}

void HVDeckPrinter::print(const QString& title, const Sections& sections)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, mParentWidget);
    // The options must be set before exec for the dialog to leave these choices out.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Set only after the user accepts, so the cancel path has no cursor to restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    QPainter painter(&printer);
    // Read after the dialog, because the user may have picked another printer or paper size there.
    const QSize page(printer.width(), printer.height());
    drawDocument(painter, page, [&printer] { printer.newPage(); }, title, sections);
    // Ends the print job while the wait cursor is still shown.
    painter.end();
    QApplication::restoreOverrideCursor();
}

void HVDeckPrinter::printDeck(const Deck* deck)
{
    QString title;
    Sections sections;
    printDrawDeck(deck, title, sections);
    print(title, sections);
}

// A later setParentWidget changes only the dialog's parent, not the screen the lists come from.
// The screen is held by a QPointer, so once it is destroyed collectionDocument returns false.
void HVDeckPrinter::setScreen(HVFilterPanelScreen* screen)
{
    mScreen = screen;
    mParentWidget = screen;
}

bool HVDeckPrinter::collectionDocument(CollectionList list, QString& title, Sections& sections)
{
    HVDBCardDataSource* source = mScreen ? mScreen->cardPoolDataSource() : nullptr;
    CollectionData* collection = source ? source->getCollection() : nullptr;
    if (!collection)
        return false;
    CardCounts counts;
    if (list == kCurrentCardPool) {
        // Takes the rows and counts as the card pool holds them. Zero counts are not dropped here,
        // unlike in the lists below.
        for (const HVCardRep* rep : source->topLevelReps())
            counts.append({rep->getArchetypeID(), rep->getCount()});
    } else {
        // These lists go through the whole collection rather than the source's rows, and leave out
        // cards with nothing owned, missing or spare.
        for (const auto& [archetypeID, item] : collection->getItems()) {
            const int count = list == kHaveList ? item->getQuantityOwned()
                              : list == kWantList ? item->getShortfall()
                                                  : item->getSurplus();
            if (count > 0)
                counts.append({archetypeID, count});
        }
    }
    // Indexed by the CollectionList value, so the order must follow the enum. The have list gets
    // no heading.
    static const char* const kHeadings[] = {QT_TRANSLATE_NOOP("HVDeckPrinter", "Current Card Pool (%1 cards)"), "",
                                            QT_TRANSLATE_NOOP("HVDeckPrinter", "Wanted (%1 cards)"),
                                            QT_TRANSLATE_NOOP("HVDeckPrinter", "For Trade (%1 cards)")};
    const QString heading = list == kHaveList ? QString() : printerText(kHeadings[list]);
    addSection(heading, counts, sections, kTabSeparator | kAlwaysCount | kCountFirst);
    // Must come before the collection is given back, as it still reads from it. Passing both texts
    // in one arg call keeps a "%2" inside the collection's name from being replaced.
    title = printerText("%1 (%2 cards)")
                .arg(QString::fromStdString(collection->getCollectionName()),
                     QString::number(collection->getItemCount()));
    // A collection the source does not hold was looked up for this document.
    source->giveBackCollection(collection);
    return true;
}

void HVDeckPrinter::printCollectionList(CollectionList list)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    QString title;
    Sections sections;
    const bool built = collectionDocument(list, title, sections);
    // Restored before print, so the dialog does not open under a wait cursor; print sets its own
    // while drawing.
    QApplication::restoreOverrideCursor();
    if (built)
        print(title, sections);
}

void HVDeckPrinter::doPrintCurrentCardPool()
{
    printCollectionList(kCurrentCardPool);
}

void HVDeckPrinter::doPrintHaveList()
{
    printCollectionList(kHaveList);
}

void HVDeckPrinter::doPrintWantList()
{
    printCollectionList(kWantList);
}

void HVDeckPrinter::doPrintTradeList()
{
    printCollectionList(kTradeList);
}

#include "moc_hvdeckprinter.cpp"
