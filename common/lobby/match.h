#pragma once

#include "common/all/valuedata.h"
#include "common/lobby/lobby.h"

#include <cstdint>
#include <string>

class Game;

// A match being set up on the game service: a lobby of type 2 whose role-2
// members are the players. It keeps the id of its game, the match state the
// service last announced and whether the match has started; bids, ready flags
// and seats go straight to the user interface through its signals.
class Match : public Lobby
{
    Q_OBJECT

public:
    static constexpr int32_t kClassID = 104;
    // The state that means launched.
    static constexpr int32_t kLaunchedState = 4;

    Match();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Match"; }

    int32_t getGameID() const { return mGameID; }
    void setGameID(int32_t gameID) { mGameID = gameID; }
    // The game registered under the game id, else the client-side game.
    Game* getGame() const;
    bool isStarted() const { return mStarted; }
    void setStarted(bool started) { mStarted = started; }
    int32_t getMatchState() const { return mMatchState; }
    void setMatchState(int32_t matchState) { mMatchState = matchState; }
    // Option 3 of an integer-list property 4005.
    bool allowsObservers() const;
    // The players' names joined by " vs ".
    std::string getTitle() const;

    void emitReceiveReady(int32_t accountID, bool ready);
    void emitReceiveBid(int32_t accountID, int32_t bid);
    void emitReceiveSeatSelections(int32_t accountID, const IntegerList& positions);
    void emitReceiveSeatSelection(int32_t accountID, int32_t position);
    // Also tells the container that the match's row changed.
    void emitReceiveSetMatchState(int32_t matchState);
    void emitBidPlaced(int32_t accountID);

signals:
    void receiveReady(int accountID, bool ready);
    void receiveBid(int accountID, int bid);
    void receiveSeatSelections(int accountID, IntegerList positions);
    void receiveSeatSelection(int accountID, int position);
    void receiveSetMatchState(int matchState);
    void bidPlaced(int accountID);

private:
    int32_t mGameID = 0;
    bool mStarted = false;
    int32_t mMatchState = 0;
};
