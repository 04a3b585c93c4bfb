#pragma once

#include "common/all/valuedata.h"

#include <cstdint>

class VXGame;

// The computer opponent of a match: it gives the orders and the choices of
// the game's computer seat. The match creates it, binds it to itself and
// owns it. Until it plans, it takes the first item of every list and gives
// no orders.
class VXAIController
{
public:
    VXAIController();
    ~VXAIController();
    VXAIController(const VXAIController&) = delete;
    VXAIController& operator=(const VXAIController&) = delete;

    VXGame* getGame() const { return mGame; }
    void setGame(VXGame* game) { mGame = game; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }

    // Answers a list choice at once; an empty list gets no answer.
    void doListSelected(int32_t listKey, const IntegerList& items);
    // Plans the seat's turn: presses Done, unless the game is over.
    void doPlanningPhase();

private:
    VXGame* mGame = nullptr;
    int32_t mPlayerID = 0;
};
