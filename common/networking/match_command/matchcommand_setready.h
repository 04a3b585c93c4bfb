/*
 * Adds a single flag to MatchCommand; whose flag it is and for which match come from the inherited
 * account and match ids. Both directions of the toggle use this one class, told apart by the flag.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

// A player is ready, or no longer: the user's own toggle or the service's
// notice.
class MatchCommand_SetReady : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 99;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SetReady"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Ready Match Command"; }

    bool isReady() const { return mReady; }
    void setReady(bool value) { mReady = value; }

private:
    // False by default, so a sender announcing readiness must call setReady(true) first.
    bool mReady = false;
};
