#pragma once

// Registers Lobby and Match with the component factory, and the list type
// of the match's signals with Qt under its name "IntegerList".
void registerLobbyFactories();
