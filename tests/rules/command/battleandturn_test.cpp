/*
 * Runs the commands for joining a battle, skipping battle rounds, withdrawing and changing the
 * turn, and checks what they leave in the game. The results are read from several places: the
 * current turn's lists of entered and withdrawn cards, properties of the cards, the recorded
 * commands and events, and the actions shown on the board. Loops reuse one game for their cases,
 * so the turn's lists grow from case to case and the shown actions and the record are emptied
 * before a command runs. The breakthrough schedule is computed in two ways, and both must agree.
 */
#include "effectfixture.h"
#include "rules/command/vxcommandobject_changeturn.h"
#include "rules/command/vxcommandobject_enterbattle.h"
#include "rules/command/vxcommandobject_skipbattlerounds.h"
#include "rules/command/vxcommandobject_withdraw.h"
#include "testsupport/assertions.h"

#include <optional>
#include <string>
#include <vector>

class BattleAndTurnTest : public EffectTest
{
protected:
    std::vector<int32_t> withdrawn() const
    {
        std::vector<int32_t> ids;
        static_cast<VXGameTurn*>(mGame.getCurrentTurn())->getWithdrawnElementIDs(ids);
        return ids;
    }
    // A plain integer in the property reads as an empty list here, which is why the "a single
    // round" case expects {} after the command.
    IntegerList skipped(VXCard* system) const
    {
        ValueData value;
        system->getProperty(24042, value);
        value.ensureIntegerList();
        return value.getValueAsIntegerList();
    }
};

TEST_F(BattleAndTurnTest, AShipOrALeaderJoinsTheBattle)
{
    std::vector<int32_t> joined;
    for (const int32_t type : {VXCard::kShipType, VXCard::kPersonaType}) {
        VXCard* card = addTyped(2, type);
        mEnvironment.setTarget(card);
        // Adding the card leaves actions of its own, so they are taken away before the command
        // runs.
        takeShown(mGame);
        run(new VXCommandObject_EnterBattle(&mEnvironment));
        EXPECT_EQ(takeShown(mGame), (std::vector<std::vector<int32_t>>{
                                        {type == VXCard::kShipType ? 20064 : 20065, 2, card->getElementID()}}));
        joined.push_back(card->getElementID());
        // The battle finds the joining cards in the turn's list, in order.
        std::vector<int32_t> entering;
        static_cast<VXGameTurn*>(mGame.getCurrentTurn())->getEnteredBattleElementIDs(entering);
        EXPECT_EQ(entering, joined);
    }
    EXPECT_TRUE(withdrawn().empty());
}

TEST_F(BattleAndTurnTest, SkippedRoundsReplaceTheListAndTheirUndoTakesOnlyThemBack)
{
    struct Case {
        const char* name;
        ValueData before, rounds;
        IntegerList set;
        // The list another rule put in place before the undo, if any.
        std::optional<IntegerList> later;
        IntegerList undone;
    };
    // The undo does not bring the former list back: {1} is replaced by {2, 3}, and taking 2 and 3
    // out again leaves {}, not {1}.
    const std::vector<Case> cases = {
        {"a list over a list", integerListValue({1}), integerListValue({2, 3}), {2, 3}, std::nullopt, {}},
        {"a single round", integerListValue({1}), integerValue(2), {}, std::nullopt, {}},
        // The undo takes out only its own rounds and keeps the others' order.
        {"a list, then another", integerListValue({1}), integerListValue({2, 3}), {2, 3}, IntegerList{4, 3, 1, 2}, {4, 1}},
        // A single round is no list: its undo takes nothing out.
        {"a single round, then a list", integerListValue({1}), integerValue(2), {}, IntegerList{2, 5}, {2, 5}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* system = addTyped(0, VXCard::kNodeType, {{24042, entry.before}});
        mEnvironment.setTarget(system);
        // The command is called directly and not through run, because the test still needs it for
        // the undo. The test owns it and deletes it at the end of the round.
        auto* command = new VXCommandObject_SkipBattleRounds(&entry.rounds, &mEnvironment);
        CommandResult result;
        EXPECT_TRUE(command->doCommand(result));
        EXPECT_EQ(skipped(system), entry.set);
        if (entry.later) {
            ValueData later;
            later.ensureIntegerList();
            later.getValueAsIntegerList() = *entry.later;
            system->setProperty(24042, later);
        }
        EXPECT_TRUE(command->undoCommand());
        EXPECT_EQ(skipped(system), entry.undone);
        delete command;
    }
    EXPECT_HV_ASSERT(VXCommandObject_SkipBattleRounds(nullptr, &mEnvironment), "roundData");
}

TEST_F(BattleAndTurnTest, AWithdrawalIsRefusedWhenTheShipMayNotLeave)
{
    struct Case {
        const char* name;
        bool keywordWhenBuilt, keywordLater;
        std::vector<std::string> record;
        bool leaves;
    };
    // The keyword counts at two moments. Present at construction, it drops both events and the
    // withdrawal. Added afterwards, it leaves e20108 and e20109 in the record, but the ship still
    // stays in the battle.
    const std::vector<Case> cases = {
        {"leaves", false, false, {"e20108", "VXCommandObject_Withdraw", "e20109"}, true},
        {"held when built", true, false, {"VXCommandObject_Withdraw"}, false},
        {"held later", false, true, {"e20108", "VXCommandObject_Withdraw", "e20109"}, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* ship = addTyped(2, VXCard::kShipType, {{20708, integerValue(1)}});
        if (entry.keywordWhenBuilt)
            ship->addKeyword(20108);
        mEnvironment.setTarget(ship);
        auto* command = new VXCommandObject_Withdraw(&mEnvironment);
        EvaluationEnvironment seen;
        command->copyEnvironmentTo(&seen);
        EXPECT_EQ(seen.getInt(51), ship->getElementID());
        if (entry.keywordLater)
            ship->addKeyword(20108);
        // Ships withdrawn in earlier cases are still in the turn's list, so the expectation starts
        // from the present list and not from an empty one.
        std::vector<int32_t> expected = withdrawn();
        if (entry.leaves)
            expected.push_back(ship->getElementID());
        takeShown(mGame);
        mRecord.clear();
        run(command);
        EXPECT_EQ(mRecord, entry.record);
        // Property 20708 goes when the ship leaves and stays when the withdrawal is refused.
        EXPECT_EQ(ship->hasProperty(20708), !entry.leaves);
        EXPECT_EQ(withdrawn(), expected);
        // The board shows the ship leave the battle.
        const std::vector<std::vector<int32_t>> left = takeShownOf(mGame, {20046});
        const std::vector<std::vector<int32_t>> shown = {{20046, ship->getElementID()}};
        EXPECT_EQ(left, entry.leaves ? shown : std::vector<std::vector<int32_t>>{});
    }
}

// The schedule computed at once is the one the game's own advance reaches
// turn by turn, for every turn of a long match.
TEST_F(BattleAndTurnTest, TheScheduleOfATurnIsTheOneAdvancedToIt)
{
    mGame.setBreakthroughSchedule(1, 1, 1);
    for (int32_t turn = 1; turn <= 5000; ++turn) {
        // The advance takes no argument, so the turn has to be set in the game first. The computed
        // schedule gets the turn alone and needs none of the turns before it.
        mGame.setTurnNumber(turn);
        mGame.advanceBreakthroughSchedule();
        const auto [next, interval, counter] = VXCommandObject_ChangeTurn::breakthroughScheduleAfter(turn);
        ASSERT_EQ(next, mGame.getNextBreakthroughTurn()) << turn;
        ASSERT_EQ(interval, mGame.getBreakthroughInterval()) << turn;
        ASSERT_EQ(counter, mGame.getBreakthroughsAtInterval()) << turn;
    }
}

TEST_F(BattleAndTurnTest, TheTurnNumberSetsTheBreakthroughSchedule)
{
    struct Case {
        int32_t turn, next, interval, counter;
    };
    // Near the largest turn number the next turn stays at the largest
    // integer, and the largest itself ends.
    for (const Case& entry : {Case{1, 2, 2, 0}, Case{6, 9, 3, 1}, Case{12, 16, 4, 1}, Case{0, 1, 1, 1}, Case{-3, 1, 1, 1},
                              Case{INT32_MAX, INT32_MAX, 46341, 1}, Case{2147441939, 2147441940, 46341, 0}}) {
        SCOPED_TRACE(entry.turn);
        auto* command = new VXCommandObject_ChangeTurn(&mEnvironment);
        command->setTurnNumber(entry.turn);
        run(command);
        EXPECT_EQ(mGame.getTurnNumber(), entry.turn);
        EXPECT_EQ(mGame.getNextBreakthroughTurn(), entry.next);
        EXPECT_EQ(mGame.getBreakthroughInterval(), entry.interval);
        EXPECT_EQ(mGame.getBreakthroughsAtInterval(), entry.counter);
    }
}
