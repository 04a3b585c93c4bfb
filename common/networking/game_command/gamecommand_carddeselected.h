#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// Another seat took back the selection of a card. No code of this client
// builds it; it exists to be received.
class GameCommand_CardDeSelected : public GameCommand
{
public:
    static constexpr int32_t kClassID = 61;

    GameCommand_CardDeSelected() = default;
    explicit GameCommand_CardDeSelected(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_CardDeSelected"; }

    // The game's deselection of the card.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setCardID(int32_t cardID) { mCardID = cardID; }
    int32_t getCardID() const { return mCardID; }

private:
    int32_t mCardID = 0;
};
