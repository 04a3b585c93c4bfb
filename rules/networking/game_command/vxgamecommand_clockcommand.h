#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <map>
#include <string>

// Keeps the players' classic clocks in step. A client sends it empty to ask
// the authority to start its clock; the authority sends every seat its three
// clock maps whenever it starts, stops or expires clocks.
class VXGameCommand_ClockCommand : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20092;
    using RunningMap = std::map<int32_t, bool>;
    using TimeMap = std::map<int32_t, int32_t>;

    VXGameCommand_ClockCommand() = default;
    explicit VXGameCommand_ClockCommand(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 8; }
    // The running map, the time map and the extra-time map, each in
    // ascending player id.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_ClockCommand"; }

    // Hands the sender and the maps to the game, which must be a match of
    // the galaxy game.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Copies the maps: player id -> clock running, seconds left in the phase,
    // extra seconds left.
    void setClockData(const RunningMap& running, const TimeMap& time, const TimeMap& extra);
    const RunningMap& getRunning() const { return mRunning; }
    const TimeMap& getTime() const { return mTime; }
    const TimeMap& getExtra() const { return mExtra; }

private:
    RunningMap mRunning;
    TimeMap mTime;
    TimeMap mExtra;
};
