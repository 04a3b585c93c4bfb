/*
 * Carries one player's yes or no to a draw offer, as a single flag behind the base command's
 * fields. A received command is read, then executed: the base does its work first, and the game
 * then takes the answer for the carried player id.
 */
#include "common/networking/game_command/gamecommand_acceptdraw.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_AcceptDraw::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readFlag(mAccept) && endReading(stream);
}

BinaryStream& GameCommand_AcceptDraw::convertComponentToData(BinaryStream& stream) const
{
    // The order here must match reconstructComponentFromData: this class's header, the base part
    // with its own headers, then the flag. A field moved on one side alone would be read as
    // another.
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_AcceptDraw\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "mAccept: ");
    stream.writeFlag(mAccept);
    annotateStream(stream, "Ending GameCommand_AcceptDraw\n");
    return endWriting(stream);
}

bool GameCommand_AcceptDraw::execute()
{
    GameCommand::execute();
    getGame()->answerDrawOffer(getPlayerID(), mAccept);
    return true;
}

NetworkCommand* GameCommand_AcceptDraw::clone() const
{
    return cloneOnGame<GameCommand_AcceptDraw>();
}

void GameCommand_AcceptDraw::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_AcceptDraw*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mAccept = mAccept;
}

void GameCommand_AcceptDraw::describe(std::string& text) const
{
    text += "Accept Draw Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mAccept: %d", mAccept ? 1 : 0);
}
