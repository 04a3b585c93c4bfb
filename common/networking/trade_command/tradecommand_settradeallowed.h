#pragma once

#include "common/networking/trade_command/tradecommand.h"
#include <map>

// Per account, whether it may give cards away in the trade, in ascending
// account order.
class TradeCommand_SetTradeAllowed : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 348;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_SetTradeAllowed"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_SetTradeAllowed>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Set Trade Allowed Trade Command"; }

    // The stored flag; true for an account without an entry.
    bool isTradeAllowed(int32_t accountID) const;
    void setTradeAllowed(int32_t accountID, bool allowed) { mAllowed[accountID] = allowed; }
    const std::map<int32_t, bool>& getAllowed() const { return mAllowed; }


private:
    std::map<int32_t, bool> mAllowed;
};
