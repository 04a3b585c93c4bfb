#pragma once

#include "common/node/valuenode.h"

#include <cstdint>

class VXCard;
#include <string>

// Yields a value: a property of a game target, the game's counts and sums.
// Its stream is the engine node's, under this class's id and version.
class VXValueNode : public ValueNode
{
public:
    static constexpr int32_t kClassID = 20048;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXValueNode"; }

    // The numbers of cards drawn (node property 20020) and discarded (20021)
    // and a named unit's fleet (property 24036) besides the engine's values.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
    // The game's properties of the source: location, card count, home
    // planet, a player's total influence at a star system.
    bool getProperty(EvaluationEnvironment* environment, ValueData& value) override;
    // The game's node targets: targets 3 and 4, the query iterator and its
    // parent, the galaxy, the origin card's location, the selected player's
    // hand; the engine's for any other code.
    PlayElement* getTarget(int32_t code, EvaluationEnvironment* environment) override;

    static constexpr int32_t kCardsDrawnNodeProperty = 20020;
    static constexpr int32_t kCardsDiscardedNodeProperty = 20021;
    static constexpr int32_t kTotalInfluenceNodeProperty = 20010;
    static constexpr int32_t kFleetKey = 24036;
    static constexpr int32_t kCardCountKey = 20702;

private:
    // The fleet of the unit that the constant names among the game's options.
    bool evaluateFleet(ValueData& result, EvaluationEnvironment* environment);
    void readCardProperty(PlayElement* source, ValueData& value, EvaluationEnvironment* environment);
    void readTotalInfluence(VXCard* source, ValueData& value, EvaluationEnvironment* environment);
};
