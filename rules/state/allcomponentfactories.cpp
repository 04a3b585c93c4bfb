/*
 * Runs the registration groups of the common and rules layers one after another, then installs the
 * deck rules, and remembers in a file-local flag that it has done so. The groups take no arguments
 * and give no result that is checked. A group is added by its include and a call ahead of
 * createDeckBuilderUtilities.
 */
#include "rules/state/allcomponentfactories.h"

#include "common/all/corefactories.h"
#include "common/client/mainfactories.h"
#include "common/command/commandfactories.h"
#include "common/game/genericgamefactories.h"
#include "common/lobby/lobbyfactories.h"
#include "common/messages/messagefactories.h"
#include "common/networking/account_command/accountcommandfactories.h"
#include "common/networking/deck_command/deckcommandfactories.h"
#include "common/networking/game_command/gamecommandfactories.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/login_command/logincommandfactories.h"
#include "common/networking/match_command/matchcommandfactories.h"
#include "common/networking/networkingfactories.h"
#include "common/networking/synch_command/synchcommandfactories.h"
#include "common/networking/trade_command/tradecommandfactories.h"
#include "common/node/nodefactories.h"
#include "common/property/recordfactories.h"
#include "common/rules/rulesfactories.h"
#include "common/state/genericstatefactories.h"
#include "rules/command/commandobjectfactories.h"
#include "rules/game/gameclassfactories.h"
#include "rules/networking/game_command/vxgamecommandfactories.h"
#include "rules/networking/lobby_command/vxlobbycommandfactories.h"
#include "rules/networking/match_command/vxmatchcommandfactories.h"
#include "rules/node/gamenodefactories.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxdeckbuilderutilities.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/statefactories.h"

namespace {

// A plain flag without a lock or atomic access, so the first call must have finished before
// another thread makes one.
bool sComponentFactoriesRegistered = false;

} // namespace

void registerAllComponentFactories()
{
    // A repeated call leaves here, before any group runs a second time.
    if (sComponentFactoriesRegistered)
        return;
    // In the order of the source directories; the groups of the directories
    // without persistent classes of their own register nothing and are left
    // out. Last the game's deck rules are installed.
    registerCoreFactories();
    registerMainFactories();
    registerAllCommandObjects();
    registerGenericGameFactories();
    registerLobbyFactories();
    registerMessageFactories();
    registerNetworkingFactories();
    registerAccountCommandFactories();
    registerDeckCommandFactories();
    registerAllGameCommands();
    registerLobbyCommandFactories();
    registerLoginCommandFactories();
    registerMatchCommandFactories();
    registerSynchronizationCommandFactories();
    registerTradeCommandFactories();
    registerNodeFactories();
    registerRecordFactories();
    // This one call covers the base planning order and the classes derived from it, so single
    // orders are not named here.
    registerQueuedCommandFactories();
    registerRulesFactories();
    registerCommandObjectFactories();
    registerGameClassFactories();
    registerGameCommandFactories();
    registerVXLobbyCommandFactories();
    registerVXMatchCommandFactories();
    registerGameNodeFactories();
    registerPropertyFactories();
    registerStateFactories();
    registerStateClasses();
    createDeckBuilderUtilities();
    // Set only after everything has run: if a group threw, the flag would stay false and the next
    // call would begin again with the first group.
    sComponentFactoriesRegistered = true;
}
