/*
 * Takes a player out of the game with a loss type that says how the player lost. The loss type
 * follows the common game command part in the stream, and reading it depends on the version found
 * in the header, so older data stays readable. Execution checks for refusal, applies the common
 * part and then has the game remove the player.
 */
#include "common/networking/game_command/gamecommand_removeplayer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

#include <string>

namespace {

constexpr int32_t kRemovePlayerLossTypeVersion = 4;
constexpr int32_t kRemovePlayerTextVersion = 3;

} // namespace

bool GameCommand_RemovePlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readLossType(stream, version) && endReading(stream);
}

bool GameCommand_RemovePlayer::readLossType(BinaryStream& stream, int32_t version)
{
    // Reset first, so data without a loss type yields 0 and not a value left from earlier use.
    mLossType = 0;
    if (version >= kRemovePlayerLossTypeVersion)
        return stream.readInt(mLossType);
    // Version 3 must still consume its text, or the end check would meet unread data. Version 2
    // returns true without touching the stream.
    std::string dropped;
    return version != kRemovePlayerTextVersion || stream.readString(dropped);
}

BinaryStream& GameCommand_RemovePlayer::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_RemovePlayer\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Loss Type:");
    // Always written in the newest layout, so it must match the version the class reports.
    stream.writeInt(mLossType);
    annotateStream(stream, "Ending GameCommand_RemovePlayer\n");
    return endWriting(stream);
}

bool GameCommand_RemovePlayer::execute()
{
    if (refusedAtAuthority())
        return false;
    GameCommand::execute();
    getGame()->removePlayerFromGame(getPlayerID(), mLossType);
    return true;
}

NetworkCommand* GameCommand_RemovePlayer::clone() const
{
    return cloneOnGame<GameCommand_RemovePlayer>();
}

void GameCommand_RemovePlayer::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_RemovePlayer*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mLossType = mLossType;
}

void GameCommand_RemovePlayer::describe(std::string& text) const
{
    text += "Remove Player Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Loss Type: %d", mLossType);
}
