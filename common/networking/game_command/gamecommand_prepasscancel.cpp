/*
 * Takes back a player's early pass, the counterpart of GameCommand_PrePass, and records that in
 * the game's command log. The player id from the common game command part selects whose pass is
 * cancelled, and no further data is streamed.
 */
#include "common/networking/game_command/gamecommand_prepasscancel.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_PrePassCancel::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_PrePassCancel::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_PrePassCancel\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_PrePassCancel\n");
    return endWriting(stream);
}

bool GameCommand_PrePassCancel::execute()
{
    Game* game = requireGame();
    // As with the early pass itself, GameCommand::execute is not run, so the common part is not
    // applied.
    game->cancelPrepass(getPlayerID());
    // Written after the cancelling call; for player id 7 the entry is the word cancelprepass, a
    // tab and 7.
    game->logGameCommand("cancelprepass\t%d", getPlayerID());
    return true;
}

NetworkCommand* GameCommand_PrePassCancel::clone() const
{
    return cloneOnGame<GameCommand_PrePassCancel>();
}

void GameCommand_PrePassCancel::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_PrePassCancel*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_PrePassCancel::describe(std::string& text) const
{
    text += "Pre Pass Cancel Game Command\n";
    GameCommand::describe(text);
}
