/*
 * Adds one duration to the fields of MatchCommand. The value is kept and passed on as given:
 * neither the setter nor the stream reader checks its range, so a negative number is stored like
 * any other.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

// The time limit of the current step of setting up the match, in seconds;
// 0 stops the timer.
class MatchCommand_SetTimer : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 295;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SetTimer"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Timer Match Command"; }

    int32_t getDuration() const { return mDuration; }
    void setDuration(int32_t value) { mDuration = value; }

private:
    // The default of 0 is itself meaningful: a command executed without setDuration hands 0 to the
    // match timer.
    int32_t mDuration = 0;
};
