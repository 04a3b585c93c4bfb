#pragma once

#include "common/networking/networkcommand.h"

#include <cstdint>
#include <string>

// The base of the messages about user accounts: the account id. Each account
// command begins with its own header and then this layer's header, both with
// the most derived class's id and version, followed by the account id and the
// class's fields; the network command's header is not written.
class AccountCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 113;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "AccountCommand"; }

    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Account Command"; }

    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }

protected:
    // Reads this layer's header into version, then the account layer; false
    // at the first part that fails.
    bool readLayers(BinaryStream& stream, int32_t& version);
    // Writes this layer's header, then the account layer.
    BinaryStream& writeLayers(BinaryStream& stream) const;

private:
    int32_t mAccountID = 0;
};
