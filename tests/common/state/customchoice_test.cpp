/*
 * Checks CustomChoiceDialogState, in which one player picks between effects, on the authority's
 * seat, on the chooser's client and on a seat that looks on. A ChoiceSeat joins a game, a turn and
 * a machine to a bottom state that records the dialogs; enter() pushes a map from choiceMap() and
 * then the choice. The authority evaluates the effect trees, whose nodes file commands that say
 * whether they are possible, and sends its verdict to the seats. The effect that is carried out
 * notes itself in gChoiceEffects, which the seats share and effectsRun() empties. deliver() moves
 * queued commands to another seat, so a test decides when each side hears of the other.
 */
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_finishcustomchoice.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/customchoicedialogstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the parts in the order given, so an expected archive can be written as a row of its
// fields.
Bytes joinBytes(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// What the effects of the choices did, as "game <id>: do <name>".
std::vector<std::string> gChoiceEffects;

// The command an effect builds: it may run when the rule says so and notes
// that it ran.
class ChoiceEffectCommand : public CommandObject
{
public:
    ChoiceEffectCommand(EvaluationEnvironment* environment, std::string name, bool possible)
        : CommandObject(environment), mName(std::move(name)), mPossible(possible)
    {
        mCommandTypeName = "ChoiceEffectCommand";
    }

    // The environment plays no part; the answer was fixed when the node built the command. False
    // makes the choice treat the effect as impossible and not offer its button.
    bool checkPreconditions(EvaluationEnvironment* environment) override { return mPossible; }
    bool doCommand(CommandResult& result) override
    {
        // The game id tells the seats apart, since they write to the same vector: in the two-seat
        // test the authority is game 4 and the client game 5.
        gChoiceEffects.push_back("game " + std::to_string(getGame()->getGameID()) + ": do " + mName);
        return true;
    }
    // Reports success but leaves the note in place, so an undone effect would still count as run.
    bool undoCommand() override { return true; }

private:
    std::string mName;
    bool mPossible;
};

// An effect of a choice: builds the command named by node value 1, which may
// run when node value 2 is true, and answers node value 3; node value 4, when
// given, becomes the environment's custom number.
class ChoiceEffectNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19975;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ChoiceEffectNode"; }
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // The command is filed even when value 2 is false, because possibility is asked later
        // through checkPreconditions(). Values 1 to 3 must be set; only value 4 is optional.
        environment->addCommandObject(new ChoiceEffectCommand(environment, getNodeValue(1)->getValueAsString(),
                                                              getNodeValue(2)->getValueAsBoolean()));
        if (const ValueData* customNumber = getNodeValue(4))
            environment->setCustomNumber(customNumber->getValueAsInteger());
        // Value 3 is the effect's answer and goes into result, while the returned true says only
        // that the evaluation itself worked.
        result.copyFrom(*getNodeValue(3));
        return true;
    }
};

// A dialog the choice showed.
struct ShownDialog
{
    std::string text;
    std::vector<std::string> buttons;
    std::string waitText;

    // Compares the texts and the whole button list, so two buttons never equal three, even when
    // the third is empty.
    bool operator==(const ShownDialog&) const = default;
};

// Lets GoogleTest print a dialog readably when a comparison fails; it is found because it lives in
// the namespace of ShownDialog.
std::ostream& operator<<(std::ostream& out, const ShownDialog& dialog)
{
    out << "{\"" << dialog.text << "\"";
    for (const std::string& button : dialog.buttons)
        out << ", \"" << button << "\"";
    return out << ", wait \"" << dialog.waitText << "\"}";
}

// The phase at the bottom of the stack: it has an environment for the
// choice to copy, stays when uncovered and keeps the choice's dialogs.
class CustomChoiceBottomState : public StateMachineState
{
public:
    static constexpr int32_t kClassID = 19976;

    // Lets the registered class be created without a machine, as reading an archived machine back
    // needs; the other constructor is for a state pushed by hand.
    CustomChoiceBottomState() = default;
    explicit CustomChoiceBottomState(StateMachine* machine) : StateMachineState(machine) {}

    int32_t getClassID() const override { return kClassID; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        // The header goes before the base part, and reading takes them in the same order, stopping
        // at a header it cannot read. The recorded dialogs are not stored, so a restored bottom
        // state starts with none.
        writeHeader(stream);
        return StateMachineState::convertComponentToData(stream);
    }
    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        int32_t version = 0;
        return readHeader(stream, version) && StateMachineState::reconstructComponentFromData(stream);
    }

    // The environment exists once the state has been entered, so a test can set numbers on it as
    // soon as the seat is built.
    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
        // Dialogs of other phases are ignored, so mDialogs holds nothing but what the choice
        // showed.
        if (phaseName == "CustomChoice")
            mDialogs.push_back({dialogText, {button1, button2}, waitText});
    }
    // Records three buttons where the other overload records two, so a test can tell a missing
    // third button from one with an empty text.
    void showPhaseDialogWithThreeButtons(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                                         const std::string& button1, const std::string& button2,
                                         const std::string& button3, const std::string& waitText) override
    {
        if (phaseName == "CustomChoice")
            mDialogs.push_back({dialogText, {button1, button2, button3}, waitText});
    }

    // Grows with each dialog; a test that cares only about a later one clears it first.
    std::vector<ShownDialog> mDialogs;
};

// One seat of a match of players 1 and 2: its
// game, a turn and a machine with the bottom state and, on top of the
// return-value stack, the map the response state that pushes a choice runs
// its commands with.
struct ChoiceSeat
{
    // The authority flag becomes the game's server mode, and the two players are added in order so
    // that they are players 1 and 2.
    ChoiceSeat(int32_t gameID, int32_t myPlayerID, bool authority)
    {
        game.setGameID(gameID);
        game.addPlayer(new Player);
        game.addPlayer(new Player);
        game.setMyPlayerID(myPlayerID);
        game.setServerMode(authority);
        turn = new PlayPhaseTurn;
        turn->setGame(&game);
        turn->setActivePlayer(game.getPlayer(1));
        game.setCurrentTurn(turn);
        machine = new StateMachine;
        machine->setGame(&game);
        // The machine must know its game and belong to the turn before the bottom state is pushed,
        // because the push enters the state.
        turn->setCurrentStateMachine(machine);
        bottom = new CustomChoiceBottomState(machine);
        machine->pushState(bottom);
        machine->pushReturnValueMap(new ReturnValueMap);
        game.generalLog(true);
    }

    // The text the dialog should show to those who wait, with the chooser's name as this seat's
    // game knows it.
    std::string waitText(int32_t chooserID) const
    {
        return "Wait while " + game.getPlayerName(chooserID) + " chooses which action to take.";
    }

    // Null when another state is on top, so it also answers whether the choice is still open.
    CustomChoiceDialogState* choice() const { return dynamic_cast<CustomChoiceDialogState*>(machine->getCurrentState()); }

    // The commands queued for the seat, handed over.
    std::vector<std::unique_ptr<GameCommand>> takeSent(int32_t seatID)
    {
        std::vector<std::unique_ptr<GameCommand>> sent;
        // Pops until the queue gives null, which leaves it empty. Calling this and ignoring the
        // result therefore discards everything queued so far.
        while (GameCommand* command = game.popOutgoingCommand(seatID))
            sent.emplace_back(command);
        return sent;
    }

    // Runs the commands queued for the seat on the other seat's game.
    void deliver(int32_t seatID, ChoiceSeat& receiver)
    {
        for (std::unique_ptr<GameCommand>& command : takeSent(seatID)) {
            // The command was made for the sender's game; binding it to the receiver's makes
            // execute() act there. The commands run in the order they were queued.
            command->bindToGame(&receiver.game);
            command->execute();
        }
    }

    RulesTestGame game;
    PlayPhaseTurn* turn = nullptr;
    // A plain pointer to the turn's current machine. When a test gives the turn another machine,
    // this has to be set again, because choice() reads it.
    StateMachine* machine = nullptr;
    CustomChoiceBottomState* bottom = nullptr;
};

// An effect of a choice and whether the authority finds it possible.
struct ChoiceEffect
{
    std::string name;
    // True by default, so an effect written as {"first"} is a possible one.
    bool possible = true;
};

// The verdicts a seat was sent, as (player, number 1, number 2).
std::vector<std::vector<int32_t>> verdictsOf(const std::vector<std::unique_ptr<GameCommand>>& sent)
{
    std::vector<std::vector<int32_t>> verdicts;
    for (const auto& command : sent) {
        // Other kinds of command are passed over, so the result is empty when no verdict was sent,
        // and two entries would show a verdict sent twice.
        if (const auto* verdict = dynamic_cast<const GameCommand_StateSpecificMessage*>(command.get()))
            verdicts.push_back({verdict->getPlayerID(), verdict->getValue1()->getValueAsInteger(),
                                verdict->getValue2()->getValueAsInteger()});
    }
    return verdicts;
}

class CustomChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<ChoiceEffectNode>();
        ComponentFactory::registerPersistentClass<CustomChoiceBottomState>();
        // The vector is global and would otherwise carry notes over from the test before.
        gChoiceEffects.clear();
    }

    // An effect tree, kept for the test: the maps and the states share it as
    // rule data does.
    const ValueData& effectTree(const ChoiceEffect& effect, std::optional<int32_t> customNumber = std::nullopt)
    {
        // The returned reference stays valid when more trees are added: the vector may move its
        // pointers, but not the values they own.
        ChoiceEffectNode node;
        node.setNodeValue(1, stringValue(effect.name));
        node.setNodeValue(2, booleanValue(effect.possible));
        node.setNodeValue(3, booleanValue(true));
        // Without a number, value 4 is left unset and the node does not touch the environment's
        // custom number.
        if (customNumber)
            node.setNodeValue(4, integerValue(*customNumber));
        mTrees.push_back(treeValueOf(node));
        return *mTrees.back();
    }

    // The custom-choice command's map for the chooser, with the buttons
    // "Attack", "Defend" and, with a third effect, "Wait"; without the
    // omitted key.
    ReturnValueMap* choiceMap(int32_t chooserID, const std::vector<ChoiceEffect>& effects, bool noAutoAction = false,
                              const std::string& text = "Pick one", int32_t omittedKey = 0)
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, chooserID);
        ValueData trees;
        trees.ensureValueDataList();
        for (const ChoiceEffect& effect : effects) {
            // Each entry starts empty and then copies the tree value, so the map shares the tree
            // that mTrees owns.
            trees.getValueAsValueDataList().push_back(std::make_unique<ValueData>());
            trees.getValueAsValueDataList().back()->copyFrom(effectTree(effect));
        }
        map->setValue(kValueListReturn, trees);
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue(text));
        // The default 0 matches neither button key, so both texts are set unless a test names one
        // to leave out.
        if (omittedKey != kButton1Return)
            map->setValue(kButton1Return, stringValue("Attack"));
        if (omittedKey != kButton2Return)
            map->setValue(kButton2Return, stringValue("Defend"));
        // The text depends on the number of effects and not on whether the third is possible;
        // taking an impossible third button away is left to the choice.
        if (effects.size() > 2)
            map->setValue(kButton3Return, stringValue("Wait"));
        // Set only when wanted. Without the key a single possible effect is carried out without
        // asking.
        if (noAutoAction)
            map->setBooleanValue(kNoAutoActionReturn, true);
        return map;
    }

    static bool enter(ChoiceSeat& seat, ReturnValueMap* map)
    {
        // The choice reads its map while it is entered, so the map goes first. The choice may
        // already be over when this returns, in which case seat.choice() is null.
        seat.machine->pushReturnValueMap(map);
        return seat.machine->pushState(new CustomChoiceDialogState(seat.machine));
    }

    static std::vector<std::string> effectsRun()
    {
        // Hands out the notes and empties the vector, so the next call reports only what ran in
        // between.
        std::vector<std::string> run = gChoiceEffects;
        gChoiceEffects.clear();
        return run;
    }

    // Gives the test its own log directory, from which the error log is read back.
    TemporaryLogDirectory mLogs;
    // Declared in the fixture so that the trees outlive the seats, which are local to the test
    // bodies and whose states share them.
    std::vector<std::unique_ptr<ValueData>> mTrees;
};

} // namespace

// The authority tests the effects: one possible effect is carried out at
// once, unless the rule wants the player asked; two make it ask; none end the
// choice. Every seat hears the verdict, and the other seats the end.
TEST_F(CustomChoiceTest, TheAuthorityDecidesWhatToAskAndTellsEverySeat)
{
    const struct
    {
        const char* name;
        bool firstPossible;
        bool secondPossible;
        bool noAutoAction;
        // 0 when both effects are possible, otherwise the number of the single possible button or
        // the constant for none. It is the same whether the player is asked or not: "only the
        // first" and "only the first, asked" both send 1.
        int32_t verdict;
        std::vector<std::string> buttons; // empty: no dialog
        // Used only when no dialog is expected; for the others the expected effect follows from
        // the button pressed below.
        std::vector<std::string> run;
    } cases[] = {
        {"both possible", true, true, false, 0, {"Attack", "Defend"}, {}},
        {"only the first", true, false, false, 1, {}, {"game 4: do first"}},
        {"only the first, asked", true, false, true, 1, {"Attack", ""}, {}},
        {"only the second", false, true, false, 2, {}, {"game 4: do second"}},
        {"only the second, asked", false, true, true, 2, {"", "Defend"}, {}},
        {"neither", false, false, false, CustomChoiceDialogState::kNothingPossibleVerdict, {}, {}},
        {"neither, asked", false, false, true, CustomChoiceDialogState::kNothingPossibleVerdict, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Player 1 is both the authority's own seat and the chooser, so player 2 is the one who
        // has to be told.
        ChoiceSeat seat(4, 1, true);
        // Moves the game's target id on to 12, a value that could not be mistaken for a default
        // when it turns up in the finish command.
        for (int i = 0; i < 12; ++i)
            seat.game.nextTargetID();
        {
            StackBalance balance(*seat.machine);
            ASSERT_TRUE(enter(seat, choiceMap(1, {{"first", c.firstPossible}, {"second", c.secondPossible}},
                                              c.noAutoAction)));
            const bool asking = !c.buttons.empty();
            EXPECT_EQ(seat.choice() != nullptr, asking);
            if (asking) {
                EXPECT_EQ(seat.choice()->getStep(), CustomChoiceDialogState::kWaitForButtonStep);
                // An impossible effect keeps its place with an empty text, as in {"", "Defend"},
                // so button 2 still means the second effect.
                EXPECT_EQ(seat.bottom->mDialogs, (std::vector<ShownDialog>{{"Pick one", c.buttons, seat.waitText(1)}}));
                // The choice ends with a press of the button offered.
                ASSERT_TRUE(seat.choice()->buttonPressed(1, c.firstPossible ? 1 : 2));
            } else {
                EXPECT_TRUE(seat.bottom->mDialogs.empty());
            }
            EXPECT_EQ(seat.machine->getCurrentState(), seat.bottom);
        }
        // In a case that asks, the first effect is pressed if it is possible and the second
        // otherwise, so "both possible" runs the first.
        const std::vector<std::string> expectedRun =
            !c.buttons.empty() ? std::vector<std::string>{c.firstPossible ? "game 4: do first" : "game 4: do second"}
                               : c.run;
        EXPECT_EQ(effectsRun(), expectedRun);
        const std::vector<std::unique_ptr<GameCommand>> toChooser = seat.takeSent(1);
        EXPECT_EQ(verdictsOf(toChooser), (std::vector<std::vector<int32_t>>{{1, c.verdict, 0}}));
        const std::vector<std::unique_ptr<GameCommand>> toOther = seat.takeSent(2);
        EXPECT_EQ(verdictsOf(toOther), (std::vector<std::vector<int32_t>>{{1, c.verdict, 0}}));
        // Only the other seat is told the end, with the button and the
        // game's target id.
        std::vector<std::vector<int32_t>> finishes;
        // Both queues are searched, so a finish sent to the chooser by mistake would appear as a
        // second entry and fail the comparison.
        for (const auto& sent : {&toChooser, &toOther}) {
            for (const auto& command : *sent) {
                if (const auto* finish = dynamic_cast<const GameCommand_FinishCustomChoice*>(command.get()))
                    finishes.push_back({finish->getPlayerID(), finish->getButtonID(), finish->getStateID()});
            }
        }
        // The button the finish must carry: 0 for "neither", 1 whenever the first effect is
        // possible, and 2 for "only the second".
        const int32_t chosen = c.verdict == CustomChoiceDialogState::kNothingPossibleVerdict ? 0
                               : c.firstPossible                                             ? 1
                                                                                             : 2;
        EXPECT_EQ(finishes, (std::vector<std::vector<int32_t>>{{1, chosen, 12}}));
    }
}

TEST_F(CustomChoiceTest, APressedButtonRunsItsEffectAndIsRelayedToTheOtherSeat)
{
    ChoiceSeat seat(4, 1, true);
    ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}})));
    // Drops the verdicts queued on entering, so what is found later comes from the press alone.
    seat.takeSent(1);
    seat.takeSent(2);
    EXPECT_TRUE(seat.game.buttonPressed(1, 2, false));
    EXPECT_EQ(effectsRun(), (std::vector<std::string>{"game 4: do second"}));
    EXPECT_EQ(seat.machine->getCurrentState(), seat.bottom);
    // The chooser pressed the button on this very seat and gets nothing back.
    EXPECT_TRUE(seat.takeSent(1).empty());
    std::vector<std::string> toOther;
    for (const auto& command : seat.takeSent(2)) {
        if (const auto* press = dynamic_cast<const GameCommand_ButtonPressed*>(command.get()))
            toOther.push_back("press " + std::to_string(press->getPlayerID()) + " " +
                              std::to_string(press->getButtonID()) + " in " +
                              std::to_string(press->getStateClassID()));
        else if (const auto* finish = dynamic_cast<const GameCommand_FinishCustomChoice*>(command.get()))
            toOther.push_back("finish " + std::to_string(finish->getButtonID()));
    }
    // The order counts: the press is relayed first, with the class id of the state it was meant
    // for, and the finish follows once the effect is done.
    EXPECT_EQ(toOther, (std::vector<std::string>{"press 1 2 in 258", "finish 2"}));
}

// Only the choosing player's press of a button the dialog offers is taken,
// by number or by the button's own text in lower case.
TEST_F(CustomChoiceTest, PressesThatTheDialogDidNotOfferAreRefused)
{
    const struct
    {
        const char* name;
        // Also decides whether the second effect is possible, see the call of enter() below.
        bool noAutoAction;
        std::function<bool(CustomChoiceDialogState&)> press;
        const char* line;
    } cases[] = {
        {"another player", false, [](CustomChoiceDialogState& s) { return s.buttonPressed(2, 1); },
         "CustomChoiceDialogState got a button from player 2 instead of player 1.\n"},
        {"another player's text", false,
         [](CustomChoiceDialogState& s) { return s.buttonPressedWithString(2, 1, "attack"); },
         "CustomChoiceDialogState got a button from player 2 instead of player 1.\n"},
        {"no third button", false, [](CustomChoiceDialogState& s) { return s.buttonPressed(1, 3); },
         "CustomChoiceDialogState: button 3 is not offered.\n"},
        {"button 0", false, [](CustomChoiceDialogState& s) { return s.buttonPressed(1, 0); },
         "CustomChoiceDialogState: button 0 is not offered.\n"},
        {"the impossible effect", true, [](CustomChoiceDialogState& s) { return s.buttonPressed(1, 2); },
         "CustomChoiceDialogState: button 2 is not offered.\n"},
        {"the text as shown", false, [](CustomChoiceDialogState& s) { return s.buttonPressedWithString(1, 1, "Attack"); },
         "button1: attack != buttonText: Attack\n"},
        {"another button's text", false,
         [](CustomChoiceDialogState& s) { return s.buttonPressedWithString(1, 1, "defend"); },
         "button1: attack != buttonText: defend\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceSeat seat(4, 1, true);
        // When set, the second effect is impossible but the dialog still opens, offering the first
        // alone. Without noAutoAction such a choice would run the first effect at once and leave
        // nothing to press.
        ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second", !c.noAutoAction}}, c.noAutoAction)));
        // Empties the other seat's queue, so the check below finds only what a refused press would
        // have sent.
        seat.takeSent(2);
        CustomChoiceDialogState* state = seat.choice();
        ASSERT_NE(state, nullptr);
        seat.game.generalLog(true);
        {
            // Covers the press alone: a refusal must leave both the states and the return-value
            // maps as they were.
            StackBalance balance(*seat.machine);
            EXPECT_FALSE(c.press(*state));
        }
        EXPECT_NE(seat.game.generalLog().find(c.line), std::string::npos) << seat.game.generalLog();
        // The same object must still be on top; a new choice in the same step would not do.
        EXPECT_EQ(seat.choice(), state);
        EXPECT_EQ(state->getStep(), CustomChoiceDialogState::kWaitForButtonStep);
        EXPECT_TRUE(seat.takeSent(2).empty());
        EXPECT_TRUE(effectsRun().empty());
        // The button's text in lower case is taken.
        EXPECT_TRUE(state->buttonPressedWithString(1, 1, "attack"));
        // The accepted press also shows that the refusal before it did not spoil the choice.
        EXPECT_EQ(effectsRun(), (std::vector<std::string>{"game 4: do first"}));
    }
}

TEST_F(CustomChoiceTest, AChoiceWithoutAButtonTextFailsItsAssertion)
{
    const struct {
        int32_t omittedKey;
        // The condition as the assertion prints it, one for each missing button text.
        const char* expression;
    } cases[] = {{kButton1Return, "b1tr"}, {kButton2Return, "b2tr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        ChoiceSeat seat(4, 1, true);
        EXPECT_HV_ASSERT(enter(seat, choiceMap(1, {{"first"}, {"second"}}, false, "Pick one", c.omittedKey)),
                         c.expression);
        // The failed push leaves the choice on the stack, so it is removed before the seat goes
        // away.
        seat.machine->discardTopState();
        EXPECT_TRUE(effectsRun().empty());
    }
}

TEST_F(CustomChoiceTest, ARefusedRemotePressIsAnErrorOfTheMatch)
{
    ChoiceSeat seat(4, 1, true);
    ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}})));
    seat.game.generalLog(true);
    // The last argument marks the press as coming from another seat. The state refuses it with the
    // same line as a local one, but the game also writes it to the error log.
    EXPECT_FALSE(seat.game.buttonPressed(2, 1, true));
    EXPECT_NE(seat.game.generalLog().find("CustomChoiceDialogState got a button from player 2 instead of player 1.\n"),
              std::string::npos);
    EXPECT_NE(mLogs.read("hv_error.log").find("ButtonPressed returned false! playerid: 2, buttonID: 1 matchID: 7"),
              std::string::npos);
    EXPECT_TRUE(effectsRun().empty());
}

TEST_F(CustomChoiceTest, AThirdEffectThatIsNotPossibleTakesItsButtonAway)
{
    for (const bool thirdPossible : {true, false}) {
        SCOPED_TRACE(thirdPossible);
        ChoiceSeat seat(4, 1, true);
        ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}, {"third", thirdPossible}})));
        // An impossible third effect brings back the two-button dialog, unlike an impossible first
        // or second, which leaves an empty text.
        const std::vector<std::string> buttons =
            thirdPossible ? std::vector<std::string>{"Attack", "Defend", "Wait"}
                          : std::vector<std::string>{"Attack", "Defend"};
        EXPECT_EQ(seat.bottom->mDialogs, (std::vector<ShownDialog>{{"Pick one", buttons, seat.waitText(1)}}));
        // The other seats learn that the third button is gone.
        EXPECT_EQ(verdictsOf(seat.takeSent(2)),
                  (std::vector<std::vector<int32_t>>{{1, 0, thirdPossible ? 0 : 1}}));
        // Button 3 is taken only when it was offered; when it is refused, the choice stays open
        // and nothing runs.
        EXPECT_EQ(seat.choice()->buttonPressed(1, 3), thirdPossible);
        EXPECT_EQ(effectsRun(), thirdPossible ? std::vector<std::string>{"game 4: do third"}
                                              : std::vector<std::string>{});
    }
}

TEST_F(CustomChoiceTest, TheDialogTextTakesTheNumbersButNoFormat)
{
    ChoiceSeat seat(4, 1, true);
    // The choice copies the bottom state's environment, so the numbers have to be there before it
    // is entered.
    seat.bottom->getEnvironment()->setCustomNumber(3);
    seat.bottom->getEnvironment()->setCustomNumber2(5);
    seat.bottom->getEnvironment()->setMultiActionNum(2);
    ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}}, false,
                                      "#customnumberkey# then #customnumberkey2# of #numselectedkey# at #target1# %s%d")));
    // 3, 5 and 2 replace their keys. The closing # keeps #customnumberkey# from matching the start
    // of #customnumberkey2#. No target was chosen, so #target1# stays, and %s%d is plain text and
    // not a format.
    EXPECT_EQ(seat.choice()->getDialogText(), "3 then 5 of 2 at #target1# %s%d");
}

TEST_F(CustomChoiceTest, TheEffectsCustomNumberIsHandedBack)
{
    for (const bool withNumber : {false, true}) {
        SCOPED_TRACE(withNumber);
        ChoiceSeat seat(4, 1, true);
        // choiceMap() has no way to give an effect a custom number, so its list of trees is
        // replaced below. The second effect is impossible, which makes the first run without a
        // dialog.
        auto* map = choiceMap(1, {{"first"}, {"second", false}});
        ValueData trees;
        trees.ensureValueDataList();
        for (const ValueData* tree : {&effectTree({"first"}, withNumber ? std::optional<int32_t>(4) : std::nullopt),
                                      &effectTree({"second", false})}) {
            trees.getValueAsValueDataList().push_back(std::make_unique<ValueData>());
            trees.getValueAsValueDataList().back()->copyFrom(*tree);
        }
        map->setValue(kValueListReturn, trees);
        // Counted before enter() pushes the choice's map. The choice uses that map up, so the
        // count returns to this value, or to one more when a number is handed back.
        const size_t maps = seat.machine->getReturnValueMapCount();
        ASSERT_TRUE(enter(seat, map));
        EXPECT_EQ(effectsRun(), (std::vector<std::string>{"game 4: do first"}));
        ASSERT_EQ(seat.machine->getReturnValueMapCount(), maps + (withNumber ? 1 : 0));
        if (withNumber) {
            std::unique_ptr<ReturnValueMap> handedBack(seat.machine->popReturnValueMap());
            EXPECT_EQ(handedBack->getIntegerValue(kCustomNumberReturn), 4);
            // Only the custom number that the effect set is handed back; keys for a target or a
            // second number would mislead the state below.
            EXPECT_FALSE(handedBack->hasKey(kTargetGottenReturn));
            EXPECT_FALSE(handedBack->hasKey(kCustomNumber2Return));
        }
    }
}

// A standalone game is its own authority and sends nothing: the choice runs
// from the player's press to its end without waiting.
TEST_F(CustomChoiceTest, AStandaloneChoiceFinishesWithoutWaiting)
{
    ChoiceSeat seat(4, 1, true);
    seat.game.setStandaloneGame(true);
    {
        // The block spans the entry, the press and the end, so the complete choice must leave the
        // stacks level.
        StackBalance balance(*seat.machine);
        ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}})));
        EXPECT_TRUE(seat.game.buttonPressed(1, 1, false));
        EXPECT_EQ(seat.machine->getCurrentState(), seat.bottom);
    }
    EXPECT_EQ(effectsRun(), (std::vector<std::string>{"game 4: do first"}));
    EXPECT_TRUE(seat.takeSent(1).empty());
    EXPECT_TRUE(seat.takeSent(2).empty());
}

// The authority and the choosing player's client, joined by their game
// commands: both carry out the same effect, whatever the authority decided.
TEST_F(CustomChoiceTest, TheChoosersClientFollowsTheAuthority)
{
    const struct
    {
        const char* name;
        std::vector<ChoiceEffect> effects;
        bool noAutoAction;
        // What the client shows after the verdict; the dialog it shows while waiting is checked
        // separately.
        std::vector<std::string> clientButtons; // empty: no dialog
        std::vector<int32_t> presses;           // on the client, the last one taken
        std::string effect;                     // empty: none
    } cases[] = {
        {"both possible", {{"first"}, {"second"}}, false, {"Attack", "Defend"}, {2}, "second"},
        {"only the first", {{"first"}, {"second", false}}, false, {}, {}, "first"},
        {"only the first, asked", {{"first"}, {"second", false}}, true, {"Attack", ""}, {2, 1}, "first"},
        {"neither", {{"first", false}, {"second", false}}, false, {}, {}, ""},
        {"no third", {{"first"}, {"second"}, {"third", false}}, false, {"Attack", "Defend"}, {3, 1}, "first"},
        {"a third", {{"first"}, {"second"}, {"third"}}, false, {"Attack", "Defend", "Wait"}, {3}, "third"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceSeat authority(4, 1, true);
        // Player 2 is the chooser in each case and sits at this client, while player 1's seat is
        // the authority.
        ChoiceSeat client(5, 2, false);
        // The client enters first, so its wait can be examined before there is any verdict to
        // deliver.
        ASSERT_TRUE(enter(client, choiceMap(2, c.effects, c.noAutoAction)));
        ASSERT_NE(client.choice(), nullptr);
        EXPECT_EQ(client.choice()->getStep(), CustomChoiceDialogState::kWaitForVerdictStep);
        // While it waits, the client shows three buttons labelled "0" and no wait text; the real
        // labels come with the verdict.
        EXPECT_EQ(client.bottom->mDialogs, (std::vector<ShownDialog>{{"Pick one", {"0", "0", "0"}, ""}}));
        // A press before the authority's word is refused and told to no seat.
        const size_t queued = client.game.getOutgoingCommands(2).size();
        client.game.generalLog(true);
        EXPECT_FALSE(client.choice()->buttonPressed(2, 1));
        EXPECT_NE(client.game.generalLog().find("customchoice dialog got buttonPressed in wrong state. 6"),
                  std::string::npos);
        EXPECT_EQ(client.choice()->getStep(), CustomChoiceDialogState::kWaitForVerdictStep);
        // The queue has not grown, so the refused press was not passed on.
        EXPECT_EQ(client.game.getOutgoingCommands(2).size(), queued);
        // Forgets the waiting dialog, so that only one shown because of the verdict is compared
        // below.
        client.bottom->mDialogs.clear();
        ASSERT_TRUE(enter(authority, choiceMap(2, c.effects, c.noAutoAction)));
        // Carries the verdict to the client and, if the authority has already finished the choice
        // by itself, the end as well.
        authority.deliver(2, client);
        if (c.clientButtons.empty()) {
            EXPECT_TRUE(client.bottom->mDialogs.empty());
        } else {
            const ShownDialog asked{"Pick one", c.clientButtons, client.waitText(2)};
            EXPECT_EQ(client.bottom->mDialogs, std::vector<ShownDialog>{asked});
        }
        // Only the last press may succeed: with {2, 1} the first is refused because the second
        // effect is impossible, and 1 is taken. An empty list presses nothing.
        for (size_t i = 0; i < c.presses.size(); ++i)
            EXPECT_EQ(client.game.buttonPressed(2, c.presses[i], false), i + 1 == c.presses.size());
        // Brings the client's press to the authority, which has been waiting for it; until then
        // only the client has run the effect.
        client.deliver(2, authority);
        EXPECT_EQ(authority.machine->getCurrentState(), authority.bottom);
        EXPECT_EQ(client.machine->getCurrentState(), client.bottom);
        const std::vector<std::string> expected =
            c.effect.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{"game 4: do " + c.effect, "game 5: do " + c.effect};
        std::vector<std::string> run = effectsRun();
        // Which game runs the effect first depends on the case: the authority when it decides
        // alone, the client when the player presses. Sorting puts game 4 before game 5 either way.
        std::sort(run.begin(), run.end());
        EXPECT_EQ(run, expected);
        // Neither game may have ended over a message it did not expect.
        EXPECT_FALSE(authority.game.isGameOver());
        EXPECT_FALSE(client.game.isGameOver());
    }
}

TEST_F(CustomChoiceTest, AVerdictForAnotherPlayerOrAtAnotherTimeIsAFatalError)
{
    ChoiceSeat client(5, 2, false);
    ASSERT_TRUE(enter(client, choiceMap(2, {{"first"}, {"second"}})));
    CustomChoiceDialogState* state = client.choice();
    const ValueData zero = integerValue(0);
    // The message comes for player 1 while player 2 is choosing; the error text lists the player
    // and the two numbers.
    auto thrown = catchException([&] { state->stateSpecificMessage(1, &zero, &zero); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "cutomchoicedialog statespecific message came with wrong playerID! 1, 0, 0");
    // Accepted after the failure above, so the wrong message did not end the wait. It moves the
    // choice on to asking, which makes the same message come too late the second time.
    ASSERT_TRUE(state->stateSpecificMessage(2, &zero, &zero));
    thrown = catchException([&] { state->stateSpecificMessage(2, &zero, &zero); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "customchoicedialog statespecific message came at wrong time! 2, 0, 0");
}

// The end the authority sends presses the button on a seat still showing the
// same choice; a choice with another target id, or another state, is left
// alone.
TEST_F(CustomChoiceTest, TheAuthoritysEndPressesTheButtonOnlyOnTheSameChoice)
{
    const struct
    {
        const char* name;
        int32_t stateID;
        // False leaves the seat on its bottom state, so the finish finds no choice at all.
        bool onChoice;
        bool pressed;
    } cases[] = {
        {"the same choice", 12, true, true},
        {"another target id", 11, true, false},
        {"another state", 12, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This seat is player 1 and the chooser is player 2, so it merely follows what the
        // authority sends.
        ChoiceSeat other(5, 1, false);
        // Brings the target id to 12, so a finish with 12 matches the open choice and one with 11
        // does not.
        for (int i = 0; i < 12; ++i)
            other.game.nextTargetID();
        if (c.onChoice) {
            ASSERT_TRUE(enter(other, choiceMap(2, {{"first"}, {"second"}})));
            const ValueData show = integerValue(0);
            // A verdict of 0 ends the wait for the authority and opens the dialog; only then can a
            // finish press a button.
            ASSERT_TRUE(other.game.stateSpecificMessage(2, &show, &show, 0, 0, 0, true));
        }
        GameCommand_FinishCustomChoice finish(&other.game);
        finish.setPlayerID(2);
        finish.setButtonID(2);
        finish.setStateID(c.stateID);
        // Execution succeeds even when the finish is ignored: an end that does not fit the seat is
        // no error.
        EXPECT_TRUE(finish.execute());
        EXPECT_EQ(effectsRun(), c.pressed ? std::vector<std::string>{"game 5: do second"} : std::vector<std::string>{});
        // The bottom state is on top if the button was pressed or no choice was ever opened. For
        // target id 11 neither holds, so the choice must still be there.
        EXPECT_EQ(other.machine->getCurrentState() == other.bottom, c.pressed || !c.onChoice);
        // A seat that is not the chooser's sends no press of its own.
        EXPECT_TRUE(other.takeSent(2).empty());
        EXPECT_FALSE(other.game.isGameOver());
    }
}

TEST_F(CustomChoiceTest, TheStateIsStoredAfterItsBasePartAndGoesOnAfterARestore)
{
    ChoiceSeat seat(4, 1, true);
    ASSERT_TRUE(enter(seat, choiceMap(1, {{"first"}, {"second"}})));
    CustomChoiceDialogState* state = seat.choice();
    BinaryStream base;
    // Writes the base class part by itself, so the fields of the choice can be checked around it.
    state->CancellableStateMachineState::convertComponentToData(base);
    const Bytes bytes = archiveBytes(*state);
    // The state shares its trees with the rule data; a tree read back is the
    // state's own, and each value says which it is.
    const auto treeBytes = [this](size_t index, bool owned) {
        // A value made with copyFrom() shares the tree, while the one in mTrees owns it; their
        // archives differ, and the flag picks the one to expect.
        ValueData shared;
        shared.copyFrom(*mTrees[index]);
        return archiveBytes(owned ? *mTrees[index] : shared);
    };
    const auto stateBytes = [&](bool owned) {
        // The choice has two effects, so an empty value is expected where a third tree would be
        // stored.
        return joinBytes({{0x22, 0x10, 0x01}, bytesOf(base), {0x01}, treeBytes(0, owned), treeBytes(1, owned),
                          archiveBytes(ValueData()), {0x00, 0x03, 0x00, 0x00}});
    };
    EXPECT_EQ(bytes, stateBytes(false));
    // The base part directly follows the state's own three-byte header and opens with two headers
    // of its own, which take up bytes 3 to 8.
    EXPECT_EQ((Bytes{bytes.begin() + 3, bytes.begin() + 9}), (Bytes{0x22, 0x10, 0x01, 0x22, 0x10, 0x01}));
    bool read = false;
    Bytes rewritten;
    std::unique_ptr<CustomChoiceDialogState> stored =
        readStoredState<CustomChoiceDialogState>(seat.machine, CustomChoiceDialogState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // The restored state owns the trees it read, so writing it again gives the owned form and not
    // the bytes it was read from.
    EXPECT_EQ(rewritten, stateBytes(true));
    EXPECT_EQ(stored->getStep(), CustomChoiceDialogState::kWaitForButtonStep);
    EXPECT_EQ(stored->getChoosingPlayerID(), 1);
    // A cut in the base part fails its assertion, a cut after it the read.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // Starts as true, so a cut passes only if the read really reports failure or an exception
        // is thrown before it can.
        bool cutRead = true;
        const std::unique_ptr<Exception> thrown = catchException([&] {
            readStoredState<CustomChoiceDialogState>(seat.machine, CustomChoiceDialogState::kClassID,
                                                     Bytes(bytes.begin(), bytes.begin() + length), cutRead);
        });
        EXPECT_TRUE(thrown || !cutRead) << "cut at " << length;
    }

    // The whole machine, saved while the player chooses, chooses on after a
    // restore.
    const Bytes machineBytes = archiveBytes(*seat.machine);
    BinaryStream stream;
    load(stream, machineBytes);
    std::unique_ptr<StateMachine> restored;
    ASSERT_TRUE(readComponent(stream, restored));
    // The turn takes the restored machine over, hence release(). The pointer to the old choice is
    // not used from here on.
    seat.turn->setCurrentStateMachine(restored.release());
    // Refreshed from the turn because seat.choice() looks at this pointer; without it the test
    // would go on with the earlier machine.
    seat.machine = seat.turn->findCurrentStateMachine();
    ASSERT_NE(seat.choice(), nullptr);
    EXPECT_TRUE(seat.game.buttonPressed(1, 2, false));
    EXPECT_EQ(effectsRun(), (std::vector<std::string>{"game 4: do second"}));
    // Compared by class id, because the restored machine has its own bottom state and seat.bottom
    // still points to the earlier one.
    EXPECT_EQ(seat.machine->getCurrentState()->getClassID(), CustomChoiceBottomState::kClassID);
}
