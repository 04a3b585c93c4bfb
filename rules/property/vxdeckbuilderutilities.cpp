/*
 * Checks a deck against a play format and supplies the formats' names, texts and groups for
 * display. The table in findFormat drives both: validateDeckForFormat turns a row's numbers and
 * flags into calls of the single checks, and the display getters read the same rows. The checks
 * write into one shared DeckLegalityResult, and several judge by whether its deck section lists
 * invalid cards, so their order matters and the result must not bring such cards along. They only
 * ever mark a section as failed; prepareLegalityResult sets the passed state beforehand.
 */
#include "rules/property/vxdeckbuilderutilities.h"

#include "common/all/decklegalityresult.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/property/archetype.h"
#include "rules/property/vxdeck.h"

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr int32_t kTitleKey = 1;
constexpr int32_t kBlockKey = 72;
constexpr int32_t kRarityKey = 76;
// A value of the rarity property. It equals kStartersOnlyFormat only by number: that one is a
// format id, and the two are compared with unrelated things, so neither may stand in for the
// other.
constexpr int32_t kCommonRarity = 20008;
constexpr int32_t kStartersOnlyFormat = 20008;

// The formats players are offered, in order.
constexpr int32_t kListedFormats[] = {1, 20001, 20002, 20003, 20004, 20008, 20006, 20007};

// Each race's starter deck: archetype id -> copies.
using StarterDeck = std::map<int32_t, int32_t>;

// The outer keys are race ids as VXDeck::getRace answers them. A race without an entry has no
// starter deck, and checkStarterDeck then fails whatever the deck holds.
const std::map<int32_t, StarterDeck>& starterDecks()
{
    // Each of the four lists adds up to 40 cards, race 20019 for instance with 17 entries. The
    // counts are compared exactly, so changing one number changes which decks pass.
    static const std::map<int32_t, StarterDeck> decks = {
        {20019, {{100000688, 4}, {100000696, 3}, {100000697, 2}, {100000701, 2}, {100000702, 2}, {100000707, 2},
                 {100000708, 2}, {100000709, 2}, {100000728, 3}, {100000730, 2}, {100000733, 3}, {100000737, 2},
                 {100000741, 3}, {100000837, 2}, {100000839, 2}, {100000842, 2}, {100001156, 2}}},
        {20020, {{100000743, 2}, {100000751, 1}, {100000752, 2}, {100000755, 2}, {100000757, 3}, {100000759, 2},
                 {100000763, 3}, {100000846, 2}, {100000848, 2}, {100000853, 2}, {100000854, 3}, {100000884, 2},
                 {100000887, 2}, {100000888, 3}, {100000890, 3}, {100000893, 3}, {100000899, 3}}},
        {20024, {{100000728, 2}, {100000730, 2}, {100000733, 3}, {100000853, 2}, {100000854, 3}, {100000857, 2},
                 {100000858, 4}, {100000922, 3}, {100000929, 2}, {100000931, 3}, {100000935, 1}, {100000936, 3},
                 {100000938, 4}, {100000940, 2}, {100000941, 2}, {100000943, 2}}},
        {20026, {{100000831, 2}, {100000834, 2}, {100000839, 3}, {100000842, 3}, {100000845, 3}, {100000853, 3},
                 {100000854, 3}, {100000864, 2}, {100000865, 1}, {100000866, 2}, {100000868, 2}, {100000870, 2},
                 {100000873, 3}, {100000876, 2}, {100000880, 3}, {100000881, 4}}},
    };
    return decks;
}

// QT_TR_NOOP only marks a literal for translation; the lookup happens here, at each call. That
// lets the static format table hold plain source strings and still follow a translator installed
// later.
std::string translated(const char* text)
{
    return VXDeckBuilderUtilities::tr(text).toStdString();
}

} // namespace

// A play format and its checks; 0 for a check the format does not make.
struct VXDeckBuilderUtilities::Format {
    int32_t formatID;
    const char* name;
    const char* description;
    int32_t group;
    // checkMinimumSize has texts for 40 and 30 only, so a format with another size needs a text of
    // its own there.
    int32_t minimumSize;
    int32_t copiesPerTitle;
    // Compared with the cards' kBlockKey property. The failure text in checkIntegerProperty
    // distinguishes 1 from everything else, so a third block needs its name added there.
    int32_t block;
    bool commonOnly;
    bool starterDeck;
};

// The answer points into a static table: it stays valid for the whole run and must not be deleted.
// Null means the id is unknown, which each caller handles in its own way.
const VXDeckBuilderUtilities::Format* VXDeckBuilderUtilities::findFormat(int32_t formatID)
{
    // The order of the rows has no effect, as they are found by id; kListedFormats decides what
    // players see and in which order. Format 20005 has a row but no place in that list, so it can
    // be validated and named without being offered.
    static const Format formats[] = {
        {1, QT_TR_NOOP("Standard Format"),
         QT_TR_NOOP("The standard Vexhall Format. You must have at least 40 cards in your draw deck and you may have "
                    "no more than 4 copies of any given card."),
         0, 40, 4, 0, false, false},
        {20001, QT_TR_NOOP("Firstlight Block"),
         QT_TR_NOOP("The Firstlight Block Vexhall Draft Format. You must have at least 40 cards in your deck (no more "
                    "than 4 copies of any given card) and all the cards in your deck must be from the Firstlight "
                    "Block. (Firstlight, Breachfall, and Riotwake.)"),
         0, 40, 4, 1, false, false},
        {20002, QT_TR_NOOP("Emberline Block"),
         QT_TR_NOOP("The Emberline Block Vexhall Format. You must have at least 40 cards in your deck (no more than 4 "
                    "copies of any given card) and all the cards in your deck must be from the Emberline Block. (The "
                    "Corve Incident.)"),
         0, 40, 4, 2, false, false},
        {20003, QT_TR_NOOP("Highlander"),
         QT_TR_NOOP("The Highlander Format. You must have at least 40 cards in your draw deck and you may have no "
                    "more than 1 copy of any given card."),
         2, 40, 1, 0, false, false},
        {20004, QT_TR_NOOP("Common Ground"),
         QT_TR_NOOP("The Common Ground Format. You must have at least 40 cards in your draw deck (no more than 4 "
                    "copies of any given card) and they must all be common rarity cards."),
         2, 40, 4, 0, true, false},
        {20005, QT_TR_NOOP("Standard Draft"),
         QT_TR_NOOP("The Vexhall Standard draft format. You must have at least 30 cards in your draw deck."), 1, 30, 0,
         0, false, false},
        {20006, QT_TR_NOOP("Firstlight Block Draft"),
         QT_TR_NOOP("The Firstlight Block Vexhall Format. You must have at least 30 cards in your deck and all the "
                    "cards in your deck must be from the Firstlight Block. (Firstlight,Breachfall, and Riotwake.)"),
         1, 30, 0, 1, false, false},
        {20007, QT_TR_NOOP("Emberline Block Draft"),
         QT_TR_NOOP("The Emberline Block Vexhall Draft Format. You must have at least 30 cards in your deck and all "
                    "the cards inyour deck must be from the Emberline Block. (The Corve Incident.)"),
         1, 30, 0, 2, false, false},
        {kStartersOnlyFormat, QT_TR_NOOP("Staters Only"),
         QT_TR_NOOP("The Starters Only Format. You must use a basic starterdeck"), 2, 0, 0, 0, false, true},
    };
    const auto found = std::find_if(std::begin(formats), std::end(formats),
                                    [formatID](const Format& format) { return format.formatID == formatID; });
    return found == std::end(formats) ? nullptr : found;
}

// The installed rules

DeckBuilderUtilities* VXDeckBuilderUtilities::instance()
{
    // Hides the base class's static function of the same name. Going through this one guarantees
    // that the game's rules are created on first use; rules already installed are kept, whatever
    // their class.
    if (!hasInstance())
        createInstance();
    return DeckBuilderUtilities::instance();
}

void VXDeckBuilderUtilities::createInstance()
{
    // The constructor is private, so std::make_unique could not call it; the new expression inside
    // a member can.
    installInstance(std::unique_ptr<DeckBuilderUtilities>(new VXDeckBuilderUtilities));
}

// The exception is thrown as a pointer, so the handler must take ownership or the object would
// leak. Only Exception pointers are caught; anything else thrown leaves this function.
void createDeckBuilderUtilities()
{
    try {
        VXDeckBuilderUtilities::createInstance();
    } catch (Exception* thrown) {
        // The lists' reader has logged why they did not load; the rules stay
        // installed with empty lists.
        const std::unique_ptr<Exception> owned(thrown);
    }
}

// Formats

std::string VXDeckBuilderUtilities::getFormatName(int32_t formatID) const
{
    const Format* format = findFormat(formatID);
    return translated(format ? format->name : QT_TR_NOOP("Invalid"));
}

std::string VXDeckBuilderUtilities::getFormatDescription(int32_t formatID) const
{
    const Format* format = findFormat(formatID);
    return format ? translated(format->description) : std::string();
}

// Takes a format id in spite of its name, and answers the group column of that format's row: 20003
// gives 2, 20006 gives 1.
int32_t VXDeckBuilderUtilities::getSectionForCardType(int32_t formatID) const
{
    const Format* format = findFormat(formatID);
    return format ? format->group : 0;
}

// The names pair by position with the numbers from getSectionNumbers: Deck with 2, Race with 3,
// Ownership with 1. Reorder both functions together, or the headings land on the wrong sections.
void VXDeckBuilderUtilities::getSectionNames(std::vector<std::string>& names) const
{
    for (const char* name : {QT_TR_NOOP("Deck"), QT_TR_NOOP("Race"), QT_TR_NOOP("Ownership")})
        names.push_back(translated(name));
}

void VXDeckBuilderUtilities::getSectionNumbers(std::vector<int32_t>& sections) const
{
    sections.insert(sections.end(), {kDeckSection, kRaceSection, kOwnershipSection});
}

int32_t VXDeckBuilderUtilities::getFormatIDAt(int32_t position) const
{
    // Positions count from zero: 0 gives format 1, 5 gives 20008, 7 gives 20007 and 8 gives 0. No
    // format has the id 0, so a caller can count upwards until it gets 0.
    if (position < 0 || position >= static_cast<int32_t>(std::size(kListedFormats)))
        return 0;
    return kListedFormats[position];
}

// Belongs before a validation, not after it: it would turn a section that a check has failed back
// to passed.
void VXDeckBuilderUtilities::prepareLegalityResult(DeckLegalityResult& result) const
{
    for (int32_t section : {kDeckSection, kRaceSection, kOwnershipSection})
        result.setLegalityResult(DeckLegalityResult::kPassed, section);
    for (int32_t section : {kDeckSection, kRaceSection, kOwnershipSection})
        result.addSection(section);
}

// Validation

bool VXDeckBuilderUtilities::validateDeckForFormat(const Deck& deck, int32_t formatID, DeckLegalityResult& result,
                                                   bool checkOwnership, const std::string& collectionID)
{
    // The race exists only in VXDeck, and the race check runs for every format, so a plain Deck
    // cannot be judged.
    const auto* gameDeck = dynamic_cast<const VXDeck*>(&deck);
    if (!gameDeck) {
        qWarning("Attempted to validate non VXDeck");
        return false;
    }
    const Format* format = findFormat(formatID);
    if (!format)
        return false;
    SortableList archetypes;
    deck.getSortables(archetypes);
    // Every check runs, so that every failure is reported.
    bool legal = true;
    // The call stands left of && on purpose. Written as "legal && check", the first failure would
    // short-circuit the later checks, and their texts and invalid cards would be absent from the
    // result.
    if (format->minimumSize > 0)
        legal = checkMinimumSize(deck, format->minimumSize, result) && legal;
    if (format->copiesPerTitle > 0)
        legal = checkCopiesPerTitle(archetypes, format->copiesPerTitle, result) && legal;
    if (format->block > 0)
        legal = checkIntegerProperty(archetypes, kBlockKey, format->block, result) && legal;
    if (format->commonOnly)
        legal = checkIntegerProperty(archetypes, kRarityKey, kCommonRarity, result) && legal;
    // The row of this format has zeros for size, copies and block and no rarity flag, so none of
    // the checks above has added cards to the deck section when this one tests it.
    if (format->starterDeck)
        legal = checkStarterDeck(deck, gameDeck->getRace(), result) && legal;
    legal = checkRace(gameDeck->getRace(), result) && legal;
    if (checkOwnership)
        legal = validateDeck(deck, result, collectionID) && legal;
    return legal;
}

// Adds to the texts already there, so a deck that is too small and also has too many copies shows
// both messages. Invalid cards are not its concern; the checks add those themselves first.
void VXDeckBuilderUtilities::failDeck(const std::string& text, DeckLegalityResult& result)
{
    result.addErrorText(text, kDeckSection);
    result.setLegalityResult(DeckLegalityResult::kFailed, kDeckSection);
}

bool VXDeckBuilderUtilities::checkMinimumSize(const Deck& deck, int32_t minimum, DeckLegalityResult& result) const
{
    // Exactly the minimum passes: 40 cards are enough for a minimum of 40, 39 are not. A failure
    // here adds no invalid card and so cannot influence the later checks.
    if (deck.getCardCount() >= minimum)
        return true;
    failDeck(minimum == 40 ? translated(QT_TR_NOOP("You must have at least 40 cards in your deck."))
                           : translated(QT_TR_NOOP("You must have at least 30 cards in your deck.")),
             result);
    return false;
}

// The copies beyond the limit, title by title in ascending order, are
// invalid; the first copies of each title stand.
bool VXDeckBuilderUtilities::checkCopiesPerTitle(const SortableList& archetypes, int32_t limit,
                                                 DeckLegalityResult& result) const
{
    ArchetypeTextGroups titles;
    SortableList untitled;
    // Copies are counted by title, not by archetype id, so different archetypes that share a title
    // use up the same limit. Cards put into untitled are not counted.
    groupArchetypesByStringProperty(archetypes, titles, untitled, kTitleKey);
    for (const auto& [title, copies] : titles) {
        // The index of the first surplus copy equals the limit. With a limit of 4 and six copies,
        // the copies at 4 and 5 are marked; with four or fewer the loop does not run.
        for (size_t copy = static_cast<size_t>(limit); copy < copies.size(); ++copy)
            result.addInvalidArchetype(copies[copy], kDeckSection);
    }
    if (result.getInvalidArchetypesList(kDeckSection).empty())
        return true;
    const char* text = limit == 1 ? QT_TR_NOOP("You may only have %1 card of each title in your draw deck.")
                                  : QT_TR_NOOP("You may only have %1 cards of each title in your draw deck.");
    failDeck(tr(text).arg(limit).toStdString(), result);
    return false;
}

// Serves both the block and the rarity check; the key selects the failure text at the end. When
// the copies check has already marked a fifth copy, this check fails too and adds its text, even
// if every card has the wanted value.
bool VXDeckBuilderUtilities::checkIntegerProperty(const SortableList& archetypes, int32_t propertyKey, int32_t value,
                                                  DeckLegalityResult& result) const
{
    ArchetypeGroups groups;
    SortableList ungrouped;
    groupArchetypesByIntegerProperty(archetypes, groups, ungrouped, propertyKey);
    for (const auto& [groupValue, cards] : groups) {
        if (groupValue == value)
            continue;
        for (Archetype* card : cards)
            result.addInvalidArchetype(card, kDeckSection);
    }
    // The test looks at the whole section, which the copies check may have
    // filled already.
    if (result.getInvalidArchetypesList(kDeckSection).empty())
        return true;
    if (propertyKey == kRarityKey) {
        failDeck(translated(QT_TR_NOOP("You may only have Common rarity cards in your draw deck.")), result);
        return false;
    }
    const QString block = value == 1 ? QStringLiteral("the Firstlight Block") : QStringLiteral("the Emberline Block");
    failDeck(tr(QT_TR_NOOP("You may only have cards from %1.")).arg(block).toStdString(), result);
    return false;
}

// Passes only the race's starter deck exactly: every listed card with its
// count, and nothing else.
bool VXDeckBuilderUtilities::checkStarterDeck(const Deck& deck, int32_t race, DeckLegalityResult& result) const
{
    // With this empty list a race without a starter deck takes the same path as the others: no
    // card is found in it, so each card of the deck is marked invalid.
    static const StarterDeck kNoStarterDeck;
    const auto starter = starterDecks().find(race);
    const StarterDeck& listed = starter == starterDecks().end() ? kNoStarterDeck : starter->second;
    bool failed = false;
    // An unknown race does not return at once, so that the loop below can still mark the cards. An
    // empty deck then gets this text alone, one with cards also the text about cards from a
    // starter deck.
    if (starter == starterDecks().end()) {
        failDeck(translated(QT_TR_NOOP("You must be using a starter deck.")), result);
        failed = true;
    }
    std::map<int32_t, int32_t> counts;
    for (const auto& [archetypeID, instanceNumber] : deck.getCards()) {
        // Each element of the deck is one copy, told apart by its instance number, so counting
        // elements per archetype id gives the number of copies. A foreign card is reported once
        // for every copy of it.
        if (listed.contains(archetypeID)) {
            ++counts[archetypeID];
            continue;
        }
        result.addInvalidArchetype(getArchetype(archetypeID), kDeckSection);
        failed = true;
    }
    if (!result.getInvalidArchetypesList(kDeckSection).empty()) {
        failDeck(translated(QT_TR_NOOP("You may only have cards from a starter deck.")), result);
        failed = true;
    }
    // The counts are compared only once every card is known to be on the list; otherwise the cards
    // marked as foreign would be mixed with listed ones whose number is off.
    if (failed)
        return false;
    // Walks the list rather than the deck's counts, so that cards missing altogether are noticed:
    // an empty deck of race 20019 gets all 17 entries marked. Of archetype 100000688, which needs
    // 4 copies, both 3 and 5 fail.
    for (const auto& [archetypeID, copies] : listed) {
        const auto held = counts.find(archetypeID);
        if (held == counts.end() || held->second != copies)
            result.addInvalidArchetype(getArchetype(archetypeID), kDeckSection);
    }
    if (result.getInvalidArchetypesList(kDeckSection).empty())
        return true;
    failDeck(translated(QT_TR_NOOP("You may only use a starter deck.")), result);
    return false;
}

bool VXDeckBuilderUtilities::checkRace(int32_t race, DeckLegalityResult& result) const
{
    // 0 is the value a new VXDeck starts with. Any other number passes here; it is not compared
    // with a list of races.
    if (race != 0)
        return true;
    result.addErrorText(translated(QT_TR_NOOP("You must have a race selected for your Deck.")), kRaceSection);
    result.setLegalityResult(DeckLegalityResult::kFailed, kRaceSection);
    return false;
}

// Ownership

bool VXDeckBuilderUtilities::checkDeckWithCollection(const Deck& deck, DeckLegalityResult& result,
                                                     const CollectionData* collection)
{
    // The heading goes in before the quantities are checked, so that it precedes whatever that
    // check adds to the section. If nothing is lacking, it is cleared again below.
    result.addErrorText(translated(QT_TR_NOOP("You do not own the following cards:")), kOwnershipSection);
    if (!checkCollectionQuantities(deck.getCards(), result, kOwnershipSection, collection)) {
        result.setLegalityResult(DeckLegalityResult::kFailed, kOwnershipSection);
        return false;
    }
    result.clearErrorTexts(kOwnershipSection);
    // Goes through addErrorText although it is good news, because the section shows its texts from
    // there; the section's state is left unchanged.
    result.addErrorText(translated(QT_TR_NOOP("You own all of the cards.")), kOwnershipSection);
    return true;
}

#include "moc_vxdeckbuilderutilities.cpp"
