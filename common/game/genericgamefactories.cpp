/*
 * Hands ten concrete classes of the game model to the component factory, one template call per
 * class, and keeps no state of its own.
 */
#include "common/game/genericgamefactories.h"

#include "common/all/componentfactory.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/playelement.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/game/validactionfilter.h"
#include "common/game/validattrmodfilter.h"

void registerGenericGameFactories()
{
    // Derived classes need their own call beside their base: PlayArea has class id 172 and
    // PilePlayArea 173, so registering one does not cover the other.
    ComponentFactory::registerPersistentClass<AttributeModifier>();
    ComponentFactory::registerPersistentClass<Card>();
    ComponentFactory::registerPersistentClass<GameTurn>();
    ComponentFactory::registerPersistentClass<PlayElement>();
    ComponentFactory::registerPersistentClass<PlayArea>();
    ComponentFactory::registerPersistentClass<PilePlayArea>();
    ComponentFactory::registerPersistentClass<PlayerPlayArea>();
    ComponentFactory::registerPersistentClass<Player>();
    ComponentFactory::registerPersistentClass<ValidActionFilter>();
    ComponentFactory::registerPersistentClass<ValidAttrModFilter>();
}
