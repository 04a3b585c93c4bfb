#pragma once

// Reads the network settings (port 80 and the SOCKS proxy) and hands them to
// the network service. The proxy password comes from the user's secret store;
// a clear-text value found in the settings is still accepted.
void readNetworkSettings();
