#pragma once

#include "common/networking/trade_command/tradecommand.h"
#include "common/property/instanceid.h"

// One card instance of the account of the message (the owner) put into the
// trade by the origin account. Only the archetype id and the instance number
// travel; the series id stays 0.
class TradeCommand_AddCardToTrade : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 149;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_AddCardToTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_AddCardToTrade>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Card To Trade Trade Command"; }

    const InstanceID& getCard() const { return mCard; }
    void setCard(const InstanceID& card) { mCard = card; }
    int32_t getArchetypeID() const { return mCard.getArchetypeID(); }
    void setArchetypeID(int32_t archetypeID) { mCard.setArchetypeID(archetypeID); }
    int32_t getInstanceNumber() const { return mCard.getInstanceNumber(); }
    void setInstanceNumber(int32_t instanceNumber) { mCard.setInstanceNumber(instanceNumber); }
    int32_t getOriginAccountID() const { return mOriginAccountID; }
    void setOriginAccountID(int32_t accountID) { mOriginAccountID = accountID; }


private:
    InstanceID mCard;
    int32_t mOriginAccountID = 0;
};
