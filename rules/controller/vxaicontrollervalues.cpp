/*
 * Keeps the controller's tuning numbers and working maps as properties under integer keys, and
 * fills the tuning numbers from a stored record or a text file. Real numbers are held as whole
 * hundredths, so both kinds share one integer storage. Readers get 0 or an empty map for a key
 * that is unset or of another type, and callers rely on that instead of checking.
 */
#include "rules/controller/vxaicontroller.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/db/dirdbm.h"
#include "rules/controller/vxaivaluekeys.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr const char* kAIDirectory = "data/ai";
constexpr const char* kAIRecordExtension = ".dat";
// One read of a tuning line takes at most 99 characters.
constexpr int kTuningLineSize = 100;

struct KeyNames {
    KeyNames()
    {
        VXAIValueKeys::fillIntKeyNames(ints);
        VXAIValueKeys::fillFloatKeyNames(floats);
    }
    std::map<std::string, int32_t> ints;
    std::map<std::string, int32_t> floats;
};

bool openAIStore(DirDBM& store)
{
    return store.open(dataPath(kAIDirectory), kAIRecordExtension);
}

} // namespace

int32_t VXAIController::getIntValue(int32_t key) const
{
    ValueData value;
    // An unset key and a stored 0 look the same to the caller.
    if (!getProperty(key, value) || !value.isIntegerValue())
        return 0;
    return value.getValueAsInteger();
}

void VXAIController::setIntValue(int32_t key, int32_t value)
{
    ValueData data;
    data.setInteger(value);
    setProperty(key, data);
}

double VXAIController::getFloatValue(int32_t key) const
{
    return getIntValue(key) / 100.0;
}

void VXAIController::setFloatValue(int32_t key, double value)
{
    // Digits past the second decimal are cut off: 1.259 is stored as 125 and reads back as 1.25.
    setIntValue(key, static_cast<int32_t>(value * 100));
}

// Points at the map inside the property, which lets getMapEntry look up one entry without copying
// the map. getMapValue makes a copy, so its callers can store new maps while they loop over it.
const IntIntMap* VXAIController::storedMap(int32_t key) const
{
    ValueData* value = nullptr;
    if (!getPropertyPointer(key, value) || !value->isIntIntMapValue())
        return nullptr;
    return &value->getValueAsIntIntMap();
}

IntIntMap VXAIController::getMapValue(int32_t key) const
{
    const IntIntMap* values = storedMap(key);
    return values ? *values : IntIntMap{};
}

int32_t VXAIController::getMapEntry(int32_t key, int32_t elementID) const
{
    const IntIntMap* values = storedMap(key);
    return values ? entryOrZero(*values, elementID) : 0;
}

int32_t VXAIController::entryOrZero(const IntIntMap& values, int32_t key)
{
    const auto found = values.find(key);
    return found == values.end() ? 0 : found->second;
}

void VXAIController::setMapValue(int32_t key, const IntIntMap& values)
{
    ValueData data;
    data.ensureIntIntMap();
    data.getValueAsIntIntMap() = values;
    setProperty(key, data);
}

void VXAIController::loadValues(const std::string& name)
{
    DirDBM store;
    openAIStore(store);
    const KeyNames names;
    std::set<int32_t> known;
    for (const auto& table : {names.ints, names.floats}) {
        for (const auto& [keyName, key] : table)
            known.insert(key);
    }
    IntIntMap values;
    BinaryStream stream;
    if (!store.fetch(name, stream))
        logError("couldn't get %s", name.c_str());
    else if (!readElement(stream, values)) {
        // Nothing of a damaged record is used.
        logError("The record \"%s\" is damaged", name.c_str());
        values.clear();
    }
    for (const auto& [key, value] : values) {
        // Keys without a known name are ignored, so a record can set nothing but tuning values.
        if (!known.contains(key))
            continue;
        aiLog("setting key: %d = %d", key, value);
        // Real values are already hundredths in the record, so they are stored as they are;
        // setFloatValue would multiply them by 100 again.
        setIntValue(key, value);
    }
    // Set even if the record was missing or damaged, in which case no key was changed.
    mValuesLoaded = true;
}

void VXAIController::importValuesText(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) {
        aiLog("Could not open file: %s: %s", path.c_str(), std::strerror(errno));
        return;
    }
    DirDBM store;
    openAIStore(store);
    const KeyNames names;
    char line[kTuningLineSize];
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == '#')
            continue;
        char* tab = std::strchr(line, '\t');
        // Lines without a tab, blank ones included, carry no value and are skipped.
        if (!tab)
            continue;
        *tab = '\0';
        char* valueText = tab + 1;
        // Cuts the value at the next tab or line end, so further columns are ignored: "12", a tab
        // and a remark give 12.
        valueText[std::strcspn(valueText, "\t\r\n")] = '\0';
        // The integer names are searched first, and the table that knows the name decides how the
        // text is read. A name in neither table is ignored.
        if (const auto found = names.ints.find(line); found != names.ints.end()) {
            const int32_t value = std::atoi(valueText);
            aiLog("setting key: %d = %d", found->second, value);
            setIntValue(found->second, value);
        } else if (const auto real = names.floats.find(line); real != names.floats.end()) {
            const double value = std::atof(valueText);
            aiLog("setting key: %d = %f", real->second, value);
            setFloatValue(real->second, value);
        }
    }
    std::fclose(file);
    mValuesLoaded = true;
}
