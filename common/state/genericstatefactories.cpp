#include "common/state/genericstatefactories.h"

#include "common/all/componentfactory.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/phasestate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

void registerGenericStateFactories()
{
    // In the order of the state classes' names.
    ComponentFactory::registerPersistentClass<CancellableStateMachineState>();
    ComponentFactory::registerPersistentClass<HandleResponseState>();
    ComponentFactory::registerPersistentClass<PhaseState>();
    ComponentFactory::registerPersistentClass<StateMachine>();
    ComponentFactory::registerPersistentClass<StateMachineState>();
}
