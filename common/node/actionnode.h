#pragma once

#include "common/node/expressiontreenode.h"

#include <cstdint>
#include <memory>
#include <string>

class Action;
class Card;
class Message;
class PlayElement;

// The bridge from a card's rule tree to game effects. Evaluating the node
// picks a card, pile or player as the environment's current target (its node
// target) and turns every entry of its node key map, in key order, into
// command objects that the environment files as costs or effects. Some node
// targets build one flow command (a multi-action, a choice dialog, a reveal,
// a phase push) from named parameters of the key map instead. The target is
// changed only while a handler runs and is restored when it returns.
class ActionNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 44;
    // The node key of the phase that a phase push pushes.
    static constexpr int32_t kPhaseKey = 34;

    // The keys of the node key map that buildCommandObject turns into
    // commands; in the pile handlers 7 and 8 apply to the pile, and 21
    // shuffles a draw deck.
    enum Keyword : int32_t {
        kDummyEventKeyword = 1,
        kInstallActionKeyword = 2,
        kUninstallActionKeyword = 3,
        kDiscardKeyword = 4,
        kAddKeywordKeyword = 5,
        kRemoveKeywordKeyword = 6,
        kAddSuppressEffectKeyword = 7,
        kRemoveSuppressEffectKeyword = 8,
        kValidActionFilterKeyword = 9,
        kAttachKeyword = 10,
        kCancelAllKeyword = 11,
        kCancelEventKeyword = 12,
        kAddAttrModFilterKeyword = 13,
        kRemoveAttrModFilterKeyword = 14,
        kAddGameTextKeyword = 15,
        kRemoveGameTextKeyword = 16,
        kModifyAttributeKeyword = 17,
        kCloneKeyword = 18,
        kSuppressGameTextKeyword = 19,
        kSetPropertyKeyword = 20,
        kShuffleKeyword = 21,
        kIntroduceCardKeyword = 73,
        kAddTokenKeyword = 74,
        kRemoveTokenKeyword = 75,
        kReadyCardKeyword = 77,
        kUnreadyCardKeyword = 78,
        kPauseDisplayKeyword = 82,
    };

    ActionNode();
    ~ActionNode() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ActionNode"; }

    // Runs the handler of the node target; an unknown target is false. With
    // the force flag set the environment's force flag is set first.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override;
    // An action node narrows nothing.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override;

    // The element the node-target code designates; the game layer adds its
    // own codes.
    virtual PlayElement* getNodeTarget(int32_t code, EvaluationEnvironment* environment);
    // Adds the commands of one keyword to the environment: acting on the
    // environment's target with useTarget, else on the origin card. An
    // unknown keyword builds nothing; the answer is always true.
    virtual bool buildCommandObject(int32_t key, ValueData& value, EvaluationEnvironment* environment,
                                    bool useTarget);

    // One handler per node-target code.
    virtual bool handleThis(EvaluationEnvironment* environment);
    virtual bool handleTarget1(EvaluationEnvironment* environment);
    virtual bool handleTarget2(EvaluationEnvironment* environment);
    virtual bool handleLastPlayedCard(EvaluationEnvironment* environment);
    virtual bool handleOwner(EvaluationEnvironment* environment);
    virtual bool handleMultiAction(EvaluationEnvironment* environment);
    virtual bool handleGetTarget(EvaluationEnvironment* environment);
    virtual bool handleDrawDeck(EvaluationEnvironment* environment);
    virtual bool handleTurnProperties(EvaluationEnvironment* environment);
    virtual bool handleReveal(EvaluationEnvironment* environment);
    virtual bool handleChainedAction(EvaluationEnvironment* environment);
    virtual bool handleDiscardPile(EvaluationEnvironment* environment);
    virtual bool handleHand(EvaluationEnvironment* environment);
    virtual bool handleCustomDialog(EvaluationEnvironment* environment);
    virtual bool handleLastOwner(EvaluationEnvironment* environment);
    virtual bool handleOppDrawDeck(EvaluationEnvironment* environment);
    virtual bool handleTargetOwner(EvaluationEnvironment* environment);
    virtual bool handleAlternatePlayers(EvaluationEnvironment* environment);
    virtual bool handlePickList(EvaluationEnvironment* environment);
    virtual bool handleDynamicCard(EvaluationEnvironment* environment);
    virtual bool handlePushPhase(EvaluationEnvironment* environment);
    virtual bool handleTarget3(EvaluationEnvironment* environment);
    virtual bool handleTarget4(EvaluationEnvironment* environment);
    virtual bool handleActivePlayer(EvaluationEnvironment* environment);
    virtual bool handleEventNodeTarget(EvaluationEnvironment* environment);
    virtual bool handleOriginObj(EvaluationEnvironment* environment);

    int32_t getNodeTargetCode() const { return mNodeTarget; }
    void setNodeTarget(int32_t nodeTarget) { mNodeTarget = nodeTarget; }
    void setInstallActionEvent(int32_t eventID) { mInstallActionEvent = eventID; }
    void setInstallActionPhase(int32_t phaseID) { mInstallActionPhase = phaseID; }
    // The node owns the action from then on.
    void setInstallAction(Action* action);
    Action* getInstallAction() const { return mInstallAction.get(); }
    // Creates the text on first use.
    void setPreventByText(int32_t messageID);
    const Message* getPreventByText() const { return mPreventByText.get(); }
    bool getForce() const { return mForce; }
    void setForce(bool force) { mForce = force; }
    int32_t getPropertyKey() const { return mPropertyKey; }
    void setPropertyKey(int32_t propertyKey) { mPropertyKey = propertyKey; }
    // Installs the node's action on the card for the node's event and phase.
    void installOn(Card* card);

protected:
    // Builds every entry of the key map in order, acting on the target with
    // useTarget; the answer of the last entry, false for an empty map.
    bool buildEntries(EvaluationEnvironment* environment, bool useTarget);
    // The same with the target set to the element for the while.
    bool buildEntriesOn(PlayElement* target, EvaluationEnvironment* environment);
    // The first entry (in key order) that applies to a pile: keyword 7 or 8.
    IntValueMap::iterator findPileEntry();
    // Builds that one entry with the pile as the target for the while.
    bool buildPileEntry(IntValueMap::iterator entry, PlayElement* pile, EvaluationEnvironment* environment);
    // The parameter under the key, still the node's; a missing one fails the
    // assertion with the text.
    ValueData* requireParameter(int32_t key, const char* expressionText, int line);

private:
    bool buildDummyEvent(ValueData& value, EvaluationEnvironment* environment);
    bool buildAttrModFilter(const ValueData* value, EvaluationEnvironment* environment);
    template <class TokenCommandClass>
    bool buildTokens(const ValueData& value, EvaluationEnvironment* environment, bool useTarget);
    bool dispatch(EvaluationEnvironment* environment);

    int32_t mNodeTarget = 0;
    int32_t mInstallActionEvent = 0;
    int32_t mInstallActionPhase = 0;
    std::unique_ptr<Action> mInstallAction;
    std::unique_ptr<Message> mPreventByText;
    bool mForce = false;
    int32_t mPropertyKey = 0;
};
