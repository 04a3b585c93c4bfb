/*
 * Holds one text and shows it on execute. It stores the same data as NetworkCommand_Disconnect;
 * the difference lies in the class id and in this class having an execute of its own.
 */
#pragma once

#include "common/networking/networkcommand.h"

// A message of the service shown to the user (display action 24).
class NetworkCommand_SystemMessage : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 136;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_SystemMessage"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_SystemMessage>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "System Message Network Command"; }

    // The pointer belongs to the command and goes stale when setMessage is called or the command
    // is deleted.
    const char* getMessage() const { return mMessage.c_str(); }
    // Needs a non-null, zero-terminated text.
    void setMessage(const char* message) { mMessage = message; }

private:
    std::string mMessage;
};
