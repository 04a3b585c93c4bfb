/*
 * Reads, writes, copies and describes a card pick: tournament, group, and the archetype and
 * instance numbers that name the card. The four integers follow the base layers in the same order
 * on both sides.
 */
#include "common/networking/lobby_command/lobbycommand_selectcard.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LobbyCommand_SelectCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mTournamentID) && stream.readInt(mGroupID)
           && stream.readInt(mArchetypeID) && stream.readInt(mInstanceNumber) && endReading(stream);
}

BinaryStream& LobbyCommand_SelectCard::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SelectCard\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "groupID ");
    stream.writeInt(mGroupID);
    // One label covers the next two integers, archetype first and instance second, since the pair
    // together identifies the card.
    annotateStream(stream, "InstanceID: ");
    stream.writeInt(mArchetypeID);
    stream.writeInt(mInstanceNumber);
    annotateStream(stream, "Ending LobbyCommand_SelectCard\n");
    return endWriting(stream);
}

void LobbyCommand_SelectCard::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SelectCard*>(&target);
    // The target has to be of this class, as the four fields below exist nowhere else.
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mGroupID = mGroupID;
    command->mArchetypeID = mArchetypeID;
    command->mInstanceNumber = mInstanceNumber;
}

void LobbyCommand_SelectCard::describe(std::string& text) const
{
    text += "Select Card Lobby Command\n";
    // Only the base class's text follows the title, so the picked card and the tournament do not
    // show up in the description.
    LobbyCommand::describe(text);
}
