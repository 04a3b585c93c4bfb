/*
 * Follows a hit from the construction of its command to the discard of its damage card. Building
 * the command creates a damage card that carries amount, type, source and target. Running it
 * yields follow-up steps for shields, hull and end, with events between them that rules can
 * answer. The tests change the damage card between building and running to stand for such answers.
 * They then compare the recorded commands and events, the board actions and the properties of
 * target and damage card.
 */
#include "effectfixture.h"
#include "rules/command/vxcommandobject_begindamage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShields = VXCard::kShieldsCurrentKey;
constexpr int32_t kHull = VXCard::kHullCurrentKey;
// The amount asked for and the amount dealt are two properties of the damage card. They differ
// when shields-only damage exceeds the shields or when the hit is ignored.
constexpr int32_t kAmount = 20724;
constexpr int32_t kApplied = 24040;
constexpr int32_t kDead = 409;

// An entry is either the class name of a command or "e" with an event number, and it has to match
// as a whole.
bool recorded(const std::vector<std::string>& record, const std::string& entry)
{
    return std::find(record.begin(), record.end(), entry) != record.end();
}

// The board's actions of a hit, without the property updates of the cards
// and the text log.
std::vector<std::vector<int32_t>> hitShown(Game& game)
{
    std::vector<std::vector<int32_t>> shown = takeShown(game);
    // Actions 103, 104 and 105 are dropped, so that an expectation holds only what the hit itself
    // shows. Reading front() relies on an action having at least its type as an element.
    std::erase_if(shown, [](const std::vector<int32_t>& action) { 
        return action.front() == 103 || action.front() == 104 || action.front() == 105;
    });
    return shown;
}

} // namespace

class DamageTest : public EffectTest
{
protected:
    // Ships belong to seat 2, while the source of the hits belongs to seat 1. The maximum of 10 is
    // what limits a heal.
    VXCard* ship(int32_t shields, int32_t hull, int32_t hullMax = 10)
    {
        return addTyped(2, VXCard::kShipType,
                        {{kShields, integerValue(shields)}, {kHull, integerValue(hull)},
                         {VXCard::kHullMaxKey, integerValue(hullMax)}});
    }

    // A hit on the target from a card of seat 1.
    VXCommandObject_BeginDamage* hit(VXCard* target, int32_t amount, int32_t type = 1)
    {
        // Source and target have to be in the environment before the command is built, because the
        // constructor already makes the damage card from them. Amount and type follow through
        // setters, which must reach that card too.
        mEnvironment.setOriginCard(mSource);
        mEnvironment.setTarget(target);
        auto* command = new VXCommandObject_BeginDamage(&mEnvironment);
        command->setDamageAmount(amount);
        command->setDamageType(type);
        // mDamageCard always means the card of the latest hit, so a test that builds a second hit
        // loses its handle on the first card.
        mDamageCard = dynamic_cast<VXCard*>(mGame.getPlayElement(command->getDamageCardID()));
        // What the board was told about the new card is not the hit's.
        takeShown(mGame);
        return command;
    }

    void SetUp() override
    {
        EffectTest::SetUp();
        mSource = addTyped(1, VXCard::kShipType);
    }

    VXCard* mSource = nullptr;
    VXCard* mDamageCard = nullptr;
};

TEST_F(DamageTest, TheDamageCardCarriesTheHitFromTheConstructionOn)
{
    VXCard* target = ship(0, 3);
    // This command is never run, so the test keeps it and frees it.
    auto command = std::unique_ptr<VXCommandObject_BeginDamage>(hit(target, 4, 20004));
    ASSERT_NE(mDamageCard, nullptr);
    EXPECT_EQ(mDamageCard->getArchetypeID(), 100000582);
    EXPECT_EQ(mDamageCard->getPlayerID(), 1);
    EXPECT_EQ(mDamageCard->getContainingElement(), mGalaxy);
    EXPECT_TRUE(mDamageCard->isInPlay());
    EXPECT_EQ(mDamageCard->getIntegerProperty(kAmount), 4);
    EXPECT_EQ(mDamageCard->getIntegerProperty(20725), 20004);
    EXPECT_EQ(mDamageCard->getIntegerProperty(20726), mSource->getElementID());
    EXPECT_EQ(mDamageCard->getIntegerProperty(20727), target->getElementID());
    // The constructor also writes into the environment it was given: the damage card under 20005
    // and the target under 20008.
    EXPECT_EQ(mEnvironment.getInt(20005), mDamageCard->getElementID());
    EXPECT_EQ(mEnvironment.getInt(20008), target->getElementID());
    EXPECT_EQ(command->getEmittedPreEvent(), 20131);
    // The event follows the present type, not the one set first, so changing the type after
    // construction still takes the event away.
    command->setDamageType(20009);
    EXPECT_EQ(command->getEmittedPreEvent(), 0) << "heal damage emits nothing before the hit";
}

TEST_F(DamageTest, ShieldsAndHullTakeTheHitInTurn)
{
    struct Case {
        const char* name;
        int32_t shields, hull, amount, type;
        const char* keyword;  // on the damage card
        int32_t shieldsAfter, hullAfter, applied;
        bool destroyed, hullEvent, damageEvent;
        int32_t shownAction, shown;
    };
    // In the first case 5 of the 8 points go to the shields and 3 to the hull, 10 - 3 = 7, and all
    // 8 count as applied. Shields-only damage of 8 against 2 shields applies 2 and drops the rest.
    // A heal of 6 on a hull of 7 stops at 10, shows the full 6 and applies 0. A ship whose hull is
    // already 0 is destroyed even by a shields-only hit, without the hull event e20135.
    const std::vector<Case> cases = {
        {"shields then hull", 5, 10, 8, 1, nullptr, 0, 7, 8, false, true, true, 20044, 8},
        {"equal to the shields", 5, 10, 5, 1, nullptr, 0, 10, 5, false, false, true, 20044, 5},
        {"equal to the hull", 0, 4, 4, 1, nullptr, 0, 0, 4, true, true, true, 20044, 4},
        {"bypassing the shields", 5, 10, 8, 1, "bypass", 5, 2, 8, false, true, true, 20044, 8},
        {"ignored", 5, 10, 8, 1, "ignored", 5, 10, 0, false, false, false, 20044, 0},
        {"internal", 5, 10, 3, 20007, nullptr, 5, 7, 3, false, true, true, 20044, 3},
        {"shields only", 2, 10, 8, 20008, nullptr, 0, 10, 2, false, false, true, 20044, 2},
        {"shields only, hull already gone", 2, 0, 8, 20008, nullptr, 0, 0, 2, true, false, true, 20044, 2},
        {"heal up to the maximum", 5, 7, 6, 20009, nullptr, 5, 10, 0, false, false, false, 20079, 6},
        {"negative", 5, 10, -3, 1, nullptr, 5, 10, 0, false, false, false, 20044, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* target = ship(entry.shields, entry.hull);
        CommandObject* command = hit(target, entry.amount, entry.type);
        // The keyword goes on after hit, which creates the damage card, and before run, which
        // reads it: 20094 ignores the damage and 20095 passes the shields by.
        if (entry.keyword)
            mDamageCard->addKeyword(std::string(entry.keyword) == "ignored" ? 20094 : 20095);
        mRecord.clear();
        run(command);
        EXPECT_EQ(target->getIntegerProperty(kShields), entry.shieldsAfter);
        EXPECT_EQ(target->getIntegerProperty(kHull), entry.hullAfter);
        EXPECT_EQ(mDamageCard->getIntegerProperty(kApplied), entry.applied);
        EXPECT_EQ(recorded(mRecord, "VXCommandObject_Destroy"), entry.destroyed);
        EXPECT_EQ(recorded(mRecord, "e20135"), entry.hullEvent);
        EXPECT_EQ(recorded(mRecord, "e20124"), entry.damageEvent);
        const bool healed = entry.type == 20009;
        // Ignored and negative hits still reach the end event e20147 and discard their card,
        // although they deal nothing. Of these cases only the heal does neither.
        EXPECT_EQ(recorded(mRecord, "e20147"), !healed);
        EXPECT_EQ(recorded(mRecord, "CommandObject_Discard"), !healed) << "only a heal leaves its card";
        const auto shown = hitShown(mGame);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), (std::vector<int32_t>{entry.shownAction, target->getElementID(), entry.shown}));
    }
}

TEST_F(DamageTest, ADestroyedShipsHitRunsInItsOrderAndShowsTheWeaponInCombat)
{
    // Phase 20031 is the combat phase, in which the weapon's shot is put on the board.
    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setPhase(20031);
    VXCard* target = ship(2, 3);
    // With this property the ship is in the battle, so its discard has to show {20046, ship}
    // before {20005, ship}.
    target->setProperty(20708, integerValue(1));
    // The ship has 2 + 3 = 5 points to lose, but the board shows the full 9 of the hit.
    run(hit(target, 9, 20002));
    // Events before a command stand ahead of its name and those after it behind. The end step
    // emits its events before the destruction starts. The first discard belongs to the ship, and
    // the damage card's own comes last, after the loss has been told.
    const std::vector<std::string> expected = {
        "e20131", "VXCommandObject_BeginDamage", "CommandObject_DummyEvent", "e20112",
        "e20132", "VXCommandObject_DamageShield", "e20133",
        "e20134", "VXCommandObject_DamageHull", "e20135",
        "CommandObject_DummyEvent", "e20113",
        "VXCommandObject_EndDamage", "CommandObject_DummyEvent", "e20124", "CommandObject_DummyEvent", "e20147",
        "e20142", "VXCommandObject_Destroy", "e20123", "e50", "CommandObject_Discard", "CommandObject_Move", "e13",
        "CommandObject_DummyEvent", "e20139", "CommandObject_EmitTextMessage",
        "e50", "CommandObject_Discard", "CommandObject_Move", "e13"};
    EXPECT_EQ(mRecord, expected);
    const int32_t source = mSource->getElementID();
    const int32_t hitShip = target->getElementID();
    // An action 95 is a pause with its length and the phase: 700 for the shot, then 500 and 250
    // around the ship's destruction.
    const std::vector<std::vector<int32_t>> expectedShown = {{20039, source, hitShip}, {95, 700, 20031}, {101, 20093},
                                                             {20044, hitShip, 9}, {95, 500, 20031}, {20045, hitShip},
                                                             {95, 250, 20031},
                                                             // The discard: out of the battle, off the board.
                                                             {20046, hitShip}, {20005, hitShip}};
    EXPECT_EQ(hitShown(mGame), expectedShown);
}

// In combat each weapon shows its shot, pauses for it and sounds (the beam
// ends its shot instead), and its events frame the shield and hull steps;
// every step hears of the source, the target and the damage card.
TEST_F(DamageTest, EachWeaponIsShownAndAnnouncedAroundItsHit)
{
    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setPhase(20031);
    struct Case {
        int32_t type, action, pause;
        std::vector<int32_t> after;  // what follows the shot on the board
        int32_t eventBefore, eventAfter;
    };
    const Case cases[] = {
        {20002, 20039, 700, {101, 20093}, 20112, 20113},
        {20003, 20040, 700, {101, 20093}, 20114, 20115},
        {20004, 20041, 800, {20042}, 20116, 20117},
        {20005, 20043, 400, {101, 20093}, 20118, 20119},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.type);
        VXCard* target = ship(0, 5);
        // Calling doCommand directly leaves the follow-up steps unrun, so they can be looked at
        // one by one.
        std::unique_ptr<CommandObject> command(hit(target, 1, entry.type));
        CommandResult result;
        ASSERT_TRUE(command->doCommand(result));
        // The steps pass to unique_ptrs before the result's list is cleared, so each has one owner
        // and is freed at the end of the round.
        std::vector<std::unique_ptr<CommandObject>> steps(result.getFollowUpCommands().begin(),
                                                          result.getFollowUpCommands().end());
        result.clearFollowUpCommands();
        const int32_t source = mSource->getElementID();
        const int32_t hitShip = target->getElementID();
        EXPECT_EQ(hitShown(mGame), (std::vector<std::vector<int32_t>>{
                                       {entry.action, source, hitShip}, {95, entry.pause, 20031}, entry.after,
                                       {20044, hitShip, 1}}));
        std::vector<std::string> names;
        for (const std::unique_ptr<CommandObject>& step : steps) {
            const bool event = step->getClassName() == "CommandObject_DummyEvent";
            // Dummy events share one class name, so the event number is what tells them apart.
            names.push_back(event ? "e" + std::to_string(step->getEmittedEvent()) : step->getClassName());
            EvaluationEnvironment seen;
            step->copyEnvironmentTo(&seen);
            // A step has to carry its own copy of these entries, because it is run after
            // BeginDamage has finished.
            EXPECT_EQ(seen.getInt(51), source) << names.back();
            EXPECT_EQ(seen.getInt(52), hitShip) << names.back();
            EXPECT_EQ(seen.getInt(20005), mDamageCard->getElementID()) << names.back();
            EXPECT_EQ(seen.getInt(20008), hitShip) << names.back();
        }
        EXPECT_EQ(names, (std::vector<std::string>{"e" + std::to_string(entry.eventBefore),
                                                   "VXCommandObject_DamageShield", "VXCommandObject_DamageHull",
                                                   "e" + std::to_string(entry.eventAfter),
                                                   "VXCommandObject_EndDamage"}));
    }
}

TEST_F(DamageTest, OutsideCombatOrWithoutPausesTheWeaponIsNotShown)
{
    VXCard* target = ship(0, 5);
    // No phase is set yet, so the hit is shown without shot or pause.
    run(hit(target, 1, 20004));
    EXPECT_EQ(hitShown(mGame), (std::vector<std::vector<int32_t>>{{20044, target->getElementID(), 1}}));

    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setPhase(20031);
    auto* quiet = hit(target, 1, 20004);
    // Without pauses the 95 entry falls away, while the shot 20041 and its end 20042 still reach
    // the board.
    quiet->setNoPauses(true);
    run(quiet);
    const int32_t source = mSource->getElementID();
    EXPECT_EQ(hitShown(mGame), (std::vector<std::vector<int32_t>>{{20041, source, target->getElementID()},
                                                                   {20042},
                                                                   {20044, target->getElementID(), 1}}));
}

TEST_F(DamageTest, AHitThatCannotLandStopsAndLeavesItsCard)
{
    // Destroyed in answer to the event before the hit.
    VXCard* target = ship(0, 5);
    CommandObject* cancelled = hit(target, 3);
    // Marking the damage card stands for a rule that destroys it. The command still runs, but it
    // yields no steps, so the record ends with its name.
    mDamageCard->setProperty(kDead, integerValue(1));
    run(cancelled);
    EXPECT_EQ(mRecord, (std::vector<std::string>{"e20131", "VXCommandObject_BeginDamage"}));
    EXPECT_TRUE(hitShown(mGame).empty());
    EXPECT_EQ(target->getIntegerProperty(kHull), 5);

    // Not a ship: nothing is dealt and nothing discarded.
    for (const int32_t type : {1, 20009}) {
        SCOPED_TRACE(type);
        VXCard* planet = addTyped(2, VXCard::kStarSystemType, {{kHull, integerValue(5)}});
        mRecord.clear();
        mResults.clear();
        run(hit(planet, 3, type));
        EXPECT_FALSE(recorded(mRecord, "CommandObject_Discard"));
        EXPECT_FALSE(recorded(mRecord, "VXCommandObject_DamageShield"));
        EXPECT_TRUE(mDamageCard->isInPlay());
        for (const std::vector<int32_t>& action : hitShown(mGame))
            EXPECT_TRUE(action.front() != 20044 && action.front() != 20079) << "no hit is shown";
        // The first result is that of BeginDamage itself, which reports failure here.
        EXPECT_EQ(mResults.front(), false);
        EXPECT_EQ(planet->getIntegerProperty(kHull), 5);
    }

    // The target is gone before the end step.
    VXCard* gone = ship(0, 5);
    CommandObject* lost = hit(gone, 1);
    const int32_t goneID = gone->getElementID();
    // The target's id is read from the damage card, so pointing this property at an id the test
    // gave to no element makes the target impossible to find.
    mDamageCard->setProperty(20727, integerValue(goneID + 1000));
    mRecord.clear();
    run(lost);
    EXPECT_FALSE(recorded(mRecord, "CommandObject_Discard"));
    EXPECT_TRUE(mDamageCard->isInPlay());
    EXPECT_FALSE(recorded(mRecord, "e20147"));
}

TEST_F(DamageTest, UndoingAStepChangesNothing)
{
    // The hit of 3 takes 1 shield and 2 hull, 5 - 2 = 3. These values must still stand after the
    // undos below.
    VXCard* target = ship(1, 5);
    std::unique_ptr<CommandObject> command(hit(target, 3));
    CommandResult result;
    ASSERT_TRUE(command->doCommand(result));
    // Each step is undone right after it was done, before the next one starts. Its own follow-ups
    // are not run, so they are deleted here.
    for (CommandObject* step : result.getFollowUpCommands()) {
        CommandResult stepResult;
        step->doCommand(stepResult);
        for (CommandObject* followUp : stepResult.getFollowUpCommands())
            delete followUp;
        EXPECT_TRUE(step->undoCommand()) << step->getClassName();
        delete step;
    }
    // The steps are already deleted, so their pointers must not stay in the list.
    result.clearFollowUpCommands();
    EXPECT_TRUE(command->undoCommand());
    EXPECT_EQ(target->getIntegerProperty(kShields), 0);
    EXPECT_EQ(target->getIntegerProperty(kHull), 3);
}
