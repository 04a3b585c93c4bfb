#pragma once

#include "common/widgets/hvtimer.h"

// The clock label of a screen that shows the current tournament's id, round
// and remaining time; hidden while the user is in no tournament. It starts
// from the client's tournament state and follows the main window's
// tournament timer, whose -1 seconds end the tournament.
class HVTournamentMonitor : public HVTimer
{
    Q_OBJECT

public:
    HVTournamentMonitor(QWidget* parent, const char* name);

    int tournamentID() const { return mTournamentId; }
    int round() const { return mRound; }
    // "TID: %1 Rnd: %2 Time: %3" with the clock text of the seconds.
    QString formatTime(int seconds) const override;

public slots:
    // Shown while the id is not 0.
    void setTournamentID(int tournamentId);
    void setRound(int round);
    // Updates for another tournament than the one shown are ignored.
    void updateTournamentTimer(int tournamentId, int groupId, int round, int seconds);

protected:
    void drawEngineText(QPaintDevice* device) override;

private:
    int mTournamentId = 0;
    int mRound = 0;
};
