/*
 * Supplies the clone of the ignore list command and the call that adds one account to the ignore
 * list of the LobbyService.
 */
#include "common/networking/lobby_command/lobbycommand_addignore.h"

#include "common/networking/lobbyservice.h"

NetworkCommand* LobbyCommand_AddIgnore::clone() const
{
    auto* copy = new LobbyCommand_AddIgnore;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AddIgnore::applyTo(LobbyService& service, int32_t accountID) const
{
    service.addIgnore(accountID);
}
