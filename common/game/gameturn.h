#pragma once

#include "common/all/persistentcomponent.h"
#include "common/game/playarealist.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Card;
class Game;
class Player;
class StateMachine;
class ValueData;

// One turn of a match: the state machine that receives every input of the
// turn, the active player, the current phase and event, and the per-turn
// bookkeeping that rules and states consult. The generic turn has no phase
// order: its only phase is 0, entering a phase does nothing and advancing
// refreshes the hints. The game layer's turn brings the phases.
class GameTurn : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 232;

    GameTurn();
    ~GameTurn() override;
    GameTurn(const GameTurn&) = delete;
    GameTurn& operator=(const GameTurn&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 13; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameTurn"; }

    // Makes a new machine bound to the game current; the machine it replaces
    // is kept until the turn ends.
    virtual StateMachine* createStateMachine();
    // The phase that actions and effects are matched against; the generic
    // turn knows no phase but 0, and any other is an error.
    virtual int32_t getCurrentBroadPhaseID() const;
    bool canDrawCard(int32_t playerID) { return canDrawCards(1, playerID) > 0; }
    // How many of the cards the player may draw; the generic turn allows all.
    virtual int32_t canDrawCards(int32_t count, int32_t playerID) { return count; }
    virtual void enterPhase(int32_t phaseID) {}
    // The phase to start at the next phase advance in place of the next
    // phase; 0 when none. Not stored.
    int32_t getPendingStartPhase() const { return mPendingStartPhase; }
    void setPendingStartPhase(int32_t phaseID) { mPendingStartPhase = phaseID; }
    // Suspending keeps the current phase while another one runs; the turn
    // goes back to it at its next phase advance for as long as the phase
    // stays suspended. Both suspending and resuming let the game recompute
    // its cards' attributes.
    void suspendPhase();
    void resumePhase();
    bool isPhaseSuspended() const { return mPhaseSuspended; }
    int32_t getSuspendedPhaseID() const { return mSuspendedPhaseID; }
    // Refreshes the game's hints; true.
    virtual bool advancePhase();
    // Announces the event and answers whether any player has something to
    // play: the current state gives the hint list when it supplies one,
    // otherwise the game asks every player.
    virtual bool generateEvent(int32_t eventID);
    // Play areas: the match's areas beyond the players' own; the generic
    // turn has none.
    virtual bool getPlayAreas(PlayAreaList& playAreas) { return true; }
    // Entering a phase answers every event (27) until one is announced.
    void setPhase(int32_t phaseID);
    // Queues the turn line (game id, match, turn, broad phase and, within a
    // series, the game's number) for the display.
    void showTurnLine();

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    Player* getActivePlayer() const { return mActivePlayer; }
    // Once the game has started, a change of active player first charges the
    // elapsed time to the outgoing one.
    void setActivePlayer(Player* player);
    int32_t getCurrentPhase() const { return mCurrentPhase; }
    int32_t getCurrentEvent() const { return mCurrentEvent; }
    void setCurrentEvent(int32_t eventID) { mCurrentEvent = eventID; }
    int32_t getTurnNumber() const { return mTurnNumber; }
    void setTurnNumber(int32_t turnNumber) { mTurnNumber = turnNumber; }
    // The turn's machine, which must exist.
    StateMachine* getCurrentStateMachine() const;
    // The same without the assertion: null when the turn has no machine.
    StateMachine* findCurrentStateMachine() const { return mCurrentStateMachine.get(); }
    // Takes ownership; the machine it replaces is kept until the turn ends.
    void setCurrentStateMachine(StateMachine* machine);

    // Drawing enters the current broad phase into the drawn map (its count
    // is left as it is) and counts the cards taken into hand.
    void addCardsDrawn(int32_t playerID, int32_t count);
    void addCardDrawn(int32_t playerID) { addCardsDrawn(playerID, 1); }
    int32_t getCardsTakenIntoHand() const { return mCardsTakenIntoHand; }
    // The drawn map's count for the current broad phase; 0 without entry.
    int32_t getCardsDrawnCount() const;
    void setSkipPhase(int32_t phaseID, int32_t value) { mSkipPhaseMap[phaseID] = value; }

    // Cards played in each broad phase, in playing order.
    void addPhaseCardPlayed(Card* card);
    std::vector<Card*> getPhaseCardsPlayed() const;
    // Whether the expression tree holds for a card played in the current
    // broad phase, evaluated with the card as origin and target; false for a
    // value that is no tree.
    bool phaseCardPlayedMatches(const ValueData& value);

    void addLostPlayer(Player* player) { mLostPlayers.push_back(player); }
    bool isLostPlayer(const Player* player) const;

    // The last owner card kept under the game's current event number; null
    // when there is none.
    Card* getLastOwnerCard() const;
    void setLastOwnerCard(Card* card);
    // Drops a card that is being deleted from the played cards, the last
    // owner cards and the environments of the turn's state machines.
    void forgetCard(const Card* card);

    bool isSuspended(int32_t elementID) const;
    // A suspended modify-property command made the modifier.
    bool isModifierSuspended(int32_t modifierID) const;

    bool isCanceledCommand() const { return mCanceledCommand; }
    void setCanceledCommand(bool canceled) { mCanceledCommand = canceled; }
    bool isEndPhase() const { return mEndPhase; }
    void setEndPhase(bool endPhase) { mEndPhase = endPhase; }
    bool isEndMultiAction() const { return mEndMultiAction; }
    void setEndMultiAction(bool endMultiAction) { mEndMultiAction = endMultiAction; }
    bool isPreventCardPlay() const { return mPreventCardPlay; }
    void setPreventCardPlay(bool prevent) { mPreventCardPlay = prevent; }
    bool isPreventByPrevented() const { return mPreventByPrevented; }
    void setPreventByPrevented(bool prevented) { mPreventByPrevented = prevented; }
    // Kept for the game layer, which resets it whenever it enters a phase.
    int32_t getPhaseValue() const { return mPhaseValue; }
    void setPhaseValue(int32_t value) { mPhaseValue = value; }

private:
    void readPhaseCardsPlayed(BinaryStream& stream);
    // The game recomputes its cards' attributes in a fresh environment.
    void recomputeAttributes();

    Game* mGame = nullptr;
    Player* mActivePlayer = nullptr;
    int32_t mCurrentPhase = 0;
    int32_t mCurrentEvent = 0;
    int32_t mTurnNumber = 0;
    std::unique_ptr<StateMachine> mCurrentStateMachine;
    std::vector<std::unique_ptr<StateMachine>> mOldStateMachines;
    std::map<int32_t, int32_t> mCardsDrawnCountMap;
    int32_t mCardsTakenIntoHand = 0;
    std::map<int32_t, int32_t> mSkipPhaseMap;
    std::map<int32_t, Card*> mLastOwnerCards;
    bool mCanceledCommand = false;
    std::map<int32_t, std::vector<Card*>> mPhaseCardsPlayed;
    bool mEndPhase = false;
    std::vector<Player*> mLostPlayers;
    bool mEndMultiAction = false;
    bool mPreventCardPlay = false;
    std::vector<int32_t> mSuspendedElements;
    bool mPhaseSuspended = false;
    int32_t mSuspendedPhaseID = 0;
    bool mPreventByPrevented = false;
    int32_t mPhaseValue = 0;
    int32_t mPendingStartPhase = 0;
};
