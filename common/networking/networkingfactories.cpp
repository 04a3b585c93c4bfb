#include "common/networking/networkingfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/networkcommand.h"
#include "common/networking/networkcommand_ping.h"

void registerNetworkingFactories()
{
    ComponentFactory::registerPersistentClass<NetworkCommand>();
    ComponentFactory::registerPersistentClass<NetworkCommand_Ping>();
}
