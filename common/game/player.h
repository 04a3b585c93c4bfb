#pragma once

#include "common/game/cardlist.h"
#include "common/game/playerplayarea.h"

#include <cstdint>
#include <memory>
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
    // Deletes the play area and its piles, which leave the game.
    virtual ~Player() = default;

    // Entering the match: the player's element numbering starts again, the
    // holder card enters the game as the player's first element and the play
    // area with its draw deck, discard pile and hand as the next four.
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
    // The player's area with draw deck, discard pile and hand; null until
    // the player enters the match.
    PlayerPlayArea* getPlayArea() const { return mPlayArea.get(); }
    // The game's display name for this player id.
    std::string getName() const;

private:
    Game* mGame = nullptr;
    Card* mHolderCard = nullptr;
    std::unique_ptr<PlayerPlayArea> mPlayArea;
    int32_t mPlayerID = 0;
    int32_t mAccountID = 0;
};
