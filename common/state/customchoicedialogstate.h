#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class EvaluationEnvironment;

// One player chooses between two or three effects of a card, each offered as
// a button of a dialog. The effects are rule trees that build command objects
// when evaluated. The authority first tests which effects can be carried out:
// a single possible one is carried out without asking (unless the rule wants
// the player asked anyway), none ends the choice, and otherwise the player's
// button decides. The authority tells every seat its verdict; the other seats
// wait for it and then follow the same path. The chosen effect's commands run
// in a pushed response state.
class CustomChoiceDialogState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 258;
    // The verdict when no effect can be carried out.
    static constexpr int32_t kNothingPossibleVerdict = 9999;
    // The second number of the verdict when the authority withdrew the third
    // button because its effect cannot be carried out.
    static constexpr int32_t kThirdButtonWithdrawn = 1;

    enum Step : int32_t {
        kNotEnteredStep = 0,
        kTestEffectsStep = 1,
        kShowDialogStep = 2,
        kWaitForButtonStep = 3,
        kDoEffectStep = 4,
        kFinishStep = 5,
        kWaitForVerdictStep = 6,
    };

    CustomChoiceDialogState();
    explicit CustomChoiceDialogState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CustomChoiceDialogState"; }

    bool enterState() override;
    bool updateState() override;
    // The chosen effect has run.
    bool restoreState() override { return updateState(); }
    // Hands back whether a target was gotten and the custom numbers, tells
    // the other seats that the choice is over (on the authority) and drops
    // the state's environment.
    bool leaveState() override;

    // Only the choosing player's press of a button the dialog offers, while
    // the dialog waits for it, is taken; anything else is refused.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    // As buttonPressed, when the text is the button's own in lower case.
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The authority's verdict: 0 shows the dialog, 1 to 3 the effect to
    // carry out, 9999 nothing possible.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    int32_t getStep() const { return mState; }
    int32_t getDoEffect() const { return mDoEffect; }
    bool hasThirdButton() const { return mHasThirdButton; }
    bool getNoAutoAction() const { return mNoAutoAction; }
    int32_t getChoosingPlayerID() const { return mPlayerID; }
    const std::string& getDialogText() const { return mPhaseDialogText; }
    const std::string& getButtonText(int32_t buttonID) const;

private:
    void readEffects(const ValueData* effects);
    void readDialogText(const ValueData* text);
    void replaceDialogTokens();
    void readButtonText(const ValueData* text, std::string& button);

    // The authority's test of the effects, its verdict to every seat.
    void checkActionPrecon();
    void sendVerdict();
    // A copy of the state's environment that enters no choosing state and
    // files what an evaluation builds as effects.
    void prepareScratchEnvironment(EvaluationEnvironment& scratch) const;
    // Whether the effect evaluates and every command it builds could run.
    bool effectPasses(const ValueData& effect, bool falseFails);
    void showDialog();
    void doEffect();

    // Whether the dialog as shown offers the button.
    bool isOffered(int32_t buttonID) const;
    // A press may come from another seat: one from another player, one
    // while the dialog is not waiting for a button, or one of a button the
    // dialog does not show would carry out an effect the chooser was never
    // offered, one the authority found impossible among them. Refused.
    bool acceptsButton(int32_t playerID, int32_t buttonID);
    // Tells the other seats of the press: the authority relays every press,
    // another seat sends only its own player's.
    void sendButtonPressed(int32_t playerID, int32_t buttonID);
    void chooseEffect(int32_t buttonID);

    ValueData mFirstEffect;
    ValueData mSecondEffect;
    ValueData mThirdEffect;
    int32_t mDoEffect = 0;
    int32_t mState = kNotEnteredStep;
    bool mHasThirdButton = false;
    bool mNoAutoAction = false;
};
