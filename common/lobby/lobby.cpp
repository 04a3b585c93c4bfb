#include "common/lobby/lobby.h"

#include "common/networking/lobbyservice.h"

Lobby::~Lobby()
{
    LobbyService::instance()->removeLobby(this);
}
