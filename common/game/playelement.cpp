#include "common/game/playelement.h"

#include "common/game/game.h"

namespace {

constexpr int32_t kPlayElementIDsPerPlayer = 100000;

} // namespace

PlayElement::~PlayElement()
{
    removeFromGame();
}

bool PlayElement::addToGame(Game* game)
{
    mGame = game;
    mElementID = game->nextElementNumber(mPlayerID) + getElementIDBase();
    game->addPlayElement(mElementID, this);
    mGameID = game->getGameID();
    return true;
}

bool PlayElement::addToGameWithID(Game* game, int32_t elementID)
{
    mGame = game;
    mElementID = elementID;
    game->setPlayElement(mElementID, this);
    mGameID = game->getGameID();
    return true;
}

// An element whose id the game refused leaves the element registered under
// that id in place.
void PlayElement::removeFromGame()
{
    if (mGame && mGame->getPlayElement(mElementID) == this)
        mGame->removePlayElement(mElementID);
}

Player* PlayElement::getPlayer() const
{
    return mGame ? mGame->getPlayer(mPlayerID) : nullptr;
}

int32_t PlayElement::getElementIDBase() const
{
    return mPlayerID * kPlayElementIDsPerPlayer;
}
