#include "common/state/genericstatefactories.h"

#include "common/all/componentfactory.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

void registerGenericStateFactories()
{
    ComponentFactory::registerPersistentClass<StateMachine>();
    ComponentFactory::registerPersistentClass<StateMachineState>();
}
