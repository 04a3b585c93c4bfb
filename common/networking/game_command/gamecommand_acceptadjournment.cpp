/*
 * Carries one player's yes or no to an adjournment offer. The flag travels behind the base
 * command's fields, and reading, writing, copying and describing each handle the base part before
 * it. Execution lets the base run and then hands the answer to the game under the player id the
 * command carries.
 */
#include "common/networking/game_command/gamecommand_acceptadjournment.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_AcceptAdjournment::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first read that fails, so the flag is read only once the header and
    // the common fields are in, and endReading is reached only when everything before it
    // succeeded.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readFlag(mAccept) && endReading(stream);
}

BinaryStream& GameCommand_AcceptAdjournment::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_AcceptAdjournment\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "mAccept: ");
    stream.writeFlag(mAccept);
    annotateStream(stream, "Ending GameCommand_AcceptAdjournment\n");
    return endWriting(stream);
}

bool GameCommand_AcceptAdjournment::execute()
{
    GameCommand::execute();
    getGame()->answerAdjournOffer(getPlayerID(), mAccept);
    return true;
}

NetworkCommand* GameCommand_AcceptAdjournment::clone() const
{
    return cloneOnGame<GameCommand_AcceptAdjournment>();
}

void GameCommand_AcceptAdjournment::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_AcceptAdjournment*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mAccept = mAccept;
}

void GameCommand_AcceptAdjournment::describe(std::string& text) const
{
    text += "Accept Adjourn Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "mAccept: %d", mAccept ? 1 : 0);
}
