#pragma once

#include "common/node/expressiontreenode.h"

#include <cstdint>
#include <string>

class Card;
class PlayElement;

// A rule node that changes the evaluation environment instead of computing a
// value: it chooses a card and stores it as a target, a dynamic card, a
// custom card or a named option of the match, sets the numbers and flags that
// later nodes and commands read, clears a target or tests a flag. The lowest
// key of the node key map chooses the job; its value is the job's parameter.
class SetEnvironmentNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 74;

    // The node keys that choose a job; any other first key builds a target.
    enum Job : int32_t {
        kCustomCommandsKey = 32,
        kSetCustomNumberKey = 52,
        kSetCustomNumber2Key = 53,
        kCheckDoingPreventByKey = 54,
        kSetAlternateDurationKey = 55,
        kClearTargetKey = 56,
        kSetIgnorePlayerKey = 57,
        kSetTargetGottenKey = 58,
        kSetWillExpireKey = 59,
        kSetForceKey = 60,
        kSetFromObjectKey = 79,
        kSetStringIntValueKey = 80,
        kSetStringIntMapKey = 81,
    };

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // A stream of version 1 ends before the target choice, which stays 0.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SetEnvironmentNode"; }

    // A node without parameters has no job and fails.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Chooses the element the first value names: another target by code, the
    // element a named option holds, or the candidate of the target choice
    // among the expression's valid targets. The target choice is brought
    // down to the last candidate when it lies beyond them, and stays so.
    virtual PlayElement* buildTarget(EvaluationEnvironment* environment);
    // Builds a target into the slot of the target play area.
    virtual bool doBuildTarget(EvaluationEnvironment* environment);
    // The game layer's hook for the turn-properties slot.
    virtual bool buildTurnPropertiesTarget(EvaluationEnvironment* environment);
    // Stores the element, which may be null, in the slot of the target play
    // area; a player's holder card also makes its player the selected one.
    virtual void setTargetByPlayArea(PlayElement* element, EvaluationEnvironment* environment);

    int32_t getTargetPlayArea() const { return mTargetPlayArea; }
    void setTargetPlayArea(int32_t targetPlayArea) { mTargetPlayArea = targetPlayArea; }
    const std::string& getStringValue() const { return mStringValue; }
    void setStringValue(const std::string& stringValue) { mStringValue = stringValue; }
    uint32_t getTargetChoice() const { return mTargetChoice; }
    void setTargetChoice(uint32_t targetChoice) { mTargetChoice = targetChoice; }

private:
    // The first entry of the node key map; null for an empty map.
    const ValueData* firstValue() const;
    int32_t firstKey() const;
    bool evaluateJob(int32_t job, const ValueData& value, ValueData& result, EvaluationEnvironment* environment);
    // The element whose id the value evaluates to; the id is 0 when the value
    // gives no integer.
    PlayElement* elementOfValue(const ValueData& value, EvaluationEnvironment* environment, int32_t& elementID);
    // The number jobs: the resolved value is stored when it is an integer;
    // false, changing nothing, otherwise.
    bool storeResolvedInteger(int32_t job, const ValueData& value, EvaluationEnvironment* environment);
    bool testedFlag(int32_t job, EvaluationEnvironment* environment) const;
    void clearTarget(int32_t playArea, EvaluationEnvironment* environment);
    // The flag jobs; false when the target was gotten already.
    bool setFlag(int32_t job, const ValueData& value, EvaluationEnvironment* environment);
    bool addCarriedCardsToCustomList(EvaluationEnvironment* environment);
    bool addBuiltCardToCustomList(EvaluationEnvironment* environment);
    Card* targetByCode(int32_t code, EvaluationEnvironment* environment);
    Card* chooseCandidate(const CardList& candidates, EvaluationEnvironment* environment);
    bool buildTargetForQuery(CardList& targets, const CardList& offered, EvaluationEnvironment* environment);

    int32_t mTargetPlayArea = 0;
    std::string mStringValue;
    uint32_t mTargetChoice = 0;
};
