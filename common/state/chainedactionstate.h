#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ReturnValueMap;

// Runs a chain of further actions that one effect sets off: a list of rule
// fragments, each evaluated in the state's environment as an effect, whose
// commands run in a response-handling state before the next fragment is
// evaluated. What a run produced (a chosen target, revealed cards, chosen
// numbers, random targets, counts of cards drawn or discarded) is copied
// into the environment first, so that a later fragment can use what an
// earlier one chose. The chain ends after the last fragment, after a
// fragment that fails to evaluate, after a run that chose no target and
// after a run that ended the multi-action; it then closes the reveals it
// opened, hands the dynamic card and the chosen numbers to the state below
// and pops itself.
class ChainedActionState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 256;
    // The display actions that close a reveal the chain kept open.
    static constexpr int32_t kCloseRevealDisplayAction = 108;
    static constexpr int32_t kRevealWithoutTargetDisplayAction = 118;

    enum Step : int32_t {
        kInitialChainedActionState = 1,
        kGetActionChainedActionState = 2,
        kFinishChainedActionState = 3,
        kDoEffectChainedActionState = 4,
        kReturnFromHandleResponseState = 5,
    };

    ChainedActionState();
    explicit ChainedActionState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // A stream of version 1 has no copy of the whole list.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ChainedActionState"; }

    bool enterState() override;
    bool updateState() override;
    bool restoreState() override { return updateState(); }
    bool leaveState() override;

    int32_t getStep() const { return mState; }
    const ValueDataList& getValueDataList() const { return mValueDataList; }
    // The index of the fragment to evaluate next; the list's size at the end.
    size_t getListPosition() const { return mListIter; }
    const IntegerList& getRevealedCards() const { return mRevealedCards; }
    int32_t getSelectedCardID() const { return mSelectedCardID; }
    bool isTargetGotten() const { return mTargetGotten; }
    const IntegerList& getRevealIDList() const { return mRevealIDList; }
    const ValueData& getValueDataHolder() const { return mValueDataHolder; }

private:
    void takeParameters();
    bool evaluateNextAction();
    bool runEffects();
    bool finishChain();
    // Copies what the last run produced into the environment; false when
    // it left no map.
    bool checkReturnValue();
    void dropLeftoverMaps();
    // False when the run chose no target, which ends the chain.
    bool takeTarget(const ReturnValueMap* rvm);
    void takeCustomCardList(const ReturnValueMap* rvm);
    void takeNumbers(const ReturnValueMap* rvm);
    void takeRevealedCards(const ReturnValueMap* rvm);
    void takeRandomTargets(const ReturnValueMap* rvm);
    // Sets the target-gotten flag here and in the environment when the
    // environment holds revealed cards.
    void markTargetGottenWhenRevealed();
    void markTargetGotten();
    void selectOwnerOfPlayerCard(int32_t elementID);
    void sendCloseReveal(bool targetGotten);

    int32_t mState = 0;
    ValueDataList mValueDataList;
    size_t mListIter = 0;
    IntegerList mRevealedCards;
    int32_t mSelectedCardID = 0;
    bool mTargetGotten = false;
    IntegerList mRevealIDList;
    ValueData mValueDataHolder;
    // The depth of the return-value stack with the map pushed for the
    // current run on top; 0 when unknown. Not archived.
    size_t mOwnMapDepth = 0;
};
