/*
 * Supplies the clone of the buddy list command, made through copyFrom, and the call that adds one
 * account to the LobbyService.
 */
#include "common/networking/lobby_command/lobbycommand_addbuddies.h"

#include "common/networking/lobbyservice.h"

NetworkCommand* LobbyCommand_AddBuddies::clone() const
{
    auto* copy = new LobbyCommand_AddBuddies;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AddBuddies::applyTo(LobbyService& service, int32_t accountID) const
{
    service.addBuddy(accountID);
}
