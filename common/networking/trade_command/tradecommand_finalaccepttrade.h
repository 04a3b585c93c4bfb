/*
 * Declares the final answer as a class separate from the accept toggle, with its own class id,
 * although both carry a single flag. The session and the answering account come from TradeCommand.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// One side's answer to the final confirmation of a trade: the answering account
// and yes or no (yes after construction).
class TradeCommand_FinalAcceptTrade : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 155;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_FinalAcceptTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_FinalAcceptTrade>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Final Accept Trade Trade Command"; }

    bool getTradeButton() const { return mTradeButton; }
    void setTradeButton(bool tradeButton) { mTradeButton = tradeButton; }


private:
    // Because this starts as true, a no has to be set explicitly before the command is written or
    // executed.
    bool mTradeButton = true;
};
