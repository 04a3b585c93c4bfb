/*
 * Passes the settings it reads straight on, keeping no copy.
 */
#include "client/startup/networksettings.h"

#include "common/kernel/hvnetworksettings.h"

void readNetworkSettings()
{
    HVNetworkSettings::read().applyToNetworkService();
}
