#pragma once

#include <memory>
#include <string>

class BinaryStream;
class Deck;

// The deck a lobby command carries: an id and an optional copy of the deck,
// which the holder owns. On the wire the deck is the optional component
// field: 1 for none, else 0 and the deck's own archive.
class CarriedDeck
{
public:
    CarriedDeck();
    ~CarriedDeck();
    CarriedDeck(const CarriedDeck&) = delete;
    CarriedDeck& operator=(const CarriedDeck&) = delete;

    // Clears the instance numbers of the given deck (asserts a deck), then
    // keeps a copy of it and its id.
    void set(Deck* deck);
    // A new copy of the kept deck under the carried id, owned by the caller;
    // null without one.
    std::unique_ptr<Deck> get() const;
    // Makes the other a copy of this one.
    void copyTo(CarriedDeck& other) const;

    const std::string& getDeckID() const { return mDeckID; }
    void setDeckID(const std::string& deckID) { mDeckID = deckID; }

    bool readID(BinaryStream& stream);
    void writeID(BinaryStream& stream) const;
    bool readDeck(BinaryStream& stream);
    void writeDeck(BinaryStream& stream) const;

private:
    std::string mDeckID;
    std::unique_ptr<Deck> mDeck;
};
