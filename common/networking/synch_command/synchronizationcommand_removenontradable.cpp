/*
 * Supplies the step that markInstances runs for a listed instance, removing a mark.
 */
#include "common/networking/synch_command/synchronizationcommand_removenontradable.h"

#include "common/property/collectionitem.h"

void SynchronizationCommand_RemoveNonTradable::mark(CollectionItem& item, const InstanceID& instance) const
{
    item.removeNonTradableInstance(instance);
}
