#include "generatedarchetypestore.h"

#include "sidebyside.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

// The archetype store's preload against the way a card client built on Qt
// loads its card database: the same cards written as an XML card file, read
// with QXmlStreamReader into one record per card.

namespace {

struct XmlCard
{
    int32_t archetypeID = 0;
    QString title;
    int32_t cardType = 0;
    std::vector<int32_t> actionIDs;
};

QString xmlCardFile(const GeneratedArchetypeStore& store)
{
    const QString path = QString::fromStdString(store.getDirectory()) + "cards.xml";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("cards");
    for (int32_t number = 1; number <= store.getCount(); ++number) {
        const GeneratedCard card = GeneratedCard::numbered(number);
        xml.writeStartElement("card");
        xml.writeAttribute("id", QString::number(card.archetypeID));
        xml.writeTextElement("title", QString::fromStdString(card.title));
        xml.writeTextElement("type", QString::number(card.cardType));
        for (int32_t actionID : card.actionIDs)
            xml.writeTextElement("action", QString::number(actionID));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return path;
}

XmlCard readXmlCard(QXmlStreamReader& xml)
{
    XmlCard card;
    card.archetypeID = xml.attributes().value(QLatin1StringView("id")).toInt();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"title")
            card.title = xml.readElementText();
        else if (xml.name() == u"type")
            card.cardType = xml.readElementText().toInt();
        else if (xml.name() == u"action")
            card.actionIDs.push_back(xml.readElementText().toInt());
        else
            xml.skipCurrentElement();
    }
    return card;
}

std::vector<XmlCard> loadXmlCards(const QString& path)
{
    std::vector<XmlCard> cards;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cards;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != u"cards")
        return cards;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"card")
            cards.push_back(readXmlCard(xml));
        else
            xml.skipCurrentElement();
    }
    return cards;
}

bool sameCard(const XmlCard& read, int32_t number)
{
    const GeneratedCard card = GeneratedCard::numbered(number);
    return read.archetypeID == card.archetypeID && read.title.toStdString() == card.title
        && read.cardType == card.cardType && read.actionIDs == card.actionIDs;
}

const GeneratedArchetypeStore& generatedStore(int32_t count)
{
    static std::map<int32_t, std::unique_ptr<GeneratedArchetypeStore>> stores;
    std::unique_ptr<GeneratedArchetypeStore>& store = stores[count];
    if (!store)
        store = std::make_unique<GeneratedArchetypeStore>(count);
    store->use();
    return *store;
}

// Makes the heap merge the small chunks that the last iteration freed, work
// that glibc defers to the next large allocation: the loads then start from a
// heap as settled as at start-up, and neither pays for the other's frees.
void settleHeap()
{
    constexpr size_t kLargeAllocation = 1 << 20;
    void* large = std::malloc(kLargeAllocation);
    benchmark::DoNotOptimize(large);
    std::free(large);
}

// A fresh store opens its index and reads the storage record in one piece.
void BM_ArchetypePreloadAgainstXml(benchmark::State& state)
{
    const GeneratedArchetypeStore& store = generatedStore(static_cast<int32_t>(state.range(0)));
    const QString xmlPath = xmlCardFile(store);
    const int32_t lastID = GeneratedCard::archetypeIDOf(store.getCount());
    ArchetypeDB::instance().preloadAll();
    const std::vector<XmlCard> loaded = loadXmlCards(xmlPath);
    if (static_cast<int32_t>(loaded.size()) != store.getCount() || !sameCard(loaded.back(), store.getCount())
        || ArchetypeDB::instance().getIndexSize() != store.getCount() || !ArchetypeDB::instance().isAllLoaded()
        || !ArchetypeDB::instance().getArchetype(lastID)) {
        state.SkipWithError("the generated cards do not load");
        return;
    }
    SideBySide sides;
    std::vector<XmlCard> cards;
    for (auto _ : state) {
        ArchetypeDB::destroyInstance();
        cards = {};
        settleHeap();
        sides.timeOurs([&] { ArchetypeDB::instance().preloadAll(); });
        sides.timeAnchor([&] { cards = loadXmlCards(xmlPath); });
        benchmark::DoNotOptimize(cards.data());
    }
    ArchetypeDB::destroyInstance();
    sides.report(state);
    state.SetItemsProcessed(state.iterations() * store.getCount());
}
BENCHMARK(BM_ArchetypePreloadAgainstXml)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
