/*
 * Reads, writes and copies a league purchase made of a league id, two single values and a list.
 * The list lies between the two values on the stream, so the second value can only be found once
 * the list has been read completely.
 */
#include "common/networking/lobby_command/lobbycommand_buyleagueactions.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool LobbyCommand_BuyLeagueActions::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A failure in the list skips the second value, which then keeps what it held before.
    return readLayers(stream, version) && stream.readInt(mLeagueID) && stream.readInt(mFirstValue)
           && readElement(stream, mValues) && stream.readInt(mSecondValue) && endReading(stream);
}

BinaryStream& LobbyCommand_BuyLeagueActions::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_BuyLeagueActions\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    stream.writeInt(mFirstValue);
    // Has to stay between the two integers, matching readElement in the reader.
    writeElement(stream, mValues);
    stream.writeInt(mSecondValue);
    annotateStream(stream, "Ending LobbyCommand_BuyLeagueActions\n");
    return endWriting(stream);
}

void LobbyCommand_BuyLeagueActions::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_BuyLeagueActions*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mFirstValue = mFirstValue;
    // Copies the whole vector, so later addValue calls on one command do not affect the other.
    command->mValues = mValues;
    command->mSecondValue = mSecondValue;
}

void LobbyCommand_BuyLeagueActions::describe(std::string& text) const
{
    text += "Buy League Actions Lobby Command\n";
    LobbyCommand::describe(text);
}
