/*
 * Delivers a tournament's standings together with a notice. After the fields are read, execute
 * sorts a copy of the standings by points and posts it to the client as a display action. It then
 * passes the round and duration to the application and, if the group's lobby is known, stores the
 * same sorted list and the round there. The stream side writes the standings unsorted, so the
 * order shown is decided on the receiving end.
 */
#include "common/networking/lobby_command/lobbycommand_displaystats.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

#include <algorithm>

namespace {

constexpr int32_t kStandingsAction = 71;

} // namespace

bool LobbyCommand_DisplayStats::reconstructComponentFromData(BinaryStream& stream)
{
    // Emptied before anything is read, so a read that fails early leaves no standings from
    // previous use.
    mStandings.clear();
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mGroupID) && stream.readInt(mTournamentID)
           && stream.readInt(mRound) && ContainerReader<std::vector<Standing>>(stream).read(mStandings)
           && stream.readInt(mMessage) && stream.readInt(mDuration) && stream.readString(mMessageArg)
           && endReading(stream);
}

BinaryStream& LobbyCommand_DisplayStats::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_DisplayStats\n");
    annotateStream(stream, "groupID");
    stream.writeInt(mGroupID);
    annotateStream(stream, "TournamentID ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "Round ");
    stream.writeInt(mRound);
    ContainerWriter<std::vector<Standing>>(stream).write(mStandings);
    annotateStream(stream, "Message: ");
    stream.writeInt(mMessage);
    annotateStream(stream, "Duration: ");
    stream.writeInt(mDuration);
    annotateStream(stream, "MessageArg: ");
    stream.writeString(mMessageArg);
    annotateStream(stream, "Ending LobbyCommand_DisplayStats\n");
    return endWriting(stream);
}

bool LobbyCommand_DisplayStats::execute()
{
    // Sorting a copy keeps mStandings in its received order for later writes and clones.
    std::vector<Standing> sorted = mStandings;
    // Orders by points, highest first, and being stable leaves equal scores in their incoming
    // order. Standings (7, 9, 3), (9, 7, 6), (4, 0, 3) become accounts 9, 7, 4.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Standing& a, const Standing& b) { return std::get<2>(a) > std::get<2>(b); });
    // The three lists run in parallel: the same index in each belongs to one player. In the
    // example above they are 9, 7, 4, then 7, 9, 0, then 6, 3, 3.
    IntegerList accountIDs;
    IntegerList opponents;
    IntegerList points;
    std::vector<LobbyStanding> standings;
    for (const auto& [accountID, opponent, score] : sorted) {
        accountIDs.push_back(accountID);
        opponents.push_back(opponent);
        points.push_back(score);
        standings.push_back({accountID, opponent, score});
    }
    auto* shown = new DisplayAction(kStandingsAction);
    // The order is part of the action's layout: four numbers, then the three lists, then the
    // optional text.
    for (const int32_t value : {mGroupID, mTournamentID, mRound, mMessage})
        shown->addArg(value);
    for (const IntegerList* list : {&accountIDs, &opponents, &points})
        shown->addArg(*list);
    // An empty text is left out altogether, so the action has seven arguments without it and eight
    // with it.
    if (!mMessageArg.empty())
        shown->addArg(mMessageArg);
    ClientApplication* application = ClientApplication::instance();
    application->postDisplayAction(shown);
    // The duration travels this way only; it is not among the arguments of the action.
    application->setTournamentInfo(mTournamentID, mRound, mDuration, mGroupID);
    // A missing lobby skips just this part, as the action and the tournament info have already
    // gone out.
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID)) {
        lobby->setStandings(standings);
        lobby->setTournamentRound(mRound);
    }
    return true;
}

NetworkCommand* LobbyCommand_DisplayStats::clone() const
{
    auto* copy = new LobbyCommand_DisplayStats;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_DisplayStats::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_DisplayStats*>(&target);
    hv_assert(command);
    command->mGroupID = mGroupID;
    command->mTournamentID = mTournamentID;
    command->mRound = mRound;
    command->mStandings = mStandings;
    command->mMessage = mMessage;
    command->mDuration = mDuration;
    command->mMessageArg = mMessageArg;
}

void LobbyCommand_DisplayStats::describe(std::string& text) const
{
    text += "DisplayStats Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Group ID: " + std::to_string(mGroupID) + "\n";
    text += "Tournament ID: " + std::to_string(mTournamentID) + "\n";
    text += "Round : " + std::to_string(mRound) + "\n";
    text += "Message: " + std::to_string(mMessage) + "\n";
    text += "Duration : " + std::to_string(mDuration) + "\n";
    text += mMessageArg;
}
