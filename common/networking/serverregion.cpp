/*
 * Keeps the server number in one file-local variable, 0 until set.
 */
#include "common/networking/serverregion.h"

namespace {

int32_t sServerRegion = 0;

} // namespace

int32_t getServerRegion()
{
    return sServerRegion;
}

void setServerRegion(int32_t region)
{
    sServerRegion = region;
}
