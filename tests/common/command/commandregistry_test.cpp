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

std::unique_ptr<CommandObject> createCommand(int32_t classID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    auto* command = dynamic_cast<CommandObject*>(created.get());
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
        ASSERT_TRUE(ComponentFactory::instance().isRegistered(classID));
        std::unique_ptr<CommandObject> command = createCommand(classID);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getClassID(), classID);
        EXPECT_EQ(command->getCommandTypeName(), command->getClassName());
        EXPECT_EQ(command->getGame(), nullptr);
        EXPECT_EQ(command->getElementID(), 0);
    }
}
