/*
 * Checks MessageDB, a single shared store of texts by id and language, against records kept in a
 * temporary data directory. Most tests start with saveTexts, which saves and then destroys the
 * store, so the next call of instance() has to work from the records. Texts added or set
 * afterwards live in the store's cache until a save writes them. The tests compare record bytes,
 * cached texts and texts read back, and so pin down both the file format and the moments at which
 * the cache is dropped.
 */
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/temporarydatadirectory.h"

#include <gtest/gtest.h>

namespace {

class MessageDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records carry a time, so it must be fixed for their bytes to be comparable. The
        // value given here appears in them as 1000, the two bytes 0x28 0x3e.
        Clock::setFixedTime(1000 * 1000);
        MessageDB::destroyInstance();
    }

    void TearDown() override
    {
        // The store goes before the clock is reset and before the fixture's directories are
        // removed.
        MessageDB::destroyInstance();
        Clock::useSystemTime();
    }

    // Saves the texts as ids 1, 2, ... of the language and starts a fresh
    // store.
    static void saveTexts(const std::vector<std::string>& texts, const std::string& language = "en")
    {
        // The ids 1, 2, ... come about because a language without records starts counting at 1.
        // Destroying the store after the save empties the cache, so later reads can't be answered
        // from it.
        MessageDB& store = MessageDB::instance();
        store.setLanguage(0, language);
        for (const std::string& text : texts)
            store.addMessage(text);
        ASSERT_TRUE(store.save());
        MessageDB::destroyInstance();
    }

    // Members are built before SetUp and destroyed after TearDown, so both directories outlast the
    // store of the test.
    TemporaryLogDirectory mLogs;
    TemporaryDataDirectory mData;
};

} // namespace

TEST_F(MessageDBTest, RecordsHoldTheTextsUncompressed)
{
    // saveTexts works on this same instance and destroys it after saving, so the version 3 reaches
    // both records.
    MessageDB::instance().setDataVersion(3);
    // The literals below are split because a hex escape takes in all hex digits after it: "\x02ab"
    // would be one escape. The lengths are passed since the data contains zero bytes. "ab" takes 4
    // bytes (length, two letters, zero), so after the 3 header bytes it starts at 3 and "c" at 7.
    saveTexts({"ab", "c"});
    // Version 3, time 1000, then each text in the archive's string form.
    EXPECT_EQ(mData.readRecord("msgStorageen.dat"), QByteArray("\x03\x28\x3e\x02" "ab" "\x00\x01" "c" "\x00", 10));
    // Entries (id, byte length, 0, offset): (1, 4, 0, 3) and (2, 3, 0, 7).
    EXPECT_EQ(mData.readRecord("msgIndexen.dat"),
              QByteArray("\x03\x28\x3e\x01\x04\x00\x03\x02\x03\x00\x07", 11));

    MessageDB& store = MessageDB::instance();
    EXPECT_TRUE(store.isIndexLoaded());
    EXPECT_EQ(store.getDataVersion(), 3);
    // Reading the second text before the first shows that each is found by its own offset and not
    // by reading on in sequence.
    EXPECT_EQ(store.getMessage(2), "c");
    EXPECT_EQ(store.getMessage(1), "ab");
    EXPECT_EQ(store.getMessage(3), "");
    std::vector<int32_t> ids;
    EXPECT_TRUE(store.listMessageIDs(ids));
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

TEST_F(MessageDBTest, StoredTextsResolveWithParameters)
{
    saveTexts({"%1 gains %2"});
    Message message;
    message.setMessageID(1);
    message.addParameter("%1", "Alpha");
    message.addParameter("%2", "3");
    EXPECT_EQ(message.getText(), "Alpha gains 3");
    // The given value replaces the message's own "%1", while "%2" still comes from addParameter.
    EXPECT_EQ(message.getText({{"%1", "Beta"}}), "Beta gains 3");
    Message none;
    EXPECT_EQ(none.getText(), "");
}

TEST_F(MessageDBTest, NewTextsNumberOnFromTheIndexSize)
{
    saveTexts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    MessageDB& store = MessageDB::instance();
    // None of the ten texts has been read by this store, so the 11 comes from the index and not
    // from the cache.
    EXPECT_EQ(store.addMessage("eleven"), 11);
    EXPECT_EQ(store.addMessage("twelve"), 12);
    // cacheMessage refuses an id that is already cached, and addMessage has just cached 12.
    const auto thrown = catchException([&] { store.cacheMessage(12, "again"); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "msgID: 12 already in lookup Map!!");
    // The result is the number of texts removed, so a second removal gives 0.
    EXPECT_EQ(store.removeCachedText(12), 1);
    EXPECT_EQ(store.removeCachedText(12), 0);
}

TEST_F(MessageDBTest, AfterSaveTheStoreReadsTheNewFiles)
{
    saveTexts({"one", "two"});
    MessageDB& store = MessageDB::instance();
    // The new text has 24 characters against 3, which moves "two" at least 21 bytes further along
    // in the new record. Reading it with the old offset would miss it.
    store.setCachedText(1, "a much longer first text");
    EXPECT_EQ(store.getMessage(2), "two");
    store.addMessage("three");
    ASSERT_TRUE(store.save());
    // With the cache emptied, the reads below must use the offsets of the files just written.
    for (int32_t id : {1, 2, 3})
        store.removeCachedText(id);
    EXPECT_EQ(store.getMessage(1), "a much longer first text");
    EXPECT_EQ(store.getMessage(2), "two");
    EXPECT_EQ(store.getMessage(3), "three");
}

// A save forgets the texts of the index it wrote, which are read again from
// the new records; the texts added in this run stay cached.
TEST_F(MessageDBTest, ASaveForgetsTheCachedTextsOfTheIndex)
{
    saveTexts({"one", "two"});
    MessageDB& store = MessageDB::instance();
    EXPECT_EQ(store.getMessage(1), "one");
    store.setCachedText(2, "changed");
    EXPECT_EQ(store.addMessage("three"), 3);
    ASSERT_TRUE(store.save());
    // Zero for both ids: neither the text read before the save nor the one set by hand is still
    // cached.
    EXPECT_EQ(store.removeCachedText(1), 0);
    EXPECT_EQ(store.removeCachedText(2), 0);
    EXPECT_EQ(store.getMessage(2), "changed");
    EXPECT_EQ(store.removeCachedText(3), 1);
    EXPECT_EQ(store.getMessage(3), "three");
}

TEST_F(MessageDBTest, SearchesLookAtCachedTextsOnly)
{
    MessageDB& store = MessageDB::instance();
    store.setCachedText(4, "send the fleet");
    store.setCachedText(2, "The Fleet arrives");
    store.setCachedText(3, "nothing here");
    MessageDB::MessageTextList beginning;
    MessageDB::MessageTextList containing;
    // Case is ignored and the texts come back in lower case. A text that begins with the term is
    // listed under beginning and not again under containing.
    store.findMessages("The", beginning, containing);
    EXPECT_EQ(beginning, (MessageDB::MessageTextList{{2, "the fleet arrives"}}));
    EXPECT_EQ(containing, (MessageDB::MessageTextList{{4, "send the fleet"}}));
    std::vector<int32_t> first;
    std::vector<int32_t> further;
    // The ids come back in ascending order, although 4 was cached before 2.
    store.findMessageIDs("fleet", first, further);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(further, (std::vector<int32_t>{2, 4}));
}

TEST_F(MessageDBTest, LanguagesHaveRecordsOfTheirOwn)
{
    saveTexts({"bonjour", "salut"}, "fr");
    saveTexts({"hello"}, "en");
    MessageDB& store = MessageDB::instance();
    // English numbering started at 1 again, so id 1 exists in both languages and the current
    // language decides which text it gives.
    EXPECT_EQ(store.getMessage(1), "hello");
    store.setLanguage(1, "fr");
    EXPECT_EQ(store.getLanguage(), "fr");
    EXPECT_EQ(store.getMessage(1), "bonjour");
    EXPECT_EQ(store.getMessage(2), "salut");
    // Without records for German the French texts stay in use.
    store.setLanguage(2, "de");
    EXPECT_EQ(store.getMessage(2), "salut");
    EXPECT_EQ(store.getMessage(1), "bonjour");
}

TEST_F(MessageDBTest, DamagedTextsReadAsEmpty)
{
    saveTexts({"fine", "broken"});
    // "fine" fills bytes 3 to 8 (length, four letters, zero), so byte 9 is the length of "broken".
    // It changes from 6 to 9, while the entry holds 8 bytes in all.
    QByteArray storage = mData.readRecord("msgStorageen.dat");
    // The second text claims more bytes than its entry holds.
    storage[9] = '\x09';
    ASSERT_TRUE(mData.writeRecord("msgStorageen.dat", storage));
    EXPECT_EQ(MessageDB::instance().getMessage(2), "");
    // The damage stays with its own entry: the text before it still reads.
    EXPECT_EQ(MessageDB::instance().getMessage(1), "fine");
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't read the stored record 2"), std::string::npos);
}
