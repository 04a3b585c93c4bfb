/*
 * Declares the message that calls off a trade request. One class covers both cases: an origin
 * equal to the issuer means the request was withdrawn, an origin equal to the base account means
 * it was declined. Both ids stored here start at 0.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// A trade request withdrawn or declined: the account of the message is the one
// the request was addressed to, the origin the account that cancels.
class TradeCommand_CancelTradeRequest : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 152;

    int32_t getClassID() const override { return kClassID; }
    // Version 2 includes the origin account, which the reader skips for lower versions; a further
    // field needs a higher number and a check of its own.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_CancelTradeRequest"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_CancelTradeRequest>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Cancel Trade Request Trade Command"; }

    int32_t getIssuedFromAccountID() const { return mIssuedFromAccountID; }
    void setIssuedFromAccountID(int32_t accountID) { mIssuedFromAccountID = accountID; }
    int32_t getOriginAccountID() const { return mOriginAccountID; }
    void setOriginAccountID(int32_t accountID) { mOriginAccountID = accountID; }


private:
    int32_t mIssuedFromAccountID = 0;
    int32_t mOriginAccountID = 0;
};
