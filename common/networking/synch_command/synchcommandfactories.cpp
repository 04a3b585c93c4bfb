/*
 * Makes the synchronisation commands known to the component factory by their types, the plain base
 * command included. The calls need no shared state in this file, and a command added to the
 * program needs both its include above and its own call in the function below.
 */
#include "common/networking/synch_command/synchcommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/synch_command/synchronizationcommand.h"
#include "common/networking/synch_command/synchronizationcommand_addnontradable.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_processbulkfulfillment.h"
#include "common/networking/synch_command/synchronizationcommand_processfulfillment.h"
#include "common/networking/synch_command/synchronizationcommand_removeinstances.h"
#include "common/networking/synch_command/synchronizationcommand_removenontradable.h"
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"
#include "common/networking/synch_command/synchronizationcommand_setmodid.h"
#include "common/networking/synch_command/synchronizationcommand_start.h"
#include "common/networking/synch_command/synchronizationcommand_startdelivery.h"
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"
#include "common/networking/synch_command/synchronizationcommand_update.h"

void registerSynchronizationCommandFactories()
{
    // The base is registered too because it is a concrete class with its own class id, 82. A
    // subclass that declares no kClassID inherits this 82, so every class registered here declares
    // its own, such as 86 for the complete command.
    ComponentFactory::registerPersistentClass<SynchronizationCommand>();
    // This command and the one that removes the mark are registered, but not the
    // NonTradableMarksCommand they share: its mark is pure virtual, so no object of it can be
    // created.
    ComponentFactory::registerPersistentClass<SynchronizationCommand_AddNonTradable>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_Complete>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_ProcessBulkFulfillment>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_ProcessFulfillment>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_RemoveInstances>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_RemoveNonTradable>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_SendInstances>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_SetDesired>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_SetModID>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_Start>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_StartDelivery>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_StartInstances>();
    ComponentFactory::registerPersistentClass<SynchronizationCommand_Update>();
}
