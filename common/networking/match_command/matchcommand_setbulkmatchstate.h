/*
 * Declares a command that holds two lists instead of one state, so the group ids in it, not the
 * inherited match id, name the matches.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>
#include <vector>

// The states of many matches, paired by position; only whether each match
// has started is kept.
class MatchCommand_SetBulkMatchState : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 294;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SetBulkMatchState"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Bulk Match State Match Command"; }

    // Adds to both lists together, which keeps a group id and its state at the same index; a group
    // id given twice is kept twice.
    void addMatchState(int32_t groupID, int32_t matchState);

private:
    std::vector<int32_t> mGroupIDs;
    std::vector<int32_t> mMatchStates;
};
