#include "common/command/commandfactories.h"

#include "common/command/commandobject.h"
#include "common/command/commandobject_addkeyword.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/command/commandobject_pause.h"
#include "common/command/commandobject_readycard.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removeproperty.h"
#include "common/command/commandobject_removetoken.h"
#include "common/command/commandobject_setproperty.h"
#include "common/command/commandobject_unreadycard.h"

namespace {

template <class Command>
CommandObjectClass commandObjectClass()
{
    return {Command::kClassID, [] { return static_cast<PersistentComponent*>(new Command); }};
}

} // namespace

// One line per class, in the order of the class names.
const std::vector<CommandObjectClass>& commandObjectClasses()
{
    static const std::vector<CommandObjectClass> classes = {
        commandObjectClass<CommandObject>(),
        commandObjectClass<CommandObject_AddKeyword>(),
        commandObjectClass<CommandObject_AddToken>(),
        commandObjectClass<CommandObject_DummyEvent>(),
        commandObjectClass<CommandObject_GameProperties>(),
        commandObjectClass<CommandObject_ModifyProperty>(),
        commandObjectClass<CommandObject_Pause>(),
        commandObjectClass<CommandObject_ReadyCard>(),
        commandObjectClass<CommandObject_RemoveKeyword>(),
        commandObjectClass<CommandObject_RemoveProperty>(),
        commandObjectClass<CommandObject_RemoveToken>(),
        commandObjectClass<CommandObject_SetProperty>(),
        commandObjectClass<CommandObject_UnreadyCard>(),
    };
    return classes;
}

void registerAllCommandObjects()
{
    for (const auto& [classID, factory] : commandObjectClasses())
        ComponentFactory::instance().registerClass(classID, factory);
}
