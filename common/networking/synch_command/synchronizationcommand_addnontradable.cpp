/*
 * Supplies the step that markInstances runs for a listed instance, adding the mark.
 */
#include "common/networking/synch_command/synchronizationcommand_addnontradable.h"

#include "common/property/collectionitem.h"

void SynchronizationCommand_AddNonTradable::mark(CollectionItem& item, const InstanceID& instance) const
{
    item.addNonTradableInstance(instance);
}
