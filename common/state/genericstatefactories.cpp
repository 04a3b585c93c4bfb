#include "common/state/genericstatefactories.h"

#include "common/all/componentfactory.h"
#include "common/state/actionplayedstate.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/doublepassstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/phasestate.h"
#include "common/state/playcardstate.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

void registerGenericStateFactories()
{
    // In the order of the state classes' names.
    ComponentFactory::registerPersistentClass<ActionPlayedState>();
    ComponentFactory::registerPersistentClass<CancellableStateMachineState>();
    ComponentFactory::registerPersistentClass<DoublePassState>();
    ComponentFactory::registerPersistentClass<GetTargetState>();
    ComponentFactory::registerPersistentClass<HandleResponseState>();
    ComponentFactory::registerPersistentClass<PhaseState>();
    ComponentFactory::registerPersistentClass<PlayCardState>();
    ComponentFactory::registerPersistentClass<PlaySingleCardState>();
    ComponentFactory::registerPersistentClass<ProcessEventEmissionState>();
    ComponentFactory::registerPersistentClass<StateMachine>();
    ComponentFactory::registerPersistentClass<StateMachineState>();
}
