#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

class Game;

// An order of the planning phase, given by all players at once: kept in the
// ordering player's list until the deploy phase runs it. The base carries the
// game, the ordering player, an order number and the parameters, an
// int-to-int map whose keys each kind of order names. Whoever holds an order
// in a list owns it.
class QueuedCommand : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20020;

    QueuedCommand();
    ~QueuedCommand() override;
    QueuedCommand(const QueuedCommand&) = delete;
    QueuedCommand& operator=(const QueuedCommand&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // The game is the one registered under the stored game id.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand"; }

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    const ValueData& getValue() const { return mValue; }

private:
    Game* mGame = nullptr;
    int32_t mID = 0;
    int32_t mPlayerID = 0;
    ValueData mValue;
};
