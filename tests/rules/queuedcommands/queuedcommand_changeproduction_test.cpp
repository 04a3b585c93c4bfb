/*
 * Tests the order that sets how many units of one type a node is to build. An order holds the node
 * under key 1, the unit type under 2 and the count under 3; a merge adds the replaced count under
 * 4. While a player plans, validation charges the difference between the new and the planned count
 * to the node's temporary build points, or refuses the order and puts the old count back. In the
 * deploy phase runCommand stores the count and pays for all of it from the real build points. The
 * two kinds of points are separate properties, so the tests set and check each on its own.
 */
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A unit type is also the property key under which the node keeps the count to build, so the same
// constant serves in orders and in property().
constexpr int32_t kScout = QueuedCommand_ChangeProduction::kBuildQueueScout;
constexpr int32_t kCitizen = QueuedCommand_ChangeProduction::kBuildQueueCitizen;

// A node of player 1 with 10 temporary build points where a scout costs 4.
class ChangeProductionTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        mNode = addNode(1, define(20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
        // The cost of a scout; the property below it is the cost of a citizen, 2.
        mNode->setProperty(20721, integerValue(4));
        mNode->setProperty(20720, integerValue(2));
        mNode->setProperty(QueuedCommand_ChangeProduction::kTemporaryBuildPointsKey, integerValue(10));
        // Drops what the setup itself showed, so that takeShownNumbers starts with the test's own
        // orders.
        mGame.deleteDisplayActions();
    }

    std::unique_ptr<QueuedCommand_ChangeProduction> order(int32_t playerID, int32_t type, int32_t number)
    {
        auto made = std::make_unique<QueuedCommand_ChangeProduction>();
        made->setGame(&mGame);
        made->setPlayerID(playerID);
        made->setParameters(mNode->getElementID(), type, number);
        return made;
    }

    // The newer change merged into the older order and validated, as a
    // player's list takes it.
    bool change(QueuedCommand_ChangeProduction& older, int32_t number)
    {
        // Key 2 holds the unit type. The newer order has to repeat it, or the two wouldn't merge.
        const auto newer = order(older.getPlayerID(), older.getValue().getValueAsIntIntMap().at(2), number);
        EXPECT_TRUE(older.mergeCommand(newer.get()));
        return older.validateCommandAndDisplay(&mEnvironment);
    }

    int32_t property(int32_t key)
    {
        ValueData value;
        // A property that isn't there reads as 0, the same as a stored count of 0.
        return mNode->getProperty(key, value) ? value.getValueAsInteger() : 0;
    }

    // The counts shown by the production notices since the last call.
    std::vector<int32_t> takeShownNumbers()
    {
        std::vector<int32_t> numbers;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == QueuedCommand_ChangeProduction::kProductionDisplayType)
                numbers.push_back(action->getArg(3).getValueAsInteger());
        }
        mGame.deleteDisplayActions();
        return numbers;
    }

    VXCard* mNode = nullptr;
};

TEST_F(ChangeProductionTest, ScoutsArePlannedUntilTheTemporaryPointsRunOut)
{
    startGeneralLog();
    auto scouts = order(1, kScout, 1);
    ASSERT_TRUE(scouts->validateCommandAndDisplay(&mEnvironment));
    // Property 24030 holds the temporary points: 10 less 4 for the first scout.
    EXPECT_EQ(property(24030), 6);
    EXPECT_TRUE(change(*scouts, 2));
    EXPECT_EQ(property(24030), 2);
    // Property 24034 holds the number of scouts planned so far.
    EXPECT_EQ(property(24034), 2);
    takeGeneralLog();

    // A third scout costs 4 with 2 points left. The order falls back to two scouts, loses the
    // former count that the merge added, and shows 2 again, so the display drops the refused 3.
    EXPECT_FALSE(change(*scouts, 3));
    EXPECT_NE(takeGeneralLog().find("tempbuildpoints - cost < 0"), std::string::npos);
    EXPECT_EQ(scouts->getValue().getValueAsIntIntMap(), (IntIntMap{{1, mNode->getElementID()}, {2, kScout}, {3, 2}}));
    EXPECT_EQ(property(24030), 2);
    EXPECT_EQ(takeShownNumbers(), (std::vector<int32_t>{1, 2, 2}));

    // A lowered count gives the unit's cost back.
    EXPECT_TRUE(change(*scouts, 1));
    EXPECT_EQ(property(24030), 6);
    EXPECT_EQ(property(24034), 1);
}

// Only a change of the same node and unit type merges into an order; the
// merged order carries the newer count and the one it replaced.
TEST_F(ChangeProductionTest, OnlyTheSameNodeAndTypeMerge)
{
    const int32_t node = mNode->getElementID();
    const struct {
        const char* name;
        int32_t elementID, type;
        bool merged;
    } cases[] = {
        {"the same node and type", node, kScout, true},
        {"another type", node, kCitizen, false},
        {"another node", node + 1, kScout, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto older = order(1, kScout, 2);
        auto newer = order(1, kScout, 5);
        newer->setParameters(testCase.elementID, testCase.type, 5);
        EXPECT_EQ(older->mergeCommand(newer.get()), testCase.merged);
        const IntIntMap expected = testCase.merged ? IntIntMap{{1, node}, {2, kScout}, {3, 5}, {4, 2}}
                                                   : IntIntMap{{1, node}, {2, kScout}, {3, 2}};
        EXPECT_EQ(older->getValue().getValueAsIntIntMap(), expected);
    }
    // A command of another class can't be merged either and must be turned down, not read as a
    // production order.
    QueuedCommand other;
    EXPECT_FALSE(order(1, kScout, 2)->mergeCommand(&other));
}

// A change is charged for every unit it adds, not one unit whatever the
// difference.
TEST_F(ChangeProductionTest, AJumpOfSeveralUnitsIsChargedForEach)
{
    auto scouts = order(1, kScout, 3);
    // Three scouts cost 12 and only 10 points are there. Charging one unit would have let the
    // order through. Nothing was planned before, so the count goes back to 0.
    EXPECT_FALSE(scouts->validateCommand(&mEnvironment));
    EXPECT_EQ(scouts->getValue().getValueAsIntIntMap().at(3), 0);
    EXPECT_EQ(property(24030), 10);

    auto citizens = order(1, kCitizen, 2);
    EXPECT_TRUE(citizens->validateCommand(&mEnvironment));
    // Two citizens at 2 points each leave 6; taking both back restores 10.
    EXPECT_EQ(property(24030), 6);
    EXPECT_TRUE(change(*citizens, 0));
    EXPECT_EQ(property(24030), 10);
}

TEST_F(ChangeProductionTest, RefusedNodes)
{
    // takenBy: the player who holds the node of player 1 through control
    // (0: nobody).
    const struct {
        std::vector<int32_t> keywords;
        int32_t takenBy, playerID, type;
        bool accepted;
        const char* traced;
    } cases[] = {
        {{}, 0, 2, kScout, false, "Node command from wring player! "},
        {{}, 2, 2, kScout, true, ""},
        {{}, 2, 1, kScout, false, "Node command from wring player! "},
        {{20132}, 0, 1, kCitizen, false, "Node has prevent buildUnits"},
        {{20133}, 0, 1, kCitizen, false, "node has prevent build citizen."},
        {{20137}, 0, 1, kCitizen, true, ""},
        {{20137}, 0, 1, kScout, false, "node has prevent build ships."},
        {{20134}, 0, 1, kScout, false, "node has prevent build scout."},
        {{20135}, 0, 1, QueuedCommand_ChangeProduction::kBuildQueueCruiser, false, "node has prevent build cruiser."},
        {{20136}, 0, 1, QueuedCommand_ChangeProduction::kBuildQueueBomber, false, "node has prevent build bomber."},
    };
    startGeneralLog();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.traced);
        SCOPED_TRACE(testCase.takenBy);
        ValueData keywords;
        keywords.ensureIntegerList();
        keywords.getValueAsIntegerList() = testCase.keywords;
        mNode->setProperty(Card::kKeywordsKey, keywords);
        // Filled up again for every case, so that a value below 10 means this very order was
        // charged.
        mNode->setProperty(24030, integerValue(10));
        if (testCase.takenBy != 0) {
            modify(mNode, VXCard::kControllerKey, holderID(testCase.takenBy));
            // The orders come in a later change than the take.
            mGame.incrementChangeCounter();
        }
        takeGeneralLog();
        auto made = order(testCase.playerID, testCase.type, 1);
        EXPECT_EQ(made->validateCommand(&mEnvironment), testCase.accepted);
        // The accepted cases have an empty text, which is found in any log, so nothing is checked
        // there.
        EXPECT_NE(takeGeneralLog().find(testCase.traced), std::string::npos);
        EXPECT_EQ(property(24030) < 10, testCase.accepted);
        // Ends the control, so that the next case starts with player 1 in command again.
        mNode->removeAllModifiers(VXCard::kControllerKey);
    }
}

TEST_F(ChangeProductionTest, DeployPaysTheWholeCountFlooredAtZero)
{
    // Three scouts cost 12: from 20 points 8 are left, and 10 points go to 0 rather than -2. The
    // count is stored in full even when the points don't cover it.
    const struct {
        int32_t buildPoints, number, left;
    } cases[] = {{20, 3, 8}, {10, 3, 0}, {0, 0, 0}};
    for (const auto& testCase : cases) {
        mNode->setProperty(QueuedCommand_ChangeProduction::kBuildPointsKey, integerValue(testCase.buildPoints));
        auto scouts = order(1, kScout, testCase.number);
        CommandObjectList commands;
        EXPECT_TRUE(scouts->runCommand(commands, &mEnvironment));
        EXPECT_TRUE(commands.empty());
        EXPECT_EQ(property(kScout), testCase.number);
        EXPECT_EQ(property(QueuedCommand_ChangeProduction::kBuildPointsKey), testCase.left);
    }
    auto gone = order(1, kScout, 1);
    // 999 is no element of the game, so neither the deploy nor the validation has a node to work
    // on.
    gone->setParameters(999, kScout, 1);
    CommandObjectList commands;
    EXPECT_FALSE(gone->runCommand(commands, &mEnvironment));
    EXPECT_FALSE(gone->validateCommand(&mEnvironment));
}

// Crafted orders, as a seat, a replayed record or the computer may hand
// them in: none is charged, and the deploy phase builds nothing of them.
TEST_F(ChangeProductionTest, CraftedOrdersAreRefusedAndLeaveThePointsAlone)
{
    // An order that carries a former count of its own.
    struct ClaimingProduction : QueuedCommand_ChangeProduction
    {
        using QueuedCommand_ChangeProduction::setParameter;
    };
    constexpr int32_t kCruiser = QueuedCommand_ChangeProduction::kBuildQueueCruiser;
    // Unit types share their numbers with properties, so without a check of the type an order
    // could write its count into any property of the node, here its influence.
    constexpr int32_t kCouncilInfluence = VXCard::kInfluenceKey;
    // Makes a cruiser cost 2^30. Four of them cost 2^32, which is 0 in 32 bits and would look
    // free; 2^30 scouts at 4 points come to the same sum.
    mNode->setProperty(20722, integerValue(1 << 30));
    const struct {
        const char* name;
        int32_t type, number;
    } cases[] = {
        {"a negative count", kScout, -1000},
        {"a count beyond the maximum", kScout, QueuedCommand_ChangeProduction::kMaxUnitCount + 1},
        {"a billion scouts, whose cost wraps in 32 bits", kScout, 1 << 30},
        {"cruisers whose cost wraps in 32 bits", kCruiser, 4},
        {"a property that is no unit type", kCouncilInfluence, 1000},
    };
    for (const auto& crafted : cases) {
        SCOPED_TRACE(crafted.name);
        // Both kinds of points start at 10 in each case, so a charge in either phase would show.
        mNode->setProperty(QueuedCommand_ChangeProduction::kTemporaryBuildPointsKey, integerValue(10));
        mNode->setProperty(QueuedCommand_ChangeProduction::kBuildPointsKey, integerValue(10));
        auto made = order(1, crafted.type, crafted.number);
        EXPECT_FALSE(made->validateCommand(&mEnvironment));
        EXPECT_EQ(property(QueuedCommand_ChangeProduction::kTemporaryBuildPointsKey), 10);
        EXPECT_EQ(property(QueuedCommand_ChangeProduction::planningQueueKey(crafted.type)), 0);
        // isSoundOrder sees the type and the count but no costs, so an order refused for its price
        // alone can still pass it. The deploy is checked here just for orders unsound in
        // themselves.
        if (QueuedCommand_ChangeProduction::isSoundOrder(crafted.type, crafted.number))
            continue;
        // The refusal put the count back; the deploy phase gets the order
        // as it came.
        CommandObjectList commands;
        EXPECT_FALSE(order(1, crafted.type, crafted.number)->runCommand(commands, &mEnvironment));
        EXPECT_EQ(property(crafted.type), 0);
        EXPECT_EQ(property(QueuedCommand_ChangeProduction::kBuildPointsKey), 10);
    }

    // A former count the order claims is not the one planned: the scout is
    // charged in full, nothing is given back.
    ClaimingProduction claiming;
    claiming.setGame(&mGame);
    claiming.setPlayerID(1);
    claiming.setParameters(mNode->getElementID(), kScout, 1);
    // setParameter can be called here because of the using declaration in ClaimingProduction. Were
    // the claim believed, going from 1000 scouts to 1 would give back the cost of 999. Measured
    // against the 0 really planned, the order pays 4 and leaves 6.
    claiming.setParameter(QueuedCommand_ChangeProduction::kOldNumberKey, 1000);
    EXPECT_TRUE(claiming.validateCommand(&mEnvironment));
    EXPECT_EQ(property(QueuedCommand_ChangeProduction::kTemporaryBuildPointsKey), 6);
}

} // namespace
