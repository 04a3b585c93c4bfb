/*
 * Carries a player's deck choice as an id, a flag and an optional deck. setDeck and setDeckID each
 * set all three together, so switching to an id alone also drops a deck kept earlier.
 */
#include "common/networking/match_command/matchcommand_selectdeck.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/property/deck.h"

// Defined here, where Deck is a complete type, because the unique_ptr member needs that to delete
// it.
MatchCommand_SelectDeck::MatchCommand_SelectDeck() = default;

MatchCommand_SelectDeck::~MatchCommand_SelectDeck() = default;

bool MatchCommand_SelectDeck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t idOnly = 0;
    if (!readLayers(stream) || !stream.readString(mDeckID) || !stream.readInt(idOnly))
        return false;
    mDeckIDOnly = idOnly != 0;
    return readOwnedPointer(stream, mDeck) && endReading(stream);
}

BinaryStream& MatchCommand_SelectDeck::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SelectDeck\n");
    annotateStream(stream, "Deck ID: ");
    stream.writeString(mDeckID);
    annotateStream(stream, "Deck ID Only: ");
    stream.writeInt(mDeckIDOnly ? 1 : 0);
    // Written even when there is no deck, because the reader expects a pointer after the flag in
    // both cases.
    writeOwnedPointer(stream, mDeck.get());
    annotateStream(stream, "Ending MatchCommand_SelectDeck\n");
    return endWriting(stream);
}

void MatchCommand_SelectDeck::setDeck(Deck* deck)
{
    hv_assert(deck);
    // This changes the caller's deck, and it comes before the clone so that the copy is cleared as
    // well.
    deck->clearInstanceNumbers();
    mDeckIDOnly = false;
    mDeckID = deck->getDeckID();
    mDeck.reset(deck->clone());
}

void MatchCommand_SelectDeck::setDeckID(const std::string& deckID)
{
    mDeckIDOnly = true;
    mDeckID = deckID;
    mDeck.reset();
}

std::unique_ptr<Deck> MatchCommand_SelectDeck::getDeck() const
{
    return mDeck ? std::unique_ptr<Deck>(mDeck->clone()) : nullptr;
}

NetworkCommand* MatchCommand_SelectDeck::clone() const
{
    auto* copy = new MatchCommand_SelectDeck;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SelectDeck::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SelectDeck*>(&target);
    hv_assert(command);
    command->mDeckID = mDeckID;
    command->mDeckIDOnly = mDeckIDOnly;
    // getDeck makes a new clone, so source and target do not share a deck; without one, the
    // target's deck is dropped.
    command->mDeck = getDeck();
}

void MatchCommand_SelectDeck::describe(std::string& text) const
{
    text += "Select Deck Match Command\n";
    MatchCommand::describe(text);
    text += "DeckID: " + mDeckID + "\n";
}
