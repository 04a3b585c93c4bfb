#pragma once

#include "gamecommandfixture.h"

#include "common/state/playstatefixture.h"

// Match 9 of players 1 and 2 in a play phase, player 1 active, the turn run
// by a scripted machine on which the test pushes its states.
class PlayPhaseCommandTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mGame.addPlayer(new Player);
        auto* turn = new PlayPhaseTurn;
        turn->setGame(&mGame);
        turn->setActivePlayer(mPlayer);
        mGame.setCurrentTurn(turn);
        mMachine = new ScriptedMachine(mJournal);
        mMachine->setGame(&mGame);
        turn->setCurrentStateMachine(mMachine);
    }

    Journal mJournal;
    ScriptedMachine* mMachine = nullptr;
};
