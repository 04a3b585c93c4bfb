/*
 * Declares a command whose arrival is its whole message: it adds no data, only its class id and
 * its reaction in execute.
 */
#pragma once

#include "common/networking/networkcommand.h"

// The service's notice that the connection timed out; the user is told (display action 23).
class NetworkCommand_ConnectionTimedout : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 134;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_ConnectionTimedout"; }

    bool execute() override;
    // The class has to be named here, since the inherited clone would create a plain
    // NetworkCommand, which fails the class check in copyFrom.
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_ConnectionTimedout>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Connection Timed Out Network Command"; }
};
