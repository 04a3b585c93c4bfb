/*
 * Holds one integer, the match state, on top of what MatchCommand keeps. The stream pair, copyFrom
 * and describe are overridden together, so a field added here needs a place in each of them, with
 * the reader and the writer using the same order.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

// The service announces the match's new state.
class MatchCommand_SetMatchState : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 124;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SetMatchState"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Match State Match Command"; }

    int32_t getMatchState() const { return mMatchState; }
    void setMatchState(int32_t value) { mMatchState = value; }

private:
    // Starts at 0, so a command built locally reports state 0 until setMatchState is called.
    int32_t mMatchState = 0;
};
