#pragma once

#include "common/db/odbblockmap.h"
#include "common/db/odblookup.h"

#include <cstdint>
#include <cstdio>
#include <string>

// One open object database (see odb.h).
struct ODBHandle
{
    std::string directory;
    std::string objectsPath;
    std::string indexPath;
    std::string cleanPath;
    std::FILE* objects = nullptr;
    ODBBlockMap blockMap;
    odblookup index;
    // One more than the largest id known.
    int32_t nextID = 0;
    int32_t objectCount = 0;
    // The ".clean" marker is on disk.
    bool clean = false;
};
