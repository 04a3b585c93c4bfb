#include "common/networking/game_command/gamecommand_sendserializedgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

#include <memory>

namespace {

// The game a command without a game id restores.
constexpr int32_t kSerializedGameDefaultGameID = 1;

} // namespace

bool GameCommand_SendSerializedGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && mSerializedGame.read(stream) && endReading(stream);
}

BinaryStream& GameCommand_SendSerializedGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SendSerializedGame\n");
    GameCommand::convertComponentToData(stream);
    mSerializedGame.write(stream);
    annotateStream(stream, "Ending GameCommand_SendSerializedGame\n");
    return endWriting(stream);
}

void GameCommand_SendSerializedGame::setSerializedGame(const BinaryStream* stream)
{
    mSerializedGame = SerializedGameBlob();
    if (stream)
        mSerializedGame.fill(*stream);
    else
        mSerializedGame.fill(BinaryStream());
}

bool GameCommand_SendSerializedGame::execute()
{
    if (refusedAtAuthority())
        return false;
    requireGame();
    GameCommand::execute();
    const std::unique_ptr<BinaryStream> saved = mSerializedGame.inflate();
    Game* game = Game::getGame(getGameID() != 0 ? getGameID() : kSerializedGameDefaultGameID);
    hv_assert(game);
    game->log("SerializedGame::execute");
    game->setSerializedRestore(true);
    const bool restored = game->reconstructComponentFromData(*saved);
    // The mark goes again at once: left set, every later restore of this game
    // (a saved game loaded into it) would keep this client's accounts instead
    // of the stored ones. The restore handles its own exceptions, so this line
    // is always reached.
    game->setSerializedRestore(false);
    if (restored) {
        game->log("Game Reconstructed.");
    } else {
        game->log("Wasn't able to reconstruct game!");
        // Half a restored match cannot be played on.
        game->setOutOfSync(true);
    }
    return true;
}

NetworkCommand* GameCommand_SendSerializedGame::clone() const
{
    return cloneOnGame<GameCommand_SendSerializedGame>();
}

void GameCommand_SendSerializedGame::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_SendSerializedGame*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mSerializedGame = mSerializedGame;
}

void GameCommand_SendSerializedGame::describe(std::string& text) const
{
    text += "Send Serialized Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mSerializedGame.size: %d(%ld)\n", mSerializedGame.getLength(),
                    static_cast<long>(mSerializedGame.getCompressedLength()));
}
