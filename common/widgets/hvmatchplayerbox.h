#pragma once

#include "common/all/valuedata.h"

#include <QWidget>

#include <map>
#include <vector>

class DisplayAction;
class HVMatchPlayer;

// The scrolling box of a match's seats before it launches, one per player
// (observers get none). It turns the local player's choices into match
// commands and hands the match's events and clock to the seats.
class HVMatchPlayerBox : public QWidget
{
    Q_OBJECT

public:
    // The display actions of the match clock: its length and the time left.
    static constexpr int kMaxTimeAction = 73;
    static constexpr int kCurTimeAction = 74;

    HVMatchPlayerBox(QWidget* parent, const char* name);
    ~HVMatchPlayerBox() override;

    virtual HVMatchPlayer* createPlayer(QWidget* parent, int accountId);
    virtual int boxHeight() const { return 300; }

    // The scroll view and its seat column; seats are added only after it.
    void buildBox();
    // The match whose events the box follows.
    void setMatch(int matchId);
    void setMatchID(int matchId) { mMatchID = matchId; }
    int matchID() const { return mMatchID; }
    int matchState() const { return mMatchState; }
    // The seated accounts in the order they came.
    std::vector<int> players() const;
    HVMatchPlayer* seatOf(int accountId) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Changes to the accounts of another match are ignored; an account is
    // seated once.
    void addPlayer(int accountId, int matchId);
    void removePlayer(int accountId, int matchId);
    void setReady(int accountId, bool ready);
    void setBid(int accountId, int bid);
    void setPosition(int accountId, int seat);
    void setMatchState(int state);
    void buttonToggled(int accountId, bool ready);
    void setSeatSelections(int accountId, IntegerList seats);
    void bidPlaced(int accountId);

signals:
    // Nothing emits it.
    void updateBox();
    void setMaxTime(int seconds);
    void setCurTime(int seconds);

private:
    // The clock of a display action; throws the assertion of a typed read
    // when its match id or time is missing or not an integer.
    void deliverClock(const DisplayAction& action);

    std::map<int, HVMatchPlayer*> mPlayerWidgetMap;
    int mMatchID = 0;
    int mMatchState = 0;
    QWidget* mScrollWidget = nullptr;
};
