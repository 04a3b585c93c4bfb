#pragma once

#include "common/widgets/hvuserlistview.h"

// The participants of a tournament with their points and, per participant,
// the current pairing or, once the tournament is over, the final place.
class HVTournamentListView : public HVUserListView
{
    Q_OBJECT

public:
    HVTournamentListView(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    // The user list's columns, then "Points" and "Standings" (a finished
    // tournament) or "Status"; names are not coloured by status.
    void applyFontSize() override;
    void updateAccount(int accountId) override;
};
