/*
 * Passes the three core classes to the component factory by type alone; a further core persistent
 * class needs its own line here.
 */
#include "common/all/corefactories.h"

#include "common/all/componentfactory.h"
#include "common/all/exception.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"

void registerCoreFactories()
{
    ComponentFactory::registerPersistentClass<Exception>();
    ComponentFactory::registerPersistentClass<PropertySet>();
    ComponentFactory::registerPersistentClass<ValueData>();
}
