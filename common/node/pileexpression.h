#pragma once

#include "common/node/expression.h"

// An expression over the cards of one pile, named by a node-target code and
// narrowed by the query's property criteria. The game layer's subclasses
// extend getCardList with piles of their own.
class PileExpression : public Expression
{
public:
    int32_t getPlayArea() const { return mPlayArea; }
    void setPlayArea(int32_t playArea) { mPlayArea = playArea; }

    // Appends the cards of the pile that the play-area code names; a pile
    // whose source is absent adds nothing.
    virtual void getCardList(CardList& cards, EvaluationEnvironment* environment);

    // Answers the node's own evaluation and leaves the list as it came.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

protected:
    // The word that names the node in its trace lines, capitalised or not.
    virtual const char* traceName() const = 0;
    virtual const char* lowerTraceName() const = 0;
    // The cards of a code outside the shared table.
    virtual void getOtherCardList(CardList& cards, EvaluationEnvironment* environment) = 0;

    // The pile's cards, traced, then narrowed by each property criterion in
    // ascending key order, its value resolved in the environment first.
    void collectMatchingCards(CardList& cards, EvaluationEnvironment* environment);

    int32_t mPlayArea = 0;
};
