#pragma once

#include <cstdint>

// The number of the server this client is logged into (1 or 2 once the login
// has been answered, 0 before): the server number that the top three bits of
// account, lobby and match ids are compared with.
int32_t getServerRegion();
void setServerRegion(int32_t region);
