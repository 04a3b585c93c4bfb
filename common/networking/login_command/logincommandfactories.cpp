/*
 * Registers the base LoginCommand and six login commands with the component factory, one template
 * call per class. Nothing here finds a class by itself, so a new login command needs its own
 * include and its own line in the function, and that line has to run before a stream holding such
 * a command is read.
 */
#include "common/networking/login_command/logincommandfactories.h"

#include "common/all/componentfactory.h"
#include "common/networking/login_command/logincommand.h"
#include "common/networking/login_command/logincommand_displaymotd.h"
#include "common/networking/login_command/logincommand_getchallenge.h"
#include "common/networking/login_command/logincommand_guestlogin.h"
#include "common/networking/login_command/logincommand_respondtochallenge.h"
#include "common/networking/login_command/logincommand_results.h"
#include "common/networking/login_command/logincommand_sendchallenge.h"

void registerLoginCommandFactories()
{
    ComponentFactory::registerPersistentClass<LoginCommand>();
    ComponentFactory::registerPersistentClass<LoginCommand_DisplayMOTD>();
    ComponentFactory::registerPersistentClass<LoginCommand_GetChallenge>();
    ComponentFactory::registerPersistentClass<LoginCommand_GuestLogin>();
    ComponentFactory::registerPersistentClass<LoginCommand_RespondToChallenge>();
    ComponentFactory::registerPersistentClass<LoginCommand_Results>();
    ComponentFactory::registerPersistentClass<LoginCommand_SendChallenge>();
}
