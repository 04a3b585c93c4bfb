#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>

class VXCard;

// The conquest and blockade phase (20033).
class VXConquerPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20039;

    VXConquerPhaseState() : VXTurnPhaseState("VXConquerPhaseState") {}
    explicit VXConquerPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXConquerPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXConquerPhaseState"; }

    bool updateState() override;

    // Planet element id -> player id of its new owner, still to be carried out.
    const std::map<int32_t, int32_t>& getConquests() const { return mConquests; }

protected:
    int32_t getSkipKeyword() const override { return 20124; }
    const char* getSkipLine() const override { return "Skipping ConquerPhase."; }
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    // Who holds how much influence at the system, and who has ships there.
    struct Tally {
        std::map<int32_t, int32_t> influence;
        std::map<int32_t, int32_t> ships;
        int32_t leader = 0;
        bool tied = true;
    };
    Tally tallyInfluence(VXCard& system);
    // Records the system's new owner when its influence leader takes it.
    void decideConquest(VXCard& system);
    // Carries out the conquest of the lowest planet id left; an entry whose
    // player or node is gone is skipped and the step runs again.
    bool conquerNext();
    void updateBlockade(VXCard& system);
    void setBlockaded(VXCard& system, bool blockaded);
    bool finish();

    std::map<int32_t, int32_t> mConquests;
};
