/*
 * Maps class ids to creating functions in one instance made on first use; a class must be
 * registered before create is asked for its id.
 */
#include "common/all/componentfactory.h"

#include "common/all/hverror.h"

ComponentFactory* ComponentFactory::sInstance = nullptr;

ComponentFactory& ComponentFactory::instance()
{
    if (!sInstance)
        sInstance = new ComponentFactory;
    return *sInstance;
}

PersistentComponent* ComponentFactory::create(int32_t classID) const
{
    const auto found = mFactories.find(classID);
    if (found == mFactories.end())
        fatalError("Couldn't get class %d", classID);
    return found->second();
}

void ComponentFactory::destroyInstance()
{
    // The pointer is cleared before the object goes, so the next instance() starts with no classes
    // registered.
    if (sInstance == this)
        sInstance = nullptr;
    delete this;
}

void ComponentFactory::registerClass(int32_t classID, FactoryFunction factory)
{
    // Registering an id again replaces its earlier function.
    mFactories[classID] = factory;
}

bool ComponentFactory::isRegistered(int32_t classID) const
{
    return mFactories.count(classID) != 0;
}
