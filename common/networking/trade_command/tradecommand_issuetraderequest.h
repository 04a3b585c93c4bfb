#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The account of the message asks another to trade, from the lobby of the
// group id. It precedes any session, so it routes by the general key.
class TradeCommand_IssueTradeRequest : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 147;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_IssueTradeRequest"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_IssueTradeRequest>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Issue Trade Request Trade Command"; }

    // The general key, session or not.
    CommandRoutingKey getRoutingKey() const override { return {}; }

    int32_t getIssueToAccountID() const { return mIssueToAccountID; }
    void setIssueToAccountID(int32_t accountID) { mIssueToAccountID = accountID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }


private:
    int32_t mIssueToAccountID = 0;
    int32_t mGroupID = 0;
};
