#pragma once

#include "common/networking/lobby_command/carrieddeck.h"
#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <memory>
#include <string>

class Deck;

// The deck a player enters for a limited tournament. The client sends it once
// the deck is built; received, it becomes the player's tournament deck file.
// The command owns its deck.
class LobbyCommand_SelectTournamentDeck : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 307;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SelectTournamentDeck"; }

    // Stores the deck as the tournament's deck file, unless a file is there
    // and overwriting is off, and tells the screens where the file is. A
    // command without a deck, or a file that cannot be written, stores and
    // shows nothing.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SelectTournamentDeck>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Select Deck Tournament Lobby Command"; }

    // Clears the instance numbers of the given deck (asserts a deck), then
    // keeps a copy of it and its id.
    void setDeck(Deck* deck) { mDeck.set(deck); }
    // A new copy of the kept deck under the command's deck id, owned by the
    // caller; null without one.
    std::unique_ptr<Deck> getDeck() const;
    const std::string& getDeckID() const { return mDeck.getDeckID(); }
    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    bool getOverwrite() const { return mOverwrite; }
    void setOverwrite(bool overwrite) { mOverwrite = overwrite; }

private:
    // Writes the deck to the path and caches it; false, logged, when the file
    // cannot be written.
    static bool storeDeckFile(std::unique_ptr<Deck> deck, const std::string& path);

    CarriedDeck mDeck;
    int32_t mTournamentID = 0;
    int32_t mGroupID = 0;
    bool mOverwrite = true;
};
