#pragma once

#include "common/all/persistentbase.h"

#include <string>

// The base of every persistent class except the two roots. Each concrete class
// gives its own class id, version, reader, writer and name.
class PersistentComponent : public PersistentBase
{
public:
    int32_t getClassID() const override { return 2; }
    int32_t getVersion() const override { return 1; }
    virtual bool reconstructComponentFromData(BinaryStream& stream) = 0;
    virtual BinaryStream& convertComponentToData(BinaryStream& stream) const = 0;
    virtual std::string getClassName() const { return "PersistentComponent"; }
};
