/*
 * Brings a tournament's new standings, round and sub-state to the client. The read and write
 * methods move the fields in one fixed order, with a pair of element functions for a single
 * standings entry. Execute sorts the standings, posts them as a display action and then stores
 * them in the lobby of the group, if that lobby is registered.
 */
#include "common/networking/lobby_command/lobbycommand_updatetournament.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/lobbyservice.h"

#include <algorithm>

// A standings entry travels as its three integers.
bool writeElement(BinaryStream& stream, const LobbyStanding& standing)
{
    return stream.writeInt(standing.accountID) && stream.writeInt(standing.firstValue)
           && stream.writeInt(standing.secondValue);
}

// Mirrors writeElement: account id, first value, second value. The entry may be partly filled when
// false is returned.
bool readElement(BinaryStream& stream, LobbyStanding& standing)
{
    return stream.readInt(standing.accountID) && stream.readInt(standing.firstValue)
           && stream.readInt(standing.secondValue);
}

namespace {

constexpr int32_t kStandingsAction = 72;

} // namespace

// The standings sit between the tournament id and the round, as in convertComponentToData; the
// first failed read ends the chain.
bool LobbyCommand_UpdateTournament::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mGroupID) && stream.readInt(mTournamentID)
           && readElement(stream, mStandings) && stream.readInt(mRound) && stream.readInt(mSubState)
           && endReading(stream);
}

BinaryStream& LobbyCommand_UpdateTournament::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_UpdateTournament\n");
    annotateStream(stream, "GroupID ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "TournamentID ");
    stream.writeInt(mTournamentID);
    writeElement(stream, mStandings);
    annotateStream(stream, "Round");
    stream.writeInt(mRound);
    annotateStream(stream, "SubState");
    stream.writeInt(mSubState);
    annotateStream(stream, "Ending LobbyCommand_UpdateTournament\n");
    return endWriting(stream);
}

bool LobbyCommand_UpdateTournament::execute()
{
    // Sorts the member itself, so the lobby below gets the sorted list too. With points 3, 6, 3
    // for accounts 10, 11, 12 the order becomes 11, 10, 12.
    std::stable_sort(mStandings.begin(), mStandings.end(),
                     [](const LobbyStanding& a, const LobbyStanding& b) { return a.secondValue > b.secondValue; });
    // Three parallel lists: the same index in each belongs to the same standings entry.
    IntegerList accounts;
    IntegerList opponents;
    IntegerList points;
    for (const LobbyStanding& standing : mStandings) {
        accounts.push_back(standing.accountID);
        opponents.push_back(standing.firstValue);
        points.push_back(standing.secondValue);
    }
    auto* standings = new DisplayAction(kStandingsAction);
    standings->addArg(mGroupID);
    standings->addArg(mTournamentID);
    standings->addArg(mRound);
    standings->addArg(accounts);
    standings->addArg(opponents);
    standings->addArg(points);
    standings->addArg(mSubState);
    ClientApplication::instance()->postDisplayAction(standings);
    // An unknown group only skips the update of the lobby; the display action is already posted
    // and the result is still true.
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID)) {
        lobby->setStandings(mStandings);
        lobby->setSubState(mSubState);
        lobby->setTournamentRound(mRound);
    }
    return true;
}

void LobbyCommand_UpdateTournament::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_UpdateTournament*>(&target);
    hv_assert(command);
    command->mGroupID = mGroupID;
    command->mTournamentID = mTournamentID;
    command->mStandings = mStandings;
    command->mRound = mRound;
    command->mSubState = mSubState;
}

// Adds the four integers to the text, but not the standings entries.
void LobbyCommand_UpdateTournament::describe(std::string& text) const
{
    text += "UpdateTournament Lobby Command\n";
    LobbyCommand::describe(text);
    appendFormatted(text, "Group ID: %d\nTournament ID: %d\nRound: %d\nSubState: %d\n", mGroupID, mTournamentID,
                    mRound, mSubState);
}
