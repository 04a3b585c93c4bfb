/*
 * Declares a command that gathers accounts through addAccount, travels as one message and applies
 * its entries in execute. The inherited account id is sent as well but plays no part in execute.
 */
#pragma once

#include "common/networking/account_command/accountcommand.h"

#include <cstdint>
#include <string>
#include <vector>

// Many accounts introduced by id and name alone, in a compressed block.
class AccountCommand_BulkBriefIntroduceAccount : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 290;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_BulkBriefIntroduceAccount"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Bulk Introduce Account Account Command"; }

    void addAccount(int32_t accountID, const std::string& name);

private:
    // Parallel to mNames: the same position in both belongs to one account. addAccount keeps the
    // lengths equal; a read may not, so execute stops at the shorter.
    std::vector<int32_t> mAccountIDs;
    std::vector<std::string> mNames;
};
