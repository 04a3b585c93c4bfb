#pragma once

#include "common/networking/deck_command/deckcommand.h"

#include <memory>
#include <vector>

class Deck;

// Uploads a deck: the deck's archive as an optional object (a presence flag
// 0 and the deck, or the flag 1 alone), carried as its length and its bytes.
class DeckCommand_AddOnlineDeck : public DeckCommand
{
public:
    static constexpr int32_t kClassID = 361;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DeckCommand_AddOnlineDeck"; }

    NetworkCommand* clone() const override { return cloneAs<DeckCommand_AddOnlineDeck>(); }
    void copyFrom(NetworkCommand& target) const override;
    // The archive's length, then its bytes as text up to the first zero byte.
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Online Deck Deck Command"; }

    // Archives the deck (none gives the archive of no deck); the caller keeps
    // the deck.
    void setDeck(const Deck* deck);
    // The deck read back from the archive, owned by the caller; null without
    // an archive or when it holds no readable deck.
    std::unique_ptr<Deck> getDeck() const;
    const std::vector<uint8_t>& getSerializedDeck() const { return mSerializedDeck; }

private:
    std::vector<uint8_t> mSerializedDeck;
};
