#pragma once

#include <cstdint>
#include <map>

class PersistentComponent;

// The registry from class id to the function that creates a default object of
// that class. Readers peek the class id of what comes next and let the factory
// create the object before it reads itself.
class ComponentFactory
{
public:
    using FactoryFunction = PersistentComponent* (*)();

    static ComponentFactory& instance();

    virtual ~ComponentFactory() = default;
    // A new object of the class, owned by the caller. An unregistered id is a
    // fatal error, so the result is never null.
    virtual PersistentComponent* create(int32_t classID) const;
    virtual void destroyInstance();

    void registerClass(int32_t classID, FactoryFunction factory);
    bool isRegistered(int32_t classID) const;

    // Registers T under T::kClassID.
    template <class T>
    static void registerPersistentClass()
    {
        instance().registerClass(T::kClassID, [] { return static_cast<PersistentComponent*>(new T); });
    }

private:
    ComponentFactory() = default;

    std::map<int32_t, FactoryFunction> mFactories;
    static ComponentFactory* sInstance;
};
