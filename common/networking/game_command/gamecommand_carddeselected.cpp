/*
 * Tells a game that a player took back the selection of a card, named by its id. The id is the
 * only field added to the base command's, and it is read and written after them. Execution runs
 * the base first and returns the game's own answer to the deselection.
 */
#include "common/networking/game_command/gamecommand_carddeselected.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_CardDeSelected::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A failed read ends the chain and returns false; the card id then keeps its former value if
    // the failure came before it.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mCardID) && endReading(stream);
}

BinaryStream& GameCommand_CardDeSelected::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_CardDeSelected\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "DeSelected Card ID: ");
    stream.writeInt(mCardID);
    annotateStream(stream, "Ending GameCommand_CardDeSelected\n");
    return endWriting(stream);
}

bool GameCommand_CardDeSelected::execute()
{
    GameCommand::execute();
    return getGame()->cardDeselected(getPlayerID(), mCardID);
}

NetworkCommand* GameCommand_CardDeSelected::clone() const
{
    return cloneOnGame<GameCommand_CardDeSelected>();
}

void GameCommand_CardDeSelected::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_CardDeSelected*>(&target);
    // The id is written through the cast pointer, so a target of another class is caught here,
    // before the base part is copied.
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mCardID = mCardID;
}

void GameCommand_CardDeSelected::describe(std::string& text) const
{
    text += "Card DeSelected Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "DeSelectedCardID: %d\n", mCardID);
}
