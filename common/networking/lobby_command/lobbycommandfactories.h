#pragma once

// Registers the lobby commands with the component factory.
void registerLobbyCommandFactories();
