/*
 * Carries a reason text as its only field. There is no override of execute, which makes the
 * command a plain message to whoever receives it.
 */
#pragma once

#include "common/networking/networkcommand.h"

// The client's or the service's end of the connection, with a reason ("logout" when the user logs out).
class NetworkCommand_Disconnect : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 278;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_Disconnect"; }

    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_Disconnect>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Disconnect Network Command"; }

    // Points into the command's own string, so it is valid only until the message changes or the
    // command is destroyed.
    const char* getMessage() const { return mMessage.c_str(); }
    // Copies the text; the pointer must not be null.
    void setMessage(const char* message) { mMessage = message; }

private:
    std::string mMessage;
};
