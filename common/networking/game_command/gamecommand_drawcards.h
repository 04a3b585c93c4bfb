#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <utility>
#include <vector>

class Card;
class Player;

// The authority's report of the cards a player drew and the pile they came
// from. The instance data of the drawn cards is carried in the archive but
// neither filled, copied nor used by this client.
class GameCommand_DrawCards : public GameCommand
{
public:
    static constexpr int32_t kClassID = 68;

    GameCommand_DrawCards() = default;
    explicit GameCommand_DrawCards(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_DrawCards"; }

    // Moves the drawn cards into the player's hand, in order; the cards of
    // the local player recompute their attributes. False, with the cards
    // before it moved, when the source or a drawn card is unknown; then the
    // player's hints are not refreshed.
    bool execute() override;
    NetworkCommand* clone() const override;
    // Copies the cards and the source; the instance data stays behind.
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Element ids of the drawn cards, in drawing order.
    void setCards(const std::vector<int32_t>& cardIDs) { mCards = cardIDs; }
    const std::vector<int32_t>& getCards() const { return mCards; }
    // Element id of the pile drawn from.
    void setSource(int32_t sourceID) { mSource = sourceID; }
    int32_t getSource() const { return mSource; }
    const std::vector<std::pair<int32_t, int32_t>>& getInstanceData() const { return mInstanceData; }

private:
    // Recomputes the attributes of a card the local player drew.
    static void updateDrawnCard(Player* player, Card* card);

    std::vector<int32_t> mCards;
    std::vector<std::pair<int32_t, int32_t>> mInstanceData;
    int32_t mSource = 0;
};
