/*
 * Declares the clear message, which has no data members because session and account come from
 * TradeCommand. Copying needs no override for that reason, while reading and writing are still
 * overridden to frame the empty body.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// Empties the offer of the account of the message.
class TradeCommand_ClearTrade : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 154;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_ClearTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_ClearTrade>(); }
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Clear Trade Trade Command"; }

};
