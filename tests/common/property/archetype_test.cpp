/*
 * Checks what archetypes answer about titles, costs, sort texts and attachments, and how they are
 * written to and read from archive records. The card tests put cards into the shared ArchetypeDB
 * and fetch the foil variant by its id, so both can be compared on one set of data. Attachments
 * also depend on the current league held by ClientApplication. The archive tests build older
 * records field by field, since convertComponentToData writes version 7.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

namespace {

class ArchetypeTest : public RecordStoreTest
{
protected:
    void TearDown() override
    {
        // The league id lives in a singleton that outlasts the test. Left at 5, it would change
        // what league 0 means in the next test.
        ClientApplication::instance()->setLeagueID(0);
        RecordStoreTest::TearDown();
    }

    // A stored card with a keyword list and one action, and its foil variant.
    Archetype* addCardWithAction()
    {
        // The id is the set number times 1000000 plus the card number: 2 and 10 give 2000010. The
        // foil's id is 300000 higher, 2300010.
        std::unique_ptr<Archetype> card = makeArchetype(2, 10, "Ember Drake");
        card->setProperty(Archetype::kSubtitleKey, stringValue("Lord of Ash"));
        card->setProperty(Archetype::kCategoryKey, integerValue(3));
        card->setProperty(Archetype::kKeywordsKey, integerListValue({11}));
        auto* action = new Action;
        action->setActionID(77);
        ActionDB::instance().addToCache(action);
        card->getFormatSpecificData()->addAction(action);
        Archetype* added = card.get();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(card.release()));
        return added;
    }
};

// The record of archetype 1000002 of an older version, with the fields that
// version held: a dropped integer, defining archetype 7, the derived display
// style, category 3 (versions 2 to 5), the format-specific data of the cards
// five and two under the keys 5 and 2, and both foil flags set.
void writeOlderArchetype(BinaryStream& stream, int32_t version, const Archetype& two, const Archetype& five)
{
    stream.writeInt(Archetype::kClassID);
    stream.writeInt(version);
    stream.writeInt(1000002);
    stream.writeInt(0);  // dropped
    // The conditions follow the versions in which each field exists, in the order the reader takes
    // them. Versions 4 and 5 get the same fields; version 6 differs from them in having no
    // category.
    if (version >= 2) {
        stream.writeInt(7);  // defining archetype
        stream.writeInt(Archetype::kDerivedDisplayStyle);
    }
    if (version >= 2 && version <= 5)
        stream.writeInt(3);  // category
    // Two entries follow, each a key and its data. Key 5 comes before key 2, so a reader that
    // simply kept the first entry would end up with the wrong card.
    stream.writeInt(2);
    stream.writeInt(5);
    writeComponent(stream, *five.getFormatSpecificData());
    stream.writeInt(2);
    writeComponent(stream, *two.getFormatSpecificData());
    if (version >= 3)
        stream.writeInt(1);  // no foil
    if (version >= 4)
        stream.writeInt(1);  // only foil
}

} // namespace

// The foil answers from the card's format-specific data, the same object and not a copy, and
// giving it other data fails an assertion. Its identity stays its own: the name ends in (foil),
// and actions fetched through it name 2300010 as their owner.
TEST_F(ArchetypeTest, AFoilVariantReportsItsDefiningCard)
{
    Archetype* card = addCardWithAction();
    Archetype* foil = ArchetypeDB::instance().getArchetype(2300010);
    ASSERT_NE(foil, nullptr);
    EXPECT_EQ(titleOf(foil), "Ember Drake");
    EXPECT_EQ(foil->getCategory(), 3);
    EXPECT_EQ(foil->getFormatSpecificData(), card->getFormatSpecificData());
    EXPECT_EQ(foil->getDisplayName(false), "Ember Drake, Lord of Ash (foil)");
    EXPECT_EQ(card->getDisplayName(true), "Ember Drake, Lord of Ash");
    ActionList actions;
    EXPECT_TRUE(foil->getActions(actions));
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->getOwnerArchetypeID(), 2300010);
    EXPECT_TRUE(foil->hasAction(77));
    EXPECT_EQ(foil->findActionList(77), FormatSpecificData::kActionsKey);
    EXPECT_EQ(foil->findActionList(78), 0);
    EXPECT_HV_ASSERT(foil->setFormatSpecificData(std::make_unique<FormatSpecificData>()), "false");
}

// Without format-specific data, reading a property just reports false and the category falls back
// to 1, while hasProperty insists on the data and asserts. The complete card answers even for its
// removed set, with the integer 0.
TEST_F(ArchetypeTest, PropertiesForAnAccount)
{
    Archetype* card = addCardWithAction();
    Archetype bare;
    ValueData value;
    EXPECT_FALSE(bare.getPropertyForAccount(Archetype::kSetKey, value, 0, 0));
    EXPECT_HV_ASSERT(bare.hasProperty(1), "fsd");
    EXPECT_EQ(bare.getCategory(), 1);

    card->removeProperty(Archetype::kSetKey);
    EXPECT_TRUE(card->getPropertyForAccount(Archetype::kSetKey, value, 0, 0));
    EXPECT_TRUE(value.isIntegerValue());
    EXPECT_EQ(value.getValueAsInteger(), 0);
    EXPECT_TRUE(card->getSortValue(Archetype::kArchetypeIDKey, value));
    EXPECT_EQ(value.getValueAsInteger(), 2000010);
    EXPECT_TRUE(card->getSortValue(Archetype::kTitleFallbackKey, value));
    EXPECT_EQ(value.getValueAsString(), "Ember Drake");
    EXPECT_TRUE(card->hasKeyword(11));
    EXPECT_FALSE(card->hasKeyword(12));
    card->setProperty(Archetype::kCardTypeKey, integerValue(4));
    EXPECT_TRUE(card->isCardType(4));
    EXPECT_FALSE(card->isCardType(5));
    EXPECT_EQ(card->getCategoryCount(), 3);
    EXPECT_TRUE(card->isCategoryTwoOrThree());
}

// No single offset covers the symbol bytes. Costs 0, 1 and 5 give a3, a4 and a8, one byte per
// cost, but 6, 7 and 9 give aa, ac and b0, two bytes per cost. Cost 10 gets the symbol of cost 0.
TEST_F(ArchetypeTest, CostSymbols)
{
    Archetype archetype;
    const struct {
        int32_t cost;
        char symbol;
    } cases[] = {{0, '\xa3'}, {1, '\xa4'}, {5, '\xa8'}, {6, '\xaa'}, {7, '\xac'}, {9, '\xb0'}, {10, '\xa3'}};
    for (const auto& testCase : cases)
        EXPECT_EQ(archetype.getCostSymbol(testCase.cost), std::string("<symbol>") + testCase.symbol + "</symbol>")
            << testCase.cost;
}

// Normalising lowers the case, strips accents, symbol tags and surplus blanks, and drops a leading
// article. An article further in stays, as in "drake of the deep". A value that is a number is
// refused with false.
TEST_F(ArchetypeTest, SortTextIsNormalised)
{
    Archetype archetype;
    // A hex escape swallows all hex digits after it, so each one here is followed by some other
    // character, such as a blank or a t. A letter from a to f in that place would change the byte.
    const struct {
        const char* text;
        const char* normal;
    } cases[] = {
        {"The  Drake", "drake"},
        {" Drake of the  Deep ", "drake of the deep"},
        {"Pay <symbol>\xa6</symbol> or \xb1", "pay 3 or ttt symbol"},
        {"\xc9t\xe9 \xd6ko", "ete oko"},
        {"an  Apple", "apple"},
        {"Gain 2 \x80 and \x8f", "gain 2 life and production"},
    };
    for (const auto& testCase : cases) {
        ValueData text = stringValue(testCase.text);
        EXPECT_TRUE(archetype.normalizeSortText(text, 0));
        EXPECT_EQ(text.getValueAsString(), testCase.normal) << testCase.text;
    }
    ValueData number = integerValue(3);
    EXPECT_FALSE(archetype.normalizeSortText(number, 0));
}

// An archetype sorted in the language its argument names.
class SortLanguageArchetype : public Archetype
{
public:
    int32_t getSortLanguage(int32_t argument) const override { return argument; }
};

// The same two bytes give different words by language: life fleet for 1, leben flotte for 2. For
// language 6 they come out unchanged.
TEST_F(ArchetypeTest, SortMarkersBecomeTheWordsOfTheSortLanguage)
{
    const SortLanguageArchetype archetype;
    const struct {
        int32_t language;
        const char* normal;
    } cases[] = {
        {1, "life fleet"}, {2, "leben flotte"}, {3, "vie flotte"}, {5, "vida flota"}, {6, "\x80 \x86"},
    };
    for (const auto& testCase : cases) {
        ValueData text = stringValue("\x80 \x86");
        EXPECT_TRUE(archetype.normalizeSortText(text, testCase.language));
        EXPECT_EQ(text.getValueAsString(), testCase.normal) << testCase.language;
    }
}

TEST_F(ArchetypeTest, PronounsAndSelfMarkers)
{
    Archetype* card = addCardWithAction();
    ValueData text = stringValue("#title# sends #this_his# fleet; #this_he# wins, praise #this_him#");
    EXPECT_TRUE(card->resolveSelfMarkers(text));
    EXPECT_EQ(text.getValueAsString(), "Ember Drake sends his fleet; he wins, praise him");
    EXPECT_HV_ASSERT(card->getPronoun(4), "!\"Unhandled pronoun type: %d in Card::getPronoun()\"");
}

TEST_F(ArchetypeTest, AttachmentsAddTextsValuesAndKeywords)
{
    Archetype* host = addCardWithAction();
    std::unique_ptr<Archetype> boost = makeArchetype(2, 20, "Boost");
    boost->setProperty(Archetype::kKeywordsKey, integerValue(31));
    boost->setProperty(900, integerValue(2));
    boost->setProperty(901, stringValue("Burns"));
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(boost.release()));
    ClientApplication::instance()->setLeagueID(5);

    // League 0 is the current league, 5; the foil acts on its defining card.
    Archetype* foil = ArchetypeDB::instance().getArchetype(2300010);
    foil->addLeagueAttachment(0, 2000020, 0);
    // No card 2000099 is stored. Its id is attached all the same, and the sums and texts below
    // pass over it.
    foil->addLeagueAttachment(0, 2000099, 0);
    std::vector<int32_t> attachments;
    host->getLeagueAttachments(attachments, 5, 0);
    EXPECT_EQ(attachments, (std::vector<int32_t>{2000020, 2000099}));

    ValueData total = integerValue(1);
    // The attachment's value is added to what the argument already holds: 1 plus the 2 of Boost
    // gives 3. Texts are appended in the same way, with a line break tag between them.
    EXPECT_TRUE(host->accumulateAttachmentProperty(total, 900, 0, 0));
    EXPECT_EQ(total.getValueAsInteger(), 3);
    ValueData text = stringValue("Flies");
    EXPECT_TRUE(host->appendAttachmentTexts(text, 901, 0, 0));
    EXPECT_EQ(text.getValueAsString(), "Flies<br>Burns");
    ValueData keywords;
    // This call does not replace league 0 by the current league: 0 finds nothing, while 5 finds
    // Boost's keyword.
    EXPECT_FALSE(host->collectAttachmentKeywords(keywords, 0, 0));
    EXPECT_TRUE(host->collectAttachmentKeywords(keywords, 0, 5));
    EXPECT_EQ(keywords.getValueAsIntegerList(), (IntegerList{31}));

    // Attached to itself in league 0, a card still answers its keywords: its
    // own list, then those of the other cards attached.
    host->addLeagueAttachment(0, 2000010, 0);
    // With league 0 current, 0 no longer stands for 5, so the next two attachments go into a
    // separate list. The self-attachment made just before landed in league 5.
    ClientApplication::instance()->setLeagueID(0);
    host->addLeagueAttachment(0, 2000010, 0);
    host->addLeagueAttachment(0, 2000020, 0);
    EXPECT_TRUE(host->getSortValue(Archetype::kKeywordsKey, keywords));
    EXPECT_EQ(keywords.getValueAsIntegerList(), (IntegerList{11, 31}));
    EXPECT_TRUE(host->hasKeyword(31));
    EXPECT_TRUE(host->removeLeagueAttachments(0, 5));
    EXPECT_FALSE(host->removeLeagueAttachments(0, 5));
}

// Literal bytes hold the layout fixed. A round trip alone would still pass if writer and reader
// changed in the same way, yet stored records would become unreadable.
TEST_F(ArchetypeTest, ArchiveBytesOfVersion7)
{
    Archetype archetype;
    archetype.setArchetypeID(5);
    archetype.setNoFoil(true);
    BinaryStream stream;
    archetype.convertComponentToData(stream);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x03, 0x07, 0x05, 0x00, 0x01, 0x01, 0x01, 0x00}));
    std::unique_ptr<Archetype> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getArchetypeID(), 5);
    EXPECT_TRUE(read->isNoFoil());
    EXPECT_EQ(read->getFormatSpecificData(), nullptr);
}

// Each older version holds the fields it had and no others; whatever a
// version lacks keeps its default (category 1 is the format's own).
TEST_F(ArchetypeTest, OlderRecordsKeepTheFormatOfTheSmallestKey)
{
    const std::unique_ptr<Archetype> two = makeArchetype(1, 2, "Two");
    const std::unique_ptr<Archetype> five = makeArchetype(1, 5, "Five");
    // Version 1 has neither a defining id nor a display style, so both stay at their defaults.
    // Version 6 has no category, which is why the expected value drops from 3 to 1.
    const struct {
        int32_t version;
        int32_t definingID;
        int32_t displayStyle;
        int32_t category;
        bool noFoil;
        bool onlyFoil;
    } cases[] = {
        {1, 0, Archetype::kDefaultDisplayStyle, 1, false, false},
        {2, 7, Archetype::kDerivedDisplayStyle, 3, false, false},
        {3, 7, Archetype::kDerivedDisplayStyle, 3, true, false},
        {4, 7, Archetype::kDerivedDisplayStyle, 3, true, true},
        {5, 7, Archetype::kDerivedDisplayStyle, 3, true, true},
        {6, 7, Archetype::kDerivedDisplayStyle, 1, true, true},
    };
    for (const auto& testCase : cases) {
        const int32_t version = testCase.version;
        SCOPED_TRACE(version);
        BinaryStream stream;
        writeOlderArchetype(stream, version, *two, *five);
        Archetype read;
        ASSERT_TRUE(read.reconstructComponentFromData(stream));
        EXPECT_EQ(titleOf(&read), "Two");
        EXPECT_EQ(read.getDefiningArchetypeID(), testCase.definingID);
        EXPECT_EQ(read.getDisplayStyle(), testCase.displayStyle);
        EXPECT_EQ(read.getCategory(), testCase.category);
        EXPECT_EQ(read.isNoFoil(), testCase.noFoil);
        EXPECT_EQ(read.isOnlyFoil(), testCase.onlyFoil);
        EXPECT_FALSE(stream.hasMoreData());
    }
}

// Records are outside input: a record cut short anywhere is refused, in the
// current form and in each older one.
TEST_F(ArchetypeTest, EveryTruncatedRecordFails)
{
    const std::unique_ptr<Archetype> two = makeArchetype(1, 2, "Two");
    const std::unique_ptr<Archetype> five = makeArchetype(1, 5, "Five");
    std::vector<std::vector<uint8_t>> records;
    // Version 5 is absent because writeOlderArchetype gives it the same fields as version 4.
    for (int32_t version : {1, 2, 3, 4, 6}) {
        BinaryStream stream;
        writeOlderArchetype(stream, version, *two, *five);
        records.push_back(bytesOf(stream));
    }
    two->setOnlyFoil(true);
    BinaryStream current;
    two->convertComponentToData(current);
    records.push_back(bytesOf(current));
    for (const std::vector<uint8_t>& record : records) {
        SCOPED_TRACE(record[1]);
        for (size_t length = 0; length < record.size(); ++length) {
            BinaryStream shortened;
            shortened.setData(record.data(), static_cast<int32_t>(length));
            Archetype partial;
            bool read = true;
            // Refusal may show as an exception or as a false result. read starts out true, so a
            // call that throws is accepted through thrown alone, and one that returns true fails
            // the check.
            const auto thrown = catchException([&] { read = partial.reconstructComponentFromData(shortened); });
            EXPECT_TRUE(thrown || !read) << length;
        }
    }
}
