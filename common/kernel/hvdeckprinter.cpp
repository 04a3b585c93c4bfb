#include "common/kernel/hvdeckprinter.h"

#include "common/kernel/textcleaning.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/deck.h"

#include <QCoreApplication>

namespace {

QString printerText(const char* text)
{
    return QCoreApplication::translate("HVDeckPrinter", text);
}

} // namespace

HVDeckPrinter::HVDeckPrinter(QObject* parent, const char* name) : QObject(parent)
{
    if (name)
        setObjectName(name);
}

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
    if (!deck)
        return;
    title = QString::fromStdString(deck->getDeckID());
    Deck::CardPairs cards;
    deck->getCardPairs(cards);
    std::vector<int32_t> ids;
    for (const auto& card : cards)
        ids.push_back(card.first);
    addSection(printerText("Draw deck (%1 cards)"), countCards(ids), sections, kCountWithX);
}

void HVDeckPrinter::addSection(const QString& heading, const CardCounts& counts, Sections& sections,
                               int flags)
{
    Section section;
    int total = 0;
    for (const auto& [id, count] : counts) {
        const Archetype* archetype = ArchetypeDB::instance().getArchetype(id);
        if (!archetype)
            continue;
        QString line = QString::fromStdString(archetype->getDisplayName(true));
        fixCp1252Characters(line);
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
        for (const QString& line : section.lines)
            html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") + line.toHtmlEscaped() + QStringLiteral("<br>\n");
        html += QStringLiteral("<br>\n");
    }
    return html;
}

QString HVDeckPrinter::deckListHtml(const Deck* deck)
{
    QString title;
    Sections sections;
    printDrawDeck(deck, title, sections);
    return toHtml(title, sections);
}
