#pragma once

#include <cstdint>
#include <map>

class Card;
class Game;

// One turn of a match: the current event and the per-turn bookkeeping that
// rules consult.
class GameTurn
{
public:
    GameTurn() = default;
    GameTurn(const GameTurn&) = delete;
    GameTurn& operator=(const GameTurn&) = delete;
    virtual ~GameTurn() = default;

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getCurrentEvent() const { return mCurrentEvent; }
    void setCurrentEvent(int32_t eventID) { mCurrentEvent = eventID; }

    // The last owner card kept under the game's current event number; null
    // when there is none.
    Card* getLastOwnerCard() const;
    void setLastOwnerCard(Card* card);

private:
    Game* mGame = nullptr;
    int32_t mCurrentEvent = 0;
    std::map<int32_t, Card*> mLastOwnerCards;
};
