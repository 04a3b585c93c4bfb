#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"
#include "common/game/cardlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <memory>
#include <string>

class Card;
class PlayElement;
class ReturnValueMap;
class Player;

// One card effect done several times in a row by one player: a counted
// number of times, or until a rule says stop. Each repetition lets the
// player choose a target (for one kind, a card and then a second target) in
// a target choice, builds the effect's command objects for the choice and
// runs them in a response-handling state. When the repetitions are over,
// nothing is left to choose or the player cancels, the state hands the
// results down: how many repetitions were done, the cards revealed and
// chosen, the dynamic card and the custom numbers.
//
// The arguments come in the map on top of the machine's return-value stack:
// the player, the played card and action, the number of repetitions (or the
// until query), the kind of command, the targets (an element id, 6 for the
// player's draw deck, or a tree over the cards), the custom commands and
// the dialog text, whose "%d" shows the repetitions left.
class MultiActionState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 254;

    // What each repetition does.
    enum CommandType : int32_t {
        // Choose among fixed element ids, with a "draw" button; builds no
        // commands.
        kDrawCommandType = 1,
        // Choose a target, then run the custom commands.
        kCustomCommandType = 3,
        // Choose a card and a second target, then play the card on it.
        kPlayWithTargetCommandType = 4,
        // Choose a card, then play it.
        kPlayCommandType = 5,
        // No choice: run the custom commands once per repetition.
        kRepeatCustomCommandType = 6,
    };
    // The steps.
    enum Step : int32_t {
        kGetTargetMultiActionState = 1,
        kCreateCommandObjectMultiActionState = 2,
        // The commands run in a pushed response state.
        kRunningCommandsMultiActionState = 4,
        kGetTarget2MultiActionState = 5,
    };

    // The state the component factory creates before a read.
    MultiActionState();
    explicit MultiActionState(StateMachine* machine);
    ~MultiActionState() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MultiActionState"; }

    bool enterState() override;
    bool restoreState() override;
    // Tells the other seats in server mode, hands the results down and
    // passes the cost and custom cards to the environment below.
    bool leaveState() override;
    // The draw button of a choice that offers it, from the acting player
    // alone; anything else is refused.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;

    // Runs the current step.
    virtual bool nextState();

    // The dialog text with every "%d" replaced by the number and every "%%"
    // by "%"; nothing else of the text is interpreted.
    static std::string substituteNumberToken(const std::string& text, int32_t number);

    Player* getPlayer() const { return mPlayer; }
    int32_t getCommandType() const { return mCommandType; }
    int32_t getPlayerID() const { return mPlayerID; }
    int32_t getPlayedCardElementID() const { return mPlayedCardID; }
    int32_t getActionID() const { return mActionID; }
    int32_t getMaxNumActions() const { return mMaxNumActions; }
    int32_t getActionsLeft() const { return mActionsLeft; }
    int32_t getButtonPressed() const { return mButtonPressed; }
    int32_t getStep() const { return mStep; }
    int32_t getNumActionsDone() const { return mNumActionsDone; }
    bool usesUntil() const { return mUseUntil; }
    const ValueData* getUntilData() const { return mUntilData.get(); }
    const ValueData& getTargets() const { return mTargets; }
    PlayElement* getSelectedTarget() const { return mSelectedTarget; }
    PlayElement* getSelectedTarget2() const { return mSelectedTarget2; }
    int32_t getRevealID() const { return mRevealID; }
    bool isCostEvaluationState() const { return mCostEvaluationState; }

protected:
    // The command objects of one repetition in the environment; with
    // announce, the players are told what is played on what.
    bool getCommandObjectList(CommandObjectList& commands, bool announce, EvaluationEnvironment* environment);
    // The commands of the chosen repetition, its targets noted in the
    // environment; one repetition fewer is left.
    CommandObjectList takeChoiceCommands();
    // Runs the commands in a response state pushed above this one.
    bool pushCommands(const CommandObjectList& commands);
    // Keeps the candidates whose commands all meet their preconditions; a
    // targets value that is no tree names its candidates itself.
    bool validateValidTargets(const ValueData& targets);
    // The dialog text of a choice: the repetitions left, done and the
    // custom numbers in place of their tokens.
    std::string choiceDialogText() const;
    // The candidates of the first (or the second) target; false when none
    // remains, the state then having ended.
    bool collectCandidates(bool secondTarget);
    // Pushes the target choice over the candidates.
    bool pushTargetChoice(const std::string& dialogText);
    // Whether the choice offers the "draw" button.
    virtual bool offersDrawButton() const;
    // Whether the element is among the candidates, by element id.
    bool isCandidate(const PlayElement* element) const;
    // The until check before a repetition: one more while the query is false.
    void checkUntil();
    Card* playedCard() const;
    // A choice ended: the element (or the draw deck) becomes the target of
    // the step; false when the state was cancelled instead.
    bool takeChoice(PlayElement*& target, int32_t elementID, bool drawDeckChoice, bool resetButton);
    PlayElement* drawDeck() const;

    Player* mPlayer = nullptr;
    int32_t mCommandType = 0;
    int32_t mPlayerID = 0;
    int32_t mPlayedCardID = 0;
    int32_t mActionID = 0;
    int32_t mMaxNumActions = 0;
    int32_t mActionsLeft = 0;
    bool mCancelable = true;
    ValueData mTargets;
    int32_t mStep = 0;
    PlayElement* mSelectedTarget = nullptr;
    PlayElement* mSelectedTarget2 = nullptr;
    CardList mValidTargets;
    IntegerList mValidPlayElements;
    int32_t mButtonPressed = 0;
    ValueData mCustomCommands;
    bool mGetSecondTarget = false;
    bool mCostEvaluationState = false;
    int32_t mRevealID = 0;
    std::unique_ptr<ValueData> mUntilData;
    bool mUseUntil = false;
    int32_t mNumActionsDone = 0;

private:
    void readArguments();
    void readDialogText(const ReturnValueMap& arguments);
    void substituteCardNames();
    bool endRepetitions();
    bool createCommandObjectStep();
    bool restoreAfterCommands();
    void takeCommandResults();
    void announcePlay(const std::string& ownText, const std::string& othersText) const;
    void appendPlayCard(CommandObjectList& commands, EvaluationEnvironment* environment) const;
    void appendCustomCommands(CommandObjectList& commands, EvaluationEnvironment* environment) const;
    void pushResults();
};
