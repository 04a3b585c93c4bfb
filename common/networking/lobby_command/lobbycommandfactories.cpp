#include "common/networking/lobby_command/lobbycommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/lobby_command/lobbycommand.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_bulkjoin.h"
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"
#include "common/networking/lobby_command/lobbycommand_changelobbydisplay.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_configuregroup.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"
// Leagues, tournaments and drafts.
#include "common/networking/lobby_command/lobbycommand_addbooster.h"
#include "common/networking/lobby_command/lobbycommand_addleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_buyleagueactions.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayerresponse.h"
#include "common/networking/lobby_command/lobbycommand_joinleague.h"
#include "common/networking/lobby_command/lobbycommand_leaveleague.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecollection.h"
#include "common/networking/lobby_command/lobbycommand_setleagueinfo.h"
#include "common/networking/lobby_command/lobbycommand_settournament.h"
#include "common/networking/lobby_command/lobbycommand_starttournamentround.h"
#include "common/networking/lobby_command/lobbycommand_updatetournament.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_setupdraft.h"
#include "common/networking/lobby_command/lobbycommand_setdraft.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobby_command/lobbycommand_selectcard.h"

void registerLobbyCommandFactories()
{
    ComponentFactory::registerPersistentClass<LobbyCommand>();
    ComponentFactory::registerPersistentClass<LobbyCommand_Join>();
    ComponentFactory::registerPersistentClass<LobbyCommand_Leave>();
    ComponentFactory::registerPersistentClass<LobbyCommand_BulkJoin>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeStatus>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeBulkStatus>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeLobbyDisplay>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddGroups>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveGroups>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ConfigureGroup>();
    // Leagues, tournaments and drafts.
    ComponentFactory::registerPersistentClass<LobbyCommand_AddBooster>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddLeagueCards>();
    ComponentFactory::registerPersistentClass<LobbyCommand_BuyLeagueActions>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChallengeLeaguePlayer>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChallengeLeaguePlayerResponse>();
    ComponentFactory::registerPersistentClass<LobbyCommand_JoinLeague>();
    ComponentFactory::registerPersistentClass<LobbyCommand_LeaveLeague>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueCards>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueCollection>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueInfo>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetTournament>();
    ComponentFactory::registerPersistentClass<LobbyCommand_StartTournamentRound>();
    ComponentFactory::registerPersistentClass<LobbyCommand_UpdateTournament>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SelectTournamentDeck>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetupDraft>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetDraft>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetDraftReady>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SelectCard>();
}
