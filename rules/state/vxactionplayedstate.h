#pragma once

#include "common/state/actionplayedstate.h"

class Action;
class Card;
class CommandObject;
class EvaluationEnvironment;
class Player;
class ReturnValueMap;
class VXCard;

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The play of one card action in a match of the game. It takes the player,
// the card, the action, the origin card and the play's options from the map
// on top of the machine's map stack, runs the checks, the target choice, the
// pre-play event, the costs, the prevention event and the negation check,
// then puts the card into play at its target with the deployment
// announcement, emits the play events, runs the effects, discards a zap and
// completes. Every step that waits pushes one sub-state and resumes in
// restoreState. It always ends by popping itself after pushing exactly one
// result map (kResultReturn). Its stream carries the engine's and the origin
// card's id; a stream that does not read is refused.
class VXActionPlayedState : public ActionPlayedState
{
public:
    static constexpr int32_t kClassID = 20014;

    // The resolution steps of the game, after the engine's.
    enum ResolutionStep : int32_t {
        kEmitCardEntersPlayEventActionPlayedState = 18,
        kEmitCardPlayedEventActionPlayedState = 19,
        kMoveCardIntoPlayActionPlayedState = 20,
        kEmitCardEntersLocationEventActionPlayedState = 21,
        kDiscardZapActionPlayedState = 22,
    };
    // Environment flag set while a play runs: its preconditions are taken
    // as checked.
    static constexpr int32_t kSkipPreconditionsEnvironmentKey = 20011;
    // Environment values of the card played and its target for the events.
    static constexpr int32_t kEventCardEnvironmentKey = 20003;
    static constexpr int32_t kEventTargetEnvironmentKey = 20004;

    VXActionPlayedState();
    explicit VXActionPlayedState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXActionPlayedState"; }

    bool enterState() override;
    bool updateState() override;
    bool restoreState() override;

    // A refused play returns the card to its player's hand: its player reads
    // that he tries to deploy it, everyone else that he does, the "blocked"
    // sound plays and the board shows the card.
    void moveCardBackToOrigin(Card* card) override;

    int32_t getOriginCardID() const { return mOriginCardID; }
    void setOriginCardID(int32_t originCardID) { mOriginCardID = originCardID; }

protected:
    VXActionPlayedState(const char* className);
    VXActionPlayedState(StateMachine* machine, const char* className);

    // What one run of the steps works on; the result map is pushed or
    // deleted before the run returns.
    struct Run
    {
        Player* player = nullptr;
        VXCard* card = nullptr;
        Action* action = nullptr;
        std::unique_ptr<ReturnValueMap> result;
    };

    // The start of every run under its trace line: the result map, the
    // player, the card and the action, the play put into the environment.
    // A value when the run has ended already.
    std::optional<bool> beginRun(Run& run, const char* traceLine);
    bool isMainPlay(const Run& run) const;
    // Pushes the result, pops the state (which is gone then), answers the
    // result.
    bool finish(Run& run, bool result);
    // The refusal of a play before anything was paid: the card goes back.
    bool refuse(Run& run);

    bool initialStep(Run& run, const char* traceLine);
    // The controller and basic-precondition checks; a value when refused.
    std::optional<bool> checkPlayer(Run& run);
    // A failed playability check: asks for the wanted target when the play
    // is still the current state, else ends with kTarget1Return 0.
    bool playabilityFailed(Run& run, bool returnCard);
    // The play's environment copied, with the origin and the target given.
    std::unique_ptr<EvaluationEnvironment> copyEnvironment(PlayElement* origin, PlayElement* target) const;
    // A card display at the player's holder card.
    CommandObject* newCardDisplay(const Run& run, EvaluationEnvironment* environment, int32_t status) const;
    // Hands the commands to a response state; with a map, a new empty map
    // is pushed below it for its results.
    bool runCommands(Run& run, CommandObjectList& commands, bool withMap);
    bool emitEvent(Run& run, int32_t eventID);

private:
    bool runStep(Run& run);
    bool preconditionsStep(Run& run);
    bool canBePlayedStep(Run& run);
    bool prePlayEventStep(Run& run);
    bool payingCostsStep(Run& run);
    bool preventionEventStep(Run& run);
    bool checkNegatedStep(Run& run);
    bool moveIntoPlayStep(Run& run);
    bool cardPlayedEventStep(Run& run);
    bool playingStep(Run& run);
    bool entersPlayEventStep(Run& run);
    bool entersLocationEventStep(Run& run);
    bool discardZapStep(Run& run);
    bool completedStep(Run& run, bool traced);

    void logTargets(const Run& run) const;
    void announceDeployment(const Run& run, CommandObjectList& commands);
    std::string locationText(PlayElement* target) const;
    void placeAtTarget(const Run& run, CommandObjectList& commands);
    // A play refused at its checks: its card goes back to the hand where the
    // play would otherwise leave it out of every pile.
    void returnRefusedCard(const Run& run);
    // The card into its player's hand, told to every seat as a blocked
    // deployment, or, with its target gone, as a target no longer in play.
    void returnCardToHand(Card* card, const VXCard* goneTarget);
    // Deletes the maps a finished response state left: its own and the
    // results of the states its commands pushed. Without the count of the
    // push (a state read from a stream) only the top map goes.
    void dropResponseMaps();

    int32_t mOriginCardID = 0;
    // The machine's map count before the last response state's map was
    // pushed; not part of the stream.
    std::optional<size_t> mMapsBelowResponse;
};
