/*
 * Carries a list of decks and, when executed, places copies of them in the deck store. Decks come
 * in through addDeck, through reading or through copyFrom, and the list holds no null entries,
 * which execute, copyFrom and describe rely on when they use a deck without a check. The command
 * keeps its own decks throughout, so it can still be copied or described after it has run.
 */
#include "common/networking/deck_command/deckcommand_populateonlinedeckdata.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"

#include <algorithm>

DeckCommand_PopulateOnlineDeckData::DeckCommand_PopulateOnlineDeckData() = default;
// Defined here because the header just declares Deck, and destroying the owned decks needs the
// complete type.
DeckCommand_PopulateOnlineDeckData::~DeckCommand_PopulateOnlineDeckData() = default;

bool DeckCommand_PopulateOnlineDeckData::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t count = 0;
    if (!readHeader(stream, version) || !DeckCommand::reconstructComponentFromData(stream) ||
        !stream.readInt(count))
        return false;
    // Decks from an earlier use of the command would otherwise stay in front of those read now.
    mDecks.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t absent = 0;
        if (!stream.readInt(absent))
            return false;
        // Flags 0, 1, 0 under a count of 3 give two decks, and writing the command again then
        // gives a count of 2.
        if (absent != 0)
            continue;
        std::unique_ptr<Deck> deck = DeckDB::readDeck(stream);
        if (!deck)
            return false;
        mDecks.push_back(std::move(deck));
    }
    return endReading(stream);
}

BinaryStream& DeckCommand_PopulateOnlineDeckData::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting DeckCommand_PopulateOnlineDeckData\n");
    DeckCommand::convertComponentToData(stream);
    annotateStream(stream, "NumberOfDecks: ");
    stream.writeInt(static_cast<int32_t>(mDecks.size()));
    for (const auto& deck : mDecks)
        writeOwnedPointer(stream, deck.get());
    annotateStream(stream, "Ending DeckCommand_PopulateOnlineDeckData\n");
    return endWriting(stream);
}

bool DeckCommand_PopulateOnlineDeckData::execute()
{
    DeckDB* store = DeckDB::instance();
    bool result = true;
    for (const auto& deck : mDecks) {
        // Only a cached online deck of the id is dropped for the service's
        // copy. A cached local deck of the same id stays, and the copy is
        // refused: the deck builder may hold that deck with unsaved edits,
        // and dropping it would delete the object under it.
        const std::vector<std::string> onlineIDs = store->getOnlineDeckIDs();
        // The ids are fetched anew for each deck, since the additions of this loop change them.
        // When two decks of the command share an id, the later one can replace the earlier.
        if (std::find(onlineIDs.begin(), onlineIDs.end(), deck->getDeckID()) != onlineIDs.end())
            store->removeFromCache(deck->getDeckID());
        // The store takes over the copy when it accepts it, hence the release. A refused copy is
        // deleted at the end of the round.
        std::unique_ptr<Deck> copy(deck->clone());
        if (store->addOnlineDeck(copy.get()))
            copy.release();
        else
            result = false;
    }
    // One refusal makes the result false, but the decks after it are still offered.
    return result;
}

void DeckCommand_PopulateOnlineDeckData::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<DeckCommand_PopulateOnlineDeckData*>(&target);
    hv_assert(clone);
    DeckCommand::copyFrom(target);
    clone->mDecks.clear();
    for (const auto& deck : mDecks)
        clone->mDecks.emplace_back(deck->clone());
}

void DeckCommand_PopulateOnlineDeckData::describe(std::string& text) const
{
    text += "Populate Deck Online Data Deck Command\n";
    DeckCommand::describe(text);
    for (const auto& deck : mDecks)
        appendFormatted(text, "DeckID: %s\n", deck->getDeckID().c_str());
}

void DeckCommand_PopulateOnlineDeckData::addDeck(Deck* deck)
{
    hv_assert(deck);
    mDecks.emplace_back(deck);
}
