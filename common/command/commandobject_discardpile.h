#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class ValueData;

// Discards a number of cards from a pile, from the top or at random. The
// command itself changes nothing: it hands its parameters to the
// discard-card state, which picks the cards and keeps the sides in step.
class CommandObject_DiscardPile : public CommandObject
{
public:
    static constexpr int32_t kClassID = 221;
    static constexpr int32_t kDiscardCardStateClassID = 330;

    CommandObject_DiscardPile();
    // The number is resolved in the environment once, here; pile is a
    // play-area code.
    CommandObject_DiscardPile(EvaluationEnvironment* environment, int32_t discardReason, const ValueData& numCards,
        int32_t pile, bool random);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_DiscardPile"; }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getDiscardReason() const { return mDiscardReason; }
    int32_t getNumCards() const { return mNumCards; }
    int32_t getPile() const { return mPile; }
    bool getRandom() const { return mRandom; }
    bool getCostEffect() const { return mCostEffect; }

private:
    int32_t mDiscardReason = 0;
    int32_t mNumCards = 0;
    int32_t mPile = 0;
    bool mRandom = false;
    bool mCostEffect = false;
};
