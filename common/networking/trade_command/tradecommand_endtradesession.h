/*
 * Declares the closing message of a session. It holds no reason and no account of its own, so a
 * receiver learns from its session id only which session is over, and copyFrom needs no override.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The trade session ends.
class TradeCommand_EndTradeSession : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 153;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_EndTradeSession"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_EndTradeSession>(); }
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "End Trade Session Trade Command"; }

};
