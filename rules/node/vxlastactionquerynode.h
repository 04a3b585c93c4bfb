#pragma once

#include "common/node/lastactionquerynode.h"

#include <cstdint>
#include <string>

// Tests the last action or event, the game's events among them.
// Its stream is the engine node's, under this class's id and version.
class VXLastActionQueryNode : public LastActionQueryNode
{
public:
    static constexpr int32_t kClassID = 20060;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXLastActionQueryNode"; }

    // The game's events and two engine events are checked against the card
    // the game keeps for them; every other event is the engine's.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Where the game keeps an event's card, for the flag set (the card that
    // caused the event) and clear (the card it happened to): an environment
    // key, or one of the sources below. Null for an event of the engine's.
    enum EventCardSource : int32_t {
        kOriginCardSource = -1,
        kBattleLocationSource = -2,
        kEventPlayerSource = -3,
        kPlayerUnderKeySource = -4,
    };
    struct GameEvent
    {
        int32_t event;
        int32_t causedBySource;
        int32_t targetSource;
    };
    static const GameEvent* findGameEvent(int32_t event);

private:
    // The event's card; found false when the event's player is missing, in
    // which case no card is checked.
    struct EventCard
    {
        Card* card = nullptr;
        bool found = true;
    };
    EventCard findGameEventCard(const GameEvent& event, EvaluationEnvironment* environment) const;
};
