/*
 * Carries one integer, the observer mode, through the stream, through copies and into the text
 * dump, while execution resets the queue mode of the bound game and never reads that integer.
 * Writing and reading mirror each other: header, base command data, the integer, then the closing
 * call. A change to one side's order has to be made on the other as well.
 */
#include "common/networking/game_command/gamecommand_endobservermode.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_EndObserverMode::reconstructComponentFromData(BinaryStream& stream)
{
    // The chain stops at the first failed read and returns false, leaving the mode at its previous
    // value if the failure came before it.
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mObserverMode) && endReading(stream);
}

BinaryStream& GameCommand_EndObserverMode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_EndObserverMode\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Observer Mode: ");
    stream.writeInt(mObserverMode);
    annotateStream(stream, "Ending GameCommand_EndObserverMode\n");
    return endWriting(stream);
}

bool GameCommand_EndObserverMode::execute()
{
    // A refusal returns before the base class runs, so the queue mode stays untouched.
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    game->resetQueueMode();
    return true;
}

NetworkCommand* GameCommand_EndObserverMode::clone() const
{
    return cloneOnGame<GameCommand_EndObserverMode>();
}

void GameCommand_EndObserverMode::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_EndObserverMode*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mObserverMode = mObserverMode;
}

void GameCommand_EndObserverMode::describe(std::string& text) const
{
    text += "Set Observer Mode Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Observer Mode: %d\n", mObserverMode);
}
