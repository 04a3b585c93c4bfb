#pragma once

#include "common/game/playarealist.h"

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
    int32_t getCurrentPhase() const { return mCurrentPhase; }
    // Entering a phase answers every event (27) until one is announced.
    void setPhase(int32_t phaseID);
    // The phase that actions and effects are matched against; the generic
    // turn knows no phase but 0, and any other is an error.
    virtual int32_t getCurrentBroadPhaseID() const;
    // Whether a suspended command holds the attribute modifier back. The turn
    // keeps no suspended elements yet, so no modifier is held back.
    bool isModifierSuspended(int32_t modifierID) const { return false; }

    // Play areas: the match's areas beyond the players' own; the generic
    // turn has none.
    virtual bool getPlayAreas(PlayAreaList& playAreas) { return true; }

    // The last owner card kept under the game's current event number; null
    // when there is none.
    Card* getLastOwnerCard() const;
    void setLastOwnerCard(Card* card);

private:
    Game* mGame = nullptr;
    int32_t mCurrentPhase = 0;
    int32_t mCurrentEvent = 0;
    std::map<int32_t, Card*> mLastOwnerCards;
};
