#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QPointer>

#include <map>

class HVFrameBox;
class HVLabel;
class HVMatchPlayerBox;
class Match;
class QHBoxLayout;

// The "Game Launch" window of a match the user joined that has not started:
// the seats and who took them, the launch state, the match's settings, the
// seat box and the match's chat. Closing it leaves the match; in a
// tournament a player is asked first, since leaving concedes the game.
class HVMatchDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVMatchDialog(QWidget* parent, const char* name, int matchId);

    int matchID() const { return mMatchID; }
    HVMatchPlayerBox* playerBox() const { return mPlayerBox; }
    // The match was gone when the dialog was built: it closed.
    bool isMatchGone() const { return mMatchGone; }

    // The whole dialog for the match; a match that is gone closes it.
    void buildFrame() override;
    // The user's theme when one is chosen, else the screen's skin.
    QString skinName() const override;
    // Leaves the match and tells the service the user is online again, or
    // in the league.
    void leaveMatch();

    // The seat box, made on the parent.
    virtual void createPlayerBox(QWidget* parent);
    // The frame of the match's settings, added to the top row.
    virtual void buildConfiguration(QWidget* parent, QHBoxLayout* layout);

public slots:
    void addPlayer(int accountId, int matchId);
    void removePlayer(int accountId, int matchId);
    void setMatchState(int state);
    void setSeatSelection(int accountId, int seat);
    void handleCloseClick() override;

signals:
    void addParticipant(int accountId, int matchId);
    void removeParticipant(int accountId, int matchId);

private:
    // The match, or null with a log line and the dialog closed.
    Match* liveMatch(const char* when);
    // The seat list: each seat's number, with the name of whoever took it.
    void updateSeats(const Match& match);
    // Leaving concedes: a tournament match the user plays in.
    bool leavingConcedes() const;

    HVMatchPlayerBox* mPlayerBox = nullptr;
    int mMatchID;
    std::map<int, int> mSeatAccounts;
    HVFrameBox* mStatusFrame = nullptr;
    HVLabel* mSeatsLabel = nullptr;
    QPointer<HVLabel> mArrowLabel;
    QString mTheme;
    bool mMatchGone = false;
};
