#pragma once

#include "common/all/corefactories.h"
#include "common/all/valuedata.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/recordfactories.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Archetypes for the start menu's preload, saved with the store's own writer
// into the current data directory: archetype 2000000 + n for n from 1, with
// the image name (property 300) that the function gives it; an empty
// optional leaves the property out, and "#" stores an integer instead of a
// text. The store is closed afterwards.
using MenuImageName = std::function<std::optional<std::string>(int number)>;

inline constexpr int32_t kFirstMenuArchetype = 2000000;

inline bool writeMenuArchetypes(int count, const MenuImageName& imageName)
{
    registerCoreFactories();
    registerRecordFactories();
    ArchetypeDB::destroyInstance();
    ArchetypeDB& store = ArchetypeDB::instance();
    for (int number = 1; number <= count; ++number) {
        auto archetype = std::make_unique<Archetype>();
        archetype->setArchetypeID(kFirstMenuArchetype + number);
        auto data = std::make_unique<FormatSpecificData>();
        ValueData value;
        value.setString("Card " + std::to_string(number));
        data->setProperty(Archetype::kTitleKey, value);
        if (const std::optional<std::string> name = imageName(number)) {
            if (*name == "#")
                value.setInteger(number);
            else
                value.setString(*name);
            data->setProperty(Archetype::kTitleFallbackKey, value);
        }
        archetype->setFormatSpecificData(std::move(data));
        store.addToCache(archetype.release());
    }
    const bool saved = store.save();
    ArchetypeDB::destroyInstance();
    return saved;
}
