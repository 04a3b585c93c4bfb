#pragma once

#include "common/networking/game_command/gamecommand.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"

#include <cstdint>
#include <string>

// Every player's queued orders of the planning phase and the members of the
// players' fleets, sent by the authority to all seats before the orders are
// carried out. The command owns its orders.
class VXGameCommand_QueuedCommandMap : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20028;
    using QueuedCommandListMap = VXGameTurn::QueuedCommandListMap;
    using FleetEntityMap = VXGame::FleetMembership;

    VXGameCommand_QueuedCommandMap() = default;
    explicit VXGameCommand_QueuedCommandMap(Game* game) : GameCommand(game) {}
    ~VXGameCommand_QueuedCommandMap() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 9; }
    // The player ids, each player's orders as a count and the orders; then,
    // from version 9 on, the fleets' player ids and each player's fleets. A
    // fleet part that cannot be read is an assertion error.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_QueuedCommandMap"; }

    // Applies the fleets, gives the turn a copy of the orders and reports
    // the sender's synch point. True.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Keeps a copy of every order of the map.
    void setQueuedCommands(const QueuedCommandListMap& commands);
    const QueuedCommandListMap& getQueuedCommands() const { return mQueuedCommands; }
    void setFleetEntityMap(const FleetEntityMap& fleets) { mFleetEntityMap = fleets; }
    const FleetEntityMap& getFleetEntityMap() const { return mFleetEntityMap; }

private:
    void deleteQueuedCommands();

    QueuedCommandListMap mQueuedCommands;
    FleetEntityMap mFleetEntityMap;
};
