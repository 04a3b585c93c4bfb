#pragma once

class VXGame;

// The computer opponent of a match: it gives the orders of the game's
// computer seats. The match creates it, binds it to itself and owns it.
class VXAIController
{
public:
    VXAIController();
    ~VXAIController();
    VXAIController(const VXAIController&) = delete;
    VXAIController& operator=(const VXAIController&) = delete;

    VXGame* getGame() const { return mGame; }
    void setGame(VXGame* game) { mGame = game; }

private:
    VXGame* mGame = nullptr;
};
