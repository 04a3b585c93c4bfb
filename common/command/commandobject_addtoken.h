/*
 * Declares the token command whose change is an addition. Target, token and number are handed to
 * the TokenCommand base, so this class adds only its identity, its streaming and the change
 * itself.
 */
#pragma once

#include "common/command/tokencommand.h"

#include <cstdint>
#include <string>

// Raises a card's token count by a number of tokens (1 unless the number is an
// integer).
class CommandObject_AddToken : public TokenCommand
{
public:
    static constexpr int32_t kClassID = 183;
    // doCommand passes this to changeCount along with the log texts.
    static constexpr int32_t kDisplayActionType = 116;

    CommandObject_AddToken();
    // Names the token by property key, while the next constructor names it by token type.
    CommandObject_AddToken(bool useTarget, int32_t propertyKey, const ValueData& numTokens,
                           EvaluationEnvironment* environment);
    CommandObject_AddToken(bool useTarget, eTokenTypeID tokenType, const ValueData& numTokens,
                           EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddToken"; }

    bool doCommand(CommandResult& result) override;
};
