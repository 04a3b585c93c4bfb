#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <string>

// A voter card moved by a client's player into another voting category,
// sent to the authority, which moves it there too.
class VXGameCommand_DragVoter : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20055;

    VXGameCommand_DragVoter() = default;
    explicit VXGameCommand_DragVoter(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 8; }
    // The voter, then the category.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_DragVoter"; }

    // Moves the voter through the game, which must be a match of the
    // galaxy game.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setEntityID(int32_t entityID) { mEntityID = entityID; }
    int32_t getEntityID() const { return mEntityID; }
    void setCategory(int32_t category) { mCategory = category; }
    int32_t getCategory() const { return mCategory; }

private:
    int32_t mEntityID = 0;
    int32_t mCategory = 0;
};
