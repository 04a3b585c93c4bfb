/*
 * Takes one account off the lobby service's ignore list per applyTo call, and clones itself by
 * filling a new object through copyFrom.
 */
#include "common/networking/lobby_command/lobbycommand_removeignore.h"

#include "common/networking/lobbyservice.h"

NetworkCommand* LobbyCommand_RemoveIgnore::clone() const
{
    auto* copy = new LobbyCommand_RemoveIgnore;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RemoveIgnore::applyTo(LobbyService& service, int32_t accountID) const
{
    service.removeIgnore(accountID);
}
