#pragma once

#include "common/messages/message.h"
#include "common/node/querynode.h"

#include <memory>

class Card;

// Whether a first card's default play action can be played onto a second
// card in the acting player's name, checked in a child environment that
// only tests preconditions. As a target filter it finds the pairs of cards
// that can be played together and narrows the candidates to one side.
class QueryPlayabilityNode : public QueryNode
{
public:
    static constexpr int32_t kClassID = 53;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueryPlayabilityNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Where the first and the second card come from: 1 and 2 are targets 1
    // and 2, which the environment may ask the player for; any other code is
    // a play area of the game.
    int32_t getPile() const { return mPile; }
    void setPile(int32_t pile) { mPile = pile; }
    int32_t getPile2() const { return mPile2; }
    void setPile2(int32_t pile2) { mPile2 = pile2; }
    // The prompts for targets 1 and 2, created on first use.
    void setTarget1Text(int32_t messageID);
    void setTarget2Text(int32_t messageID);
    const Message* getTarget1Text() const { return mTarget1Text.get(); }
    const Message* getTarget2Text() const { return mTarget2Text.get(); }

    // The card of the pile; null, traced, when there is none.
    Card* getPileCard(int32_t pile, EvaluationEnvironment* environment);

private:
    // Target 1 or 2 through the environment's target acquisition, with the
    // prompt when it has a text.
    Card* acquireTargetCard(bool second, EvaluationEnvironment* environment);
    // The companions the first side's cards can be played onto, from the
    // target 2, the environment's list or the origin card's hints.
    void collectCompanionCandidates(CardList& companions, EvaluationEnvironment* environment);
    static void setMessageID(std::unique_ptr<Message>& message, int32_t messageID);

    int32_t mPile = 0;
    int32_t mPile2 = 0;
    std::unique_ptr<Message> mTarget1Text;
    std::unique_ptr<Message> mTarget2Text;
};
