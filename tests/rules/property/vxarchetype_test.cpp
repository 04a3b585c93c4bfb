/*
 * Checks what a VXArchetype derives from its stored properties: ratings, keyword text, picture
 * key, type membership, deck eligibility and searchable text. Most tests are tables whose rows
 * build an archetype from a property list and compare a single answer. Sort and search values come
 * back through an output parameter with a bool for success, which the fixture folds into one
 * comparable value for sort values. makeArchetype() serves cards that are examined alone, while
 * addArchetype() serves those that another card must find by id. The last test follows an archive
 * through the component factory and back.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/property/archetypedb.h"
#include "gamerecordfixture.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCardTypeKey = Archetype::kCardTypeKey;
constexpr int32_t kMarkerType = 20022;
constexpr int32_t kOmior = 20026;

class VXArchetypeTest : public GameRecordTest
{
protected:
    // A failed lookup becomes the text "no value", so one string comparison tells a missing answer
    // from a real "0" or an empty text.
    static ValueData sortValue(const Archetype& archetype, int32_t key)
    {
        ValueData value;
        if (!archetype.getSortValue(key, value))
            value.setString("no value");
        return value;
    }

    static std::string imageKeyOf(const Archetype& archetype)
    {
        return sortValue(archetype, VXArchetype::kImageKey).toString();
    }
};

} // namespace

TEST_F(VXArchetypeTest, DerivedPropertiesAnswerWithTheirDefaults)
{
    // The mix is deliberate input for the defaults: 20613 is absent and 20615 holds text where a
    // number is expected, and both must answer 0. Keyword 20076 has no name, which leaves the gap
    // between the two commas.
    const auto ship = makeArchetype(1, {{kCardTypeKey, integerValue(VXArchetype::kShipType)},
                                        {20659, integerValue(3)},
                                        {20660, integerValue(1)},
                                        {20664, integerValue(2)},
                                        {20654, integerValue(4)},
                                        {20612, integerValue(2)},
                                        {20615, stringValue("many")},
                                        {20618, integerValue(5)},
                                        {Archetype::kKeywordsKey, integerListValue({20063, 20076, 20064})}});
    // In the attack row a missing bonus counts as factor 1: 2 * 3 * 1 + 3 * 1 * 2 = 12. The tech
    // total 7 matches the 2 under 20612 plus the 5 under 20618, with the text under 20615 adding
    // nothing.
    const struct
    {
        int32_t key;
        std::string value;
    } cases[] = {
        // 2 × beam 3 × no bonus + 3 × cannon 1 × bonus 2.
        {VXArchetype::kAttackRatingKey, "12"},
        {VXArchetype::kDefenceRatingKey, "4"},
        {VXArchetype::kTechTotalKey, "7"},
        {20612, "2"},
        {20613, "0"},
        {20615, "0"},
        {VXArchetype::kKeywordTextKey, "Eternal, , Unique"},
        {Archetype::kArchetypeIDKey, "1000001"},
        {Archetype::kRarityKey, "0"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(sortValue(*ship, testCase.key).toString(), testCase.value) << testCase.key;

    // A persona has no attack or defence rating at all, yet its tech total is 0 and not missing.
    // Keywords already stored as a string are passed on unchanged.
    const auto persona = makeArchetype(2, {{kCardTypeKey, integerValue(VXArchetype::kPersonaType)},
                                           {Archetype::kKeywordsKey, stringValue("Eternal")}});
    EXPECT_EQ(sortValue(*persona, VXArchetype::kAttackRatingKey).toString(), "no value");
    EXPECT_EQ(sortValue(*persona, VXArchetype::kDefenceRatingKey).toString(), "no value");
    EXPECT_EQ(sortValue(*persona, VXArchetype::kTechTotalKey).toString(), "0");
    EXPECT_EQ(sortValue(*persona, VXArchetype::kKeywordTextKey).toString(), "Eternal");
    // A keyword without a name keeps its place in the list, the first too.
    const auto unnamedFirst = makeArchetype(4, {{Archetype::kKeywordsKey, integerListValue({20076, 20064})}});
    EXPECT_EQ(sortValue(*unnamedFirst, VXArchetype::kKeywordTextKey).toString(), ", Unique");
    // A lone integer is not treated as a list of one, so it yields no keyword text.
    const auto single = makeArchetype(3, {{Archetype::kKeywordsKey, integerValue(20063)}});
    EXPECT_EQ(sortValue(*single, VXArchetype::kKeywordTextKey).toString(), "no value");

    // Constructed directly, without the number that makeArchetype() takes, so even the picture key
    // and the tech total, which have defaults elsewhere, fail.
    VXArchetype bare;
    EXPECT_EQ(sortValue(bare, VXArchetype::kImageKey).toString(), "no value");
    EXPECT_EQ(sortValue(bare, VXArchetype::kTechTotalKey).toString(), "no value");
}

TEST_F(VXArchetypeTest, TheImageKeyComesFromTheNodeKindTheLenderThePictureOrTheRace)
{
    // These are the pictures that count as present. Stored names are matched in lower case, so
    // "Ember_Drake" is found as "ember_drake", while "Missing" is not found and falls through to
    // the default "vex_hall".
    installPictures({"ember_drake", "1000004", "nova"});
    // The lender must be in the store, because a borrower knows it only by its archetype id.
    const VXArchetype* lender = addArchetype(90, {{VXArchetype::kImageKey, stringValue("Nova")}});
    // The rows also fix the precedence: a valid lender beats the card's own picture, and the own
    // picture beats the race. A node without a system type is shown as "industrial_world", and a
    // race without a picture of its own, such as 20040, as "vex_hall".
    const struct
    {
        Properties properties;
        std::string imageKey;
    } cases[] = {
        {{{kCardTypeKey, integerValue(VXArchetype::kNodeType)}, {VXArchetype::kSystemTypeKey, integerValue(20005)}},
         "industrial_world"},
        {{{kCardTypeKey, integerValue(VXArchetype::kNodeType)}, {VXArchetype::kSystemTypeKey, integerValue(20002)}},
         "artifact_world"},
        {{{kCardTypeKey, integerValue(VXArchetype::kNodeType)}, {VXArchetype::kSystemTypeKey, integerValue(20007)}},
         "nebula"},
        {{{kCardTypeKey, integerValue(VXArchetype::kNodeType)}}, "industrial_world"},
        {{{VXArchetype::kImageKey, stringValue("Ember_Drake")}, {VXArchetype::kRaceKey, integerValue(kOmior)}},
         "ember_drake"},
        {{{VXArchetype::kRaceKey, integerValue(kOmior)}}, "Omior"},
        {{{VXArchetype::kRaceKey, integerValue(20028)}}, "100000156"},
        {{{VXArchetype::kRaceKey, integerValue(20040)}}, "vex_hall"},
        {{{VXArchetype::kImageKey, stringValue("Missing")}}, "vex_hall"},
        {{{VXArchetype::kImageKey, integerValue(4)}}, "vex_hall"},
        {{{VXArchetype::kBorrowedImageKey, integerValue(lender->getArchetypeID())},
          {VXArchetype::kImageKey, stringValue("Ember_Drake")}},
         "nova"},
        // A lender the store does not know lends nothing.
        {{{VXArchetype::kBorrowedImageKey, integerValue(1000091)}, {VXArchetype::kImageKey, stringValue("Ember_Drake")}},
         "ember_drake"},
    };
    // Number 5 gives the id 1000005, which is not among the installed pictures, so the id cannot
    // answer for a row. Number 4 below gives 1000004, which is installed.
    for (const auto& testCase : cases)
        EXPECT_EQ(imageKeyOf(*makeArchetype(5, testCase.properties)), testCase.imageKey);
    // Without a stored picture name the id names the picture.
    EXPECT_EQ(imageKeyOf(*makeArchetype(4, {})), "1000004");
}

TEST_F(VXArchetypeTest, PicturesLentInACircleEndAtTheBorrower)
{
    installPictures({"first", "second"});
    // The lender 1000002 does not exist yet at this point. That does no harm, as the picture keys
    // are asked for after the three cards are stored.
    VXArchetype* first = addArchetype(1, {{VXArchetype::kImageKey, stringValue("First")},
                                          {VXArchetype::kBorrowedImageKey, integerValue(1000002)}});
    VXArchetype* second = addArchetype(2, {{VXArchetype::kImageKey, stringValue("Second")},
                                           {VXArchetype::kBorrowedImageKey, integerValue(1000001)}});
    VXArchetype* itself = addArchetype(3, {{VXArchetype::kImageKey, stringValue("First")},
                                           {VXArchetype::kBorrowedImageKey, integerValue(1000003)}});
    // The chain runs 1000001, 1000002 and back to 1000001, where the card's own picture has to end
    // it. Without that stop the lookup would go round forever. The third card is the shortest
    // circle, lending to itself.
    EXPECT_EQ(imageKeyOf(*first), "first");
    EXPECT_EQ(imageKeyOf(*second), "second");
    EXPECT_EQ(imageKeyOf(*itself), "first");
}

TEST_F(VXArchetypeTest, ShipsAndPersonasAreEntities)
{
    // Membership goes one way: a ship answers to the entity type, but an entity does not answer to
    // the ship type. A card with no type at all is not an entity either.
    const struct
    {
        std::optional<int32_t> cardType;
        int32_t asked;
        bool answer;
    } cases[] = {
        {VXArchetype::kShipType, VXArchetype::kEntityType, true},
        {VXArchetype::kShipType, VXArchetype::kShipType, true},
        {VXArchetype::kPersonaType, VXArchetype::kEntityType, true},
        {VXArchetype::kEntityType, VXArchetype::kEntityType, true},
        {VXArchetype::kEntityType, VXArchetype::kShipType, false},
        {VXArchetype::kPersonaType, VXArchetype::kShipType, false},
        {std::nullopt, VXArchetype::kEntityType, false},
    };
    for (const auto& testCase : cases) {
        // An empty optional leaves the property out entirely, which is a different case from
        // storing a type of 0.
        const auto archetype = testCase.cardType ? makeArchetype(1, {{kCardTypeKey, integerValue(*testCase.cardType)}})
                                                 : makeArchetype(1, {});
        EXPECT_EQ(archetype->isCardType(testCase.asked), testCase.answer)
            << testCase.cardType.value_or(0) << " asked " << testCase.asked;
    }
}

TEST_F(VXArchetypeTest, CollectibleCardsAreNumberedCardsOfPlayableTypes)
{
    const ValueData ship = integerValue(VXArchetype::kShipType);
    // The type may be a number or a list, and a list with one unplayable entry fails: ship with
    // 20023 is refused, ship alone passes. Status 20006 bars a card whether it stands alone or
    // inside a list, while 20005 does not. The row with category 3 passes although its number 0
    // and its marker type are each refused in rows without a category.
    const struct
    {
        int32_t cardNumber;
        Properties properties;
        bool collectible;
    } cases[] = {
        {5, {{kCardTypeKey, ship}}, true},
        {0, {{kCardTypeKey, ship}}, false},
        {5, {}, false},
        {0, {{kCardTypeKey, integerValue(kMarkerType)}, {Archetype::kCategoryKey, integerValue(3)}}, true},
        {5, {{kCardTypeKey, integerValue(kMarkerType)}}, false},
        {5, {{kCardTypeKey, integerValue(0)}}, false},
        {5, {{kCardTypeKey, integerValue(VXArchetype::kNodeType)}}, false},
        {5, {{kCardTypeKey, integerValue(20033)}}, false},
        {5, {{kCardTypeKey, integerListValue({VXArchetype::kShipType, 20023})}}, false},
        {5, {{kCardTypeKey, integerListValue({VXArchetype::kShipType})}}, true},
        {5, {{kCardTypeKey, ship}, {VXArchetype::kStatusImplementationKey, integerValue(20006)}}, false},
        {5, {{kCardTypeKey, ship}, {VXArchetype::kStatusImplementationKey, integerListValue({1, 20006})}}, false},
        {5, {{kCardTypeKey, ship}, {VXArchetype::kStatusImplementationKey, integerValue(20005)}}, true},
    };
    // Property lists make poor failure messages, so the row's position, counted from 0, identifies
    // the case.
    int row = 0;
    for (const auto& testCase : cases) {
        const auto archetype = makeArchetype(testCase.cardNumber, testCase.properties);
        EXPECT_EQ(archetype->isDeckBuildable(), testCase.collectible) << "row " << row;
        ++row;
    }
}

TEST_F(VXArchetypeTest, TheSearchValueOfTheGameTextIsPlainText)
{
    // Tech icons turn into bare words with no spaces added, so "2", mind icon, "1", order icon
    // reads "2mind1order"; the arrow icon becomes "==>". A link with a numeric message target
    // shrinks to its inner text. The last link has neither such a target nor a closing tag and
    // stays as written.
    const auto card = makeArchetype(
        1, {{Archetype::kTitleKey, stringValue("Drake")},
            {VXArchetype::kGameTextKey,
             stringValue("Pay 2<img src=\"text_icon_mind\">1<img src=\"text_icon_order\"><img src=\"text_icon_life\">"
                         "<img src=\"text_icon_cyber\"><img src=\"text_icon_entropy\"> <img src=\"text_icon_arrow\"> "
                         "<link target=\"msg:12\">Scout</link> <link target=\"msg:x\">")}});
    ValueData value;
    ASSERT_TRUE(card->getSearchValue(VXArchetype::kGameTextKey, value));
    EXPECT_EQ(value.toString(), "Pay 2mind1orderlifecyberentropy ==> Scout <link target=\"msg:x\">");
    // Other keys are not rewritten: the title comes back as stored.
    ASSERT_TRUE(card->getSearchValue(Archetype::kTitleKey, value));
    EXPECT_EQ(value.toString(), "Drake");
    // Game text that is no string skips the conversion and is returned as the number; when the
    // property is absent the call returns false.
    const auto numbered = makeArchetype(2, {{VXArchetype::kGameTextKey, integerValue(3)}});
    ASSERT_TRUE(numbered->getSearchValue(VXArchetype::kGameTextKey, value));
    EXPECT_EQ(value.toString(), "3");
    EXPECT_FALSE(makeArchetype(3, {})->getSearchValue(VXArchetype::kGameTextKey, value));
}

TEST_F(VXArchetypeTest, ItsArchiveHoldsTwoHeadersAndReadsBackThroughTheFactory)
{
    const auto card = makeArchetype(7, {{Archetype::kTitleKey, stringValue("Drake")}});
    const std::vector<uint8_t> bytes = archiveBytes(*card);
    // The class id and the number 7 open the archive, and the same pair follows again at once,
    // hence the comparison with the header doubled.
    const std::vector<uint8_t> header = compactInteger(VXArchetype::kClassID) + compactInteger(7);
    ASSERT_GT(bytes.size(), 2 * header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2 * header.size()), header + header);

    // Reads from a new stream filled with the saved bytes, so nothing but the archive can feed the
    // copy.
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<PersistentComponent> read;
    ASSERT_TRUE(readComponent(stream, read));
    // A null result here would mean that the class id led the factory to some other type.
    auto* copy = dynamic_cast<VXArchetype*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getArchetypeID(), 1000007);
    EXPECT_EQ(archiveBytes(*copy), bytes);

    // An archive written by the base class must be refused with false, not read as a VXArchetype
    // with parts left at their defaults.
    BinaryStream plain;
    Archetype().convertComponentToData(plain);
    EXPECT_FALSE(VXArchetype().reconstructComponentFromData(plain));
}
