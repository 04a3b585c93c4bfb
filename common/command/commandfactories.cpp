#include "common/command/commandfactories.h"

#include "common/all/componentfactory.h"
#include "common/command/commandobject.h"

void registerAllCommandObjects()
{
    ComponentFactory::registerPersistentClass<CommandObject>();
}
