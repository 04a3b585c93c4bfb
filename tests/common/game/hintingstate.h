#pragma once

#include "common/game/player.h"
#include "common/state/statemachinestate.h"

#include <vector>

// A state that supplies the hint list: the given player.
class HintingState : public StateMachineState
{
public:
    HintingState(StateMachine* machine, Player* player) : StateMachineState(machine), mPlayer(player) {}
    bool hasHints() override { return true; }
    void updateHints(std::vector<Player*>& players) override { players.push_back(mPlayer); }

private:
    Player* mPlayer;
};
