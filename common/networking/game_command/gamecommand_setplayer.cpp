/*
 * Tells a game which seat is its own, using nothing but the player id held by the base command.
 * The class therefore has no data of its own to store, copy or print.
 */
#include "common/networking/game_command/gamecommand_setplayer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

namespace {

constexpr int32_t kLastPlayingSeat = 2;

} // namespace

bool GameCommand_SetPlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_SetPlayer::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SetPlayer\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_SetPlayer\n");
    return endWriting(stream);
}

bool GameCommand_SetPlayer::execute()
{
    // Unlike commands that call refusedAtAuthority, this one also runs in server mode, which is
    // why the observer step below tests for it. A client given seat 2 only takes the id; one given
    // seat 3 takes it and adds observer 3.
    Game* game = requireGame();
    GameCommand::execute();
    game->setMyPlayerID(getPlayerID());
    // Seats above the two players watch the match.
    if (!game->isServerMode() && getPlayerID() > kLastPlayingSeat)
        game->addObserver(getPlayerID());
    return true;
}

NetworkCommand* GameCommand_SetPlayer::clone() const
{
    return cloneOnGame<GameCommand_SetPlayer>();
}

void GameCommand_SetPlayer::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_SetPlayer*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_SetPlayer::describe(std::string& text) const
{
    text += "Set Player Game Command\n";
    GameCommand::describe(text);
}
