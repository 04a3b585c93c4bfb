/*
 * Makes Message, the one class handled here, known to the component factory.
 */
#include "common/messages/messagefactories.h"

#include "common/all/componentfactory.h"
#include "common/messages/message.h"

void registerMessageFactories()
{
    ComponentFactory::registerPersistentClass<Message>();
}
