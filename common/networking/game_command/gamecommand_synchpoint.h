#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <map>
#include <string>

// A seat, or the authority, has reached a synchronisation point: the broad
// phase and the state where it stands, with the game's element counters per
// player. The receiving seat's current state decides what the point ends.
class GameCommand_SynchPoint : public GameCommand
{
public:
    static constexpr int32_t kClassID = 73;

    GameCommand_SynchPoint() = default;
    // Bound to the game, with its turn's broad phase, the class id of the
    // current state (0 when there is none) and a copy of its element
    // counters.
    explicit GameCommand_SynchPoint(Game* game);

    int32_t getClassID() const override { return kClassID; }
    // Version 3 carries the element counters; earlier versions end after
    // the state.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SynchPoint"; }

    // The game's synch point for the player; a client also hands the
    // carried counters to the game's comparison.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getPhaseID() const { return mPhaseID; }
    int32_t getStateID() const { return mStateID; }
    // Player id to element counter, as carried.
    const std::map<int32_t, int32_t>& getTopPlayElementIDMap() const { return mTopPlayElementIDMap; }

private:
    int32_t mPhaseID = 0;
    int32_t mStateID = 0;
    std::map<int32_t, int32_t> mTopPlayElementIDMap;
};
