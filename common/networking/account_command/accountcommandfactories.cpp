#include "common/networking/account_command/accountcommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/account_command/accountcommand.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"

void registerAccountCommandFactories()
{
    ComponentFactory::registerPersistentClass<AccountCommand>();
    ComponentFactory::registerPersistentClass<AccountCommand_SetPreferences>();
}
