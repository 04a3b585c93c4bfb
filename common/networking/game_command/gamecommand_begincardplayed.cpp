/*
 * Tells a game that a player has begun to play a card, naming the card by its id. After the base
 * command's own execution the id goes to the game together with the carried player id, and the
 * game's answer becomes the result of the command.
 */
#include "common/networking/game_command/gamecommand_begincardplayed.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_BeginCardPlayed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mCardID) && endReading(stream);
}

BinaryStream& GameCommand_BeginCardPlayed::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_BeginCardPlayed\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Card ID: ");
    stream.writeInt(mCardID);
    annotateStream(stream, "Ending GameCommand_BeginCardPlayed\n");
    return endWriting(stream);
}

bool GameCommand_BeginCardPlayed::execute()
{
    GameCommand::execute();
    // The command carries no targets, so the game gets an empty list. The list is local, and
    // whatever the call may leave in it is dropped on return.
    IntegerList targetIDs;
    return getGame()->beginCardPlayed(getPlayerID(), mCardID, targetIDs, true);
}

NetworkCommand* GameCommand_BeginCardPlayed::clone() const
{
    return cloneOnGame<GameCommand_BeginCardPlayed>();
}

void GameCommand_BeginCardPlayed::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_BeginCardPlayed*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The clone is built from the game alone and starts without this card id, so it has to be
    // copied here.
    clone->mCardID = mCardID;
}

void GameCommand_BeginCardPlayed::describe(std::string& text) const
{
    text += "Begin Card Played Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Card ID: %d\n", mCardID);
}
