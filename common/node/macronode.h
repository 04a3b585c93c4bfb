#pragma once

#include "common/node/expressiontreenode.h"

#include <cstdint>

class Card;

// Tests the card a query iterates over (environment key 57) against a named
// relation: the origin card itself, the card carrying it, a card of another
// player than the acting one, an enemy of a card named by a node target, or
// the last event card.
class MacroNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 366;

    enum Macro : int32_t {
        kThisMacro = 1,
        kBearerMacro = 2,
        kUnfriendlyMacro = 3,
        kEnemyOfMacro = 4,
        kLastEventCardMacro = 5,
    };
    // The node key holding the node-target code of the card an enemy-of
    // relation compares with.
    static constexpr int32_t kEnemyOfTargetKey = 47;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MacroNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Matches every target: the list is left as it is.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // The card a node-target code names for the relation; null for an
    // unknown code or an element that is no card.
    virtual Card* getTarget(int32_t code, EvaluationEnvironment* environment);

    int32_t getMacro() const { return mMacro; }
    void setMacro(int32_t macro) { mMacro = macro; }

private:
    bool matchesThis(const Card* query, EvaluationEnvironment* environment);
    bool matchesBearer(const Card* query, EvaluationEnvironment* environment);
    bool matchesUnfriendly(const Card* query, EvaluationEnvironment* environment);
    bool matchesLastEventCard(const Card* query, EvaluationEnvironment* environment);
    // Traces "Matched!" or "Not Matched" and answers the match.
    static bool reportMatch(EvaluationEnvironment* environment, bool match, const char* matchedText = "Matched!");

    int32_t mMacro = 0;
};
