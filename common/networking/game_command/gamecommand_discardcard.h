#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <string>
#include <utility>

class Card;
class Player;

// The authority's report of a card it discarded: the card's element id and
// archetype id, and whether the discard paid a cost. The message prefix, the
// name of the card that caused the discard, stays with the object: it is
// neither archived nor copied.
class GameCommand_DiscardCard : public GameCommand
{
public:
    static constexpr int32_t kClassID = 130;

    GameCommand_DiscardCard() = default;
    explicit GameCommand_DiscardCard(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_DiscardCard"; }

    // Refused (false, and the game reports the sender's error) while a
    // discard state waits that does not take it. Otherwise makes the card
    // known under its element id (created under that id, after the game
    // reported the error, when this side has none), tells the players, moves
    // it to its owner's discard pile, and names it as a cost card of the
    // current environment when the discard paid a cost. Asserts a player id,
    // a player of it and a card under the id.
    bool execute() override;
    NetworkCommand* clone() const override;
    // Copies the card and the cost flag; the prefix stays behind.
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Takes the card's element id and archetype id, both of which must be
    // set; the second value of the pair stays as it is.
    void setupCard(Card* card);
    int32_t getCardID() const { return mCardID; }
    // The archetype id first; the second value is carried as it is.
    const std::pair<int32_t, int32_t>& getPropertyInstanceID() const { return mPropertyInstanceID; }
    void setCostEffect(bool costEffect) { mCostEffect = costEffect; }
    bool getCostEffect() const { return mCostEffect; }
    void setMessagePrefix(const std::string& prefix) { mMessagePrefix = prefix; }
    const std::string& getMessagePrefix() const { return mMessagePrefix; }

private:
    // Whether the current state lets the discard be applied.
    bool currentStateTakesDiscard(Game* game, int32_t playerID) const;
    // The discarding player's text and everybody else's.
    void tellPlayers(Game* game, Player* player, const Card* card) const;
    void addToCostCards(Game* game, Card* card) const;

    int32_t mCardID = 0;
    std::pair<int32_t, int32_t> mPropertyInstanceID{0, 0};
    std::string mMessagePrefix;
    bool mCostEffect = false;
};
