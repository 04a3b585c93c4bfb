/*
 * Hands the modifier, card, fleet, turn and player types to ComponentFactory as template
 * arguments, one call per class; a persistent class added to the model is registered here too.
 */
#include "rules/game/gameclassfactories.h"

#include "common/all/componentfactory.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"

void registerGameClassFactories()
{
    ComponentFactory::registerPersistentClass<VXAttributeModifier>();
    ComponentFactory::registerPersistentClass<VXCard>();
    ComponentFactory::registerPersistentClass<VXFleet>();
    ComponentFactory::registerPersistentClass<VXGameTurn>();
    ComponentFactory::registerPersistentClass<VXPlayer>();
}
