/*
 * Answers property queries for card definitions, computing some keys on demand and passing the
 * rest to the base archetype. getPropertyForAccount picks the method for a derived key, and that
 * method reads its inputs through the sort-value lookups. A picture can be borrowed from another
 * archetype in the database, so a flag on the object keeps that search from going round in
 * circles. The collection test and the search text use the same lookups but are called separately.
 * The saved record is the base archetype wrapped in a header of this class.
 */
#include "rules/property/vxarchetype.h"

#include "common/all/binarystream.h"
#include "common/all/picturecheck.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/all/enumnames.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace {

// The same five keys are cases of getPropertyForAccount, which reports an absent or non-integer
// one as 0; a key added here needs a case there to be reported the same way.
constexpr int32_t kTechKeys[] = {20618, 20612, 20613, 20614, 20615};

// The ships' weapons: weapon key, fire-rate bonus key, weight.
struct WeaponRating
{
    int32_t weaponKey;
    int32_t bonusKey;
    int32_t weight;
};

constexpr WeaponRating kWeaponRatings[] = {
    {20659, 20663, 2}, // beam
    {20658, 20661, 2}, // missile
    {20660, 20664, 3}, // cannon
    {20657, 20662, 2}, // torpedo
};
constexpr int32_t kShieldsMaxKey = 20654;
constexpr int32_t kHullMaxKey = 20650;

// Card types and a status that are never collectible cards.
constexpr int32_t kUncollectibleCardTypes[] = {20022, 0, 20, 20019, 20021, 20023, 20018, 20033};
constexpr int32_t kUncollectibleStatus = 20006;

const char* nodeImageKey(int32_t systemType)
{
    switch (systemType) {
    case 20002:
        return "artifact_world";
    case 20004:
        return "barren_world";
    case 20006:
        return "asteroids";
    case 20007:
        return "nebula";
    default:
        return "industrial_world";
    }
}

constexpr const char* kDefaultImageKey = "vex_hall";

struct RaceImage
{
    int32_t race;
    const char* imageKey;
};

constexpr RaceImage kRaceImages[] = {
    {0, kDefaultImageKey}, {20017, "Silica"},    {20018, "Android"},   {20019, "Clave"},
    {20020, "Ferrier"},    {20021, "Human"},     {20022, "Ixa"},       {20023, "Kej"},
    {20024, "Thrass"},     {20025, "Zhikanii"},  {20026, "Omior"},     {20027, "100000170"},
    {20028, "100000156"},  {20029, "100000144"}, {20030, "100000072"}, {20031, "100000092"},
};

// The rich-text markup of the game text and its plain replacement.
const std::pair<const char*, const char*> kSearchTextReplacements[] = {
    {"<img src=\"text_icon_order\">", "order"}, {"<img src=\"text_icon_mind\">", "mind"},
    {"<img src=\"text_icon_life\">", "life"},   {"<img src=\"text_icon_cyber\">", "cyber"},
    {"<img src=\"text_icon_entropy\">", "entropy"}, {"<img src=\"text_icon_arrow\">", "==>"},
    {"</link>", ""},
};

} // namespace

// Without format-specific data the query fails at once, even for keys the base class would handle.
bool VXArchetype::getPropertyForAccount(int32_t key, ValueData& value, int32_t accountID, int32_t leagueID) const
{
    if (!getFormatSpecificData())
        return false;
    switch (key) {
    case kImageKey:
        value.setString(getImageKey());
        return true;
    case kKeywordTextKey:
        return getKeywordText(value);
    case 20612:
    case 20613:
    case 20614:
    case 20615:
    case 20618: {
        ValueData stored;
        const bool present = getFormatSpecificData()->getProperty(key, stored) && stored.isIntegerValue();
        value.setInteger(present ? stored.getValueAsInteger() : 0);
        return true;
    }
    // Ratings exist for ships only; for other cards the query returns false and leaves value
    // untouched.
    case kAttackRatingKey:
        if (!isCardType(kShipType))
            return false;
        value.setInteger(getAttackRating());
        return true;
    case kDefenceRatingKey:
        if (!isCardType(kShipType))
            return false;
        value.setInteger(getDefenceRating());
        return true;
    case kTechTotalKey:
        value.setInteger(getTechTotal());
        return true;
    default:
        return Archetype::getPropertyForAccount(key, value, accountID, leagueID);
    }
}

// A ship or persona also answers to the entity type. The qualified base calls test the plain types
// without coming back into this override.
bool VXArchetype::isCardType(int32_t cardType) const
{
    if (Archetype::isCardType(cardType))
        return true;
    return cardType == kEntityType && (Archetype::isCardType(kShipType) || Archetype::isCardType(kPersonaType));
}

// A card that passes the category test skips the rest. Others need a stored card type with none of
// the listed types, no status 20006 and a card number above 0. A missing status passes, while a
// missing number counts as 0 and fails.
bool VXArchetype::isDeckBuildable() const
{
    if (isCategoryTwoToFour())
        return true;
    ValueData cardType;
    if (!getSortValue(kCardTypeKey, cardType))
        return false;
    if (std::any_of(std::begin(kUncollectibleCardTypes), std::end(kUncollectibleCardTypes),
                    [&cardType](int32_t type) { return cardType.containsInteger(type); }))
        return false;
    ValueData status;
    if (getSortValue(kStatusImplementationKey, status) && status.containsInteger(kUncollectibleStatus))
        return false;
    return integerSortValue(kCardNumberKey, 0) > 0;
}

bool VXArchetype::getSearchValue(int32_t key, ValueData& value) const
{
    if (key != kGameTextKey)
        return getSortValue(key, value);
    if (!getSortValue(key, value))
        return false;
    if (!value.isStringValue())
        return true;
    std::string text = value.getValueAsString();
    for (const auto& [markup, plain] : kSearchTextReplacements)
        replaceAll(text, markup, plain);
    // The target number varies, so the opening tag needs a pattern, while the table above drops
    // the fixed closing tag. A link to msg:12 around the word Shield leaves just Shield. The
    // pattern is built once, on first use.
    static const std::regex kLinkOpening("<link target=\"msg:\\d+\">");
    value.setString(std::regex_replace(text, kLinkOpening, ""));
    return true;
}

std::string VXArchetype::getImageKey() const
{
    if (isCardType(kNodeType))
        return nodeImageKey(integerSortValue(kSystemTypeKey, 0));
    // The flag is up only while the other archetype is asked. If A borrows from B and B from A,
    // the search that comes back to A skips this block and uses A's own picture, so it ends.
    if (!mResolvingImageKey) {
        const int32_t borrowedID = integerSortValue(kBorrowedImageKey, 0);
        const Archetype* borrowed = borrowedID != 0 ? ArchetypeDB::instance().getArchetype(borrowedID) : nullptr;
        ValueData borrowedKey;
        mResolvingImageKey = true;
        const bool found = borrowed && borrowed->getSortValue(kImageKey, borrowedKey) && borrowedKey.isStringValue();
        mResolvingImageKey = false;
        if (found)
            return borrowedKey.getValueAsString();
    }
    // The stored name counts only if a card picture exists for it. Otherwise the race decides, and
    // a missing, non-integer or unlisted race gives the default picture.
    const std::string key = storedImageKey();
    if (hasPicture(key, kCardPictureKind))
        return key;
    ValueData race;
    if (!getSortValue(kRaceKey, race) || !race.isIntegerValue())
        return kDefaultImageKey;
    for (const RaceImage& image : kRaceImages) {
        if (image.race == race.getValueAsInteger())
            return image.imageKey;
    }
    return kDefaultImageKey;
}

// The stored picture name in lower case, or the id when none is stored.
std::string VXArchetype::storedImageKey() const
{
    ValueData stored;
    const FormatSpecificData* data = getFormatSpecificData();
    if (!data || !data->getProperty(kImageKey, stored))
        return std::to_string(getArchetypeID());
    if (!stored.isStringValue())
        return {};
    std::string key = stored.getValueAsString();
    // tolower needs a value in the unsigned char range; a plain char may be negative, which is
    // undefined behaviour.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// A string is copied as it stands, and an integer list becomes names joined by commas. An empty
// list gives an empty text and still returns true; any other kind of value returns false.
bool VXArchetype::getKeywordText(ValueData& value) const
{
    ValueData keywords;
    if (!getSortValue(kKeywordsKey, keywords))
        return false;
    if (keywords.isStringValue()) {
        value.setString(keywords.getValueAsString());
        return true;
    }
    if (!keywords.isIntegerListValue())
        return false;
    std::string text;
    const char* separator = "";
    for (int32_t keyword : keywords.getValueAsIntegerList()) {
        text += separator + getKeywordName(keyword);
        separator = ", ";
    }
    value.setString(text);
    return true;
}

// Each weapon adds weight times strength times bonus. A missing bonus is taken as 1, so that the
// weapon still counts. Beam 3 without a bonus and cannon 2 with bonus 2 give 2*3*1 + 3*2*2 = 18.
int32_t VXArchetype::getAttackRating() const
{
    int32_t rating = 0;
    for (const WeaponRating& weapon : kWeaponRatings)
        rating += weapon.weight * integerSortValue(weapon.weaponKey, 0) * integerSortValue(weapon.bonusKey, 1);
    return rating;
}

int32_t VXArchetype::getDefenceRating() const
{
    return integerSortValue(kShieldsMaxKey, 0) + integerSortValue(kHullMaxKey, 0);
}

int32_t VXArchetype::getTechTotal() const
{
    int32_t total = 0;
    for (int32_t key : kTechKeys)
        total += integerSortValue(key, 0);
    return total;
}

// One header of this class's own, then the whole archetype with another.
BinaryStream& VXArchetype::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Archetype::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXArchetype::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && Archetype::reconstructComponentFromData(stream) && endReading(stream);
}
