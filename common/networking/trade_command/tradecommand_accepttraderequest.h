/*
 * Declares the answer that accepts a trade request. The accepting account is the one in the base
 * class, so only the issuer and the lobby are stored here. Both are 0 in a new object, so a sender
 * sets them before the command is written.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The asked account (the account of the message) accepts the trade request of
// the issuer; the trade takes place in the trade lobby.
class TradeCommand_AcceptTradeRequest : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 148;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_AcceptTradeRequest"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_AcceptTradeRequest>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Accept Trade Request Trade Command"; }

    int32_t getIssuedFromAccountID() const { return mIssuedFromAccountID; }
    void setIssuedFromAccountID(int32_t accountID) { mIssuedFromAccountID = accountID; }
    int32_t getTradeLobbyID() const { return mTradeLobbyID; }
    void setTradeLobbyID(int32_t lobbyID) { mTradeLobbyID = lobbyID; }


private:
    // A further field has to be added to the reader, the writer, copyFrom and describe alike, with
    // the same position in reader and writer.
    int32_t mIssuedFromAccountID = 0;
    int32_t mTradeLobbyID = 0;
};
