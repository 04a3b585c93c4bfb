#pragma once

#include "common/state/processeventemissionstate.h"

#include <cstdint>
#include <string>

class VXCard;

// The automatic responses to an emitted event in a match of the game. The
// response window is never opened; the responses of all players are asked
// for at once and each is played for the player who controls its card.
// While event 20140 is processed, the card being played is in play and in
// the galaxy's list of active responses. The emission ends on a synch point:
// the authority's on a client, the controller's in a standalone game.
class VXProcessEventEmissionState : public ProcessEventEmissionState
{
public:
    static constexpr int32_t kClassID = 20063;
    // The event of a card being played.
    static constexpr int32_t kCardPlayedEvent = 20140;
    // The galaxy's contained elements of this kind are the active responses.
    static constexpr int32_t kActiveResponsesContainment = 3;

    VXProcessEventEmissionState();
    explicit VXProcessEventEmissionState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXProcessEventEmissionState"; }

    bool enterState() override;
    bool leaveState() override;
    bool playResponse(Card* card, Action* action, int32_t originCardID) override;
    void collectResponses() override;
    bool finishResponses() override;

private:
    // The card the state below is playing during event 20140; null for any
    // other event or an id that names no card of the game.
    VXCard* activeResponseCard();
};
