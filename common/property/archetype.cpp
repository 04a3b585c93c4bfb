/*
 * Answers queries about a card archetype from its property data, which may belong to another,
 * defining archetype, and from lists of attached archetype ids kept per league and account.
 * getSortValue leads to getPropertyForAccount, which treats a few keys specially and leaves the
 * rest to the data; getProperty and its siblings go straight to the data and assert that it
 * exists. For a derived id the attachment lists are looked up on the base archetype, and separate
 * methods merge the attached keywords, numbers and texts into a value. The record that is read and
 * written holds the ids, own data and flags, but not the attachments.
 */
#include "common/property/archetype.h"

#include "common/account/account.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace {

// Qt returns the source text itself when it has no translation, so the result is usable without a
// language file.
std::string archetypeTranslate(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdString();
}

// The symbol-font characters of the costs 1 to 9; other costs show X.
constexpr unsigned char kArchetypeCostSymbols[] = {0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xaa, 0xac, 0xaf, 0xb0};
constexpr unsigned char kArchetypeXSymbol = 0xa3;

// Symbol-font characters and the text that sorting reads for them.
const std::pair<std::string, std::string> kArchetypeSymbolTexts[] = {
    {"\xa3", "X"}, {"\xa4", "1"}, {"\xa5", "2"}, {"\xa6", "3"}, {"\xa7", "4"}, {"\xa8", "5"},
    {"\xaa", "6"}, {"\xac", "7"}, {"\xaf", "8"}, {"\xb0", "9"}, {"\xb1", "ttt symbol"},
};

// The single-byte markers that stand for the game's icons in card texts
// (0x80 to 0x8f, never a letter of a title), each with the word that sorting
// reads for it in the sort languages 1 to 5: English, German, French,
// Italian and Spanish (Latin-1).
constexpr size_t kArchetypeSortLanguageCount = 5;
// The words are indexed by sort language minus one, so a new language needs a word in every row as
// well as a larger count.
struct ArchetypeSortMarker
{
    char marker;
    std::array<const char*, kArchetypeSortLanguageCount> words;
};
// Some literals are split after a hex escape because the next letter, an a or f, is itself a hex
// digit and would otherwise be read as part of the escape.
const ArchetypeSortMarker kArchetypeSortMarkers[] = {
    {'\x80', {"life", "leben", "vie", "vita", "vida"}},
    {'\x81', {"mind", "geist", "esprit", "mente", "mente"}},
    {'\x82', {"cyber", "cyber", "cyber", "cyber", "ciber"}},
    {'\x83', {"entropy", "entropie", "entropie", "entropia", "entrop\xed" "a"}},
    {'\x84', {"order", "ordnung", "ordre", "ordine", "orden"}},
    {'\x85', {"destiny", "schicksal", "destin", "destino", "destino"}},
    {'\x86', {"fleet", "flotte", "flotte", "flotta", "flota"}},
    {'\x87', {"ship", "schiff", "vaisseau", "nave", "nave"}},
    {'\x88', {"system", "system", "syst\xe8me", "sistema", "sistema"}},
    {'\x89', {"lane", "sprungbahn", "couloir", "corridoio", "corredor"}},
    {'\x8a', {"turn", "zug", "tour", "turno", "turno"}},
    {'\x8b', {"card", "karte", "carte", "carta", "carta"}},
    {'\x8c', {"player", "spieler", "joueur", "giocatore", "jugador"}},
    {'\x8d', {"attack", "angriff", "attaque", "attacco", "ataque"}},
    {'\x8e', {"defence", "verteidigung", "d\xe9" "fense", "difesa", "defensa"}},
    {'\x8f', {"production", "produktion", "production", "produzione", "producci\xf3n"}},
};

// Latin-1 accented letters, folded to their base vowel.
const std::pair<const char*, char> kArchetypeAccentFolds[] = {
    {"\xe2\xe1\xe0\xe4\xc2\xc1\xc0\xc4", 'a'}, {"\xea\xe9\xe8\xeb\xca\xc9\xc8\xcb", 'e'},
    {"\xee\xed\xec\xef\xce\xcd\xcc\xcf", 'i'}, {"\xf4\xf3\xf2\xf6\xd4\xd3\xd2\xd6", 'o'},
    {"\xfb\xfa\xf9\xfc\xdb\xda\xd9\xdc", 'u'},
};

} // namespace

Archetype::Archetype() = default;

Archetype::~Archetype() = default;

// The defining archetype's data wins over the archetype's own, and the call repeats along a chain
// of defining ids, which therefore must not form a loop. When the store has no such archetype, the
// own data, possibly null, is returned.
FormatSpecificData* Archetype::getFormatSpecificData() const
{
    if (mDefiningArchetypeID != 0) {
        if (const Archetype* defining = getDefiningArchetypeCached())
            return defining->getFormatSpecificData();
    }
    return mFormatSpecificData.get();
}

// Data may be set only on an archetype without a defining id, since the getter would otherwise
// return the defining archetype's data and hide what was set here.
void Archetype::setFormatSpecificData(std::unique_ptr<FormatSpecificData> data)
{
    if (mDefiningArchetypeID != 0)
        hv_assert(false);
    mFormatSpecificData = std::move(data);
}

FormatSpecificData& Archetype::requireData() const
{
    FormatSpecificData* fsd = getFormatSpecificData();
    hv_assert(fsd);
    return *fsd;
}

// The id is the set times 1000000 plus the card number: set 3, card 45 gives 3000045. Card numbers
// must stay below 1000000 to keep ids distinct, and sets up to 2146 then fit in 32 bits. Both
// properties must be in the data first; if both are missing the id is 0 and the assert fires.
void Archetype::computeArchetypeID()
{
    mArchetypeID = integerSortValue(kSetKey, 0) * 1000000 + integerSortValue(kCardNumberKey, 0);
    hv_assert(mArchetypeID);
}

// Only a successful lookup is remembered. After a failed one the pointer is still null, so the
// next call asks the store again.
Archetype* Archetype::getDefiningArchetypeCached() const
{
    if (mDefiningArchetypeID != 0 && !mDefiningArchetype)
        mDefiningArchetype = ArchetypeDB::instance().getArchetype(mDefiningArchetypeID);
    return mDefiningArchetype;
}

Archetype* Archetype::getDefiningArchetype() const
{
    return ArchetypeDB::instance().getArchetype(mDefiningArchetypeID);
}

// Without a category in the data, or without data at all, the category is 1.
int32_t Archetype::getCategory() const
{
    if (mDefiningArchetypeID != 0) {
        if (const Archetype* defining = getDefiningArchetypeCached())
            return defining->getCategory();
    }
    return integerSortValue(kCategoryKey, 1);
}

// The value is written through setProperty, so with a defining archetype it lands in the shared
// data and changes the category there too. It asserts that there is data.
void Archetype::setCategory(int32_t category)
{
    ValueData value;
    value.setInteger(category);
    setProperty(kCategoryKey, value);
}

bool Archetype::getActions(ActionList& actions)
{
    return appendActionsOf(actions, false);
}

bool Archetype::getPlayActions(ActionList& actions)
{
    return appendActionsOf(actions, true);
}

// Appends to the caller's list without clearing it; an archetype without data adds nothing and
// still succeeds. The actions are not copied.
bool Archetype::appendActionsOf(ActionList& actions, bool playActions)
{
    const FormatSpecificData* data = getFormatSpecificData();
    if (!data)
        return true;
    for (Action* action : playActions ? data->getPlayActions() : data->getActions()) {
        // Archetypes that share data also share these action objects, so the owner is set again on
        // each request and names the archetype that asked last. The setter asserts a non-zero id.
        if (action->getOwnerArchetypeID() != mArchetypeID)
            action->setOwnerArchetypeID(mArchetypeID);
        actions.push_back(action);
    }
    return true;
}

// Keywords add those of the attached archetypes; set, card number and rarity
// are always integers; 300 falls back to the title and 762 is the id itself.
bool Archetype::getPropertyForAccount(int32_t key, ValueData& value, int32_t accountID, int32_t leagueID) const
{
    const FormatSpecificData* data = getFormatSpecificData();
    if (!data)
        return false;
    switch (key) {
    case kKeywordsKey: {
        // Both results are computed before they are combined; writing the calls directly in the
        // return would skip the attached keywords whenever the archetype has its own.
        const bool own = data->getProperty(key, value);
        const bool attached = collectAttachmentKeywords(value, accountID, leagueID);
        return own || attached;
    }
    case kSetKey:
    case kCardNumberKey:
    case kRarityKey: {
        // Reading into a separate value keeps one of another type from reaching the caller: it
        // becomes 0, as a missing one does, and the key still counts as present.
        ValueData raw;
        const bool present = data->getProperty(key, raw) && raw.isIntegerValue();
        value.setInteger(present ? raw.getValueAsInteger() : 0);
        return true;
    }
    case kTitleFallbackKey:
        return data->getProperty(key, value) || getSortValue(kTitleKey, value);
    case kArchetypeIDKey:
        // This is the archetype's own id, even where the data comes from a defining archetype.
        value.setInteger(mArchetypeID);
        return true;
    default:
        return data->getProperty(key, value);
    }
}

bool Archetype::getSortValueOf(int32_t key, ValueData& value) const
{
    return getSortValue(key, value);
}

// Fills in the logged-in account and league 0, so the keywords it returns can differ from one
// account to another.
bool Archetype::getSortValue(int32_t key, ValueData& value) const
{
    return getPropertyForAccount(key, value, getLoggedInAccountID(), 0);
}

// Gives the stored value alone, without attached keywords, the title fallback or the forced
// integers. Unlike getSortValue it asserts when there is no data.
bool Archetype::getProperty(int32_t key, ValueData& value) const
{
    return requireData().getProperty(key, value);
}

bool Archetype::getRawProperty(int32_t key, ValueData& value) const
{
    return getProperty(key, value);
}

bool Archetype::hasProperty(int32_t key) const
{
    return requireData().hasProperty(key);
}

void Archetype::setProperty(int32_t key, const ValueData& value)
{
    requireData().setProperty(key, value);
}

bool Archetype::removeProperty(int32_t key)
{
    return requireData().removeProperty(key);
}

// Reads from the archetype that the set and card number point to, and from this one when the store
// has none there.
bool Archetype::getCanonicalSortValue(int32_t key, ValueData& value) const
{
    if (const Archetype* canonical = ArchetypeDB::instance().getArchetype(getCanonicalArchetypeID()))
        return canonical->getSortValue(key, value);
    return getSortValue(key, value);
}

// Cost 1 gives the byte 0xa4 and cost 9 gives 0xb0, while 0, 10 and negative costs give the X
// symbol. These are single bytes, not UTF-8, and normalizeSortText turns the same bytes back into
// digits.
std::string Archetype::getCostSymbol(int32_t cost) const
{
    const bool listed = cost >= 1 && cost <= static_cast<int32_t>(std::size(kArchetypeCostSymbols));
    const unsigned char symbol = listed ? kArchetypeCostSymbols[cost - 1] : kArchetypeXSymbol;
    return "<symbol>" + std::string(1, static_cast<char>(symbol)) + "</symbol>";
}

bool Archetype::isCardType(int32_t cardType) const
{
    ValueData value;
    return getSortValue(kCardTypeKey, value) && value.isIntegerValue() && value.getValueAsInteger() == cardType;
}

// Joins the title and a non-empty subtitle with a comma, then adds the suffixes in a fixed order:
// title A with subtitle B and a derived id gives "A, B (foil)" when no other suffix applies.
std::string Archetype::getDisplayName(bool flag) const
{
    std::string name;
    stringSortValue(kTitleKey, name);
    std::string subtitle;
    if (stringSortValue(kSubtitleKey, subtitle) && !subtitle.empty())
        name += ", " + subtitle;
    if (isInkruneCard())
        name += archetypeTranslate("Archetype", " (Inkrune)");
    if (ArchetypeDB::isDerivedID(mArchetypeID))
        name += archetypeTranslate("Archetype", " (foil)");
    if (isVesperCollectionCard())
        name += archetypeTranslate("Archetype", " (Vesper Collection)");
    return name;
}

// Forms 1, 2 and 3 are the subject, possessive and object pronoun, translated in the "Account"
// context. Another form asserts and gives an empty text.
std::string Archetype::getPronoun(int32_t form) const
{
    switch (form) {
    case 1:
        return archetypeTranslate("Account", getSubjectPronoun(1).c_str());
    case 2:
        return archetypeTranslate("Account", getPossessivePronoun(1).c_str());
    case 3:
        return archetypeTranslate("Account", getObjectPronoun(1).c_str());
    default:
        hv_assert(!"Unhandled pronoun type: %d in Card::getPronoun()");
        return {};
    }
}

// Uses the formula of computeArchetypeID on the current properties; the rarity is read along with
// them but has no part in the id.
int32_t Archetype::getCanonicalArchetypeID() const
{
    int32_t setNumber = 0;
    int32_t rarity = 0;
    int32_t cardNumber = 0;
    getSetRarityNumber(setNumber, rarity, cardNumber);
    return setNumber * 1000000 + cardNumber;
}

void Archetype::getSetRarityNumber(int32_t& setNumber, int32_t& rarity, int32_t& cardNumber) const
{
    setNumber = integerSortValue(kSetKey, 0);
    rarity = integerSortValue(kRarityKey, 0);
    cardNumber = integerSortValue(kCardNumberKey, 0);
}

// A derived id has no attachment lists of its own here: the offset is subtracted to find its base
// archetype, so both see the same lists. Null when the store lacks the base, which callers must
// check. The cast lets the setters change what this const method returns.
Archetype* Archetype::attachmentOwner() const
{
    if (!ArchetypeDB::isDerivedID(mArchetypeID))
        return const_cast<Archetype*>(this);
    return ArchetypeDB::instance().getArchetype(mArchetypeID - ArchetypeDB::kDerivedIDOffset);
}

// The list is cleared first, so it is empty when nothing is found. The lookups use find, because
// indexing the maps would create empty entries.
void Archetype::getLeagueAttachments(std::vector<int32_t>& attachments, int32_t leagueID, int32_t accountID) const
{
    attachments.clear();
    const Archetype* owner = attachmentOwner();
    if (!owner)
        return;
    const auto league = owner->mLeagueAttachments.find(leagueID);
    if (league == owner->mLeagueAttachments.end())
        return;
    const auto account = league->second.find(accountID);
    if (account != league->second.end())
        attachments = account->second;
}

// Replaces the account's whole list. League 0 stands for the client's current league, and nothing
// happens when the base archetype is not found.
void Archetype::setLeagueAttachments(int32_t accountID, const std::vector<int32_t>& attachments, int32_t leagueID)
{
    if (Archetype* owner = attachmentOwner())
        owner->mLeagueAttachments[leagueID ? leagueID : ClientApplication::instance()->getLeagueID()][accountID] =
            attachments;
}

bool Archetype::removeLeagueAttachments(int32_t accountID, int32_t leagueID)
{
    const auto league = mLeagueAttachments.find(leagueID);
    return league != mLeagueAttachments.end() && league->second.erase(accountID) != 0;
}

// Appends to the list, creating it when needed; an id added twice is kept twice.
void Archetype::addLeagueAttachment(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID)
{
    if (Archetype* owner = attachmentOwner())
        owner->mLeagueAttachments[leagueID ? leagueID : ClientApplication::instance()->getLeagueID()][accountID]
            .push_back(attachedArchetypeID);
}

// Account 0 becomes the logged-in account. League 0 becomes the current league only if the caller
// asks for it, otherwise it is looked up as 0. The ids are returned as a copy, so callers can loop
// over them while the lists change.
std::vector<int32_t> Archetype::attachmentsFor(int32_t accountID, int32_t leagueID, bool currentLeagueForZero) const
{
    if (accountID == 0)
        accountID = getLoggedInAccountID();
    if (leagueID == 0 && currentLeagueForZero)
        leagueID = ClientApplication::instance()->getLeagueID();
    std::vector<int32_t> attachments;
    getLeagueAttachments(attachments, leagueID, accountID);
    return attachments;
}

// Returns the key of the list that holds the action, trying the actions before the play actions,
// or 0 when neither does.
int32_t Archetype::findActionList(int32_t actionID) const
{
    const FormatSpecificData* data = getFormatSpecificData();
    if (!data)
        return 0;
    ValueData ids;
    for (int32_t key : {FormatSpecificData::kActionsKey, FormatSpecificData::kPlayActionsKey}) {
        if (data->getProperty(key, ids) && ids.integerListContains(actionID))
            return key;
    }
    return 0;
}

// Attached keywords count as well, since the value comes through getSortValue. A keywords value
// that is present must be a list, or the assert fires.
bool Archetype::hasKeyword(int32_t keywordID) const
{
    ValueData keywordData;
    if (!getSortValue(kKeywordsKey, keywordData))
        return false;
    hv_assert(keywordData.isIntegerListValue());
    return keywordData.integerListContains(keywordID);
}

// Attached texts follow the given one with a line break between: "A" with attached "B" and "C"
// gives "A<br>B<br>C". A value that is not a text is replaced by the first attached text.
bool Archetype::appendAttachmentTexts(ValueData& text, int32_t key, int32_t accountID, int32_t leagueID) const
{
    bool appended = false;
    for (int32_t attachedID : attachmentsFor(accountID, leagueID, true)) {
        const Archetype* attached = ArchetypeDB::instance().getArchetype(attachedID);
        std::string attachedText;
        if (!attached || !attached->stringSortValue(key, attachedText))
            continue;
        text.setString(text.isStringValue() ? text.getValueAsString() + "<br>" + attachedText : attachedText);
        appended = true;
    }
    return appended;
}

// Without a title nothing is replaced, not even the pronoun markers, and the result is false. True
// means the text was processed, not that it held a marker.
bool Archetype::resolveSelfMarkers(ValueData& text) const
{
    std::string title;
    if (!text.isStringValue() || !stringSortValue(kTitleKey, title) || title.empty())
        return false;
    std::string resolved = text.getValueAsString();
    replaceAll(resolved, "#title#", title);
    replaceAll(resolved, "#this_him#", getPronoun(3));
    replaceAll(resolved, "#this_he#", getPronoun(1));
    replaceAll(resolved, "#this_his#", getPronoun(2));
    text.setString(resolved);
    return true;
}

// Integers add up into an integer and replace a boolean; texts replace a
// boolean or a text.
bool Archetype::accumulateAttachmentProperty(ValueData& value, int32_t key, int32_t accountID,
                                             int32_t leagueID) const
{
    // With 2 in the value, attached 3 and 1 give 6. A boolean takes the first integer, 3, and the
    // next one adds to it, giving 4. Of several texts the last one stays.
    bool contributed = false;
    for (int32_t attachedID : attachmentsFor(accountID, leagueID, true)) {
        const Archetype* attached = ArchetypeDB::instance().getArchetype(attachedID);
        ValueData attachedValue;
        if (!attached || !attached->getSortValue(key, attachedValue))
            continue;
        if (attachedValue.isIntegerValue() && value.isIntegerValue()) {
            value.setInteger(value.getValueAsInteger() + attachedValue.getValueAsInteger());
        } else if ((attachedValue.isIntegerValue() && value.isBooleanValue())
                   || (attachedValue.isStringValue() && (value.isBooleanValue() || value.isStringValue()))) {
            value.copyFrom(attachedValue);
        } else {
            continue;
        }
        contributed = true;
    }
    return contributed;
}

bool Archetype::collectAttachmentKeywords(ValueData& value, int32_t accountID, int32_t leagueID) const
{
    // Asking an attached archetype for its keywords runs this method on it, and its attachments
    // may lead back here. The flag ends such a loop: the inner call adds nothing and leaves just
    // the stored keywords.
    if (mCollectingKeywords)
        return false;
    mCollectingKeywords = true;
    bool appended = false;
    for (int32_t attachedID : attachmentsFor(accountID, leagueID, false)) {
        const Archetype* attached = ArchetypeDB::instance().getArchetype(attachedID);
        ValueData keyword;
        // An attached archetype contributes only a single integer; a keywords value that is a list
        // is passed over.
        if (!attached || !attached->getSortValue(kKeywordsKey, keyword) || !keyword.isIntegerValue())
            continue;
        // The first attached keyword turns a single integer into a list, so 7 with an attached 9
        // becomes 7, 9. The old integer is taken out before the value changes its type.
        if (!value.isIntegerListValue()) {
            IntegerList keywords;
            if (value.isIntegerValue())
                keywords.push_back(value.getValueAsInteger());
            value.ensureIntegerList();
            value.getValueAsIntegerList() = keywords;
        }
        value.getValueAsIntegerList().push_back(keyword.getValueAsInteger());
        appended = true;
    }
    // Must be reached on each path out of the loop, or later calls would find the flag set and
    // leave out the attached keywords.
    mCollectingKeywords = false;
    return appended;
}

// Builds the text that titles are sorted by. Icon markers and symbol characters become words and
// digits, so a tagged 0xa5 reads as 2. Lower case comes after the replacements, which can add an
// upper-case X, and the article is stripped last, from a text already trimmed and in lower case.
bool Archetype::normalizeSortText(ValueData& text, int32_t argument) const
{
    if (!text.isStringValue())
        return false;
    std::string normal = text.getValueAsString();
    replaceAll(normal, "  ", " ");
    if (!normal.empty() && normal.front() == ' ')
        normal.erase(0, 1);
    if (!normal.empty() && normal.back() == ' ')
        normal.pop_back();
    replaceAll(normal, "<symbol>", "");
    replaceAll(normal, "</symbol>", "");
    // A language outside 1 to 5 has no words: its markers stay.
    const int32_t language = getSortLanguage(argument);
    if (language >= 1 && language <= static_cast<int32_t>(kArchetypeSortLanguageCount)) {
        for (const auto& [marker, words] : kArchetypeSortMarkers)
            replaceAll(normal, std::string(1, marker), words[static_cast<size_t>(language - 1)]);
    }
    for (const auto& [symbol, replacement] : kArchetypeSymbolTexts)
        replaceAll(normal, symbol, replacement);
    // Only English folds accents; the other languages keep their accented letters.
    if (language == 1) {
        for (char& c : normal) {
            for (const auto& [accented, base] : kArchetypeAccentFolds) {
                // strchr also finds the terminating zero of the searched string, so without the
                // first test a zero character in the text would turn into a letter.
                if (c != 0 && std::strchr(accented, c))
                    c = base;
            }
        }
    }
    normal = toLowerCase(normal);
    stripLeadingArticle(normal);
    text.setString(normal);
    return true;
}

bool Archetype::isCategoryTwoToFour() const
{
    const int32_t category = getCategory();
    return category >= 2 && category <= 4;
}

bool Archetype::isCategoryTwoOrThree() const
{
    const int32_t category = getCategory();
    return category == 2 || category == 3;
}

// Category 4 gives 0 like the rest, although isCategoryTwoToFour accepts it.
int32_t Archetype::getCategoryCount() const
{
    switch (getCategory()) {
    case 2:
        return 5;
    case 3:
        return 3;
    default:
        return 0;
    }
}

bool Archetype::hasAction(int32_t actionID) const
{
    const FormatSpecificData* data = getFormatSpecificData();
    if (!data)
        return false;
    std::vector<int32_t> actionIDs;
    data->getAllActionIDs(actionIDs);
    return vectorContains(actionIDs, actionID);
}

// Returns 0 when nobody is logged in; attachment lookups then use account 0.
int32_t Archetype::getLoggedInAccountID()
{
    const Account* account = ClientApplication::instance()->getCurrentAccount();
    return account ? account->getID() : 0;
}

// The default covers a missing property, missing data and a value that is not an integer.
int32_t Archetype::integerSortValue(int32_t key, int32_t defaultValue) const
{
    ValueData value;
    return getSortValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : defaultValue;
}

// On failure the text is left as it was, so a caller may fill in a default beforehand.
bool Archetype::stringSortValue(int32_t key, std::string& text) const
{
    ValueData value;
    if (!getSortValue(key, value) || !value.isStringValue())
        return false;
    text = value.getValueAsString();
    return true;
}

// The order must match what reconstructComponentFromData reads for the current version; a changed
// layout needs a new version number and a branch there.
BinaryStream& Archetype::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mArchetypeID);
    stream.writeInt(mDefiningArchetypeID);
    stream.writeInt(mDisplayStyle);
    // Writes the archetype's own data, not what getFormatSpecificData returns, so the data of a
    // defining archetype is not duplicated in this record.
    writeOwnedPointer(stream, mFormatSpecificData.get());
    stream.writeFlag(mNoFoil);
    stream.writeFlag(mOnlyFoil);
    return endWriting(stream);
}

// Reads the current layout and the older ones, in stream order. A version 5 record, for example,
// holds the id, a dropped integer, the defining id, the display style, the category, a map of data
// and both flags. A false return can leave the archetype partly filled.
bool Archetype::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mArchetypeID))
        return false;
    // Records up to version 6 have an integer here that is no longer kept; it must still be read
    // so that the next fields line up.
    int32_t dropped = 0;
    if (version <= 6 && !stream.readInt(dropped))
        return false;
    if (version >= 2 && (!stream.readInt(mDefiningArchetypeID) || !stream.readInt(mDisplayStyle)))
        return false;
    int32_t category = 0;
    if (version >= 2 && version <= 5 && !stream.readInt(category))
        return false;
    if (version >= 7) {
        if (!readOwnedPointer(stream, mFormatSpecificData))
            return false;
    } else {
        // Older records hold a map of data by integer key. The entry with the lowest key is kept
        // and the others are freed with the map; an empty map leaves no data.
        std::map<int32_t, std::unique_ptr<FormatSpecificData>> formats;
        if (!readElement(stream, formats))
            return false;
        mFormatSpecificData = formats.empty() ? nullptr : std::move(formats.begin()->second);
    }
    // In versions 2 to 5 the category was a field of its own, and it now goes into the data as a
    // property, so this must follow the reading of the data. Without data it is dropped, as
    // setCategory would assert.
    if (version >= 2 && version <= 5 && getFormatSpecificData())
        setCategory(category);
    // The flags came with versions 3 and 4; for an older record the members keep the values they
    // had.
    if (version >= 3 && !stream.readFlag(mNoFoil))
        return false;
    if (version >= 4 && !stream.readFlag(mOnlyFoil))
        return false;
    return endReading(stream);
}
