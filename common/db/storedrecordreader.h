#pragma once

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"

#include <functional>
#include <memory>

// Reading the objects of stored records. Record files come from outside, so a
// record that fails to read itself, whether by a false result or by an
// exception record thrown while reading, is a damaged record: it is reported
// with a line in the error log and read as missing.

// Runs the reader of the record of the id; false, logged, when it fails.
bool runRecordReader(int32_t id, const std::function<bool()>& read);
void logUnknownRecordClass(int32_t id, int32_t classID);

// The object of a record whose class is given by its first integer. Null when
// the record is too short for a class id or holds no T; null and logged when
// the class is unknown or the object fails to read itself.
template <class T>
std::unique_ptr<T> readStoredComponent(BinaryStream& plain, int32_t id)
{
    int32_t classID = 0;
    if (!plain.peekInt(classID))
        return nullptr;
    if (!ComponentFactory::instance().isRegistered(classID)) {
        logUnknownRecordClass(id, classID);
        return nullptr;
    }
    std::unique_ptr<T> object;
    const bool read = runRecordReader(id, [&] { return readComponent(plain, object) || !object; });
    if (!read)
        return nullptr;
    return object;
}
