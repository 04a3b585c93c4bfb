#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>

// The start of the game (phase 41): the decks, the map and the first draw.
class VXStartOfGameState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20011;

    VXStartOfGameState() : VXTurnPhaseState("VXStartOfGameState") {}
    explicit VXStartOfGameState(StateMachine* machine) : VXTurnPhaseState(machine, "VXStartOfGameState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXStartOfGameState"; }

protected:
    // Which players have their decks: "DecksSelected: ".
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    std::map<int32_t, bool> mDecksSelected;
};
