#pragma once

#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/serializedgameblob.h"

// The authority sends a client the whole match, compressed; the client
// replaces the state of its match by it.
class GameCommand_SendSerializedGame : public GameCommand
{
public:
    static constexpr int32_t kClassID = 262;

    GameCommand_SendSerializedGame() = default;
    explicit GameCommand_SendSerializedGame(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_SendSerializedGame"; }

    // Restores the game of the command's id (the game of id 1 for id 0) from
    // the carried bytes. Bytes that do not inflate to the announced length
    // assert before anything is restored; a restore that fails marks the
    // game out of sync, which ends it. True whenever it returns.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Replaces the blob by the compressed bytes of the stream.
    void setSerializedGame(const BinaryStream* stream);
    const SerializedGameBlob& getSerializedGameBlob() const { return mSerializedGame; }

private:
    SerializedGameBlob mSerializedGame;
};
