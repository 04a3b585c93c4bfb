#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <utility>

class Card;

// Another seat played a card, and possibly chose a target for it at once.
// The receiving game learns the card's archetype and plays it as a remote
// input. No code of this client builds it; it carries no time table.
class GameCommand_CardPlayed : public GameCommand
{
public:
    static constexpr int32_t kClassID = 57;

    GameCommand_CardPlayed() = default;
    // On the game, without a copy of its time table.
    explicit GameCommand_CardPlayed(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_CardPlayed"; }

    // Gives the card the carried archetype, 0 included, plays it and then
    // selects the target, if any, while the game accepts.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // The card's element id and archetype id.
    void setOrigin(const Card* card);
    void setCardID(int32_t cardID) { mOriginCardID = cardID; }
    void setInstanceID(int32_t first, int32_t second) { mOriginInstanceID = {first, second}; }
    void setTargetID(int32_t targetID) { mTargetID = targetID; }
    int32_t getCardID() const { return mOriginCardID; }
    const std::pair<int32_t, int32_t>& getInstanceID() const { return mOriginInstanceID; }
    int32_t getTargetID() const { return mTargetID; }

private:
    int32_t mOriginCardID = 0;
    std::pair<int32_t, int32_t> mOriginInstanceID{0, 0};
    int32_t mTargetID = 0;
};
