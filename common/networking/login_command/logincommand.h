#pragma once

#include "common/networking/networkcommand.h"

// The base of the login exchange's messages. A login command is its own
// header, this level's header and the network command's, each of the
// command's own class id and version, then its fields.
class LoginCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 77;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand"; }

    NetworkCommand* clone() const override { return cloneAs<LoginCommand>(); }
    void copyFrom(NetworkCommand& target) const override;
    void getCommandName(std::string& text) const override { text += "Login Command"; }
};
