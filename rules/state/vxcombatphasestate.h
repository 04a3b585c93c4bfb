#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>
#include <vector>

class VXCard;

// The combat phase (20031): one battle after the other at every star system
// where ships of more than one player meet, in the order the game lists the
// nodes; at its end personas whose transports all perished die with them.
// Its stream adds the nodes whose battles are still to be fought.
class VXCombatPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20036;

    static constexpr int32_t kInitialCombatState = 1;
    static constexpr int32_t kGetCombtNodesCombatState = 2;
    static constexpr int32_t kDoCombatState = 3;
    static constexpr int32_t kEmitEndEventCombatState = 4;
    static constexpr int32_t kDoneCombatState = 5;

    // A persona's ships of its last jump.
    static constexpr int32_t kTransportListKey = 24039;

    VXCombatPhaseState() : VXTurnPhaseState("VXCombatPhaseState") { }
    explicit VXCombatPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCombatPhaseState") { }

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCombatPhaseState"; }

    bool updateState() override;

    const std::vector<int32_t>& getBattleNodes() const { return mBattleNodes; }

protected:
    int32_t getSkipKeyword() const override { return 20121; }
    const char* getSkipLine() const override { return "Skipping CombatPhase."; }
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    bool initialStep();
    bool findBattleNodes();
    bool doCombat();
    bool emitEndEvent();
    bool done();

    // Whether ships of more than one controller, not phased out, are there.
    bool isContested(VXCard* node);
    void announcePreventedBattle(VXCard* node);
    // The commands that destroy the persona when none of its transports
    // survived; the transport list is taken off in any case.
    void strandPersona(VXCard* persona, CommandObjectList& commands);

    std::vector<int32_t> mBattleNodes;
};
