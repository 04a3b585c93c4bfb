/*
 * Declares the accept toggle as a message on top of TradeCommand, which supplies the session and
 * the account; this class adds one flag. Since that flag starts as true, a sender that takes its
 * acceptance back has to call setTradeButton(false) first.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// One side's accept toggle: the account whose accept state changes and its new
// state (true after construction).
class TradeCommand_AcceptTrade : public TradeCommand
{
public:
    // Being static, the id can be read without an object; getClassID() gives the same number
    // through a base pointer.
    static constexpr int32_t kClassID = 150;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_AcceptTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_AcceptTrade>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Accept Trade Trade Command"; }

    bool getTradeButton() const { return mTradeButton; }
    void setTradeButton(bool tradeButton) { mTradeButton = tradeButton; }


private:
    bool mTradeButton = true;
};
