/*
 * Adds a race to the base deck in its saved record, its text form and its copies, and maps that
 * race to a card id. The base class handles the remaining deck data in each case.
 */
#include "rules/property/vxdeck.h"

#include "common/all/binarystream.h"

#include <map>

namespace {

const std::string kRacePrefix = "Race: ";

const std::map<int32_t, int32_t> kRacialCards = {
    {20017, 100000579}, {20018, 100000572}, {20019, 100000573}, {20020, 100000574}, {20021, 100000575},
    {20022, 100000576}, {20023, 100000577}, {20024, 100000580}, {20025, 100000581}, {20026, 100000578},
};

} // namespace

int32_t VXDeck::getRaceCardArchetypeID() const
{
    // Race 20024 gives 100000580; a race outside the table, such as 0, gives 0.
    const auto found = kRacialCards.find(mRace);
    return found == kRacialCards.end() ? 0 : found->second;
}

BinaryStream& VXDeck::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Deck::convertComponentToData(stream);
    stream.writeInt(mRace);
    return endWriting(stream);
}

bool VXDeck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && Deck::reconstructComponentFromData(stream) && stream.readInt(mRace)
        && endReading(stream);
}

bool VXDeck::exportText(Game* game) const
{
    return writeTextFile(headerText() + kRacePrefix + std::to_string(mRace) + "\n#Deck:\n" + cardText(), game);
}

bool VXDeck::importText(const std::string& path, Game* game)
{
    // The base class gets each line first, and only a line it does not take is tested for the
    // race. "Race: 20021" loses its six-character prefix and sets 20021; a text without such a
    // line leaves the race unchanged.
    return readTextFile(path, game, [this, game](const std::string& line) {
        if (interpretLine(line, game) || !line.starts_with(kRacePrefix))
            return;
        logTo(game, "got Race!\n");
        mRace = leadingInteger(line.substr(kRacePrefix.size()));
    });
}

// Returns a new object that the caller must delete. A field added to this class has to be copied
// here by hand.
Deck* VXDeck::clone() const
{
    auto* copy = new VXDeck;
    copy->setDeckID(getDeckID());
    copy->setDeckName(getDeckName());
    copy->setCards(getCards());
    copy->mRace = mRace;
    return copy;
}
