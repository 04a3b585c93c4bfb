#include "common/game/gameturn.h"

#include "common/all/hverror.h"
#include "common/game/game.h"

Card* GameTurn::getLastOwnerCard() const
{
    hv_assert(mGame);
    const auto found = mLastOwnerCards.find(mGame->getEventID());
    return found == mLastOwnerCards.end() ? nullptr : found->second;
}

void GameTurn::setLastOwnerCard(Card* card)
{
    hv_assert(mGame);
    mLastOwnerCards[mGame->getEventID()] = card;
}
