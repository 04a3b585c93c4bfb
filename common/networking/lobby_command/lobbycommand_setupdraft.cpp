/*
 * Prepares the client for a draft. Execute posts two display actions to the client application,
 * first the draft order and then the packs, and afterwards gives the pack list to the draft's
 * lobby if there is one. The action for the packs is filled up with zeros to a minimum length,
 * while the lobby gets the list as it came. The stream holds the tournament id, the order, the
 * packs and the group id in that sequence.
 */
#include "common/networking/lobby_command/lobbycommand_setupdraft.h"

#include "common/all/annotatestream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"

namespace {

constexpr int32_t kDraftPacksAction = 81;
constexpr int32_t kDraftOrderAction = 83;
// The draft screen shows at least this many packs.
constexpr size_t kShownDraftPacks = 3;

} // namespace

bool LobbyCommand_SetupDraft::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readInt(mTournamentID) && readElement(stream, mDraftOrder)
           && readElement(stream, mDraftPacks) && stream.readInt(mGroupID) && endReading(stream);
}

BinaryStream& LobbyCommand_SetupDraft::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SetupDraft\n");
    annotateStream(stream, "tournamentID ");
    stream.writeInt(mTournamentID);
    writeElement(stream, mDraftOrder);
    writeElement(stream, mDraftPacks);
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending LobbyCommand_SetupDraft\n");
    return endWriting(stream);
}

bool LobbyCommand_SetupDraft::execute()
{
    ClientApplication* application = ClientApplication::instance();
    auto* order = new DisplayAction(kDraftOrderAction);
    // The whole order goes in as one argument, unlike the packs below, which become one argument
    // each.
    order->addArg(mDraftOrder);
    // The arguments are complete before the action is posted, and the pointer is not used or
    // deleted here afterwards.
    application->postDisplayAction(order);
    auto* packs = new DisplayAction(kDraftPacksAction);
    for (const int32_t pack : mDraftPacks)
        packs->addArg(pack);
    // Packs 7 and 9 give the arguments 7, 9, 0, and an empty list gives three zeros. With four
    // packs the loop does not run and all four are passed. Counting up from the size also avoids
    // the unsigned subtraction 3 - 4, which would wrap to a huge number.
    for (size_t shown = mDraftPacks.size(); shown < kShownDraftPacks; ++shown)
        packs->addArg(0);
    application->postDisplayAction(packs);
    // Without a known lobby for the group this step is skipped; the display actions have been
    // posted by then and the result is still true.
    if (Lobby* lobby = LobbyService::instance()->getLobby(mGroupID))
        lobby->setDraftPacks(mDraftPacks);
    return true;
}

void LobbyCommand_SetupDraft::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SetupDraft*>(&target);
    hv_assert(command);
    command->mTournamentID = mTournamentID;
    command->mDraftOrder = mDraftOrder;
    // Copies the list as received; the zeros added in execute go only into the display action and
    // never into this field.
    command->mDraftPacks = mDraftPacks;
    command->mGroupID = mGroupID;
}

void LobbyCommand_SetupDraft::describe(std::string& text) const
{
    text += "SetupDraft Lobby Command\n";
    LobbyCommand::describe(text);
}
