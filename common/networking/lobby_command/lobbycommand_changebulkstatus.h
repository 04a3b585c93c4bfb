#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The online statuses of many accounts, paired by position.
class LobbyCommand_ChangeBulkStatus : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 279;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ChangeBulkStatus"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Change Bulk Status Lobby Command"; }

    void addStatus(int32_t accountID, int32_t status);

    // Sets a known account's status and tells the screens; an unknown account
    // is skipped.
    static void applyStatus(int32_t accountID, int32_t status, bool bulk);

private:
    std::vector<int32_t> mAccountIDs;
    std::vector<int32_t> mStatuses;
};
