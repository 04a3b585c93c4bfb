/*
 * Checks how a keyword command and a property modifier command change a target card, when the game
 * registers the change with a duration, and how the change is taken back. The tests call playing()
 * first, which puts an origin card, the target and an action into the shared environment, and
 * build the command afterwards from that environment. doCommand applies the change and undoCommand
 * reverts it. The last test goes the same way through the turn's state machine and undoes the
 * change through a copy read back from the stored command.
 */
#include "effectfixture.h"
#include "common/all/binarystream.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/command/vxcommandobject_modifyproperty.h"
#include "common/node/valuenode.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Property key on the origin card; its value is what the effect duration map holds for a
// registered command.
constexpr int32_t kEffectDuration = 20735;
constexpr int32_t kKeyword = 20301;
constexpr int32_t kKey = VXCard::kCultureKey;

} // namespace

class TimedEffectTest : public EffectTest
{
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        // The starting value 5 is what the modifiers add to: 5 + 3 reads as 8, and as 5 again
        // after the undo.
        mTarget = addTyped(2, VXCard::kShipType, {{kKey, integerValue(5)}});
    }

    // A card of seat 1 with the effect duration, playing an action of the
    // duration on the target.
    void playing(int32_t effectDuration, int32_t actionDuration)
    {
        VXCard* origin = addTyped(1, VXCard::kShipType, {{kEffectDuration, integerValue(effectDuration)}});
        mEnvironment.setOriginCard(origin);
        mEnvironment.setTarget(mTarget);
        // Each call uses a fresh number, 601 for the first, so that no two calls in a test define
        // the same action.
        mEnvironment.setCurrentAction(defineModifyingAction(600 + ++mActions, actionDuration));
    }

    // The caller owns the returned command. The amount is passed as a pointer to a local, which is
    // valid only while the constructor runs.
    CommandObject* modify(int32_t amount, const ValueData* mapped = nullptr)
    {
        const ValueData value = integerValue(amount);
        return new VXCommandObject_ModifyProperty(true, kKey, &value, mapped, &mEnvironment);
    }

    VXCard* mTarget = nullptr;
    int32_t mActions = 0;
};

// In these cases a registration needs both a nonzero effect duration on the origin card and an
// action duration of 22 or 23. The pair 2 and 22 gives one entry, the command's ID with 2, while 2
// with 24 and 0 with 22 leave the map empty.
TEST_F(TimedEffectTest, OnlyACardWithAnEffectDurationAndATimedActionRegistersItsChange)
{
    struct Case {
        int32_t effectDuration, actionDuration;
        bool registered;
    };
    // Builders instead of finished commands, because each case has to construct its command after
    // playing() has set the origin card and the action.
    const std::vector<std::function<CommandObject*(EvaluationEnvironment*)>> builds = {
        [](EvaluationEnvironment* e) -> CommandObject* { return new VXCommandObject_AddKeyword(true, integerValue(kKeyword), e); },
        [this](EvaluationEnvironment*) { return modify(2); },
    };
    for (const auto& build : builds) {
        for (const Case& entry : {Case{2, 22, true}, Case{3, 23, true}, Case{2, 24, false}, Case{0, 22, false}}) {
            SCOPED_TRACE(std::to_string(entry.effectDuration) + " " + std::to_string(entry.actionDuration));
            playing(entry.effectDuration, entry.actionDuration);
            std::unique_ptr<CommandObject> command(build(&mEnvironment));
            // Cleared right before the run, so that an entry found below comes from this doCommand
            // and not from an earlier case.
            mGame.getEffectDurationMap().clear();
            CommandResult result;
            ASSERT_TRUE(command->doCommand(result));
            const std::map<int32_t, int32_t> expected =
                entry.registered ? std::map<int32_t, int32_t>{{command->getElementID(), entry.effectDuration}}
                                 : std::map<int32_t, int32_t>{};
            EXPECT_EQ(mGame.getEffectDurationMap(), expected);
            // Taken back in each of the eight rounds, so that changes do not pile up on the shared
            // target.
            EXPECT_TRUE(command->undoCommand());
        }
    }
}

TEST_F(TimedEffectTest, AKeywordAndAModifierAreTakenBackByTheirUndo)
{
    playing(2, 22);
    std::unique_ptr<CommandObject> keyword(new VXCommandObject_AddKeyword(true, integerValue(kKeyword), &mEnvironment));
    std::unique_ptr<CommandObject> modifier(modify(3));
    CommandResult result;
    ASSERT_TRUE(keyword->doCommand(result));
    ASSERT_TRUE(modifier->doCommand(result));
    // As the running state does after each command.
    mGame.incrementChangeCounter();
    EXPECT_TRUE(mTarget->hasKeyword(kKeyword));
    EXPECT_EQ(mTarget->getAttributeValue(kKey, &mEnvironment), 8);
    EXPECT_TRUE(keyword->undoCommand());
    EXPECT_TRUE(modifier->undoCommand());
    mGame.incrementChangeCounter();
    EXPECT_FALSE(mTarget->hasKeyword(kKeyword));
    EXPECT_EQ(mTarget->getAttributeValue(kKey, &mEnvironment), 5);

    // Without a target both commands can still be built, but their doCommand answers false. A
    // missing value is caught earlier, by the assertion in the constructor.
    mEnvironment.setTarget(nullptr);
    std::unique_ptr<CommandObject> untargeted(modify(1));
    EXPECT_FALSE(untargeted->doCommand(result));
    std::unique_ptr<CommandObject> untargetedKeyword(
        new VXCommandObject_AddKeyword(true, integerValue(kKeyword), &mEnvironment));
    EXPECT_FALSE(untargetedKeyword->doCommand(result));
    EXPECT_HV_ASSERT(VXCommandObject_ModifyProperty(true, kKey, nullptr, nullptr, &mEnvironment), "valueData");
}

TEST_F(TimedEffectTest, AMappedModifierGoesThroughTheHolderCardOnlyWhenItNamesOne)
{
    Card* holder = mGame.getPlayer(1)->getHolderCard();
    ValueNode holderNode;
    holderNode.setValue(integerValue(holder->getElementID()));
    const std::unique_ptr<ValueData> holderTree = treeValueOf(holderNode);
    struct Case {
        const char* name;
        ValueData mapped;
        bool throughHolder;
    };
    const Case cases[] = {
        {"the holder card", integerValue(holder->getElementID()), true},
        // A rule names the holder card by an expression, evaluated when the
        // command is built.
        {"an expression naming the holder card", *holderTree, true},
        {"another card", integerValue(mTarget->getElementID()), false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const bool throughHolder = entry.throughHolder;
        playing(2, 22);
        std::unique_ptr<CommandObject> command(modify(4, &entry.mapped));
        CommandResult result;
        ASSERT_TRUE(command->doCommand(result));
        std::vector<AttributeModifier*>* own = nullptr;
        mTarget->getModifierList(kKey, own);
        // Through the holder card, the target's own list stays empty and the holder answers 4 for
        // it. Mapped to another card, the modifier is the one entry in the target's own list and
        // the holder answers 0.
        EXPECT_EQ(own->size(), throughHolder ? 0u : 1u);
        EXPECT_EQ(holder->calculateMappedModifier(mTarget, kKey, &mEnvironment), throughHolder ? 4 : 0);
        EXPECT_TRUE(command->undoCommand());
        EXPECT_EQ(holder->calculateMappedModifier(mTarget, kKey, &mEnvironment), 0);
        mTarget->getModifierList(kKey, own);
        EXPECT_TRUE(own->empty());
    }
}

TEST_F(TimedEffectTest, ARegisteredChangeOutlivesItsResponseStateAndUndoesFromItsStoredForm)
{
    playing(2, 22);
    CommandObject* command = modify(2);
    const int32_t commandID = command->getElementID();
    StateMachine* machine = mGame.getCurrentTurn()->findCurrentStateMachine();
    const size_t states = machine->getStateCount();
    HandleResponseState* running = machine->createHandleResponseState();
    running->setCommands({command});
    machine->pushState(running);
    // The count is the old one again as soon as pushState returns, so the state has run its
    // command and left within that call.
    EXPECT_EQ(machine->getStateCount(), states) << "the response state is done";
    ASSERT_EQ(mGame.getPlayElement(commandID), command);
    EXPECT_EQ(mGame.getEffectDurationMap(), (std::map<int32_t, int32_t>{{commandID, 2}}));
    EXPECT_EQ(mTarget->getAttributeValue(kKey, &mEnvironment), 7);

    // The command is filed here under the action's duration, 22, while the effect duration map
    // holds the origin card's 2 for it.
    ASSERT_EQ(mGame.getCommandDurations()[22].size(), 1u);
    EXPECT_EQ(mGame.getCommandDurations()[22].front().second, command);

    // Read back from its stored form, the change still undoes.
    BinaryStream stream;
    command->convertComponentToData(stream);
    VXCommandObject_ModifyProperty kept;
    kept.setGame(&mGame);
    kept.setGameID(mGame.getGameID());
    // The copy takes the ID of the command that made the change. Its undo brings 7 back to 5
    // although the copy itself never ran doCommand.
    kept.setElementID(commandID);
    BinaryStream input;
    load(input, bytesOf(stream));
    ASSERT_TRUE(kept.reconstructComponentFromData(input));
    EXPECT_TRUE(kept.undoCommand());
    mGame.incrementChangeCounter();
    EXPECT_EQ(mTarget->getAttributeValue(kKey, &mEnvironment), 5);
}
