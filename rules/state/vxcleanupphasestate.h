#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>

class Card;

// The cleanup phase (20039): between the events of its beginning and its end
// the remaining duration of every card in play counts down, and a card whose
// duration runs out emits the expiry event and is destroyed. The holder
// cards' ditch counters are cleared. Before the closing event every timed
// effect counts down, and a command whose effect has run out is undone.
class VXCleanupPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20045;
    static constexpr int32_t kCleanupBeginsEvent = 20128;
    static constexpr int32_t kCleanupEndsEvent = 20129;
    static constexpr int32_t kDurationExpiredEvent = 20120;
    // The turns a card stays in play, and the keyword that holds it.
    static constexpr int32_t kRemainingDurationKey = 731;
    static constexpr int32_t kPreventDurationDecrementKeyword = 20159;
    static constexpr int32_t kCardsDitchedKey = 20745;
    static constexpr int32_t kTurnCounterKey = 24035;

    enum Step : int32_t {
        kInitialCleanupState = 1,
        kDurationCleanupState = 2,
        kEndEventCleanupState = 3,
        kDoneCleanupState = 4,
    };

    VXCleanupPhaseState() : VXTurnPhaseState("VXCleanupPhaseState") {}
    explicit VXCleanupPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCleanupPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCleanupPhaseState"; }

    bool updateState() override;

private:
    // The expiry event and the destruction of every card whose duration has
    // run out, after counting every card's duration down.
    CommandObjectList expireCardDurations();
    void expireCardDuration(Card* card, CommandObjectList& commands);
    // Counts every effect duration down; a command whose effect has run out
    // is undone and deleted, and an entry whose command is gone stays with
    // its last value.
    void expireEffectDurations();
};
