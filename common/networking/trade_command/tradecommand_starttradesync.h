#pragma once

#include "common/networking/trade_command/tradecommand.h"

// An accepted request leads to a trade: the service starts synchronising both
// collections. The account of the message accepted the issuer's request.
class TradeCommand_StartTradeSync : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 272;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_StartTradeSync"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_StartTradeSync>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Start Trade Sync Trade Command"; }

    int32_t getIssuedFromAccountID() const { return mIssuedFromAccountID; }
    void setIssuedFromAccountID(int32_t accountID) { mIssuedFromAccountID = accountID; }


private:
    int32_t mIssuedFromAccountID = 0;
};
