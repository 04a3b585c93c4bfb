#include "common/lobby/lobbyfactories.h"

#include "common/all/componentfactory.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"

#include <QMetaType>

void registerLobbyFactories()
{
    ComponentFactory::registerPersistentClass<Lobby>();
    ComponentFactory::registerPersistentClass<Match>();
    // The seat signals carry lists under this name: a connection made by
    // signature, or one queued by it, looks the type up by name.
    qRegisterMetaType<IntegerList>("IntegerList");
}
