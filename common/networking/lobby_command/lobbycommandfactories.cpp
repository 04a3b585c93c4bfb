/*
 * Makes the lobby commands known to the component factory in one pass, the base LobbyCommand first
 * and then the derived commands in alphabetical order. Registration goes by type, through a
 * template argument, so no command object is passed in. A new command class needs its header
 * included here and a line of its own in the function below. The includes and the registrations
 * run in the same order, which makes it easy to compare the two lists.
 */
#include "common/networking/lobby_command/lobbycommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/lobby_command/lobbycommand.h"
#include "common/networking/lobby_command/lobbycommand_acceptadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_addbooster.h"
#include "common/networking/lobby_command/lobbycommand_addbuddies.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_addignore.h"
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"
#include "common/networking/lobby_command/lobbycommand_addignorebynameresponse.h"
#include "common/networking/lobby_command/lobbycommand_addleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_adjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_asktojoinguild.h"
#include "common/networking/lobby_command/lobbycommand_asktojoinguildresponse.h"
#include "common/networking/lobby_command/lobbycommand_bulkjoin.h"
#include "common/networking/lobby_command/lobbycommand_buyleagueactions.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayerresponse.h"
#include "common/networking/lobby_command/lobbycommand_changebulkstatus.h"
#include "common/networking/lobby_command/lobbycommand_changelobbydisplay.h"
#include "common/networking/lobby_command/lobbycommand_changestatus.h"
#include "common/networking/lobby_command/lobbycommand_concede.h"
#include "common/networking/lobby_command/lobbycommand_configuregroup.h"
#include "common/networking/lobby_command/lobbycommand_createguild.h"
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_displaystats.h"
#include "common/networking/lobby_command/lobbycommand_gameserviceerror.h"
#include "common/networking/lobby_command/lobbycommand_guildkick.h"
#include "common/networking/lobby_command/lobbycommand_infoenummessage.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_joinleague.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_leaveguild.h"
#include "common/networking/lobby_command/lobbycommand_leaveleague.h"
#include "common/networking/lobby_command/lobbycommand_notifyofbuddy.h"
#include "common/networking/lobby_command/lobbycommand_notifyofignore.h"
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_removeadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/lobby_command/lobbycommand_respondaddbuddy.h"
#include "common/networking/lobby_command/lobbycommand_selectcard.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_sendping.h"
#include "common/networking/lobby_command/lobbycommand_sendpingdenial.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/networking/lobby_command/lobbycommand_setdraft.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobby_command/lobbycommand_setflag.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecollection.h"
#include "common/networking/lobby_command/lobbycommand_setleagueinfo.h"
#include "common/networking/lobby_command/lobbycommand_settournament.h"
#include "common/networking/lobby_command/lobbycommand_setupdraft.h"
#include "common/networking/lobby_command/lobbycommand_starttournamentround.h"
#include "common/networking/lobby_command/lobbycommand_updatetournament.h"

// Keeps no record of having run, so a second call would ask for the same registrations again.
// Nothing ties a command class to this list at compile time: a class that is left out still
// builds, but this function does not register it.
void registerLobbyCommandFactories()
{
    // The base is registered as a class of its own, beside the commands derived from it. Derived
    // commands also lean on it for their shared part, as where their copyFrom and describe call
    // the base version.
    ComponentFactory::registerPersistentClass<LobbyCommand>();
    // LobbyService::answerResumeOffer fills and sends this one when the current account answers an
    // offer. It carries the match and game ids remembered from the offer, the current lobby and
    // whether the answer is yes.
    ComponentFactory::registerPersistentClass<LobbyCommand_AcceptAdjournedGame>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddBooster>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddBuddies>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddGroups>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddIgnore>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddIgnoreByName>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddIgnoreByNameResponse>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddLeagueCards>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AdjournedGame>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AskToJoinGuild>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AskToJoinGuildResponse>();
    ComponentFactory::registerPersistentClass<LobbyCommand_BulkJoin>();
    ComponentFactory::registerPersistentClass<LobbyCommand_BuyLeagueActions>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChallengeLeaguePlayer>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChallengeLeaguePlayerResponse>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeBulkStatus>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeLobbyDisplay>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ChangeStatus>();
    ComponentFactory::registerPersistentClass<LobbyCommand_Concede>();
    ComponentFactory::registerPersistentClass<LobbyCommand_ConfigureGroup>();
    ComponentFactory::registerPersistentClass<LobbyCommand_CreateGuild>();
    // Sent by LobbyService::deleteAdjournedGame, but only when the deleting account is the user's
    // own; a deletion by somebody else just leads to a notice there.
    ComponentFactory::registerPersistentClass<LobbyCommand_DeleteAdjournedGame>();
    ComponentFactory::registerPersistentClass<LobbyCommand_DisplayStats>();
    ComponentFactory::registerPersistentClass<LobbyCommand_GameServiceError>();
    ComponentFactory::registerPersistentClass<LobbyCommand_GuildKick>();
    ComponentFactory::registerPersistentClass<LobbyCommand_InfoEnumMessage>();
    ComponentFactory::registerPersistentClass<LobbyCommand_Join>();
    ComponentFactory::registerPersistentClass<LobbyCommand_JoinLeague>();
    // Sent by LobbyService::leaveLobby with the current account and the group id, after the
    // tournament check has let the leave through.
    ComponentFactory::registerPersistentClass<LobbyCommand_Leave>();
    ComponentFactory::registerPersistentClass<LobbyCommand_LeaveGuild>();
    ComponentFactory::registerPersistentClass<LobbyCommand_LeaveLeague>();
    ComponentFactory::registerPersistentClass<LobbyCommand_NotifyOfBuddy>();
    ComponentFactory::registerPersistentClass<LobbyCommand_NotifyOfIgnore>();
    // Sent by LobbyService::offerResume when the current account makes the offer. An offer from
    // another player takes the other path there and becomes a question to the user.
    ComponentFactory::registerPersistentClass<LobbyCommand_OfferAdjournedGame>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveAdjournedGame>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveBuddies>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveGroups>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveIgnore>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RequestAddBuddy>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RespondAddBuddy>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SelectCard>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SelectTournamentDeck>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SendPing>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SendPingDenial>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SendText>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetDraft>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetDraftReady>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetFlag>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueCards>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueCollection>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetLeagueInfo>();
    ComponentFactory::registerPersistentClass<LobbyCommand_SetTournament>();
    // Its class id is 306, while the two classes after it have 300 and 293, so a place in this
    // list says nothing about the id. When the command is built by its add methods, the seat order
    // and the round order are simply the order of the calls.
    ComponentFactory::registerPersistentClass<LobbyCommand_SetupDraft>();
    // A small command of two integers, the tournament id and the round, whose execute only posts a
    // display action and changes no lobby.
    ComponentFactory::registerPersistentClass<LobbyCommand_StartTournamentRound>();
    // Unlike the round start above, this command also changes client state: its execute writes the
    // standings, sub-state and round into the registered lobby of its group.
    ComponentFactory::registerPersistentClass<LobbyCommand_UpdateTournament>();
}
