#pragma once

#include "common/networking/game_command/gamecommand_setupgame.h"

#include <cstdint>
#include <string>

class VXGame;

// The authority's setup of a match of this game: the generic setup, the
// galaxy map and the classic-clock settings.
class VXGameCommand_SetupGame : public GameCommand_SetupGame
{
public:
    static constexpr int32_t kClassID = 20009;

    VXGameCommand_SetupGame() = default;
    // The generic part from the game, then its map and clock settings.
    explicit VXGameCommand_SetupGame(VXGame* game);

    int32_t getClassID() const override { return kClassID; }
    // Version 10 added the clock time and its grace, version 11 the clock's
    // increment and the extra time.
    int32_t getVersion() const override { return 11; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_SetupGame"; }

    // As the generic setup, but the game keeps its server id and takes the
    // map and the clock settings before it is set up.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setMapID(int32_t mapID) { mMapID = mapID; }
    int32_t getMapID() const { return mMapID; }
    void setClassicTimer(int32_t seconds) { mClassicTimer = seconds; }
    int32_t getClassicTimer() const { return mClassicTimer; }
    void setClassicTimerGrace(int32_t grace) { mClassicTimerGrace = grace; }
    int32_t getClassicTimerGrace() const { return mClassicTimerGrace; }
    void setClassicTimerLengthIncrement(int32_t seconds) { mClassicTimerLengthIncrement = seconds; }
    int32_t getClassicTimerLengthIncrement() const { return mClassicTimerLengthIncrement; }
    void setPlayerExtraTime(int32_t seconds) { mPlayerExtraTime = seconds; }
    int32_t getPlayerExtraTime() const { return mPlayerExtraTime; }

private:
    int32_t mMapID = 0;
    int32_t mClassicTimer = 0;
    // -1: the clocks are set to the clock time and left stopped.
    int32_t mClassicTimerGrace = -1;
    int32_t mClassicTimerLengthIncrement = 0;
    int32_t mPlayerExtraTime = 0;
};
