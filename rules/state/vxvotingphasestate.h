#pragma once

#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The council vote (20038) of every sixth turn. Each player's voters stand
// in the voting categories; a player moves his free voters between them.
class VXVotingPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20057;
    // Player id -> category -> voter element ids.
    using VoteMap = std::map<int32_t, std::map<int32_t, std::vector<int32_t>>>;

    VXVotingPhaseState() : VXTurnPhaseState("VXVotingPhaseState") {}
    explicit VXVotingPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXVotingPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXVotingPhaseState"; }

    // Moves one of the player's voters into the category. Refused (false)
    // for an element that is no card, a voter locked to its category, a
    // voter the player does not control or does not have in any category,
    // and a move into the category the voter is in.
    virtual bool voterDrag(int32_t playerID, int32_t category, int32_t voterID);

    VoteMap& getVoteMap() { return mVoteMap; }

private:
    // Takes the voter out of the player's categories; the category it was
    // in, or 0 when none held it. The requested category holding it is a
    // move to nowhere: -1.
    int32_t takeVoterOut(int32_t playerID, int32_t category, int32_t voterID);

    VoteMap mVoteMap;
};
