/*
 * Carries a concession, which needs no data beyond the base command's: the player id kept there
 * says who gives up. The archive is therefore just header, base part and closing, and executing
 * hands that player id to the game.
 */
#include "common/networking/game_command/gamecommand_concedegame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_ConcedeGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_ConcedeGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ConcedeGame\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_ConcedeGame\n");
    return endWriting(stream);
}

bool GameCommand_ConcedeGame::execute()
{
    GameCommand::execute();
    getGame()->concede(getPlayerID());
    // The command counts as done once the concession has been handed over; no outcome of it is
    // looked at.
    return true;
}

NetworkCommand* GameCommand_ConcedeGame::clone() const
{
    return cloneOnGame<GameCommand_ConcedeGame>();
}

void GameCommand_ConcedeGame::copyFrom(NetworkCommand& target) const
{
    // With no fields of its own to copy, the cast serves only to check that the target is of this
    // class.
    auto* clone = dynamic_cast<GameCommand_ConcedeGame*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_ConcedeGame::describe(std::string& text) const
{
    text += "Concede Game Game Command\n";
    GameCommand::describe(text);
}
