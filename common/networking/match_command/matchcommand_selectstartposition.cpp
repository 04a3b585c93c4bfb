/*
 * Carries a player's chosen start position and the list of positions to choose from. Both fields
 * are streamed each time, and the chosen one decides which of them counts. Executing passes that
 * one to the match and posts no display action.
 */
#include "common/networking/match_command/matchcommand_selectstartposition.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/lobby/match.h"

bool MatchCommand_SelectStartPosition::reconstructComponentFromData(BinaryStream& stream)
{
    // The list is emptied before any reading, so positions from an earlier use do not survive even
    // when the layers cannot be read.
    mAvailablePositions.clear();
    return readLayers(stream) && stream.readInt(mSelectedPosition)
           && ContainerReader<std::vector<int32_t>>(stream).read(mAvailablePositions) && endReading(stream);
}

BinaryStream& MatchCommand_SelectStartPosition::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SelectStartPosition\n");
    annotateStream(stream, "SelectedPosition: ");
    stream.writeInt(mSelectedPosition);
    ContainerWriter<std::vector<int32_t>>(stream).write(mAvailablePositions);
    annotateStream(stream, "Ending MatchCommand_SelectStartPosition\n");
    return endWriting(stream);
}

bool MatchCommand_SelectStartPosition::execute()
{
    Match* match = getMatch();
    // Without the match there is nobody to tell, which counts as success.
    if (!match)
        return true;
    // Position 0 means none is chosen. With 3 selected, the match is told of position 3 and the
    // list is ignored; with 0 it gets the list, even an empty one.
    if (mSelectedPosition != 0)
        match->emitReceiveSeatSelection(getAccountID(), mSelectedPosition);
    else
        match->emitReceiveSeatSelections(getAccountID(), mAvailablePositions);
    return true;
}

NetworkCommand* MatchCommand_SelectStartPosition::clone() const
{
    auto* copy = new MatchCommand_SelectStartPosition;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SelectStartPosition::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SelectStartPosition*>(&target);
    hv_assert(command);
    command->mSelectedPosition = mSelectedPosition;
    command->mAvailablePositions = mAvailablePositions;
}

void MatchCommand_SelectStartPosition::describe(std::string& text) const
{
    text += "Select Start Position Match Command\n";
    MatchCommand::describe(text);
    text += "Selected Position: " + std::to_string(mSelectedPosition) + "\n";
    for (const int32_t position : mAvailablePositions)
        text += "AvailablePosition: " + std::to_string(position) + "\n";
}
