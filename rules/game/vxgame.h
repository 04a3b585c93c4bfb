#pragma once

#include "common/all/valuedata.h"
#include "common/game/game.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BinaryStream;
class DisplayAction;
class GameTurn;
class QueuedCommand;
class VXAIController;
class VXCard;
class VXFleet;

// The match of the game on a galaxy map: the generic game with the galaxy
// and black-hole cards, the map the galaxy was built from, the lanes between
// the star systems, every player's fleets, the tech-breakthrough schedule,
// the classic clocks, the information boxes still to show and the computer
// opponent. The same object is the authority of a match and the mirror of
// it on every client.
class VXGame : public Game
{
public:
    static constexpr int32_t kClassID = 20002;
    // (from node, to node) -> element id of the lane card.
    using EdgeMap = std::map<std::pair<int32_t, int32_t>, int32_t>;

    VXGame();
    ~VXGame() override;

    // Fields

    void setMapID(int32_t mapID);
    int32_t getMapID() const { return mMapID; }
    void setGalaxyID(int32_t galaxyID) { mGalaxyID = galaxyID; }
    int32_t getGalaxyID() const { return mGalaxyID; }
    void setBlackHoleID(int32_t blackHoleID) { mBlackHoleID = blackHoleID; }
    int32_t getBlackHoleID() const { return mBlackHoleID; }
    // Null while the element is no card of the game.
    VXCard* getGalaxy() const;
    VXCard* getBlackHole() const;
    void setClassicTimer(int32_t seconds) { mClassicTimer = seconds; }
    int32_t getClassicTimer() const { return mClassicTimer; }
    void setClassicTimerGrace(int32_t grace) { mClassicTimerGrace = grace; }
    int32_t getClassicTimerGrace() const { return mClassicTimerGrace; }
    void setClassicTimerLengthIncrement(int32_t seconds) { mClassicTimerLengthIncrement = seconds; }
    int32_t getClassicTimerLengthIncrement() const { return mClassicTimerLengthIncrement; }
    void setPlayerExtraTime(int32_t seconds) { mPlayerExtraTime = seconds; }
    int32_t getPlayerExtraTime() const { return mPlayerExtraTime; }
    // Each council vote lengthens the classic clock by the increment.
    void lengthenClassicTimer() { mClassicTimer += mClassicTimerLengthIncrement; }
    // 0 for a player without extra time.
    int32_t getExtraTimeLeft(int32_t playerID) const;
    // Null while the match has no computer seat.
    VXAIController* getAIController() const { return mAIController.get(); }

    // Information boxes still to show: by turn number, or -2 for the
    // centred notices, a list of boxes. The screen that shows them clears
    // the value.
    ValueData& getInfoBoxMessages() { return mInfoBoxMessages; }
    void addCenterMessage(const std::string& text);
    // Keeps a copy of the box under the current turn number.
    void addInfoBoxMessage(const ValueData* value);

    // Tech breakthroughs fall on the turn the schedule names; each one moves
    // the schedule on, and every interval is used twice but the first.
    int32_t getNextBreakthroughTurn() const { return mNextBreakthroughTurn; }
    void setBreakthroughSchedule(int32_t nextTurn, int32_t interval, int32_t breakthroughsAtInterval);
    // Whether this turn has a breakthrough; the argument is only traced.
    bool hasTechBreakthrough(int32_t value);
    // Moves the schedule past this turn's breakthrough; nothing on a turn
    // without one, so a second call in a turn changes nothing.
    void advanceBreakthroughSchedule();
    // The stamp of the next card entering play.
    int32_t nextPlaySequence() { return ++mPlaySequence; }

    // Lanes. A two-way lane is kept under both directions, a one-way lane
    // only from its origin. The adjacency lists follow the lanes in the
    // order added and are rebuilt from the lanes in key order.

    void addEdge(int32_t laneID, int32_t fromNode, int32_t toNode, bool oneWay);
    void rebuildAdjacency();
    // 0 when no lane runs from the one node to the other.
    int32_t getEdgeID(int32_t fromNode, int32_t toNode) const;
    // Replaces the list by the node's neighbours; a node without lanes
    // leaves it as it was.
    void getAdjacentNodes(int32_t node, std::vector<int32_t>& nodes) const;
    // For the commands that change a lane; they rebuild the adjacency.
    EdgeMap& getEdgeMap() { return mEdgeMap; }

    // Players and cards

    // The last seat when it is neutral, else the first neutral seat; null
    // when there is none. Players who lost are neutral as well.
    Player* getNeutralPlayer() const;
    int32_t getNeutralPlayerID() const;
    // True for an unknown player id.
    bool isNeutralOrAbsent(int32_t playerID) const;
    // The cards of the player in the black hole; 0 without a black hole.
    int32_t countDitchedCards(int32_t playerID) const;
    // The influence the player's holder card maps onto the element; 0 when
    // there is no such player or the element is no card of the game.
    int32_t getPlayerInfluenceOn(int32_t playerID, int32_t elementID);

    // Fleets. Every unit in play belongs to one fleet of its player.

    // The first fleet of the player at the location that fits the unit, else
    // a new one.
    void addEntityToFleet(VXCard* entity, VXCard* location, int32_t playerID);
    // The new fleet's element id; 0 without a location.
    int32_t addEnittyToNewFleet(VXCard* entity, VXCard* location, int32_t playerID, bool newEntity);
    // Fleets that lose their last member are deleted.
    void removeEntityFromFleets(VXCard* entity);
    std::vector<int32_t> getPlayerFleetIDs(int32_t playerID) const;
    // Player id -> fleet id -> member ids.
    using FleetMembership = std::map<int32_t, std::map<int32_t, std::vector<int32_t>>>;
    FleetMembership getFleetMembership() const;
    // A client takes the local player's fleets from the authority's message.
    void applyFleetMembership(const FleetMembership& membership);
    // Posts every player's destiny relative to the leader.
    void updatePlayerDestinyTotals(EvaluationEnvironment* environment);

    // Turns

    // Hands the current turn, which must exist, its next phase.
    bool advancePhase();
    // Writes each player's initiative order, counted from the first player
    // in seat order and wrapping round to the seats before it, onto the
    // holder cards (the neutral player is always 4) and tells the board. An
    // unknown id numbers the seats from the first.
    void setPlayerOrder(int32_t firstPlayerID);

    // Player input of the planning phase and the council vote. Each entry
    // point writes its record line first, does nothing more once the game
    // is over (true), and hands the input to the current state when it is
    // of the kind that takes it. The three orders and the card-play cancel
    // reaching another state are an error of the input, handled as every
    // error of a game operation; false then, and after any error.

    virtual bool changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number);
    virtual bool moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID);
    virtual bool setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t waypointID);
    virtual bool cancelCardPlay(int32_t playerID, int32_t elementID);
    // A list state takes the choice first, then the orders state; the flag
    // is not recorded. True unless an error ended it.
    virtual bool listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput);
    // True unless an error ended it, also when no vote is open.
    virtual bool voterDrag(int32_t playerID, int32_t category, int32_t entityID);
    // Takes the order over: the orders state keeps it when it joins a list,
    // otherwise it is deleted here. True unless an error ended it.
    virtual bool receiveQueuedCommand(int32_t playerID, QueuedCommand* order);
    // The record lines of the entry points above and of queued orders; the
    // other lines go to the generic game's replay.
    void executeLogCommand(char* line) override;

    // Overrides of the generic game

    // Before set-up only notes that the start is wanted; the first call
    // starts turn 0 with the start of the game, each later one keeps the
    // finished turn and starts the next with the begin-turn phase, after
    // resetting the cards' per-turn uses, council votes and queued plays. A
    // match that is over gets no further turn.
    bool advanceTurn() override;
    // The cards of the play areas, then each player's holder card and the
    // galaxy with everything they hold; the galaxy is listed once.
    bool collectAllCards(CardList& cards) override;
    // The galaxy's CurrentTurn follows the number.
    void setTurnNumber(int32_t turnNumber) override;
    // Counts a change, then recomputes every loaded card for its
    // controlling player.
    void updateAttributes(EvaluationEnvironment* environment) override;
    // The game's own meaning of the property keys of card queries.
    bool findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                               EvaluationEnvironment* environment) override;
    // 20057 the galaxy, 20063 the black hole, 20163 the origin's location.
    PlayElement* getPlayArea(int32_t code, EvaluationEnvironment* environment) override;
    // 20063 and 20165 the origin's location, 20163 the black hole, 20164 the
    // location of the iterated card.
    PlayElement* getNodeTarget(int32_t code, EvaluationEnvironment* environment) override;

    // Display state 3 holds back every action, display state 2 (an
    // observer) the generic board and text actions and drops the rest.
    bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) override;
    // Releases the held actions, then tells the board the whole match again:
    // the players' panels and counters, every star system, lane, fleet and
    // unit, the phase and turn, the information boxes of this turn, the war
    // state and the next council vote.
    void resetQueueMode() override;

    GameTurn* createGameTurn() override;
    // The match charges no elapsed time at a change of turn.
    void updateElapsedTime(int32_t playerID) override {}
    // A computer opponent comes with the flag and stays for the match.
    void setAIEnabled(bool enabled) override;
    // Shows the end-of-game phase and the game log before the game is over.
    void setGameOver() override;
    // The game never blocks a repeated card action.
    bool isRepeatAllowed(int32_t playerID, int32_t cardID, int32_t actionID) override { return true; }

    // Archive: the match's own fields, then the generic game's whole
    // archive. Version 26 to 29 archives lack the later fields, which keep
    // their initial values. An error is handled as in every operation that
    // runs rules.

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 30; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    // The archive in a new stream; null after an error.
    std::unique_ptr<BinaryStream> convertComponentToData() override;
    bool reconstructComponentFromData(BinaryStream& stream) override;
    // Version 30 holds the generic game's archive in its latest form.
    int32_t getGameArchiveVersion(int32_t storedVersion) const override;

private:
    // Player id -> the display actions held back for the player.
    using HeldDisplayActions = std::map<int32_t, std::vector<std::unique_ptr<DisplayAction>>>;

    bool cardMatches(Card* card, int32_t key, const ValueData& value, EvaluationEnvironment* environment);
    // The location of the environment's origin card, of the card of the key
    // when given.
    VXCard* locationOfEnvironmentCard(EvaluationEnvironment* environment, int32_t cardKey) const;
    VXFleet* createFleet(int32_t playerID, int32_t elementID);
    void addEntityToTravelGroupFleet(VXCard* entity, VXCard* group, int32_t playerID, VXFleet* fleet);
    void appendInfoBox(int32_t key, const ValueData& box);
    void releaseHeldDisplayActions(HeldDisplayActions& held);
    void postPlayerPanels();
    void postSystem(VXCard* system);
    void postLane(VXCard* lane);
    void postFleets();
    void postFleetAtSystem(const VXFleet* fleet, VXCard* system);
    void postFleetOnLane(const VXFleet* fleet, VXCard* group);
    void postUnit(VXCard* unit);
    void postInfoBoxes();
    void postPendingChoices();
    void queueIntegerAction(int32_t type, std::initializer_list<int32_t> arguments);
    bool writeMatchArchive(BinaryStream& stream);
    bool readMatchArchive(BinaryStream& stream);

    int32_t mGalaxyID = 0;
    int32_t mBlackHoleID = 0;
    int32_t mMapID = 0;
    int32_t mNextBreakthroughTurn = 1;
    int32_t mBreakthroughInterval = 1;
    int32_t mBreakthroughsAtInterval = 1;
    std::map<int32_t, std::vector<int32_t>> mFleetMap;
    EdgeMap mEdgeMap;
    std::map<int32_t, std::vector<int32_t>> mAdjacency;
    std::unique_ptr<VXAIController> mAIController;
    std::map<int32_t, bool> mClockRunning;
    int32_t mClassicTimer = 0;
    int32_t mClassicTimerGrace = -1;
    int32_t mClassicTimerLengthIncrement = 0;
    int32_t mPlayerExtraTime = 0;
    std::map<int32_t, bool> mClockAwaitingStart;
    std::map<int32_t, int32_t> mExtraTimeLeft;
    ValueData mInfoBoxMessages;
    int32_t mPlaySequence = 0;
    HeldDisplayActions mHeldDisplayActions;
    HeldDisplayActions mHeldTextDisplayActions;
};
