/*
 * Makes the end-of-game statistics command known to the component factory as a persistent class.
 */
#include "rules/networking/lobby_command/vxlobbycommandfactories.h"

#include "common/all/componentfactory.h"
#include "rules/networking/lobby_command/vxlobbycommand_gameendstats.h"

void registerVXLobbyCommandFactories()
{
    ComponentFactory::registerPersistentClass<VXLobbyCommand_GameEndStats>();
}
