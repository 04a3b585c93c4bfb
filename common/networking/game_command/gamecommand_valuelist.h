#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The values a player picked in a pick-list state, in the order picked, for
// the same state at the other seats.
class GameCommand_ValueList : public GameCommand
{
public:
    static constexpr int32_t kClassID = 320;

    GameCommand_ValueList() = default;
    explicit GameCommand_ValueList(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ValueList"; }

    // Hands the values to the current state when it is a pick list, which
    // checks them; a list it refuses is an error of the sender. Without a
    // waiting pick list nothing happens.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    const std::vector<std::string>& getValues() const { return mValues; }
    void setValues(const std::vector<std::string>& values) { mValues = values; }

private:
    std::vector<std::string> mValues;
};
