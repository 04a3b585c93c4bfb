/*
 * Damages stored files on disk and checks that the readers cope. The first test saves linked
 * records through the real stores, then cuts or overwrites one file at a time and reads everything
 * through fresh stores. The second does the same to the bookkeeping files of an object database.
 * Each file is restored before the next is damaged, so a failure belongs to the file named in the
 * trace.
 */
#include "common/db/odb.h"
#include "common/messages/message.h"
#include "common/node/addexpression.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every id the seed stores hold, and one more of each kind.
const int32_t kFuzzArchetypeIDs[] = {1000001, 1000002, 1300001, 1000003};
// Here and in the next two lists the last id is not given to a seed record, so lookups of an
// absent id run as well.
const int32_t kFuzzActionIDs[] = {5, 6, 7};
const int32_t kFuzzRuleSetIDs[] = {20, 21, 22};
const int32_t kFuzzMessageIDs[] = {1, 2, 3};

// These are index and storage pairs. The names must match what the stores write, since the test
// asserts that each file has content before damaging it.
const char* const kFuzzRecordFiles[] = {"index.dat",     "storage.dat",   "actionIndex.dat", "actionStorage.dat",
                                        "ruleIndex.dat", "ruleStorage.dat", "msgIndexen.dat", "msgStorageen.dat"};

class RecordFileFuzzTest : public RecordStoreTest
{
protected:
    // Stores of every kind, saved with the stores' own writers.
    void saveSeedStores()
    {
        for (int32_t id : {20, 21}) {
            auto* ruleSet = new RuleSetData;
            ruleSet->setRuleSetID(id);
            // Rule set 20 is stored without a tree and 21 with one, so both record shapes are
            // damaged.
            if (id == 21)
                ruleSet->setExpressionTree(new AddExpression);
            RuleSetDB::instance().addRuleSet(ruleSet);
        }
        for (int32_t id : {5, 6}) {
            auto* action = new Action;
            action->setActionID(id);
            action->setPresentationMessageID(MessageDB::instance().addMessage("Strike #title#"));
            action->setValue(kRuleSetKey, 21);
            // The 2 is the same kind that readEverything passes to appendInheritedActions; the id
            // leads from the action back to the second archetype.
            action->addInheritedID(2, 1000002);
            ActionDB::instance().addToCache(action);
        }
        std::unique_ptr<Archetype> card = makeArchetype(1, 1, "First");
        // The card refers to both actions and to a parent that is saved after it, so reading it
        // can lead into other records.
        card->setProperty(FormatSpecificData::kActionsKey, integerListValue({5, 6}));
        card->setProperty(FormatSpecificData::kParentKey, integerValue(1000002));
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(card.release()));
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(makeArchetype(1, 2, "Second").release()));
        ASSERT_TRUE(RuleSetDB::instance().save() && ActionDB::instance().save() && ArchetypeDB::instance().save()
                    && MessageDB::instance().save());
        // Dropping the stores makes the next access read the files instead of the objects still in
        // memory.
        destroyStores();
    }

    // Fresh stores read every id; a damaged record must read as missing and
    // never throw or read outside its bytes (the sanitizers watch that).
    static void readEverything()
    {
        destroyStores();
        // A throw inside the lambda comes back as a value, so it is reported under the current
        // file's trace instead of ending the test at once.
        const auto thrown = catchException([] {
            for (int32_t id : kFuzzArchetypeIDs) {
                if (Archetype* archetype = ArchetypeDB::instance().getArchetype(id))
                    archetype->getDisplayName(false);
            }
            ArchetypeDB::instance().preloadAll();
            for (int32_t id : kFuzzActionIDs) {
                if (Action* action = ActionDB::instance().getAction(id)) {
                    // Following the rule set and the inherited ids makes damaged references travel
                    // from one store into another.
                    action->getRuleSet();
                    ActionList inherited;
                    action->appendInheritedActions(inherited, 2);
                }
            }
            for (int32_t id : kFuzzRuleSetIDs)
                RuleSetDB::instance().getRuleSet(id);
            for (int32_t id : kFuzzMessageIDs)
                MessageDB::instance().getMessage(id);
        });
        EXPECT_EQ(thrown, nullptr) << (thrown ? thrown->getErrorMsg() + " " + thrown->getExpression() : "");
        destroyStores();
    }
};

} // namespace

TEST_F(RecordFileFuzzTest, TruncatedAndCorruptedRecordFilesReadAsMissing)
{
    saveSeedStores();
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 generator(2468);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const char* fileName : kFuzzRecordFiles) {
        SCOPED_TRACE(fileName);
        const QByteArray original = mData.readRecord(fileName);
        ASSERT_FALSE(original.isEmpty());
        // Cuts fall at each length up to 16, then the step grows with the length: 16 goes to 18,
        // and 160 to 171. Headers are covered densely while long files stay affordable. The full
        // length is left out.
        for (qsizetype length = 0; length < original.size(); length += 1 + length / 16) {
            ASSERT_TRUE(mData.writeRecord(fileName, original.left(length)));
            readEverything();
        }
        for (int round = 0; round < 150; ++round) {
            QByteArray mutated = original;
            // One to four bytes are overwritten, depending on the round. A position may be drawn
            // twice, and a byte may be replaced by its own value.
            for (int flips = 1 + round % 4; flips > 0; --flips)
                mutated[static_cast<qsizetype>(generator() % mutated.size())] = static_cast<char>(byte(generator));
            ASSERT_TRUE(mData.writeRecord(fileName, mutated));
            readEverything();
        }
        ASSERT_TRUE(mData.writeRecord(fileName, original));
    }
    // With the originals back, the same reads must succeed and give the real title, which shows
    // that the damage left nothing behind.
    readEverything();
    EXPECT_EQ(titleOf(ArchetypeDB::instance().getArchetype(1000001)), "First");
}

TEST_F(RecordFileFuzzTest, DamagedObjectDatabasesAreRefusedOrReadInBounds)
{
    const std::string directory = mData.path() + "/odb";
    ODBHandle* handle = odb_create(directory);
    ASSERT_NE(handle, nullptr);
    for (int32_t size : {10, 300, 700}) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x41);
        ASSERT_TRUE(odb_put(handle, bytes.data(), size, odb_add_name(handle, "object" + std::to_string(size))));
    }
    // The loop below opens both index and .clean for reading, so both must exist once this close
    // returns.
    ASSERT_TRUE(odb_close(handle, true));

    std::mt19937 generator(1357);
    std::uniform_int_distribution<int> byte(0, 255);
    for (const char* fileName : {"index", ".clean"}) {
        SCOPED_TRACE(fileName);
        QFile file(QString::fromStdString(directory + "/" + fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        file.close();
        for (int round = 0; round < 300; ++round) {
            // The + 1 lets the length run from 0 to the whole file. Every third round only
            // truncates, and an empty result skips the overwriting because the modulo needs a size
            // above 0.
            QByteArray mutated = original.left(static_cast<qsizetype>(generator() % (original.size() + 1)));
            for (int flips = round % 3; flips > 0 && !mutated.isEmpty(); --flips)
                mutated[static_cast<qsizetype>(generator() % mutated.size())] = static_cast<char>(byte(generator));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(mutated);
            file.close();
            // Complaints about damaged files are expected and discarded. GoogleTest allows one
            // stderr capture at a time, so the matching GetCapturedStderr must run in each round,
            // whether or not the database opened.
            testing::internal::CaptureStderr();
            if (ODBHandle* opened = odb_open(directory)) {
                // Refusing to open is a valid outcome. If it opens, ids below and beyond the three
                // stored objects are asked for too, and a successful read must report the length
                // it delivered.
                for (int32_t id = -1; id < 5; ++id) {
                    std::vector<uint8_t> buffer;
                    int32_t length = 0;
                    if (odb_get(opened, buffer, length, id)) {
                        EXPECT_EQ(static_cast<int32_t>(buffer.size()), length);
                    }
                }
                odb_close(opened, false);
            }
            testing::internal::GetCapturedStderr();
        }
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
        file.close();
    }
}
