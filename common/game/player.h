#pragma once

#include "common/game/cardlist.h"

#include <cstdint>
#include <string>

class Action;
class Card;
class EvaluationEnvironment;
class Game;

// One seat of a match, a player or an observer. Its holder card stands for
// the player in rules; the game owns the card.
class Player
{
public:
    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    virtual ~Player() = default;

    // Entering the match: the player's element numbering starts again and the
    // holder card enters the game as the player's first element.
    virtual bool addToGame(Game* game);

    // The card's valid targets for the action in the environment; without an
    // environment one is prepared for the call.
    virtual bool getValidTargets(Card* card, CardList& targets, Action* action, EvaluationEnvironment* environment);
    // Binds the environment to the player's game and makes the player its
    // acting player.
    virtual void setupEnvironment(EvaluationEnvironment* environment);

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    int32_t getAccountID() const { return mAccountID; }
    void setAccountID(int32_t accountID) { mAccountID = accountID; }
    Card* getHolderCard() const { return mHolderCard; }
    // The game's display name for this player id.
    std::string getName() const;

private:
    Game* mGame = nullptr;
    Card* mHolderCard = nullptr;
    int32_t mPlayerID = 0;
    int32_t mAccountID = 0;
};
