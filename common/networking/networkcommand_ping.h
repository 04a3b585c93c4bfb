#pragma once

#include "common/networking/networkcommand.h"

// The keep-alive command. Unlike the other connection-control commands it is
// archived as its own header and the spoof value alone.
class NetworkCommand_Ping : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 112;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_Ping"; }

    // An answer of the server: the client is no longer waiting for one.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_Ping>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Ping Network Command"; }

    int32_t getSpoofValue() const { return mSpoofValue; }
    NetworkCommand_Ping& setSpoofValue(int32_t value);

private:
    int32_t mSpoofValue = 0;
};
