#pragma once

#include "common/all/persistentbase.h"

// The base of the top-level stored objects (a whole game, a card collection).
class PersistentRoot : public PersistentBase
{
public:
    int32_t getClassID() const override { return 1; }
    int32_t getVersion() const override { return 1; }
    virtual bool reconstructComponentFromData(BinaryStream& stream) = 0;
    virtual BinaryStream& convertComponentToData(BinaryStream& stream) const = 0;
};
