#pragma once

#include "common/networking/networkcommand.h"

// An error reported by the service: a code the client has a text for, or
// else a text of its own.
class NetworkCommand_ErrorMsg : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 107;

    int32_t getClassID() const override { return kClassID; }
    // Version 1 carries the text alone.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_ErrorMsg"; }

    // A code shows its text (display action 86); code 0 shows the message
    // (display action 9).
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_ErrorMsg>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Error Network Command"; }

    const char* getErrorMsg() const { return mErrorMsg.c_str(); }
    void setErrorMsg(const char* message) { mErrorMsg = message; }
    int32_t getErrorCode() const { return mErrorCode; }
    NetworkCommand_ErrorMsg& setErrorCode(int32_t code);

private:
    std::string mErrorMsg;
    int32_t mErrorCode = 0;
};
