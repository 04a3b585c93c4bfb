#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>

class Card;
class Player;

// The kinds of token the display tells apart; 0 is the platform's one kind.
enum eTokenTypeID : int32_t {
    kNoTokenType = 0,
};

// What the commands that add and remove tokens share: a token count is the
// integer value of one card property, changed for good (the commands never
// expire and their undo changes nothing) and shown to the display with the
// token type.
class TokenCommand : public CommandObject
{
public:
    TokenCommand();
    // Counts tokens under the property key, of the type the key stands for.
    TokenCommand(bool useTarget, int32_t propertyKey, const ValueData& numTokens, EvaluationEnvironment* environment);
    // Tokens of the type, under property key 0.
    TokenCommand(bool useTarget, eTokenTypeID tokenType, const ValueData& numTokens,
                 EvaluationEnvironment* environment);

    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }
    bool checkPreconditions(EvaluationEnvironment* environment) override { return true; }
    // The token type a property key stands for; the platform has only type 0.
    virtual int32_t getTokenTypeForProperty(int32_t propertyKey) { return kNoTokenType; }

    const ValueData& getNumTokens() const { return mNumTokens; }
    int32_t getPropertyKey() const { return mPropertyKey; }
    Player* getActingPlayer() const { return mPlayer; }
    int32_t getTokenType() const { return mTokenType; }

protected:
    // Stores the count that newCount makes of the current count and the
    // number of tokens, and shows it with a display action of the type. The
    // labels name the concrete command in the trace.
    bool changeCount(const char* commandLabel, const char* countFormat, int32_t displayActionType,
                     int32_t (*newCount)(int32_t current, int32_t tokens));
    void writeTokenFields(BinaryStream& stream) const;
    void readTokenFields(BinaryStream& stream);

private:
    ValueData mNumTokens;
    int32_t mPropertyKey = 0;
    Player* mPlayer = nullptr;
    int32_t mTokenType = kNoTokenType;
};
