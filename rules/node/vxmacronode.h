#pragma once

#include "common/node/macronode.h"

#include <cstdint>
#include <optional>

class VXCard;
#include <string>

// Answers one of the game's numbered conditions on the card a query tests.
// Its stream is the engine node's, under this class's id and version.
class VXMacroNode : public MacroNode
{
public:
    static constexpr int32_t kClassID = 20050;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXMacroNode"; }

    // The game's macros about the query iterator; any other number is the
    // engine's. Macros 0 and 20000 are false and leave the result alone.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // Matches every target: the list is left as it is.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;
    // Code 20063 is the origin card's location; the engine's otherwise.
    Card* getTarget(int32_t code, EvaluationEnvironment* environment) override;

    // How a macro answers: the boolean of the match, the integer 1 for a
    // match, or no change to the result.
    enum class Answer { kBoolean, kOne, kUntouched };

private:
    struct Outcome
    {
        bool match = false;
        Answer answer = Answer::kBoolean;
    };
    // False for a macro number the game leaves to the engine.
    bool answerMacro(Outcome& outcome, VXCard* query, EvaluationEnvironment* environment);
    // The card named by node key 47 (null when no card has that code), or
    // nothing once the key's own fault is traced: missing, or not an integer
    // (traced with notInteger, or the result left alone when that is null).
    std::optional<VXCard*> secondCard(const char* missingKey, const char* notInteger, Outcome& outcome,
                                      EvaluationEnvironment* environment);
    bool sameOrAdjacentLocation(bool adjacent, bool reversed, VXCard* card, const char* cardLabel, VXCard* query,
                                EvaluationEnvironment* environment);
    bool controllerRelation(int32_t macro, VXCard* query, EvaluationEnvironment* environment);
    bool keywordPermission(int32_t macro, VXCard* query, EvaluationEnvironment* environment);
    Outcome rankPlayersAt(int32_t macro, VXCard* query, EvaluationEnvironment* environment);
    bool hasFewestPlanets(VXCard* query, EvaluationEnvironment* environment);
    bool hasLocalPresence(VXCard* query, EvaluationEnvironment* environment);
};
