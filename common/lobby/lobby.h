#pragma once

#include <QObject>

#include <cstdint>

// The client's model of one group on the game service: a chat room, a match,
// a tournament, a league or a draft, known by its group id. A lobby registers
// with the lobby service under its group id when the command that creates it
// adds it, and unregisters when it is destroyed.
class Lobby : public QObject
{
    Q_OBJECT

public:
    // The general room, the type of a new lobby.
    static constexpr int32_t kGeneralRoomType = 1;

    Lobby() = default;
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;
    ~Lobby() override;

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getLobbyType() const { return mLobbyType; }
    void setLobbyType(int32_t lobbyType) { mLobbyType = lobbyType; }

private:
    int32_t mGroupID = 0;
    int32_t mLobbyType = kGeneralRoomType;
};
