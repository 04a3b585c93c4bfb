#pragma once

#include "common/networking/game_command/gamecommand.h"
#include "rules/property/map.h"

#include <cstdint>
#include <memory>
#include <string>

// The galaxy map the authority has settled for the match, sent to every
// seat at the start of the game. The command owns its map, possibly none.
class VXGameCommand_Map : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20010;

    VXGameCommand_Map() = default;
    explicit VXGameCommand_Map(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 8; }
    // A presence flag, 1 for none and 0 for a map, then the map's archive.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_Map"; }

    // Hands the map to the start of the game when that is the current state
    // of the game's turn; otherwise it changes nothing.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Keeps a copy of the map, which must exist.
    void setMap(const Map* map);
    const Map* getMap() const { return mMap.get(); }

private:
    std::unique_ptr<Map> mMap;
};
