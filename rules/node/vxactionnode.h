#pragma once

#include "common/node/actionnode.h"

#include <cstdint>
#include <string>

// Carries out a card effect on a node target, with the game's targets and action keywords.
// Its stream is the engine node's, under this class's id and version.
class VXActionNode : public ActionNode
{
public:
    static constexpr int32_t kClassID = 20047;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXActionNode"; }

    // The game's node targets, each building one kind of command; any other
    // target is the engine's. Evaluating builds commands and changes nothing
    // in the game but the mark of action key 76.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // The galaxy (20057), the origin card's location (20063) and the black
    // hole (20163) besides the engine's codes.
    PlayElement* getNodeTarget(int32_t code, EvaluationEnvironment* environment) override;
    // The game's action keys; the others are the engine's.
    bool buildCommandObject(int32_t key, ValueData& value, EvaluationEnvironment* environment,
                            bool useTarget) override;

    bool handleTargetGalaxy(EvaluationEnvironment* environment);
    bool handleThisLocation(EvaluationEnvironment* environment);
    bool handleCreate(EvaluationEnvironment* environment);
    bool handleGenerateDestiny(EvaluationEnvironment* environment);
    bool handleChangeSystemType(EvaluationEnvironment* environment);
    bool handleMappedAttributeMod(EvaluationEnvironment* environment);
    bool handleShowCardEffect(EvaluationEnvironment* environment);
    bool handleTakeNodeTarget(EvaluationEnvironment* environment);
    bool handleJoinFleet(EvaluationEnvironment* environment);
    bool handleCreateQueuedCommand(EvaluationEnvironment* environment);
    bool handleVoterDrag(EvaluationEnvironment* environment);
    bool handleCreateTravelGroup(EvaluationEnvironment* environment);
    bool handleSwitchLane(EvaluationEnvironment* environment);

private:
    bool buildDamage(const ValueData& value, EvaluationEnvironment* environment);
    // The parameter map of a handler, traced under the label; a rule-data
    // error when it is missing or no map.
    const IntValueMap& parameters(const char* target, const char* label, EvaluationEnvironment* environment);
    // The order's arguments, evaluated, under their keys plus one; a queued
    // card play gets the arguments of a play of the card.
    ValueData queuedArguments(int32_t classID, const ValueData& values, EvaluationEnvironment* environment);
};
