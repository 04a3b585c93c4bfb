#pragma once

#include "common/networking/trade_command/tradecommand.h"
#include "common/property/instanceid.h"

// One card instance of the owner taken out of the trade by the account of the
// message; a non-zero error code says the service removed it because of an
// error. Only the archetype id and the instance number travel; the series id
// stays 0.
class TradeCommand_RemoveCardFromTrade : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 151;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_RemoveCardFromTrade"; }

    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_RemoveCardFromTrade>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Remove Card From Trade Trade Command"; }

    const InstanceID& getCard() const { return mCard; }
    void setCard(const InstanceID& card) { mCard = card; }
    int32_t getArchetypeID() const { return mCard.getArchetypeID(); }
    void setArchetypeID(int32_t archetypeID) { mCard.setArchetypeID(archetypeID); }
    int32_t getInstanceNumber() const { return mCard.getInstanceNumber(); }
    void setInstanceNumber(int32_t instanceNumber) { mCard.setInstanceNumber(instanceNumber); }
    int32_t getOwnerAccountID() const { return mOwnerAccountID; }
    void setOwnerAccountID(int32_t accountID) { mOwnerAccountID = accountID; }
    int32_t getErrorCode() const { return mErrorCode; }
    void setErrorCode(int32_t errorCode) { mErrorCode = errorCode; }


private:
    InstanceID mCard;
    int32_t mOwnerAccountID = 0;
    int32_t mErrorCode = 0;
};
