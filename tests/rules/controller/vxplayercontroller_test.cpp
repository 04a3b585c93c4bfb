#include "controllerfixture.h"

#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/client/displayaction.h"
#include "common/rules/evaluationstate.h"
#include "common/node/expressiontreenode.h"
#include "common/node/valuenode.h"
#include "common/rules/rulesetdata.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/property/vxtutorialdb.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/treevalue.h"

#include <algorithm>
#include <functional>

namespace {

// A command that notes its name when it runs and when it is deleted, and
// hands the follow-ups or replacements it is given to its result.
class NotingCommand : public CommandObject
{
public:
    NotingCommand(EvaluationEnvironment* environment, std::string name, std::vector<std::string>& ran,
                  std::vector<std::string>& deleted)
        : CommandObject(environment), mName(std::move(name)), mRan(ran), mDeleted(deleted)
    {
    }
    ~NotingCommand() override { mDeleted.push_back(mName); }
    bool doCommand(CommandResult& result) override
    {
        mRan.push_back(mName);
        for (CommandObject* followUp : mFollowUps)
            result.addFollowUpCommand(followUp);
        for (CommandObject* replacement : mReplacements)
            result.addReplacementCommand(replacement);
        return true;
    }
    std::string mName;
    std::vector<std::string>& mRan;
    std::vector<std::string>& mDeleted;
    CommandObjectList mFollowUps;
    CommandObjectList mReplacements;
};

} // namespace

class VXPlayerControllerTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        mController = seatedController();
        mSeat = new VXPlayerController;
        mSeat->setPlayerID(1);
        mSeat->setMainController(mController.get());
        mController->setPlayerController(mSeat);
        mSeat->loadScript("Lesson");
    }

    // Step n of the script builds what the function builds.
    void addStep(int32_t step, StepTestNode::Build build, bool succeeds = true)
    {
        addRuleSet(*mSeat->getScript(), step, std::move(build), succeeds);
    }
    // A step that waits for the kind and arguments.
    void addWaitStep(int32_t step, int32_t kind, const Integers& expected)
    {
        addStep(step, [kind, expected](EvaluationEnvironment* environment) {
            environment->addCommandObject(new VXCommandObject_WaitFor(waitValue(kind, expected), environment));
        });
    }
    // Arms the seat with the kind and the expected argument values.
    void expect(int32_t kind, std::map<int32_t, const ValueData*> expected)
    {
        ValueData wait;
        wait.ensureIntValueMap();
        for (const auto& [key, value] : expected)
            wait.setIntValueMapEntry(key, value);
        mSeat->setExpectedInput(kind);
        mSeat->setExpectedArgs(wait);
    }
    static std::map<int32_t, ValueData> given(const Integers& integers)
    {
        std::map<int32_t, ValueData> arguments;
        for (const auto& [key, integer] : integers)
            arguments.emplace(key, integerValue(integer));
        return arguments;
    }

    std::unique_ptr<VXMainController> mController;
    VXPlayerController* mSeat = nullptr;
};

// Before the script waits, and once it has run out, every input passes;
// while it waits only the awaited input does, and taking it runs on to the
// next wait. Each later step only counts on.
TEST_F(VXPlayerControllerTest, TheScriptGuardsInputOnlyWhileItWaits)
{
    addWaitStep(1, 4, {{1, 55}});
    addStep(2, [](EvaluationEnvironment*) {});
    addWaitStep(3, 9, {{1, 7}});
    EXPECT_TRUE(mSeat->checkInput(2, {}));
    EXPECT_TRUE(mSeat->checkInput(4, given({{1, 56}})));

    mSeat->stepScript();
    EXPECT_EQ(mSeat->getStep(), 1);
    EXPECT_EQ(mSeat->getExpectedInput(), 4);
    EXPECT_FALSE(mSeat->checkInput(2, {}));
    EXPECT_FALSE(mSeat->checkInput(4, given({{1, 56}})));
    EXPECT_TRUE(mSeat->checkInput(4, given({{1, 55}})));

    mSeat->stepScript();
    EXPECT_EQ(mSeat->getStep(), 3);
    EXPECT_EQ(mSeat->getExpectedInput(), 9);
    EXPECT_FALSE(mSeat->checkInput(4, given({{1, 55}})));

    mSeat->stepScript();
    EXPECT_EQ(mSeat->getStep(), 4);
    EXPECT_EQ(mSeat->getExpectedInput(), 0);
    EXPECT_TRUE(mSeat->checkInput(2, {}));
    EXPECT_TRUE(mSeat->checkInput(4, given({{1, 56}})));
    mSeat->stepScript();
    EXPECT_EQ(mSeat->getStep(), 5);
}

// An expected value is an integer, the game option a text names (0 for a
// name of no option) or an expression evaluated for the match, which stays
// an expression; a given integer list matches when it holds the value and a
// missing argument never matches. An awaited voter of -1 is any card. Each
// accepted check tells the board.
TEST_F(VXPlayerControllerTest, ExpectedValuesAreResolvedAgainstTheMatch)
{
    mController->setGameOption("galaxy", 31);
    mController->setGameOption("bonus", 12);
    ValueNode optionNode;
    optionNode.setNodeProperty(ValueNode::kGameOptionNodeProperty);
    optionNode.setValue(stringValue("bonus"));
    const std::unique_ptr<ValueData> expression = treeValueOf(optionNode);
    const ValueData galaxy = stringValue("galaxy");
    const ValueData nothing = stringValue("nothing");
    const ValueData five = integerValue(5);
    const ValueData anyVoter = integerValue(-1);
    const ValueData votedFor = integerValue(20002);
    const ValueData category = integerValue(20003);
    const ValueData list = integerListValue({4, 5, 6});
    const ValueData unknownType = booleanValue(true);
    using Arguments = std::map<int32_t, ValueData>;
    const auto arguments = [](std::initializer_list<std::pair<const int32_t, const ValueData*>> values) {
        Arguments made;
        for (const auto& [key, value] : values)
            made.emplace(key, *value);
        return made;
    };
    const struct
    {
        const char* name;
        int32_t kind;
        std::map<int32_t, const ValueData*> expected;
        Arguments input;
        bool accepted;
    } cases[] = {
        {"integer", 4, {{1, &five}}, given({{1, 5}}), true},
        {"other integer", 4, {{1, &five}}, given({{1, 6}}), false},
        {"list holding it", 5, {{1, &five}}, arguments({{1, &list}}), true},
        {"missing argument", 5, {{1, &five}}, {}, false},
        {"named option", 3, {{1, &galaxy}}, given({{1, 31}}), true},
        {"name of no option", 3, {{1, &nothing}}, given({{1, 0}}), true},
        {"name of no option, card", 3, {{1, &nothing}}, given({{1, 31}}), false},
        {"expression", 9, {{1, expression.get()}}, given({{1, 12}}), true},
        {"expression, other item", 9, {{1, expression.get()}}, given({{1, 11}}), false},
        {"other type expects 0", 9, {{1, &unknownType}}, given({{1, 0}}), true},
        {"second of two", 6, {{1, &five}, {2, &galaxy}}, given({{1, 5}, {2, 30}}), false},
        {"both of two", 13, {{1, &five}, {2, &galaxy}}, given({{1, 5}, {2, 31}}), true},
        {"third of three", 8, {{1, &five}, {2, &five}, {3, &five}}, given({{1, 5}, {2, 5}, {3, 4}}), false},
        {"any voter", 10, {{1, &anyVoter}, {2, &votedFor}, {3, &category}},
         given({{1, 77}, {2, 20002}, {3, 20003}}), true},
        {"any voter, other vote", 10, {{1, &anyVoter}, {2, &votedFor}, {3, &category}},
         given({{1, 77}, {2, 20004}, {3, 20003}}), false},
        {"any voter, other category", 10, {{1, &anyVoter}, {2, &votedFor}, {3, &category}},
         given({{1, 77}, {2, 20002}, {3, 20004}}), false},
        {"named voter", 10, {{1, &five}, {2, &votedFor}, {3, &category}}, given({{1, 77}, {2, 20002}, {3, 20003}}),
         false},
        {"kind without arguments", 12, {}, given({{1, 5}}), true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        expect(testCase.kind, testCase.expected);
        EXPECT_EQ(mSeat->checkInput(testCase.kind, testCase.input), testCase.accepted);
        const std::vector<int32_t> shown = takeShownTypes(*mController);
        EXPECT_EQ(shown, testCase.accepted ? std::vector<int32_t>{VXPlayerController::kInputAcceptedAction}
                                           : std::vector<int32_t>{});
        EXPECT_EQ(mSeat->getExpectedInput(), testCase.kind);
    }
    expect(9, {{1, expression.get()}});
    mSeat->checkInput(9, given({{1, 12}}));
    EXPECT_TRUE(mSeat->getExpectedArgs().getValueAsIntValueMap().at(1)->isExpressionTreeValue());
}

// A script whose wait leaves out an argument its kind compares, or whose
// expected arguments are no map, refuses the input with a line in the error
// log and throws nothing: the board asks the seat about list choices
// directly, outside the controller's guard. A kind that compares nothing
// still passes.
TEST_F(VXPlayerControllerTest, AWaitWithoutItsArgumentsRefusesTheInput)
{
    const ValueData five = integerValue(5);
    const struct
    {
        const char* name;
        int32_t kind;
        bool asMap;
        std::map<int32_t, const ValueData*> expected;
        bool accepted;
        const char* logged;
    } cases[] = {
        {"no map", 9, false, {}, false, "Script Lesson waits for input 9 without its argument 1"},
        {"second of two left out", 6, true, {{1, &five}}, false,
         "Script Lesson waits for input 6 without its argument 2"},
        {"third of three left out", 10, true, {{1, &five}, {2, &five}}, false,
         "Script Lesson waits for input 10 without its argument 3"},
        {"kind comparing nothing, no map", 2, false, {}, true, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (testCase.asMap) {
            expect(testCase.kind, testCase.expected);
        } else {
            mSeat->setExpectedInput(testCase.kind);
            mSeat->setExpectedArgs(integerValue(5));
        }
        bool accepted = !testCase.accepted;
        EXPECT_NO_THROW(accepted = mSeat->checkInput(testCase.kind, given({{1, 5}, {2, 5}, {3, 5}})));
        EXPECT_EQ(accepted, testCase.accepted);
        for (const DisplayAction* shown : mController->getDisplayActions()) {
            ASSERT_EQ(shown->getNumArgs(), 1u);
            EXPECT_EQ(shown->getArg(0).getValueAsInteger(), mController->getGameID()) << "the match's game id";
        }
        EXPECT_EQ(takeShownTypes(*mController), testCase.accepted
                                                    ? std::vector<int32_t>{VXPlayerController::kInputAcceptedAction}
                                                    : std::vector<int32_t>{});
        if (testCase.logged) {
            const std::string errors = mLogs.read("hv_error.log");
            EXPECT_NE(errors.find(testCase.logged), std::string::npos) << errors;
        }
    }
}

// A step runs its commands in order, each command's follow-ups before the
// next one; replacements take the place of the rest, which is dropped. A
// step whose rules fail is logged with its number, its commands still run
// and the script goes on. Every command is deleted once it has run. Each
// step's rules are evaluated as effects of the seat's player, from its
// holder card.
TEST_F(VXPlayerControllerTest, AStepRunsItsCommandsWithTheirFollowUpsFirst)
{
    std::vector<std::string> ran;
    std::vector<std::string> deleted;
    Player* seatPlayer = mController->getPlayer(1);
    ASSERT_NE(seatPlayer->getHolderCard(), nullptr);
    std::vector<const Card*> origins;
    std::vector<int32_t> states;
    addStep(1, [&](EvaluationEnvironment* environment) {
        EXPECT_EQ(environment->getGame(), mController.get());
        EXPECT_EQ(environment->getPlayer(), seatPlayer);
        origins.push_back(environment->getOriginCard());
        states.push_back(environment->getCurrentEvaluationState());
        auto* first = new NotingCommand(environment, "first", ran, deleted);
        auto* followUp = new NotingCommand(environment, "follow-up", ran, deleted);
        followUp->mFollowUps.push_back(new NotingCommand(environment, "its follow-up", ran, deleted));
        first->mFollowUps.push_back(followUp);
        environment->addCommandObject(first);
        environment->addCommandObject(new NotingCommand(environment, "second", ran, deleted));
    });
    addStep(2, [&](EvaluationEnvironment* environment) {
        auto* replaced = new NotingCommand(environment, "replaced", ran, deleted);
        replaced->mReplacements.push_back(new NotingCommand(environment, "replacement", ran, deleted));
        replaced->mFollowUps.push_back(new NotingCommand(environment, "ignored follow-up", ran, deleted));
        environment->addCommandObject(replaced);
        environment->addCommandObject(new NotingCommand(environment, "dropped", ran, deleted));
    }, false);
    addWaitStep(3, 2, {});
    mSeat->stepScript();
    EXPECT_EQ(origins, std::vector<const Card*>{seatPlayer->getHolderCard()});
    EXPECT_EQ(states, std::vector<int32_t>{kEvaluatingEffects});
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "follow-up", "its follow-up", "second", "replaced",
                                             "replacement"}));
    std::vector<std::string> sortedDeleted = deleted;
    std::sort(sortedDeleted.begin(), sortedDeleted.end());
    EXPECT_EQ(sortedDeleted, (std::vector<std::string>{"dropped", "first", "follow-up", "ignored follow-up",
                                                       "its follow-up", "replaced", "replacement", "second"}));
    EXPECT_EQ(mSeat->getStep(), 3);
    EXPECT_EQ(mSeat->getExpectedInput(), 2);
    const std::string errors = mLogs.read("hv_error.log");
    EXPECT_NE(errors.find("Failed evaluation for rule in stepScript 2"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("stepScript 1"), std::string::npos) << errors;
}

// While the simultaneous orders are the current state, a step's commands
// are handed to them: they run in a response state of their own, after
// which the orders wait for commands again.
TEST_F(VXPlayerControllerTest, AStepDuringTheOrdersIsRunByTheOrdersState)
{
    StateMachine* machine = mController->getCurrentTurn()->getCurrentStateMachine();
    machine->pushState(new VXPlanningPhaseState(machine));
    auto* orders = new VXSimultaneousQueuedPlayState(machine);
    machine->pushState(orders);
    ASSERT_EQ(machine->getCurrentState(), orders);
    mController->setGeneralLogEnabled(true);
    std::vector<std::string> ran;
    std::vector<std::string> deleted;
    addStep(1, [&](EvaluationEnvironment* environment) {
        environment->addCommandObject(new NotingCommand(environment, "scripted", ran, deleted));
    });
    addWaitStep(2, 2, {});
    mSeat->stepScript();
    EXPECT_EQ(ran, std::vector<std::string>{"scripted"});
    EXPECT_EQ(deleted, std::vector<std::string>{"scripted"});
    EXPECT_EQ(machine->getCurrentState(), orders);
    EXPECT_EQ(orders->getStep(), VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState);
    QFile log(QString::fromStdString(mData.path() + "/hv_general_" + std::to_string(kMatchID) + ".log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::string general = log.readAll().toStdString();
    EXPECT_NE(general.find("kDoScriptedCommandsPlayState"), std::string::npos);
    EXPECT_NE(general.find("VXPlayer::stepScript 0"), std::string::npos) << general;
    EXPECT_EQ(mSeat->getStep(), 2);
    machine->clearStates();
}
