#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Action;
class Card;
class Player;

// The response window to an event: the players, in seat order, may play
// cards or card actions in answer until every one of them has passed in a
// row. The first player without a pass has priority and plays a response
// (which pushes a card-play resolution state above the window) or passes; a
// player with nothing to play passes automatically. A resolved response
// clears every pass and the round starts again, the responder last. The
// window pops itself when nobody without a pass is left.
//
// Whether the player with priority has something to play is decided by the
// authority, which tells every seat in a state-specific message (1 or 0 and
// the phase); the other seats wait for it.
class DoublePassState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 249;

    // How the next player is looked for.
    enum LookStrategy : int32_t {
        kFirstLook = 1,
        kLookAfterPass = 2,
        kLookAfterResponse = 3,
    };
    // What the window waits for.
    enum WindowState : int32_t {
        kBuiltWindow = 0,
        kLookingWindow = 1,
        kAwaitingAuthorityWindow = 2,
        kAwaitingPlayerWindow = 3,
    };

    // The state the component factory creates before a read.
    DoublePassState();
    // Every player of the game without a pass; the turn's active player is
    // remembered as the original one.
    explicit DoublePassState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DoublePassState"; }

    bool enterState() override;
    // A response has resolved, or was cancelled.
    bool restoreState() override;
    bool leaveState() override;

    // The inputs of the player with priority; another player's, or one that
    // comes while the window waits for nobody, is refused.
    bool cardPlayed(int32_t playerID, int32_t cardID) override;
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID) override;
    bool passPushed(int32_t playerID) override;
    // Button 1 passes.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The authority's word on whether the player with priority has plays.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;
    // A card dragged to respond: the drop targets of its one playable
    // action. It plays nothing, so it is taken from any player, whatever the
    // window waits for. This is the base state's drag slot, which the board
    // calls; an older reading of the slot had the window play the card's one
    // drag-flagged action on the dropped target (cardDragged), and no action
    // carries such a flag.
    bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs) override;

    const std::map<int32_t, bool>& getPassedList() const { return mPassedList; }
    Player* getCurrentPlayer() const { return mCurrentPlayer; }
    Player* getOriginalActivePlayer() const { return mOriginalActivePlayer; }
    int32_t getLookStrategy() const { return mLookStrategy; }
    int32_t getWindowState() const { return mState; }

private:
    bool doDoublePassLoop(bool maySkip, int32_t lookStrategy);
    // The authority finds out whether the player with priority has plays
    // and tells every seat.
    bool decideHasPlays(bool fallback);
    bool doDoublePassLoopCompletion(bool hasPlays);
    bool processDoublePassEnd();
    bool restoreStatePartTwo();
    void buildOrderedPlayerList();
    bool responsesAllowed() const { return true; }
    void checkAutoSkipPreference();
    // Gives the player priority: the dialog and the player's playable cards.
    bool awaitCurrentPlayer();
    void clearPasses();
    // The player is told the own text, everybody else "%1 passes.".
    void announcePass(const Player* player, const char* ownText);
    // Refuses the input: the line to the log and the dialog once more.
    bool refuseInput(const std::string& line);
    // Whether the player has priority now; otherwise the input is refused
    // with a line naming the player and the one wanted.
    bool isFromCurrentPlayer(int32_t playerID, const char* input);
    // A response is taken while the window waits for the player with
    // priority, and from that player only: a seat that played out of turn
    // would resolve a response the other seats never gave it the window for.
    bool acceptsPlay(int32_t playerID, const char* handler);
    // The card's one action the player may play now; otherwise false, with
    // the input's outcome: refused when there is none, true after telling
    // the player to choose when there are several.
    bool findSinglePlayableAction(Card* card, Player* player, Action*& chosen, bool& outcome);
    bool playResponse(Player* player, Card* card, int32_t actionID, const Action* currentAction);
    Player* readPlayer(int32_t playerID, bool& known) const;

    std::map<int32_t, bool> mPassedList;
    Player* mOriginalActivePlayer = nullptr;
    Player* mCurrentPlayer = nullptr;
    std::vector<Player*> mOrderedPlayerList;
    bool mMaySkip = false;
    int32_t mLookStrategy = 0;
    int32_t mState = kBuiltWindow;
};
