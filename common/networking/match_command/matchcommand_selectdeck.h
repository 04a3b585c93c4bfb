#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <memory>
#include <string>

class Deck;

// The deck a player brings to the match: by its id alone, or a copy of the
// whole deck.
class MatchCommand_SelectDeck : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 101;

    MatchCommand_SelectDeck();
    ~MatchCommand_SelectDeck() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SelectDeck"; }

    bool execute() override { return true; }
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Select Deck Match Command"; }

    // Keeps a copy of the deck and its id. The service assigns the cards'
    // instances, so the given deck's instance numbers are cleared first.
    void setDeck(Deck* deck);
    // The id alone; no deck is kept.
    void setDeckID(const std::string& deckID);
    // A new copy of the kept deck, owned by the caller; null without one.
    std::unique_ptr<Deck> getDeck() const;
    const std::string& getDeckID() const { return mDeckID; }
    bool isDeckIDOnly() const { return mDeckIDOnly; }

private:
    std::string mDeckID;
    bool mDeckIDOnly = false;
    std::unique_ptr<Deck> mDeck;
};
