#pragma once

#include "common/networking/lobby_command/adjournedgamecommand.h"

#include <cstdint>

// An adjourned-game command that names the lobby it was sent from, the last
// of its fields since the second version of the classes that carry it.
class AdjournedGameLobbyCommand : public AdjournedGameCommand
{
public:
    void copyFrom(NetworkCommand& target) const override;

    int32_t getCurrentLobbyID() const { return mCurrentLobbyID; }
    void setCurrentLobbyID(int32_t groupID) { mCurrentLobbyID = groupID; }

protected:
    // An older stream holds no lobby and leaves it 0.
    bool readCurrentLobbyID(BinaryStream& stream, int32_t version);
    void writeCurrentLobbyID(BinaryStream& stream) const;

private:
    int32_t mCurrentLobbyID = 0;
};
