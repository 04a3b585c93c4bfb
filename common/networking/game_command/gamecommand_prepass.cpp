/*
 * Passes a player's early pass to the game. The player id in the common game command part is all
 * that execution uses; streaming, copying and describing work on that common part alone.
 */
#include "common/networking/game_command/gamecommand_prepass.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_PrePass::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads in the order convertComponentToData writes: header, common part, end. The annotations
    // have no reading step here.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_PrePass::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_PrePass\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_PrePass\n");
    return endWriting(stream);
}

bool GameCommand_PrePass::execute()
{
    // Goes straight to the game without running GameCommand::execute, unlike many of its sibling
    // commands.
    requireGame()->prepass(getPlayerID());
    return true;
}

NetworkCommand* GameCommand_PrePass::clone() const
{
    return cloneOnGame<GameCommand_PrePass>();
}

void GameCommand_PrePass::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_PrePass*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_PrePass::describe(std::string& text) const
{
    text += "Pre Pass Game Command\n";
    GameCommand::describe(text);
}
