#include "common/all/binarystream.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/property/instanceid.h"
#include "deckstorefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The archive of a deck "d" with no name and no cards: the whole record.
const std::vector<uint8_t> kPlainDeckRecord = {
    0x2E, 0x02, 0x04,  // class id 46, version 4
    0x01, 'd',  0x00,  // deck id
    0x00, 0x00,        // source collection id
    0x00, 0x00,        // deck name
    0x00, 0x00,        // notes
    0x00,              // tutorial blessing
    0x00,              // no cards
    0x00,              // read only
};

} // namespace

TEST_F(DeckStoreTest, ARecordIsTheDeckArchiveAloneAndReadsBackOnce)
{
    Deck deck;
    deck.setDeckID("d");
    ASSERT_TRUE(store().saveDeck(&deck));
    EXPECT_EQ(fileBytes(deckPath("d.vxk")), kPlainDeckRecord);

    const auto stored = makeDeck("two", "Second");
    ASSERT_TRUE(store().saveDeck(stored.get()));
    DeckDB::destroyInstance();

    std::vector<std::string> keys;
    ASSERT_TRUE(store().listDeckKeys(keys));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"d", "two"}));

    Deck* read = store().getCachedDeck("two");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDeckName(), "Second");
    EXPECT_EQ(read->getCards(), stored->getCards());
    // Later readers share the cached object, even once the record is gone.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(deckPath("two.vxk"))));
    EXPECT_EQ(store().getCachedDeck("two"), read);
    EXPECT_EQ(store().getCachedDeck("absent"), nullptr);
}

TEST_F(DeckStoreTest, ARecordThatHoldsNoDeckCachesNullAndIsNotReadAgain)
{
    InstanceID instance;
    const struct {
        const char* key;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"otherClass", archiveBytes(instance)},
        {"unknownClass", {0x2F, 0x7F, 0x04, 0x00}},
        {"cutShort", std::vector<uint8_t>(kPlainDeckRecord.begin(), kPlainDeckRecord.end() - 2)},
        {"empty", {}},
    };
    for (const auto& record : cases) {
        SCOPED_TRACE(record.key);
        store();
        ASSERT_TRUE(writeFileBytes(deckPath(std::string(record.key) + ".vxk"), record.bytes));
        EXPECT_EQ(catchException([&] { EXPECT_EQ(store().loadDeck(record.key), nullptr); }), nullptr);

        // A good record now under the key is not looked at.
        storeRecord(record.key, *makeDeck(record.key));
        EXPECT_EQ(store().getCachedDeck(record.key), nullptr);
        // Nor saved over by the cached null at teardown.
        DeckDB::destroyInstance();
        ASSERT_NE(store().getCachedDeck(record.key), nullptr);
    }
}

// The record c holds deck b: it is refused, so that saving the store never
// writes it over b's record.
TEST_F(DeckStoreTest, ARecordHoldingAnotherIdIsRefusedAndNeverSavedOverThatDeck)
{
    storeRecord("b", *makeDeck("b", "Own"));
    storeRecord("c", *makeDeck("b", "Misfiled"));
    const std::vector<uint8_t> own = fileBytes(deckPath("b.vxk"));
    EXPECT_EQ(store().getCachedDeck("c"), nullptr);
    EXPECT_EQ(mLogs.read("hv_error.log"), "Refused the deck record c: it holds the deck b\n");
    DeckDB::destroyInstance();
    EXPECT_EQ(fileBytes(deckPath("b.vxk")), own);
    ASSERT_NE(store().getCachedDeck("b"), nullptr);
    EXPECT_EQ(store().getCachedDeck("b")->getDeckName(), "Own");
}

TEST_F(DeckStoreTest, CachedDecksAreSavedAtTeardown)
{
    Deck* cached = makeDeck("kept").release();
    ASSERT_TRUE(store().cacheDeck(cached));
    cached->setDeckName("Renamed");
    Deck* saved = makeDeck("saved").release();
    ASSERT_TRUE(store().cacheAndSave(saved));
    EXPECT_FALSE(fileBytes(deckPath("saved.vxk")).empty());
    DeckDB::destroyInstance();

    ASSERT_NE(store().getCachedDeck("kept"), nullptr);
    EXPECT_EQ(store().getCachedDeck("kept")->getDeckName(), "Renamed");
    EXPECT_NE(store().getCachedDeck("saved"), nullptr);
}

TEST_F(DeckStoreTest, AnotherDeckOfACachedIdIsRefusedAndStaysTheCallers)
{
    Deck* first = makeDeck("d", "First").release();
    ASSERT_TRUE(store().cacheDeck(first));
    EXPECT_TRUE(store().cacheDeck(first));

    const auto second = makeDeck("d", "Second");
    EXPECT_FALSE(store().cacheDeck(second.get()));
    EXPECT_FALSE(store().cacheAndSave(second.get()));
    EXPECT_TRUE(fileBytes(deckPath("d.vxk")).empty());
    EXPECT_EQ(store().getCachedDeck("d"), first);
}

TEST_F(DeckStoreTest, ADeckHandedOverForAnIdCachedAsNullIsTaken)
{
    store();
    ASSERT_TRUE(writeFileBytes(deckPath("broken.vxk"), {0x2F, 0x7F, 0x04, 0x00}));
    EXPECT_EQ(catchException([&] { EXPECT_EQ(store().loadDeck("broken"), nullptr); }), nullptr);
    Deck* fresh = makeDeck("broken", "Fresh").release();
    EXPECT_TRUE(store().cacheDeck(fresh));
    EXPECT_EQ(store().getCachedDeck("broken"), fresh);
}

TEST_F(DeckStoreTest, GetDeckOfAnIdThatIsNoOnlineDeckReadsThatFile)
{
    const TemporaryWorkingDirectory working;
    const auto deck = makeDeck("d1", "Stored");
    ASSERT_TRUE(store().saveDeck(deck.get()));
    EXPECT_EQ(store().getDeck("d1"), nullptr);

    const auto exported = makeDeck("d1", "Exported");
    ASSERT_TRUE(store().exportDeck(exported.get(), "d1"));
    EXPECT_EQ(fileBytes(working.path("d1")), archiveBytes(*exported));
    const std::unique_ptr<Deck> read = store().getDeck("d1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDeckName(), "Exported");

    // The file's deck is the caller's alone: the store reads its own record.
    ASSERT_NE(store().getCachedDeck("d1"), nullptr);
    EXPECT_EQ(store().getCachedDeck("d1")->getDeckName(), "Stored");
    EXPECT_NE(store().getCachedDeck("d1"), read.get());
}

TEST_F(DeckStoreTest, ATournamentDeckIsReadFromItsPathInTheDataDirectory)
{
    EXPECT_EQ(DeckDB::tournamentDeckPath(7), mData.path() + "/data/decks/tournament/t7.vxk");
    EXPECT_EQ(store().getDeck(DeckDB::tournamentDeckPath(7)), nullptr);

    ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("data/decks/tournament"));
    ASSERT_TRUE(store().exportDeck(makeDeck("t7", "Pool deck").get(), DeckDB::tournamentDeckPath(7)));
    const std::unique_ptr<Deck> read = store().getDeck(DeckDB::tournamentDeckPath(7));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDeckName(), "Pool deck");
    std::vector<std::string> keys;
    store().listDeckKeys(keys);
    EXPECT_EQ(keys, std::vector<std::string>());
}

TEST_F(DeckStoreTest, IdsThatWouldLeaveTheDeckDirectoryAreRefused)
{
    storeRecord("stored", *makeDeck("stored"));
    for (const std::string deckID : {"../escaped", "a/b", "a\\b", ".", ".."}) {
        SCOPED_TRACE(deckID);
        const auto deck = makeDeck(deckID);
        EXPECT_FALSE(store().cacheDeck(deck.get()));
        EXPECT_FALSE(store().saveDeck(deck.get()));
        EXPECT_FALSE(store().addOnlineDeck(deck.get()));
        EXPECT_EQ(store().loadDeck(deckID), nullptr);
        EXPECT_EQ(store().getCachedDeck(deckID), nullptr);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(mData.path() + "/data/escaped.vxk")));
    EXPECT_NE(mLogs.read("hv_error.log").find("Refused a deck id"), std::string::npos);
    DeckDB::destroyInstance();
    std::vector<std::string> keys;
    store().listDeckKeys(keys);
    EXPECT_EQ(keys, std::vector<std::string>{"stored"});
}

TEST_F(DeckStoreTest, MissingDecksAndIdsAreAssertions)
{
    Deck unnamed;
    EXPECT_HV_ASSERT(store().cacheDeck(nullptr), "deck");
    EXPECT_HV_ASSERT(store().cacheDeck(&unnamed), "false");
    EXPECT_HV_ASSERT(store().cacheAndSave(&unnamed), "false");
    EXPECT_HV_ASSERT(store().saveDeck(nullptr), "deck");
    EXPECT_HV_ASSERT(store().exportDeck(nullptr, "x"), "deck");
    EXPECT_HV_ASSERT(store().addOnlineDeck(nullptr), "deck");
}
