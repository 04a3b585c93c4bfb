/*
 * Declares the fuller bulk command, whose rows are added one at a time with addAccount and applied
 * together by execute. The account id of the base class is still sent, but execute takes its ids
 * from the list.
 */
#pragma once

#include "common/networking/account_command/accountcommand.h"

#include "common/all/propertyset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Many accounts introduced with name, gender and properties, in a compressed
// block.
class AccountCommand_BulkIntroduceAccount : public AccountCommand
{
public:
    static constexpr int32_t kClassID = 277;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand_BulkIntroduceAccount"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Bulk Introduce Account Account Command"; }

    // Keeps a copy of the set.
    void addAccount(int32_t accountID, const std::string& name, int32_t gender, const PropertySet& properties);

private:
    // The four lists are parallel, and one position describes one account. Whoever adds a list
    // must extend addAccount, copyFrom, both stream methods and the count in execute with it.
    std::vector<int32_t> mAccountIDs;
    std::vector<std::string> mNames;
    std::vector<int32_t> mGenders;
    std::vector<std::unique_ptr<PropertySet>> mPropertySets;
};
