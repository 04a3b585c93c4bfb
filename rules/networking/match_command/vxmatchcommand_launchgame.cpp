/*
 * Stores, restores, launches and copies the match command by wrapping the engine's
 * MatchCommand_LaunchGame. What it adds is a header of its own in the stream and VXGame as the
 * kind of game to create.
 */
#include "rules/networking/match_command/vxmatchcommand_launchgame.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/game/vxgame.h"

bool VXMatchCommand_LaunchGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A refused header ends the read here, before the base touches the stream.
    return readHeader(stream, version) && MatchCommand_LaunchGame::reconstructComponentFromData(stream);
}

BinaryStream& VXMatchCommand_LaunchGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    return MatchCommand_LaunchGame::convertComponentToData(stream);
}

bool VXMatchCommand_LaunchGame::execute()
{
    // Passes a way to make the game, so no VXGame exists until launch calls it.
    return launch([]() -> Game* { return new VXGame; });
}

NetworkCommand* VXMatchCommand_LaunchGame::clone() const
{
    return cloneAs<VXMatchCommand_LaunchGame>();
}

void VXMatchCommand_LaunchGame::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXMatchCommand_LaunchGame*>(&target);
    hv_assert(clone);
    MatchCommand_LaunchGame::copyFrom(target);
}

void VXMatchCommand_LaunchGame::describe(std::string& text) const
{
    text += "VXLaunch Game Match Command\n";
    MatchCommand_LaunchGame::describe(text);
}
