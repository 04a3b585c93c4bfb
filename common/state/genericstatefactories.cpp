/*
 * Fills the component factory with the state machine and its state classes, one registration call
 * per class. The whole work is a fixed list without conditions, so the set of classes a saved game
 * can name here is known once the function returns. Each class is passed as a template argument,
 * which is why its full header is included above.
 */
#include "common/state/genericstatefactories.h"

#include "common/all/componentfactory.h"
#include "common/state/actionplayedstate.h"
#include "common/state/alternatemultiactionstate.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/chainedactionstate.h"
#include "common/state/clonestate.h"
#include "common/state/customchoicedialogstate.h"
#include "common/state/discardcardstate.h"
#include "common/state/doublepassstate.h"
#include "common/state/drawcardstate.h"
#include "common/state/executerulestate.h"
#include "common/state/getsimultaneoustargetstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/introducecardstate.h"
#include "common/state/multiactionstate.h"
#include "common/state/multiplayerstate.h"
#include "common/state/phasestate.h"
#include "common/state/pickliststate.h"
#include "common/state/playcardstate.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/reshufflestate.h"
#include "common/state/revealstate.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

// A new persistent state class needs its include and a line here. For example, an archived
// ExecuteRuleState carries class id 379; its registration lets the factory create an empty one
// with the default constructor, which reconstructComponentFromData then fills.
void registerStateClasses()
{
    // In the order of the state classes' names.
    ComponentFactory::registerPersistentClass<ActionPlayedState>();
    ComponentFactory::registerPersistentClass<AlternateMultiActionState>();
    // This class and StateMachineState are bases of other states in the list, yet have lines of
    // their own: registering a derived class covers that class alone.
    ComponentFactory::registerPersistentClass<CancellableStateMachineState>();
    ComponentFactory::registerPersistentClass<ChainedActionState>();
    ComponentFactory::registerPersistentClass<CloneState>();
    ComponentFactory::registerPersistentClass<CustomChoiceDialogState>();
    ComponentFactory::registerPersistentClass<DiscardCardState>();
    ComponentFactory::registerPersistentClass<DoublePassState>();
    ComponentFactory::registerPersistentClass<DrawCardState>();
    ComponentFactory::registerPersistentClass<ExecuteRuleState>();
    ComponentFactory::registerPersistentClass<GetSimultaneousTargetState>();
    ComponentFactory::registerPersistentClass<GetTargetState>();
    ComponentFactory::registerPersistentClass<HandleResponseState>();
    ComponentFactory::registerPersistentClass<IntroduceCardState>();
    ComponentFactory::registerPersistentClass<MultiActionState>();
    ComponentFactory::registerPersistentClass<MultiPlayerState>();
    ComponentFactory::registerPersistentClass<PhaseState>();
    ComponentFactory::registerPersistentClass<PickListState>();
    ComponentFactory::registerPersistentClass<PlayCardState>();
    ComponentFactory::registerPersistentClass<PlaySingleCardState>();
    ComponentFactory::registerPersistentClass<ProcessEventEmissionState>();
    ComponentFactory::registerPersistentClass<ReshuffleState>();
    ComponentFactory::registerPersistentClass<RevealState>();
    // The machine is not a state itself, but it is archived as a component too.
    ComponentFactory::registerPersistentClass<StateMachine>();
    ComponentFactory::registerPersistentClass<StateMachineState>();
}
