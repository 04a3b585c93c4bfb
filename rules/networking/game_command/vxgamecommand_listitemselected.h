#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <string>

// A player's choice from a list: a client sends its user's choice to the
// authority, which applies it and relays it; the authority sends a player
// the choices it made for him when his time ran out.
class VXGameCommand_ListItemSelected : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20053;

    VXGameCommand_ListItemSelected() = default;
    explicit VXGameCommand_ListItemSelected(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 8; }
    // The list, then the choice.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_ListItemSelected"; }

    // Hands the choice to the game, which must be a match of the galaxy
    // game, as one that came from the network.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setListID(int32_t listID) { mListID = listID; }
    int32_t getListID() const { return mListID; }
    void setChoice(int32_t choice) { mChoice = choice; }
    int32_t getChoice() const { return mChoice; }

private:
    int32_t mListID = 0;
    int32_t mChoice = 0;
};
