/*
 * Makes AccountCommand itself and six further account commands known to the component factory, one
 * registration for each class. Nothing is read or created here, so the function has to run before
 * the factory is asked for one of these classes.
 */
#include "common/networking/account_command/accountcommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/account_command/accountcommand.h"
#include "common/networking/account_command/accountcommand_bulkbriefintroduceaccount.h"
#include "common/networking/account_command/accountcommand_bulkintroduceaccount.h"
#include "common/networking/account_command/accountcommand_changepassword.h"
#include "common/networking/account_command/accountcommand_getaccountinfo.h"
#include "common/networking/account_command/accountcommand_introduceaccount.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"

// A new account command needs its own registration in this list as well as its class id.
void registerAccountCommandFactories()
{
    ComponentFactory::registerPersistentClass<AccountCommand>();
    ComponentFactory::registerPersistentClass<AccountCommand_BulkBriefIntroduceAccount>();
    ComponentFactory::registerPersistentClass<AccountCommand_BulkIntroduceAccount>();
    ComponentFactory::registerPersistentClass<AccountCommand_ChangePassword>();
    ComponentFactory::registerPersistentClass<AccountCommand_GetAccountInfo>();
    ComponentFactory::registerPersistentClass<AccountCommand_IntroduceAccount>();
    ComponentFactory::registerPersistentClass<AccountCommand_SetPreferences>();
}
