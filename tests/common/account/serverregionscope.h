#pragma once

#include "common/account/serverqualifiedid.h"
#include "common/networking/serverregion.h"

#include <cstdint>

// The id with the server number in its top three bits.
constexpr ServerQualifiedID qualifiedID(int32_t serverNumber, int32_t localID)
{
    return static_cast<ServerQualifiedID>((static_cast<uint32_t>(serverNumber) << 29) | static_cast<uint32_t>(localID));
}

// Logs the client into a server region for the life of the scope.
class ServerRegionScope
{
public:
    explicit ServerRegionScope(int32_t region) : mPrevious(getServerRegion()) { setServerRegion(region); }
    ~ServerRegionScope() { setServerRegion(mPrevious); }
    ServerRegionScope(const ServerRegionScope&) = delete;
    ServerRegionScope& operator=(const ServerRegionScope&) = delete;

private:
    int32_t mPrevious;
};
