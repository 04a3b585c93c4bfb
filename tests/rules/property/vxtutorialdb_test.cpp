/*
 * Checks that a tutorial script's rule sets, settings and decks survive a save and a reload, and
 * that damaged or misnamed records read as empty or missing and leave a line in the error log. A
 * script is kept in two records, its name followed by Index or Storage. The round trip fills one
 * VXTutorialDB, calls saveAll and reads through a second store of the same name, so that the
 * answers come from disk and not from memory. Other tests put crafted bytes in place of a record
 * before a store opens it. The name is set first because it selects the records.
 */
#include "common/all/binarystream.h"
#include "common/all/propertyset.h"
#include "common/db/dirdbm.h"
#include "common/rules/rulesetdata.h"
#include "gamerecordfixture.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxtutorialdb.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Ids = std::vector<int32_t>;

// A deck that tells the test when it is deleted.
class TrackedDeck : public Deck
{
public:
    explicit TrackedDeck(bool& deleted) : mDeleted(deleted) {}
    ~TrackedDeck() override { mDeleted = true; }

private:
    // A reference, so the flag has to outlive the deck, which writes to it in its destructor.
    bool& mDeleted;
};

class VXTutorialDBTest : public GameRecordTest
{
protected:
    // The key is the script's name plus the suffix of the record: a store named Intro has its
    // index in data/tutorial/IntroIndex.dat.
    std::string recordPath(const std::string& key) const { return mData.path() + "/data/tutorial/" + key + ".dat"; }

    void writeRecord(const std::string& key, const Bytes& bytes) const
    {
        // mkpath also succeeds when the directory is already there, so a test may write several
        // records.
        ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("data/tutorial"));
        BinaryStream stream;
        load(stream, bytes);
        DirDBM writer;
        ASSERT_TRUE(writer.writeFile(recordPath(key), stream));
    }

    Bytes readRecord(const std::string& key) const
    {
        QFile file(QString::fromStdString(recordPath(key)));
        // A file that can't be opened gives no bytes, which is why the round trip checks the size
        // before it looks at single bytes.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return Bytes(bytes.begin(), bytes.end());
    }

    // Returns a raw pointer that the tests hand on to addToCache and never delete themselves.
    static RuleSetData* ruleSet(int32_t id)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setRuleSetID(id);
        return ruleSet;
    }

    static Ids listed(const VXTutorialDB& store)
    {
        Ids ids;
        // An EXPECT, since a fatal gtest assertion can't be used in a function that returns a
        // value.
        EXPECT_TRUE(store.getRuleSetIDs(ids));
        return ids;
    }
};

TEST_F(VXTutorialDBTest, AScriptKeepsItsSettingsDecksAndRuleSets)
{
    {
        // This store goes out of scope before the second one is made, so nothing cached here can
        // answer the checks below.
        VXTutorialDB store;
        store.setName("Intro");
        ASSERT_TRUE(store.isIndexLoaded());
        auto* settings = new PropertySet;
        settings->setProperty(4, integerValue(2));
        store.setScenarioProperties(settings);
        auto* deck = new VXDeck;
        deck->setRace(20019);
        deck->addCard(100000688);
        store.setFirstDeck(deck);
        store.setIndexHeader(3);
        for (int32_t id : {1, 2, 3})
            store.addToCache(ruleSet(id));
        ASSERT_TRUE(store.saveAll());
    }
    // The settings and decks come before the entries of the index.
    const Bytes index = readRecord("IntroIndex");
    ASSERT_GE(index.size(), 6u);
    // The first byte is the header set above, 3.
    EXPECT_EQ(Bytes(index.begin(), index.begin() + 3), (Bytes{0x03, 0x28, 0x3e}));
    EXPECT_EQ(index[3], 0x00);

    VXTutorialDB store;
    store.setName("Intro");
    EXPECT_EQ(store.getIndexHeader(), 3);
    EXPECT_EQ(listed(store), (Ids{1, 2, 3}));
    ASSERT_NE(store.getScenarioProperties(), nullptr);
    ValueData setting;
    ASSERT_TRUE(store.getScenarioProperties()->getProperty(4, setting));
    EXPECT_EQ(setting.getValueAsInteger(), 2);
    auto* deck = dynamic_cast<VXDeck*>(store.getFirstDeck());
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getRace(), 20019);
    EXPECT_EQ(deck->getCards(), (Deck::CardPairs{{100000688, 0}}));
    // No second deck was set, and its absence has to survive the reload as well.
    EXPECT_EQ(store.getSecondDeck(), nullptr);
    ASSERT_NE(store.getRuleSet(2), nullptr);
    EXPECT_EQ(store.getRuleSet(2)->getRuleSetID(), 2);
    EXPECT_EQ(store.getRuleSet(4), nullptr);
    // Ids 1, 2 and 3 leave the counter at 4.
    RuleSetData* added = ruleSet(0);
    store.addToCache(added);
    // Id 0 asks for a number: the rule set gets the one after the counter's 4, written into the
    // object the caller passed.
    EXPECT_EQ(added->getRuleSetID(), 5);
}

TEST_F(VXTutorialDBTest, AnIndexWithoutObjectsReadsWithNeitherSettingsNorDecks)
{
    writeRecord("BareIndex", {0x05, 0x00, 0x01, 0x01, 0x01});
    VXTutorialDB store;
    store.setName("Bare");
    EXPECT_EQ(store.getIndexHeader(), 5);
    EXPECT_EQ(store.getScenarioProperties(), nullptr);
    EXPECT_EQ(store.getFirstDeck(), nullptr);
    EXPECT_EQ(store.getSecondDeck(), nullptr);
    EXPECT_TRUE(listed(store).empty());
}

TEST_F(VXTutorialDBTest, AnIndexObjectOfTheWrongClassLeavesTheScriptEmpty)
{
    BinaryStream deck;
    // Real deck bytes, so that the first case fails on the class of the object and not on
    // malformed data.
    VXDeck().convertComponentToData(deck);
    const struct {
        const char* name;
        Bytes objects;
    } cases[] = {
        {"a deck for the settings", Bytes{0x00} + bytesOf(deck) + Bytes{0x01, 0x01}},
        {"an unknown class", Bytes{0x01, 0x00, 0x4f, 0xe3, 0x04, 0x01}},
        {"cut short", Bytes{0x01, 0x00}},
    };
    for (const auto& check : cases) {
        SCOPED_TRACE(check.name);
        // One entry follows the objects.
        writeRecord("WrongIndex", Bytes{0x05, 0x00} + check.objects + Bytes{0x01, 0x0a, 0x0a, 0x02});
        // A new store for each case, because a store that has read its index would answer from
        // memory.
        VXTutorialDB store;
        store.setName("Wrong");
        // The entry behind the objects is dropped too: a script whose objects can't be read comes
        // up wholly empty, not as rule sets without their settings.
        EXPECT_TRUE(listed(store).empty());
        EXPECT_EQ(store.getScenarioProperties(), nullptr);
        EXPECT_EQ(store.getFirstDeck(), nullptr);
        EXPECT_EQ(store.getRuleSet(1), nullptr);
        EXPECT_NE(mLogs.read("hv_error.log").find("The settings or decks of the tutorial script \"Wrong\" are damaged"),
                  std::string::npos);
    }
}

TEST_F(VXTutorialDBTest, AScriptNameThatNamesNoRecordLeavesTheScriptEmpty)
{
    VXTutorialDB store;
    // The step to the parent would lead out of data/tutorial. The index still counts as loaded, so
    // lookups simply find nothing, while saveAll reports the failure.
    store.setName("../Intro");
    EXPECT_TRUE(store.isIndexLoaded());
    EXPECT_EQ(store.getRuleSet(1), nullptr);
    EXPECT_FALSE(store.saveAll());
    EXPECT_NE(mLogs.read("hv_error.log").find("The tutorial script name \"../Intro\" names no record"),
              std::string::npos);
    EXPECT_FALSE(QDir(QString::fromStdString(mData.path() + "/data")).exists("Intro.dat"));
}

TEST_F(VXTutorialDBTest, TheSettersDeleteWhatTheyReplace)
{
    // Declared before the store, hence destroyed after it: a deck deleted together with the store
    // still has a live flag to write to.
    bool firstDeleted = false;
    bool secondDeleted = false;
    VXTutorialDB store;
    store.setFirstDeck(new TrackedDeck(firstDeleted));
    store.setSecondDeck(new TrackedDeck(secondDeleted));
    // Passing null deletes the old deck as well, and the other slot is left alone.
    store.setFirstDeck(nullptr);
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
}

TEST_F(VXTutorialDBTest, CachingRefusesATakenIdAndNoRuleSet)
{
    VXTutorialDB store;
    store.setName("Intro");
    store.addToCache(ruleSet(2));
    EXPECT_EQ(store.getCacheSize(), 1);
    // A taken id throws instead of replacing the rule set that earlier callers may still point to.
    const std::unique_ptr<Exception> taken = catchException([&] { store.addToCache(ruleSet(2)); });
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getErrorMsg(), "ruleSetID: 2 already in lookup Map!!");
    EXPECT_HV_ASSERT(store.addToCache(nullptr), "ruleSet");
    EXPECT_TRUE(store.removeRuleSet(2));
    EXPECT_FALSE(store.removeRuleSet(2));
}

// A record that holds another rule set and one whose bytes zlib refuses
// read as missing and are logged, and a storage file cut short reads as
// missing; a good record of the same script still reads.
TEST_F(VXTutorialDBTest, DamagedOrStrangeRuleSetRecordsReadAsMissing)
{
    {
        VXTutorialDB store;
        store.setName("Intro");
        store.addToCache(ruleSet(1));
        store.addToCache(ruleSet(2));
        // The rule set stays cached under 2 but now calls itself 9, so the record saved for 2
        // holds another rule set than its index entry promises.
        store.getRuleSet(2)->setRuleSetID(9);
        ASSERT_TRUE(store.saveAll());
    }
    const auto reread = [] {
        auto store = std::make_unique<VXTutorialDB>();
        store->setName("Intro");
        return store;
    };
    {
        auto store = reread();
        // The index still lists both ids, as the mismatch shows only when record 2 itself is read.
        EXPECT_EQ(listed(*store), (Ids{1, 2}));
        EXPECT_EQ(store->getRuleSet(2), nullptr);
        EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't read the stored record 2: the record is damaged"),
                  std::string::npos);
        ASSERT_NE(store->getRuleSet(1), nullptr);
        EXPECT_EQ(store->getRuleSet(1)->getRuleSetID(), 1);
    }
    const Bytes storage = readRecord("IntroStorage");
    Bytes refused = storage;
    // Overwrites eight bytes, positions 3 to 10, and keeps the length, so the record is spoilt
    // without being short. The good bytes stay in storage for the next case.
    std::fill(refused.begin() + 3, refused.begin() + 11, 0x55);
    writeRecord("IntroStorage", refused);
    EXPECT_EQ(reread()->getRuleSet(1), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't uncompress an archetype: 1 zres: "), std::string::npos);

    writeRecord("IntroStorage", Bytes(storage.begin(), storage.begin() + 10));
    EXPECT_EQ(reread()->getRuleSet(1), nullptr);
    // The index is a record of its own, so the ids are listed even though the storage behind them
    // is cut to ten bytes.
    EXPECT_EQ(listed(*reread()), (Ids{1, 2}));
}

} // namespace
