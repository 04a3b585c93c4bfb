#pragma once

#include "common/networking/trade_command/tradecommand.h"
#include "common/property/instanceid.h"

// The service's call for the final confirmation, with the instances the
// founder of the session and the other trader give.
class TradeCommand_SetupFinalTradeAccept : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 156;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_SetupFinalTradeAccept"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_SetupFinalTradeAccept>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Setup Final Trade Accept Trade Command"; }

    InstanceIDList getFounderCards() const { return mFounderCards; }
    InstanceIDList getTraderCards() const { return mTraderCards; }
    // Appends the instance of the archetype and number, series 0.
    void addFounderCard(int32_t archetypeID, int32_t instanceNumber);
    void addTraderCard(int32_t archetypeID, int32_t instanceNumber);


private:
    InstanceIDList mFounderCards;
    InstanceIDList mTraderCards;
};
