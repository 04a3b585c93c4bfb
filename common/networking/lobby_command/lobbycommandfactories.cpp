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
}
