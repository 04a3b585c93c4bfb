/*
 * Checks the return value maps that flow commands hand to the states they push. A table drives the
 * general test: every entry is built with and without a forced play, its state and its set of keys
 * are compared, and the ids in the map are matched against the environment. The later tests take
 * single commands and vary one input, such as the target, the evaluation state or a node key.
 * Changes to the environment come before the command is built, and calls to its setters before the
 * map is taken.
 */
#include "flowcommandfixture.h"

#include "common/command/commandobject_alternatemultiaction.h"
#include "common/command/commandobject_chainedaction.h"
#include "common/command/commandobject_customchoicedialog.h"
#include "common/command/commandobject_gettarget.h"
#include "common/command/commandobject_multiaction.h"
#include "common/command/commandobject_multiplayer.h"
#include "common/command/commandobject_picklist.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandobject_pushphase.h"
#include "common/rules/evaluationstate.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using FlowCommandMapTest = FlowCommandTest;

// A command as the action node builds it, the state it pushes, the keys of
// its map, and whether a forced play adds kForceReturn.
struct FlowMapCase {
    const char* name;
    std::function<CommandObject*(EvaluationEnvironment*)> build;
    int32_t stateToPush;
    std::set<int32_t> keys;
    // False also demands that a forced play leaves the key out, as the sets of keys are compared
    // for equality.
    bool takesForce;
};

// A map of owning pointers cannot be copied, so each caller gets a newly built one.
IntValueMap pickListNodeKeys()
{
    IntValueMap nodeKeys;
    for (const int32_t key : {2, 23, 28, 43, 44, 45, 46, 47, 48})
        nodeKeys[key] = std::make_unique<ValueData>(integerValue(key));
    return nodeKeys;
}

std::vector<FlowMapCase> flowMapCases()
{
    // The lambdas capture these by copy, so the addresses they pass point into the captured copies
    // and stay valid after this function returns.
    const ValueData number = integerValue(2);
    const ValueData text = stringValue("Choose");
    return {
        {"PlayCard", [](EvaluationEnvironment* e) { return new CommandObject_PlayCard(e); }, 251,
         {1, 3, 4, 5, 8, 16, 30}, false},
        {"GetTarget", [=](EvaluationEnvironment* e) { return new CommandObject_GetTarget(&number, &text, e); }, 250,
         {3, 4, 5, 13, 14}, false},
        {"MultiAction",
         [=](EvaluationEnvironment* e) {
             // The second argument is the kind. Its value 2 needs no custom commands, so null is
             // accepted for them; a 3 would assert.
             return new CommandObject_MultiAction(&number, &number, &number, &text, nullptr, nullptr, {}, e);
         },
         254, {3, 4, 5, 10, 11, 12, 13}, true},
        {"AlternateMultiAction",
         [=](EvaluationEnvironment* e) {
             return new CommandObject_AlternateMultiAction(&number, &number, &text, &text, e);
         },
         275, {3, 4, 5, 11, 12, 13, 39}, true},
        {"ChainedAction", [=](EvaluationEnvironment* e) { return new CommandObject_ChainedAction(&number, e); }, 256,
         {3, 4, 5, 18}, true},
        {"CustomChoiceDialog",
         [=](EvaluationEnvironment* e) {
             return new CommandObject_CustomChoiceDialog(&text, &text, &text, &number, e);
         },
         258, {4, 13, 18, 25, 26}, true},
        {"CustomChoiceDialogOfThreeButtons",
         [=](EvaluationEnvironment* e) {
             // The extra text accounts for key 31, the one difference from the keys of the entry
             // before.
             return new CommandObject_CustomChoiceDialog(&text, &text, &text, &text, &number, e);
         },
         258, {4, 13, 18, 25, 26, 31}, true},
        {"MultiPlayer", [=](EvaluationEnvironment* e) { return new CommandObject_MultiPlayer(&number, &number, e); },
         259, {4, 11, 18}, true},
        {"PickList", [](EvaluationEnvironment* e) { return new CommandObject_PickList(e, pickListNodeKeys()); }, 318,
         {3, 4, 5, 13, 38, 39, 40, 42, 43, 44, 45}, false},
        {"PushPhase",
         [](EvaluationEnvironment* e) {
             // Key 34 chooses the state, hence the 400 below, and stays out of the map. Key 28 is
             // what puts key 18 there.
             IntValueMap nodeKeys;
             nodeKeys[34] = std::make_unique<ValueData>(integerValue(400));
             nodeKeys[28] = std::make_unique<ValueData>(integerValue(7));
             return new CommandObject_PushPhase(e, nodeKeys);
         },
         400, {18}, false},
    };
}

} // namespace

// Each command pushes its state with the keys the state reads, names the
// acting player, the origin card and the current action by their ids, and
// leaves the game alone when run.
TEST_F(FlowCommandMapTest, EachCommandCarriesTheKeysOfTheStateItPushes)
{
    // Empties the list of display actions, so that the check at the end sees only what the
    // commands caused.
    takeDisplayActions();
    for (const bool forced : {false, true}) {
        mEnvironment.setForce(forced);
        for (const FlowMapCase& flow : flowMapCases()) {
            SCOPED_TRACE(std::string(flow.name) + (forced ? " forced" : ""));
            std::unique_ptr<CommandObject> command(flow.build(&mEnvironment));
            EXPECT_TRUE(command->getPushesState());
            EXPECT_EQ(command->getStateToPush(), flow.stateToPush);
            EXPECT_EQ(command->getDuration(), 0);
            EXPECT_EQ(command->getOriginatingCard(), mOrigin);
            EXPECT_FALSE(run(*command));
            EXPECT_FALSE(command->undoCommand());
            // Taken after the run and the undo, which shows that neither of them gives the map
            // away or changes its keys.
            std::unique_ptr<ReturnValueMap> map = takeMap(*command);
            ASSERT_NE(map, nullptr);
            std::set<int32_t> expected = flow.keys;
            if (forced && flow.takesForce)
                expected.insert(kForceReturn);
            EXPECT_EQ(keysOf(*map), expected);
            // Some maps name no player or card: the phase push has neither. The comparison of the
            // keys has already settled which ones are required, so these checks of the values can
            // be conditional.
            if (map->hasKey(kPlayerReturn)) {
                EXPECT_EQ(map->getIntegerValue(kPlayerReturn), mPlayer->getPlayerID());
            }
            if (map->hasKey(kCardPlayedReturn)) {
                EXPECT_EQ(map->getIntegerValue(kCardPlayedReturn), mOrigin->getElementID());
            }
            if (map->hasKey(kForceReturn)) {
                EXPECT_TRUE(map->getBooleanValue(kForceReturn));
            }
        }
    }
    EXPECT_TRUE(takeDisplayActions().empty());
}

TEST_F(FlowCommandMapTest, ACardPlayNamesItsActionAndTargetOrClearsTheTarget)
{
    CommandObject_PlayCard withTarget(&mEnvironment);
    std::unique_ptr<ReturnValueMap> map = takeMap(withTarget);
    EXPECT_EQ(map->getIntegerValue(kActionReturn), kActionID);
    EXPECT_EQ(map->getIntegerValue(kTarget1Return), mCard->getElementID());
    for (const int32_t key : {kIgnorePlayerReturn, kEmitMessageReturn, kIgnorePhaseReturn})
        EXPECT_TRUE(map->getBooleanValue(key)) << key;

    // With no target the map swaps key 1 for key 29: an explicit flag to clear the target, not a
    // target id of 0.
    mEnvironment.setTarget(nullptr);
    CommandObject_PlayCard withoutTarget(&mEnvironment);
    map = takeMap(withoutTarget);
    EXPECT_EQ(keysOf(*map), (std::set<int32_t>{3, 4, 5, 8, 16, 29, 30}));
    EXPECT_TRUE(map->getBooleanValue(kClearTargetReturn));
}

TEST_F(FlowCommandMapTest, ACardPlaySetterAddsItsKey)
{
    CommandObject_PlayCard command(&mEnvironment);
    // The setters must come before takeMap, since the map leaves the command there.
    command.setSkipCost(true);
    command.setEmittedEventReturn(false);
    command.setDependentAction(true);
    command.setSkipPreconditions(true);
    command.setOriginCardReturn(1234);
    command.setStateToPush(331);
    EXPECT_EQ(command.getStateToPush(), 331);
    std::unique_ptr<ReturnValueMap> map = takeMap(command);
    EXPECT_TRUE(map->getBooleanValue(kSkipCostReturn));
    // Presence is checked apart from the value, because a key stored as false is a statement of
    // its own and not the same as a missing key.
    EXPECT_TRUE(map->hasBooleanKey(kEmittedEventReturn));
    EXPECT_FALSE(map->getBooleanValue(kEmittedEventReturn));
    EXPECT_TRUE(map->getBooleanValue(kDependentActionReturn));
    EXPECT_TRUE(map->getBooleanValue(kSkipPreconditionsReturn));
    EXPECT_EQ(map->getIntegerValue(kOriginCardReturn), 1234);
}

TEST_F(FlowCommandMapTest, ACardPlayNeedsACurrentAction)
{
    // The constructor asserts here, where the target choice in the next test writes an action id
    // of 0 instead.
    mEnvironment.setCurrentAction(nullptr);
    EXPECT_HV_ASSERT(CommandObject_PlayCard command(&mEnvironment), "environment->getCurrentAction()");
}

// Without player, origin or action the ids are 0, where other commands would
// not know whom to ask.
TEST_F(FlowCommandMapTest, ATargetChoiceOfAnEmptyEnvironmentNamesNoOne)
{
    EvaluationEnvironment empty;
    empty.setGame(&mGame);
    const ValueData targets = integerValue(3);
    // The null text is why key 13, present in the table's target choice, is missing from the keys
    // here.
    CommandObject_GetTarget command(&targets, nullptr, &empty);
    std::unique_ptr<ReturnValueMap> map = takeMap(command);
    EXPECT_EQ(keysOf(*map), (std::set<int32_t>{3, 4, 5, 14}));
    for (const int32_t key : {kPlayerReturn, kCardPlayedReturn, kActionReturn})
        EXPECT_TRUE(map->hasIntegerKey(key) && map->getIntegerValue(key) == 0) << key;
    EXPECT_EQ(map->getIntegerValue(kValidTargetsReturn), 3);
}

TEST_F(FlowCommandMapTest, AMultiActionCarriesCustomCommandsOnlyForTheKindsThatRunThem)
{
    const std::unique_ptr<ValueData> customCommands = treeOf(integerValue(1));
    const ValueData number = integerValue(1);
    // The custom commands are passed every time, so the kind alone decides: 3 and 6 carry them, 2
    // leaves them out. The kind itself is in the map in all three cases.
    for (const auto& [kind, carries] : std::vector<std::pair<int32_t, bool>>{{2, false}, {3, true}, {6, true}}) {
        SCOPED_TRACE(kind);
        const ValueData kindValue = integerValue(kind);
        CommandObject_MultiAction command(&number, &kindValue, &number, nullptr, customCommands.get(), nullptr, {},
                                          &mEnvironment);
        std::unique_ptr<ReturnValueMap> map = takeMap(command);
        EXPECT_EQ(map->hasKey(kMultiActionCustomCommandObjectReturn), carries);
        EXPECT_EQ(map->getIntegerValue(kMultiActionCommandObjectReturn), kind);
    }
}

TEST_F(FlowCommandMapTest, AMultiActionRefusesMalformedKindsAndCustomCommands)
{
    const ValueData number = integerValue(1);
    const ValueData customKind = integerValue(3);
    const ValueData text = stringValue("2");
    struct MalformedCase {
        const ValueData* kind;
        const ValueData* customCommands;
        const char* failure;
    };
    // Each entry breaks one thing, and the expected text tells which check fired. A null kind
    // fails the same type check as a text, and the text "2" is not converted to a number. The last
    // two entries use the valid kind 3, so that the checks of the custom commands are reached.
    for (const MalformedCase& malformed : std::vector<MalformedCase>{
             {&text, nullptr, "mTypeID == kIntegerTypeID"},
             {nullptr, nullptr, "mTypeID == kIntegerTypeID"},
             {&customKind, nullptr, "customCommands"},
             {&customKind, &number, "customCommands->isExpressionTreeValue()"},
         }) {
        SCOPED_TRACE(malformed.failure);
        EXPECT_HV_ASSERT(CommandObject_MultiAction command(&number, malformed.kind, &number, nullptr,
                                                           malformed.customCommands, nullptr, {}, &mEnvironment),
                         malformed.failure);
    }
}

TEST_F(FlowCommandMapTest, AMultiActionMarksCostsAndHandsOnItsUntilQuery)
{
    const ValueData number = integerValue(1);
    IntValueMap nodeKeys;
    setNodeValue(nodeKeys, 38, integerValue(55));
    // Evaluating costs is the one state of the three that marks the command as a cost; for the
    // others the key is absent, not false. The until query, 55 under node key 38, is handed on in
    // all three.
    for (const auto& [state, isCost] : std::vector<std::pair<int32_t, bool>>{
             {kEvaluatingCosts, true}, {kEvaluatingEffects, false}, {kEvaluatingAll, false}}) {
        SCOPED_TRACE(state);
        mEnvironment.setCurrentEvaluationState(state);
        CommandObject_MultiAction command(&number, &number, &number, nullptr, nullptr, nullptr, nodeKeys,
                                          &mEnvironment);
        std::unique_ptr<ReturnValueMap> map = takeMap(command);
        EXPECT_EQ(map->hasKey(kIsCostReturn), isCost);
        EXPECT_EQ(map->getIntegerValue(kUntilReturn), 55);
    }
}

TEST_F(FlowCommandMapTest, APickListTakesOnlyTheParametersTheNodeHolds)
{
    IntValueMap nodeKeys;
    setNodeValue(nodeKeys, 47, integerValue(1));
    setNodeValue(nodeKeys, 28, integerValue(9));
    // Key 34 is the phase push's parameter and must be ignored here. Key 5 is missing from the
    // expected set because node key 2, its source, is not given.
    setNodeValue(nodeKeys, 34, integerValue(400));
    CommandObject_PickList command(&mEnvironment, nodeKeys);
    std::unique_ptr<ReturnValueMap> map = takeMap(command);
    EXPECT_EQ(keysOf(*map), (std::set<int32_t>{3, 4, 42, 44}));
    EXPECT_EQ(map->getIntegerValue(kLowerBoundReturn), 1);
    EXPECT_EQ(map->getIntegerValue(kStringListReturn), 9);
}

// Each node parameter lands under its own key: the parameters carry their
// node key as their value.
TEST_F(FlowCommandMapTest, APickListMapsEveryParameterToTheKeyOfTheState)
{
    CommandObject_PickList command(&mEnvironment, pickListNodeKeys());
    std::unique_ptr<ReturnValueMap> map = takeMap(command);
    // Distinct values expose a swap, such as 47 and 48 for the two bounds. The parameters are
    // handed on unconverted: kNotClosableReturn reads back as the integer 43.
    const std::vector<std::pair<int32_t, int32_t>> mapping = {
        {kLowerBoundReturn, 47}, {kUpperBoundReturn, 48}, {kActionReturn, 2},
        {kMultiActionPhaseDialogTextReturn, 23}, {kMultiActionPhaseDialogText2Return, 44},
        {kNotClosableReturn, 43}, {kPropertyKeyReturn, 45}, {kStringListReturn, 28}, {kNoAutoActionReturn, 46},
    };
    for (const auto& [returnKey, nodeKey] : mapping)
        EXPECT_EQ(map->getIntegerValue(returnKey), nodeKey) << returnKey;
}

TEST_F(FlowCommandMapTest, APhasePushNeedsAnIntegerPhase)
{
    IntValueMap nodeKeys;
    // A map without key 34 fails the same type check as the text below, so a missing phase has no
    // default.
    EXPECT_HV_ASSERT(CommandObject_PushPhase command(&mEnvironment, nodeKeys), "mTypeID == kIntegerTypeID");
    setNodeValue(nodeKeys, 34, stringValue("400"));
    EXPECT_HV_ASSERT(CommandObject_PushPhase command(&mEnvironment, nodeKeys), "mTypeID == kIntegerTypeID");
    setNodeValue(nodeKeys, 34, integerValue(374));
    CommandObject_PushPhase command(&mEnvironment, nodeKeys);
    EXPECT_EQ(command.getStateToPush(), 374);
    // Key 34 was the sole parameter, so nothing is left for the map. It exists but is empty: this
    // command adds no player, card or action id.
    EXPECT_TRUE(keysOf(*takeMap(command)).empty());
}
