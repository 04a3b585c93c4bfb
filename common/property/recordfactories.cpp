#include "common/property/recordfactories.h"

#include "common/all/componentfactory.h"
#include "common/property/action.h"
#include "common/property/archetype.h"
#include "common/property/argtree.h"
#include "common/property/collectionitem.h"
#include "common/property/deck.h"
#include "common/property/formatspecificdata.h"
#include "common/property/instanceid.h"

void registerRecordFactories()
{
    ComponentFactory::registerPersistentClass<Action>();
    ComponentFactory::registerPersistentClass<Archetype>();
    ComponentFactory::registerPersistentClass<ArgTree>();
    ComponentFactory::registerPersistentClass<CollectionItem>();
    // Saved decks and the decks that commands carry are read back by their
    // class id: without it none of them could be made.
    ComponentFactory::registerPersistentClass<Deck>();
    ComponentFactory::registerPersistentClass<FormatSpecificData>();
    ComponentFactory::registerPersistentClass<InstanceID>();
}
