#include "common/all/componentfactory.h"
#include "common/all/persistentcomponent.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/processstateguard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(AllComponentFactoriesTest, EveryRegisteredClassCanBeCreatedByItsID)
{
    // The start-up registers every class once per process, for good.
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    registerAllComponentFactories();
    const std::pair<int32_t, const char*> classes[] = {
        {22, "ValueData"},      {23, "PropertySet"},          {131, "Exception"},  {337, "Message"},
        {54, "NetworkCommand"}, {112, "NetworkCommand_Ping"}, {350, "InstanceID"},
        {278, "NetworkCommand_Disconnect"}, {81, "LoginCommand_Results"}, {363, "DeckCommand_PopulateOnlineDeckData"},
        {5, "RuleSetData"},     {170, "EvaluationEnvironment"},
        {20003, "VXGameTurn"},  {20064, "VXStateMachine"},    {20011, "VXStartOfGameState"},
        {20086, "VXCheckVictoryState"},
        {20084, "VXAction"},    {20083, "VXArchetype"},       {20005, "Map"},      {20007, "MapGateway"},
        {20006, "MapPlanet"},   {20008, "VXDeck"},            {20058, "VXAttributeModifier"},
        {20001, "VXCard"},      {20013, "VXFleet"},           {20004, "VXPlayer"},
        {20092, "VXGameCommand_ClockCommand"}, {20100, "VXCampaign"}, {20101, "VXCampaignScenario"},
    };
    for (const auto& [classID, className] : classes) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        EXPECT_EQ(created->getClassName(), className);
    }
    // Every class of the registry makes an object of its own id; the scan
    // goes far beyond the engine's ids, which lie below 1000.
    int registered = 0;
    for (int32_t classID = 0; classID <= 0xFFFF; ++classID) {
        if (!ComponentFactory::instance().isRegistered(classID))
            continue;
        ++registered;
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        EXPECT_EQ(created->getClassID(), classID) << created->getClassName();
    }
    EXPECT_GT(registered, 100);
}

} // namespace
