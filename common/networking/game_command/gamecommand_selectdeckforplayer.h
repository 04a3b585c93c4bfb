#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <memory>
#include <string>

class Deck;

// The authority's hand-out of the deck a player brings to the match, sent to
// every seat once all players have chosen theirs. The command owns a copy of
// the deck; the player id field names the player.
class GameCommand_SelectDeckForPlayer : public GameCommand
{
public:
    static constexpr int32_t kClassID = 58;

    GameCommand_SelectDeckForPlayer();
    // Takes the game and its id alone: no time table is carried.
    explicit GameCommand_SelectDeckForPlayer(Game* game);
    ~GameCommand_SelectDeckForPlayer() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // The deck may be absent.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SelectDeckForPlayer"; }

    // Gives the named player, who must exist, a copy of the deck and answers
    // the game's deck set-up; a command without a deck hands the game none,
    // which it refuses as an error of the match.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Keeps a copy of the deck, which must be given, and its id.
    void setDeck(const Deck* deck);
    const Deck* getDeck() const { return mDeck.get(); }
    const std::string& getDeckID() const { return mDeckID; }

private:
    std::string mDeckID;
    std::unique_ptr<Deck> mDeck;
};
