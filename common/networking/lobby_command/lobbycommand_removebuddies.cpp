/*
 * Supplies the two parts of the buddy removal that need code: copying the command and removing one
 * buddy.
 */
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"

#include "common/networking/lobbyservice.h"

NetworkCommand* LobbyCommand_RemoveBuddies::clone() const
{
    auto* copy = new LobbyCommand_RemoveBuddies;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_RemoveBuddies::applyTo(LobbyService& service, int32_t accountID) const
{
    service.removeBuddy(accountID);
}
