/*
 * Makes the networking commands known to the component factory, which creates objects from the
 * class ids found in data. NetworkService asks the factory about the id at the head of a received
 * frame and skips the frame when the id is not registered. A new command of this directory
 * therefore needs its include and its line here before it can be received.
 */
#include "common/networking/networkingfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/networkcommand.h"
#include "common/networking/networkcommand_connectiontimedout.h"
#include "common/networking/networkcommand_disconnect.h"
#include "common/networking/networkcommand_errormsg.h"
#include "common/networking/networkcommand_ping.h"
#include "common/networking/networkcommand_querydisconnect.h"
#include "common/networking/networkcommand_systemmessage.h"
#include "common/networking/networkcommand_time.h"
#include "common/networking/networkcommand_updatelag.h"

void registerNetworkingFactories()
{
    ComponentFactory::registerPersistentClass<NetworkCommand>();
    ComponentFactory::registerPersistentClass<NetworkCommand_ConnectionTimedout>();
    ComponentFactory::registerPersistentClass<NetworkCommand_Disconnect>();
    ComponentFactory::registerPersistentClass<NetworkCommand_ErrorMsg>();
    ComponentFactory::registerPersistentClass<NetworkCommand_Ping>();
    ComponentFactory::registerPersistentClass<NetworkCommand_QueryDisconnect>();
    ComponentFactory::registerPersistentClass<NetworkCommand_SystemMessage>();
    ComponentFactory::registerPersistentClass<NetworkCommand_Time>();
    ComponentFactory::registerPersistentClass<NetworkCommand_UpdateLag>();
}
