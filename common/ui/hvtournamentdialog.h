#pragma once

#include "common/ui/hvgenericdialog.h"

// The window of a tournament queue: the queue's chat. Closing it leaves the
// queue; it closes when the user is removed from the queue or the queue is
// dissolved (display action 4 for its lobby, which it takes from the event
// sink).
class HVTournamentDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kDissolvedAction = 4;

    HVTournamentDialog(QWidget* parent, const char* name, int tournamentId);

    void buildFrame() override;
    int tournamentID() const { return mTournamentID; }
    // Leaves the queue's lobby and tells the service the user is online.
    void leaveTournament();

public slots:
    void handleCloseClick() override;
    // The account left the lobby: the user's own removal from the queue
    // closes the dialog.
    void handleRemoveParticipant(int accountId, int lobbyId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Over the lobby screen, the title row names the queue by its number and
    // the sub-title by its title.
    void showQueueTitles();

    int mTournamentID;
};
