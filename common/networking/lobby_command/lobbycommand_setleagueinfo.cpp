/*
 * Reads a full set of league values but acts on two of them: execute stores the league id in the
 * client application and uses the group id to find the lobby to notify. The other values stay in
 * the command, where its getters can read them. The stream has a fixed order shared by reader and
 * writer, with the challenged players last because they exist only from version 2 on.
 */
#include "common/networking/lobby_command/lobbycommand_setleagueinfo.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

bool LobbyCommand_SetLeagueInfo::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The order of these reads is the stream format. The neighbouring integers and the two maps
    // have equal types, so swapping two of them here but not in the writer would still compile and
    // would silently exchange their values.
    if (!readLayers(stream, version) || !stream.readInt(mLeagueID) || !stream.readInt(mGroupID)
        || !stream.readInt(mLeaguePoints) || !readElement(stream, mFirstMap) || !readElement(stream, mSecondMap)
        || !stream.readInt(mPurchasableBooster) || !stream.readInt(mBoosterCost) || !stream.readInt(mBoosterWeek)
        || !stream.readInt(mBoostersAvailable))
        return false;
    // A version 1 stream has no such list, so the test keeps the reader from running past its
    // data; a fresh command then has an empty list.
    if (version > 1 && !readElement(stream, mChallengedPlayers))
        return false;
    return endReading(stream);
}

BinaryStream& LobbyCommand_SetLeagueInfo::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetLeagueInfo\n");
    annotateStream(stream, "leagueID ");
    stream.writeInt(mLeagueID);
    annotateStream(stream, "groupID ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "leaguePoints");
    stream.writeInt(mLeaguePoints);
    writeElement(stream, mFirstMap);
    writeElement(stream, mSecondMap);
    annotateStream(stream, "PurchaseableBooster: ");
    stream.writeInt(mPurchasableBooster);
    annotateStream(stream, "Booster Cost: ");
    stream.writeInt(mBoosterCost);
    annotateStream(stream, "Booster Week: ");
    stream.writeInt(mBoosterWeek);
    annotateStream(stream, "Booster Avail To Purchase: ");
    stream.writeInt(mBoostersAvailable);
    annotateStream(stream, "ChallengedPlayers: ");
    // Written without a condition, which fits the version 2 that getVersion reports. It has to
    // stay last, where the reader looks for it.
    writeElement(stream, mChallengedPlayers);
    annotateStream(stream, "Ending LobbyCommand_SetLeagueInfo\n");
    return endWriting(stream);
}

bool LobbyCommand_SetLeagueInfo::execute()
{
    // The id is stored before the lobby is told, so that whoever reacts to the update and asks the
    // application finds the new league.
    ClientApplication::instance()->setLeagueID(mLeagueID);
    // A group id without a known lobby gives null. The notice is then skipped, but the league id
    // stays set and the command still succeeds.
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID))
        lobby->emitUpdateLeagueInfo();
    return true;
}

void LobbyCommand_SetLeagueInfo::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetLeagueInfo*>(&target);
    hv_assert(command);
    command->mLeagueID = mLeagueID;
    command->mGroupID = mGroupID;
    command->mLeaguePoints = mLeaguePoints;
    command->mFirstMap = mFirstMap;
    command->mSecondMap = mSecondMap;
    command->mPurchasableBooster = mPurchasableBooster;
    command->mBoosterCost = mBoosterCost;
    command->mBoosterWeek = mBoosterWeek;
    command->mBoostersAvailable = mBoostersAvailable;
    // Each field of the class is listed in this method, and one left out would keep the target's
    // old value without an error.
    command->mChallengedPlayers = mChallengedPlayers;
}

void LobbyCommand_SetLeagueInfo::describe(std::string& text) const
{
    text += "Set League Info Lobby Command\n";
    LobbyCommand::describe(text);
}
