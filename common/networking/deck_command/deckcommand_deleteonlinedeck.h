/*
 * Declares the command that names an online deck by its id. The id comes from setDeckID or from
 * reading a stream. Neither this class nor DeckCommand overrides execute, so running the command
 * does what NetworkCommand does.
 */
#pragma once

#include "common/networking/deck_command/deckcommand.h"

// Deletes the online deck of the id.
class DeckCommand_DeleteOnlineDeck : public DeckCommand
{
public:
    static constexpr int32_t kClassID = 362;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DeckCommand_DeleteOnlineDeck"; }

    // Names this class because the inherited clone asks for a plain DeckCommand, which has no
    // place for the id.
    NetworkCommand* clone() const override { return cloneAs<DeckCommand_DeleteOnlineDeck>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Delete Online Deck Deck Command"; }

    const std::string& getDeckID() const { return mDeckID; }
    void setDeckID(const std::string& deckID) { mDeckID = deckID; }

private:
    // Empty until setDeckID or a read fills it.
    std::string mDeckID;
};
