#pragma once

#include "common/networking/game_command/gamecommand.h"
#include "rules/state/vxvotingphasestate.h"

#include <cstdint>
#include <string>

// The final council votes of every player, sent by the authority to all
// seats once every player is done voting.
class VXGameCommand_SendVotes : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20056;
    using VoteMap = VXVotingPhaseState::VoteMap;

    VXGameCommand_SendVotes() = default;
    explicit VXGameCommand_SendVotes(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 8; }
    // The player ids, then each player's categories.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_SendVotes"; }

    // Hands the votes to the council vote when it is the current state;
    // elsewhere changes nothing.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    void setVotes(const VoteMap& votes) { mVotes = votes; }
    const VoteMap& getVotes() const { return mVotes; }

private:
    VoteMap mVotes;
};
