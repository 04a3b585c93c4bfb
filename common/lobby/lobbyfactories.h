#pragma once

// Registers Lobby and Match with the component factory.
void registerLobbyFactories();
