#pragma once

#include "common/all/exception.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/serializedgameblob.h"

#include <memory>

// A fatal error of one seat: a client's error goes to the authority with the
// client's whole game, an error of the authority goes to every client. The
// receiving side hands the record to its game's error handling.
class GameCommand_FatalError : public GameCommand
{
public:
    static constexpr int32_t kClassID = 132;

    GameCommand_FatalError() = default;
    explicit GameCommand_FatalError(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    // Version 3 added the serialized game; a command of version 2 has none.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_FatalError"; }

    // The authority's game handles it as a server error, every other game as
    // a client error.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Copies the record's six fields.
    void setException(const Exception& exception) { mException.copyFrom(exception); }
    const Exception& getException() const { return mException; }
    const SerializedGameBlob& getSerializedGameBlob() const { return mSerializedGame; }
    // Compresses the whole game into the command. The game sends no fatal
    // error of its own while it archives itself; a game that cannot be
    // archived leaves the blob empty.
    void setSerializedGame(Game* game);
    // A new stream holding the saved game the command carries.
    std::unique_ptr<BinaryStream> getSerializedGame() const;

private:
    Exception mException;
    SerializedGameBlob mSerializedGame;
};
