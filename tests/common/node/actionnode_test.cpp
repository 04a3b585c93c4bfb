/*
 * Checks how an action node turns its map of keys and values into command objects, what it
 * returns, and how it is archived. The fixture puts an origin card and a target card into an
 * evaluation environment; a test fills a node, evaluates it and reads the commands that the
 * environment has collected. Tests of target handling replace the building step with a recorder,
 * so they see the key and target of each step without real commands. Others call
 * buildCommandObject directly to try a single keyword, or expect a named assertion to fail. The
 * last tests read archives of three versions, cut short and with a wrong owned object.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_discardpile.h"
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_shuffle.h"
#include "common/messages/message.h"
#include "common/node/actionnode.h"
#include "common/node/eplayarea.h"
#include "common/node/leafnodefixture.h"
#include "common/node/macronode.h"
#include "common/node/nodekey.h"
#include "common/node/nodetarget.h"
#include "common/node/valuenode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what each keyword was built with instead of building it.
class RecordingActionNode : public ActionNode
{
public:
    // One call of the building step. The target is the one in the environment at that moment,
    // which a look after the evaluation would miss because handlers put the old target back.
    struct Built
    {
        int32_t key;
        PlayElement* target;
        bool useTarget;
    };

    bool buildCommandObject(int32_t key, ValueData& value, EvaluationEnvironment* environment,
                            bool useTarget) override
    {
        mBuilt.push_back({key, environment->getTarget(), useTarget});
        // Building is reported as successful, so a false outcome in a recording test comes from
        // the handler and not from a keyword.
        return true;
    }

    // Entries stand in call order, so their index also shows the order in which the keys were
    // visited.
    std::vector<Built> mBuilt;
};

// Makes a list value from copies of the elements. The caller keeps its originals, and the same
// pointer may be given twice to get two equal entries.
ValueData valueListOf(std::vector<const ValueData*> elements)
{
    ValueData list;
    // The type is set before the list is fetched, since the value has to be a list for elements to
    // be added to it.
    list.setType(kValueDataListTypeID);
    for (const ValueData* element : elements)
        list.getValueAsValueDataList().push_back(std::make_unique<ValueData>(*element));
    return list;
}

// Gives each test two different cards of player 1, so that a command or recorded step shows
// whether it used the origin or the target.
class ActionNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        mOrigin = addToHand(1);
        mTarget = addToHand(1);
        mEnvironment.setOriginCard(mOrigin);
        mEnvironment.setTarget(mTarget);
        // The tests read the effect commands, so the environment is put in the effects state; a
        // row that needs the costs state switches to it for itself.
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
    }

    // The environment frees the effect commands. Pointers obtained through effects() or effect()
    // must not be used after this or after a test's own call of deleteEffectCommandObjects().
    void TearDown() override { mEnvironment.deleteEffectCommandObjects(); }

    CommandObjectList effects()
    {
        CommandObjectList commands;
        mEnvironment.getEffectCommandObjects(commands);
        return commands;
    }

    // Null stands both for an index past the end and for a command of another class. The list is
    // fetched anew on each call, so the index always refers to the current commands.
    template <class T>
    T* effect(size_t index)
    {
        const CommandObjectList commands = effects();
        return index < commands.size() ? dynamic_cast<T*>(commands[index]) : nullptr;
    }

    // A node reports its outcome twice, as the return value and as a boolean in the result. Both
    // must agree, so each test that evaluates through this helper checks that as well.
    bool evaluate(ActionNode& node)
    {
        ValueData result;
        const bool outcome = node.evaluate(result, &mEnvironment);
        EXPECT_TRUE(result.isBooleanValue());
        EXPECT_EQ(result.getValueAsBoolean(), outcome);
        return outcome;
    }

    Card* mOrigin = nullptr;
    Card* mTarget = nullptr;
};

} // namespace

TEST_F(ActionNodeTest, DrawDeckDrawsEachCountInKeyOrderThenShuffles)
{
    // A tree that yields the environment's custom number serves as one of the counts, which shows
    // that a count may be evaluated instead of being a plain integer.
    ValueNode custom;
    custom.setNodeProperty(ValueNode::kCustomNumberNodeProperty);
    const std::unique_ptr<ValueData> one = treeValueOf(custom);
    mEnvironment.setCustomNumber(1);
    ActionNode node;
    node.setNodeTarget(kDrawDeckNodeTarget);
    // The keys are set in falling order on purpose. Visited in rising order they give key 3 with
    // count 2, key 5 with the custom number 1, and key 21 as the shuffle.
    node.setNodeValue(21, booleanValue(true));
    node.setNodeValue(5, *one);
    node.setNodeValue(3, integerValue(2));

    EXPECT_TRUE(evaluate(node));

    ASSERT_EQ(effects().size(), 3u);
    for (size_t index : {0u, 1u}) {
        auto* draw = effect<CommandObject_DrawCard>(index);
        ASSERT_NE(draw, nullptr);
        // Index 0 belongs to key 3 and draws 2 cards; index 1 belongs to key 5 and draws 1.
        EXPECT_EQ(draw->getNumberToDraw(), index == 0 ? 2 : 1);
        EXPECT_EQ(draw->getCardSource(), kDrawDeckPlayArea);
        EXPECT_EQ(draw->getDrawPosition(), 1);
        EXPECT_EQ(draw->getDisposition(), 1);
    }
    auto* shuffle = effect<CommandObject_Shuffle>(2);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle->getPlayArea(), kDrawDeckPlayArea);
}

TEST_F(ActionNodeTest, TurnPropertiesSetsEveryEntryInKeyOrder)
{
    ActionNode node;
    node.setNodeTarget(kTurnPropertiesNodeTarget);
    // Here a key is itself the property to set. Key 9 goes in before key 4, but the commands must
    // come out as 4 with 40, then 9 with 90.
    node.setNodeValue(9, integerValue(90));
    node.setNodeValue(4, integerValue(40));
    EXPECT_TRUE(evaluate(node));
    ASSERT_EQ(effects().size(), 2u);
    const std::pair<int32_t, int32_t> expected[] = {{4, 40}, {9, 90}};
    for (size_t index : {0u, 1u}) {
        auto* properties = effect<CommandObject_GameProperties>(index);
        ASSERT_NE(properties, nullptr);
        EXPECT_EQ(properties->getPropertyKey(), expected[index].first);
        EXPECT_EQ(properties->getValue().getValueAsInteger(), expected[index].second);
    }
}

// Where a target handler over no entries is false, the pile and turn
// handlers have done all there is to do.
TEST_F(ActionNodeTest, PileAndTurnHandlersOverNoEntriesAreTrue)
{
    // The opponent's deck is found through the selected player, and without one that handler
    // returns false even before its entries matter.
    mEnvironment.setSelectedPlayer(player(2));
    for (int32_t nodeTarget : {kHandNodeTarget, kDrawDeckNodeTarget, kOpponentDrawDeckNodeTarget,
                               kTurnPropertiesNodeTarget}) {
        ActionNode node;
        node.setNodeTarget(nodeTarget);
        EXPECT_TRUE(evaluate(node)) << nodeTarget;
    }
    EXPECT_TRUE(effects().empty());
}

TEST_F(ActionNodeTest, PileHandlersBuildOnlyTheFirstPileKeywordOnThePile)
{
    PlayerPlayArea* area = player(1)->getPlayArea();
    mEnvironment.setSelectedPlayer(player(2));
    // Each row pairs a node target with the pile that must be the environment's target while the
    // keyword is built. The opponent's deck is that of player 2, the selected player.
    const struct
    {
        int32_t nodeTarget;
        PlayElement* pile;
    } cases[] = {
        {kDrawDeckNodeTarget, area->getDrawDeck()},
        {kHandNodeTarget, area->getHand()},
        {kDiscardPileNodeTarget, area->getDiscardPile()},
        {kOpponentDrawDeckNodeTarget, player(2)->getPlayArea()->getDrawDeck()},
    };
    for (const auto& c : cases) {
        RecordingActionNode node;
        node.setNodeTarget(c.nodeTarget);
        // Keys 8, 7 and 21 are set, and only 7, the lowest, may be built. This differs from the
        // target handlers, which build every key.
        node.setNodeValue(8, integerValue(4));
        node.setNodeValue(7, integerValue(3));
        node.setNodeValue(21, booleanValue(true));
        EXPECT_TRUE(evaluate(node)) << c.nodeTarget;
        ASSERT_EQ(node.mBuilt.size(), 1u) << c.nodeTarget;
        EXPECT_EQ(node.mBuilt[0].key, 7);
        EXPECT_EQ(node.mBuilt[0].target, c.pile) << c.nodeTarget;
        EXPECT_TRUE(node.mBuilt[0].useTarget);
        // The pile is a target only during the build; afterwards the card set by the fixture must
        // be back.
        EXPECT_EQ(mEnvironment.getTarget(), mTarget) << c.nodeTarget;
    }
    // The pile keyword comes first in key order: no shuffle.
    EXPECT_TRUE(effects().empty());

    // With the shuffle as the only entry nothing comes before it, so a real node must now build
    // it, on the opponent's deck.
    ActionNode shuffleOnly;
    shuffleOnly.setNodeTarget(kOpponentDrawDeckNodeTarget);
    shuffleOnly.setNodeValue(21, booleanValue(true));
    EXPECT_TRUE(evaluate(shuffleOnly));
    auto* shuffle = effect<CommandObject_Shuffle>(0);
    ASSERT_NE(shuffle, nullptr);
    EXPECT_EQ(shuffle->getPlayArea(), kOpponentDrawDeckPlayArea);

    RecordingActionNode noSelected;
    noSelected.setNodeTarget(kOpponentDrawDeckNodeTarget);
    noSelected.setNodeValue(7, integerValue(3));
    // With no selected player there is no opponent's deck to act on, so the node is false and the
    // keyword is not built.
    mEnvironment.setSelectedPlayer(nullptr);
    EXPECT_FALSE(evaluate(noSelected));
    EXPECT_TRUE(noSelected.mBuilt.empty());
}

TEST_F(ActionNodeTest, TargetHandlersSetTheTargetForTheLoopAndRestoreIt)
{
    Card* holder = addToHand(1);
    // The origin now lies under a holder and so has an owner, while mTarget has none. The owner
    // row succeeds and the target owner row fails because of this.
    mOrigin->moveTo(holder, kPlayAreaContainmentType);
    Card* target2 = addToHand(1);
    Card* holderCard = player(1)->getHolderCard();
    // Each row gives the node target, its keys, a change to the environment, and what must follow.
    // For kThisNodeTarget the keys matter: with 5 and 10 both steps see the origin, with 10 and 20
    // both see the unchanged target, and with no keys the outcome is false. The flag passed to the
    // building step is false for this node target and true for the others.
    const struct
    {
        int32_t nodeTarget;
        std::vector<int32_t> keys;
        std::function<void(EvaluationEnvironment&)> prepare;
        bool outcome;
        PlayElement* loopTarget;  // null: nothing built
        bool useTarget;
        const char* traced;
    } cases[] = {
        {kThisNodeTarget, {5, 10}, nullptr, true, mOrigin, false, "target == this"},
        {kThisNodeTarget, {10, 20}, nullptr, true, mTarget, false, "target == this"},
        {kThisNodeTarget, {}, nullptr, false, nullptr, false, "target == this"},
        {kTarget1NodeTarget, {5}, nullptr, true, mTarget, true, "target == target1"},
        {kTarget2NodeTarget, {5}, [&](EvaluationEnvironment& e) { e.setTarget2(target2); }, true, target2, true,
         "target == target2"},
        {kTarget2NodeTarget, {5}, nullptr, false, nullptr, true, "Couldn't get target 2!"},
        {kTarget2NodeTarget, {5},
         [](EvaluationEnvironment& e) {
             // With these two settings a missing target 2 is accepted: the outcome is true
             // although nothing is built. The row before it has the same node but no such settings
             // and is false.
             e.setWithEnterState(true);
             e.setCurrentEvaluationState(kEvaluatingCosts);
         },
         true, nullptr, true, "during cost checking when we don't have a target2."},
        {kLastPlayedCardNodeTarget, {5}, nullptr, false, nullptr, true, "Last Played Card is NULL!!!"},
        {kOwnerNodeTarget, {5}, nullptr, true, holder, true, "target == Owner"},
        {kTargetOwnerNodeTarget, {5}, nullptr, false, nullptr, true,
         "trying to check owner of a card with no owner!"},
        {kTarget3NodeTarget, {5}, nullptr, false, nullptr, true, "Couldn't get target 3!"},
        {kActivePlayerNodeTarget, {5}, nullptr, true, holderCard, true, "target == activePlayer"},
        {kLastOwnerNodeTarget, {5}, [&](EvaluationEnvironment& e) { e.setLastOwner(holder); }, true, holder, true,
         "Last OwnerCard:  (unloaded card)"},
    };
    for (const auto& c : cases) {
        // The environment is shared by all rows, so whatever an earlier prepare function set is
        // taken back first. Otherwise the target 2 from one row would reach the next one, which
        // expects none.
        mEnvironment.setTarget2(nullptr);
        mEnvironment.setLastOwner(nullptr);
        mEnvironment.setWithEnterState(false);
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
        if (c.prepare)
            c.prepare(mEnvironment);
        RecordingActionNode node;
        node.setNodeTarget(c.nodeTarget);
        for (int32_t key : c.keys)
            node.setNodeValue(key, integerValue(1));
        // The trace gathered so far is dropped, so that the search below finds only text written
        // by this node.
        trace();
        EXPECT_EQ(evaluate(node), c.outcome) << c.traced;
        EXPECT_NE(trace().find(c.traced), std::string::npos) << c.traced;
        // This is checked before the rows part ways, so the target must be restored after failures
        // as well as after successes.
        EXPECT_EQ(mEnvironment.getTarget(), mTarget) << c.traced;
        // An empty loop target means that no step may be recorded, whatever the outcome; the cost
        // checking row is true and still builds nothing.
        if (!c.loopTarget) {
            EXPECT_TRUE(node.mBuilt.empty()) << c.traced;
            continue;
        }
        ASSERT_EQ(node.mBuilt.size(), c.keys.size()) << c.traced;
        for (size_t index = 0; index < c.keys.size(); ++index) {
            EXPECT_EQ(node.mBuilt[index].key, c.keys[index]);
            EXPECT_EQ(node.mBuilt[index].target, c.loopTarget) << c.traced;
            EXPECT_EQ(node.mBuilt[index].useTarget, c.useTarget) << c.traced;
        }
    }
}

// Without the card it acts on, a handler either goes on with no target,
// building every keyword, or fails and builds nothing; either way the
// target is the one from before the node.
TEST_F(ActionNodeTest, AHandlerWithoutItsCardGoesOnOrFails)
{
    PlayerPlayArea* area = player(1)->getPlayArea();
    // The first three rows go on with a null target and the last four fail. Target here is what
    // the environment holds before the node runs, not what the steps see: in the dynamic card and
    // last owner rows it is a real card, yet the steps get null.
    const struct
    {
        int32_t nodeTarget;
        PlayElement* target;
        bool outcome;
        const char* traced;
    } cases[] = {
        {kTarget1NodeTarget, nullptr, true, "Got NULL target!"},
        {kDynamicCardNodeTarget, mTarget, true, "Couldn't get dynamicCard"},
        {kLastOwnerNodeTarget, mTarget, true, "Last Owner NULL!!!!!\n"},
        {kTargetOwnerNodeTarget, nullptr, false, "Target is null!"},
        {kTargetOwnerNodeTarget, area->getHand(), false, "target is not a card"},
        {kOriginObjNodeTarget, mTarget, false, "Couldn't get originobj!"},
        {kTarget4NodeTarget, mTarget, false, "Couldn't get target 4!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.traced);
        // The hand is used in one row as a target that exists but is no card, which fails with a
        // different message from a null target.
        mEnvironment.setTarget(c.target);
        RecordingActionNode node;
        node.setNodeTarget(c.nodeTarget);
        // Two keys are needed to show that a handler that goes on without its card builds every
        // keyword and does not stop after one.
        node.setNodeValue(5, integerValue(1));
        node.setNodeValue(6, integerValue(1));
        trace();
        EXPECT_EQ(evaluate(node), c.outcome);
        EXPECT_NE(trace().find(c.traced), std::string::npos);
        EXPECT_EQ(mEnvironment.getTarget(), c.target);
        if (!c.outcome) {
            EXPECT_TRUE(node.mBuilt.empty());
            continue;
        }
        ASSERT_EQ(node.mBuilt.size(), 2u);
        for (const RecordingActionNode::Built& built : node.mBuilt) {
            EXPECT_EQ(built.target, nullptr);
            EXPECT_TRUE(built.useTarget);
        }
    }
}

TEST_F(ActionNodeTest, AnUnknownNodeTargetIsFalseButForceIsSetFirst)
{
    // A node target that has its own constant is as unknown to this node as the number 0.
    for (int32_t nodeTarget : {int32_t{kDynamicCard2NodeTarget}, 0}) {
        ActionNode node;
        node.setNodeTarget(nodeTarget);
        node.setNodeValue(5, integerValue(1));
        node.setForce(true);
        // The pass before left the flag true in the shared environment; without the reset the
        // check below would prove nothing on the second pass.
        mEnvironment.setForce(false);
        trace();
        EXPECT_FALSE(evaluate(node));
        // The flag is set although the evaluation fails, so it must be copied from the node before
        // the node target is looked up.
        EXPECT_TRUE(mEnvironment.getForce());
        const std::string traced = trace();
        EXPECT_NE(traced.find("Setting Force!"), std::string::npos);
        EXPECT_NE(traced.find("Unknown target" + std::to_string(nodeTarget) + " in ActionNode"), std::string::npos);
        EXPECT_NE(traced.find(") => false"), std::string::npos);
        EXPECT_TRUE(effects().empty());
    }
}

TEST_F(ActionNodeTest, AnActionNodeNarrowsNoTargets)
{
    ActionNode node;
    node.setNodeTarget(kTarget1NodeTarget);
    node.setNodeValue(5, integerValue(1));
    // The list holds one valid card, so a node that filtered it would show. It must stay the same,
    // the answer must be false, and no keyword may be built on the way.
    CardList targets{mTarget};
    trace();
    EXPECT_FALSE(node.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, CardList{mTarget});
    const std::string traced = trace();
    EXPECT_NE(traced.find("(gvt:ActionNode"), std::string::npos) << traced;
    EXPECT_NE(traced.find(") => false"), std::string::npos) << traced;
    EXPECT_TRUE(effects().empty());
}

TEST_F(ActionNodeTest, AttrModFilterTakesItsTwoElementsInEitherOrder)
{
    const std::unique_ptr<ValueData> tree = treeValueOf(MacroNode());
    const ValueData three = integerValue(3);
    // The same integer and tree are tried in both orders; each command must have 3 as its property
    // key and the tree as its value.
    for (const ValueData& list : {valueListOf({&three, tree.get()}), valueListOf({tree.get(), &three})}) {
        ActionNode node;
        // buildCommandObject takes its value by non-const reference, so it gets a copy and the
        // loop's list stays untouched.
        ValueData value(list);
        EXPECT_TRUE(node.buildCommandObject(ActionNode::kAddAttrModFilterKeyword, value, &mEnvironment, true));
    }
    ASSERT_EQ(effects().size(), 2u);
    for (size_t index : {0u, 1u}) {
        auto* filter = effect<CommandObject_AddAttrModFilter>(index);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->getPropertyKey(), 3);
        EXPECT_EQ(filter->getValue().getValueAsExpressionTree(), tree->getValueAsExpressionTree());
    }
}

TEST_F(ActionNodeTest, MalformedAttrModFilterListsFailTheirAssertion)
{
    const std::unique_ptr<ValueData> tree = treeValueOf(MacroNode());
    const ValueData three = integerValue(3);
    const ValueData text = stringValue("x");
    // The failure text shows how far the check got. The list must have exactly two elements. An
    // integer in front calls for a tree at the back, and a tree in front calls for an integer at
    // the back. A front element that is neither, such as the text, fails as a missing tree.
    const struct
    {
        ValueData value;
        const char* failure;
    } cases[] = {
        {three, "value->isValueDataListValue()"},
        {valueListOf({&three}), "valueList.size() == 2"},
        {valueListOf({&three, tree.get(), &three}), "valueList.size() == 2"},
        {valueListOf({&three, &three}), "valueList.back()->isExpressionTreeValue()"},
        {valueListOf({tree.get(), tree.get()}), "valueList.back()->isIntegerValue()"},
        {valueListOf({&text, &three}), "valueList.front()->isExpressionTreeValue()"},
    };
    for (const auto& c : cases) {
        ActionNode node;
        ValueData value(c.value);
        EXPECT_HV_ASSERT(node.buildCommandObject(ActionNode::kAddAttrModFilterKeyword, value, &mEnvironment, true),
                         c.failure);
    }
    // A list that is refused must not leave a half-made command in the environment.
    EXPECT_TRUE(effects().empty());
}

TEST_F(ActionNodeTest, TokenKeywordsBuildOneCommandPerMapEntryAndNothingElse)
{
    ValueData tokens;
    tokens.setType(kIntValueMapTypeID);
    const ValueData two = integerValue(2);
    // The entries go in as 9, then 4, and the commands must come in key order, 4 before 9.
    tokens.setIntValueMapEntry(9, &two);
    tokens.setIntValueMapEntry(4, &two);
    ActionNode node;
    EXPECT_TRUE(node.buildCommandObject(ActionNode::kAddTokenKeyword, tokens, &mEnvironment, true));
    // A value that is not a map is no error for this keyword: the call is true and adds nothing.
    // Installing a value that is no action is true as well, but leaves a line in the trace.
    ValueData notAMap = integerValue(2);
    EXPECT_TRUE(node.buildCommandObject(ActionNode::kAddTokenKeyword, notAMap, &mEnvironment, true));
    ValueData notAnAction = stringValue("nine");
    EXPECT_TRUE(node.buildCommandObject(ActionNode::kInstallActionKeyword, notAnAction, &mEnvironment, true));
    EXPECT_NE(trace().find("value was not an action: nine"), std::string::npos);

    // Three calls were made, and both commands come from the first one, one for each entry of the
    // map.
    ASSERT_EQ(effects().size(), 2u);
    EXPECT_EQ(effect<CommandObject_AddToken>(0)->getPropertyKey(), 4);
    EXPECT_EQ(effect<CommandObject_AddToken>(1)->getPropertyKey(), 9);
}

TEST_F(ActionNodeTest, EachKeywordBuildsItsCommand)
{
    // The commands that take useTarget are built with false here, so that
    // they must act on the origin card instead of the environment's target.
    enum Acts { kNoTarget, kOnOrigin };
    const std::unique_ptr<ValueData> filter = treeValueOf(MacroNode());
    const ValueData six = integerValue(6);
    auto* action = new Action;
    action->setActionID(9101);
    ActionDB::instance().addToCache(action);
    mEnvironment.setCurrentAction(action);
    // Each row names a keyword, the class id of the command it must build, whether the command's
    // target is checked, and a piece of the trace.
    const struct
    {
        int32_t key;
        int32_t classID;
        Acts acts;
        const char* traceLine;
        // Null makes the row use the integer 6. Keyword 9 is the one that brings its own value, an
        // expression tree.
        const ValueData* value = nullptr;
    } keywords[] = {
        {2, 369, kNoTarget, "Adding installed action\n"},
        {3, 203, kNoTarget, "Adding uninstalled action\n"},
        {4, 197, kNoTarget, "Adding discard of (unloaded card)\n"},
        {5, 179, kOnOrigin, "Adding keyword:  (value integer 6)\n"},
        {6, 180, kOnOrigin, "Remove Keyword:  (value integer 6)\n"},
        {7, 217, kOnOrigin, "Adding suppress effect:  (value integer 6)\n"},
        {8, 218, kOnOrigin, "Remove SuppressEffect:  (value integer 6)\n"},
        {9, 212, kNoTarget, "Adding ValidActionFilter:  (value unhandled type: expression tree)\n", filter.get()},
        {10, 187, kNoTarget, "Attach (value integer 6)\n"},
        {11, 186, kNoTarget, "Cancel All\n"},
        {12, 198, kNoTarget, "Cancel Event\n"},
        {14, 220, kNoTarget, "Remove a Mod Attr filter\n"},
        {15, 225, kNoTarget, "adding inherited game text\n"},
        {16, 226, kNoTarget, "removing inherited game text\n"},
        {17, 181, kOnOrigin, "Add Attribute Modifier: 31\nWith Value:  (value integer 6)\n"},
        {18, 315, kNoTarget, "Adding Clone\n"},
        {19, 327, kNoTarget, "Suppress GameText \n"},
        {20, 345, kNoTarget, "Set Property\n"},
        {73, 371, kNoTarget, "IntroduceCard:  (value integer 6)\n"},
        {77, 375, kNoTarget, "Ready Card\n"},
        {78, 376, kNoTarget, "Unready Card\n"},
        {82, 382, kNoTarget, "PauseDisplay:  (value integer 6)\n"},
    };
    for (const auto& keyword : keywords) {
        SCOPED_TRACE(testing::Message() << "keyword " << keyword.key);
        ActionNode node;
        // The key 31 shows in the trace of keyword 17 beside the value 6: the attribute to change
        // comes from the node, the amount from the keyword's value.
        node.setPropertyKey(31);
        ValueData value(keyword.value ? *keyword.value : six);
        trace();
        EXPECT_TRUE(node.buildCommandObject(keyword.key, value, &mEnvironment, false));
        const std::string traced = trace();
        EXPECT_NE(traced.find(keyword.traceLine), std::string::npos) << traced;
        const CommandObjectList built = effects();
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0]->getClassID(), keyword.classID);
        // Rows marked kNoTarget are not checked for a target, so the mark does not say that such a
        // command has none.
        if (keyword.acts == kOnOrigin) {
            EXPECT_EQ(built[0]->getTarget(), mOrigin);
        }
        // Each row expects exactly one command, so those of this row are removed before the next.
        // The pointers in built are dangling from here on.
        mEnvironment.deleteEffectCommandObjects();
    }

    ActionNode node;
    ValueData value(six);
    // An unknown keyword is traced and skipped with a true result, so it does not make the node
    // fail.
    EXPECT_TRUE(node.buildCommandObject(99, value, &mEnvironment, true));
    EXPECT_NE(trace().find("unknown nodePropertyKey:99\n"), std::string::npos);
    EXPECT_TRUE(effects().empty());

    // Without a target there is nothing to discard.
    mEnvironment.setTarget(nullptr);
    EXPECT_TRUE(node.buildCommandObject(ActionNode::kDiscardKeyword, value, &mEnvironment, true));
    EXPECT_TRUE(effects().empty());
}

TEST_F(ActionNodeTest, DummyEventKeywordMakesItsValueAnIntegerAndNamesTheParties)
{
    ActionNode node;
    node.setNodeTarget(kTarget1NodeTarget);
    node.setNodeValue(ActionNode::kDummyEventKeyword, stringValue("not a number"));
    EXPECT_TRUE(evaluate(node));
    // Evaluation changes the node itself: the text stored under the keyword has been replaced by
    // an integer, which is 0 because the text holds no number.
    EXPECT_EQ(node.getNodeValue(ActionNode::kDummyEventKeyword)->getValueAsInteger(), 0);

    auto* event = effect<CommandObject_DummyEvent>(0);
    ASSERT_NE(event, nullptr);
    // The parties are read by letting the event copy its environment into a fresh one, so they can
    // only come from the event and not from the fixture's environment.
    EvaluationEnvironment carried;
    carried.setGame(&mGame);
    event->copyEnvironmentTo(&carried);
    EXPECT_EQ(carried.getInt(kLastActionSourceKey), mOrigin->getElementID());
    EXPECT_EQ(carried.getInt(kLastActionTargetKey), mTarget->getElementID());
    // A player is named by the element id of the holder card, not by a player number.
    EXPECT_EQ(carried.getInt(kLastActionPlayerKey), player(1)->getHolderCard()->getElementID());
}

TEST_F(ActionNodeTest, EventNodeTargetEmitsTheEventWithTheResolvedParties)
{
    // Entry 0 is the source, entry 1 the target and entry 2 the event number. The first two hold
    // node target codes that are resolved to cards during evaluation; the third is used as it
    // stands.
    ValueData parties;
    parties.setType(kIntValueMapTypeID);
    // No card has been played, so this code resolves to nothing. The event is still emitted, with
    // NULL as source in the trace and 0 in the environment it carries.
    const ValueData noCard = integerValue(kLastPlayedCardNodeTarget);
    const ValueData target = integerValue(kTarget1NodeTarget);
    const ValueData eventID = integerValue(77);
    parties.setIntValueMapEntry(0, &noCard);
    parties.setIntValueMapEntry(1, &target);
    parties.setIntValueMapEntry(2, &eventID);
    ActionNode node;
    node.setNodeTarget(kEventNodeTarget);
    node.setNodeValue(1, parties);
    trace();
    EXPECT_TRUE(evaluate(node));
    EXPECT_NE(trace().find("Event: 77, source: NULL, target: " + std::to_string(mTarget->getElementID())),
              std::string::npos);

    auto* event = effect<CommandObject_DummyEvent>(0);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getEmittedEvent(), 77);
    EvaluationEnvironment carried;
    carried.setGame(&mGame);
    event->copyEnvironmentTo(&carried);
    EXPECT_EQ(carried.getInt(kLastActionSourceKey), 0);
    EXPECT_EQ(carried.getInt(kLastActionTargetKey), mTarget->getElementID());
}

TEST_F(ActionNodeTest, DiscardPileBuildsFromItsNamedParameters)
{
    ActionNode node;
    node.setNodeTarget(kDiscardPileNodeTarget);
    node.setNodeValue(kDiscardKey, integerValue(kHandPlayArea));
    node.setNodeValue(kNumActionsKey, integerValue(2));
    node.setNodeValue(kRandomKey, booleanValue(true));
    EXPECT_TRUE(evaluate(node));
    auto* discard = effect<CommandObject_DiscardPile>(0);
    ASSERT_NE(discard, nullptr);
    EXPECT_EQ(discard->getPile(), kHandPlayArea);
    EXPECT_EQ(discard->getNumCards(), 2);
    EXPECT_TRUE(discard->getRandom());
    // No parameter of the node gives a reason, yet the command must carry 1.
    EXPECT_EQ(discard->getDiscardReason(), 1);
}

TEST_F(ActionNodeTest, FlowHandlersBuildTheirOneCommand)
{
    const std::unique_ptr<ValueData> tree = treeValueOf(MacroNode());
    const ValueData yes = stringValue("yes");
    // The custom dialog needs at least two entries in this list, so one text is used twice.
    const ValueData choices = valueListOf({&yes, &yes});
    // One set of parameters serves all the handlers below. Each takes the ones it needs, and the
    // surplus ones must not disturb it or lead to further commands.
    const std::vector<std::pair<int32_t, ValueData>> all = {
        {kNumActionsKey, integerValue(1)},     {kTargetTextKey, stringValue("t")},
        {kRandomKey, booleanValue(false)},     {kGetTargetKey, booleanValue(true)},
        {kAltPlayAreaKey, integerValue(6)},    {kShowAllKey, booleanValue(false)},
        {kValueDataListKey, choices},          {kCommandObjectKey, integerValue(1)},
        {kValidTargetsKey, *tree},             {kValidateNumActionKey, booleanValue(false)},
        {kTextMessageKey, stringValue("m")},   {ActionNode::kPhaseKey, integerValue(3)},
        {kButton1TextKey, stringValue("yes")}, {kButton2TextKey, stringValue("no")},
    };
    const struct
    {
        int32_t nodeTarget;
        std::string commandType;
    } cases[] = {
        {kRevealNodeTarget, "CommandObject_Reveal"},
        {kChainedActionNodeTarget, "CommandObject_ChainedAction"},
        {kMultiActionNodeTarget, "CommandObject_MultiAction"},
        {kAlternatePlayersNodeTarget, "CommandObject_AlternateMultiAction"},
        {kGetTargetNodeTarget, "CommandObject_GetTarget"},
        {kPickListNodeTarget, "CommandObject_PickList"},
        {kPushPhaseNodeTarget, "CommandObject_PushPhase"},
        {kCustomDialogNodeTarget, "CommandObject_CustomChoiceDialog"},
    };
    for (const auto& c : cases) {
        ActionNode node;
        node.setNodeTarget(c.nodeTarget);
        for (const auto& [key, value] : all)
            node.setNodeValue(key, value);
        EXPECT_TRUE(evaluate(node)) << c.commandType;
        const CommandObjectList built = effects();
        ASSERT_EQ(built.size(), 1u) << c.commandType;
        EXPECT_EQ(built[0]->getCommandTypeName(), c.commandType);
        // Without this the next case would find two commands instead of its one.
        mEnvironment.deleteEffectCommandObjects();
    }
}

// A failed check leaves the environment and the node's parameters as they were.
TEST_F(ActionNodeTest, MissingOrMistypedFlowParametersFailTheirAssertion)
{
    ValueData oneChoice = valueListOf({});
    // A single entry is just below the two that the custom dialog asks for.
    oneChoice.getValueAsValueDataList().push_back(std::make_unique<ValueData>(integerValue(1)));
    // The event map gets its source and target but not entry 2, the event number, so the search
    // for that entry must fail.
    ValueData noEventID;
    noEventID.setType(kIntValueMapTypeID);
    const ValueData code = integerValue(kThisNodeTarget);
    noEventID.setIntValueMapEntry(0, &code);
    noEventID.setIntValueMapEntry(1, &code);
    // Each row leaves out a parameter or gives it the wrong type, and names the expression whose
    // assertion must fail. Rows for missing parameters expect the bare lookup, rows for wrong
    // types the type check, so both kinds of check are covered.
    const struct
    {
        int32_t nodeTarget;
        std::vector<std::pair<int32_t, ValueData>> parameters;
        const char* failure;
    } cases[] = {
        {kDiscardPileNodeTarget, {{kDiscardKey, integerValue(6)}, {kRandomKey, booleanValue(false)}},
         "mNodeKeyValueMap[kNumActionsKey]"},
        {kDiscardPileNodeTarget,
         {{kDiscardKey, stringValue("6")}, {kNumActionsKey, integerValue(1)}, {kRandomKey, booleanValue(false)}},
         "mNodeKeyValueMap[kDiscardKey]->isIntegerValue()"},
        {kDiscardPileNodeTarget,
         {{kDiscardKey, integerValue(6)}, {kNumActionsKey, integerValue(1)}, {kRandomKey, integerValue(0)}},
         "mNodeKeyValueMap[kRandomKey]->isBooleanValue()"},
        {kRevealNodeTarget,
         {{kNumActionsKey, integerValue(1)},
          {kTargetTextKey, stringValue("t")},
          {kRandomKey, booleanValue(false)},
          {kGetTargetKey, booleanValue(true)},
          {kAltPlayAreaKey, integerValue(6)}},
         "mNodeKeyValueMap[kShowAllKey]"},
        {kPushPhaseNodeTarget, {{ActionNode::kPhaseKey, stringValue("3")}},
         "mNodeKeyValueMap[kPhaseKey]->isIntegerValue()"},
        {kGetTargetNodeTarget, {{kValidTargetsKey, integerValue(1)}}, "mNodeKeyValueMap[kTargetTextKey]"},
        {kMultiActionNodeTarget, {{kCommandObjectKey, integerValue(1)}}, "mNodeKeyValueMap[kValidTargetsKey]"},
        {kChainedActionNodeTarget, {{kValueDataListKey, integerValue(1)}},
         "mNodeKeyValueMap[kValueDataListKey]->isValueDataListValue()"},
        {kCustomDialogNodeTarget,
         {{kValueDataListKey, oneChoice},
          {kTargetTextKey, stringValue("t")},
          {kButton1TextKey, stringValue("yes")},
          {kButton2TextKey, stringValue("no")}},
         "mNodeKeyValueMap[kValueDataListKey]->getValueAsValueDataList()->size() >= 2"},
        {kEventNodeTarget, {{1, noEventID}}, "finder != intValueMap->end()"},
        {kEventNodeTarget, {}, "value"},
    };
    for (const auto& c : cases) {
        ActionNode node;
        node.setNodeTarget(c.nodeTarget);
        for (const auto& [key, value] : c.parameters)
            node.setNodeValue(key, value);
        ValueData result;
        // The node is evaluated directly, because the evaluate() helper expects a boolean result
        // and a failed assertion gives none.
        EXPECT_HV_ASSERT(node.evaluate(result, &mEnvironment), c.failure);
        // A lookup that adds an empty entry for a missing key would raise this count, so checking
        // a parameter must not change the map.
        EXPECT_EQ(node.getNodeKeyMap().size(), c.parameters.size()) << c.failure;
        EXPECT_TRUE(effects().empty()) << c.failure;
    }
}

TEST_F(ActionNodeTest, ArchivesOfEveryVersionRead)
{
    ActionNode node;
    node.setNodeTarget(kTarget1NodeTarget);
    node.setInstallActionEvent(7);
    node.setInstallActionPhase(27);
    node.setForce(true);
    node.setPropertyKey(20);
    // Header (44, version 3), the base block with the same header and an
    // empty map, target, event, phase, no action, no text, force, key.
    const std::vector<uint8_t> version3 = {0x2c, 0x02, 0x03, 0x2c, 0x02, 0x03, 0x00, 0x02,
                                           0x07, 0x2b, 0x01, 0x01, 0x01, 0x01, 0x24, 0x01};
    EXPECT_EQ(archiveBytes(node), version3);
    // This version ends before the property key, so a node read from it must have the key 0.
    const std::vector<uint8_t> version2 = {0x2c, 0x02, 0x02, 0x2c, 0x02, 0x02, 0x00, 0x02,
                                           0x07, 0x2b, 0x01, 0x01, 0x01, 0x01};
    // The first version holds a text ("ab") where the prevention text stands.
    const std::vector<uint8_t> version1 = {0x2c, 0x02, 0x01, 0x2c, 0x02, 0x01, 0x00, 0x02, 0x07,
                                           0x2b, 0x01, 0x01, 0x02, 0x61, 0x62, 0x00, 0x01};
    const std::pair<std::vector<uint8_t>, int32_t> versions[] = {{version3, 20}, {version2, 0}, {version1, 0}};
    for (const auto& [bytes, propertyKey] : versions) {
        BinaryStream stream;
        load(stream, bytes);
        ActionNode read;
        // Both values are set beforehand to show that reading replaces them. With older bytes the
        // key must fall from 9 to 0, and the prevention text must be gone even where the first
        // version holds a text.
        read.setPropertyKey(9);
        read.setPreventByText(4);
        ASSERT_TRUE(read.reconstructComponentFromData(stream)) << bytes.size();
        // The whole archive must be used up, so the old text of the first version has to be read
        // past and not left in the stream.
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(read.getNodeTargetCode(), kTarget1NodeTarget);
        EXPECT_TRUE(read.getForce());
        EXPECT_EQ(read.getPropertyKey(), propertyKey);
        EXPECT_EQ(read.getPreventByText(), nullptr);
        // Every shorter prefix must be refused, from no bytes up to one byte less than the whole.
        // The version decides what is complete: 14 bytes are all of version 2, but version 3 cut
        // at 14 lacks its key and must fail.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            BinaryStream truncated;
            truncated.setData(bytes.data(), static_cast<int32_t>(cut));
            ActionNode shortRead;
            EXPECT_FALSE(shortRead.reconstructComponentFromData(truncated)) << "cut at " << cut;
        }
    }
}

TEST_F(ActionNodeTest, OwnedObjectsReadBackByTheirClassAndOnlyThen)
{
    auto* action = new Action;
    action->setActionID(9401);
    ActionNode node;
    node.setInstallAction(action);
    node.setPreventByText(12);
    node.setNodeValue(5, integerValue(3));
    BinaryStream stream;
    node.convertComponentToData(stream);
    // The node is read through its base type, so the class has to come from the archive. The cast
    // to a reference below throws if another class was made.
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto& readNode = dynamic_cast<ActionNode&>(*read);
    ASSERT_NE(readNode.getInstallAction(), nullptr);
    EXPECT_EQ(readNode.getInstallAction()->getActionID(), 9401);
    EXPECT_EQ(readNode.getPreventByText()->getMessageID(), 12);
    // Writing the node that was read must give the same bytes again, which also covers members
    // that are not compared one by one.
    EXPECT_EQ(archiveBytes(readNode), bytesOf(stream));

    // A message where the action stands is no action: the read fails.
    std::vector<uint8_t> bytes = {0x2c, 0x02, 0x03, 0x2c, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> messageBytes = archiveBytes(Message());
    bytes.insert(bytes.end(), messageBytes.begin(), messageBytes.end());
    // The three fields after the action follow, so the archive goes on past the message as a
    // complete one would.
    bytes.insert(bytes.end(), {0x01, 0x00, 0x00});
    BinaryStream mixed;
    load(mixed, bytes);
    ActionNode mismatched;
    EXPECT_FALSE(mismatched.reconstructComponentFromData(mixed));
}
