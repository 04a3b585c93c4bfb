/*
 * Hands the state machine and the concrete state classes to ComponentFactory, one template call
 * per class, so that a stored turn can be turned back into live objects. The single function keeps
 * no state and has no branches: control runs straight down the list. It has to run before the
 * first stored turn is read, because the factory can only recreate classes it has been told about.
 * The phase states, the card-play states and the machine all go through the same call.
 */
#include "rules/state/statefactories.h"

#include "common/all/componentfactory.h"
#include "rules/state/vxactionplayedstate.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxcheckvictorystate.h"
#include "rules/state/vxcleanupphasestate.h"
#include "rules/state/vxcombatphasestate.h"
#include "rules/state/vxconquerphasestate.h"
#include "rules/state/vxdeployphasestate.h"
#include "rules/state/vxdestinyphasestate.h"
#include "rules/state/vxdrawcardstate.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/state/vxendturnphasestate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxmovementphasestate.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxproductionphasestate.h"
#include "rules/state/vxqueuedactionplayedstate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/vxstartofgamestate.h"
#include "rules/state/vxstatemachine.h"
#include "rules/state/vxvotingphasestate.h"

// Each call names a concrete type, so the header of that type must be included above. A new state
// that can be stored needs both an include and a call, placed where its name falls in the order.
void registerStateFactories()
{
    // In the order of the class names.
    ComponentFactory::registerPersistentClass<VXActionPlayedState>();
    ComponentFactory::registerPersistentClass<VXBattleState>();
    ComponentFactory::registerPersistentClass<VXBeginTurnPhaseState>();
    ComponentFactory::registerPersistentClass<VXBombingPhaseState>();
    ComponentFactory::registerPersistentClass<VXCheckVictoryState>();
    ComponentFactory::registerPersistentClass<VXCleanupPhaseState>();
    ComponentFactory::registerPersistentClass<VXCombatPhaseState>();
    ComponentFactory::registerPersistentClass<VXConquerPhaseState>();
    ComponentFactory::registerPersistentClass<VXDeployPhaseState>();
    ComponentFactory::registerPersistentClass<VXDestinyPhaseState>();
    ComponentFactory::registerPersistentClass<VXDrawCardState>();
    ComponentFactory::registerPersistentClass<VXDrawPhaseState>();
    ComponentFactory::registerPersistentClass<VXEndTurnPhaseState>();
    ComponentFactory::registerPersistentClass<VXHandleResponseState>();
    ComponentFactory::registerPersistentClass<VXListSelectState>();
    ComponentFactory::registerPersistentClass<VXMovementPhaseState>();
    ComponentFactory::registerPersistentClass<VXPlanningPhaseState>();
    ComponentFactory::registerPersistentClass<VXProcessEventEmissionState>();
    ComponentFactory::registerPersistentClass<VXProductionPhaseState>();
    ComponentFactory::registerPersistentClass<VXQueuedActionPlayedState>();
    ComponentFactory::registerPersistentClass<VXSimultaneousQueuedPlayState>();
    ComponentFactory::registerPersistentClass<VXStartOfGameState>();
    // The machine is stored as a component like its states, so it stands in the same list.
    ComponentFactory::registerPersistentClass<VXStateMachine>();
    ComponentFactory::registerPersistentClass<VXVotingPhaseState>();
}
