#pragma once

#include "common/widgets/hvmatchplayerbox.h"

// The seat box of the game's match dialog: the game's seats in a taller
// scroll view.
class VXMatchPlayerBox : public HVMatchPlayerBox
{
    Q_OBJECT

public:
    VXMatchPlayerBox(QWidget* parent, const char* name);

    HVMatchPlayer* createPlayer(QWidget* parent, int accountId) override;
    int boxHeight() const override { return 320; }
};
