/*
 * Declares the token-lowering command on top of TokenCommand, which takes the target choice, the
 * token and the number, while this class adds its ids, its stream layout and the rule for the new
 * count.
 */
#pragma once

#include "common/command/tokencommand.h"

#include <cstdint>
#include <string>

// Lowers a card's token count by a number of tokens (1 unless the number is an
// integer), never below 0.
class CommandObject_RemoveToken : public TokenCommand
{
public:
    static constexpr int32_t kClassID = 184;
    // Passed to changeCount as the type of the display action.
    static constexpr int32_t kDisplayActionType = 117;

    CommandObject_RemoveToken();
    // Names the token by its property key.
    CommandObject_RemoveToken(bool useTarget, int32_t propertyKey, const ValueData& numTokens,
                           EvaluationEnvironment* environment);
    // Names the token by its type instead of by a key.
    CommandObject_RemoveToken(bool useTarget, eTokenTypeID tokenType, const ValueData& numTokens,
                           EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_RemoveToken"; }

    bool doCommand(CommandResult& result) override;
};
