#pragma once

#include "common/messages/message.h"
#include "common/node/querynode.h"

#include <cstdint>
#include <memory>

class Card;
class PlayElement;

// Matches the card or cards that a play-area code names against the query
// (evaluate: the number of matches, or a boolean when inverted), and narrows
// the candidates of a target choice to those that may become target 1 or
// target 2 (getValidTargets). The properties apply in key order; a modifier
// key sets up a relation between the candidates and the targets, their
// holders or the cards they hold instead.
class TargetQueryNode : public QueryNode
{
public:
    static constexpr int32_t kClassID = 75;

    // The relations of the modifier key.
    enum ModifierKey : int32_t {
        kNoModifierKey = 0,
        kSameAsTarget1Key = 47,
        kSameAsTarget2Key = 48,
        kTargetOwnerKey = 62,
        kTargetPossessionsKey = 64,
        kOwnerKey = 71,
        kPlayerCardsKey = 72,
    };

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "TargetQueryNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // Appends every player's holder card in seat order; the candidates are
    // not read.
    virtual bool getValidPlayerCards(const CardList& candidates, CardList& cards, EvaluationEnvironment* environment);
    // The target, asked of the environment with the prompt when the node has
    // one; null when there is none or it is no card.
    virtual Card* getTarget1Card(EvaluationEnvironment* environment);
    virtual Card* getTarget2Card(EvaluationEnvironment* environment);
    // Tests one card; a match, or the card the relation designates, is
    // appended to the matches.
    virtual bool checkTarget(Card* card, CardList& matches, EvaluationEnvironment* environment);

    int32_t getPile() const { return mPile; }
    void setPile(int32_t pile) { mPile = pile; }
    bool isNot() const { return mNot; }
    void setNot(bool inverted) { mNot = inverted; }
    int32_t getModifierKey() const { return mModifierKey; }
    void setModifierKey(int32_t modifierKey) { mModifierKey = modifierKey; }
    // The alternate container, a rule whose valid targets replace the
    // matching; null when there is none. The node keeps a copy of the value,
    // which shares a rule without owning it.
    const ValueData* getAltPlayArea() const { return mAltPlayArea.get(); }
    void setAltPlayArea(const ValueData& value) { mAltPlayArea = std::make_unique<ValueData>(value); }
    // The prompts of the two target choices, by message id.
    const Message* getTarget1Text() const { return mTarget1Text.get(); }
    const Message* getTarget2Text() const { return mTarget2Text.get(); }
    void setTarget1Text(int32_t messageID);
    void setTarget2Text(int32_t messageID);

protected:
    // The game layer's extensions. The word before "Target Query Node" and
    // "TargetQueryNode" in the trace.
    virtual const char* tracePrefix() const { return ""; }
    // The card of a pile the game layer answers itself, its trace lines
    // written; false leaves the pile to this class. Asked before the pile is
    // looked at here: narrowing asks with narrowing set, evaluation without.
    virtual bool findExtraPileCard(bool narrowing, Card*& card, EvaluationEnvironment* environment);
    // A query on the origin card without one: an assertion.
    virtual void originCardMissing(EvaluationEnvironment* environment);
    // Whether the first criterion, looking for the search value, asks for the
    // last event card, which then stands for the criterion's matches.
    virtual bool asksForLastEventCard(const ValueData& searchValue, EvaluationEnvironment* environment);

    int32_t firstKey() const { return mPropKeyValueMap.begin()->first; }

private:
    // How a branch of the narrowing ends: at once, either way, or with the
    // remaining properties.
    enum class Narrowing { kValid, kInvalid, kFilterFurther };
    struct Candidates;

    void ensureFirstProperty();
    const ValueData& firstValue() const { return *mPropKeyValueMap.begin()->second; }

    // Targets and the test of one card.
    Card* targetCardOf(PlayElement* element, const char* where, EvaluationEnvironment* environment) const;
    static bool hasPromptText(const std::unique_ptr<Message>& prompt);
    bool checkSameAsTarget2(Card* card, CardList& matches, EvaluationEnvironment* environment);
    bool checkSameAsTarget1(Card* card, CardList& matches, EvaluationEnvironment* environment);
    bool isPlayable(Card* card, EvaluationEnvironment* environment) const;

    // Evaluation: false when the card the pile names is missing, which ends
    // the evaluation.
    bool collectPileMatches(CardList& matches, EvaluationEnvironment* environment);
    bool checkEach(const CardList& cards, CardList& matches, EvaluationEnvironment* environment);
    // The draw-deck piles answer a suppress-effect query of the acting
    // player's pile at once; false when the query is none.
    bool answersSuppressEffect(bool& outcome, ValueData& result, EvaluationEnvironment* environment);

    // Narrowing, by pile.
    Narrowing narrowByPile(Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    Narrowing narrowTarget1(Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    Narrowing narrowTarget2(Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    Narrowing narrowHeldCards(const Candidates& lists, CardList& targets, const char* pileLabel,
                              EvaluationEnvironment* environment);
    Narrowing narrowByFirstProperty(const Candidates& lists, CardList& targets, const char* pileLabel,
                                    EvaluationEnvironment* environment, bool lastEventShortCut = false);
    // The card a pile names, with what it holds when asked, by the first
    // property; none when the card is missing.
    Narrowing narrowPileCard(Card* card, const Candidates& lists, CardList& targets, bool withHeld,
                             EvaluationEnvironment* environment);
    Narrowing narrowOtherPile(const Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    Narrowing narrowNotOwner(const CardList& candidates, CardList& targets, EvaluationEnvironment* environment);
    Narrowing keepCandidates(const CardList& candidates, CardList& targets, const char* text,
                             EvaluationEnvironment* environment);
    // Relations 62 and 64: false when no candidate is valid.
    bool matchOwners(const CardList& candidates, CardList& targets, EvaluationEnvironment* environment);
    bool matchPossessions(const Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    Narrowing finishOwnerRelation(bool matched, const Candidates& lists, CardList& targets, bool forTarget2,
                                  EvaluationEnvironment* environment);
    void matchChosenTarget2(CardList& targets, EvaluationEnvironment* environment);
    void matchChosenTarget1(CardList& targets, EvaluationEnvironment* environment);
    // Keeps the targets as the environment's target-2 card list; while
    // preconditions are tested the untouched candidates are handed back.
    void storeTarget2List(const Candidates& lists, CardList& targets, EvaluationEnvironment* environment);
    bool passesEveryProperty(Card* card, EvaluationEnvironment* environment) const;
    void keepComplement(const CardList& complementBase, CardList& targets, EvaluationEnvironment* environment) const;
    static bool needsTarget1(EvaluationEnvironment* environment);
    static bool needsTarget2(EvaluationEnvironment* environment);

    int32_t mPile = 0;
    std::unique_ptr<ValueData> mAltPlayArea;
    std::unique_ptr<Message> mTarget1Text;
    std::unique_ptr<Message> mTarget2Text;
    bool mNot = false;
    int32_t mModifierKey = kNoModifierKey;
};
