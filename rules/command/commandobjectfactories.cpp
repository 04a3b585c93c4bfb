/*
 * Makes the game's own command classes known to the component factory, which needs them to
 * recreate commands from a stored game by class id. There is one registration for each command
 * header included above it, and the function does nothing else: it creates no command and keeps no
 * state of its own. It has to run before a stored game holding such commands is read.
 */
#include "rules/command/commandobjectfactories.h"

#include "common/all/componentfactory.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/command/vxcommandobject_changesystemtype.h"
#include "rules/command/vxcommandobject_changesystemtypedisplay.h"
#include "rules/command/vxcommandobject_changeturn.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_createqueuedcommand.h"
#include "rules/command/vxcommandobject_createtravelgroup.h"
#include "rules/command/vxcommandobject_createtravelgroupcard.h"
#include "rules/command/vxcommandobject_damagehull.h"
#include "rules/command/vxcommandobject_damageshield.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_displaystring.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_enddamage.h"
#include "rules/command/vxcommandobject_endpatrol.h"
#include "rules/command/vxcommandobject_enterbattle.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_giveedge.h"
#include "rules/command/vxcommandobject_infobox.h"
#include "rules/command/vxcommandobject_joinallfleets.h"
#include "rules/command/vxcommandobject_joinfleet.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/command/vxcommandobject_modifyproperty.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/command/vxcommandobject_removefromfleet.h"
#include "rules/command/vxcommandobject_reversedirection.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/command/vxcommandobject_setpatrolpath.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/command/vxcommandobject_showobject.h"
#include "rules/command/vxcommandobject_skipbattlerounds.h"
#include "rules/command/vxcommandobject_switchjumplane.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/command/vxcommandobject_takeownership.h"
#include "rules/command/vxcommandobject_voterdrag.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/command/vxcommandobject_withdraw.h"

// Returns nothing and reports no failure. No mark remembers an earlier call, so a second call
// would go through all the registrations again.
void registerCommandObjectFactories()
{
    // A new command class that stored games may hold needs two additions: its header among the
    // includes and its own line here. Leaving out the line still compiles, and the gap would show
    // only when a stored game asks for the class.
    ComponentFactory::registerPersistentClass<VXCommandObject_AddKeyword>();
    ComponentFactory::registerPersistentClass<VXCommandObject_BeginDamage>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ChangeSystemType>();
    // The class is the template argument, so a registration stands for exactly that class.
    // ChangeSystemType and ChangeSystemTypeDisplay are two classes and need a line each, as do
    // CreateTravelGroup and CreateTravelGroupCard below.
    ComponentFactory::registerPersistentClass<VXCommandObject_ChangeSystemTypeDisplay>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ChangeTurn>();
    ComponentFactory::registerPersistentClass<VXCommandObject_CreateCard>();
    ComponentFactory::registerPersistentClass<VXCommandObject_CreateQueuedCommand>();
    ComponentFactory::registerPersistentClass<VXCommandObject_CreateTravelGroup>();
    ComponentFactory::registerPersistentClass<VXCommandObject_CreateTravelGroupCard>();
    ComponentFactory::registerPersistentClass<VXCommandObject_DamageHull>();
    ComponentFactory::registerPersistentClass<VXCommandObject_DamageShield>();
    ComponentFactory::registerPersistentClass<VXCommandObject_Destroy>();
    ComponentFactory::registerPersistentClass<VXCommandObject_DisplayString>();
    ComponentFactory::registerPersistentClass<VXCommandObject_EmitSound>();
    ComponentFactory::registerPersistentClass<VXCommandObject_EndDamage>();
    ComponentFactory::registerPersistentClass<VXCommandObject_EndPatrol>();
    ComponentFactory::registerPersistentClass<VXCommandObject_EnterBattle>();
    ComponentFactory::registerPersistentClass<VXCommandObject_GenerateDestiny>();
    ComponentFactory::registerPersistentClass<VXCommandObject_GiveEdge>();
    ComponentFactory::registerPersistentClass<VXCommandObject_InfoBox>();
    // The list follows the alphabet, as the includes do, except that JoinFleet stands before
    // JoinAllFleets here; keep this in mind when comparing the two lists for a missing entry.
    ComponentFactory::registerPersistentClass<VXCommandObject_JoinFleet>();
    ComponentFactory::registerPersistentClass<VXCommandObject_JoinAllFleets>();
    ComponentFactory::registerPersistentClass<VXCommandObject_LoseGame>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ModifyProperty>();
    ComponentFactory::registerPersistentClass<VXCommandObject_MoveTravelGroup>();
    ComponentFactory::registerPersistentClass<VXCommandObject_RemoveFromFleet>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ReverseDirection>();
    ComponentFactory::registerPersistentClass<VXCommandObject_SetAIMode>();
    ComponentFactory::registerPersistentClass<VXCommandObject_SetPatrolPath>();
    ComponentFactory::registerPersistentClass<VXCommandObject_SetWarState>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ShowCardEffect>();
    ComponentFactory::registerPersistentClass<VXCommandObject_ShowObject>();
    ComponentFactory::registerPersistentClass<VXCommandObject_SkipBattleRounds>();
    ComponentFactory::registerPersistentClass<VXCommandObject_SwitchJumpLane>();
    ComponentFactory::registerPersistentClass<VXCommandObject_TakeControl>();
    ComponentFactory::registerPersistentClass<VXCommandObject_TakeOwnership>();
    ComponentFactory::registerPersistentClass<VXCommandObject_VoterDrag>();
    ComponentFactory::registerPersistentClass<VXCommandObject_WaitFor>();
    // Only the VXCommandObject classes are listed. CommandObject_Discard and
    // CommandObject_EmitTextMessage, which the rules also create, are not registered by this
    // function.
    ComponentFactory::registerPersistentClass<VXCommandObject_Withdraw>();
}
