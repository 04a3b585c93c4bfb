#pragma once

// Reading and writing members whose class is known only by a base: the object
// is stored with its header, so the reader peeks the class id and lets the
// component factory create the right class before it reads itself.

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentcomponent.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The object's own archive, no presence flag.
inline BinaryStream& writeComponent(BinaryStream& stream, const PersistentComponent& object)
{
    return object.convertComponentToData(stream);
}

// Objects read from outside bytes may nest without end; a read nested deeper
// than this fails instead of exhausting the stack.
inline constexpr int kMaxComponentNesting = 256;

// Counts the component reads under way while it lives.
class ComponentNesting
{
public:
    ComponentNesting() { ++sDepth; }
    ~ComponentNesting() { --sDepth; }
    ComponentNesting(const ComponentNesting&) = delete;
    ComponentNesting& operator=(const ComponentNesting&) = delete;
    bool tooDeep() const { return sDepth > kMaxComponentNesting; }

private:
    static inline int sDepth = 0;
};

// The class id of the archive at the read position; false when there is
// none or the reads under way nest too deep.
inline bool peekComponentClass(const ComponentNesting& nesting, BinaryStream& stream, int32_t& classID)
{
    return !nesting.tooDeep() && stream.peekInt(classID);
}

// Creates the object by the peeked class id, lets prepare set it up (bind it to
// its game, say) and lets it read itself. The object belongs to the caller
// whatever the reader's result; an object that is not a T is discarded and the
// read fails.
template <class T, class Prepare>
bool readComponent(BinaryStream& stream, std::unique_ptr<T>& object, Prepare&& prepare)
{
    object.reset();
    const ComponentNesting nesting;
    int32_t classID = 0;
    if (!peekComponentClass(nesting, stream, classID))
        return false;
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    // Most often the object is exactly a T, which needs no search of its bases.
    PersistentComponent* made = created.get();
    T* typed = typeid(*made) == typeid(T) ? static_cast<T*>(made) : dynamic_cast<T*>(made);
    if (!typed)
        return false;
    created.release();
    object.reset(typed);
    prepare(*object);
    return object->reconstructComponentFromData(stream);
}

template <class T>
bool readComponent(BinaryStream& stream, std::unique_ptr<T>& object)
{
    return readComponent(stream, object, [](T&) {});
}

// As readComponent, into a fresh object held by value, of a class that no
// other class derives from: an archive of another class fails the read as it
// fails readComponent, fatally when the component factory does not know it.
template <class T>
bool readComponentInPlace(BinaryStream& stream, T& object)
{
    static_assert(std::is_final_v<T>);
    const ComponentNesting nesting;
    int32_t classID = 0;
    if (!peekComponentClass(nesting, stream, classID))
        return false;
    if (classID != T::kClassID) {
        delete ComponentFactory::instance().create(classID);
        return false;
    }
    return object.reconstructComponentFromData(stream);
}

// As readComponent, for outside bytes that may name any class: a class id
// the component factory does not know fails the read, creating nothing.
template <class T>
bool readKnownComponent(BinaryStream& stream, std::unique_ptr<T>& object)
{
    object.reset();
    int32_t classID = 0;
    return stream.peekInt(classID) && ComponentFactory::instance().isRegistered(classID)
        && readComponent(stream, object);
}

// The integer 1 for no object, otherwise 0 followed by the object's archive.
inline BinaryStream& writeOwnedPointer(BinaryStream& stream, const PersistentComponent* object)
{
    if (!object) {
        stream.writeInt(1);
        return stream;
    }
    stream.writeInt(0);
    return writeComponent(stream, *object);
}

template <class T, class Prepare>
bool readOwnedPointer(BinaryStream& stream, std::unique_ptr<T>& object, Prepare&& prepare)
{
    int32_t flag = 0;
    if (!stream.readInt(flag))
        return false;
    object.reset();
    if (flag != 0)
        return true;
    return readComponent(stream, object, std::forward<Prepare>(prepare));
}

template <class T>
bool readOwnedPointer(BinaryStream& stream, std::unique_ptr<T>& object)
{
    return readOwnedPointer(stream, object, [](T&) {});
}
