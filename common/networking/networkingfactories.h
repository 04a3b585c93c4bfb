#pragma once

// Registers the persistent classes of the networking directory (the network
// command base and the connection-control commands) with the component
// factory. Called once at start-up, before anything is read.
void registerNetworkingFactories();
