#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Card;
class Player;

// The draw phase (20036): between the events of its beginning and its end
// every player who is not neutral draws his turn's cards and then a
// replacement for each card he has ditched, as far as his hand limit and his
// deck allow, paying one destiny for each. The ditch counters are cleared.
class VXDrawPhaseState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20043;
    static constexpr int32_t kDrawBeginsEvent = 20090;
    static constexpr int32_t kDrawEndsEvent = 20091;
    static constexpr int32_t kSkipDrawPhaseKeyword = 20127;
    static constexpr int32_t kNumDrawCardsKey = 20711;
    static constexpr int32_t kCardsDitchedKey = 20745;

    enum Step : int32_t {
        kInitialDrawState = 1,
        kGetDrawCardsDrawState = 2,
        kDitchCardDrawState = 3,
        kEmitEndEventDrawState = 4,
        kDoneDrawState = 5,
    };

    VXDrawPhaseState() : VXTurnPhaseState("VXDrawPhaseState") {}
    explicit VXDrawPhaseState(StateMachine* machine) : VXTurnPhaseState(machine, "VXDrawPhaseState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXDrawPhaseState"; }

    bool updateState() override;

protected:
    int32_t getSkipKeyword() const override { return kSkipDrawPhaseKeyword; }
    const char* getSkipLine() const override { return "Skipping DrawPhase."; }

private:
    // The players who draw in this phase, in the game's order, each with his
    // holder card.
    std::vector<std::pair<Player*, Card*>> drawingPlayers() const;
    CommandObjectList turnDraws();
    CommandObjectList replacementDraws();
    bool done();
};
