#pragma once

#include "common/node/expressiontreenode.h"

#include <cstdint>
#include <string>

class PlayElement;

// Moves one card of the rule to another place, or attaches it to a card: the
// node names both by play-area code and builds the move or attach command
// for the environment to file.
class MoveActionNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 115;
    // The node property that attaches instead of moving.
    static constexpr int32_t kAttachNodeProperty = 10;
    // Where in the destination the card goes when the rule says nothing.
    static constexpr uint32_t kDefaultMovePosition = 2;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MoveActionNode"; }

    // False, building nothing, when the card to move is no card or the
    // destination is not found.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // The node narrows nothing: true, the list untouched.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // The element a play-area code names: the environment's cards for its
    // own codes, the game's answer for the others. The game layer adds
    // codes of its own.
    virtual PlayElement* getPlayArea(int32_t code, EvaluationEnvironment* environment);

    int32_t getMoveTo() const { return mMoveTo; }
    void setMoveTo(int32_t moveTo) { mMoveTo = moveTo; }
    int32_t getMoveFrom() const { return mMoveFrom; }
    void setMoveFrom(int32_t moveFrom) { mMoveFrom = moveFrom; }
    uint32_t getMovePosition() const { return mMovePosition; }
    void setMovePosition(uint32_t movePosition) { mMovePosition = movePosition; }
    int32_t getNodeProperty() const { return mNodeProperty; }
    void setNodeProperty(int32_t nodeProperty) { mNodeProperty = nodeProperty; }
    // Kept and archived; no evaluation reads it.
    int32_t getEmitEvent() const { return mEmitEvent; }
    void setEmitEvent(int32_t emitEvent) { mEmitEvent = emitEvent; }

private:
    int32_t mMoveTo = 0;
    int32_t mMoveFrom = 0;
    uint32_t mMovePosition = kDefaultMovePosition;
    int32_t mNodeProperty = 0;
    int32_t mEmitEvent = 0;
};
