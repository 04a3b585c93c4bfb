#include "common/property/recordfactories.h"

#include "common/all/componentfactory.h"
#include "common/property/instanceid.h"

void registerRecordFactories()
{
    ComponentFactory::registerPersistentClass<InstanceID>();
}
