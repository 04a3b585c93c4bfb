#pragma once

#include "common/widgets/hvtimer.h"

// The clock label of a screen that shows the current tournament's id, round
// and remaining time; hidden while the user is in no tournament.
class HVTournamentMonitor : public HVTimer
{
    Q_OBJECT

public:
    HVTournamentMonitor(QWidget* parent, const char* name);
};
