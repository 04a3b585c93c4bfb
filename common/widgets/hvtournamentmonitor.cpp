#include "common/widgets/hvtournamentmonitor.h"

HVTournamentMonitor::HVTournamentMonitor(QWidget* parent, const char* name) : HVTimer(parent, name)
{
    hide();
}
