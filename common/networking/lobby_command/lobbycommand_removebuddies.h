/*
 * Fills in what AccountListCommand leaves open: the identity of the command, its texts and the
 * step for one account. The stream methods, execute and describe are not overridden, so they come
 * from the base.
 */
#pragma once

#include "common/networking/lobby_command/accountlistcommand.h"

#include <cstdint>
#include <string>

// Accounts taken off the user's buddy list, or the user's request to.
class LobbyCommand_RemoveBuddies : public AccountListCommand
{
public:
    static constexpr int32_t kClassID = 109;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    std::string getClassName() const override { return "LobbyCommand_RemoveBuddies"; }
    NetworkCommand* clone() const override;
    void getCommandName(std::string& text) const override { text += "Remove Buddies Lobby Command"; }

protected:
    // Deals with a single account ID per call; the list itself is the base's concern.
    void applyTo(LobbyService& service, int32_t accountID) const override;
    int32_t getListAction() const override { return 11; }
    const char* getTitle() const override { return "Remove Buddies Lobby Command\n"; }
    const char* getIDLabel() const override { return "Buddy account ID: "; }
};
