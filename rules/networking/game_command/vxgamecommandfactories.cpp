#include "rules/networking/game_command/vxgamecommandfactories.h"

#include "common/all/componentfactory.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"

void registerGameCommandFactories()
{
    ComponentFactory::registerPersistentClass<VXGameCommand_ClockCommand>();
}
