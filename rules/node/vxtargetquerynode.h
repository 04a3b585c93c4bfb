#pragma once

#include "common/node/targetquerynode.h"

#include <cstdint>
#include <string>

// Finds the cards that match a target query in the game's piles.
// Its stream is the engine node's, under this class's id and version.
class VXTargetQueryNode : public TargetQueryNode
{
public:
    static constexpr int32_t kClassID = 20066;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXTargetQueryNode"; }

protected:
    const char* tracePrefix() const override { return "VX"; }
    // The holder of the origin card alone (25 and 47), the bearer of the
    // origin object (1061), the galaxy (20057) and the origin card's
    // location (20163).
    bool findExtraPileCard(bool narrowing, Card*& card, EvaluationEnvironment* environment) override;
    // A fatal error naming the phase, the event and the current action.
    void originCardMissing(EvaluationEnvironment* environment) override;
    // Key 4119, or a macro criterion whose rule set is the last-event-card macro.
    bool asksForLastEventCard(const ValueData& searchValue, EvaluationEnvironment* environment) override;
};
