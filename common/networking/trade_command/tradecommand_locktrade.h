#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The service locks the trade while it resynchronises the collections, and
// unlocks it afterwards; cards cannot be added or removed meanwhile.
class TradeCommand_LockTrade : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 273;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_LockTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_LockTrade>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Lock Trade Session Trade Command"; }

    bool getLock() const { return mLock; }
    void setLock(bool lock) { mLock = lock; }


private:
    bool mLock = false;
};
