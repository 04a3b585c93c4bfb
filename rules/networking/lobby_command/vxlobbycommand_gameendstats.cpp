/*
 * Carries the outcome of a finished match to the client and posts it to the user interface. Three
 * numbers describe the match as a whole, and three maps keyed by account id describe its players.
 * Reader and writer use the same sequence, numbers first and maps after them.
 */
#include "rules/networking/lobby_command/vxlobbycommand_gameendstats.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kGameEndStatsAction = 20080;

// Empties the map first, so accounts from earlier contents cannot remain among those read.
bool readReplacingMap(BinaryStream& stream, IntIntMap& map)
{
    map.clear();
    return readElement(stream, map);
}

} // namespace

bool VXLobbyCommand_GameEndStats::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Stops at the first failure, so a false result may leave some fields new and others old.
    return readLayers(stream, version) && stream.readInt(mGroupID) && stream.readInt(mMapID)
        && stream.readInt(mTurnNumber) && readReplacingMap(stream, mResults) && readReplacingMap(stream, mVictoryKinds)
        && readReplacingMap(stream, mRaces) && endReading(stream);
}

BinaryStream& VXLobbyCommand_GameEndStats::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    stream.writeInt(mGroupID);
    stream.writeInt(mMapID);
    stream.writeInt(mTurnNumber);
    writeElement(stream, mResults);
    writeElement(stream, mVictoryKinds);
    writeElement(stream, mRaces);
    return endWriting(stream);
}

bool VXLobbyCommand_GameEndStats::execute()
{
    // The action receives the six values in the sequence of the stream. The client application is
    // dereferenced directly, so it must exist when the command runs.
    ClientApplication::instance()->postAction(kGameEndStatsAction, mGroupID, mMapID, mTurnNumber, mResults,
                                              mVictoryKinds, mRaces);
    return true;
}

NetworkCommand* VXLobbyCommand_GameEndStats::clone() const
{
    return cloneAs<VXLobbyCommand_GameEndStats>();
}

void VXLobbyCommand_GameEndStats::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXLobbyCommand_GameEndStats*>(&target);
    hv_assert(clone);
    // Copies the base part; the six fields below replace whatever the target held, including its
    // whole maps.
    LobbyCommand::copyFrom(target);
    clone->mGroupID = mGroupID;
    clone->mMapID = mMapID;
    clone->mTurnNumber = mTurnNumber;
    clone->mResults = mResults;
    clone->mVictoryKinds = mVictoryKinds;
    clone->mRaces = mRaces;
}

void VXLobbyCommand_GameEndStats::describe(std::string& text) const
{
    text += "Change Lobby display Lobby Command\n";
    LobbyCommand::describe(text);
}
