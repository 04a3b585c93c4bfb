#include "rules/command/commandobjectfactories.h"

#include "common/all/componentfactory.h"
#include "rules/command/vxcommandobject_createcard.h"

void registerCommandObjectFactories()
{
    ComponentFactory::registerPersistentClass<VXCommandObject_CreateCard>();
}
