/*
 * Checks the table of command classes from commandObjectClasses() against what ComponentFactory
 * builds for the same ids. The tests walk the table and pass an id to createCommand, which hands
 * back an owned command or null. The order by name, the state of a newly created command and the
 * exact list of ids, versions and names are checked in turn. The table is shared by the tests and
 * only read, so no test depends on another.
 */
#include "commandfixture.h"

#include "common/all/componentfactory.h"
#include "common/command/commandfactories.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using CommandRegistryTest = CommandTest;

// Returns null when the factory gives no object or one that is not a CommandObject, so callers
// must check the result before using it. The caller owns the command.
std::unique_ptr<CommandObject> createCommand(int32_t classID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* command = dynamic_cast<CommandObject*>(created.get());
    // The first owner lets go only after a successful cast, since otherwise two owners would
    // delete the same command. After a failed cast it keeps the object and deletes it on return.
    if (command)
        created.release();
    return std::unique_ptr<CommandObject>(command);
}

} // namespace

TEST_F(CommandRegistryTest, TheBaseClassComesFirstAndTheOthersInTheOrderOfTheirNames)
{
    const std::vector<CommandObjectClass>& classes = commandObjectClasses();
    ASSERT_FALSE(classes.empty());
    EXPECT_EQ(classes.front().first, CommandObject::kClassID);
    std::string previous;
    for (const auto& [classID, factory] : classes) {
        std::unique_ptr<CommandObject> command = createCommand(classID);
        ASSERT_NE(command, nullptr) << classID;
        // The comparison is strict, so a class listed twice fails as well as one out of place. The
        // first name is compared with an empty string.
        EXPECT_GT(command->getClassName(), previous) << classID;
        previous = command->getClassName();
    }
}

// Each registered class is created by its id as the factory's reader needs
// it: an object of that very class, named after it, bound to no game yet.
TEST_F(CommandRegistryTest, TheFactoryCreatesEveryRegisteredClassByItsID)
{
    for (const auto& [classID, factory] : commandObjectClasses()) {
        SCOPED_TRACE(classID);
        // Stops here for an id the factory does not know, before an attempt to create it.
        ASSERT_TRUE(ComponentFactory::instance().isRegistered(classID));
        std::unique_ptr<CommandObject> command = createCommand(classID);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getClassID(), classID);
        EXPECT_EQ(command->getCommandTypeName(), command->getClassName());
        EXPECT_EQ(command->getGame(), nullptr);
        EXPECT_EQ(command->getElementID(), 0);
    }
}

// A class left out of the registry, or registered under another id or
// version, makes a saved match that holds such a command unreadable: the
// whole table is pinned, in the order of registration.
TEST_F(CommandRegistryTest, EveryGenericClassIsRegisteredWithItsIDAndVersion)
{
    struct RegisteredClass {
        int32_t classID;
        int32_t version;
        const char* name;
    };
    // The ids follow no order (178, 219, 225), so a new class goes where its name sorts, for
    // example CommandObject_Discard before CommandObject_DiscardPile, as a prefix sorts first.
    const std::vector<RegisteredClass> expected = {
        {178, 2, "CommandObject"},
        {219, 2, "CommandObject_AddAttrModFilter"},
        {225, 2, "CommandObject_AddGameText"},
        {179, 2, "CommandObject_AddKeyword"},
        {217, 2, "CommandObject_AddSuppressEffect"},
        {183, 2, "CommandObject_AddToken"},
        {276, 3, "CommandObject_AlternateMultiAction"},
        {187, 2, "CommandObject_Attach"},
        {186, 2, "CommandObject_CancelCommand"},
        {207, 3, "CommandObject_ChainedAction"},
        {315, 3, "CommandObject_Clone"},
        {224, 3, "CommandObject_CustomChoiceDialog"},
        {197, 2, "CommandObject_Discard"},
        {221, 3, "CommandObject_DiscardPile"},
        {193, 3, "CommandObject_DrawCard"},
        {329, 2, "CommandObject_DummyEvent"},
        {211, 2, "CommandObject_EmitTextMessage"},
        {210, 2, "CommandObject_GameProperties"},
        {214, 3, "CommandObject_GetTarget"},
        {369, 2, "CommandObject_InstallAction"},
        {212, 3, "CommandObject_InstallActionFilter"},
        {202, 2, "CommandObject_InstallActionMap"},
        {371, 2, "CommandObject_IntroduceCard"},
        {190, 2, "CommandObject_Kill"},
        {181, 2, "CommandObject_ModifyProperty"},
        {201, 3, "CommandObject_Move"},
        {209, 4, "CommandObject_MultiAction"},
        {227, 3, "CommandObject_MultiPlayer"},
        {382, 2, "CommandObject_Pause"},
        {319, 3, "CommandObject_PickList"},
        {206, 3, "CommandObject_PlayCard"},
        {198, 2, "CommandObject_Prevent"},
        {328, 3, "CommandObject_PushPhase"},
        {375, 2, "CommandObject_ReadyCard"},
        {220, 2, "CommandObject_RemoveAttrModFilter"},
        {226, 2, "CommandObject_RemoveInheritedGameText"},
        {180, 2, "CommandObject_RemoveKeyword"},
        {373, 2, "CommandObject_RemoveProperty"},
        {218, 2, "CommandObject_RemoveSuppressEffect"},
        {184, 2, "CommandObject_RemoveToken"},
        {311, 3, "CommandObject_Reshuffle"},
        {208, 3, "CommandObject_Reveal"},
        {222, 3, "CommandObject_SendCardIntroductions"},
        {345, 2, "CommandObject_SetProperty"},
        {182, 2, "CommandObject_Shuffle"},
        {327, 2, "CommandObject_SuppressGameText"},
        {203, 2, "CommandObject_UnInstallActionMap"},
        {376, 2, "CommandObject_UnreadyCard"},
    };
    const std::vector<CommandObjectClass>& classes = commandObjectClasses();
    // Must stop the test on a mismatch, because the loop reads both lists with one index and would
    // run past the end of a shorter registry.
    ASSERT_EQ(classes.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(classes[index].first, expected[index].classID);
        // Created from the pinned id, not from the registry's, so that name and version are
        // checked even where the line above has failed.
        std::unique_ptr<CommandObject> command = createCommand(expected[index].classID);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getClassName(), expected[index].name);
        EXPECT_EQ(command->getVersion(), expected[index].version);
    }
}
