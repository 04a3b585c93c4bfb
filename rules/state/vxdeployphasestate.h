#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VXCard;

// The deploy phase (20029), which carries out the planning phase's orders:
// after the phase's start event every seat gets the authority's orders (a
// client waits for them), the orders other than card plays run, the
// industrial planets build their queued units and the queued card plays
// resolve, each player's units and plays together, the edge player first.
class VXDeployPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20027;

    static constexpr int32_t kInitialDeployState = 1;
    static constexpr int32_t kGetQueuedCommandsDeployState = 2;
    static constexpr int32_t kSetupQueuedCommandsDeployState = 3;
    static constexpr int32_t kBuildShipsDeployState = 4;
    static constexpr int32_t kPlayCardsDeployState = 5;
    static constexpr int32_t kEmitEndEventDeployState = 6;
    static constexpr int32_t kDoneDeployState = 7;

    VXDeployPhaseState() : VXTurnPhaseState("VXDeployPhaseState") {}
    explicit VXDeployPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDeployPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDeployPhaseState"; }

    bool updateState() override;
    // On a client: the authority's orders have been installed.
    bool synchPointReached(int32_t value) override;

    // The commands of the orders that are not card plays, in ascending
    // player id and list order; the cards of the queued plays are set aside
    // in their players' deployment limbo.
    void processInitialQueuedCommandMap(CommandObjectList& commands);
    // The commands of the queued card plays, the edge player's first.
    void processPlayCardsQueuedCommandMap(CommandObjectList& commands);
    // The units the player's industrial planets build, which empties their
    // queues.
    void buildUnitsForPlayer(int32_t playerID, const std::vector<int32_t>& systemIDs,
                             CommandObjectList& commands);

    // Player id -> the industrial planets he controls that may build: not
    // those that prevent building, nor those of the neutral player or of a
    // controller that is no card.
    std::map<int32_t, std::vector<int32_t>> collectBuildingSystems();
    // The units of every building planet, each player's together, the edge
    // player's first and then round in ascending player id.
    void buildUnits(CommandObjectList& commands);

private:
    void announce();
    void sendQueuedCommandMap();
    void buildUnitsAt(int32_t playerID, VXCard& system, CommandObjectList& commands);
};
