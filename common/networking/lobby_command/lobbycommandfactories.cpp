#include "common/networking/lobby_command/lobbycommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/lobby_command/lobbycommand.h"
#include "common/networking/lobby_command/lobbycommand_addgroups.h"
#include "common/networking/lobby_command/lobbycommand_leave.h"
#include "common/networking/lobby_command/lobbycommand_removegroups.h"

void registerLobbyCommandFactories()
{
    ComponentFactory::registerPersistentClass<LobbyCommand>();
    ComponentFactory::registerPersistentClass<LobbyCommand_Leave>();
    ComponentFactory::registerPersistentClass<LobbyCommand_AddGroups>();
    ComponentFactory::registerPersistentClass<LobbyCommand_RemoveGroups>();
}
