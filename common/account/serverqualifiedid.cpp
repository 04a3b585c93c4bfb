/*
 * Tells foreign ids from local ones by comparing their server number with getServerRegion(), which
 * is asked anew on each call.
 */
#include "common/account/serverqualifiedid.h"

#include "common/networking/serverregion.h"

std::string getServerRegionCode(int32_t serverNumber)
{
    switch (serverNumber) {
    case kUSServerNumber:
        return "US";
    case kDEServerNumber:
        return "DE";
    default:
        return {};
    }
}

bool isForeignServerNumber(int32_t serverNumber)
{
    return (serverNumber == kUSServerNumber || serverNumber == kDEServerNumber) &&
           serverNumber != getServerRegion();
}

std::string getForeignServerSuffix(ServerQualifiedID id)
{
    const int32_t serverNumber = getServerNumber(id);
    return isForeignServerNumber(serverNumber) ? "-" + getServerRegionCode(serverNumber) : std::string();
}

ServerQualifiedID normalizeAccountID(ServerQualifiedID id)
{
    // With region 1, 0x20000005 carries number 1 and becomes 5, while 0x40000005 carries number 2
    // and stays as it is.
    const int32_t serverNumber = getServerNumber(id);
    if (serverNumber == getServerRegion() || serverNumber == kAllBitsServerNumber)
        return getLocalID(id);
    return id;
}
