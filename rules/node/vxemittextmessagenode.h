#pragma once

#include "common/node/emittextmessagenode.h"

#include <cstdint>
#include <string>

class PlayElement;

// Sends a text message to the card of a node target.
// Its stream is the engine node's, under this class's id and version, then its own field.
class VXEmitTextMessageNode : public EmitTextMessageNode
{
public:
    static constexpr int32_t kClassID = 20078;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXEmitTextMessageNode"; }

    // Builds a display-string command of the node's text for the node
    // target's card; always true.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // The node narrows nothing: false, the list untouched.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
    // The element the node target code names, or null.
    PlayElement* getNodeTarget(EvaluationEnvironment* environment) const;

    int32_t getNodeTarget() const { return mNodeTarget; }
    void setNodeTarget(int32_t nodeTarget) { mNodeTarget = nodeTarget; }

private:
    int32_t mNodeTarget = 0;
};
