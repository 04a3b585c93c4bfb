/*
 * Makes the match commands known to ComponentFactory, one registration for each class. The calls
 * pass only the type, with no object or argument, so the header of each command class has to be
 * included above. A new match command needs both its include and its own line in the function.
 */
#include "common/networking/match_command/matchcommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/match_command/matchcommand.h"
#include "common/networking/match_command/matchcommand_bidplaced.h"
#include "common/networking/match_command/matchcommand_launchgame.h"
#include "common/networking/match_command/matchcommand_selectdeck.h"
#include "common/networking/match_command/matchcommand_selectstartposition.h"
#include "common/networking/match_command/matchcommand_setbid.h"
#include "common/networking/match_command/matchcommand_setbulkmatchstate.h"
#include "common/networking/match_command/matchcommand_setmatchstate.h"
#include "common/networking/match_command/matchcommand_setready.h"
#include "common/networking/match_command/matchcommand_settimer.h"

void registerMatchCommandFactories()
{
    // The base class is registered in its own right, next to its nine subclasses; registering a
    // subclass here does not stand in for it.
    ComponentFactory::registerPersistentClass<MatchCommand>();
    ComponentFactory::registerPersistentClass<MatchCommand_BidPlaced>();
    ComponentFactory::registerPersistentClass<MatchCommand_LaunchGame>();
    ComponentFactory::registerPersistentClass<MatchCommand_SelectDeck>();
    ComponentFactory::registerPersistentClass<MatchCommand_SelectStartPosition>();
    ComponentFactory::registerPersistentClass<MatchCommand_SetBid>();
    ComponentFactory::registerPersistentClass<MatchCommand_SetBulkMatchState>();
    ComponentFactory::registerPersistentClass<MatchCommand_SetMatchState>();
    ComponentFactory::registerPersistentClass<MatchCommand_SetReady>();
    ComponentFactory::registerPersistentClass<MatchCommand_SetTimer>();
}
