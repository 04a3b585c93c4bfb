/*
 * Declares a notice made up only of inherited data: the match id says where and the account id
 * says who. The size of the bid is not carried.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>

// The service announces that a player of the match has bid.
class MatchCommand_BidPlaced : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 125;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_BidPlaced"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    // Adds nothing to the base copy; a field added to this class must be copied here.
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Bid Placed Match Command"; }
};
