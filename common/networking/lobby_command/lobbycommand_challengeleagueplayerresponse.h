#pragma once

#include "common/networking/lobby_command/carrieddeck.h"
#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <memory>
#include <string>

class Deck;

// The answer to a league challenge: the responding player, a response code
// (40: the challenge was cancelled), a value for the screens and the deck the
// responder plays with, which the command owns.
class LobbyCommand_ChallengeLeaguePlayerResponse : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 339;
    static constexpr int32_t kCancelledCode = 40;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ChallengeLeaguePlayerResponse"; }

    // A cancelled challenge becomes a notice in the current lobby; every
    // answer is shown to the screens.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_ChallengeLeaguePlayerResponse>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override
    {
        text += "Challenge League Player Response Lobby Command";
    }

    // Clears the instance numbers of the given deck (asserts a deck), then
    // keeps a copy of it and its id.
    void setDeck(Deck* deck) { mDeck.set(deck); }
    // A new copy of the kept deck under the command's deck id, owned by the
    // caller; null without one.
    std::unique_ptr<Deck> getDeck() const;
    const std::string& getDeckID() const { return mDeck.getDeckID(); }
    void setDeckID(const std::string& deckID) { mDeck.setDeckID(deckID); }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getRespondingAccountID() const { return mRespondingAccountID; }
    void setRespondingAccountID(int32_t accountID) { mRespondingAccountID = accountID; }
    int32_t getResponseCode() const { return mResponseCode; }
    void setResponseCode(int32_t code) { mResponseCode = code; }
    int32_t getResponseValue() const { return mResponseValue; }
    void setResponseValue(int32_t value) { mResponseValue = value; }
    bool getObserversAllowed() const { return mObserversAllowed; }
    void setObserversAllowed(bool allowed) { mObserversAllowed = allowed; }

private:
    // The notice of a cancelled challenge; empty for an unknown responder.
    std::string cancelNotice() const;

    int32_t mLeagueID = 0;
    int32_t mRespondingAccountID = 0;
    int32_t mResponseCode = 0;
    int32_t mResponseValue = 0;
    CarriedDeck mDeck;
    bool mObserversAllowed = false;
};
