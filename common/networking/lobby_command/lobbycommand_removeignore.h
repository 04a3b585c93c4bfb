/*
 * Declares a list command that supplies only what sets ignore removal apart: its class ID, list
 * action, texts and the step for a single account. It overrides no method for reading, writing or
 * executing, so those come from AccountListCommand.
 */
#pragma once

#include "common/networking/lobby_command/accountlistcommand.h"

#include <cstdint>
#include <string>

// Accounts taken off the user's ignore list, or the user's request to.
class LobbyCommand_RemoveIgnore : public AccountListCommand
{
public:
    static constexpr int32_t kClassID = 111;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    std::string getClassName() const override { return "LobbyCommand_RemoveIgnore"; }
    NetworkCommand* clone() const override;
    void getCommandName(std::string& text) const override { text += "Remove Ignore Lobby Command"; }

protected:
    void applyTo(LobbyService& service, int32_t accountID) const override;
    int32_t getListAction() const override { return 13; }
    const char* getTitle() const override { return "Remove Ignore Lobby Command\n"; }
    const char* getIDLabel() const override { return "Ignore account ID: "; }
};
