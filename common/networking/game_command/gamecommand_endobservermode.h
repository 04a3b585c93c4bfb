#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>

// The authority tells an observing seat that its catch-up is over: the game
// shows its display actions again as they come.
class GameCommand_EndObserverMode : public GameCommand
{
public:
    static constexpr int32_t kClassID = 140;

    GameCommand_EndObserverMode() = default;
    explicit GameCommand_EndObserverMode(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_EndObserverMode"; }

    // Puts the game's queue mode back; the carried observer mode is not used.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    int32_t getObserverMode() const { return mObserverMode; }
    void setObserverMode(int32_t observerMode) { mObserverMode = observerMode; }

private:
    int32_t mObserverMode = 0;
};
