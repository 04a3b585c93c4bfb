#pragma once

#include "common/command/commandobjectlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Action;
class Card;
class Player;
class ReturnValueMap;

// Carries one played card action from the request to play it to its end. It
// is pushed on top of the state in which the card was played, with a
// return-value map naming the player, the card, the action and the play's
// options, and runs the play in steps, each of which may push a state and
// wait for it: the checks of the player and the card, the playability with
// its target choices and the announcement to the other seats, the pre-play
// event, the costs, the prevention by the other players, the card-played
// event and the effects. It ends by handing kResultReturn to the state below:
// true for a completed or prevented play, false for a failed one. A cancelled
// target choice or a declined cost ends it through the cancel ending.
//
// Every resumption (a sub-state ended, a prevention answer, the list of
// preventing players) enters the state again, which repeats the checks of the
// player and the card and runs the step the state is at.
class ActionPlayedState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 251;

    // The steps of the play, the value of the step to run next.
    enum Step : int32_t {
        kInitialActionPlayedState = 0,
        kPreconditionsActionPlayedState = 1,
        kCanBePlayedActionPlayedState = 2,
        kPayingCostsActionPlayedState = 3,
        kAskPreventersActionPlayedState = 4,
        kQueryUserPreventedByActionPlayedState = 5,
        kCheckPreventedSuccessActionPlayedState = 6,
        kPlayingActionPlayedState = 7,
        kCompletedActionPlayedState = 8,
        kWaitPreventersActionPlayedState = 15,
        kEmitPrePlayEventActionPlayedState = 16,
    };
    // What the state waits for.
    enum Waiting : int32_t {
        kIdleActionPlayedState = 9,
        kWaitTargetActionPlayedState = 10,
        kWaitTarget2ActionPlayedState = 11,
        kWaitCostsActionPlayedState = 12,
        kWaitPreventAnswerActionPlayedState = 13,
        kWaitPreventionActionPlayedState = 14,
        kWaitPrePlayEventActionPlayedState = 17,
    };

    ActionPlayedState();
    explicit ActionPlayedState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ActionPlayedState"; }

    // The step function: true while the play waits or once it completed,
    // false when it failed.
    bool enterState() override;
    bool restoreState() override;
    // Forgets the turn's last-owner card and pops the state's environment.
    bool leaveState() override;

    // The answer of the player asked whether to prevent the play: button 1
    // prevents, button 2 lets it happen. Refused from anybody else and while
    // no question is pending.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    // As buttonPressed; the text must be the translated "yes" for button 1
    // and the translated "no" for button 2 to take effect.
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;

    int32_t getCurrentActionCardID() override { return mPlayedCardID; }
    int32_t getCurrentActionPlayerID() override { return mActingPlayerID; }
    int32_t getCurrentActionID() override { return mActionID; }
    int32_t getPlayedCardID() override { return mPlayedCardID; }
    // The play's targets: while a target is unknown and may still be asked
    // for, a target choice is pushed and the answer is 0 until the player
    // has chosen. The text forms take the prompt's message id.
    int32_t getWhatCardSelected() override;
    int32_t getWhatCardSelectedWithText(int32_t text) override;
    int32_t getWhatCardSelected2() override;
    int32_t getWhatCardSelected2WithText(int32_t text) override;
    // Records the answer of the states below and answers false.
    bool shouldDoExpireEvent() override;
    int32_t getOriginalPlayerID(bool fromBelow) override;

    // A failed play hands its card back; this state only logs, the game
    // layer moves the card to where it came from.
    virtual void moveCardBackToOrigin(Card* card);

    // The players who may prevent the play, by id, in the order the
    // authority decided; the last is asked first. While the state waits for
    // the list the play goes on; before that the list is kept for the
    // prevention step.
    bool setPreventingPlayers(const std::vector<int32_t>& playerIDs);

    int32_t getNextStep() const { return mNextState; }
    int32_t getWaiting() const { return mCurrentState; }
    int32_t getTargetID() const { return mTargetID; }
    int32_t getTargetID2() const { return mTargetID2; }
    int32_t getFirstTargetSelected() const { return mFirstTargetSelected; }
    bool isIgnoringPlayer() const { return mIgnorePlayer; }
    bool isSendingCardSelected() const { return mSendCardSelected; }
    bool isSkippingCosts() const { return mSkipPayingCosts; }
    bool isSkippingPrePlayEvent() const { return mSkipPrePlayEvent; }
    bool getDoExpireEvent() const { return mDoExpireEvent; }
    Player* getPreventingPlayer() const { return mPreventingPlayer; }
    const std::vector<Player*>& getPreventingPlayerList() const { return mPreventingPlayerList; }
    // How many players of the list are still to be asked.
    size_t getPlayersLeftToAsk() const { return mPreventingPlayerIter; }

private:
    // What every step works on: the acting player, the card, its action and
    // the result map that an end of the play pushes.
    struct Play
    {
        Player* player = nullptr;
        Card* card = nullptr;
        Action* action = nullptr;
        std::unique_ptr<ReturnValueMap> result;
    };

    void takeParameters();
    // Pushes the result and pops the state, which is gone afterwards.
    void endPlay(Play& play);
    bool failPlay(Play& play, Card* cardToMoveBack, const char* format, int32_t value = 0);
    bool isDefaultPlay(const Play& play) const;
    void refreshEnvironment(const Play& play);

    bool runStep(Play& play);
    bool initialStep(Play& play);
    bool preconditionsStep(Play& play);
    bool canBePlayedStep(Play& play);
    bool playabilityFailed(Play& play);
    void announcePlay(const Play& play);
    void sendSelectedTargets(int32_t playerID);
    bool prePlayEventStep(Play& play);
    bool payingCostsStep(Play& play);
    bool queryPreventersStep(Play& play);
    bool waitPreventersStep(Play& play);
    bool askPreventersStep(Play& play);
    bool preventStep(Play& play);
    bool declinePreventionStep(Play& play);
    bool cardPlayedEventStep(Play& play);
    bool checkPreventedStep(Play& play);
    bool playingStep(Play& play);
    bool completedStep(Play& play);

    // The question to the preventing player; the reduced texts name only
    // the card, its target and its holder.
    void askPrevention(Card* card, bool fullParameters);
    void notePreventionAnswer(int32_t playerID, int32_t buttonID);
    bool isAskedPlayer(int32_t playerID) const;
    // Makes the player the turn's active player and the environment's.
    void makeActing(Player* player);
    void sendToPlayersExcept(const Player* skipped, const std::string& text) const;
    void runCommands(const CommandObjectList& commands);

protected:
    // Pushes a target choice while the target is unknown and may be asked
    // for; a choice that ends as it is pushed leaves its answer here and the
    // play goes on in the query's caller.
    int32_t queryTarget(bool second, const std::string& dialogText);
    void pushTargetChoice(const std::string& dialogText);
    // The message's text with the played card's name and its holder's.
    std::string promptText(int32_t messageID);
    // Takes the choice's answer; true when the choice was cancelled. An
    // answer without a target fails the assertion of the given text (each
    // state that resumes on it names its own).
    bool takeTargetChoice(bool second, const char* missingTargetAssertion);
    // Takes the costs' result map, if any, into the environment; false when
    // the costs failed.
    bool takeCostsResult();
    bool readPlayer(BinaryStream& stream, Player*& player) const;
    bool readElementID(BinaryStream& stream, int32_t& elementID) const;

    int32_t mPlayedCardID = 0;
    int32_t mActingPlayerID = 0;
    int32_t mTargetID = 0;
    int32_t mTargetID2 = 0;
    int32_t mActionID = 0;
    bool mNeedTarget = false;
    bool mNeedTarget2 = false;
    int32_t mNextState = kInitialActionPlayedState;
    int32_t mCurrentState = kIdleActionPlayedState;
    int32_t mResponseState = 0;
    bool mUserWantsToPrevent = false;
    bool mPreventedBySucceeded = false;
    bool mCanBePrevented = false;
    Player* mPreventingPlayer = nullptr;
    bool mActionIsPlayAction = false;
    bool mIgnorePlayer = false;
    std::string mTarget1Text;
    std::string mTarget2Text;
    bool mDependentAction = false;
    bool mAllowGetTarget = true;
    bool mSendCardSelected = true;
    int32_t mFirstTargetSelected = 0;
    // The targets kept across prevention, the environment's event, last
    // played card and last played action saved around an event emission:
    // element and action ids.
    int32_t mTarget1Holder = 0;
    int32_t mTarget2Holder = 0;
    std::vector<Player*> mPreventingPlayerList;
    // The players before this position are still to be asked.
    size_t mPreventingPlayerIter = 0;
    int32_t mEventHolder = 0;
    int32_t mLastPlayedCardHolder = 0;
    int32_t mLastActionHolder = 0;
    bool mDoExpireEvent = false;
    bool mSkipPayingCosts = false;
    bool mSkipPrePlayEvent = false;
    bool mSkipPreconditions = false;
    // A target choice is being pushed from a target query; not saved.
    bool mQueryingTarget = false;
};
