#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

class Match;

// The base of the messages that set up one match before its game starts: the
// match's group id. Each match command begins with its own header, then this
// layer's, the lobby layer's and the network command's, all four with the
// most derived class's id and version, followed by the account id, the match
// id and the class's fields.
class MatchCommand : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 98;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand"; }

    // The base is never executed by itself.
    bool execute() override;
    void translateServerIDs(int32_t fromServer, int32_t toServer) override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Match Command"; }

    int32_t getMatchID() const { return mMatchID; }
    void setMatchID(int32_t matchID) { mMatchID = matchID; }

protected:
    // Reads the subclass's own header, then the match layers.
    bool readLayers(BinaryStream& stream);
    // Writes the subclass's own header, then the match layers.
    BinaryStream& writeLayers(BinaryStream& stream) const;
    // The match of the match id; null when the model holds none.
    Match* getMatch() const;
    // Posts a display action with the integer arguments.
    static void postAction(int32_t type, std::initializer_list<int32_t> arguments);

private:
    int32_t mMatchID = 0;
};
