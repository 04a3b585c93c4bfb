#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/rules/returnvaluekey.h"

#include <cstdint>
#include <string>

// The keyed results that a command or a finished state hands to the state
// that continues, keyed by ReturnValueKey. The map owns its values and copies
// them in and out.
class ReturnValueMap : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 377;

    ReturnValueMap() = default;
    ReturnValueMap(const ReturnValueMap& other);
    ReturnValueMap& operator=(const ReturnValueMap&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ReturnValueMap"; }

    bool hasKey(int32_t key) const;
    // Present, and holding that type.
    bool hasIntegerKey(int32_t key) const;
    bool hasBooleanKey(int32_t key) const;
    bool hasStringKey(int32_t key) const;

    void setValue(int32_t key, const ValueData& value);
    void setIntegerValue(int32_t key, int32_t value);
    void setBooleanValue(int32_t key, bool value);

    // The value in the map, or null.
    ValueData* getValue(int32_t key) const;
    bool copyValue(int32_t key, ValueData& value) const;
    // A copy that shares nothing with the stored value (copyOwnedFrom), for
    // a state that keeps it and saves it with the match: a plain copy holds
    // trees and list elements as non-owning values, which a restored match
    // reads back as owning ones, so that it would save other bytes.
    bool copyOwnedValue(int32_t key, ValueData& value) const;
    // The value, or 0, false or empty when the key is missing or holds
    // another type.
    int32_t getIntegerValue(int32_t key) const;
    bool getBooleanValue(int32_t key) const;
    std::string getStringValue(int32_t key) const;

private:
    IntValueMap mStorage;
};
