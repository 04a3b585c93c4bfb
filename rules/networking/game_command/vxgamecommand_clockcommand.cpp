/*
 * Carries three clock maps between seats and hands them to the match when executed. The maps are
 * filled by setClockData or from the stream, and execute passes them on with the sender's player
 * id, leaving the meaning of empty maps to the game.
 */
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "rules/game/vxgame.h"

bool VXGameCommand_ClockCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Emptied before anything is read, so that a failure in the header or the base part leaves no
    // earlier clocks behind.
    mRunning.clear();
    mTime.clear();
    mExtra.clear();
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readElement(stream, mRunning) && readElement(stream, mTime) && readElement(stream, mExtra)
        && endReading(stream);
}

BinaryStream& VXGameCommand_ClockCommand::convertComponentToData(BinaryStream& stream) const
{
    // Running, time, extra: the two time maps share one type, so swapping them would still compile
    // but exchange their meaning for the reader.
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mRunning);
    writeElement(stream, mTime);
    writeElement(stream, mExtra);
    return endWriting(stream);
}

bool VXGameCommand_ClockCommand::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    auto* match = dynamic_cast<VXGame*>(game);
    hv_assert(match);
    match->receiveClockCommand(getPlayerID(), mRunning, mTime, mExtra);
    return true;
}

NetworkCommand* VXGameCommand_ClockCommand::clone() const
{
    return cloneOnGame<VXGameCommand_ClockCommand>();
}

void VXGameCommand_ClockCommand::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_ClockCommand*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The clone gets its own copies of the maps, so later changes to this command do not reach it.
    clone->setClockData(mRunning, mTime, mExtra);
}

void VXGameCommand_ClockCommand::describe(std::string& text) const
{
    text += "VXGame Command Clock Command\n";
    GameCommand::describe(text);
}

void VXGameCommand_ClockCommand::setClockData(const RunningMap& running, const TimeMap& time, const TimeMap& extra)
{
    mRunning = running;
    mTime = time;
    mExtra = extra;
}
