#pragma once

#include "common/node/setenvironmentnode.h"

#include <cstdint>
#include <string>

// Sets environment targets, the game's targets among them.
// Its stream is the engine node's, under this class's id and version, then its own field.
class VXSetEnvironmentNode : public SetEnvironmentNode
{
public:
    static constexpr int32_t kClassID = 20051;

    // The target play area starts at 0.
    VXSetEnvironmentNode();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXSetEnvironmentNode"; }

    // Key 79 falls back to the card a rule created last when its value names
    // no element.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
    // A parameter map chooses the valid target of its expression (parameter
    // 0) with the highest (parameter 1) or the lowest (parameter 2) value of
    // an attribute; the tied cards are stored under key 47.
    PlayElement* buildTarget(EvaluationEnvironment* environment) override;
    // Targets 3 and 4 besides the engine's slots; the chosen cards are
    // recorded per slot under key 48 when the node asks for it.
    bool doBuildTarget(EvaluationEnvironment* environment) override;
    // The turn properties' target (code 23) is the engine's, which traces
    // its pile and answers true: nothing of the game's to add.

    static constexpr int32_t kTarget3PlayArea = 1058;
    static constexpr int32_t kTarget4PlayArea = 1059;

    bool isRecordTarget() const { return mRecordTarget; }
    void setRecordTarget(bool recordTarget) { mRecordTarget = recordTarget; }

private:
    // The best candidates by the attribute of the parameter map.
    Card* chooseByAttribute(const ValueData& parameters, EvaluationEnvironment* environment);
    void recordTargets(EvaluationEnvironment* environment) const;

    bool mRecordTarget = false;
};
