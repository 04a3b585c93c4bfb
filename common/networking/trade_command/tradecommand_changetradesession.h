/*
 * Declares the renumbering message, whose one field of its own is the old session number.
 * getTradeSessionID() gives the number that applies afterwards, so code that looks up the session
 * by its former number needs getOldTradeSessionID().
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The service renumbers a running session: the old number, and the new one in
// the session field.
class TradeCommand_ChangeTradeSession : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 270;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_ChangeTradeSession"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_ChangeTradeSession>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Change Trade Session Trade Command"; }

    int32_t getOldTradeSessionID() const { return mOldTradeSessionID; }
    void setOldTradeSessionID(int32_t sessionID) { mOldTradeSessionID = sessionID; }


private:
    // Filled by the setter or by reading; a sender has to set it, or 0 is written.
    int32_t mOldTradeSessionID = 0;
};
