// Feeds arbitrary bytes to the readers of the lobby commands: the first byte
// picks the class and the second a version it can read; the headers of that
// class and version come first, then the rest of the bytes as its fields.
// What reads is written and read back. A read may fail or throw an Exception
// record; it must never crash or read outside the buffer.

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/networking/lobby_command/lobbycommand.h"
#include "common/networking/lobby_command/lobbycommand_addbooster.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_addleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_buyleagueactions.h"
#include "common/networking/lobby_command/lobbycommand_bulkjoin.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayerresponse.h"
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"
#include "common/networking/lobby_command/lobbycommand_changelobbydisplay.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_configuregroup.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_joinleague.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_leaveleague.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"
#include "common/networking/lobby_command/lobbycommand_selectcard.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_setdraft.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecollection.h"
#include "common/networking/lobby_command/lobbycommand_setleagueinfo.h"
#include "common/networking/lobby_command/lobbycommand_settournament.h"
#include "common/networking/lobby_command/lobbycommand_setupdraft.h"
#include "common/networking/lobby_command/lobbycommand_starttournamentround.h"
#include "common/networking/lobby_command/lobbycommand_updatetournament.h"
#include "rules/state/allcomponentfactories.h"
#include "unloggedruns.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

namespace {

// Each run builds one lobby command, reads it from a stream made of generated headers and fuzzer
// bytes, and sends a successful read through a write and a second read. The entry point takes the
// class from this table and leaves the rest to readAndRewrite, which gets its objects from the
// factory through created and its header layout from headerCount. The factories must therefore be
// registered before the first command is made. Records thrown anywhere along this path are caught
// and freed in the entry point.
constexpr int32_t kLobbyCommandClasses[] = {
    LobbyCommand::kClassID,
    LobbyCommand_Join::kClassID,
    LobbyCommand_Leave::kClassID,
    LobbyCommand_BulkJoin::kClassID,
    LobbyCommand_ChangeStatus::kClassID,
    LobbyCommand_ChangeBulkStatus::kClassID,
    LobbyCommand_ChangeLobbyDisplay::kClassID,
    LobbyCommand_AddGroups::kClassID,
    LobbyCommand_RemoveGroups::kClassID,
    LobbyCommand_ConfigureGroup::kClassID,
    // Leagues, tournaments and drafts.
    LobbyCommand_AddBooster::kClassID,
    LobbyCommand_AddLeagueCards::kClassID,
    LobbyCommand_BuyLeagueActions::kClassID,
    LobbyCommand_ChallengeLeaguePlayer::kClassID,
    LobbyCommand_ChallengeLeaguePlayerResponse::kClassID,
    LobbyCommand_JoinLeague::kClassID,
    LobbyCommand_LeaveLeague::kClassID,
    LobbyCommand_SetLeagueCards::kClassID,
    LobbyCommand_SetLeagueCollection::kClassID,
    LobbyCommand_SetLeagueInfo::kClassID,
    LobbyCommand_SetTournament::kClassID,
    LobbyCommand_StartTournamentRound::kClassID,
    LobbyCommand_UpdateTournament::kClassID,
    LobbyCommand_SelectTournamentDeck::kClassID,
    LobbyCommand_SetupDraft::kClassID,
    LobbyCommand_SetDraft::kClassID,
    LobbyCommand_SetDraftReady::kClassID,
    LobbyCommand_SelectCard::kClassID,
};

// The result is constant; it only gives the entry point a value to initialise a static with, so
// that registration runs once per process.
bool initialise()
{
    discardErrorLogs();
    // The commands carry decks, lobbies and values of every kind.
    registerAllComponentFactories();
    return true;
}

// Gives the caller ownership of a new command, or null when the cast to LobbyCommand fails.
std::unique_ptr<LobbyCommand> created(int32_t classID)
{
    return std::unique_ptr<LobbyCommand>(dynamic_cast<LobbyCommand*>(ComponentFactory::instance().create(classID)));
}

// How many headers of its own class and version a command of the class
// writes before its fields.
int headerCount(const LobbyCommand& command)
{
    // The count comes from what a command really writes, so no table of header layouts has to be
    // kept in step with the classes.
    BinaryStream stream;
    command.convertComponentToData(stream);
    stream.rewind();
    int count = 0;
    int32_t classID = 0;
    int32_t version = 0;
    // Counting stops at the first pair of integers that differs from the command's own class and
    // version, or when the stream runs out. A form that starts with two such pairs followed by
    // other values gives 2.
    while (stream.readInt(classID) && stream.readInt(version) && classID == command.getClassID()
           && version == command.getVersion())
        ++count;
    return count;
}

void readAndRewrite(int32_t classID, uint8_t versionChoice, const uint8_t* data, size_t size)
{
    const std::unique_ptr<LobbyCommand> command = created(classID);
    if (!command)
        return;
    // Maps the byte onto 1 up to the command's current version, which must be at least 1 for the
    // remainder to exist. With a current version of 3, byte 7 gives 1 + 7 % 3 = 2.
    const int32_t version = 1 + versionChoice % command->getVersion();
    BinaryStream stream;
    // The number of headers is that of the current form, even when an older version is written
    // into them.
    for (int i = headerCount(*command); i > 0; --i) {
        stream.writeInt(classID);
        stream.writeInt(version);
    }
    stream.writeBytes(data, static_cast<int32_t>(size));
    stream.rewind();
    if (!command->reconstructComponentFromData(stream))
        return;
    BinaryStream written;
    command->convertComponentToData(written);
    written.rewind();
    // The result is ignored: the second read may fail, but it must not crash. A fresh object is
    // used so that nothing from the first read is carried over.
    created(classID)->reconstructComponentFromData(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialise();
    (void)initialised;
    if (size < 2)
        return 0;
    // The remainder keeps the index inside the table: with its 28 entries, byte 30 picks index 2,
    // the leave command. Adding or reordering entries changes which class a stored input reaches.
    const int32_t classID = kLobbyCommandClasses[data[0] % std::size(kLobbyCommandClasses)];
    try {
        readAndRewrite(classID, data[1], data + 2, size - 2);
    } catch (Exception* thrown) {
        // Records are thrown as pointers, so the handler must delete them; the commands themselves
        // are released by their owners as the stack unwinds.
        delete thrown;
    }
    return 0;
}
