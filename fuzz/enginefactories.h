#pragma once

#include "common/all/corefactories.h"
#include "common/command/commandfactories.h"
#include "common/game/genericgamefactories.h"
#include "common/messages/messagefactories.h"
#include "common/networking/game_command/gamecommandfactories.h"
#include "common/networking/synch_command/synchcommandfactories.h"
#include "common/networking/trade_command/tradecommandfactories.h"
#include "common/node/nodefactories.h"
#include "common/property/recordfactories.h"
#include "common/rules/rulesfactories.h"
#include "common/state/genericstatefactories.h"

// Every class the readers of a match can meet, from the values up to the
// states and the game and synchronisation commands.
inline void registerEngineFactories()
{
    registerCoreFactories();
    registerMessageFactories();
    registerRecordFactories();
    registerNodeFactories();
    registerRulesFactories();
    registerGenericGameFactories();
    registerAllCommandObjects();
    registerStateClasses();
    registerAllGameCommands();
    registerSynchronizationCommandFactories();
    registerTradeCommandFactories();
}
