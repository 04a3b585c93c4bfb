#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Lobby;

// Groups that the service announces, or a group the user asks to create:
// complete lobbies and matches with their ids, roles and property sets. A
// sender keeps the groups it put in. The groups a read creates belong to the
// command until it runs: the ones it registers pass to the lobby model, and
// copies of groups already registered are deleted with the command.
class LobbyCommand_AddGroups : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 94;

    LobbyCommand_AddGroups();
    ~LobbyCommand_AddGroups() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AddGroups"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Groups Lobby Command"; }

    const std::vector<Lobby*>& getLobbyList() const { return mLobbyList; }
    void setLobbyList(const std::vector<Lobby*>& lobbies);
    void addLobby(Lobby* lobby) { mLobbyList.push_back(lobby); }
    Lobby* getLobby(int index) const;
    int getLobbyCount() const { return static_cast<int>(mLobbyList.size()); }

private:
    void announceNames(const Lobby& lobby) const;

    std::vector<Lobby*> mLobbyList;
    // The groups this command read and has not handed to the model.
    std::vector<std::unique_ptr<Lobby>> mReadGroups;
};
