/*
 * Drives a MultiActionState on a state machine and checks what its repetitions offer, run, send
 * and hand down. The tests put a parameter map on the machine's map stack and push the state over
 * the requester; choices are then fed to the state on top, and takeResults pops the maps left
 * behind. Effects leave entries in a shared journal, which the until query counts and which keeps
 * its content until a test clears it. The archive tests instead build byte streams by hand, read a
 * state from them and check its fields or the bytes it writes back.
 */
#include "common/all/componentfactory.h"
#include "common/game/card.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_finishmultiaction.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/multiactionfixture.h"
#include "common/state/multiactionstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The until query: true once as many effects as node value 1 says were done.
class MultiActionUntilNode : public ExpressionTreeNode
{
public:
    // SetUp registers this class next to the cost node, so the two ids must differ.
    static constexpr int32_t kClassID = 19963;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MultiActionUntilNode"; }
    // Counts journal entries, not repetitions, so entries left by an earlier run count too. With
    // node value 1 at 2 the answer is false until the second effect is done; at 0 it is true from
    // the start.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // A backward search from position 0 can match at index 0 alone, which makes this a prefix
        // test: an entry with the text further on is not counted.
        const auto done = std::count_if(gMultiActionJournal->begin(), gMultiActionJournal->end(),
                                        [](const std::string& entry) { return entry.rfind("do ", 0) == 0; });
        const bool over = done >= getNodeValue(1)->getValueAsInteger();
        result.setBoolean(over);
        return over;
    }
};

// Custom commands that file, when costs are evaluated, a cost command before
// their effect command, and file the cards node values 1 and 2 name as a cost
// card and under the custom card list.
class MultiActionCostNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19964;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "MultiActionCostNode"; }
    // Files two commands during cost evaluation and one otherwise, so the journal shows which way
    // the multi-action evaluated its commands: "cost" and "effect", or "effect" alone.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const int32_t evaluating = environment->getCurrentEvaluationState();
        if (evaluating == kEvaluatingCosts)
            environment->addCommandObject(new JournalCommand(environment, *gMultiActionJournal, "cost"));
        // The effect command is filed under the effects state even while costs are evaluated. The
        // former state is put back afterwards, because the environment is the caller's and stays
        // in use after this node.
        environment->setCurrentEvaluationState(kEvaluatingEffects);
        environment->addCommandObject(new JournalCommand(environment, *gMultiActionJournal, "effect"));
        environment->setCurrentEvaluationState(evaluating);
        Game* game = environment->getGame();
        // The cast turns an element that is no card into a null pointer, so the test has to pass
        // the ids of real cards.
        environment->addCostCard(dynamic_cast<Card*>(game->getPlayElement(getNodeValue(1)->getValueAsInteger())));
        environment->addCustomCard(dynamic_cast<Card*>(game->getPlayElement(getNodeValue(2)->getValueAsInteger())));
        result.setBoolean(true);
        return true;
    }
};

// The card play a multi-action belongs to, with the acting player 1.
class MultiActionRequester : public CardPlayRequester
{
public:
    using CardPlayRequester::CardPlayRequester;

    // Agrees with the player that start puts into the map under kPlayerReturn.
    int32_t getCurrentActionPlayerID() override { return 1; }
    int32_t getCurrentActionID() override { return 0; }
};

// Player 1 plays a card whose effect repeats on player 1's client; cards A
// and B of player 1 and C of player 2 are revealed.
class MultiActionTest : public MultiActionFixture<MultiActionRequester, 19962, 19961>
{
protected:
    static constexpr int32_t kAction = 40;

    void SetUp() override
    {
        // The fixture's own set-up goes first, since the lines below work with its game.
        MultiActionFixture::SetUp();
        ComponentFactory::registerPersistentClass<MultiActionUntilNode>();
        ComponentFactory::registerPersistentClass<MultiActionCostNode>();
        // The order fixes the indexes the tests use: mCards[0] and mCards[1] are player 1's A and
        // B, mCards[2] is player 2's C.
        playCardRevealing({mGame.addCard(1), mGame.addCard(1), mGame.addCard(2)});
        mOwnCards = ownedBy(1);
        // With 0 as the failing id none of the three cards is refused.
        mEffects = effects(0, false);
    }

    // Effects that cannot be done on the element id given.
    static std::unique_ptr<ValueData> effects(int32_t failingID, bool endsMultiAction)
    {
        return effectsOfKind(endsMultiAction ? kEndingEffect : kPlainEffect, failingID);
    }

    static std::unique_ptr<ValueData> until(int32_t effectsDone)
    {
        MultiActionUntilNode node;
        node.setNodeValue(1, integerValue(effectsDone));
        return treeValueOf(node);
    }

    // Pushes the multi-action over the map of the running command's results,
    // as the response state that runs the command keeps it.
    // A restored map owns its trees alone.
    void start(int32_t commandType, const ValueData& numActions, const ValueData& targets, const std::string& text,
               const ValueData* customCommands = nullptr, bool untilMode = false, bool restoredMap = false,
               bool costs = false)
    {
        // This empty map lies below the parameters for the whole run. takeResults pops it last and
        // expects to find it.
        mMachine->pushReturnValueMap(new ReturnValueMap);
        auto map = std::make_unique<ReturnValueMap>();
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, mPlayed->getElementID());
        map->setIntegerValue(kActionReturn, kAction);
        // The key is left out, not set to false, when the mode is off; the cost key below is
        // treated the same way.
        if (untilMode)
            map->setBooleanValue(kUntilReturn, true);
        // In until mode this value is the tree of the query, otherwise a count. The flag above
        // tells the state which of the two it has been given.
        map->setValue(kMultiActionNumReturn, numActions);
        map->setIntegerValue(kMultiActionCommandObjectReturn, commandType);
        // A test without commands of its own gets mEffects, which must therefore still exist when
        // start is called.
        map->setValue(kMultiActionCustomCommandObjectReturn, customCommands ? *customCommands : *mEffects);
        map->setValue(kMultiActionTargetsReturn, targets);
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue(text));
        if (costs)
            map->setBooleanValue(kIsCostReturn, true);
        // The assignment destroys the map built above, so the state works from the restored copy
        // alone.
        if (restoredMap)
            map = restoredCopy(*map);
        // The map must be on the stack before the state is pushed, because the state finds its
        // parameters there. With release the map passes to the machine.
        mMachine->pushReturnValueMap(map.release());
        mMachine->pushState(new MultiActionState(mMachine));
    }

    // The results the ended multi-action handed down; the running command's
    // map below them goes too.
    std::unique_ptr<ReturnValueMap> takeResults()
    {
        // The requester is current again only when both the choice and the multi-action are gone.
        // The maps then come off in reverse order: the results first, then the empty map that
        // start pushed at the beginning.
        EXPECT_EQ(mMachine->getCurrentState(), mRequester);
        std::unique_ptr<ReturnValueMap> results(mMachine->popReturnValueMap());
        std::unique_ptr<ReturnValueMap> running(mMachine->popReturnValueMap());
        EXPECT_NE(running, nullptr);
        return results;
    }

    MultiActionState* multiAction() const
    {
        // The choice lies directly on the multi-action, which is therefore its previous state.
        // While no choice is open the answer is null, even if a multi-action should be on the
        // stack.
        GetTargetState* current = choice();
        return current ? dynamic_cast<MultiActionState*>(current->getPreviousState()) : nullptr;
    }

    // The query for player 1's cards, passed as targets where a test needs no others; it yields A
    // and B but not C.
    std::unique_ptr<ValueData> mOwnCards;
};

} // namespace

// B is chosen before A, so that the order of the effects differs from the order of the candidates
// and must come from the choices.
TEST_F(MultiActionTest, EachRepetitionRunsTheCustomCommandsOnTheChosenTarget)
{
    // Made before start, so that it knows the stacks without the maps and states of the
    // multi-action.
    StackBalance balance(*mMachine);
    // The values 3 and 5 are followed from the requester's environment through the text, where
    // they show as "3/5", into the results at the end.
    mRequester->getEnvironment()->setCustomNumber(3);
    mRequester->getEnvironment()->setCustomNumber2(5);
    start(MultiActionState::kCustomCommandType, integerValue(2), *mOwnCards,
          "%d more, #numselectedkey# done, #customnumberkey#/#customnumber2key#, 100%% %s #title#");
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[0], mCards[1]}));
    const std::string waitText = "Waiting for " + mGame.getPlayer(1)->getName() + " to complete the action.";
    EXPECT_EQ(mRequester->mDialogs,
              std::vector<std::string>{"2 more, 0 done, 3/5, 100% %s a card [done|0] " + waitText});

    // One selection runs the effect and opens the next choice before it returns, which is why the
    // dialog has already gone from "2 more, 0 done" to "1 more, 1 done" below.
    ASSERT_TRUE(choice()->cardSelected(1, mCards[1]->getElementID()));
    EXPECT_EQ(effectsDone(), std::vector<std::string>{effectOn(1)});
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(mRequester->mDialogs.back(), "1 more, 1 done, 3/5, 100% %s a card [done|0] " + waitText);

    ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
    EXPECT_EQ(effectsDone(), (std::vector<std::string>{effectOn(1), effectOn(0)}));
    std::unique_ptr<ReturnValueMap> results = takeResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), 2);
    // The revealed cards are handed down in full, C included, although the targets were limited to
    // player 1's cards.
    EXPECT_EQ(results->getValue(kRevealedCardsReturn)->getValueAsIntegerList(),
              (IntegerList{mCards[0]->getElementID(), mCards[1]->getElementID(), mCards[2]->getElementID()}));
    EXPECT_EQ(results->getIntegerValue(kCustomNumberReturn), 3);
    EXPECT_EQ(results->getIntegerValue(kCustomNumber2Return), 5);
    // These two keys must be absent; a key present with the value 0 would fail here.
    EXPECT_FALSE(results->hasKey(kDynamicCardReturn));
    EXPECT_FALSE(results->hasKey(kRevealIDReturn));
    // Each choice is told to the other seats.
    EXPECT_EQ(selectionsSentTo(1), (IntegerList{mCards[1]->getElementID(), mCards[0]->getElementID()}));
}

// A restored command's map owns the trees that the state copies out of it
// before the map goes.
TEST_F(MultiActionTest, TheTreesOfARestoredMapOutliveTheMap)
{
    StackBalance balance(*mMachine);
    {
        // The block ends the life of the query's tree before the first choice is made. The tree of
        // the targets is a temporary and goes with the start statement.
        const auto untilTwo = until(2);
        start(MultiActionState::kCustomCommandType, *untilTwo, *ownedBy(1), "%d more", nullptr, true, true);
    }
    // The default effects go as well, so that the state has nothing but its own copies to
    // evaluate. Two selections then make the query true, as it waits for two effects.
    mEffects.reset();
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(choice()->getValidTargetsList(), (CardList{mCards[0], mCards[1]}));
    ASSERT_TRUE(choice()->cardSelected(1, mCards[1]->getElementID()));
    ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
    EXPECT_EQ(effectsDone(), (std::vector<std::string>{effectOn(1), effectOn(0)}));
    EXPECT_NE(takeResults(), nullptr);
}

TEST_F(MultiActionTest, TheNumberTokenIsReplacedAsTextAndNothingElseIsInterpreted)
{
    // "%d" is replaced wherever it stands and "%%" shrinks to one percent sign, while other
    // sequences and a lone "%" at the end stay as they are. In "%%d" the pair is taken first, so
    // "%d" remains as plain text and the 9 does not appear.
    const struct {
        const char* text;
        int32_t number;
        const char* shown;
    } cases[] = {
        {"%d left", 3, "3 left"},
        {"%d and %d", 4, "4 and 4"},
        {"100%% sure: %d", 2, "100% sure: 2"},
        {"%s %n %x %1 %", 5, "%s %n %x %1 %"},
        {"no token", 7, "no token"},
        {"%%d", 9, "%d"},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(MultiActionState::substituteNumberToken(testCase.text, testCase.number), testCase.shown)
            << testCase.text;
}

TEST_F(MultiActionTest, NoRepetitionsEndTheStateAtOnceWithNothingDone)
{
    // Zero, a negative count and a text that is no number all mean no repetitions, and the number
    // handed down is 0 even for -3.
    const std::vector<ValueData> counts = {integerValue(0), integerValue(-3), stringValue("two")};
    for (const int32_t commandType :
         {MultiActionState::kCustomCommandType, MultiActionState::kRepeatCustomCommandType}) {
        for (const ValueData& count : counts) {
            SCOPED_TRACE(commandType);
            StackBalance balance(*mMachine);
            start(commandType, count, *mOwnCards, "%d");
            // The results are there straight after start, so the state has ended within its own
            // push, without a choice.
            std::unique_ptr<ReturnValueMap> results = takeResults();
            ASSERT_NE(results, nullptr);
            EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), 0);
        }
    }
    EXPECT_TRUE(mRequester->mDialogs.empty());
    EXPECT_TRUE(effectsDone().empty());
}

// This kind asks for no target, so its repetitions run to their end inside start. A finish command
// goes out from the authority, but not from a client or a standalone game.
TEST_F(MultiActionTest, RepeatedCustomCommandsRunWithoutChoiceOnEverySeatAndTheAuthorityTellsTheEnd)
{
    const struct {
        const char* name;
        bool serverMode;
        bool standalone;
        bool endedByRule;
        size_t runs;
        bool finishSent;
        int32_t handedBack;
    } cases[] = {
        {"client", false, false, false, 3, false, 3},
        {"authority", true, false, false, 3, true, 3},
        {"standalone game", true, true, false, 3, false, 3},
        // The repetitions the rule took away count as done.
        {"ended by a rule", false, false, true, 1, false, 3},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The journal and the two mode flags outlast a case, so they are set anew before each run.
        mJournal.clear();
        mGame.setServerMode(testCase.serverMode);
        mGame.setStandaloneGame(testCase.standalone);
        // Each run moves the target id on by one: three runs take it from n to n + 3, the single
        // run of the ended case to n + 1.
        const int32_t targetIDBefore = mGame.getTargetID();
        const std::unique_ptr<ValueData> custom = effects(0, testCase.endedByRule);
        StackBalance balance(*mMachine);
        start(MultiActionState::kRepeatCustomCommandType, integerValue(3), *mOwnCards, "%d", custom.get());

        EXPECT_EQ(effectsDone(), std::vector<std::string>(testCase.runs, "effect 0"));
        EXPECT_EQ(mGame.getTargetID(), targetIDBefore + static_cast<int32_t>(testCase.runs));
        // The turn outlives the state, so its end flag must be down again by now, also in the case
        // that a rule ended.
        EXPECT_FALSE(mTurn->isEndMultiAction());
        std::unique_ptr<ReturnValueMap> results = takeResults();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), testCase.handedBack);
        EXPECT_TRUE(mRequester->mDialogs.empty());

        // Player 1 is the one acting and gets no command; a finish command is looked for at player
        // 2.
        EXPECT_EQ(mGame.popOutgoingCommand(1), nullptr);
        std::unique_ptr<GameCommand> sent(mGame.popOutgoingCommand(2));
        // Casting a null pointer gives null again, so an empty queue and a command of another kind
        // both count as no finish command.
        auto* finish = dynamic_cast<GameCommand_FinishMultiaction*>(sent.get());
        EXPECT_EQ(finish != nullptr, testCase.finishSent);
        if (finish) {
            EXPECT_EQ(finish->getPlayerID(), 1);
            // The command carries the target id reached after the last repetition, which is the
            // one the game still holds here.
            EXPECT_EQ(finish->getGetTargetStateID(), mGame.getTargetID());
        }
        // Anything still queued would otherwise be popped as a command of the next case.
        mGame.discardOutgoingCommands(0);
    }
}

// The custom commands of a cost multi-action are evaluated as costs: its cost
// commands run before its effects, and its cost cards go to the state below
// with the custom card list, which the results name.
TEST_F(MultiActionTest, ACostMultiActionBuildsItsCostsFirstAndHandsItsCardsDown)
{
    // A is named as the cost card and B as the custom card, so that a mix-up of the two lists
    // would show.
    MultiActionCostNode node;
    node.setNodeValue(1, integerValue(mCards[0]->getElementID()));
    node.setNodeValue(2, integerValue(mCards[1]->getElementID()));
    const std::unique_ptr<ValueData> custom = treeValueOf(node);
    for (const bool costs : {true, false}) {
        SCOPED_TRACE(costs ? "cost" : "effect");
        mJournal.clear();
        // The requester's environment serves both cases. Without clearing it, A from the cost run
        // would still be listed as a cost card in the effect run.
        EvaluationEnvironment* below = mRequester->getEnvironment();
        below->clearCostCards();
        below->setCustomCardList({});
        StackBalance balance(*mMachine);
        start(MultiActionState::kRepeatCustomCommandType, integerValue(1), *mOwnCards, "%d", custom.get(), false,
              false, costs);

        const std::vector<std::string> run = costs ? std::vector<std::string>{"cost", "effect"}
                                                   : std::vector<std::string>{"effect"};
        EXPECT_EQ(effectsDone(), run);
        std::unique_ptr<ReturnValueMap> results = takeResults();
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(results->hasKey(kCustomCardListReturn));
        EXPECT_EQ(results->getValue(kCustomCardListReturn)->getValueAsIntegerList(),
                  IntegerList{mCards[1]->getElementID()});
        CardList cards;
        // Both getters fill the same list. The last check holds only if getCostCards replaces the
        // content, so that B from the first call is gone and the effect run leaves the list empty.
        below->getCustomCardList(cards);
        EXPECT_EQ(cards, CardList{mCards[1]});
        below->getCostCards(cards);
        EXPECT_EQ(cards, costs ? CardList{mCards[0]} : CardList{});
    }
}

TEST_F(MultiActionTest, InUntilModeTheRepetitionsGoOnWhileTheQueryIsFalse)
{
    // The threshold 0 shows that the query is asked before the first choice: it is true at once,
    // the loop below has no pass, and the state is over when start returns.
    for (const int32_t threshold : {2, 0}) {
        SCOPED_TRACE(threshold);
        // Without this the two effects of the first pass would still be in the journal, and the
        // pass with threshold 0 would count 2 instead of 0.
        mJournal.clear();
        const std::unique_ptr<ValueData> query = until(threshold);
        StackBalance balance(*mMachine);
        start(MultiActionState::kCustomCommandType, *query, *mOwnCards, "%d", nullptr, true);
        for (int32_t repetition = 0; repetition < threshold; ++repetition) {
            ASSERT_NE(choice(), nullptr) << repetition;
            // Card A is chosen in both repetitions; a target is not used up by being chosen.
            ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
        }
        EXPECT_EQ(effectsDone().size(), static_cast<size_t>(threshold));
        std::unique_ptr<ReturnValueMap> results = takeResults();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), threshold);
    }
}

TEST_F(MultiActionTest, CandidatesWhoseCommandsCannotBeDoneAreNotOffered)
{
    {
        // The effects fail on B, so of player 1's two cards only A is left as a candidate.
        const std::unique_ptr<ValueData> custom = effects(mCards[1]->getElementID(), false);
        StackBalance balance(*mMachine);
        start(MultiActionState::kCustomCommandType, integerValue(1), *mOwnCards, "%d", custom.get());
        ASSERT_NE(choice(), nullptr);
        EXPECT_EQ(choice()->getValidTargetsList(), CardList{mCards[0]});
        // The refused selection leaves the choice open, so that A can still be taken on the next
        // line.
        EXPECT_FALSE(choice()->cardSelected(1, mCards[1]->getElementID()));
        ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
        takeResults();
    }
    // Nothing left to choose ends the multi-action normally.
    const std::unique_ptr<ValueData> opponents = ownedBy(2);
    // C is the sole target of this run and the effects fail on it, so not even the first of the
    // two repetitions has a candidate.
    const std::unique_ptr<ValueData> custom = effects(mCards[2]->getElementID(), false);
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, integerValue(2), *opponents, "%d", custom.get());
    EXPECT_TRUE(logHas("No Valid targets in mulitaction state"));
    std::unique_ptr<ReturnValueMap> results = takeResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), 0);
    // This entry is from the block above, as the journal was not cleared in between. That it
    // stands alone shows that the second run did nothing.
    EXPECT_EQ(effectsDone(), std::vector<std::string>{effectOn(0)});
}

TEST_F(MultiActionTest, EndingTheChoiceEndsTheMultiActionWithTheRepetitionsDone)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, integerValue(3), *mOwnCards, "%d");
    ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
    // Button 1 is the "done" of the dialog. One of three repetitions has run by then, so 1 is
    // handed down, not 3.
    ASSERT_TRUE(choice()->buttonPressed(1, 1));
    std::unique_ptr<ReturnValueMap> results = takeResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), 1);
}

TEST_F(MultiActionTest, OnlyTheActingPlayersButtonsAndChoicesAreTaken)
{
    StackBalance balance(*mMachine);
    start(MultiActionState::kCustomCommandType, integerValue(1), *mOwnCards, "%d");
    // The presses below go to the multi-action itself, past the choice on top of it, so that its
    // own check of the player is what answers.
    MultiActionState* state = multiAction();
    ASSERT_NE(state, nullptr);
    // Empties the log, so that the comparison below sees the two refused presses alone. They leave
    // three lines, because the variant with a string goes on into buttonPressed.
    mGame.generalLog(true);
    EXPECT_FALSE(state->buttonPressed(2, 2));
    EXPECT_FALSE(state->buttonPressedWithString(2, 2, "draw"));
    // Refused without a word beyond the traces.
    EXPECT_EQ(mGame.generalLog(true), "MultiActionState::buttonPressed\n"
                                      "MultiActionState::buttonPressedWithString\n"
                                      "MultiActionState::buttonPressed\n");
    // The acting player's button is taken, offered or not.
    EXPECT_TRUE(state->buttonPressed(1, 1));
    EXPECT_EQ(state->getButtonPressed(), 1);

    // A choice made by another player is asked for again.
    mMachine->discardTopState();
    // Takes the place of the result the discarded choice would have handed down, but with player 2
    // as the one who chose. As the choice did not end by itself, restoreState is called by hand.
    auto* stray = new ReturnValueMap;
    stray->setIntegerValue(kPlayerReturn, 2);
    stray->setIntegerValue(kTarget1Return, mCards[0]->getElementID());
    mMachine->pushReturnValueMap(stray);
    EXPECT_TRUE(state->restoreState());
    EXPECT_TRUE(logHas("Got a card selected from the wrong player ID!! got 2, wanted 1"));
    EXPECT_TRUE(effectsDone().empty());
    // The wrong player's choice has cost no repetition: the same state has opened a new choice,
    // and one selection by player 1 completes it.
    ASSERT_NE(choice(), nullptr);
    EXPECT_EQ(multiAction(), state);

    ASSERT_TRUE(choice()->cardSelected(1, mCards[0]->getElementID()));
    takeResults();
}

TEST_F(MultiActionTest, TheDrawDeckIsChosenByItsButtonOrAsTheElement)
{
    const int32_t deckID = mGame.getPlayer(1)->getPlayArea()->getDrawDeck()->getElementID();
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton);
        // The dialogs of the first pass would otherwise break the count of one below.
        mRequester->mDialogs.clear();
        StackBalance balance(*mMachine);
        start(MultiActionState::kDrawCommandType, integerValue(1), integerValue(6), "Draw %d");
        ASSERT_NE(choice(), nullptr);
        EXPECT_EQ(choice()->getHintingIDs(), IntegerList{deckID});
        ASSERT_EQ(mRequester->mDialogs.size(), 1u);
        // The first 18 characters hold the text and the two buttons; the waiting text behind them
        // is left out of the comparison.
        EXPECT_EQ(mRequester->mDialogs[0].substr(0, 18), "Draw 1 [done|draw]");
        // Button 2 is the "draw" of the dialog. Both ways must end the single repetition with the
        // same number handed down.
        ASSERT_TRUE(byButton ? choice()->buttonPressed(1, 2) : choice()->playAreaSelected(1, deckID));
        std::unique_ptr<ReturnValueMap> results = takeResults();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->getIntegerValue(kMultiActionNumReturn), 1);
        // The deck chosen as an element goes to the other seats as a selection, while the button
        // sends no selection.
        EXPECT_EQ(selectionsSentTo(1), byButton ? IntegerList{} : IntegerList{deckID});
    }
}

TEST_F(MultiActionTest, CommandsPushTheStateByItsClassID)
{
    HandleResponseState responses(mMachine);
    // The created state is not pushed on a machine, so the test owns it and deletes it.
    std::unique_ptr<StateMachineState> created(responses.getPushClass(MultiActionState::kClassID));
    ASSERT_NE(created, nullptr);
    // The number is written out, so that the test notices if the id of the class changes.
    EXPECT_EQ(created->getClassID(), 254);
    EXPECT_EQ(created->getStateName(), "MultiActionState");
}

// The multi-action's fields after its base part, in a stream of version 5:
// player 1 repeating kind 1 over element 7, two of three repetitions left,
// until mode without query, one done.
class MultiActionArchiveTest : public MultiActionTest
{
protected:
    Bytes head(int32_t version) const
    {
        MultiActionState fresh(mMachine);
        BinaryStream stream;
        // The qualified call bypasses the override of MultiActionState, so the stream gets the
        // base part without the state's own fields.
        fresh.CancellableStateMachineState::convertComponentToData(stream);
        Bytes bytes = Bytes{0x2E, 0x0F, 0x05} + bytesOf(stream);
        // Every level's header carries the stored version.
        for (size_t index = 0; index + 2 < bytes.size(); ++index) {
            // For version 5 this changes nothing; for version 3 each 2E 0F 05 becomes 2E 0F 03.
            if (bytes[index] == 0x2E && bytes[index + 1] == 0x0F && bytes[index + 2] == 0x05)
                bytes[index + 2] = static_cast<uint8_t>(version);
        }
        return bytes;
    }

    // The candidates begin with their count: {0x00} is an empty list, and a list of one starts
    // with 0x01, followed by the card's id.
    static Bytes fields(bool withUntil, const Bytes& validTargets = {0x00})
    {
        // The entries stand in the order in which they are read, with the player first. The action
        // id 40 takes two bytes, so the nine values of the first group fill ten.
        Bytes bytes = Bytes{0x01, 0x00, 0x01, 0x01, 0x00, 0x28, 0x02, 0x03, 0x02, 0x01} // player 1, command 0,
                                                                                   // kind 1, player 1, card 0,
                                                                                   // action 40, 3, 2 left, cancelable
                      + archiveBytes(integerValue(7))                               // targets
                      + Bytes{0x01, 0x00, 0x00}                                     // step 1, no selections
                      + validTargets + Bytes{0x01, 0x07, 0x02}                      // candidates, ids {7}, button 2
                      + archiveBytes(ValueData())                                   // no custom commands
                      + Bytes{0x00, 0x01, 0x04};                                    // no second target, costs, reveal 4
        // These three bytes are left out for a version 3 head, whose stream ends with the reveal
        // id.
        if (withUntil)
            bytes = bytes + Bytes{0x01, 0x01, 0x01}; // until mode, no query, 1 done
        return bytes;
    }
};

TEST_F(MultiActionArchiveTest, AStoredStateReadsBackToTheSameBytes)
{
    const Bytes bytes = head(5) + fields(true);
    bool read = false;
    Bytes rewritten;
    std::unique_ptr<MultiActionState> restored =
        readStoredState<MultiActionState>(mMachine, MultiActionState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // Equal bytes also cover the fields that the getters below do not ask for.
    EXPECT_EQ(rewritten, bytes);
    EXPECT_EQ(restored->getPlayer(), mGame.getPlayer(1));
    EXPECT_EQ(restored->getCommandType(), MultiActionState::kDrawCommandType);
    EXPECT_EQ(restored->getActionID(), 40);
    EXPECT_EQ(restored->getMaxNumActions(), 3);
    EXPECT_EQ(restored->getActionsLeft(), 2);
    EXPECT_EQ(restored->getTargets().getValueAsInteger(), 7);
    EXPECT_EQ(restored->getStep(), MultiActionState::kGetTargetMultiActionState);
    EXPECT_TRUE(restored->isCostEvaluationState());
    EXPECT_EQ(restored->getRevealID(), 4);
    EXPECT_TRUE(restored->usesUntil());
    // Until mode without a query is a valid stored state: the flag is set and the pointer null.
    EXPECT_EQ(restored->getUntilData(), nullptr);
    EXPECT_EQ(restored->getNumActionsDone(), 1);
}

TEST_F(MultiActionArchiveTest, AVersionThreeStreamHasNoUntilModeAndNoRepetitionsDone)
{
    bool read = false;
    std::unique_ptr<MultiActionState> restored =
        readStoredState<MultiActionState>(mMachine, MultiActionState::kClassID, head(3) + fields(false), read);
    ASSERT_TRUE(read);
    // The reveal id is the last entry of this stream, so finding 4 here shows that the entries
    // before it were read at their proper lengths.
    EXPECT_EQ(restored->getRevealID(), 4);
    EXPECT_FALSE(restored->usesUntil());
    EXPECT_EQ(restored->getUntilData(), nullptr);
    // Three repetitions, two left: the count of those done starts with
    // version 5, so an older stream has none.
    EXPECT_EQ(restored->getNumActionsDone(), 0);
}

TEST_F(MultiActionArchiveTest, ShortOrUnresolvableStreamsAreRefused)
{
    const Bytes bytes = head(5) + fields(true);
    bool read = true;
    // The multi-action's own fields cut short; the base part is checked
    // with the base.
    for (size_t length = head(5).size(); length < bytes.size(); ++length) {
        // The cuts run from no own bytes at all to just one byte missing. The returned state is
        // dropped at once, as the answer in read is what counts.
        readStoredState<MultiActionState>(mMachine, MultiActionState::kClassID, Bytes{bytes.begin(),
                                          bytes.begin() + static_cast<std::ptrdiff_t>(length)}, read);
        EXPECT_FALSE(read) << "cut at " << length;
    }
    Bytes unknownPlayer = bytes;
    // The player is the first own field and so lies directly behind the head; 9 names nobody in
    // this game.
    unknownPlayer[head(5).size()] = 0x09;
    const std::vector<Bytes> unresolvable = {
        unknownPlayer,
        head(5) + fields(true, {0x01, 0x4F, 0x70, 0x02}), // candidate 9999, no such card
    };
    for (const Bytes& stream : unresolvable) {
        readStoredState<MultiActionState>(mMachine, MultiActionState::kClassID, stream, read);
        EXPECT_FALSE(read);
    }
}
