/*
 * Runs ChainedActionState on a state machine with scripted fragments and checks their order, what
 * each one sees of earlier results, when the chain stops, how reveals are closed and how the state
 * is archived. A test fills mScript with steps, builds a value list with fragments() and starts it
 * with pushChain(). Evaluating a fragment records a snapshot and files a ChainStepCommand, which
 * may push a state by class id; ChainResponseState turns that id into a ReportState or a
 * WaitingState. Nodes and commands reach the script through the global gChainScript, so the steps
 * must be filled in before the chain is pushed.
 */
#include "common/all/componentfactory.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_chainedaction.h"
#include "common/game/card.h"
#include "common/game/revealrecord.h"
#include "common/node/expressiontreenode.h"
#include "common/state/chainedactionstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// These two ids are the agreement between ChainStepCommand, which pushes them, and
// ChainResponseState::getPushClass, which tests them before it asks its base class. An id that the
// base also handled would be hidden by the test's state.
constexpr int32_t kReportStateClass = 19962;
constexpr int32_t kWaitStateClass = 19963;

// What the environment showed a fragment when it was evaluated.
struct ChainSnapshot
{
    int32_t customNumber = 0;
    int32_t customNumber2 = 0;
    // An element id, with 0 when the environment holds no dynamic card; target and selectedPlayer
    // use 0 in the same way.
    int32_t dynamicCard = 0;
    int32_t cardsDrawn = 0;
    int32_t cardsDiscarded = 0;
    // Just the number of cards the environment returned, so an id that resolved to no card shows
    // up as a smaller count.
    size_t customCards = 0;
    int32_t target = 0;
    int32_t selectedPlayer = 0;
};

// What the fragments of a test do, by name: the map their command's state
// reports, whether the command ends the multi-action, whether its state waits.
struct ChainStep
{
    // Null means that the command pushes no state and is run itself. Any map, even an empty one,
    // makes the command push the reporting state instead.
    std::unique_ptr<ReturnValueMap> report;
    // Acted on in doCommand(), so it has no effect on a step that also has a report, because such
    // a command is not run itself.
    bool endsMultiAction = false;
    // Takes precedence over report: the command's constructor tests it first.
    bool waits = false;
};

struct ChainScript
{
    // Borrowed from the fixture, which shares one journal between the script, the machine and the
    // bottom state.
    Journal* journal = nullptr;
    // Commands and callers of report() hold references into this map. A std::map keeps them valid
    // while entries are added, but clear() ends them, so the steps are cleared between runs and
    // not during one.
    std::map<std::string, ChainStep> steps;
    // Written by name at each evaluation; a fragment evaluated again under the same name
    // overwrites its earlier snapshot.
    std::map<std::string, ChainSnapshot> seen;
};

// Set in SetUp and reset in TearDown. Nodes carry just their node values, so they have no pointer
// of their own to the script.
ChainScript* gChainScript = nullptr;

// The command of a fragment: noted in the journal; it pushes the state that
// reports the step's map, or the waiting state.
class ChainStepCommand : public JournalCommand
{
public:
    // Looking up steps[name] creates a default entry for a name that was not scripted. Such a
    // command pushes no state and leaves "do" and "delete" in the journal.
    ChainStepCommand(EvaluationEnvironment* environment, const std::string& name)
        : JournalCommand(environment, *gChainScript->journal, name), mStep(gChainScript->steps[name])
    {
        if (mStep.waits) {
            pushState(kWaitStateClass);
        } else if (mStep.report) {
            pushState(kReportStateClass);
            // The map the base class holds is freed before the pointer is replaced. The command
            // gets a copy because the script's map is owned by its step and may be read again.
            delete mReturnValueMap;
            mReturnValueMap = new ReturnValueMap(*mStep.report);
        }
    }

    bool doCommand(CommandResult& result) override
    {
        // The flag is raised while the command runs, so the chain finds it set when it looks at
        // the result and does not go on to the next fragment.
        if (mStep.endsMultiAction)
            mEnvironment.getGame()->getCurrentTurn()->setEndMultiAction(true);
        return JournalCommand::doCommand(result);
    }

private:
    const ChainStep& mStep;
};

// A fragment of a chain: notes "evaluate" with its name (value 1) and what
// the environment holds, files its command as an effect and answers true
// unless value 2 is set.
class ChainFragmentNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19961;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ChainFragmentNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // Value 1 is required: it is read without a null check, and the name is the key for both
        // the script and the snapshot.
        const std::string name = getNodeValue(1)->getValueAsString();
        gChainScript->journal->push_back("evaluate " + name);
        ChainSnapshot& seen = gChainScript->seen[name];
        // The values are copied out now because the environment changes as the chain goes on; a
        // test reads the snapshot after the whole run.
        seen.customNumber = environment->getCustomNumber();
        seen.customNumber2 = environment->getCustomNumber2();
        seen.dynamicCard = environment->getDynamicCard() ? environment->getDynamicCard()->getElementID() : 0;
        seen.cardsDrawn = environment->getCardsDrawn();
        seen.cardsDiscarded = environment->getCardsDiscarded();
        CardList customCards;
        environment->getCustomCardList(customCards);
        seen.customCards = customCards.size();
        seen.target = environment->getTarget() ? environment->getTarget()->getElementID() : 0;
        seen.selectedPlayer = environment->getSelectedPlayer() ? environment->getSelectedPlayer()->getPlayerID() : 0;
        // The command is filed before the verdict below, so a failing fragment has one too. It is
        // then deleted without being run: the journal shows "evaluate second", "delete second" and
        // no "do second".
        environment->addCommandObject(new ChainStepCommand(environment, name));
        // A node without value 2 succeeds, and so does one whose value 2 is 0.
        const ValueData* fails = getNodeValue(2);
        return !(fails && fails->getValueAsInteger() != 0);
    }
};

// Pushed for a step's command: the command's map is its result.
class ReportState : public CancellableStateMachineState
{
public:
    explicit ReportState(StateMachine* machine) : CancellableStateMachineState(machine) {}

    // Finishes while it is being entered and leaves the command's map on the return-value stack,
    // where the states below pick it up.
    bool enterState() override { return finishState(); }
};

// Pushed for a waiting step's command: takes its map and stays.
class WaitingState : public CancellableStateMachineState
{
public:
    explicit WaitingState(StateMachine* machine) : CancellableStateMachineState(machine) {}

    bool enterState() override
    {
        // Nobody below reads this map while the state waits, so it is popped and freed here.
        // Returning true without finishing keeps the state on top, and the machine stops there.
        StateMachine::deleteReturnValueMap(mMachine->popReturnValueMap());
        return true;
    }
};

class ChainResponseState : public HandleResponseState
{
public:
    explicit ChainResponseState(StateMachine* machine) : HandleResponseState(machine) {}

    // Handles the two test ids and passes the others on, so the chain itself can still be pushed
    // by a command through the base class.
    StateMachineState* getPushClass(int32_t classID) override
    {
        if (classID == kReportStateClass)
            return new ReportState(mMachine);
        if (classID == kWaitStateClass)
            return new WaitingState(mMachine);
        return HandleResponseState::getPushClass(classID);
    }
};

class ChainMachine : public ScriptedMachine
{
public:
    using ScriptedMachine::ScriptedMachine;

    // The chain obtains its response states from the machine, which makes this factory method the
    // place to slip in one that knows the test's ids.
    HandleResponseState* createHandleResponseState() override { return new ChainResponseState(this); }
};

// Player 1 runs chains of fragments on a machine whose response states know
// the test's states.
class ChainedActionTest : public PlayStateTest
{
protected:
    void SetUp() override
    {
        // The base fixture must come first: the game, turn and journal used below are its members.
        PlayStateTest::SetUp();
        ComponentFactory::registerPersistentClass<ChainFragmentNode>();
        mScript.journal = &mJournal;
        gChainScript = &mScript;
        // The fixture's machine stays with the turn's earlier machines.
        mMachine = new ChainMachine(mJournal);
        mMachine->setGame(&mGame);
        // The machine gets its game and becomes the turn's current one before a state is pushed,
        // since pushing enters the state at once.
        mTurn->setCurrentStateMachine(mMachine);
        mBottom = new BottomState(mMachine, mJournal);
        mMachine->pushState(mBottom);
        // The command in the first test is built from this environment, so the player has to be
        // set on it; pushChain() passes the player in its map instead.
        mBottom->getEnvironment()->setPlayer(mGame.getPlayer(1));
        mCards = {mGame.addCard(1), mGame.addCard(2)};
    }

    // mScript dies with the fixture, so the global pointer must not outlive the test.
    void TearDown() override { gChainScript = nullptr; }

    // The value list of fragments with the names; the trees stay with the
    // test.
    ValueData fragments(const std::vector<std::string>& names, const std::string& failing = "")
    {
        ValueData list;
        // Makes the value a list even when there are no names, which the "no fragment" case relies
        // on.
        list.ensureValueDataList();
        for (const std::string& name : names) {
            ChainFragmentNode node;
            ValueData value;
            value.setString(name);
            node.setNodeValue(1, value);
            if (name == failing) {
                value.setInteger(1);
                node.setNodeValue(2, value);
            }
            // mTrees keeps the original tree value for the whole test, while the list and the
            // chain hold copies that do not own the tree.
            mTrees.push_back(treeValueOf(node));
            list.getValueAsValueDataList().push_back(std::make_unique<ValueData>(*mTrees.back()));
        }
        return list;
    }

    // Creates the step's map on the first call and returns the same one afterwards, so several
    // calls build up a single map. Calling it at all turns the step into a reporting one.
    ReturnValueMap& report(const std::string& name)
    {
        std::unique_ptr<ReturnValueMap>& map = mScript.steps[name].report;
        if (!map)
            map = std::make_unique<ReturnValueMap>();
        return *map;
    }

    // Pushes the chain with its map for player 1.
    ChainedActionState* pushChain(const ValueData& list)
    {
        auto* parameters = new ReturnValueMap;
        parameters->setIntegerValue(kPlayerReturn, 1);
        parameters->setValue(kValueListReturn, list);
        // The chain reads its parameters as it is entered, so the map has to be on the stack
        // before the state is pushed.
        mMachine->pushReturnValueMap(parameters);
        auto* chain = new ChainedActionState(mMachine);
        // A chain whose fragments do not wait runs to its end inside this call. The returned
        // pointer is therefore of use only when a step waits and the chain stays on the stack.
        mMachine->pushState(chain);
        return chain;
    }

    // Pops the newest map and takes ownership, so ignoring the result frees the map.
    std::unique_ptr<ReturnValueMap> takeMap() { return std::unique_ptr<ReturnValueMap>(mMachine->popReturnValueMap()); }

    // The display actions that closed a reveal since the last call; the
    // others are dropped.
    std::vector<std::unique_ptr<DisplayAction>> takeRevealClosings()
    {
        std::vector<std::unique_ptr<DisplayAction>> closings;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            // Each action is taken into ownership before its type is tested, so those that are not
            // kept are freed at the end of the loop body.
            std::unique_ptr<DisplayAction> owned(action);
            if (action->getType() == ChainedActionState::kCloseRevealDisplayAction ||
                action->getType() == ChainedActionState::kRevealWithoutTargetDisplayAction)
                closings.push_back(std::move(owned));
        }
        // The pointers in the game's list now belong to closings or are already freed, so the list
        // must not keep them.
        mGame.getDisplayActions().clear();
        return closings;
    }

    bool logged(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    ChainScript mScript;
    std::vector<std::unique_ptr<ValueData>> mTrees;
    CardList mCards;
};

ValueData integerList(const IntegerList& ids)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = ids;
    return value;
}

} // namespace

TEST_F(ChainedActionTest, ACommandsChainRunsItsFragmentsInTurnAndEachSeesWhatTheRunBeforeProduced)
{
    Card* holder = mGame.getPlayer(2)->getHolderCard();
    ReturnValueMap& first = report("first");
    first.setIntegerValue(kCustomNumberReturn, 4);
    first.setIntegerValue(kCustomNumber2Return, 6);
    first.setIntegerValue(kDynamicCardReturn, mCards[1]->getElementID());
    first.setIntegerValue(kCardsDrawnReturn, 2);
    first.setIntegerValue(kDiscardReturn, 1);
    first.setValue(kCustomCardListReturn, integerList({mCards[0]->getElementID(), 999999}));
    ValueData random;
    random.ensureIntIntMap();
    // The entry's value is the element id of player 2's holder card; the second fragment sees it
    // as its target and also gets selected player 2.
    random.getValueAsIntIntMap() = {{1, holder->getElementID()}};
    first.setValue(kRandomReturn, random);
    const ValueData list = fragments({"first", "second"});
    {
        StackBalance balance(*mMachine);
        auto* command = new CommandObject_ChainedAction(&list, mBottom->getEnvironment());
        // The chain is started by its command inside a response state rather than by pushChain(),
        // so the way from the command to the pushed state is covered as well.
        HandleResponseState* responses = mMachine->createHandleResponseState();
        responses->setCommands({command});
        mMachine->pushState(responses);
        // Each state pushed here finishes as it is entered, so the whole chain has run by the time
        // pushState() returns.
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        // The chain hands the dynamic card and the custom number down, above
        // the map of the response state that ran the chain's command.
        std::unique_ptr<ReturnValueMap> handed = takeMap();
        ASSERT_NE(handed, nullptr);
        EXPECT_EQ(handed->getIntegerValue(kDynamicCardReturn), mCards[1]->getElementID());
        EXPECT_EQ(handed->getIntegerValue(kCustomNumberReturn), 4);
        EXPECT_FALSE(handed->hasKey(kMultiActionNumReturn));
        // Removes the response state's own map as well; otherwise the block would end with more
        // maps on the stack than it began with.
        takeMap();
    }
    // A command whose state reports is not run itself.
    EXPECT_EQ(mJournal, (Journal{"evaluate first", "delete first", "evaluate second", "do second", "delete second",
                                 "restore bottom 0"}));
    // Nothing ran before the first fragment, so its snapshot shows the empty values.
    const ChainSnapshot& before = mScript.seen["first"];
    EXPECT_EQ(before.customNumber, 0);
    EXPECT_EQ(before.target, 0);
    const ChainSnapshot& after = mScript.seen["second"];
    EXPECT_EQ(after.customNumber, 4);
    EXPECT_EQ(after.customNumber2, 6);
    EXPECT_EQ(after.dynamicCard, mCards[1]->getElementID());
    EXPECT_EQ(after.cardsDrawn, 2);
    EXPECT_EQ(after.cardsDiscarded, 1);
    // The id that names no card is skipped.
    EXPECT_EQ(after.customCards, 1u);
    // A random target that is a player's holder card selects that player.
    EXPECT_EQ(after.target, holder->getElementID());
    EXPECT_EQ(after.selectedPlayer, 2);
    // Selecting player 2 as a target must not change whose turn it is.
    EXPECT_EQ(mTurn->getActivePlayer(), mGame.getPlayer(1));
    EXPECT_TRUE(logged("ChainedActionState::checkReturnValue - Found customnumber Return 4"));
}

TEST_F(ChainedActionTest, TheChainEndsEarlyAfterAFailedFragmentANoTargetRunOrAnEndedMultiAction)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> fragments;
        // Runs after the steps are cleared and fills in the ones this case needs.
        std::function<void()> script;
        const char* failing;
        Journal journal;
        std::vector<const char*> lines;
    };
    const std::vector<std::string> kThree{"first", "second", "third"};
    const std::vector<Case> cases{
        {"no fragment", {}, [] {}, "", {"restore bottom 0"}, {"FinishChainedActionState"}},
        {"a failed fragment", kThree, [] {}, "second",
         {"evaluate first", "do first", "delete first", "evaluate second", "delete second", "restore bottom 0"},
         {"ERROR!! Chained Action failed an evaluate!!"}},
        {"no target chosen", kThree,
         [this] { report("first").setIntegerValue(kTarget1Return, 0); },
         "",
         {"evaluate first", "delete first", "restore bottom 0"},
         {"Found target1 Return 0", "No valid targets or canceled in get target."}},
        {"a target choice cancelled", kThree,
         [this] {
             // Target 0 alone is logged as no valid target; together with the button key it is
             // logged as a cancelled action. Both end the chain after the first fragment.
             report("first").setIntegerValue(kTarget1Return, 0);
             report("first").setBooleanValue(kButton1Return, true);
         },
         "",
         {"evaluate first", "delete first", "restore bottom 0"},
         {"Button was pressed, last action was canceled."}},
        {"the multi-action ended", kThree, [this] { mScript.steps["first"].endsMultiAction = true; }, "",
         {"evaluate first", "do first", "delete first", "restore bottom 0"},
         {"ChainedAction::checkReturnValue found End MultiAction, endingState."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before c.script(), which writes the steps of the case.
        mScript.steps.clear();
        mJournal.clear();
        mGame.generalLog(true);
        c.script();
        const ValueData list = fragments(c.fragments, c.failing);
        {
            StackBalance balance(*mMachine);
            pushChain(list);
            EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        }
        EXPECT_EQ(mJournal, c.journal);
        for (const char* line : c.lines)
            EXPECT_TRUE(logged(line)) << line << "\n" << mGame.generalLog();
        // The chain that stops because of this flag also resets it, so a later chain on the same
        // turn is not ended by it.
        EXPECT_FALSE(mTurn->isEndMultiAction());
        // No reveal was opened, so none is closed.
        EXPECT_EQ(takeRevealClosings().size(), 0u);
    }
}

TEST_F(ChainedActionTest, RevealsOpenedDuringTheChainAreClosedByWhetherATargetWasObtained)
{
    for (const bool targetChosen : {true, false}) {
        SCOPED_TRACE(targetChosen);
        mScript.steps.clear();
        ReturnValueMap& reveal = report("reveal");
        reveal.setValue(kRevealedCardsReturn, integerList({mCards[0]->getElementID(), mCards[1]->getElementID()}));
        reveal.setIntegerValue(kRevealIDReturn, 7);
        // Without a report the "choose" command is simply run and yields no target, which is the
        // other way for the chain to end.
        if (targetChosen)
            report("choose").setIntegerValue(kTarget1Return, mCards[1]->getElementID());
        RevealRecord record;
        record.firstFlag = true;
        // The record is filed under 7, the id the first fragment reports, so the chain can find it
        // and remove it at its end.
        mGame.addRevealRecord(7, record);
        const ValueData list = fragments({"reveal", "choose"});
        {
            StackBalance balance(*mMachine);
            pushChain(list);
        }
        EXPECT_EQ(mGame.findRevealRecord(7), nullptr);
        const std::vector<std::unique_ptr<DisplayAction>> closings = takeRevealClosings();
        ASSERT_EQ(closings.size(), 1u);
        const DisplayAction* close = closings.front().get();
        // The display actions the game's data source takes: 108 closes the
        // reveal, 118 leaves it open without the button's answer.
        EXPECT_EQ(close->getType(), targetChosen ? 108 : 118);
        // Both kinds carry the game id and the reveal id; the one without a target adds a third
        // argument, the button's answer, which is false here.
        ASSERT_EQ(close->getNumArgs(), targetChosen ? 2u : 3u);
        EXPECT_EQ(close->getArg(0).getValueAsInteger(), mGame.getGameID());
        EXPECT_EQ(close->getArg(1).getValueAsInteger(), 7);
        if (!targetChosen) {
            EXPECT_FALSE(close->getArg(2).getValueAsBoolean());
        }
    }
}

// After a reveal, a later run that chose a number above 0 or reported a
// target gotten counts as having got a target, which closes the reveal as
// answered; a chosen number goes down to the state below.
TEST_F(ChainedActionTest, AChosenNumberOrAReportedTargetAfterARevealCountsAsATargetGotten)
{
    const struct
    {
        const char* name;
        std::function<void(ReturnValueMap&)> report;
        int32_t closing;
        int32_t handedNumber; // 0: no map handed down
    } cases[] = {
        {"a number above 0", [](ReturnValueMap& m) { m.setIntegerValue(kMultiActionNumReturn, 2); },
         ChainedActionState::kCloseRevealDisplayAction, 2},
        {"the number 0", [](ReturnValueMap& m) { m.setIntegerValue(kMultiActionNumReturn, 0); },
         ChainedActionState::kRevealWithoutTargetDisplayAction, 0},
        {"a target gotten", [](ReturnValueMap& m) { m.setBooleanValue(kTargetGottenReturn, true); },
         ChainedActionState::kCloseRevealDisplayAction, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mScript.steps.clear();
        ReturnValueMap& reveal = report("reveal");
        reveal.setValue(kRevealedCardsReturn, integerList({mCards[0]->getElementID()}));
        reveal.setIntegerValue(kRevealIDReturn, 7);
        // The answering fragment reports a map in each case, and only its content decides how the
        // reveal is closed.
        c.report(report("answer"));
        mGame.addRevealRecord(7, RevealRecord{});
        const ValueData list = fragments({"reveal", "answer"});
        {
            StackBalance balance(*mMachine);
            pushChain(list);
            EXPECT_EQ(mMachine->getCurrentState(), mBottom);
            // A number above 0 leaves one more map on the stack, which must be taken before the
            // balance is checked at the end of the block.
            if (c.handedNumber != 0) {
                const std::unique_ptr<ReturnValueMap> handed = takeMap();
                ASSERT_NE(handed, nullptr);
                EXPECT_EQ(handed->getIntegerValue(kMultiActionNumReturn), c.handedNumber);
            }
        }
        const std::vector<std::unique_ptr<DisplayAction>> closings = takeRevealClosings();
        ASSERT_EQ(closings.size(), 1u);
        EXPECT_EQ(closings.front()->getType(), c.closing);
    }
}

TEST_F(ChainedActionTest, TheArchiveCarriesTheStepTheFragmentsThePositionAndTheWholeList)
{
    mScript.steps["first"].waits = true;
    const ValueData list = fragments({"first", "second"});
    StackBalance balance(*mMachine);
    ChainedActionState* chain = pushChain(list);
    // The chain waits in its fifth step for the first run.
    ASSERT_EQ(mMachine->getCurrentState()->getPreviousState()->getPreviousState(), chain);
    EXPECT_EQ(chain->getStep(), ChainedActionState::kReturnFromHandleResponseState);

    BinaryStream base;
    // The qualified call writes the base class part alone, so the expected bytes can be put
    // together around it.
    chain->CancellableStateMachineState::convertComponentToData(base);
    Bytes expected = Bytes{0x20, 0x10, 0x02} + bytesOf(base);
    // Step 5, two fragments, at the first, nothing revealed, no target, not
    // gotten, no reveals, then the whole list.
    expected = expected + Bytes{0x05, 0x02} + archiveBytes(*chain->getValueDataList()[0]) +
               archiveBytes(*chain->getValueDataList()[1]) + Bytes{0x00, 0x00, 0x00, 0x00, 0x00} +
               archiveBytes(chain->getValueDataHolder());
    const Bytes bytes = archiveBytes(*chain);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(chain->getValueDataHolder().getValueAsValueDataList().size(), 2u);

    // The fragments read back own their trees, which their archive records,
    // and are written the same from then on.
    bool read = false;
    Bytes rewritten;
    std::unique_ptr<ChainedActionState> restored =
        readStoredState<ChainedActionState>(mMachine, ChainedActionState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(restored->getStep(), ChainedActionState::kReturnFromHandleResponseState);
    ASSERT_EQ(restored->getValueDataList().size(), 2u);
    EXPECT_TRUE(restored->getValueDataList()[1]->isExpressionTreeValue());
    EXPECT_EQ(restored->getValueDataHolder().getValueAsValueDataList().size(), 2u);
    EXPECT_EQ(restored->getListPosition(), 0u);
    // Copied because the next read writes its result into rewritten. Reading and writing these
    // bytes once more must give the same bytes.
    const Bytes owned = rewritten;
    readStoredState<ChainedActionState>(mMachine, ChainedActionState::kClassID, owned, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(rewritten, owned);

    // The end marker -1 (0x10), or a position past the end, is the end; the
    // end is written as -1.
    const size_t positionAt = expected.size() - archiveBytes(chain->getValueDataHolder()).size() - 5;
    // With two fragments, position 5 lies past the end. Both inputs must be read as position 2,
    // the size of the list.
    for (const uint8_t position : {uint8_t{0x10}, uint8_t{0x05}}) {
        Bytes atEnd = owned;
        atEnd[positionAt] = position;
        restored = readStoredState<ChainedActionState>(mMachine, ChainedActionState::kClassID, atEnd, read, &rewritten);
        ASSERT_TRUE(read);
        EXPECT_EQ(restored->getListPosition(), 2u);
        Bytes endWritten = owned;
        endWritten[positionAt] = 0x10;
        EXPECT_EQ(rewritten, endWritten);
    }

    // A stream of version 1 has no whole list; a stream cut within the
    // chain's own fields fails.
    const Bytes withoutHolder(bytes.begin(),
                              bytes.end() - static_cast<long>(archiveBytes(chain->getValueDataHolder()).size()));
    Bytes version1 = withoutHolder;
    // The stream opens with three headers of three bytes, each ending in its version, which puts
    // the version bytes at 2, 5 and 8.
    for (size_t position : {2u, 5u, 8u})
        version1[position] = 0x01;
    restored = readStoredState<ChainedActionState>(mMachine, ChainedActionState::kClassID, version1, read);
    ASSERT_TRUE(read);
    EXPECT_TRUE(restored->getValueDataHolder().isBooleanValue());
    // The five single-byte fields are last in this stream, so cutting 1 or 3 bytes ends it among
    // them, after the fragments.
    for (const size_t cut : {size_t{1}, size_t{3}}) {
        readStoredState<ChainedActionState>(mMachine, ChainedActionState::kClassID,
                                            Bytes(withoutHolder.begin(), withoutHolder.end() - cut), read);
        EXPECT_FALSE(read) << cut;
    }

    // Clear the waiting run: the waiting state, the response state, the chain.
    for (int pops = 0; pops < 3; ++pops)
        mMachine->discardTopState();
    // The states were discarded instead of finishing, so the maps of the broken-off run are
    // cleared by hand to let the balance come out even.
    mMachine->clearReturnValueMaps();
}

TEST_F(ChainedActionTest, WrongParametersFailTheirAssertions)
{
    const struct
    {
        // The text of the failing condition, compared with the assertion's own; rewording the
        // condition in the state means changing it here too.
        const char* expression;
        std::function<ReturnValueMap*()> map;
    } cases[] = {
        {"rvm->hasIntegerKey(kPlayerReturn)", [] { return new ReturnValueMap; }},
        {"vdl && vdl->isValueDataListValue()",
         [] {
             auto* map = new ReturnValueMap;
             map->setIntegerValue(kPlayerReturn, 1);
             // The key is present but holds an integer, so the second half of the condition is the
             // one that fails.
             map->setIntegerValue(kValueListReturn, 3);
             return map;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        mMachine->pushReturnValueMap(c.map());
        auto* chain = new ChainedActionState(mMachine);
        EXPECT_HV_ASSERT(mMachine->pushState(chain), c.expression);
        // The assertion interrupts the push and leaves the chain on the stack; it is dropped so
        // that the next case starts from the bottom state.
        mMachine->discardTopState();
    }
}
