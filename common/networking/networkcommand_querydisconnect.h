/*
 * Declares a question without data of its own, set apart from its base by class id and execute.
 */
#pragma once

#include "common/networking/networkcommand.h"

// The service's question whether the client means to disconnect (display action 22).
class NetworkCommand_QueryDisconnect : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 133;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_QueryDisconnect"; }

    bool execute() override;
    // The template argument decides which class is created; copyFrom then insists that the new
    // object is of exactly this kind or derived from it.
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_QueryDisconnect>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "QueryDisconnect Network Command"; }
};
