/*
 * Checks that the start-up makes the classes of the engine and the game creatable by their numeric
 * ids, which stored data relies on. The tests go through the one component factory of the process
 * and compare the name and id of what it makes. That factory and the deck rules are state shared
 * by the whole process, and the start-up does its work only the first time. The tests therefore
 * keep the registrations, undo what they replace, or run in a process of their own.
 */
#include "common/all/componentfactory.h"
#include "common/all/deckbuilderutilities.h"
#include "common/all/persistentcomponent.h"
#include "rules/property/vxdeckbuilderutilities.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxstartofgamestate.h"
#include "testsupport/processstateguard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(AllComponentFactoriesTest, EveryRegisteredClassCanBeCreatedByItsID)
{
    // The start-up registers every class once per process, for good.
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    // Called twice on purpose: a repeated start-up must leave the registry usable.
    registerAllComponentFactories();
    // A chosen sample that ties ids to class names; the scan further down covers the remaining
    // classes, but only by id.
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
        {20009, "VXGameCommand_SetupGame"}, {20049, "VXMatchCommand_LaunchGame"},
        {20102, "VXLobbyCommand_GameEndStats"}, {262, "GameCommand_SendSerializedGame"},
    };
    for (const auto& [classID, className] : classes) {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        EXPECT_EQ(created->getClassName(), className);
    }
    // Every class of the registry makes an object of its own id; the scan
    // goes far beyond the engine's ids, which lie below 1000.
    int registered = 0;
    // The scan covers 65536 ids with large gaps between them, so each is looked up before an
    // object is asked for.
    for (int32_t classID = 0; classID <= 0xFFFF; ++classID) {
        if (!ComponentFactory::instance().isRegistered(classID))
            continue;
        ++registered;
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        // Catches a class that was registered under the id of another, which would make stored
        // data come back as the wrong type.
        EXPECT_EQ(created->getClassID(), classID) << created->getClassName();
    }
    // Without a lower limit the scan would also pass on an empty registry, as the loop would have
    // nothing to compare.
    EXPECT_GT(registered, 100);
}

// The states, commands and nodes of the game layer, each under its class id.
TEST(AllComponentFactoriesTest, EveryStateCommandAndNodeOfTheGameIsCreatedByItsID)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    // Each id is paired with the name the created object must report. An id is part of the stored
    // form, so changing one here means that older data no longer finds its class.
    const std::pair<int32_t, const char*> classes[] = {
        {20011, "VXStartOfGameState"}, {20014, "VXActionPlayedState"}, {20015, "VXHandleResponseState"},
        {20016, "VXDrawCardState"}, {20017, "VXBeginTurnPhaseState"}, {20018, "VXPlanningPhaseState"},
        {20025, "VXSimultaneousQueuedPlayState"}, {20026, "VXQueuedActionPlayedState"},
        {20027, "VXDeployPhaseState"}, {20029, "VXMovementPhaseState"}, {20036, "VXCombatPhaseState"},
        {20037, "VXBattleState"}, {20038, "VXBombingPhaseState"}, {20039, "VXConquerPhaseState"},
        {20040, "VXProductionPhaseState"}, {20041, "VXDestinyPhaseState"}, {20043, "VXDrawPhaseState"},
        {20044, "VXEndTurnPhaseState"}, {20045, "VXCleanupPhaseState"}, {20052, "VXListSelectState"},
        {20057, "VXVotingPhaseState"}, {20063, "VXProcessEventEmissionState"}, {20064, "VXStateMachine"},
        {20086, "VXCheckVictoryState"},
        {20080, "VXCommandObject_AddKeyword"}, {20032, "VXCommandObject_BeginDamage"},
        {20071, "VXCommandObject_ChangeSystemType"}, {20072, "VXCommandObject_ChangeSystemTypeDisplay"},
        {20094, "VXCommandObject_ChangeTurn"}, {20012, "VXCommandObject_CreateCard"},
        {20093, "VXCommandObject_CreateQueuedCommand"},
        {20030, "VXCommandObject_CreateTravelGroup"}, {20097, "VXCommandObject_CreateTravelGroupCard"},
        {20034, "VXCommandObject_DamageHull"}, {20033, "VXCommandObject_DamageShield"},
        {20046, "VXCommandObject_Destroy"}, {20077, "VXCommandObject_DisplayString"},
        {20090, "VXCommandObject_EmitSound"}, {20035, "VXCommandObject_EndDamage"},
        {20104, "VXCommandObject_EndPatrol"}, {20069, "VXCommandObject_EnterBattle"},
        {20042, "VXCommandObject_GenerateDestiny"}, {20070, "VXCommandObject_GiveEdge"},
        {20088, "VXCommandObject_InfoBox"}, {20091, "VXCommandObject_JoinFleet"},
        {20096, "VXCommandObject_JoinAllFleets"}, {20085, "VXCommandObject_LoseGame"},
        {20059, "VXCommandObject_ModifyProperty"}, {20031, "VXCommandObject_MoveTravelGroup"},
        {20073, "VXCommandObject_RemoveFromFleet"}, {20076, "VXCommandObject_ReverseDirection"},
        {20098, "VXCommandObject_SetAIMode"}, {20103, "VXCommandObject_SetPatrolPath"},
        {20054, "VXCommandObject_SetWarState"}, {20075, "VXCommandObject_ShowCardEffect"},
        {20089, "VXCommandObject_ShowObject"}, {20079, "VXCommandObject_SkipBattleRounds"},
        {20099, "VXCommandObject_SwitchJumpLane"}, {20067, "VXCommandObject_TakeControl"},
        {20074, "VXCommandObject_TakeOwnership"}, {20095, "VXCommandObject_VoterDrag"},
        {20087, "VXCommandObject_WaitFor"}, {20068, "VXCommandObject_Withdraw"},
        {20047, "VXActionNode"}, {20082, "VXActionPlayNode"}, {20061, "VXEachExpression"},
        {20078, "VXEmitTextMessageNode"}, {20060, "VXLastActionQueryNode"}, {20050, "VXMacroNode"},
        {20065, "VXMoveActionNode"}, {20062, "VXPileQueryNode"}, {20051, "VXSetEnvironmentNode"},
        {20081, "VXSumExpression"}, {20066, "VXTargetQueryNode"}, {20048, "VXValueNode"},
    };
    // Kept in a lambda without a return value, as ASSERT_NE needs one to return from. A failed
    // ASSERT leaves only the lambda, not the test, and keeps the null pointer from being used
    // below it.
    const auto createAll = [&] {
        for (const auto& [classID, className] : classes) {
            std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
            ASSERT_NE(created, nullptr) << classID;
            EXPECT_EQ(created->getClassName(), className);
            EXPECT_EQ(created->getClassID(), classID);
        }
    };
    createAll();
    // A second run of the start-up registers nothing anew: a factory put in
    // place meanwhile stays.
    ComponentFactory::instance().registerClass(VXStartOfGameState::kClassID, [] {
        // The cast gives the lambda the base pointer as its return type.
        return static_cast<PersistentComponent*>(new VXBattleState);
    });
    registerAllComponentFactories();
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(VXStartOfGameState::kClassID));
    EXPECT_EQ(created->getClassName(), "VXBattleState");
    // Puts the proper class back. Registrations last as long as the process and another start-up
    // would not repair this one, so a later scan would find id 20011 making an object of a
    // different id.
    ComponentFactory::registerPersistentClass<VXStartOfGameState>();
}

// The start-up runs once per process, so it is tried in a process of its
// own: it installs the game's deck rules, and a second run installs none.
TEST(AllComponentFactoriesDeathTest, TheStartUpInstallsTheGamesDeckRulesOnce)
{
    // In this style the child process starts the test program afresh and runs only this test, so
    // nothing has been registered in it. A plain fork would inherit a start-up already done by the
    // tests before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can report only through its exit code. It notes whether the first start-up
    // installed the game's own deck rules, destroys them and starts up again; had the second run
    // installed them anew, hasInstance() would be true and the code 1. Only rules installed once
    // and not again give 0.
    EXPECT_EXIT(
        {
            registerAllComponentFactories();
            const bool installed = DeckBuilderUtilities::hasInstance()
                                   && dynamic_cast<VXDeckBuilderUtilities*>(DeckBuilderUtilities::instance());
            DeckBuilderUtilities::destroyInstance();
            registerAllComponentFactories();
            std::exit(installed && !DeckBuilderUtilities::hasInstance() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
