/*
 * Bundles the registration calls of the common layers, from core and commands to rules and states,
 * into one call to make before reading stored objects back; being inline, it can be included by
 * several test sources without clashing definitions.
 */
#pragma once

#include "common/all/componentfactory.h"
#include "common/all/corefactories.h"
#include "common/command/commandfactories.h"
#include "common/game/genericgamefactories.h"
#include "common/messages/messagefactories.h"
#include "common/networking/game_command/gamecommandfactories.h"
#include "common/networking/synch_command/synchcommandfactories.h"
#include "common/node/nodefactories.h"
#include "common/property/recordfactories.h"
#include "common/rules/rulesfactories.h"
#include "common/state/genericstatefactories.h"

// Registers the persistent classes that the tests read back through the
// component factory.
inline void registerTestFactories()
{
    registerCoreFactories();
    registerGenericGameFactories();
    registerAllCommandObjects();
    registerMessageFactories();
    registerAllGameCommands();
    registerSynchronizationCommandFactories();
    registerRecordFactories();
    registerNodeFactories();
    registerRulesFactories();
    // A state defined only for tests, such as WaitingState, is registered by the test that stores
    // it.
    registerStateClasses();
}
