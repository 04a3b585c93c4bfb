#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>

class VXCard;

// The planning phase (20040), in which the players give their orders: it
// shows the star systems' production, waits until every seat's client has
// reached the phase, then pushes the orders state and ends once that has
// popped.
//
// Synch points: a side's board reports its own seat's point when it shows
// the phase, and a client sends that point to the authority, once a phase
// however often the board shows it; the authority records every point and
// relays it to the other seats, a client only records the points relayed
// to it, so that no point travels back.
class VXPlanningPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20018;

    static constexpr int32_t kInitialPlanningState = 1;
    static constexpr int32_t kQueueActionsPlanningState = 2;
    static constexpr int32_t kDonePlanningState = 3;
    static constexpr int32_t kWaitForClientSyncPlanningState = 4;

    VXPlanningPhaseState() : VXTurnPhaseState("VXPlanningPhaseState") {}
    explicit VXPlanningPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXPlanningPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    std::string getClassName() const override { return "VXPlanningPhaseState"; }

    bool updateState() override;
    // A player's client has reached the planning phase; player 0 is fatal.
    bool synchPointReached(int32_t playerID) override;

    const std::map<int32_t, bool>& getClientSynched() const { return mClientSynched; }

protected:
    bool isHeldWhileGameOver() const override { return true; }
    // Per player id: a synch point of the player has arrived in this phase;
    // stored from version 3 on.
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    void showProduction();
    void showProductionAt(VXCard& system);
    void markPlayersNotDone();
    bool isWaitOver() const;
    void reachSynchPoint(int32_t playerID, bool send);
    void postWaitingText(int32_t playerID, const std::string& text) const;
    void endWait();
    void finishPlanning();

    std::map<int32_t, bool> mClientSynched;
};
