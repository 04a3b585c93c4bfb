#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <vector>

// The authority's list of the players who may prevent the card action being
// played, by player id in the order they are to be asked about.
class GameCommand_CanPrevent : public GameCommand
{
public:
    static constexpr int32_t kClassID = 158;

    GameCommand_CanPrevent() = default;
    explicit GameCommand_CanPrevent(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // A list that cannot be read fails an assertion; the headers and the
    // common fields fail the read as usual.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_CanPrevent"; }

    // Hands the list to the current state when it is a card action being
    // played; any other state ignores it. Always true.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setPlayers(const std::vector<int32_t>& playerIDs) { mPlayers = playerIDs; }
    const std::vector<int32_t>& getPlayers() const { return mPlayers; }

private:
    std::vector<int32_t> mPlayers;
};
