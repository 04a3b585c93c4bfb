/*
 * Fills in the hooks of AccountListCommand for buddies: what to do with one account, the list
 * action number and the labels. The class has no fields of its own, so it inherits the stream
 * methods and copyFrom unchanged.
 */
#pragma once

#include "common/networking/lobby_command/accountlistcommand.h"

#include <cstdint>
#include <string>

// Accounts the service put on the user's buddy list.
class LobbyCommand_AddBuddies : public AccountListCommand
{
public:
    static constexpr int32_t kClassID = 108;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    std::string getClassName() const override { return "LobbyCommand_AddBuddies"; }
    NetworkCommand* clone() const override;
    void getCommandName(std::string& text) const override { text += "Add Buddies Lobby Command"; }

protected:
    // Handles a single account id; it needs nothing from this object.
    void applyTo(LobbyService& service, int32_t accountID) const override;
    int32_t getListAction() const override { return 10; }
    const char* getTitle() const override { return "Add Buddies Lobby Command\n"; }
    const char* getIDLabel() const override { return "Buddy account ID: "; }
    const char* getListLabel() const override { return "IntegerList:\n"; }
};
