#pragma once

#include "common/game/gameturn.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BinaryStream;
class QueuedCommand;
class StateMachine;

// A turn of the game with the game's order of phases: begin turn, planning,
// deploy, movement, combat, bombing, conquest, production, destiny, draw,
// end turn and cleanup, then the victory check, or on every sixth turn the
// victory check, the council vote and the victory check once more. The
// first turn runs the start of the game, end turn, cleanup and the victory
// check. Each phase runs as a state on the turn's machine; when that state
// leaves, the turn pushes the next phase's state, and after the last phase
// the game advances to the next turn.
//
// The turn also keeps what lives for one turn: the players' queued orders,
// which it owns, the elements that entered and withdrew from battle, the
// fleets given a waypoint and the orders that rules created.
class VXGameTurn : public GameTurn
{
public:
    static constexpr int32_t kClassID = 20003;
    using QueuedCommandList = std::vector<QueuedCommand*>;
    // Player id -> that player's orders, in order.
    using QueuedCommandListMap = std::map<int32_t, QueuedCommandList>;
    // Deletes every order of the map and empties it.
    static void deleteQueuedCommands(QueuedCommandListMap& commands);

    VXGameTurn();
    // Deletes every order the turn holds, each once.
    ~VXGameTurn() override;

    // The turn's own lists follow the generic turn's archive; the orders
    // are not kept. An error is handled as in every operation that runs
    // rules.
    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 14; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameTurn"; }

    // A new machine of the game's own kind.
    StateMachine* createStateMachine() override;
    // Every phase of the game is a broad phase of its own.
    int32_t getCurrentBroadPhaseID() const override { return getCurrentPhase(); }
    // How many of the cards the player may draw without going over the hand
    // limit (6 unless the player's card says otherwise) or emptying the
    // draw deck; 0 for an unknown player.
    int32_t canDrawCards(int32_t count, int32_t playerID) override;
    // Starts the start of the game (41) or the begin-turn phase (20028) on
    // an emptied machine; any other phase leaves the machine empty.
    void enterPhase(int32_t phaseID) override;
    // Moves on to the next phase. A suspended phase only becomes current
    // again; a pending start phase is started instead of the next phase.
    bool advancePhase() override;
    // Expires the effects whose duration ends with the event and answers
    // whether any player can respond.
    bool generateEvent(int32_t eventID) override;

    // Every sixth turn has a council vote.
    bool isVotingTurn() const;

    // The turn takes over the orders of the map. Orders of the map it held
    // before that the new one lacks are deleted.
    void setQueuedCommandListMap(const QueuedCommandListMap& commands);
    QueuedCommandListMap& getQueuedCommandListMap() { return mQueuedCommandListMap; }

    void getWithdrawnElementIDs(std::vector<int32_t>& elementIDs) const { elementIDs = mWithdrawnElementIDs; }
    void addWithdrawnElementID(int32_t elementID) { mWithdrawnElementIDs.push_back(elementID); }
    void clearWithdrawnElementIDs() { mWithdrawnElementIDs.clear(); }
    void getEnteredBattleElementIDs(std::vector<int32_t>& elementIDs) const { elementIDs = mEnteredBattleElementIDs; }
    void addEnteredBattleElementID(int32_t elementID) { mEnteredBattleElementIDs.push_back(elementID); }
    void clearEnteredBattleElementIDs() { mEnteredBattleElementIDs.clear(); }

    // Orders created by rules wait here, owned by the turn, until the
    // planning moves them into their players' lists.
    void addScriptedCommand(QueuedCommand* command) { mScriptedCommands.push_back(command); }
    QueuedCommandList& getScriptedCommands() { return mScriptedCommands; }

    // Each fleet is listed once per player, the one given a waypoint last
    // at the end.
    void addWaypointFleet(int32_t playerID, int32_t fleetID);
    // Empty for a player without one.
    std::vector<int32_t> getWaypointFleets(int32_t playerID) const;

private:
    // Runs the operation in the game's guard; a turn without a game has no
    // guard.
    template <class F>
    bool runGuarded(F&& operation) const;
    bool writeTurn(BinaryStream& stream) const;
    bool readTurn(BinaryStream& stream);
    // The step of the phase order after the current phase.
    void moveToNextPhase();
    void endTurn();

    QueuedCommandListMap mQueuedCommandListMap;
    std::vector<int32_t> mWithdrawnElementIDs;
    std::vector<int32_t> mEnteredBattleElementIDs;
    std::map<int32_t, std::vector<int32_t>> mWaypointFleetMap;
    QueuedCommandList mScriptedCommands;
};
