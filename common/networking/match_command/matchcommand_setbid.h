/*
 * Declares the command that carries a bid amount; the account and the match it belongs to come
 * from the base layers. The value is stored as given, without a range check.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

// A player's bid: the user's own, or the service's notice.
class MatchCommand_SetBid : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 100;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SetBid"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Bid Match Command"; }

    int32_t getBid() const { return mBid; }
    void setBid(int32_t value) { mBid = value; }

private:
    // A command whose bid was never set sends 0, just like one with a bid of 0.
    int32_t mBid = 0;
};
