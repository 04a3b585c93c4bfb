/*
 * Makes the base order class and the four order classes included here known to the component
 * factory as persistent classes. A new class of order needs both its include and its call here.
 */
#include "rules/queuedcommands/queuedcommandfactories.h"

#include "common/all/componentfactory.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommand_setwaypointforfleet.h"

void registerQueuedCommandFactories()
{
    ComponentFactory::registerPersistentClass<QueuedCommand>();
    ComponentFactory::registerPersistentClass<QueuedCommand_ChangeProduction>();
    ComponentFactory::registerPersistentClass<QueuedCommand_MoveEntityToFleet>();
    ComponentFactory::registerPersistentClass<QueuedCommand_PlayCard>();
    ComponentFactory::registerPersistentClass<QueuedCommand_SetWaypointForFleet>();
}
