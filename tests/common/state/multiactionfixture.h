#pragma once

#include "common/game/card.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/all/componentfactory.h"
#include "common/node/expressiontreenode.h"
#include "common/state/gettargetstate.h"
#include "common/state/playstatefixture.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Where the commands that the rule trees build note what they do.
inline Journal* gMultiActionJournal = nullptr;

inline int32_t elementIDOf(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

// What an effect does besides noting itself.
enum MultiActionEffectKind : int32_t {
    kPlainEffect = 0,
    // Raises the turn's end-multi-action flag.
    kEndingEffect = 1,
    // Cancels the running response state with strategy 2.
    kCancellingEffect = 2,
};

// The effect on the environment's target: notes "effect <target id>"; when
// given an element id, its preconditions fail for that target.
class MultiActionEffectCommand : public JournalCommand
{
public:
    MultiActionEffectCommand(EvaluationEnvironment* environment, int32_t kind, std::optional<int32_t> failingID)
        : JournalCommand(environment, *gMultiActionJournal,
                         "effect " + std::to_string(elementIDOf(environment->getTarget()))),
          mTargetID(elementIDOf(environment->getTarget())), mKind(kind), mFailingID(failingID)
    {
    }

    bool checkPreconditions(EvaluationEnvironment* environment) override
    {
        return mFailingID ? mTargetID != *mFailingID : JournalCommand::checkPreconditions(environment);
    }
    bool doCommand(CommandResult& result) override
    {
        GameTurn* turn = getGame()->getCurrentTurn();
        if (mKind == kEndingEffect)
            turn->setEndMultiAction(true);
        if (mKind == kCancellingEffect)
            turn->getCurrentStateMachine()->getCurrentState()->setCancelStrategy(2);
        return JournalCommand::doCommand(result);
    }

private:
    int32_t mTargetID;
    int32_t mKind;
    std::optional<int32_t> mFailingID;
};

// Custom commands: one effect on the target of the kind node value 1 names;
// node value 2, when set, names the target whose effect cannot be done.
template <int32_t ClassID>
class MultiActionEffectNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = ClassID;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MultiActionEffectNode"; }
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const ValueData* failing = getNodeValue(2);
        environment->addCommandObject(new MultiActionEffectCommand(
            environment, getNodeValue(1)->getValueAsInteger(),
            failing ? std::optional<int32_t>(failing->getValueAsInteger()) : std::nullopt));
        result.setBoolean(true);
        return true;
    }
};

// Targets: the candidates owned by the player node value 1 names.
template <int32_t ClassID>
class MultiActionOwnerNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = ClassID;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MultiActionOwnerNode"; }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        const int32_t ownerID = getNodeValue(1)->getValueAsInteger();
        std::erase_if(targets, [ownerID](Card* card) { return card->getPlayerID() != ownerID; });
        return true;
    }
};

// The card play a multi-action belongs to: it answers the played card, notes
// the dialogs shown to it and stays when uncovered.
class CardPlayRequester : public StateMachineState
{
public:
    CardPlayRequester(StateMachine* machine, int32_t cardID) : StateMachineState(machine), mCardID(cardID) {}

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    int32_t getCurrentActionCardID() override { return mCardID; }
    void refreshPhaseDialog() override {}
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
        mDialogs.push_back(dialogText + " [" + button1 + "|" + button2 + "] " + waitText);
    }

    int32_t mCardID;
    std::vector<std::string> mDialogs;
};

// Player 1 plays a card whose effect repeats over the revealed cards, on
// player 1's client. The requester stands for the card play; the node class
// ids are the test's own, each test registering its nodes apart.
template <typename Requester, int32_t EffectClassID, int32_t OwnerClassID>
class MultiActionFixture : public PlayStateTest
{
protected:
    using EffectNode = MultiActionEffectNode<EffectClassID>;
    using OwnerNode = MultiActionOwnerNode<OwnerClassID>;

    void SetUp() override
    {
        PlayStateTest::SetUp();
        ComponentFactory::registerPersistentClass<EffectNode>();
        ComponentFactory::registerPersistentClass<OwnerNode>();
        gMultiActionJournal = &mJournal;
        mGame.setMyPlayerID(1);
    }

    void TearDown() override { gMultiActionJournal = nullptr; }

    // Player 1's card is played with the cards revealed.
    void playCardRevealing(const CardList& cards)
    {
        mCards = cards;
        mPlayed = mGame.addCard(1);
        mRequester = new Requester(mMachine, mPlayed->getElementID());
        mMachine->pushState(mRequester);
        mRequester->getEnvironment()->setRevealedCards(mCards);
    }

    static std::unique_ptr<ValueData> ownedBy(int32_t playerID)
    {
        OwnerNode node;
        node.setNodeValue(1, integerValue(playerID));
        return treeValueOf(node);
    }

    static std::unique_ptr<ValueData> effectsOfKind(int32_t kind, std::optional<int32_t> failingID = std::nullopt)
    {
        EffectNode node;
        node.setNodeValue(1, integerValue(kind));
        if (failingID)
            node.setNodeValue(2, integerValue(*failingID));
        return treeValueOf(node);
    }

    GetTargetState* choice() const { return dynamic_cast<GetTargetState*>(mMachine->getCurrentState()); }

    // The effects done so far, in order.
    std::vector<std::string> effectsDone() const
    {
        std::vector<std::string> done;
        for (const std::string& entry : mJournal) {
            if (entry.rfind("do ", 0) == 0)
                done.push_back(entry.substr(3));
        }
        return done;
    }

    std::string effectOn(size_t card) const { return "effect " + std::to_string(mCards[card]->getElementID()); }

    // The element ids of the selections queued for the seat.
    IntegerList selectionsSentTo(int32_t playerID)
    {
        IntegerList selections;
        while (GameCommand* sent = mGame.popOutgoingCommand(playerID)) {
            std::unique_ptr<GameCommand> owned(sent);
            if (auto* selection = dynamic_cast<GameCommand_CardSelected*>(sent))
                selections.push_back(selection->getSelectedCardID());
        }
        return selections;
    }

    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    CardList mCards;
    Card* mPlayed = nullptr;
    Requester* mRequester = nullptr;
    std::unique_ptr<ValueData> mEffects;
};
