/*
 * Registers eight persistent record classes with the component factory, one template call per
 * class. Planets and gateways have entries of their own beside the map, as scenarios have beside
 * the campaign, because each is a separate class.
 */
#include "rules/property/propertyfactories.h"

#include "common/all/componentfactory.h"
#include "rules/property/map.h"
#include "rules/property/vxaction.h"
#include "rules/property/vxarchetype.h"
#include "rules/property/vxcampaign.h"
#include "rules/property/vxcampaignscenario.h"
#include "rules/property/vxdeck.h"

void registerPropertyFactories()
{
    ComponentFactory::registerPersistentClass<VXAction>();
    ComponentFactory::registerPersistentClass<VXArchetype>();
    ComponentFactory::registerPersistentClass<VXCampaign>();
    ComponentFactory::registerPersistentClass<VXCampaignScenario>();
    ComponentFactory::registerPersistentClass<VXDeck>();
    ComponentFactory::registerPersistentClass<Map>();
    ComponentFactory::registerPersistentClass<MapGateway>();
    ComponentFactory::registerPersistentClass<MapPlanet>();
}
