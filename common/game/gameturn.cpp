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

void GameTurn::setPhase(int32_t phaseID)
{
    mCurrentEvent = 27;
    mCurrentPhase = phaseID;
}

int32_t GameTurn::getCurrentBroadPhaseID() const
{
    if (mCurrentPhase != 0)
        hv_assert(!"Invalid phase in GameTurn::getCurrentBroadPhaseID()");
    return 0;
}
