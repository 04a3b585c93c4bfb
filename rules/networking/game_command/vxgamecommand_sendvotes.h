#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The final council votes of every player, sent by the authority to all
// seats once every player is done voting.
class VXGameCommand_SendVotes : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20056;
    // Player id -> category -> voter element ids.
    using VoteMap = std::map<int32_t, std::map<int32_t, std::vector<int32_t>>>;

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
