#include "rules/game/gameclassfactories.h"

#include "common/all/componentfactory.h"
#include "rules/game/vxgameturn.h"

void registerGameClassFactories()
{
    ComponentFactory::registerPersistentClass<VXGameTurn>();
}
