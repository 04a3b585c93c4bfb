/*
 * Makes DeckCommand and its three derived commands known to the component factory, one
 * registration for each class. A new deck command needs a line here and a class id that differs
 * from 360 to 363.
 */
#include "common/networking/deck_command/deckcommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/deck_command/deckcommand.h"
#include "common/networking/deck_command/deckcommand_addonlinedeck.h"
#include "common/networking/deck_command/deckcommand_deleteonlinedeck.h"
#include "common/networking/deck_command/deckcommand_populateonlinedeckdata.h"

void registerDeckCommandFactories()
{
    ComponentFactory::registerPersistentClass<DeckCommand>();
    ComponentFactory::registerPersistentClass<DeckCommand_AddOnlineDeck>();
    ComponentFactory::registerPersistentClass<DeckCommand_DeleteOnlineDeck>();
    ComponentFactory::registerPersistentClass<DeckCommand_PopulateOnlineDeckData>();
}
