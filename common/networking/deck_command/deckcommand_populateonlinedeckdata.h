#pragma once

#include "common/networking/deck_command/deckcommand.h"

#include <memory>
#include <vector>

class Deck;

// The player's online decks as the service keeps them, which executing
// places in the deck store. The command owns its decks.
class DeckCommand_PopulateOnlineDeckData : public DeckCommand
{
public:
    static constexpr int32_t kClassID = 363;

    DeckCommand_PopulateOnlineDeckData();
    ~DeckCommand_PopulateOnlineDeckData() override;
    DeckCommand_PopulateOnlineDeckData(const DeckCommand_PopulateOnlineDeckData&) = delete;
    DeckCommand_PopulateOnlineDeckData& operator=(const DeckCommand_PopulateOnlineDeckData&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // An entry that says no deck is skipped; a deck of a class the factory
    // doesn't know fails the read.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DeckCommand_PopulateOnlineDeckData"; }

    // Offers a copy of each deck to the deck store as an online deck, in
    // order: an earlier online deck of the id gives way; a local deck of the
    // id that the store holds stays, the copy is refused and the result is
    // false.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<DeckCommand_PopulateOnlineDeckData>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Populate Online Deck Data Deck Command"; }

    // Takes the deck.
    void addDeck(Deck* deck);
    const std::vector<std::unique_ptr<Deck>>& getDecks() const { return mDecks; }

private:
    std::vector<std::unique_ptr<Deck>> mDecks;
};
