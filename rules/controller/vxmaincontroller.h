#pragma once

#include "rules/game/vxgame.h"

// The game of a match played entirely in this client. Where the states of
// an online match wait for the authority's synch point, the controller marks
// a synch as pending and delivers it once the input that caused it is done.
class VXMainController : public VXGame
{
public:
    VXMainController();

    bool isSynchPending() const { return mSynchPending; }
    void setSynchPending(bool synchPending) { mSynchPending = synchPending; }
    // Delivers the pending synch point to the current state, again while a
    // state it ends marks another one.
    void handleSynch();

private:
    bool mSynchPending = false;
};
