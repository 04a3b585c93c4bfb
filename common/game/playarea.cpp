/*
 * Shuffles an area and draws from its top, its bottom or at random, all over the lists inherited
 * from the play element. The getters copy the cards out through collectAllCards and append to the
 * caller's list, leaving the area's order alone, whereas shuffle reorders the directly held list
 * itself. Shuffling and property searches go through the game, so the area must belong to one
 * first.
 */
#include "common/game/playarea.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <iterator>

namespace {

// The containment-type attribute of a plain play area.
constexpr int32_t kPlayAreaOwnContainmentType = 2;

// Appends the first n cards of the range, all of them when it holds fewer.
template <class Iterator>
void appendLeadingCards(Iterator first, Iterator last, int32_t n, CardList& cards)
{
    // Clamping keeps the end iterator inside the range: with three cards, n = 5 gives 3 and n = -1
    // gives 0.
    const auto count = std::clamp<std::ptrdiff_t>(n, 0, std::distance(first, last));
    cards.insert(cards.end(), first, first + count);
}

} // namespace

PlayArea::PlayArea()
{
    setContainmentType(kPlayAreaOwnContainmentType);
    setPlayerID(0);
}

// The environment is used without a null test, so callers must pass one.
bool PlayArea::findCardsWithProperty(int32_t key, const ValueData& value, CardList& result,
                                     EvaluationEnvironment* environment)
{
    CardList cards;
    collectAllCards(cards);
    environment->countTrace("Counting cards in a playarea");
    hv_assert(getGame());
    return getGame()->findCardsWithProperty(cards, key, value, result, environment);
}

template <class List>
void PlayArea::shuffleTwice(List& list)
{
    hv_assert(getGame());
    MTRandom random(getGame()->getRandomSource(), getGame());
    random.shuffle(list.begin(), list.end());
    random.shuffle(list.begin(), list.end());
}

bool PlayArea::shuffle()
{
    hv_assert(getGame());
    if (getGame()->getGameOption("noshuffle") == 1)
        return true;
    shuffleTwice(getContainedElements(kPlayAreaContainmentType));
    return true;
}

void PlayArea::getTopCards(int32_t n, CardList& cards)
{
    CardList held;
    collectAllCards(held);
    appendLeadingCards(held.begin(), held.end(), n, cards);
}

void PlayArea::getBottomCards(int32_t n, CardList& cards)
{
    CardList held;
    collectAllCards(held);
    // Reverse iterators start at the bottom: from A, B, C with n = 2 this appends C, then B.
    appendLeadingCards(held.rbegin(), held.rend(), n, cards);
}

void PlayArea::getRandomCards(int32_t n, CardList& cards)
{
    CardList held;
    collectAllCards(held);
    // The "noshuffle" option is not consulted here, so the draw is shuffled even in a match where
    // shuffle leaves the area alone.
    shuffleTwice(held);
    appendLeadingCards(held.begin(), held.end(), n, cards);
}

BinaryStream& PlayArea::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    return endWriting(stream);
}

bool PlayArea::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !PlayElement::reconstructComponentFromData(stream))
        hv_assert(false);
    return endReading(stream);
}
