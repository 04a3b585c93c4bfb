/*
 * Makes the launch command known to the component factory as a persistent class.
 */
#include "rules/networking/match_command/vxmatchcommandfactories.h"

#include "common/all/componentfactory.h"
#include "rules/networking/match_command/vxmatchcommand_launchgame.h"

void registerVXMatchCommandFactories()
{
    ComponentFactory::registerPersistentClass<VXMatchCommand_LaunchGame>();
}
