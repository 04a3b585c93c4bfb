#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

class LobbyService;

// The base of the commands that add account ids to one of the user's
// buddy and ignore lists or take them off: executing one applies each id in
// order to the lobby service and then tells the user interface the whole
// list.
class AccountListCommand : public LobbyCommand
{
public:
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool execute() override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    const std::vector<int32_t>& getAccountIDs() const { return mAccountIDs; }
    void setAccountIDs(const std::vector<int32_t>& accountIDs) { mAccountIDs = accountIDs; }
    void addAccountID(int32_t accountID) { mAccountIDs.push_back(accountID); }

protected:
    virtual void applyTo(LobbyService& service, int32_t accountID) const = 0;
    // The display action that announces the list.
    virtual int32_t getListAction() const = 0;
    // The title line of the text form, and the label of each id's line.
    virtual const char* getTitle() const = 0;
    virtual const char* getIDLabel() const = 0;
    // The annotation label of the list in the stream.
    virtual const char* getListLabel() const { return "AccountID List:\n"; }

private:
    std::vector<int32_t> mAccountIDs;
};
