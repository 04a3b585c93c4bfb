#include "common/game/player.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"

#include <string>

namespace {

constexpr int32_t kPlayerTitleKey = 1;

} // namespace

bool Player::addToGame(Game* game)
{
    setGame(game);
    game->setElementCounter(mPlayerID, 0);
    mHolderCard = new Card;
    mHolderCard->addCardToGameForPlayer(game, mPlayerID);
    ValueData title;
    title.setString("Player" + std::to_string(mPlayerID) + " HolderCard");
    mHolderCard->setProperty(kPlayerTitleKey, title);
    mPlayArea = std::make_unique<PlayerPlayArea>();
    mPlayArea->setPlayerID(mPlayerID);
    mPlayArea->addToGame(game);
    return true;
}

bool Player::getValidTargets(Card* card, CardList& targets, Action* action, EvaluationEnvironment* environment)
{
    EvaluationEnvironment prepared;
    if (!environment) {
        setupEnvironment(&prepared);
        environment = &prepared;
    }
    environment->setCurrentAction(action);
    hv_assert(card);
    return card->getValidTargets(targets, environment);
}

void Player::setupEnvironment(EvaluationEnvironment* environment)
{
    hv_assert(mGame);
    environment->setGame(mGame);
    environment->setPlayer(this);
}

std::string Player::getName() const
{
    return mGame ? mGame->getPlayerName(mPlayerID) : std::string();
}
