/*
 * Measures how fast the archetype store loads, first as a whole against an XML card file and then
 * in its inflate step alone, against two other decoders. The first benchmark writes the generated
 * cards as XML, checks that both loaders deliver them, and times the two loads in turn. The second
 * reads the compressed records into memory once and runs each decoder over them through
 * inflateAll. Both check their results before timing, so a broken load or decoder ends in an error
 * instead of a misleadingly quick time.
 */
#include "generatedarchetypestore.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/db/fixedcodedecoder.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordinflater.h"
#include "settleheap.h"
#include "sidebyside.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

// The archetype store's preload against the way a card client built on Qt
// loads its card database: the same cards written as an XML card file, read
// with QXmlStreamReader into one record per card.

namespace {

// Holds the same four fields as GeneratedCard, so that sameCard can compare the two one by one.
struct XmlCard
{
    int32_t archetypeID = 0;
    QString title;
    int32_t cardType = 0;
    std::vector<int32_t> actionIDs;
};

// Writes one card element per card, with the id as an attribute and a repeated action element for
// the list. An empty path means the file could not be opened; loading from it yields no cards,
// which the benchmark's count check reports.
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

// Expects the reader to stand on the start tag of a card and leaves it on the matching end tag,
// where the loop in loadXmlCards goes on to the next card.
XmlCard readXmlCard(QXmlStreamReader& xml)
{
    XmlCard card;
    // Has to be read first, because the reader holds the attributes of the current start tag and
    // drops them when it moves on.
    card.archetypeID = xml.attributes().value(QLatin1StringView("id")).toInt();
    // Stops at the card's own end tag. Each branch must consume its child up to the end tag, or
    // the next call would take that tag for the end of the card.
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
    // Also ends on malformed XML, returning the cards read so far; the caller notices by their
    // number.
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
    // One store per card count, kept for the whole run, because the library may call a benchmark
    // function several times with the same argument.
    static std::map<int32_t, std::unique_ptr<GeneratedArchetypeStore>> stores;
    std::unique_ptr<GeneratedArchetypeStore>& store = stores[count];
    if (!store)
        store = std::make_unique<GeneratedArchetypeStore>(count);
    // Needed on each call, since a store of another size may have been the data directory in
    // between.
    store->use();
    return *store;
}

// A fresh store opens its index and reads the storage record in one piece.
void BM_ArchetypePreloadAgainstXml(benchmark::State& state)
{
    const GeneratedArchetypeStore& store = generatedStore(static_cast<int32_t>(state.range(0)));
    const QString xmlPath = xmlCardFile(store);
    const int32_t lastID = GeneratedCard::archetypeIDOf(store.getCount());
    ArchetypeDB::instance().preloadAll();
    const std::vector<XmlCard> loaded = loadXmlCards(xmlPath);
    // The size is compared first, so back() is not reached on an empty list. The last card stands
    // for the rest: with 5000 cards it has id 1005000.
    if (static_cast<int32_t>(loaded.size()) != store.getCount() || !sameCard(loaded.back(), store.getCount())
        || ArchetypeDB::instance().getIndexSize() != store.getCount() || !ArchetypeDB::instance().isAllLoaded()
        || !ArchetypeDB::instance().getArchetype(lastID)) {
        state.SkipWithError("the generated cards do not load");
        return;
    }
    SideBySide sides;
    std::vector<XmlCard> cards;
    for (auto _ : state) {
        // The old database and the old cards are freed outside the timed parts, and settleHeap has
        // to follow both so that their freed chunks are merged before timing starts.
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

// The stored records of a generated store, as the preload reads them: the
// whole storage record and each record's entry.
struct StoredRecords
{
    BinaryStream storage;
    std::vector<RecordIndexEntry> entries;
    int64_t plainBytes = 0;
};

bool readStoredRecords(StoredRecords& records)
{
    IndexedRecordFile file("index", "storage");
    file.open(dataPath("data/archetypes"));
    file.loadIndex();
    if (!file.fetchStorage(records.storage))
        return false;
    for (const auto& [archetypeID, entry] : file.getIndex()) {
        const uint8_t* stored = nullptr;
        // Each entry is checked against the storage once here, which is why storedBytes can slice
        // again without looking at the result.
        if (!IndexedRecordFile::sliceRecord(records.storage, entry, stored))
            return false;
        records.entries.push_back(entry);
        records.plainBytes += entry.plainLength;
    }
    return !records.entries.empty();
}

const uint8_t* storedBytes(const StoredRecords& records, const RecordIndexEntry& entry)
{
    const uint8_t* stored = nullptr;
    IndexedRecordFile::sliceRecord(records.storage, entry, stored);
    return stored;
}

// Each record inflated in turn by one decoder into room for one byte more
// than its plain length; the plain bytes of them all, -1 when one fails.
template <class Inflate>
int64_t inflateAll(const StoredRecords& records, std::vector<uint8_t>& room, Inflate&& inflate)
{
    int64_t plain = 0;
    for (const RecordIndexEntry& entry : records.entries) {
        // The spare byte exposes a record that is longer than its index entry says: with a plain
        // length of 100 the room is 101, so a 101-byte result is seen as a mismatch. Each record
        // overwrites the one before it.
        const int64_t length = inflate(storedBytes(records, entry), entry.compressedLength, room.data(),
                                       static_cast<int64_t>(entry.plainLength) + 1);
        if (length != entry.plainLength)
            return -1;
        plain += length;
    }
    return plain;
}

// Adapts the decoder to the form inflateAll calls: the plain length, or -1 on failure.
int64_t fixedCodeInflate(const uint8_t* bytes, int32_t length, uint8_t* out, int64_t room)
{
    int64_t plain = 0;
    return FixedCodeDecoder::decode(bytes, length, out, room, plain) ? plain : -1;
}

// libdeflate's zlib decoder, one decompressor for every record.
struct LibdeflateInflate
{
    // Owned by this object and freed with it; inflateAll takes the object by reference, so no copy
    // frees it a second time.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    ~LibdeflateInflate() { libdeflate_free_decompressor(decompressor); }
    int64_t operator()(const uint8_t* bytes, int32_t length, uint8_t* out, int64_t room) const
    {
        size_t plain = 0;
        // Because the actual size is asked for, output shorter than the room still counts as
        // success; without that pointer libdeflate would reject it.
        return libdeflate_zlib_decompress(decompressor, bytes, static_cast<size_t>(length), out,
                                          static_cast<size_t>(room), &plain) == LIBDEFLATE_SUCCESS
                   ? static_cast<int64_t>(plain)
                   : -1;
    }
};

// zlib's inflate, one stream reset for every record.
struct ZlibInflate
{
    // Zeroed so that inflateInit finds no custom allocator and uses zlib's own.
    z_stream stream{};
    ZlibInflate() { inflateInit(&stream); }
    ~ZlibInflate() { inflateEnd(&stream); }
    int64_t operator()(const uint8_t* bytes, int32_t length, uint8_t* out, int64_t room)
    {
        // Keeps the allocated state but sets total_out back to 0, so the length returned below
        // belongs to this record alone.
        inflateReset(&stream);
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = static_cast<uInt>(length);
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(room);
        // All input and room are given in one call, so any result but Z_STREAM_END means a damaged
        // record or one that does not fit.
        return inflate(&stream, Z_FINISH) == Z_STREAM_END ? static_cast<int64_t>(stream.total_out) : -1;
    }
};

// The store's own records inflated by libdeflate's zlib decoder against
// the decoder of fixed-code records and against zlib's reused inflate.
void BM_RecordInflateAgainstFixedCodeAndZlib(benchmark::State& state)
{
    const GeneratedArchetypeStore& store = generatedStore(static_cast<int32_t>(state.range(0)));
    StoredRecords records;
    if (!readStoredRecords(records)) {
        state.SkipWithError("the generated store has no records");
        return;
    }
    // Sized for all records together, which covers the largest one and its spare byte: plain
    // lengths of 300 and 500 give 801 bytes, and 501 are needed at most.
    std::vector<uint8_t> room(static_cast<size_t>(records.plainBytes) + 1);
    LibdeflateInflate libdeflate;
    ZlibInflate zlib;
    if (inflateAll(records, room, libdeflate) != records.plainBytes
        || inflateAll(records, room, fixedCodeInflate) != records.plainBytes
        || inflateAll(records, room, zlib) != records.plainBytes) {
        state.SkipWithError("a decoder fails on the records");
        return;
    }
    SideBySide againstFixedCode;
    SideBySide againstZlib;
    for (auto _ : state) {
        // libdeflate runs once next to each rival, so both ratios come from runs close together in
        // the same iteration.
        againstFixedCode.timeOurs([&] { benchmark::DoNotOptimize(inflateAll(records, room, libdeflate)); });
        againstFixedCode.timeAnchor([&] { benchmark::DoNotOptimize(inflateAll(records, room, fixedCodeInflate)); });
        againstZlib.timeOurs([&] { benchmark::DoNotOptimize(inflateAll(records, room, libdeflate)); });
        againstZlib.timeAnchor([&] { benchmark::DoNotOptimize(inflateAll(records, room, zlib)); });
    }
    againstFixedCode.report(state, "libdeflate", "fixedcode", "ratio_to_fixedcode");
    // The second libdeflate time needs its own name, or it would overwrite the counter written by
    // the first report.
    againstZlib.report(state, "libdeflate_again", "zlib", "ratio_to_zlib");
    state.SetItemsProcessed(state.iterations() * store.getCount());
}
BENCHMARK(BM_RecordInflateAgainstFixedCodeAndZlib)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
