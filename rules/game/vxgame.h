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
class VXPlayer;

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
    // The display action that shows an information box.
    static constexpr int32_t kInfoBoxAction = 20070;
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
    void setExtraTimeLeft(int32_t playerID, int32_t seconds) { mExtraTimeLeft[playerID] = seconds; }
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
    int32_t getBreakthroughInterval() const { return mBreakthroughInterval; }
    int32_t getBreakthroughsAtInterval() const { return mBreakthroughsAtInterval; }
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

    // Clocks. With classic clocks (a planning length other than 0) every
    // player gets a phase time in each phase that waits for the players,
    // then its extra time; the authority owns the clocks, acts for a player
    // whose time is up and sends every seat the clock maps, which the
    // clients mirror and show. Without classic clocks a match with a
    // duration counts each player's thinking time, and a player who uses up
    // the duration loses. In either kind "ElapsedTime" holds the players'
    // seconds: left in the phase, respectively used so far.

    bool isClassicTimerOn() const { return mClassicTimer != 0; }
    // A player without an entry counts as running.
    bool isClockRunning(int32_t playerID) const;
    const std::map<int32_t, bool>& getClockRunning() const { return mClockRunning; }
    void setClockRunning(int32_t playerID, bool running) { mClockRunning[playerID] = running; }
    // Whether the authority started the player's clock in this phase and the
    // player's own clock command has not arrived since.
    const std::map<int32_t, bool>& getClockAwaitingStart() const { return mClockAwaitingStart; }
    // The seconds of the current turn's broad phase: 45 to begin or end a
    // turn and for the council vote, the planning length to plan, 60 else.
    int32_t getPhaseClockTime() const;
    // The authority starts the clocks of every player who is not neutral, or
    // of one, on the grace time; without one they wait, stopped on the
    // planning length, for the player's clock command. Every seat hears of
    // it. Nothing on a client or without classic clocks.
    void startClassicTimers();
    void startClassicTimerForPlayer(int32_t playerID);
    void stopClassicTimerForPlayer(int32_t playerID);
    // A client asks the authority to start its user's clock.
    void sendClockCommand();
    // The authority starts the sender's clock, on the phase time unless the
    // sender's clock runs on it already in this phase; a client takes the
    // maps as they are.
    void receiveClockCommand(int32_t senderID, const std::map<int32_t, bool>& running,
                             const std::map<int32_t, int32_t>& time, const std::map<int32_t, int32_t>& extra);
    // Acts for the player whose time is up, by the current state: the list
    // choices and the planning orders choose for him (the orders press Done
    // too), the planning phase takes his synch point, and the council vote
    // his synch point where it still waits for it, and his Done.
    void timeUpForPlayer(int32_t playerID);
    // Duration timing: the player stops or starts owing input. Only a
    // player with an entry of the other state changes; nothing with classic
    // clocks or without a duration.
    void stopPlayerTimer(int32_t playerID);
    void startPlayerTimer(int32_t playerID);
    void startPlayerTimers();

    // Players and cards

    // The last seat when it is neutral, else the first neutral seat; null
    // when there is none. Players who lost are neutral as well.
    Player* getNeutralPlayer() const;
    int32_t getNeutralPlayerID() const;
    // Enters account id -> race for every seat but the neutral one.
    void getRacesByAccount(IntIntMap& races) const;
    // True for an unknown player id.
    bool isNeutralOrAbsent(int32_t playerID) const;
    // The cards of the player in the black hole; 0 without a black hole.
    int32_t countDitchedCards(int32_t playerID) const;
    // The influence the player's holder card maps onto the element; 0 when
    // there is no such player or the element is no card of the game.
    int32_t getPlayerInfluenceOn(int32_t playerID, int32_t elementID);

    // Queues a display action of the game id and the integers.
    void queueIntegerAction(int32_t type, std::initializer_list<int32_t> arguments);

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
    // The card in play: none, without asking the current state.
    int32_t getPlayedCardID() override { return 0; }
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
    // Outcomes. A player who loses is told of with the kind of loss,
    // becomes neutral and, once one player is left standing, that player
    // wins; the victory is announced in a box with the defeated, the turn
    // and the map. Nothing once the game is over; observers cannot lose.
    void removePlayerFromGame(int32_t accountID, int32_t reason) override;
    // A loss before the first turn ends the match as a concession, without
    // texts or winner; a loss of an unknown player ends it as well.
    void gameLostByPlayer(int32_t playerID, int32_t reason) override;
    // An id that names no seated player ends the match without a winner.
    void gameWonByPlayer(int32_t playerID) override;

    // Set-up and input

    // Sets the match up once from the player count, the accounts in seat
    // order, the seat order and the clocks given before: seeds the random
    // numbers (0: the clock's seconds), records the clocks and the seed
    // used, makes the galaxy card, seats the players and the neutral seat,
    // starts every clock and, in a match of this client alone without a
    // map, chooses one; then starts the first turn and answers whether it
    // did. False for a second set-up, and after an error.
    bool setup(int32_t seed) override;
    // The authority also records the deck, its race and then each card.
    bool setupDeckForPlayer(Player* player, Deck* deck) override;
    // Durations 7, 20, 22, 20024 and 20025.
    bool isNonDiscardDuration(int32_t duration) override;
    // The authority with classic clocks stops the player's clock first.
    bool buttonPressed(int32_t playerID, int32_t buttonID, bool remote) override;
    // The player ditches the card: the state is handed action -1. A remote
    // ditch that the state refuses is an error of its sender.
    virtual bool ditchCard(int32_t playerID, int32_t cardID, bool remote);
    // The player chose the card's action, offered by the origin card: only
    // the planning orders take it, whatever they answer; any other state
    // refuses it. Recorded first and, once the game is over, only recorded
    // (true). The select-set flag and the player stand while the state has
    // the input. A remote input refused is an error of its sender.
    using Game::actionPlayed;
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, int32_t originCardID, bool remote,
                      bool selectSet);
    // Every player's installed actions that answer the current phase and
    // event, wherever their cards are.
    bool collectActiveInstalledActions(int32_t playerID, InstalledActionList& actions) override;
    // In the planning phase the cards of the player's hand that can be
    // played now come before the cards in play; false for an unknown player.
    bool getActiveCards(int32_t playerID, CardList& cards) override;
    // Whether the player has a card to use now; nothing is posted.
    bool updateHintsForPlayer(Player* player) override;

    // The clocks' step, at most once per second of wall time: the classic
    // clocks count down and run out, or the players owing input use up the
    // duration. Whether a step ran.
    bool checkTimeLimit() override;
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

protected:
    // Neutral players, those who lost among them, take no part in offers
    // and need no deck.
    bool takesPartInOffers(const Player& player) const override;
    bool needsDeck(const Player& player) const override;
    // The set-up's clocks and map, the decks, the game's inputs and the
    // queued orders.
    bool executeGameLogCommand(const std::string& name, CommandLogFields& fields) override;
    std::string getDrawAnnouncement() const override;
    std::string getAdjournmentAnnouncement() const override;

private:
    void collectPlayableHandCards(Player& player, CardList& cards);
    void createGalaxyCard();
    void seatSetUpPlayers();
    void startSetUpClocks();
    void chooseMap();
    void tellPlayersOfLoss(const VXPlayer& loser, int32_t reason);
    void neutraliseLoser(VXPlayer& loser);
    void queueVictoryBox(const Player& winner);
    // The seated players who are not neutral, in seat order.
    std::vector<VXPlayer*> getPlayingSeats() const;
    void startClassicClock(int32_t playerID, const char* caller);
    // Sends every seat the running, time and extra-time maps.
    void broadcastClocks();
    // The seconds since the last step, which starts the count when it is
    // the first; whether a whole second has passed.
    bool startTick(int32_t& elapsed);
    bool tickClassicClocks();
    void tickAuthorityClocks(int32_t elapsed);
    void tickMirroredClocks(int32_t elapsed);
    // The player's phase time counted down, never below -2; 0 without one.
    int32_t countDownPhaseTime(int32_t playerID, int32_t elapsed);
    int32_t countDownExtraTime(int32_t playerID, int32_t elapsed, int32_t phaseTime);
    void queueTimeBar(int32_t playerID, int32_t seconds);
    void setDurationClock(int32_t playerID, bool from, bool to);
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
