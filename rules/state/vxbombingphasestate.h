#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>
#include <vector>

class ValueData;

// The bombing phase (20032): each unit with bombs at an enemy-held planet
// destroys a persona there, chosen at random among the valid targets, once
// per bomb. The seat that computes outcomes chooses every target and sends
// it; the other seats wait for each drop and carry out the same.
class VXBombingPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20038;
    static constexpr int32_t kHasBombsKeyword = 20097;
    static constexpr int32_t kCanBombHeroesKeyword = 20098;
    static constexpr int32_t kClassKey = 105;
    static constexpr int32_t kAdditionalBombsKey = 20730;
    static constexpr int32_t kCitizenClass = 20027;
    static constexpr int32_t kHeroClass = 20028;

    VXBombingPhaseState() : VXTurnPhaseState("VXBombingPhaseState") {}
    explicit VXBombingPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXBombingPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXBombingPhaseState"; }

    bool updateState() override;
    // One drop: the bomber (first value) and its target (second value, 0 for
    // none), which must be the next bomb of this seat's list.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    // A persona the bomber may destroy at its location, drawn at random
    // among several; 0 when there is none.
    int32_t getValidBombingTarget(int32_t bomberID);

    // One entry per bomb still to drop, in drop order.
    const std::vector<int32_t>& getBombers() const { return mBombers; }

protected:
    int32_t getSkipKeyword() const override { return 20123; }
    const char* getSkipLine() const override { return "Skipping BombingPhase."; }
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    bool isBombingAllowed() const;
    // Enters the bombs of every unit that has a target now.
    void collectBombers();
    bool canBombFrom(Card& card);
    bool doBombing();
    bool emitEndEvent();
    // Pushes the drop's commands: the target's destruction, the bomb's
    // sound and its effect shown at the target's location.
    bool drop(int32_t bomberID, int32_t targetID);

    std::vector<int32_t> mBombers;
};
