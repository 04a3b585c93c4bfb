#include "common/lobby/lobbyfactories.h"

#include "common/all/componentfactory.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"

void registerLobbyFactories()
{
    ComponentFactory::registerPersistentClass<Lobby>();
    ComponentFactory::registerPersistentClass<Match>();
}
