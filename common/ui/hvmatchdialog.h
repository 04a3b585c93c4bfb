#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QPointer>

#include <map>

class HVDropDownButton;
class HVFrameBox;
class HVLabel;
class HVMatchPlayerBox;
class HVRoundedFrameBox;
class Match;
class QHBoxLayout;
class QVBoxLayout;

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

protected:
    void setPlayerBox(HVMatchPlayerBox* box) { mPlayerBox = box; }
    // A skinned picture in a label.
    static HVLabel* iconLabel(QWidget* parent, const char* name, const char* pixmapName);
    // The caption in bold.
    static HVLabel* captionLabel(QWidget* parent, const char* name, const QString& caption);
    // A rounded box of this dialog, its layout starting below the header.
    static QVBoxLayout* roundedBox(QWidget* parent, const char* name, const QString& title, HVRoundedFrameBox*& box);
    // The icon, its caption and a stretch as one row of the column.
    static void addIconRow(QWidget* parent, QVBoxLayout* column, const char* iconName, const char* pixmapName,
                           const char* labelName, const QString& caption);
    // A row for each access option the match has: buddies, guild, observers;
    // their captions are texts of the dialog's own class.
    void addAccessRows(QWidget* parent, QVBoxLayout* column, const Match& match) const;
    // No time limit for an untimed match; a timed one's code, added as a
    // custom item (a text of the dialog's own class) when missing; nothing
    // chosen for a timed match without a code.
    void selectTimeLimit(HVDropDownButton* drop, const Match& match) const;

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
