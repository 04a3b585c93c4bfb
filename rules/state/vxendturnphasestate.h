#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

// The end-of-turn phase (20037): the phase is announced, the rules answer
// the end-of-turn event, the local player reads which turn has ended and the
// players' tech values are posted.
class VXEndTurnPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20044;
    static constexpr int32_t kEndTurnEvent = 20092;
    // "[TURN]" is the turn that has ended.
    static constexpr int32_t kTurnEndedMessage = 10089;

    enum Step : int32_t {
        kInitialEndTurnState = 1,
        kDoConqueredArtifactWorldsEndTurnState = 2,
        kReturnArtifactTechEndTurnState = 3,
        kDoneEndTurnState = 4,
    };

    VXEndTurnPhaseState() : VXTurnPhaseState("VXEndTurnPhaseState") {}
    explicit VXEndTurnPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXEndTurnPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXEndTurnPhaseState"; }

    bool updateState() override;

private:
    bool done();
};
