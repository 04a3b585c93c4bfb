/*
 * Stages small battles on a shared fixture and checks who fires, in which round, at whom, how
 * hard, and what the board is shown. A test seats players, places ships and personas at a node,
 * then either runs the battle whole with fightOutAt or starts it with startBattle and goes on with
 * fightOut or with direct calls on the battle state. Shots come back as a list, while events,
 * damages and final commands gather in fixture members, which a looping test has to clear between
 * runs. Code hung on mOnShot runs at a shot and can change the battle under way. Each run drops
 * the machine's states while its StackBalance is still in scope.
 */
#include "battlefixture.h"

#include "common/all/mtrandomsource.h"
#include "common/state/stackbalance.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messagedb.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Counts one ship's shots by round. A round without a shot gets no entry, so comparing the whole
// map also proves that the ship was silent in the rounds left out: {{1, 3}, {2, 3}} means six
// shots and none from round 3 on.
std::map<int32_t, int32_t> shotsPerRound(const std::vector<BattleShot>& shots, int32_t ship)
{
    std::map<int32_t, int32_t> perRound;
    for (const BattleShot& shot : shots) {
        // The first shot of a round creates its entry at 0 before the increment, so no round has
        // to be prepared.
        if (shot.ship == ship)
            ++perRound[shot.round];
    }
    return perRound;
}

// Each weapon fires in its own rounds only, once per round at fire rate 1,
// and not at all while disabled; round 10 fires nothing but is fought.
TEST_F(BattleTest, EachRoundFiresItsOwnWeapon)
{
    // Each row is fought twice, as designed and with the disabling keyword added.
    const struct
    {
        const char* name;
        ShipDesign design;
        int32_t disabledKeyword;
        // Holds for the run without the disabling keyword; the disabled run expects an empty set
        // whatever stands here.
        std::set<int32_t> rounds;
        int32_t damageType;
    } cases[] = {
        {"torpedo", {.torpedo = 2, .keywords = {kHasTorpedo}}, VXCard::kDisabledTorpedoKeyword, {1, 2}, 20002},
        {"missile", {.missile = 2, .keywords = {kHasMissile}}, VXCard::kDisabledMissileKeyword, {3, 6}, 20003},
        {"beam", {.beam = 2, .keywords = {kHasBeam}}, VXCard::kDisabledBeamKeyword, {4, 5}, 20004},
        {"cannon", {.cannon = 2, .keywords = {kHasCannon}}, VXCard::kDisabledCannonKeyword, {7, 8, 9}, 20005},
        // A value without the keyword that says the ship carries the weapon.
        {"torpedo without its keyword", {.torpedo = 2}, 0, {}, 0},
    };
    // The seats are added once for all runs, while each run gets a node and ships of its own, so
    // ships of an earlier run take no part in a later one.
    addSeat(0);
    addSeat(1);
    for (const auto& testCase : cases) {
        for (const bool disabled : {false, true}) {
            SCOPED_TRACE(std::string(testCase.name) + (disabled ? " disabled" : ""));
            // Lives for one run only, so each battle is balanced by itself rather than the ten of
            // them together.
            StackBalance balance(*mMachine);
            VXCard* node = addNode(0, mNodeArchetype);
            VXCard* ship = addShip(node, 1, testCase.design);
            VXCard* enemy = addShip(node, 2, {});
            if (disabled)
                ship->addKeyword(testCase.disabledKeyword);
            // Both lists belong to the fixture and grow from run to run; without clearing, the
            // second run would count 42 events instead of 21.
            mBattleEvents.clear();
            mShotDamage.clear();
            const std::vector<BattleShot> shots = fightOutAt(node);
            for (const auto& [amount, type] : mShotDamage) {
                // No persona stands at the node, so the damage is the bare weapon value of 2 with
                // no leadership added.
                EXPECT_EQ(amount, 2);
                EXPECT_EQ(type, testCase.damageType);
            }
            // The set folds repeated rounds into one. Comparing its size with the number of shots
            // further down therefore fails as soon as a weapon fires twice in a round.
            std::set<int32_t> rounds;
            for (const BattleShot& shot : shots) {
                EXPECT_EQ(shot.ship, ship->getElementID());
                EXPECT_EQ(shot.target, enemy->getElementID());
                // At a fire rate of 1 each shot is the first of its ship in the round.
                EXPECT_EQ(shot.shotsBefore, 0);
                rounds.insert(shot.round);
            }
            EXPECT_EQ(shots.size(), rounds.size());
            EXPECT_EQ(rounds, disabled ? std::set<int32_t>{} : testCase.rounds);
            // Start, ten rounds each started and ended.
            EXPECT_EQ(mBattleEvents.size(), 21u);
            // Ten starts and ten ends out of 21 events leave exactly one for the start of the
            // battle.
            EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20106), 10);
            EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20107), 10);
            mMachine->clearStates();
        }
    }
}

// A fire rate of 3 gives three shots in each of the torpedo rounds 1 and 2. The same design is
// used with and without the disruption, so the one missing shot can only come from the keyword.
TEST_F(BattleTest, FireRateDisruptionAndAMissingWeaponValue)
{
    addSeat(0);
    addSeat(1);
    VXCard* gunship = addShip(mNode, 1, {.torpedo = 1, .torpedoRate = 3, .keywords = {kHasTorpedo}});
    // Carries missiles by keyword, but their value is 0.
    VXCard* empty = addShip(mNode, 1, {.missile = 0, .keywords = {kHasMissile}});
    VXCard* disrupted = addShip(mNode, 2, {.torpedo = 1, .torpedoRate = 3, .keywords = {kHasTorpedo}});
    // Set before the battle starts, so that it is already there when round 1 is fought.
    disrupted->addKeyword(VXBattleState::kDisruptedKeyword);
    StackBalance balance(*mMachine);
    const std::vector<BattleShot> shots = fightOutAt(mNode);
    // Three shots in each of two rounds; the missing keys 3 to 10 also show that the torpedo is
    // silent later.
    EXPECT_EQ(shotsPerRound(shots, gunship->getElementID()), (std::map<int32_t, int32_t>{{1, 3}, {2, 3}}));
    // The disruption costs the first shot of round 1, then it is gone.
    EXPECT_EQ(shotsPerRound(shots, disrupted->getElementID()), (std::map<int32_t, int32_t>{{1, 2}, {2, 3}}));
    // The battle itself takes the keyword off, which is why round 2 is back to three shots.
    EXPECT_FALSE(disrupted->hasKeyword(VXBattleState::kDisruptedKeyword));
    // The keyword alone does not make a ship fire: with a value of 0 there is no shot in the
    // missile rounds 3 and 6 either.
    EXPECT_TRUE(shotsPerRound(shots, empty->getElementID()).empty());
    // Each ship fires its shots one after the other, counted from 0.
    std::vector<int32_t> counted;
    for (const BattleShot& shot : shots) {
        if (shot.round == 1)
            counted.push_back(shot.shotsBefore);
    }
    // The gunship's three shots count 0, 1, 2. The disrupted ship starts at 1 because the shot it
    // lost still counts as one of its three, which leaves 1 and 2.
    EXPECT_EQ(counted, (std::vector<int32_t>{0, 1, 2, 1, 2}));
    mMachine->clearStates();
}

// Torpedo and beam together would fire in rounds 1, 2, 4 and 5. Skipping 2 and 5 takes one round
// from each weapon, so both must still fire once.
TEST_F(BattleTest, ASkippedRoundHasNoEventsNoDisplayAndNoShots)
{
    addSeat(0);
    addSeat(1);
    VXCard* ship = addShip(mNode, 1, {.torpedo = 1, .beam = 1, .keywords = {kHasTorpedo, kHasBeam}});
    addShip(mNode, 2, {});
    // The skipped rounds are a property of the node, set before the battle begins there.
    mNode->setProperty(VXBattleState::kSkippedRoundsKey, integerListValue({2, 5}));
    StackBalance balance(*mMachine);
    // Throws away what the setup put on display, so that takeShown returns only what the battle
    // shows.
    mGame.deleteDisplayActions();
    const std::vector<BattleShot> shots = fightOutAt(mNode);
    EXPECT_EQ(shotsPerRound(shots, ship->getElementID()), (std::map<int32_t, int32_t>{{1, 1}, {4, 1}}));
    // Ten rounds less the two skipped ones leave eight round starts.
    EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20106), 8);
    std::vector<int32_t> started;
    std::vector<int32_t> ended;
    bool battleEnded = false;
    for (const auto& shown : takeShown(mGame)) {
        // The second number is read only for the codes that carry a round; the battle's end,
        // 20036, consists of its code alone.
        if (shown[0] == 20037)
            started.push_back(shown[1]);
        if (shown[0] == 20038)
            ended.push_back(shown[1]);
        // At this point eight starts but only seven ends have been shown: the end of round 10 has
        // no display of its own, since no round starts after it.
        if (shown[0] == 20036)
            battleEnded = ended.size() == 7 && started.size() == 8;
    }
    // The ends follow from these starts by subtracting one. The start of round 3 shows the end of
    // 2 although 2 was skipped, and the end of round 1 is not shown at all.
    EXPECT_EQ(started, (std::vector<int32_t>{1, 3, 4, 6, 7, 8, 9, 10}));
    // Each round's end is shown as the next round starts, with the round
    // before it in number.
    EXPECT_EQ(ended, (std::vector<int32_t>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(battleEnded);
    mMachine->clearStates();
}

// Player 1 has two ordinary ships in each case; only the keywords of player 2's single ship decide
// whether there is a second side to fight.
TEST_F(BattleTest, TheSidesAreTheControllersOfShipsThatCanFight)
{
    const struct
    {
        const char* name;
        IntegerList secondShipKeywords;
        bool fought;
    } cases[] = {
        {"two sides", {}, true},
        {"the other side phased out", {VXBattleState::kPhasedOutKeyword}, false},
        {"the other side kept out of combat", {VXBattleState::kPreventCombatKeyword}, false},
    };
    addSeat(0);
    addSeat(1);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        // A node of its own keeps the ships of the earlier cases out of this one.
        VXCard* node = addNode(0, mNodeArchetype);
        addShip(node, 1, {});
        addShip(node, 1, {});
        addShip(node, 2, {.keywords = testCase.secondShipKeywords});
        mGame.deleteDisplayActions();
        VXBattleState* battle = startBattle(node);
        const std::vector<std::vector<int32_t>> shown = takeShown(mGame);
        // The display code 20035 serves as the sign that a battle was announced; it is searched
        // for anywhere in the list, as its place does not matter here.
        const bool announced = std::any_of(shown.begin(), shown.end(), [](const auto& a) { return a[0] == 20035; });
        EXPECT_EQ(announced, testCase.fought);
        // A battle that goes on leaves three states on the machine; one without a second side is
        // already back to a single state when startBattle returns.
        EXPECT_EQ(mMachine->getStateCount(), testCase.fought ? 3u : 1u);
        // The battle pointer is used only here, because without a fight the stack is back to one
        // state and the battle is no longer on it.
        if (testCase.fought) {
            // The groups are keyed by player, not by ship: three ships give two groups, and player
            // 1's holds two.
            EXPECT_EQ(battle->getBattleGroups().size(), 2u);
            EXPECT_EQ(battle->getBattleGroups().at(1).size(), 2u);
        }
        // The galaxy carries the location only while there is a battle, so a refused one must
        // leave no such property behind.
        EXPECT_EQ(mGame.getGalaxy()->hasProperty(VXBattleState::kCurrentBattleLocationKey), testCase.fought);
        mMachine->clearStates();
    }
}

// The board is shown the battle coming, its sides (each player, his leader
// and his ships), every round's start and end with their pauses and the
// battle's end.
TEST_F(BattleTest, TheBoardIsShownTheSidesTheRoundsAndTheEnd)
{
    // The whole sequence is compared, so the order of the entries matters as much as their
    // content.
    addSeat(0);
    addSeat(1);
    VXCard* first = addShip(mNode, 1, {});
    VXCard* second = addShip(mNode, 1, {});
    VXCard* other = addShip(mNode, 2, {});
    VXCard* leader = addPersona(mNode, 2, 2);
    StackBalance balance(*mMachine);
    mGame.deleteDisplayActions();
    fightOutAt(mNode);
    const int32_t node = mNode->getElementID();
    // The sides come in blocks: first both players, then the one leader there is, then the ships
    // grouped by player in the order they were added. Player 1 has no persona and so gets no 20065
    // entry.
    std::vector<std::vector<int32_t>> expected = {{115, 20031, mGame.getTurnNumber()},
                                                  {20034, node},
                                                  {20035, node},
                                                  {20063, 1},
                                                  {20063, 2},
                                                  {20065, 2, leader->getElementID()},
                                                  {20064, 1, first->getElementID()},
                                                  {20064, 1, second->getElementID()},
                                                  {20064, 2, other->getElementID()}};
    // Builds what each round adds. Round 2, for example, gives a pause of 100, the end of round 1,
    // the start of round 2 and a pause of 300.
    for (int32_t round = 1; round <= VXBattleState::kLastRound; ++round) {
        expected.push_back({95, 100, 20031});
        // Round 1 has no round before it whose end could be shown.
        if (round > 1)
            expected.push_back({20038, round - 1});
        expected.push_back({20037, round});
        expected.push_back({95, 300, 20031});
    }
    // After the last round only a pause and the battle's end follow; no 20038 entry is expected
    // for that round.
    expected.push_back({95, 120, 20031});
    expected.push_back({20036});
    std::vector<std::vector<int32_t>> shown;
    for (const std::vector<int32_t>& action : takeShown(mGame)) {
        // Keeps only the codes the expected list is made of. Other display actions of the fight
        // may come in between without failing the test.
        if (action[0] == 95 || action[0] == 115 || (action[0] >= 20034 && action[0] <= 20038)
            || (action[0] >= 20063 && action[0] <= 20065))
            shown.push_back(action);
    }
    EXPECT_EQ(shown, expected);
    mMachine->clearStates();
}

// Players with leaders fire first by falling leadership; ties and players
// without leaders go by the lowest player order among everybody left; an odd
// ReverseInitiative turns the order round.
TEST_F(BattleTest, TheInitiativeOfARound)
{
    // In each row the index is the seat, so index 0 belongs to player 1. In the tie, players 1 and
    // 2 both lead with 3, but the lowest order among all three is player 3's 0, so he goes first.
    // Then 1 and 2 still tie and go by their orders 1 and 2, which gives {3, 1, 2}.
    const struct
    {
        const char* name;
        std::vector<int32_t> leadership; // per player; -1: no leader
        std::vector<int32_t> order;
        int32_t reverse;
        std::vector<int32_t> expected;
    } cases[] = {
        {"higher leadership first", {2, 4}, {0, 1}, 0, {2, 1}},
        {"a tie goes to the lowest order, also of a player without leader", {3, 3, -1}, {1, 2, 0}, 0, {3, 1, 2}},
        {"no leaders at all", {-1, -1, -1}, {2, 0, 1}, 0, {2, 3, 1}},
        {"odd reverse", {2, 4}, {0, 1}, 3, {1, 2}},
        {"even reverse", {2, 4}, {0, 1}, 2, {2, 1}},
        {"no order below the bound takes the lowest id", {-1, -1}, {999, 1000}, 0, {1, 2}},
    };
    // Three seats serve all rows. In a row for two players the third has no ship at the node and
    // must not turn up in the expected list.
    for (int32_t seat = 0; seat < 3; ++seat)
        addSeat(seat);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        VXCard* node = addNode(0, mNodeArchetype);
        // The length of the order list sets how many players take part in the row.
        for (size_t seat = 0; seat < testCase.order.size(); ++seat) {
            const auto playerID = static_cast<int32_t>(seat + 1);
            mGame.getPlayer(playerID)->getHolderCard()->setProperty(VXBattleState::kPlayerOrderKey,
                                                                    integerValue(testCase.order[seat]));
            addShip(node, playerID, {});
            // Only a negative number means no leader; a 0 would still place a persona of
            // leadership 0.
            if (testCase.leadership[seat] >= 0)
                addPersona(node, playerID, testCase.leadership[seat]);
        }
        // Only whether the number is odd matters: 3 turns {2, 1} into {1, 2}, while 2 leaves it as
        // it is.
        node->setProperty(VXBattleState::kReverseInitiativeKey, integerValue(testCase.reverse));
        VXBattleState* battle = startBattle(node);
        // The list is read in the step that starts the round; in another step the comparison below
        // would say nothing about round 1.
        ASSERT_EQ(battle->getStep(), VXBattleState::kStartRoundBattleState);
        EXPECT_EQ(battle->getInitPlayerList(), testCase.expected);
        mMachine->clearStates();
    }
}

// The leader is the persona of the highest leadership, among equals the one
// that entered play first; a player whose ships all died loses him at the
// end, one with a surviving ship keeps him.
TEST_F(BattleTest, LeadersAndTheirLossWithTheFleet)
{
    // Player 1 has three personas and two ships, one of which survives; player 2 has one of each.
    // This way a single battle shows both the choice among equals and the loss with the fleet.
    addSeat(0);
    addSeat(1);
    VXCard* survivor = addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* lost = addShip(mNode, 1, {});
    VXCard* doomed = addShip(mNode, 2, {});
    addPersona(mNode, 1, 2);
    // The last number is the order of entering play. With leadership 3 twice, the 7 beats the 9,
    // and the persona of leadership 2 is out although it was placed first.
    VXCard* firstLeader = addPersona(mNode, 1, 3, 7);
    addPersona(mNode, 1, 3, 9);
    VXCard* secondLeader = addPersona(mNode, 2, 1);
    StackBalance balance(*mMachine);
    VXBattleState* battle = startBattle(mNode);
    EXPECT_EQ(battle->getBattleLeaders(),
              (VXBattleState::BattleLeaders{{1, firstLeader->getElementID()}, {2, secondLeader->getElementID()}}));
    EXPECT_EQ(battle->getLeadership(1), 3);
    // Integer halves: 3 gives 1 and 1 gives 0, so a leader of leadership 1 adds nothing.
    EXPECT_EQ(battle->getHalfLeadership(1), 1);
    EXPECT_EQ(battle->getHalfLeadership(2), 0);
    EXPECT_EQ(firstLeader->getIntegerProperty(VXBattleState::kInBattleKey), 1);
    // The first shot destroys the other side's only ship and one of ours.
    mOnShot = [&](VXBattleState&, const BattleShot&) {
        // Player 1 loses a ship too but keeps the survivor, so only player 2 is without a fleet at
        // the end.
        for (VXCard* ship : {doomed, lost})
            ship->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    };
    // Has to be cached before the fight, because the text is expected among the details of the
    // outcome below.
    MessageDB::instance().cacheMessage(10087, "lost with the fleet");
    fightOut();
    // Stops the test if the count is wrong, since the next lines index the list up to 2.
    ASSERT_EQ(mOutcome.size(), 3u);
    EXPECT_EQ(mOutcome[0], std::pair(VXCommandObject_Destroy::kClassID, secondLeader->getElementID()));
    EXPECT_EQ(mOutcome[1], std::pair(CommandObject_EmitTextMessage::kClassID, secondLeader->getElementID()));
    EXPECT_EQ(mOutcome[2].first, CommandObject_DummyEvent::kClassID);
    // Runs parallel to mOutcome: the destruction has no detail, then come the message's text and
    // the closing event.
    EXPECT_EQ(mOutcomeDetails, (std::vector<std::string>{"", "lost with the fleet", "event 20111"}));
    // The battle's marks are gone with it; the lost leader is marked for
    // destruction and is no leader any more.
    for (VXCard* card : {survivor, firstLeader})
        EXPECT_FALSE(card->hasProperty(VXBattleState::kInBattleKey));
    EXPECT_TRUE(secondLeader->hasProperty(VXBattleState::kDestroyedKey));
    mMachine->clearStates();
}

// The damage of a shot is the weapon's value and half the leadership of the
// firing side's leader, rounded down.
TEST_F(BattleTest, AShotsDamageAddsHalfTheLeadersLeadership)
{
    // The log must be running before the fight, as the two parts of the damage are read from it
    // afterwards.
    startGeneralLog();
    addSeat(0);
    addSeat(1);
    addShip(mNode, 1, {.torpedo = 3, .keywords = {kHasTorpedo}});
    addShip(mNode, 2, {.torpedo = 4, .keywords = {kHasTorpedo}});
    // Leadership 5 is odd on purpose of the rounding: half of it counts as 2, so player 1 hits for
    // 3 + 2 = 5, while player 2 without a leader stays at 4.
    addPersona(mNode, 1, 5);
    StackBalance balance(*mMachine);
    fightOutAt(mNode);
    const std::string log = takeGeneralLog();
    // The line break closes the pattern, so that a leadership of 20 or more could not pass for 2.
    EXPECT_NE(log.find("weaponValue: 3, leadership: 2\n"), std::string::npos);
    EXPECT_NE(log.find("weaponValue: 4, leadership: 0\n"), std::string::npos);
    // The led side fires first in both torpedo rounds.
    const std::vector<std::pair<int32_t, int32_t>> damage = {{5, 20002}, {4, 20002}, {5, 20002}, {4, 20002}};
    // Two torpedo rounds with one shot from each side make four entries; their order shows that
    // the leader also decides who fires first.
    EXPECT_EQ(mShotDamage, damage);
    mMachine->clearStates();
}

// Each shot comes from the firing ship, is played for its controller and
// names the ship and its target as the event's source and target.
TEST_F(BattleTest, EachShotNamesItsShipAndTargetToTheResponses)
{
    // Both sides are armed alike, so that source, target and player must change places from one
    // shot to the next.
    addSeat(0);
    addSeat(1);
    VXCard* first = addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* second = addShip(mNode, 2, {.torpedo = 1, .keywords = {kHasTorpedo}});
    StackBalance balance(*mMachine);
    const std::vector<BattleShot> shots = fightOutAt(mNode);
    // Two ships with one torpedo shot each in rounds 1 and 2.
    ASSERT_EQ(shots.size(), 4u);
    // Both lists are read with the same index below, so they must be equally long.
    ASSERT_EQ(mShotSides.size(), shots.size());
    for (size_t index = 0; index < shots.size(); ++index) {
        const BattleShot& shot = shots[index];
        const int32_t side = shot.ship == first->getElementID() ? 1 : 2;
        EXPECT_EQ(shot.target, (side == 1 ? second : first)->getElementID());
        // In order: the ship the shot comes from, the player it is played for, the event's source
        // and the event's target. The ship therefore appears twice.
        EXPECT_EQ(mShotSides[index], (std::vector<int32_t>{shot.ship, side, shot.ship, shot.target})) << index;
    }
    mMachine->clearStates();
}

// Cards that withdraw or enter during a response: a withdrawn ship fires no
// more and leaves its group; an entering persona leads at once, an entering
// ship joins its side.
TEST_F(BattleTest, CardsWithdrawAndEnterDuringTheBattle)
{
    // The gunship fires first, so its first shot is the moment to take a ship from the other side
    // before that ship has had its turn.
    addSeat(0);
    addSeat(1);
    VXCard* gunship = addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* leaving = addShip(mNode, 2, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* staying = addShip(mNode, 2, {});
    VXCard* elsewhere = addNode(0, mNodeArchetype);
    VXCard* newcomer = addShip(elsewhere, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* hero = addPersona(elsewhere, 2, 1);
    // The lists of withdrawn and entered cards belong to the game's own kind of turn, hence the
    // cast.
    auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
    StackBalance balance(*mMachine);
    startBattle(mNode);
    std::vector<VXBattleState::BattleGroups> groups;
    mOnShot = [&](VXBattleState& fighting, const BattleShot& shot) {
        // A copy is taken before anything changes: the entry of the first shot shows the old
        // groups, that of the next shot the result.
        groups.push_back(fighting.getBattleGroups());
        // Limits the changes to one moment. Without the condition the cards would be reported
        // again at each later shot.
        if (shot.ship != gunship->getElementID() || shot.round != 1)
            return;
        // The turn only records the cards here; the battle takes them over afterwards and then
        // empties the lists.
        turn->addWithdrawnElementID(leaving->getElementID());
        turn->addEnteredBattleElementID(newcomer->getElementID());
        turn->addEnteredBattleElementID(hero->getElementID());
    };
    const std::vector<BattleShot> shots = fightOut();
    ASSERT_GE(groups.size(), 2u);
    // The newcomer stands behind the gunship in its side's group. The hero is not listed, since
    // groups hold ships and not personas.
    EXPECT_EQ(groups[1],
              (VXBattleState::BattleGroups{{1, {gunship->getElementID(), newcomer->getElementID()}},
                                           {2, {staying->getElementID()}}}));
    EXPECT_TRUE(shotsPerRound(shots, leaving->getElementID()).empty());
    // Entering in round 1 is early enough for the newcomer to fire in that same round, after the
    // gunship, and again in round 2.
    EXPECT_EQ(shotsPerRound(shots, newcomer->getElementID()), (std::map<int32_t, int32_t>{{1, 1}, {2, 1}}));
    EXPECT_FALSE(leaving->hasProperty(VXBattleState::kInBattleKey));
    EXPECT_FALSE(leaving->hasProperty(VXBattleState::kWithdrawnKey));
    std::vector<int32_t> lists;
    // Both lists must be empty after the battle, otherwise the same cards would be waiting there
    // for another one.
    turn->getWithdrawnElementIDs(lists);
    EXPECT_TRUE(lists.empty());
    turn->getEnteredBattleElementIDs(lists);
    EXPECT_TRUE(lists.empty());
    mMachine->clearStates();
}

// The hero has leadership 1 against the 6 of the persona already there. He takes over all the
// same, so entering outweighs the comparison of leadership.
TEST_F(BattleTest, AnEnteringPersonaLeadsAtOnce)
{
    addSeat(0);
    addSeat(1);
    addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    addShip(mNode, 2, {});
    addPersona(mNode, 2, 6);
    VXCard* hero = addPersona(addNode(0, mNodeArchetype), 2, 1);
    StackBalance balance(*mMachine);
    startBattle(mNode);
    std::vector<int32_t> leaders;
    mOnShot = [&](VXBattleState& fighting, const BattleShot&) {
        // Reads the leader before the hero is reported, so the first entry still names the old
        // one. The lookup with at requires that player 2 has a leader at each shot.
        leaders.push_back(fighting.getBattleLeaders().at(2));
        static_cast<VXGameTurn*>(mGame.getCurrentTurn())->addEnteredBattleElementID(hero->getElementID());
    };
    fightOut();
    // Only player 1 is armed, with one torpedo in two rounds, so there are exactly two shots to
    // look at.
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_NE(leaders[0], hero->getElementID());
    EXPECT_EQ(leaders[1], hero->getElementID());
    mMachine->clearStates();
}

// Cards that enter during the battle count at its end as those there from
// the start: a ship that entered keeps its side's leader when the others
// die, and a persona that entered is the leader lost with the fleet.
TEST_F(BattleTest, CardsThatEnteredCountForTheLossOfTheLeader)
{
    addSeat(0);
    addSeat(1);
    const struct
    {
        const char* name;
        bool shipEnters;
    } cases[] = {{"a ship enters", true}, {"a persona enters", false}};
    // In both rows the only original ship of player 2 dies at the first shot. If a ship enters,
    // the side still has a fleet and loses nobody; if a persona enters, the side has no ship left
    // and loses its new leader.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        VXCard* node = addNode(0, mNodeArchetype);
        addShip(node, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
        VXCard* doomed = addShip(node, 2, {});
        VXCard* leader = addPersona(node, 2, 1);
        VXCard* elsewhere = addNode(0, mNodeArchetype);
        VXCard* entering = testCase.shipEnters ? addShip(elsewhere, 2, {}) : addPersona(elsewhere, 2, 1);
        // The flag and the cards belong to one run and are captured by reference, so the callback
        // is set anew in each run.
        bool entered = false;
        mOnShot = [&](VXBattleState&, const BattleShot&) {
            // A ship that entered is a new target and can be shot at in round 2; the changes must
            // not be made a second time then.
            if (entered)
                return;
            entered = true;
            static_cast<VXGameTurn*>(mGame.getCurrentTurn())->addEnteredBattleElementID(entering->getElementID());
            doomed->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
        };
        // The fixture keeps the commands of the run before, which would otherwise stand in front
        // of the new ones.
        mOutcome.clear();
        fightOutAt(node);
        std::vector<std::pair<int32_t, int32_t>> expected;
        // Only the row with the persona expects a loss, and it names the persona that entered, not
        // the one that led at the start.
        if (!testCase.shipEnters) {
            expected.emplace_back(VXCommandObject_Destroy::kClassID, entering->getElementID());
            expected.emplace_back(CommandObject_EmitTextMessage::kClassID, entering->getElementID());
        }
        // The next line reads the last entry, which must exist.
        ASSERT_FALSE(mOutcome.empty());
        // The closing event's number is taken from the result itself, so the comparison checks
        // only that such an event comes last.
        expected.emplace_back(CommandObject_DummyEvent::kClassID, mOutcome.back().second);
        EXPECT_EQ(mOutcome, expected);
        // Holds in both rows: either the fleet lives on, or somebody else leads by the time it is
        // lost.
        EXPECT_FALSE(leader->hasProperty(VXBattleState::kDestroyedKey));
        mMachine->clearStates();
    }
}

// A leader who withdraws or is marked for destruction during a response
// leads his side no more.
TEST_F(BattleTest, ALeaderWhoWithdrawsOrDiesLeadsNoMore)
{
    // Each side loses its leader in a different way at the same shot, and neither has a second
    // persona that could take over.
    addSeat(0);
    addSeat(1);
    addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    addShip(mNode, 2, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* leaving = addPersona(mNode, 1, 4);
    VXCard* dying = addPersona(mNode, 2, 6);
    StackBalance balance(*mMachine);
    startBattle(mNode);
    std::vector<VXBattleState::BattleLeaders> leaders;
    mOnShot = [&](VXBattleState& fighting, const BattleShot&) {
        leaders.push_back(fighting.getBattleLeaders());
        // The changes are made at the first shot only; later shots just record who leads.
        if (leaders.size() > 1)
            return;
        static_cast<VXGameTurn*>(mGame.getCurrentTurn())->addWithdrawnElementID(leaving->getElementID());
        dying->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    };
    fightOut();
    ASSERT_GE(leaders.size(), 2u);
    // Recorded before the changes, this entry proves that both personas did lead.
    EXPECT_EQ(leaders[0],
              (VXBattleState::BattleLeaders{{1, leaving->getElementID()}, {2, dying->getElementID()}}));
    // No entry at all is left for either player, rather than one with a leader of 0.
    EXPECT_TRUE(leaders[1].empty());
    EXPECT_FALSE(leaving->hasProperty(VXBattleState::kInBattleKey));
    mMachine->clearStates();
}

// A client checks that the authority's message belongs to the round or the
// ship it waits for; another is the engine's error and changes nothing.
TEST_F(BattleTest, AMessageForAnotherRoundOrShipIsRefused)
{
    addSeat(0);
    addSeat(1);
    VXCard* ship = addShip(mNode, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
    VXCard* enemy = addShip(mNode, 2, {});
    StackBalance balance(*mMachine);
    VXBattleState* battle = startBattle(mNode);
    // Passes the synchronisation points until the battle is on top of the machine again. The
    // assertion ends the test if a point is not accepted, so the loop cannot run on without
    // progress.
    while (mMachine->getCurrentState() != battle)
        ASSERT_TRUE(mGame.synchPointReached(1));
    ASSERT_EQ(battle->getStep(), VXBattleState::kDoBattleRoundBattleState);
    const ValueData players = integerListValue({1, 2});
    const ValueData round = integerValue(battle->getBattleRound());
    // Well formed but one round ahead, so that only the comparison of the round can refuse it.
    const ValueData otherRound = integerValue(battle->getBattleRound() + 1);
    const ValueData text = stringValue("1");
    // Sent through the game, the wrong message is answered with false; the rows below call the
    // state directly to see which condition fails.
    EXPECT_FALSE(mGame.stateSpecificMessage(2, &players, &otherRound, 0, 0, 0, true));
    struct Refused {
        const ValueData* first;
        const ValueData* second;
        const char* expression;
    };
    // Each row breaks one condition and names it: a missing value, a text instead of a number, the
    // wrong round, or a number where the list of players belongs.
    const Refused initiatives[] = {
        {nullptr, &round, "num1"},
        {&players, nullptr, "num2"},
        {&players, &text, "num2->isIntegerValue()"},
        {&players, &otherRound, "num2->getValueAsInteger() == this->mBattleRound"},
        {&round, &round, "num1->isIntegerListValue()"},
    };
    for (const Refused& refused : initiatives) {
        SCOPED_TRACE(refused.expression);
        EXPECT_HV_ASSERT(battle->stateSpecificMessage(2, refused.first, refused.second), refused.expression);
    }
    // None of the refused messages may move the step on or leave a part of an initiative behind.
    EXPECT_EQ(battle->getStep(), VXBattleState::kDoBattleRoundBattleState);
    EXPECT_TRUE(battle->getInitiativeList().empty());
    // The round's own initiative is taken.
    answer(battle);
    // The accepted initiative moves the battle on to the first ship, which is player 1's, the only
    // armed one.
    ASSERT_EQ(battle->getStep(), VXBattleState::kShipStruckBattleState);
    ASSERT_EQ(battle->getCurrentShip(), ship->getElementID());
    // The enemy is a real ship of this battle, just not the one whose shot is awaited.
    const ValueData otherShip = integerValue(enemy->getElementID());
    const ValueData target = integerValue(enemy->getElementID());
    EXPECT_FALSE(mGame.stateSpecificMessage(2, &otherShip, &target, 0, 0, 0, true));
    // A wrong number and a list instead of a number both fail at the same comparison with the
    // current ship.
    for (const ValueData* firing : {&otherShip, &players}) {
        EXPECT_HV_ASSERT(battle->stateSpecificMessage(2, firing, &target),
                         "num1->getValueAsInteger() == this->mCurrentShip");
    }
    EXPECT_EQ(battle->getStep(), VXBattleState::kShipStruckBattleState);
    // The target in the message was a valid one, but it must not be taken over when the firing
    // ship does not match.
    EXPECT_EQ(battle->getTargetShip(), 0);
    EXPECT_EQ(mMachine->getCurrentState(), battle);
    mMachine->clearStates();
    // The battle is dropped in the middle of a round here, so the value maps are cleared along
    // with the states.
    mMachine->clearReturnValueMaps();
}

// The weighted draw: a ship takes 2 x HullMax - HullCurrent + modifier slots
// (at least one); withdrawn and destroyed enemies are dropped from their
// groups, the firing ship's own side is never a target.
TEST_F(BattleTest, TargetsAreDrawnByWeight)
{
    // The weights are read from the log, as the draw itself returns only the ship.
    startGeneralLog();
    addSeat(0);
    addSeat(1);
    // A fixed seed makes the sixty draws below come out the same in each run.
    mGame.seedRandomSource(11);
    VXCard* firing = addShip(mNode, 1, {});
    VXCard* friendly = addShip(mNode, 1, {});
    // These three designs give 2 x 5 - 5 = 5, 2 x 5 - 2 = 8 and 2 x 1 - 3 = -1, which is raised to
    // 1. Damage thus makes a ship a likelier target.
    VXCard* fresh = addShip(mNode, 2, {.hullMax = 5, .hullCurrent = 5});
    VXCard* damaged = addShip(mNode, 2, {.hullMax = 5, .hullCurrent = 2});
    VXCard* wreck = addShip(mNode, 2, {.hullMax = 1, .hullCurrent = 3});
    VXCard* withdrawn = addShip(mNode, 2, {});
    VXCard* dead = addShip(mNode, 2, {});
    StackBalance balance(*mMachine);
    VXBattleState* battle = startBattle(mNode);
    // Marked only after the start, so both ships are in their group and it is the draw that has to
    // drop them.
    withdrawn->setProperty(VXBattleState::kWithdrawnKey, booleanValue(true));
    dead->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    // The firing ship tells the draw which side to leave out.
    battle->setCurrentShip(firing->getElementID());
    takeGeneralLog();
    std::set<int32_t> chosen;
    // The wreck has 1 chance in 14 at each draw, so many draws are needed to see it chosen as
    // well.
    for (int draw = 0; draw < 60; ++draw)
        chosen.insert(battle->getRandomShip());
    EXPECT_EQ(chosen, (std::set<int32_t>{fresh->getElementID(), damaged->getElementID(), wreck->getElementID()}));
    EXPECT_EQ(battle->getBattleGroups().at(2),
              (std::vector<int32_t>{fresh->getElementID(), damaged->getElementID(), wreck->getElementID()}));
    // The firing side's group is neither drawn from nor changed.
    EXPECT_EQ(battle->getBattleGroups().at(1),
              (std::vector<int32_t>{firing->getElementID(), friendly->getElementID()}));
    // Dropping the ship also takes its mark off, so it does not count as withdrawn later.
    EXPECT_FALSE(withdrawn->hasProperty(VXBattleState::kWithdrawnKey));
    const std::string log = takeGeneralLog();
    for (const auto& [ship, weight] : {std::pair{fresh, 5}, {damaged, 8}, {wreck, 1}}) {
        const std::string line = "card " + std::to_string(ship->getElementID())
            + " has hullMax: " + std::to_string(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr));
        const size_t found = log.find(line);
        ASSERT_NE(found, std::string::npos) << line;
        // Skips the eight characters of the label and reads as many digits as the expected weight
        // has.
        EXPECT_EQ(log.substr(log.find("weight: ", found + line.size()) + 8, std::to_string(weight).size()),
                  std::to_string(weight));
    }
    // The hull's effective modifier adds to the weight, and so does a
    // vanguard's own bonus, which counts for nothing without the keyword.
    VXCard* modified = addShip(mNode, 2, {});
    // A whole ship weighs 5, so the modifier of 2 makes it 7.
    modified->setProperty(20652, integerValue(2));
    VXCard* vanguard = addShip(mNode, 2, {.keywords = {20156}});
    VXCard* notVanguard = addShip(mNode, 2, {});
    for (VXCard* ship : {vanguard, notVanguard})
        ship->setProperty(20751, integerValue(3));
    // The group is replaced directly, which puts the new ships into the battle without an entry
    // and leaves no other candidates.
    battle->battleGroups()[2] = {modified->getElementID(), vanguard->getElementID(), notVanguard->getElementID()};
    // One draw is enough, because it logs the weight of each candidate and not only of the one
    // chosen.
    battle->getRandomShip();
    const std::string modifiedLog = takeGeneralLog();
    for (const auto& [ship, modifier, weight] :
         {std::tuple{modified, 2, 7}, std::tuple{vanguard, 3, 8}, std::tuple{notVanguard, 0, 5}}) {
        // Here the full line is compared, so hull, modifier and weight must all agree: 5 + 3 = 8
        // for the vanguard, and 5 + 0 for the ship with the same bonus but no keyword.
        const std::string line = "card " + std::to_string(ship->getElementID()) + " has hullMax: 5, hullCurrent: 5, "
            + "hullMod: " + std::to_string(modifier) + ", weight: " + std::to_string(weight) + "\n";
        EXPECT_NE(modifiedLog.find(line), std::string::npos) << line << modifiedLog;
    }
    // A single candidate of weight 1 is taken without a draw.
    battle->battleGroups()[2] = {wreck->getElementID()};
    // The count of draws is compared before and after, since the ship returned would be the same
    // with or without one.
    const uint32_t draws = mGame.getRandomSource()->getDrawCount();
    EXPECT_EQ(battle->getRandomShip(), wreck->getElementID());
    EXPECT_EQ(mGame.getRandomSource()->getDrawCount(), draws);
    // Nobody left to strike.
    battle->battleGroups()[2].clear();
    // With no candidate the answer is 0 and not a ship of the firing side, whose group still has
    // members.
    EXPECT_EQ(battle->getRandomShip(), 0);
    mMachine->clearStates();
}

// The firing order runs through the groups in initiative order; the ship
// that fires stays in its group even once destroyed, the others and those
// that left play are dropped before the next ship is chosen.
TEST_F(BattleTest, TheNextShipFollowsTheInitiativeAndDropsTheDead)
{
    addSeat(0);
    addSeat(1);
    VXCard* first = addShip(mNode, 1, {});
    VXCard* second = addShip(mNode, 1, {});
    VXCard* benched = addShip(mNode, 1, {});
    VXCard* enemy = addShip(mNode, 2, {});
    VXCard* enemyWithdrawn = addShip(mNode, 2, {});
    StackBalance balance(*mMachine);
    VXBattleState* battle = startBattle(mNode);
    // The order is set by hand, so the test does not depend on how the round's initiative is
    // worked out.
    battle->setInitiativeList({2, 1});
    EXPECT_EQ(battle->getNextShip(), enemy->getElementID());
    // The test plays the part of the battle here: the next ship is looked for after the one set as
    // current.
    battle->setCurrentShip(enemy->getElementID());
    enemyWithdrawn->setProperty(VXBattleState::kWithdrawnKey, booleanValue(true));
    // Player 2's other ship has withdrawn and is passed over, so the search goes on with the next
    // player in the list.
    EXPECT_EQ(battle->getNextShip(), first->getElementID());
    battle->setCurrentShip(first->getElementID());
    first->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    second->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    // A ship that has left play is dropped as the dead are.
    benched->setInPlay(false);
    // The current ship is destroyed, the second too, and the third is out of play, so nobody is
    // left after the last group and the answer is 0.
    EXPECT_EQ(battle->getNextShip(), 0);
    // The first ship is as dead as the second but is still the current one, which alone keeps it
    // in the group.
    EXPECT_EQ(battle->getBattleGroups().at(1), (std::vector<int32_t>{first->getElementID()}));
    EXPECT_FALSE(benched->hasProperty(VXBattleState::kInBattleKey));
    // The withdrawn ship stays until the dead are removed.
    EXPECT_EQ(battle->getBattleGroups().at(2).size(), 2u);
    // Unlike the search for the next ship, this call spares neither the current ship nor the
    // withdrawn one in the other group.
    battle->removeDeadShips();
    EXPECT_TRUE(battle->getBattleGroups().at(1).empty());
    EXPECT_EQ(battle->getBattleGroups().at(2), (std::vector<int32_t>{enemy->getElementID()}));
    mMachine->clearStates();
}

} // namespace
