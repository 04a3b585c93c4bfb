#pragma once

#include "common/networking/networkservice.h"

// The service address that the start-up code gives the network service,
// for tests that create the service.
inline void setTestNetworkDefaults()
{
    NetworkService::sDefaultHost = "play.vexhall.example";
    NetworkService::sDefaultPort = 3984;
}
