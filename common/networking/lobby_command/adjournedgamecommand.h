#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The base of the commands about one adjourned game, known by its match id
// and game id; both follow the account id on the stream, game id first.
class AdjournedGameCommand : public LobbyCommand
{
public:
    void copyFrom(NetworkCommand& target) const override;

    int32_t getGameID() const { return mGameID; }
    AdjournedGameCommand& setGameID(int32_t gameID)
    {
        mGameID = gameID;
        return *this;
    }
    int32_t getMatchID() const { return mMatchID; }
    AdjournedGameCommand& setMatchID(int32_t matchID)
    {
        mMatchID = matchID;
        return *this;
    }

protected:
    // The lobby layers, then the game id and the match id.
    bool readGameLayers(BinaryStream& stream, int32_t& version);
    BinaryStream& writeGameLayers(BinaryStream& stream) const;
    // The title line, the account line, then the match and game lines.
    void describeGame(std::string& text, const char* title) const;

private:
    int32_t mGameID = 0;
    int32_t mMatchID = 0;
};
