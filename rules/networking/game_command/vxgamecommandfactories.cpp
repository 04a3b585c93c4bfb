/*
 * Makes the game's command classes known to the component factory, one call per class. The class
 * is given as a template argument and no object is passed, so the header of each command is
 * included here.
 */
#include "rules/networking/game_command/vxgamecommandfactories.h"

#include "common/all/componentfactory.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/networking/game_command/vxgamecommand_dragvoter.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommand.h"
#include "rules/networking/game_command/vxgamecommand_queuedcommandmap.h"
#include "rules/networking/game_command/vxgamecommand_setupgame.h"
#include "rules/networking/game_command/vxgamecommand_sendvotes.h"

// The list is kept by hand: a further command class is added with its header above and a call of
// its own here. Each class appears once.
void registerGameCommandFactories()
{
    ComponentFactory::registerPersistentClass<VXGameCommand_ClockCommand>();
    ComponentFactory::registerPersistentClass<VXGameCommand_DragVoter>();
    ComponentFactory::registerPersistentClass<VXGameCommand_ListItemSelected>();
    ComponentFactory::registerPersistentClass<VXGameCommand_Map>();
    ComponentFactory::registerPersistentClass<VXGameCommand_QueuedCommand>();
    ComponentFactory::registerPersistentClass<VXGameCommand_QueuedCommandMap>();
    ComponentFactory::registerPersistentClass<VXGameCommand_SendVotes>();
    ComponentFactory::registerPersistentClass<VXGameCommand_SetupGame>();
}
