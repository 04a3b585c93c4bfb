#include "battlefixture.h"

#include "common/state/stackbalance.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::map<int32_t, int32_t> shotsPerRound(const std::vector<BattleShot>& shots, int32_t ship)
{
    std::map<int32_t, int32_t> perRound;
    for (const BattleShot& shot : shots) {
        if (shot.ship == ship)
            ++perRound[shot.round];
    }
    return perRound;
}

// Each weapon fires in its own rounds only, once per round at fire rate 1,
// and not at all while disabled; round 10 fires nothing but is fought.
TEST_F(BattleTest, EachRoundFiresItsOwnWeapon)
{
    const struct
    {
        const char* name;
        ShipDesign design;
        int32_t disabledKeyword;
        std::set<int32_t> rounds;
    } cases[] = {
        {"torpedo", {.torpedo = 2, .keywords = {kHasTorpedo}}, VXCard::kDisabledTorpedoKeyword, {1, 2}},
        {"missile", {.missile = 2, .keywords = {kHasMissile}}, VXCard::kDisabledMissileKeyword, {3, 6}},
        {"beam", {.beam = 2, .keywords = {kHasBeam}}, VXCard::kDisabledBeamKeyword, {4, 5}},
        {"cannon", {.cannon = 2, .keywords = {kHasCannon}}, VXCard::kDisabledCannonKeyword, {7, 8, 9}},
        // A value without the keyword that says the ship carries the weapon.
        {"torpedo without its keyword", {.torpedo = 2}, 0, {}},
    };
    addSeat(0);
    addSeat(1);
    for (const auto& testCase : cases) {
        for (const bool disabled : {false, true}) {
            SCOPED_TRACE(std::string(testCase.name) + (disabled ? " disabled" : ""));
            StackBalance balance(*mMachine);
            VXCard* node = addNode(0, mNodeArchetype);
            VXCard* ship = addShip(node, 1, testCase.design);
            VXCard* enemy = addShip(node, 2, {});
            if (disabled)
                ship->addKeyword(testCase.disabledKeyword);
            mBattleEvents.clear();
            const std::vector<BattleShot> shots = fightOut(startBattle(node));
            std::set<int32_t> rounds;
            for (const BattleShot& shot : shots) {
                EXPECT_EQ(shot.ship, ship->getElementID());
                EXPECT_EQ(shot.target, enemy->getElementID());
                EXPECT_EQ(shot.shotsBefore, 0);
                rounds.insert(shot.round);
            }
            EXPECT_EQ(shots.size(), rounds.size());
            EXPECT_EQ(rounds, disabled ? std::set<int32_t>{} : testCase.rounds);
            // Start, ten rounds each started and ended.
            EXPECT_EQ(mBattleEvents.size(), 21u);
            EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20106), 10);
            EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20107), 10);
            mMachine->clearStates();
        }
    }
}

TEST_F(BattleTest, FireRateDisruptionAndAMissingWeaponValue)
{
    addSeat(0);
    addSeat(1);
    VXCard* gunship = addShip(mNode, 1, {.torpedo = 1, .torpedoRate = 3, .keywords = {kHasTorpedo}});
    // Carries missiles by keyword, but their value is 0.
    VXCard* empty = addShip(mNode, 1, {.missile = 0, .keywords = {kHasMissile}});
    VXCard* disrupted = addShip(mNode, 2, {.torpedo = 1, .torpedoRate = 3, .keywords = {kHasTorpedo}});
    disrupted->addKeyword(VXBattleState::kDisruptedKeyword);
    StackBalance balance(*mMachine);
    const std::vector<BattleShot> shots = fightOut(startBattle(mNode));
    EXPECT_EQ(shotsPerRound(shots, gunship->getElementID()), (std::map<int32_t, int32_t>{{1, 3}, {2, 3}}));
    // The disruption costs the first shot of round 1, then it is gone.
    EXPECT_EQ(shotsPerRound(shots, disrupted->getElementID()), (std::map<int32_t, int32_t>{{1, 2}, {2, 3}}));
    EXPECT_FALSE(disrupted->hasKeyword(VXBattleState::kDisruptedKeyword));
    EXPECT_TRUE(shotsPerRound(shots, empty->getElementID()).empty());
    // Each ship fires its shots one after the other, counted from 0.
    std::vector<int32_t> counted;
    for (const BattleShot& shot : shots) {
        if (shot.round == 1)
            counted.push_back(shot.shotsBefore);
    }
    EXPECT_EQ(counted, (std::vector<int32_t>{0, 1, 2, 1, 2}));
    mMachine->clearStates();
}

TEST_F(BattleTest, ASkippedRoundHasNoEventsNoDisplayAndNoShots)
{
    addSeat(0);
    addSeat(1);
    VXCard* ship = addShip(mNode, 1, {.torpedo = 1, .beam = 1, .keywords = {kHasTorpedo, kHasBeam}});
    addShip(mNode, 2, {});
    mNode->setProperty(VXBattleState::kSkippedRoundsKey, integerListValue({2, 5}));
    StackBalance balance(*mMachine);
    mGame.deleteDisplayActions();
    const std::vector<BattleShot> shots = fightOut(startBattle(mNode));
    EXPECT_EQ(shotsPerRound(shots, ship->getElementID()), (std::map<int32_t, int32_t>{{1, 1}, {4, 1}}));
    EXPECT_EQ(std::count(mBattleEvents.begin(), mBattleEvents.end(), 20106), 8);
    std::vector<int32_t> started;
    std::vector<int32_t> ended;
    bool battleEnded = false;
    for (const auto& shown : takeShown(mGame)) {
        if (shown[0] == 20037)
            started.push_back(shown[1]);
        if (shown[0] == 20038)
            ended.push_back(shown[1]);
        if (shown[0] == 20036)
            battleEnded = ended.size() == 7 && started.size() == 8;
    }
    EXPECT_EQ(started, (std::vector<int32_t>{1, 3, 4, 6, 7, 8, 9, 10}));
    // Each round's end is shown as the next round starts, with the round
    // before it in number.
    EXPECT_EQ(ended, (std::vector<int32_t>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(battleEnded);
    mMachine->clearStates();
}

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
        VXCard* node = addNode(0, mNodeArchetype);
        addShip(node, 1, {});
        addShip(node, 1, {});
        addShip(node, 2, {.keywords = testCase.secondShipKeywords});
        mGame.deleteDisplayActions();
        VXBattleState* battle = startBattle(node);
        const std::vector<std::vector<int32_t>> shown = takeShown(mGame);
        const bool announced = std::any_of(shown.begin(), shown.end(), [](const auto& a) { return a[0] == 20035; });
        EXPECT_EQ(announced, testCase.fought);
        EXPECT_EQ(mMachine->getStateCount(), testCase.fought ? 3u : 1u);
        if (testCase.fought) {
            EXPECT_EQ(battle->getBattleGroups().size(), 2u);
            EXPECT_EQ(battle->getBattleGroups().at(1).size(), 2u);
        }
        EXPECT_EQ(mGame.getGalaxy()->hasProperty(VXBattleState::kCurrentBattleLocationKey), testCase.fought);
        mMachine->clearStates();
    }
}

// Players with leaders fire first by falling leadership; ties and players
// without leaders go by the lowest player order among everybody left; an odd
// ReverseInitiative turns the order round.
TEST_F(BattleTest, TheInitiativeOfARound)
{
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
    for (int32_t seat = 0; seat < 3; ++seat)
        addSeat(seat);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        VXCard* node = addNode(0, mNodeArchetype);
        for (size_t seat = 0; seat < testCase.order.size(); ++seat) {
            const auto playerID = static_cast<int32_t>(seat + 1);
            mGame.getPlayer(playerID)->getHolderCard()->setProperty(VXBattleState::kPlayerOrderKey,
                                                                    integerValue(testCase.order[seat]));
            addShip(node, playerID, {});
            if (testCase.leadership[seat] >= 0)
                addPersona(node, playerID, testCase.leadership[seat]);
        }
        node->setProperty(VXBattleState::kReverseInitiativeKey, integerValue(testCase.reverse));
        VXBattleState* battle = startBattle(node);
        ASSERT_EQ(battle->getStep(), VXBattleState::kStartRoundBattleState);
        EXPECT_EQ(battle->getInitPlayerList(), testCase.expected);
        mMachine->clearStates();
    }
}

} // namespace
