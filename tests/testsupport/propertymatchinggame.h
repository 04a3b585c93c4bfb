#pragma once

#include "common/game/card.h"
#include "testsupport/rulestestgame.h"

#include <cstdint>

// A rules test game whose card filter matches: a card meets the criterion
// (key, value) when its attribute under the key equals the value's integer.
// Key 0 (the placeholder of an empty query) matches every card. The generic
// game matches nothing; the game layer brings the real rule.
class PropertyMatchingGame : public RulesTestGame
{
public:
    bool findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                               EvaluationEnvironment* environment) override
    {
        for (Card* card : cards)
            if (key == 0
                || (value.isIntegerValue() && card->getAttributeValue(key, environment) == value.getValueAsInteger()))
                result.push_back(card);
        return !result.empty();
    }
};
