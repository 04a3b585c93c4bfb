/*
 * Streams, copies and describes the notice that a pile was reshuffled. It holds no data of its own
 * and moves no cards.
 */
#include "common/networking/game_command/gamecommand_reshuffle.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_Reshuffle::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_Reshuffle::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_Reshuffle\n");
    GameCommand::convertComponentToData(stream);
    // Anything added to the stream for this command has to go before the end mark and be read at
    // the same place in reconstructComponentFromData.
    annotateStream(stream, "Ending GameCommand_Reshuffle\n");
    return endWriting(stream);
}

bool GameCommand_Reshuffle::execute()
{
    // The common part is the whole effect, so no pile is looked up or reordered here.
    GameCommand::execute();
    return true;
}

NetworkCommand* GameCommand_Reshuffle::clone() const
{
    return cloneOnGame<GameCommand_Reshuffle>();
}

void GameCommand_Reshuffle::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_Reshuffle*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_Reshuffle::describe(std::string& text) const
{
    text += "Reshuffle Command\n";
    GameCommand::describe(text);
}
