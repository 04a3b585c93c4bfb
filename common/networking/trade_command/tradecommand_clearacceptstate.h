/*
 * Declares a message without fields, since the session id in the base class is all that it needs.
 * With nothing of its own to copy, it does not override copyFrom.
 */
#pragma once

#include "common/networking/trade_command/tradecommand.h"

// The service resets both sides' accept toggles.
class TradeCommand_ClearAcceptState : public TradeCommand
{
public:
    static constexpr int32_t kClassID = 157;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TradeCommand_ClearAcceptState"; }

    bool execute() override;
    // A field added to this class would also call for a copyFrom override.
    NetworkCommand* clone() const override { return cloneAs<TradeCommand_ClearAcceptState>(); }
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Clear Accept State Trade Command"; }

};
