#pragma once

#include <QWidget>

#include <vector>

// The box of a match's seats: the accounts in the match it was given.
class HVMatchPlayerBox : public QWidget
{
    Q_OBJECT

public:
    HVMatchPlayerBox(QWidget* parent, const char* name);

    void setMatchID(int matchId) { mMatchId = matchId; }
    int matchID() const { return mMatchId; }
    // The seated accounts in the order they came.
    const std::vector<int>& players() const { return mPlayers; }

public slots:
    // Changes to the accounts of another match are ignored; an account is
    // seated once.
    void addPlayer(int accountId, int matchId);
    void removePlayer(int accountId, int matchId);

private:
    int mMatchId = 0;
    std::vector<int> mPlayers;
};
