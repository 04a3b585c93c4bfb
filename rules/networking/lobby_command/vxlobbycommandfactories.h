#pragma once

// Registers the game's lobby commands with the component factory.
void registerVXLobbyCommandFactories();
