/*
 * Converts a deck between its fields, the versioned binary record and the text form. Export joins
 * headerText and cardText and passes the result to writeTextFile, which checks the id and adds the
 * carriage returns. Import runs the other way: readTextFile cuts the file into lines with
 * readLine, and interpretLine sets the id or the name or lets readCardLine append a card. Cards
 * whose archetype the store does not know are missing from the exported text, while the binary
 * record keeps them.
 */
#include "common/property/deck.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/all/wholefile.h"
#include "common/game/game.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <cstdarg>
#include <memory>

namespace {

using DeckTextFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Shared by headerText and interpretLine, so a change here alters writing and reading together.
// The trailing space belongs to the prefix and so stays out of the id or name read.
const std::string kDeckTextIDPrefix = "Deck ID: ";
const std::string kDeckTextNamePrefix = "Deck Name: ";
// cardText spells this prefix out itself; the two must change together or exported cards are no
// longer recognised.
const std::string kDeckTextCardPrefix = "Card ";
// A deck id names the file of the deck in the deck directory: it must not
// name a path, nor be cut short at a zero byte.
const std::string kDeckIDRefusedCharacters("/\\\0", 3);

// Text files end their lines with CR LF.
std::string deckTextWithCarriageReturns(const std::string& text)
{
    std::string written;
    // Room for one added carriage return per 16 characters, 340 bytes for a text of 320; shorter
    // lines only cost a reallocation.
    written.reserve(text.size() + text.size() / 16);
    for (const char character : text) {
        if (character == '\n')
            written += '\r';
        written += character;
    }
    return written;
}

} // namespace

bool Deck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The fields must be read in the order convertComponentToData writes them. They go straight
    // into the members, so a record that fails part way leaves the deck partly overwritten.
    if (!readHeader(stream, version) || !stream.readString(mDeckID) || !stream.readString(mSourceCollectionID)
        || !stream.readString(mDeckName) || !stream.readString(mNotes) || !stream.readFlag(mTutorialBlessing))
        return false;
    mCards.clear();
    if (!readElement(stream, mCards) || mCards.size() > static_cast<size_t>(kMaxCards))
        return false;
    // Records before version 2 have no read-only flag.
    mReadOnly = false;
    if (version >= 2 && !stream.readFlag(mReadOnly))
        return false;
    // Records before version 4 carry one more integer at the end. It is read only to move the
    // stream past it: version 3 has the flag and then the integer, version 1 the integer alone.
    int32_t discarded = 0;
    if (version < 4 && !stream.readInt(discarded))
        return false;
    return endReading(stream);
}

BinaryStream& Deck::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeString(mDeckID);
    stream.writeString(mSourceCollectionID);
    stream.writeString(mDeckName);
    stream.writeString(mNotes);
    stream.writeFlag(mTutorialBlessing);
    writeElement(stream, mCards);
    stream.writeFlag(mReadOnly);
    return endWriting(stream);
}

std::unique_ptr<BinaryStream> Deck::convertComponentToData() const
{
    auto stream = std::make_unique<BinaryStream>();
    convertComponentToData(*stream);
    return stream;
}

void Deck::logCards(Game* game) const
{
    // The pair holds the archetype id first, but the message names the instance first, hence the
    // swapped arguments.
    for (const auto& [archetypeID, instanceNumber] : mCards)
        logTo(game, "Draw deck: Instance #: %d Archetype # %d", instanceNumber, archetypeID);
}

bool Deck::getCardPairs(CardPairs& cards) const
{
    cards.insert(cards.end(), mCards.begin(), mCards.end());
    return true;
}

bool Deck::getSortables(std::vector<Sortable*>& sortables) const
{
    // A vector of Archetype pointers can't be passed as one of Sortable pointers, so the
    // archetypes are gathered first and each pointer is converted on insertion.
    std::vector<Archetype*> archetypes;
    getArchetypes(archetypes);
    sortables.insert(sortables.end(), archetypes.begin(), archetypes.end());
    return true;
}

bool Deck::getArchetypes(std::vector<Archetype*>& archetypes) const
{
    ArchetypeDB& store = ArchetypeDB::instance();
    // Keeps deck order and repeats: three copies of a card give the same pointer three times.
    for (const CardPair& card : mCards) {
        if (Archetype* archetype = store.getArchetype(card.first))
            archetypes.push_back(archetype);
    }
    return true;
}

void Deck::addCard(const CardPair& card)
{
    mCards.push_back(card);
}

void Deck::setCards(const CardPairs& cards)
{
    mCards = cards;
}

void Deck::addCard(int32_t archetypeID)
{
    // Goes through the virtual overload, so a class overriding that one also receives cards added
    // by archetype alone.
    addCard(CardPair(archetypeID, 0));
}

void Deck::clearInstanceNumbers()
{
    for (CardPair& card : mCards)
        card.second = 0;
}

bool Deck::isValidDeckID(const std::string& deckID)
{
    // The dot names are refused only as the whole id: ".." fails, while "a..b" passes.
    return !deckID.empty() && deckID != "." && deckID != ".."
        && deckID.find_first_of(kDeckIDRefusedCharacters) == std::string::npos;
}

bool Deck::readLine(std::FILE* file, std::string& line) const
{
    line.clear();
    for (;;) {
        // Kept as an int so that EOF stays distinct from a byte of value 255.
        const int character = std::fgetc(file);
        if (character == EOF)
            return false;
        if (character == '\n')
            return true;
        // A carriage return ends the line only together with a line feed. Otherwise the character
        // after it is put back, and the carriage return is treated as an ordinary character of the
        // line.
        if (character == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n')
                return true;
            if (next != EOF)
                std::ungetc(next, file);
        }
        // A full line loses the character read after it.
        if (line.size() == kMaxLineLength)
            return true;
        // Reached only below the limit. Line ends are tested before the length, so a line of
        // exactly 1000 characters still comes back whole and its line end is consumed with it.
        line += static_cast<char>(character);
    }
}

bool Deck::exportText(Game* game) const
{
    // The "#Deck:" line is for the reader's eye; interpretLine skips it as a comment on import.
    return writeTextFile(headerText() + "#Deck:\n" + cardText(), game);
}

bool Deck::importText(const std::string& path, Game* game)
{
    // The result of interpretLine is dropped, so unknown lines are passed over without failing the
    // import.
    return readTextFile(path, game, [this, game](const std::string& line) { interpretLine(line, game); });
}

Deck* Deck::clone() const
{
    // Makes a plain Deck, so a derived class must override this to keep its own type and fields.
    auto* copy = new Deck;
    copy->mDeckID = mDeckID;
    copy->mDeckName = mDeckName;
    copy->mCards = mCards;
    return copy;
}

std::string Deck::headerText() const
{
    return kDeckTextIDPrefix + mDeckID + "\n" + kDeckTextNamePrefix + mDeckName + "\n";
}

std::string Deck::cardText() const
{
    std::vector<Archetype*> archetypes;
    getArchetypes(archetypes);
    std::string text;
    int32_t number = 0;
    // The number counts the cards written, not deck positions: if the second of three cards is
    // unknown to the store, the third is written as "Card 2". A line reads "Card 1: Title.Subtitle
    // (123)".
    for (const Archetype* archetype : archetypes) {
        ValueData title;
        ValueData subTitle;
        archetype->getSortValue(Archetype::kTitleKey, title);
        archetype->getSortValue(Archetype::kSubtitleKey, subTitle);
        hv_assert(title.isStringValue());
        hv_assert(subTitle.isStringValue());
        text += "Card " + std::to_string(++number) + ": " + title.getValueAsString() + "."
            + subTitle.getValueAsString() + " (" + std::to_string(archetype->getArchetypeID()) + ")\n";
    }
    return text;
}

bool Deck::writeTextFile(const std::string& text, Game* game) const
{
    // Checked before the id becomes part of a file name, so a refused id never reaches the file
    // system.
    if (!isValidDeckID(mDeckID)) {
        logTo(game, "Couldn't export deck: the deck ID \"%s\" can't name a file!\n", mDeckID.c_str());
        return false;
    }
    const std::string fileName = mDeckID + ".txt";
    std::string reason;
    if (!writeWholeFile(fileName, deckTextWithCarriageReturns(text), reason)) {
        logTo(game, "Couldn't open %s for writing!\n", fileName.c_str());
        return false;
    }
    return true;
}

bool Deck::readTextFile(const std::string& path, Game* game,
                        const std::function<void(const std::string&)>& interpret) const
{
    // Opened in binary mode so that carriage returns reach readLine unchanged on every platform.
    DeckTextFile file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        logTo(game, "Couldn't open text file: %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (readLine(file.get(), line))
        interpret(line);
    // readLine returns false both at the end of the file and on a read error; only ferror tells
    // them apart. Lines interpreted before an error keep their effect.
    if (std::ferror(file.get())) {
        logTo(game, "Couldn't read text file: %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Deck::interpretLine(const std::string& line, Game* game)
{
    // Prefixes must match from the first character and in the same case. A card line counts as
    // recognised even when readCardLine finds no card in it.
    if (line.starts_with('#')) {
        logTo(game, "discarding line, is a comment\n");
    } else if (line.starts_with(kDeckTextIDPrefix)) {
        logTo(game, "got deckID!\n");
        mDeckID = line.substr(kDeckTextIDPrefix.size());
        logTo(game, "deckID set to: %s\n", mDeckID.c_str());
    } else if (line.starts_with(kDeckTextNamePrefix)) {
        logTo(game, "got deckName!\n");
        mDeckName = line.substr(kDeckTextNamePrefix.size());
        logTo(game, "deckName set to: %s\n", mDeckName.c_str());
    } else if (line.starts_with(kDeckTextCardPrefix)) {
        logTo(game, "got Card!\n");
        readCardLine(line, game);
    } else {
        return false;
    }
    return true;
}

// The card is "(" archetype "," instance ")"; the export writes no instance,
// so "(" archetype ")" is instance 0. A line without both parentheses names
// no card and is skipped.
void Deck::readCardLine(const std::string& line, Game* game)
{
    const size_t open = line.find('(');
    const size_t close = open == std::string::npos ? open : line.find(')', open + 1);
    if (close == std::string::npos)
        return;
    // For "Card 7: any text (1234,5) more" this is "1234,5", giving archetype 1234 and instance 5.
    const std::string inside = line.substr(open + 1, close - open - 1);
    const size_t comma = inside.find(',');
    const std::string archetypeText = inside.substr(0, comma);
    // The missing comma needs its own case: npos + 1 wraps to 0, and substr would return the whole
    // text, making the archetype id the instance number too.
    const std::string instanceText = comma == std::string::npos ? std::string() : inside.substr(comma + 1);
    const int32_t archetypeID = leadingInteger(archetypeText);
    const int32_t instanceNumber = leadingInteger(instanceText);
    logTo(game, "got ID = %d (%s)\n", archetypeID, archetypeText.c_str());
    logTo(game, "got Instance = %d (%s)\n", instanceNumber, instanceText.c_str());
    mCards.emplace_back(archetypeID, instanceNumber);
}

void Deck::logTo(Game* game, const char* format, ...)
{
    if (!game)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatTextV(format, arguments);
    va_end(arguments);
    // The finished text is passed as an argument, not as the format, so a percent sign in a deck
    // name or path is not read as a conversion.
    game->log("%s", text.c_str());
}

int32_t Deck::leadingInteger(const std::string& text)
{
    // readIntField works through a writable character pointer, so it gets a copy and the caller's
    // text stays untouched.
    std::string field = text;
    char* cursor = field.data();
    return readIntField(cursor);
}
