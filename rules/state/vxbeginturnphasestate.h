#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The begin-turn phase (20028): the new turn is announced, the players' tech
// values are posted, an edge player who has lost the game is replaced by the
// living player first in the tiebreaker order, and the rules answer the
// begin-turn event.
class VXBeginTurnPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20017;
    static constexpr int32_t kBeginTurnEvent = 20079;
    static constexpr int32_t kEdgePlayerKey = 20701;
    static constexpr int32_t kTiebreakerKey = 20812;

    enum Step : int32_t {
        kInitialBeginTurnState = 1,
        kDoBreakthroughBeginTurnState = 2,
        kReturnBreakthroughBeginTurnState = 3,
        kDoneBeginTurnState = 4,
    };

    VXBeginTurnPhaseState() : VXTurnPhaseState("VXBeginTurnPhaseState") {}
    explicit VXBeginTurnPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXBeginTurnPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXBeginTurnPhaseState"; }

    bool updateState() override;

private:
    void updateTechValues() const;
    // A neutral edge player gives the edge to the living player with the
    // lowest tiebreaker value below 999, the first in seat order on a tie.
    void replaceLostEdgePlayer();
    bool done();
};
