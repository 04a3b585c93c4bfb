/*
 * Tests the ArchetypeDB singleton together with its record files in the fixture's data directory.
 * Cards are added to the cache and saved as an index and a storage record; destroying the store
 * then makes the next instance() start from the files. A reference taken before destroyInstance()
 * must not be used after it. Some tests write records directly to see how the store treats wrong
 * lengths, classes or ids, and others query cards by action, league or property.
 */
#include "common/all/binarystream.h"
#include "common/db/indexedrecordfile.h"
#include "common/db/recordcompression.h"
#include "common/property/action.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class ArchetypeDBTest : public RecordStoreTest
{
protected:
    // Saves cards 1000001 "Alpha", 1000002 "Beta" and 2000007 "Gamma" with
    // data version 7 and starts a fresh store.
    void saveThreeCards()
    {
        ArchetypeDB& store = ArchetypeDB::instance();
        // The cards go in out of id order, so the ascending ids expected later show the order of
        // the index and not that of insertion.
        for (auto [setNumber, cardNumber, title] :
             {std::tuple{1, 2, "Beta"}, std::tuple{2, 7, "Gamma"}, std::tuple{1, 1, "Alpha"}})
            ASSERT_TRUE(store.addToCache(makeArchetype(setNumber, cardNumber, title).release()));
        store.setDataVersion(7);
        ASSERT_TRUE(store.save());
        ArchetypeDB::destroyInstance();
    }

    IndexedRecordFile::Index savedIndex() const
    {
        // Parses the index record without going through ArchetypeDB, so that tests can compare its
        // offsets and lengths with the storage record. The data version is read along with it and
        // dropped.
        BinaryStream stream;
        const QByteArray bytes = mData.readRecord("index.dat");
        stream.setData(bytes.constData(), static_cast<int32_t>(bytes.size()));
        int32_t dataVersion = 0;
        IndexedRecordFile::Index index;
        EXPECT_TRUE(IndexedRecordFile::parseIndex(stream, dataVersion, index));
        return index;
    }
};

} // namespace

TEST_F(ArchetypeDBTest, SavedArchetypesReadBackInAFreshStore)
{
    saveThreeCards();
    ArchetypeDB& store = ArchetypeDB::instance();
    EXPECT_TRUE(store.isIndexLoaded());
    EXPECT_EQ(store.getDataVersion(), 7);
    std::vector<int32_t> ids;
    EXPECT_TRUE(store.listIndexEntries(ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{1000001, 1000002, 2000007}));
    EXPECT_EQ(titleOf(store.getArchetype(1000002)), "Beta");
    EXPECT_EQ(store.getArchetype(1000002), store.getArchetype(1000002));
    EXPECT_EQ(titleOf(store.getArchetype(2000007)), "Gamma");
    EXPECT_EQ(store.getArchetype(1000003), nullptr);

    // Both records begin with the data version 7 and the time stamp 1000.
    EXPECT_TRUE(mData.readRecord("index.dat").startsWith(QByteArray("\x07\x28\x3e", 3)));
    EXPECT_TRUE(mData.readRecord("storage.dat").startsWith(QByteArray("\x07\x28\x3e", 3)));
}

TEST_F(ArchetypeDBTest, StoredFormsFollowEachOtherFromTheStorageHeader)
{
    saveThreeCards();
    const IndexedRecordFile::Index index = savedIndex();
    ASSERT_EQ(index.size(), 3u);
    const std::map<int32_t, std::string> titles = {{1000001, "Alpha"}, {1000002, "Beta"}, {2000007, "Gamma"}};
    // The storage header takes 3 bytes, one for the data version 7 and two for the time stamp
    // 1000. The first stored form starts there, and each next one begins where the previous
    // compressed form ends.
    int32_t offset = 3;
    for (const auto& [id, entry] : index) {
        SCOPED_TRACE(id);
        EXPECT_EQ(entry.offset, offset);
        offset += entry.compressedLength;
        BinaryStream archive;
        // Rebuilds the card from its id: 2000007 gives set 2 and card 7. Its uncompressed archive
        // must be as long as the plain length in the index.
        makeArchetype(id / 1000000, id % 1000000, titles.at(id))->convertComponentToData(archive);
        EXPECT_EQ(entry.plainLength, archive.getLength());
    }
    EXPECT_EQ(offset, mData.readRecord("storage.dat").size());
}

// No card is looked up before the second save, so the store has to carry over records it was not
// asked to load. Equal bytes also need the same time stamp in both saves, since the headers
// contain it.
TEST_F(ArchetypeDBTest, RecordFilesRoundTripByteForByte)
{
    saveThreeCards();
    const QByteArray index = mData.readRecord("index.dat");
    const QByteArray storage = mData.readRecord("storage.dat");
    ASSERT_TRUE(ArchetypeDB::instance().save());
    EXPECT_EQ(mData.readRecord("index.dat"), index);
    EXPECT_EQ(mData.readRecord("storage.dat"), storage);
}

TEST_F(ArchetypeDBTest, AfterSaveTheStoreReadsTheNewFiles)
{
    saveThreeCards();
    ArchetypeDB& store = ArchetypeDB::instance();
    ASSERT_NE(store.getArchetype(2000007), nullptr);
    // A card sorted first shifts every stored form of the new storage record.
    ASSERT_TRUE(store.addToCache(makeArchetype(0, 5, "Zero").release()));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(store.getIndexSize(), 4);
    // Dropping the cached objects makes the lookups below read the new files. With the offsets of
    // the earlier index they would hit the wrong bytes, because card 5 now comes first in the
    // storage record.
    for (int32_t id : {5, 1000001, 1000002, 2000007})
        store.removeArchetype(id);
    EXPECT_EQ(titleOf(store.getArchetype(5)), "Zero");
    EXPECT_EQ(titleOf(store.getArchetype(1000001)), "Alpha");
    EXPECT_EQ(titleOf(store.getArchetype(2000007)), "Gamma");
}

TEST_F(ArchetypeDBTest, DerivedIdsAreFoilVariantsBuiltWithoutRecords)
{
    // What counts is the id without its set: 300000 is derived, and 500000 no longer is. The
    // negative id and 0 are not derived either.
    const struct {
        int32_t id;
        bool derived;
    } cases[] = {{1300005, true}, {1400005, true}, {1200005, false}, {1000005, false},
                 {300000, true}, {1500000, false}, {-1300005, false}, {0, false}};
    for (const auto& testCase : cases)
        EXPECT_EQ(ArchetypeDB::isDerivedID(testCase.id), testCase.derived) << testCase.id;

    ArchetypeDB& store = ArchetypeDB::instance();
    ASSERT_TRUE(store.addToCache(makeArchetype(1, 5, "Comet").release()));
    ASSERT_TRUE(store.addToCache(makeArchetype(1, 100005, "Nova").release()));
    // The defining id lies 300000 below that of the foil: 1400005 leads to 1100005, which is card
    // number 100005 of set 1. Without a defining card, as for 1300006 below, the lookup gives
    // null.
    for (auto [derivedID, definingID] : {std::pair{1300005, 1000005}, std::pair{1400005, 1100005}}) {
        SCOPED_TRACE(derivedID);
        Archetype* foil = store.getArchetype(derivedID);
        ASSERT_NE(foil, nullptr);
        EXPECT_EQ(foil->getArchetypeID(), derivedID);
        EXPECT_EQ(foil->getDefiningArchetypeID(), definingID);
        EXPECT_EQ(foil->getDisplayStyle(), 2);
        EXPECT_EQ(store.getArchetype(derivedID), foil);
    }
    EXPECT_EQ(store.getArchetype(1300006), nullptr);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mData.recordPath("storage.dat"))));

    // A stored card without format-specific data gives a foil of the
    // default category instead of an assertion.
    auto bare = std::make_unique<Archetype>();
    bare->setArchetypeID(1000009);
    ASSERT_TRUE(store.addToCache(bare.release()));
    Archetype* foil = nullptr;
    EXPECT_EQ(catchException([&] { foil = store.getArchetype(1300009); }), nullptr);
    ASSERT_NE(foil, nullptr);
    EXPECT_EQ(foil->getDefiningArchetypeID(), 1000009);
    EXPECT_EQ(foil->getCategory(), 1);
}

// An index without entries is just its header: 12 as one byte and the time stamp 1000 as two. The
// data version must survive although there are no archetypes.
TEST_F(ArchetypeDBTest, AnIndexWithoutEntriesGivesAnEmptyStoreWithItsVersion)
{
    ArchetypeDB::instance().setDataVersion(12);
    ASSERT_TRUE(ArchetypeDB::instance().save());
    ArchetypeDB::destroyInstance();
    EXPECT_EQ(mData.readRecord("index.dat"), QByteArray("\x0c\x28\x3e", 3));
    ArchetypeDB& store = ArchetypeDB::instance();
    EXPECT_EQ(store.getDataVersion(), 12);
    EXPECT_EQ(store.getIndexSize(), 0);
}

TEST_F(ArchetypeDBTest, AMissingIndexGivesAnEmptyStore)
{
    ArchetypeDB& store = ArchetypeDB::instance();
    EXPECT_TRUE(store.isIndexLoaded());
    EXPECT_EQ(store.getIndexSize(), 0);
    EXPECT_EQ(store.getDataVersion(), 0);
    EXPECT_EQ(store.getArchetype(1000001), nullptr);
}

// Rewrites the index with a plain length too small for card 1000002 and leaves the storage record
// alone. One byte short still reads; at 2 and 40 short the lookup gives null and logs -5, zlib's
// code for a lack of buffer space. Card 1000001 must stay readable throughout.
TEST_F(ArchetypeDBTest, APlainLengthTooSmallFailsToUncompress)
{
    saveThreeCards();
    const IndexedRecordFile::Index index = savedIndex();
    const struct {
        int32_t shortBy;
        bool readable;
    } cases[] = {{0, true}, {1, true}, {2, false}, {40, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.shortBy);
        BinaryStream rewritten;
        rewritten.writeInt(7);
        rewritten.writeInt(1000);
        // The index was parsed before the loop, so each case shortens the saved length and not one
        // already shortened.
        for (const auto& [id, entry] : index) {
            rewritten.writeInt(id);
            rewritten.writeInt(entry.compressedLength);
            rewritten.writeInt(entry.plainLength - (id == 1000002 ? testCase.shortBy : 0));
            rewritten.writeInt(entry.offset);
        }
        const uint8_t* bytes = nullptr;
        int32_t length = 0;
        rewritten.getData(bytes, length);
        ASSERT_TRUE(mData.writeRecord("index.dat", QByteArray(reinterpret_cast<const char*>(bytes), length)));
        ArchetypeDB::destroyInstance();
        EXPECT_EQ(ArchetypeDB::instance().getArchetype(1000002) != nullptr, testCase.readable);
        EXPECT_EQ(titleOf(ArchetypeDB::instance().getArchetype(1000001)), "Alpha");
    }
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't uncompress an archetype: 1000002 zres: -5"),
              std::string::npos);
}

// On success the store takes the object over, hence release(). A refused one stays with the
// caller, which is why second is passed with get() and is still freed by its own pointer.
TEST_F(ArchetypeDBTest, AddToCacheKeepsTheFirstArchetypeOfAnId)
{
    ArchetypeDB& store = ArchetypeDB::instance();
    Archetype* first = makeArchetype(3, 1, "First").release();
    ASSERT_TRUE(store.addToCache(first));
    std::unique_ptr<Archetype> second = makeArchetype(3, 1, "Second");
    EXPECT_FALSE(store.addToCache(second.get()));
    EXPECT_EQ(store.getArchetype(3000001), first);
    EXPECT_HV_ASSERT(store.addToCache(nullptr), "archetype");
}

TEST_F(ArchetypeDBTest, PreloadBuildsEveryIndexedArchetype)
{
    saveThreeCards();
    ArchetypeDB& store = ArchetypeDB::instance();
    // This card is in the cache before the preload. The same address must come back afterwards, or
    // pointers that callers already hold would no longer refer to the store's object.
    Archetype* cached = store.getArchetype(1000002);
    store.preloadAll();
    EXPECT_TRUE(store.isAllLoaded());
    EXPECT_EQ(store.getArchetype(1000002), cached);
    // Everything is in the cache: the files are no longer needed.
    std::filesystem::remove(mData.recordPath("storage.dat"));
    EXPECT_EQ(titleOf(store.getArchetype(1000001)), "Alpha");
    EXPECT_EQ(titleOf(store.getArchetype(2000007)), "Gamma");

    // A new store still finds the index but no storage record, so the preload must not report that
    // everything is loaded.
    ArchetypeDB::destroyInstance();
    ArchetypeDB::instance().preloadAll();
    EXPECT_FALSE(ArchetypeDB::instance().isAllLoaded());
}

TEST_F(ArchetypeDBTest, RecordsOfOtherClassesOrIdsAreNotArchetypes)
{
    IndexedRecordFile records("index", "storage");
    records.open(mData.path() + "/data/archetypes");
    Action action;
    action.setActionID(1000001);
    std::unique_ptr<Archetype> misplaced = makeArchetype(4, 4, "Elsewhere");
    ASSERT_TRUE(records.save({1000001, 1000002}, [&](int32_t id, BinaryStream& storage, int32_t& plainLength) {
        // The action carries the id it is filed under, so only its class is wrong. The other
        // record has the right class under the wrong id: 4000004 filed as 1000002.
        if (id == 1000001)
            return compressRecord(action, storage, plainLength);
        return compressRecord(*misplaced, storage, plainLength);
    }));
    records.close();
    EXPECT_EQ(ArchetypeDB::instance().getArchetype(1000001), nullptr);
    EXPECT_EQ(ArchetypeDB::instance().getArchetype(1000002), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("it holds archetype 4000004"), std::string::npos);
}

TEST_F(ArchetypeDBTest, AParentLeadingBackToItsOwnArchetypeIsNotFollowed)
{
    std::unique_ptr<Archetype> loop = makeArchetype(5, 1, "Loop");
    // The card names itself as its parent. Following that link while 5000001 is being read would
    // ask for 5000001 again, so the card must come back without a parent but with its title.
    loop->setProperty(FormatSpecificData::kParentKey, integerValue(5000001));
    ArchetypeDB& store = ArchetypeDB::instance();
    ASSERT_TRUE(store.addToCache(loop.release()));
    ASSERT_TRUE(store.save());
    ArchetypeDB::destroyInstance();

    Archetype* read = ArchetypeDB::instance().getArchetype(5000001);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getFormatSpecificData()->getParent(), nullptr);
    EXPECT_EQ(titleOf(read), "Loop");
}

TEST_F(ArchetypeDBTest, LeagueAttachmentsAndActionQueries)
{
    ArchetypeDB& store = ArchetypeDB::instance();
    std::unique_ptr<Archetype> card = makeArchetype(6, 1, "Host");
    card->setProperty(FormatSpecificData::kActionsKey, integerListValue({42}));
    ASSERT_TRUE(store.addToCache(card.release()));
    ASSERT_TRUE(store.addToCache(makeArchetype(6, 2, "Other").release()));

    // The host comes last here, with league 3 before it; getLeagueAttachments takes the league
    // first and the 9 after it.
    store.addLeagueAttachment(9, 6000002, 3, 6000001);
    std::vector<int32_t> attachments;
    store.getArchetype(6000001)->getLeagueAttachments(attachments, 3, 9);
    EXPECT_EQ(attachments, (std::vector<int32_t>{6000002}));
    store.removeLeagueAttachmentsEverywhere(9, 3);
    // The vector still holds 6000002 from the first query, so an empty result also shows that the
    // call replaces its contents.
    store.getArchetype(6000001)->getLeagueAttachments(attachments, 3, 9);
    EXPECT_TRUE(attachments.empty());

    std::vector<Archetype*> withAction;
    store.collectCachedWithAction(42, withAction);
    EXPECT_EQ(withAction, (std::vector<Archetype*>{store.getArchetype(6000001)}));
}

TEST_F(ArchetypeDBTest, PropertyMapQueriesKeepTheArchetypesThatHoldEveryValue)
{
    saveThreeCards();
    ArchetypeDB& store = ArchetypeDB::instance();
    // An entry without a value asks nothing.
    const struct {
        // The table holds optional values because IntValueMap owns its values through unique
        // pointers, which cannot be moved out of an initializer list. Each case builds its map
        // from them below.
        std::vector<std::pair<int32_t, std::optional<ValueData>>> entries;
        std::vector<std::string> titles;
    } cases[] = {
        {{{Archetype::kSetKey, integerValue(1)}}, {"Alpha", "Beta"}},
        {{{Archetype::kSetKey, integerValue(1)}, {Archetype::kTitleKey, stringValue("Beta")}}, {"Beta"}},
        {{{Archetype::kSetKey, integerValue(2)}, {Archetype::kCardNumberKey, std::nullopt}}, {"Gamma"}},
        {{{Archetype::kSetKey, integerValue(2)}, {Archetype::kCardNumberKey, integerValue(1)}}, {}},
    };
    for (const auto& testCase : cases) {
        IntValueMap properties;
        for (const auto& [key, value] : testCase.entries)
            properties[key] = value ? std::make_unique<ValueData>(*value) : nullptr;
        std::vector<Archetype*> found;
        EXPECT_TRUE(store.findByProperties(properties, found));
        std::vector<std::string> titles;
        for (const Archetype* archetype : found)
            titles.push_back(titleOf(archetype));
        EXPECT_EQ(titles, testCase.titles);
    }

    // The filter keeps the order of its input.
    IntValueMap setOne;
    setOne[Archetype::kSetKey] = std::make_unique<ValueData>(integerValue(1));
    // The ids go in descending, so a filter that sorted its result by id would give Alpha before
    // Beta.
    const std::vector<Archetype*> input{store.getArchetype(2000007), store.getArchetype(1000002),
                                        store.getArchetype(1000001)};
    std::vector<Archetype*> passed;
    EXPECT_TRUE(store.filterByProperties(setOne, input, passed));
    EXPECT_EQ(passed, (std::vector<Archetype*>{input[1], input[2]}));
}
