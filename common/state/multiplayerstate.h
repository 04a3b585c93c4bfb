#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Player;

// Applies one effect once for each player of a list, from the last listed
// player to the first: the effect is evaluated with that player acting and
// selected, and a response-handling state runs the commands it built. When
// the state ends, the player its map named is made the turn's active player
// again. It is pushed with a map naming that player, the player ids and the
// effect, and hands no results down.
class MultiPlayerState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 259;

    // The steps; 2 is not used.
    enum Step : int32_t {
        kNoStep = 0,
        kStartStep = 1,
        kEffectStep = 3,
        kFinishStep = 4,
    };

    MultiPlayerState();
    explicit MultiPlayerState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MultiPlayerState"; }

    bool enterState() override;
    bool updateState() override;
    // The response state of a player has ended: the next player, or the end.
    bool restoreState() override { return updateState(); }
    bool leaveState() override;

    int32_t getStep() const { return mStep; }
    const std::vector<Player*>& getPlayerList() const { return mPlayerList; }
    // How many players of the list have been served, counted from its end.
    int32_t getServedCount() const { return static_cast<int32_t>(mPlayerList.size() - mPlayerIter); }

private:
    // Evaluates the effect for the player before the position and pushes the
    // response state that runs its commands.
    bool doEffect();

    ValueData mEffect;
    int32_t mStep = kNoStep;
    std::vector<Player*> mPlayerList;
    // The players at and after this position are done.
    size_t mPlayerIter = 0;
    int32_t mPlayerID = 0;
};
