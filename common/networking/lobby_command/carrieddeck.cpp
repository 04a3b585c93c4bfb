/*
 * Holds its own copy of a deck beside an id and gives out further copies. Id and deck are streamed
 * by separate methods, so the holding command chooses where each one goes.
 */
#include "common/networking/lobby_command/carrieddeck.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/property/deck.h"

// Constructor and destructor are defined here, where Deck is a complete type, because the header
// only declares it and unique_ptr needs the full class to delete it.
CarriedDeck::CarriedDeck() = default;

CarriedDeck::~CarriedDeck() = default;

void CarriedDeck::set(Deck* deck)
{
    hv_assert(deck);
    // This changes the caller's deck too. It precedes the clone so that the copy is made from the
    // cleared deck.
    deck->clearInstanceNumbers();
    mDeckID = deck->getDeckID();
    mDeck.reset(deck->clone());
}

std::unique_ptr<Deck> CarriedDeck::get() const
{
    if (!mDeck)
        return nullptr;
    std::unique_ptr<Deck> copy(mDeck->clone());
    hv_assert(copy);
    // The carried id may have been replaced by setDeckID or readID since the deck was stored, so
    // it is stamped on the copy.
    copy->setDeckID(mDeckID);
    return copy;
}

void CarriedDeck::copyTo(CarriedDeck& other) const
{
    other.mDeckID = mDeckID;
    // Without a deck here, the other's old deck is released and it ends with none.
    other.mDeck.reset(mDeck ? mDeck->clone() : nullptr);
}

bool CarriedDeck::readID(BinaryStream& stream)
{
    return stream.readString(mDeckID);
}

void CarriedDeck::writeID(BinaryStream& stream) const
{
    stream.writeString(mDeckID);
}

bool CarriedDeck::readDeck(BinaryStream& stream)
{
    // Fills the deck alone; the carried id stays as readID or setDeckID left it.
    return readOwnedPointer(stream, mDeck);
}

void CarriedDeck::writeDeck(BinaryStream& stream) const
{
    writeOwnedPointer(stream, mDeck.get());
}
