#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/property/deck.h"
#include "common/property/recordfactories.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CardPairs = Deck::CardPairs;

class DeckTest : public RecordStoreTest
{
protected:
    // Cards 1000001 "Alpha"."One" and 1000002 "Beta"."Two" in the archetype
    // store.
    void addArchetypes()
    {
        for (auto [cardNumber, title, subtitle] : {std::tuple{1, "Alpha", "One"}, std::tuple{2, "Beta", "Two"}}) {
            auto archetype = makeArchetype(1, cardNumber, title);
            archetype->setProperty(Archetype::kSubtitleKey, stringValue(subtitle));
            ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        }
    }

    // The deck read from the text.
    std::unique_ptr<Deck> imported(const std::string& text)
    {
        mDirectory.write("in.txt", text);
        auto deck = std::make_unique<Deck>();
        EXPECT_TRUE(deck->importText(mDirectory.path("in.txt"), &mGame));
        return deck;
    }

    TemporaryWorkingDirectory mDirectory;
    RulesTestGame mGame;
};

// Deck "d1" from collection "c", name "N", no notes, blessed, cards
// (1005, 3) and (17, 0); its archive with the header of the version and the
// fields from the read-only flag on.
std::vector<uint8_t> deckRecord(uint8_t version, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> bytes = {0x2E, 0x02, version,   // class id 46, version
                                  0x02, 'd', '1', 0x00,   // deck id
                                  0x01, 'c', 0x00,        // source collection id
                                  0x01, 'N', 0x00,        // deck name
                                  0x00, 0x00,             // notes
                                  0x01,                   // tutorial blessing
                                  0x02,                   // two cards
                                  0x2D, 0x3E, 0x03,       // (1005, 3)
                                  0x21, 0x01, 0x00};      // (17, 0)
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

} // namespace

TEST_F(DeckTest, ArchiveBytesAndReadingThroughTheFactory)
{
    Deck deck;
    deck.setDeckID("d1");
    deck.setSourceCollectionID("c");
    deck.setDeckName("N");
    deck.setTutorialBlessing(true);
    deck.setCards({{1005, 3}, {17, 0}});
    deck.setReadOnly(true);
    const std::vector<uint8_t> bytes = deckRecord(0x04, {0x01});
    EXPECT_EQ(archiveBytes(deck), bytes);

    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<Deck> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(read->getClassName(), "Deck");
    EXPECT_EQ(read->getDeckID(), "d1");
    EXPECT_EQ(read->getSourceCollectionID(), "c");
    EXPECT_EQ(read->getDeckName(), "N");
    EXPECT_EQ(read->getNotes(), "");
    EXPECT_TRUE(read->getTutorialBlessing());
    EXPECT_EQ(read->getCards(), (CardPairs{{1005, 3}, {17, 0}}));
    EXPECT_TRUE(read->getReadOnly());
}

// The record classes' registration alone lets a stored deck be read back.
TEST_F(DeckTest, TheRecordClassesIncludeTheDeck)
{
    ComponentFactory::instance().destroyInstance();
    registerRecordFactories();
    BinaryStream stream;
    load(stream, deckRecord(0x04, {0x01}));
    std::unique_ptr<Deck> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getDeckID(), "d1");
    EXPECT_EQ(read->getCards(), (CardPairs{{1005, 3}, {17, 0}}));
}

TEST_F(DeckTest, OlderRecordsReadTheFieldsOfTheirVersion)
{
    const struct {
        const char* name;
        uint8_t version;
        std::vector<uint8_t> tail;
        bool readOnly;
    } cases[] = {
        {"version 1: no read-only flag, one trailing integer", 0x01, {0x07}, false},
        {"version 3: read-only flag and the trailing integer", 0x03, {0x01, 0x07}, true},
        {"version 4: read-only flag only", 0x04, {0x00}, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::vector<uint8_t> bytes = deckRecord(testCase.version, testCase.tail);
        BinaryStream stream;
        load(stream, bytes);
        Deck deck;
        deck.setReadOnly(!testCase.readOnly);
        deck.addCard(99);
        ASSERT_TRUE(deck.reconstructComponentFromData(stream));
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(deck.getReadOnly(), testCase.readOnly);
        EXPECT_EQ(deck.getCards(), (CardPairs{{1005, 3}, {17, 0}}));

        // Every shorter record is refused.
        for (size_t length = 0; length < bytes.size(); ++length) {
            BinaryStream truncated;
            load(truncated, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
            Deck partial;
            EXPECT_FALSE(partial.reconstructComponentFromData(truncated)) << length;
        }
    }
}

TEST_F(DeckTest, ARecordOfMoreCardsThanADeckHoldsIsRefused)
{
    for (const int32_t cards : {Deck::kMaxCards, Deck::kMaxCards + 1}) {
        Deck written;
        written.setDeckID("big");
        for (int32_t card = 0; card < cards; ++card)
            written.addCard(1005);
        BinaryStream stream;
        written.convertComponentToData(stream);
        BinaryStream record;
        load(record, bytesOf(stream));
        Deck read;
        EXPECT_EQ(read.reconstructComponentFromData(record), cards == Deck::kMaxCards) << cards;
    }
}

TEST_F(DeckTest, TheTextExampleGivesIdNameAndCard)
{
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd.size());
        mGame.generalLog(true);
        const auto deck = imported("Deck ID: d1" + lineEnd + "Deck Name: My deck" + lineEnd + "#Deck:" + lineEnd
                                   + "Card 1: Hero (1005,3)" + lineEnd);
        EXPECT_EQ(deck->getDeckID(), "d1");
        EXPECT_EQ(deck->getDeckName(), "My deck");
        EXPECT_EQ(deck->getCards(), (CardPairs{{1005, 3}}));
        EXPECT_EQ(mGame.generalLog(),
                  "got deckID!\n\ndeckID set to: d1\n\ngot deckName!\n\ndeckName set to: My deck\n\n"
                  "discarding line, is a comment\n\ngot Card!\n\ngot ID = 1005 (1005)\n\ngot Instance = 3 (3)\n\n");
    }
}

TEST_F(DeckTest, TextLinesAndTheirCards)
{
    const std::string longComment = "#" + std::string(999, 'a');
    const struct {
        const char* name;
        std::string text;
        std::string deckID;
        CardPairs cards;
    } cases[] = {
        {"a last line without newline is not read", "Deck ID: d1\nCard 1: (1005,3)", "d1", {}},
        {"blanks around the numbers", "Card 1: ( 17 , 4 )\n", "", {{17, 4}}},
        {"leading digits with a sign, else 0", "Card (-3x,+7)\nCard (abc,)\n", "", {{-3, 7}, {0, 0}}},
        {"the id prefix only at the very start", "  Deck ID: d1\n", "", {}},
        {"a later id replaces an earlier one", "Deck ID: a\nDeck ID: b\n", "b", {}},
        {"card lines without both parentheses are skipped",
         "Card 1: 17, 4)\nCard 2: (17, 4\nCard 4: 1) (2,3\n\nCard 6: x) (8,9)\n", "", {{8, 9}}},
        {"a card without instance, as the export writes it, is instance 0", "Card 3: (17) 4,\nCard 5: (6) x,7)\n", "",
         {{17, 0}, {6, 0}}},
        {"only the first parentheses count", "Card (1,2) (3,4)\n", "", {{1, 2}}},
        {"a lone carriage return stays in the line", "Deck ID: d\r1\r\n", "d\r1", {}},
        {"a line of 1000 characters loses the character after it", longComment + "XCard (5,6)\n", "", {{5, 6}}},
        {"the 1001st character is lost, not the 1000th", longComment.substr(1) + "XCard (5,6)\n", "", {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto deck = imported(testCase.text);
        EXPECT_EQ(deck->getDeckID(), testCase.deckID);
        EXPECT_EQ(deck->getCards(), testCase.cards);
    }
}

TEST_F(DeckTest, ImportAppendsToTheCardsAndKeepsWhatTheFileLacks)
{
    mDirectory.write("in.txt", "Card 1: (2,0)\n");
    Deck deck;
    deck.setDeckID("kept");
    deck.setDeckName("also kept");
    deck.addCard(1);
    EXPECT_TRUE(deck.importText(mDirectory.path("in.txt"), &mGame));
    EXPECT_EQ(deck.getDeckID(), "kept");
    EXPECT_EQ(deck.getDeckName(), "also kept");
    EXPECT_EQ(deck.getCards(), (CardPairs{{1, 0}, {2, 0}}));
}

TEST_F(DeckTest, ExportNumbersTheCardsOfKnownArchetypes)
{
    addArchetypes();
    mDirectory.write("d1.txt", std::string(500, 'x'));
    Deck deck;
    deck.setDeckID("d1");
    deck.setDeckName("My deck");
    deck.setNotes("not written");
    deck.setCards({{1000001, 4}, {5000005, 0}, {1000002, 0}, {1000001, 0}});
    EXPECT_TRUE(deck.exportText(&mGame));
    EXPECT_EQ(mDirectory.read("d1.txt"),
              "Deck ID: d1\r\nDeck Name: My deck\r\n#Deck:\r\n"
              "Card 1: Alpha.One (1000001)\r\nCard 2: Beta.Two (1000002)\r\nCard 3: Alpha.One (1000001)\r\n");

    std::vector<Archetype*> archetypes;
    EXPECT_TRUE(deck.getArchetypes(archetypes));
    ArchetypeDB& store = ArchetypeDB::instance();
    EXPECT_EQ(archetypes, (std::vector<Archetype*>{store.getArchetype(1000001), store.getArchetype(1000002),
                                                   store.getArchetype(1000001)}));
    std::vector<Sortable*> sortables;
    EXPECT_TRUE(deck.getSortables(sortables));
    EXPECT_EQ(sortables, (std::vector<Sortable*>(archetypes.begin(), archetypes.end())));

    Deck reread;
    EXPECT_TRUE(reread.importText(mDirectory.path("d1.txt"), &mGame));
    EXPECT_EQ(reread.getDeckID(), "d1");
    EXPECT_EQ(reread.getDeckName(), "My deck");
    EXPECT_EQ(reread.getCards(), (CardPairs{{1000001, 0}, {1000002, 0}, {1000001, 0}}));
}

TEST_F(DeckTest, ExportAssertsAStringTitleAndSubtitle)
{
    addArchetypes();
    ArchetypeDB& store = ArchetypeDB::instance();
    const struct {
        const char* name;
        int32_t key;
        ValueData value;
        const char* assertion;
    } cases[] = {
        {"integer title", Archetype::kTitleKey, integerValue(5), "title.isStringValue()"},
        {"integer subtitle", Archetype::kSubtitleKey, integerValue(5), "subTitle.isStringValue()"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto archetype = makeArchetype(3, 1, "Gamma");
        archetype->setProperty(Archetype::kSubtitleKey, stringValue("Three"));
        archetype->setProperty(testCase.key, testCase.value);
        store.removeArchetype(3000001);
        ASSERT_TRUE(store.addToCache(archetype.release()));
        Deck deck;
        deck.setDeckID("d1");
        deck.setCards({{1000001, 0}, {3000001, 0}});
        EXPECT_HV_ASSERT(deck.exportText(&mGame), testCase.assertion);
    }
}

TEST_F(DeckTest, CloneKeepsIdNameAndCardsOnly)
{
    Deck deck;
    deck.setDeckID("d1");
    deck.setSourceCollectionID("collection");
    deck.setDeckName("My deck");
    deck.setNotes("notes");
    deck.setTutorialBlessing(true);
    deck.setReadOnly(true);
    deck.setCards({{17, 4}, {17, 5}});
    const std::unique_ptr<Deck> copy(deck.clone());
    EXPECT_EQ(copy->getClassID(), Deck::kClassID);
    EXPECT_EQ(copy->getDeckID(), "d1");
    EXPECT_EQ(copy->getDeckName(), "My deck");
    EXPECT_EQ(copy->getCards(), deck.getCards());
    EXPECT_EQ(copy->getSourceCollectionID(), "");
    EXPECT_EQ(copy->getNotes(), "");
    EXPECT_FALSE(copy->getTutorialBlessing());
    EXPECT_FALSE(copy->getReadOnly());
}

TEST_F(DeckTest, CardListOperationsAndTheirLog)
{
    Deck deck;
    EXPECT_TRUE(deck.isEmpty());
    deck.addCard(Deck::CardPair(17, 4));
    deck.addCard(18);
    EXPECT_FALSE(deck.isEmpty());
    EXPECT_EQ(deck.getCardCount(), 2);
    CardPairs pairs = {{1, 1}};
    EXPECT_TRUE(deck.getCardPairs(pairs));
    EXPECT_EQ(pairs, (CardPairs{{1, 1}, {17, 4}, {18, 0}}));

    deck.logCards(&mGame);
    deck.logCards(nullptr);
    EXPECT_EQ(mGame.generalLog(), "Draw deck: Instance #: 4 Archetype # 17\nDraw deck: Instance #: 0 Archetype # 18\n");

    deck.clearInstanceNumbers();
    EXPECT_EQ(deck.getCards(), (CardPairs{{17, 0}, {18, 0}}));
}

TEST_F(DeckTest, IdsThatWouldLeaveTheDeckDirectoryAreRefused)
{
    for (const std::string& deckID : {std::string(), std::string("."), std::string(".."), std::string("../d1"),
                                      std::string("a/b"), std::string("..\\d1"), std::string("d1.vxk\0", 7)}) {
        SCOPED_TRACE(deckID);
        EXPECT_FALSE(Deck::isValidDeckID(deckID));
        Deck deck;
        deck.setDeckID(deckID);
        mGame.generalLog(true);
        EXPECT_FALSE(deck.exportText(&mGame));
        EXPECT_EQ(mGame.generalLog(),
                  "Couldn't export deck: the deck ID \"" + std::string(deckID.c_str()) + "\" can't name a file!\n\n");
        EXPECT_TRUE(mDirectory.entries().isEmpty());
    }
    for (const std::string deckID : {"d1", "my deck", "...", ".hidden", "a.b"}) {
        SCOPED_TRACE(deckID);
        EXPECT_TRUE(Deck::isValidDeckID(deckID));
        Deck deck;
        deck.setDeckID(deckID);
        EXPECT_TRUE(deck.exportText(nullptr));
        EXPECT_EQ(mDirectory.read(deckID + ".txt"), "Deck ID: " + deckID + "\r\nDeck Name: \r\n#Deck:\r\n");
    }
}

namespace {

// The log of a text export that failed is the one line naming the file (its
// text ends in a line break of its own).
bool failedWriteOf(const std::string& log, const std::string& fileName)
{
    return log == "Couldn't open " + fileName + " for writing!\n\n";
}

} // namespace

TEST_F(DeckTest, FilesThatCannotBeWrittenOrReadAnswerFalse)
{
    ASSERT_TRUE(QDir::current().mkdir("d1.txt"));
    Deck deck;
    deck.setDeckID("d1");
    EXPECT_FALSE(deck.exportText(&mGame));
    EXPECT_PRED2(failedWriteOf, mGame.generalLog(true), "d1.txt");

    // A write that fails part-way, as on a full disk, keeps the old text.
    mDirectory.write("full.txt", "old text");
    deck.setDeckID("full");
    deck.setDeckName(std::string(300, 'n'));
    {
        const FileSizeLimit limit(200);
        EXPECT_FALSE(deck.exportText(&mGame));
    }
    EXPECT_PRED2(failedWriteOf, mGame.generalLog(true), "full.txt");
    EXPECT_EQ(mDirectory.read("full.txt"), "old text");
    EXPECT_EQ(mDirectory.entries(), (QStringList {"d1.txt", "full.txt"}));

    const std::string missing = mDirectory.path("missing.txt");
    EXPECT_FALSE(deck.importText(missing, &mGame));
    EXPECT_EQ(mGame.generalLog(true), "Couldn't open text file: " + missing + "\n\n");

    const std::string directory = mDirectory.path("d1.txt");
    EXPECT_FALSE(deck.importText(directory, &mGame));
    EXPECT_EQ(mGame.generalLog(true), "Couldn't read text file: " + directory + "\n\n");
    EXPECT_TRUE(deck.isEmpty());
}
