/*
 * Shows the tournament clock from two sources: the application's state when it is made, then the
 * main window's timer signal. The tournament id doubles as the visibility switch, with 0 meaning
 * hidden.
 */
#include "common/widgets/hvtournamentmonitor.h"

#include "common/client/clientapplication.h"
#include "common/ui/hvmainwindow.h"

HVTournamentMonitor::HVTournamentMonitor(QWidget* parent, const char* name) : HVTimer(parent, name)
{
    setFontSize(12);
    setPlainClockPixmaps(false);
    // Has to come before setTournamentID(), which shows the label when a tournament is already
    // running.
    hide();
    ClientApplication* application = ClientApplication::instance();
    setTournamentID(application->getTournamentID());
    setRound(application->getTournamentRound());
    setMaxTime(application->getTournamentTimerSeconds());
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::updateTournamentTimer, this, &HVTournamentMonitor::updateTournamentTimer);
}

void HVTournamentMonitor::setTournamentID(int tournamentId)
{
    // Only the step from 0 to an id shows the label, so repeated updates leave its visibility
    // alone.
    if (mTournamentId == 0 && tournamentId != 0)
        show();
    mTournamentId = tournamentId;
    if (tournamentId == 0)
        hide();
}

void HVTournamentMonitor::setRound(int round)
{
    mRound = round;
}

void HVTournamentMonitor::updateTournamentTimer(int tournamentId, int groupId, int round, int seconds)
{
    // With no tournament shown the first update is adopted, whatever its id; after that only
    // updates with the same id pass.
    if (mTournamentId != 0 && tournamentId != mTournamentId)
        return;
    setTournamentID(tournamentId);
    setRound(round);
    setCurTime(seconds);
    // Going back to 0 hides the label and lets the next tournament in.
    if (seconds == -1)
        setTournamentID(0);
}

QString HVTournamentMonitor::formatTime(int seconds) const
{
    return QString("%1 %2 Time: %3")
        .arg(QString("TID: %1").arg(mTournamentId), QString("Rnd: %1").arg(mRound), HVTimer::formatTime(seconds));
}

void HVTournamentMonitor::drawEngineText(QPaintDevice* device)
{
    drawClockText(device, rect().adjusted(6, 4, -6, -4));
}

#include "moc_hvtournamentmonitor.cpp"
