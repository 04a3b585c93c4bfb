/*
 * Times reading one attribute on 300 modified cards, once through the cache and once around it.
 * ModifiedCards builds the match and finishes with a cached pass, so the timed loops start from
 * values already calculated. Both benchmarks then repeat calculateAll, which adds up the results
 * and empties the game's list of display actions after each pass.
 */
#include "common/all/valuedata.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t kCardCount = 300;
constexpr int32_t kModifiersPerCard = 5;
constexpr int32_t kStrengthKey = 40;

// A match of 300 cards in play, each with five static modifiers of one
// attribute from a source card.
class ModifiedCards
{
public:
    ModifiedCards()
    {
        mSource = newCard();
        mEnvironment.setGame(&mGame);
        mEnvironment.setOriginCard(mSource);
        ValueData number;
        for (int32_t index = 0; index < kCardCount; ++index) {
            Card* card = newCard();
            card->setInPlay(true);
            for (int32_t modifierIndex = 0; modifierIndex < kModifiersPerCard; ++modifierIndex) {
                auto* modifier = new AttributeModifier;
                modifier->setGame(&mGame);
                modifier->setModifierType(kStaticAttributeModifierType);
                // The five modifiers carry -1, 0, 1, 2 and 3, which sum to 5 on each card.
                number.setInteger(modifierIndex - 1);
                modifier->setup(mSource, nullptr, kStrengthKey, &number, &mEnvironment);
                card->addModifier(kStrengthKey, modifier, &mEnvironment);
            }
            mCards.push_back(card);
        }
        calculateAll(false);
    }

    int64_t calculateAll(bool uncached)
    {
        int64_t sum = 0;
        // Shared by the whole pass and not read afterwards; it is here because the uncached call
        // takes it as an argument.
        bool modified = false;
        for (Card* card : mCards)
            sum += uncached ? card->calculateAttributeUncached(&mEnvironment, kStrengthKey, 2, 1, modified)
                            : card->calculateAttribute(&mEnvironment, kStrengthKey, 2, 1);
        // Part of the timed work. Without it, actions posted in one pass would stay queued and the
        // list would grow with the iterations.
        dropDisplayActions();
        return sum;
    }

private:
    Card* newCard()
    {
        auto* card = new Card;
        card->addCardToGameForPlayer(&mGame, 1);
        return card;
    }

    void dropDisplayActions()
    {
        // The list holds plain pointers, so each action is deleted before the list is cleared.
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        mGame.getDisplayActions().clear();
    }

    // Declared before the environment that points to it, so it is destroyed after that
    // environment.
    Game mGame;
    EvaluationEnvironment mEnvironment;
    Card* mSource = nullptr;
    std::vector<Card*> mCards;
};

// Every card reads its attribute and nothing has changed since the last read.
void BM_CalculateAttribute(benchmark::State& state)
{
    ModifiedCards cards;
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.calculateAll(false));
    state.SetItemsProcessed(state.iterations() * kCardCount);
}
BENCHMARK(BM_CalculateAttribute);

// The same bypassing the cache: every card posts its attribute.
void BM_CalculateAttributeUncached(benchmark::State& state)
{
    ModifiedCards cards;
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.calculateAll(true));
    state.SetItemsProcessed(state.iterations() * kCardCount);
}
BENCHMARK(BM_CalculateAttributeUncached);

} // namespace
