#pragma once

#include "common/networking/networkcommand.h"

#include <cstdint>
#include <string>

// The base of the messages about the lobby side of the service: groups and
// their members, chat, social lists and adjourned games. Each lobby command
// begins with its own header, then this layer's header and the network
// command's header, all three with the most derived class's id and version,
// followed by the account the command concerns and the class's fields.
class LobbyCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 91;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand"; }

    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Lobby Command"; }

    int32_t getAccountID() const { return mAccountID; }
    LobbyCommand& setAccountID(int32_t accountID)
    {
        mAccountID = accountID;
        return *this;
    }

protected:
    // Reads the subclass's own header into version, then the lobby layers;
    // false at the first part that fails.
    bool readLayers(BinaryStream& stream, int32_t& version);
    // Writes the subclass's own header, then the lobby layers.
    BinaryStream& writeLayers(BinaryStream& stream) const;

private:
    int32_t mAccountID = 0;
};
