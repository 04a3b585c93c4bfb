/*
 * Carries the end of a card's drag: the player id from the base command and the card's element id.
 * The id is written and read between the base part and the closing, and executing passes both ids
 * to the game, whose answer becomes the command's result.
 */
#include "common/networking/game_command/gamecommand_dragstopped.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_DragStopped::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mCardID) && endReading(stream);
}

BinaryStream& GameCommand_DragStopped::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_DragStopped\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Card ID: ");
    stream.writeInt(mCardID);
    annotateStream(stream, "Ending GameCommand_DragStopped\n");
    return endWriting(stream);
}

bool GameCommand_DragStopped::execute()
{
    GameCommand::execute();
    // The card id goes to the game unchecked by this command, so an unknown card is for
    // dragStopped to answer.
    return getGame()->dragStopped(getPlayerID(), mCardID);
}

NetworkCommand* GameCommand_DragStopped::clone() const
{
    return cloneOnGame<GameCommand_DragStopped>();
}

void GameCommand_DragStopped::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_DragStopped*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The base copy does not know this field; without this line the copy would keep its own card
    // id.
    clone->mCardID = mCardID;
}

void GameCommand_DragStopped::describe(std::string& text) const
{
    text += "Drag Stopped Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Card ID: %d\n", mCardID);
}
