/*
 * Checks when a VXCard lets an action be played and how paying for one changes the tech reserved
 * on its player's holder card. The fixture gives the first seat's holder its techs and binds a
 * unit to a definition with a life cost. Tests ask the unit through isActionPlayable or call its
 * cost methods directly, passing the shared evaluation environment. Reserved amounts, environment
 * flags, the play action's rule set and the log outlive a check, so the table-driven test resets
 * them between cases.
 */
#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "testsupport/testnodes.h"
#include "vxcardfixture.h"

#include <array>
#include <functional>
#include <string>

namespace {

constexpr int32_t kUnitType = VXCard::kShipType;

} // namespace

// One seat whose holder card has 5 of every tech, and an affordable unit
// whose main play action costs 2 life.
class VXCardActionsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        // The base creates mPlayAction and the game the environment points to, so it runs before
        // anything below.
        VXCardTest::SetUp();
        startGeneralLog();
        mPlayer = addPlayer();
        addPlayer();
        // A check passes while reserved plus cost stays within 5: the unit's 2 life fits with 3
        // reserved (3 + 2 = 5) but not with 4.
        for (int32_t key : {VXCard::kLifeKey, VXCard::kMindKey, VXCard::kCyberKey, VXCard::kEntropyKey, VXCard::kOrderKey})
            holder()->setProperty(key, integerValue(5));
        // The unit's own life attribute is the price, because mPlayAction is given no tech cost of
        // its own.
        mUnit = addCard(1, define(1, {{Card::kCardTypeKey, integerValue(kUnitType)}, {VXCard::kLifeKey, integerValue(2)}}));
        mEnvironment.setPlayer(mPlayer);
    }

    Card* holder() const { return mPlayer->getHolderCard(); }
    int32_t reserved(int32_t key) const { return holder()->getAttributeValue(key, nullptr); }
    void reserve(int32_t key, int32_t amount)
    {
        holder()->setProperty(key, integerValue(amount));
    }
    // Asked through the slot the generic card's callers use.
    bool playable(Card* card, Action* action) { return card->isActionPlayable(action, &mEnvironment, true); }

    static RuleSetData* storedTree(ExpressionTreeNode* tree)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(tree);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet;
    }

    VXPlayer* mPlayer = nullptr;
    VXCard* mUnit = nullptr;
};

TEST_F(VXCardActionsTest, ValidityFollowsCostsPreconditionsAndUseLimits)
{
    struct Case {
        const char* name;
        // Runs after the loop's reset, which would otherwise undo it, and returns the action to
        // ask about.
        std::function<Action*()> prepare;
        bool expected;
        // The refusal's line in the general log.
        const char* refusal = nullptr;
        // A line the log must not hold.
        const char* absent = nullptr;
    };
    const std::vector<Case> cases = {
        {"affordable", [&] { reserve(VXCard::kReservedLifeKey, 3); return mPlayAction; }, true},
        {"reserved too much", [&] { reserve(VXCard::kReservedLifeKey, 4); return mPlayAction; }, false,
         "life is not high enough."},
        {"costs already paid",
         [&] {
             // 4 + 2 exceeds 5 as in the case before, so it is flag 20010 that makes this
             // playable: costs are then not checked.
             reserve(VXCard::kReservedLifeKey, 4);
             mEnvironment.setBool(20010, true);
             return mPlayAction;
         },
         true},
        {"another tech short",
         [&] { reserve(VXCard::kReservedOrderKey, 6); return mPlayAction; }, false, "order is not high enough."},
        {"precondition false",
         [&] {
             mPlayAction->setTargetRuleSet(storedTree(ConstantTestNode::boolean(false)));
             return mPlayAction;
         },
         false, "pre condition failed,\nReturn value was:"},
        {"precondition integer 0",
         [&] {
             // Integer 0 does not count as false; a boolean false in the same place refuses.
             mPlayAction->setTargetRuleSet(storedTree(ConstantTestNode::integer(0)));
             return mPlayAction;
         },
         true},
        {"precondition fails",
         [&] {
             // A failing evaluation refuses like a false one, but it yields no result, so the log
             // must lack the return value line.
             mPlayAction->setTargetRuleSet(storedTree(ConstantTestNode::failing()));
             return mPlayAction;
         },
         false, "pre condition failed,", "Return value was:"},
        {"use limit reached",
         [&] {
             // Value 3 switches the limit on and value 2 is the number of uses allowed. Uses are
             // counted per action id and origin, here the unit's own element id; two uses against
             // a limit of 2 leave none.
             VXAction* limited = addAction(501);
             limited->setValue3(1);
             limited->setValue2(2);
             mUnit->incrementActionUse(501, mUnit->getElementID());
             mUnit->incrementActionUse(501, mUnit->getElementID());
             return limited;
         },
         false, "Reached the Use Limit for this action."},
        {"use limit not reached",
         [&] {
             VXAction* limited = addAction(502);
             limited->setValue3(1);
             limited->setValue2(2);
             mUnit->incrementActionUse(502, mUnit->getElementID());
             return limited;
         },
         true},
        {"use limit of another origin",
         [&] {
             VXAction* limited = addAction(503);
             limited->setValue3(1);
             limited->setValue2(1);
             mUnit->incrementActionUse(503, mUnit->getElementID());
             // The one allowed use was recorded under the unit's id, while the environment now
             // names origin 77, for which no use is counted.
             mEnvironment.setInt(kOriginObjectKey, 77);
             return limited;
         },
         true},
        {"no limit",
         [&] {
             VXAction* unlimited = addAction(504);
             // The limit is switched on but value 2 stays unset: without a number nothing is
             // refused.
             unlimited->setValue3(1);
             mUnit->incrementActionUse(504, mUnit->getElementID());
             return unlimited;
         },
         true},
        {"uses not limited",
         [&] {
             VXAction* free = addAction(505);
             // One use reaches the number 1, but without value 3 it is not enforced.
             free->setValue2(1);
             mUnit->incrementActionUse(505, mUnit->getElementID());
             return free;
         },
         true},
    };
    for (const Case& entry : cases) {
        // A leftover precondition, paid flag or origin would decide the next case. Use counts are
        // not reset, so each limit case has an action id of its own.
        mPlayAction->setTargetRuleSet(nullptr);
        mEnvironment.setBool(20010, false);
        mEnvironment.removeKey(kOriginObjectKey);
        for (int32_t key : {VXCard::kReservedLifeKey, VXCard::kReservedOrderKey})
            reserve(key, 0);
        Action* action = entry.prepare();
        // Drops the text logged so far, so that the searches below see just this check's lines.
        takeGeneralLog();
        EXPECT_EQ(playable(mUnit, action), entry.expected) << entry.name;
        const std::string log = takeGeneralLog();
        if (entry.refusal) {
            EXPECT_NE(log.find(entry.refusal), std::string::npos) << entry.name << "\n" << log;
        }
        if (entry.absent) {
            EXPECT_EQ(log.find(entry.absent), std::string::npos) << entry.name << "\n" << log;
        }
    }
}

TEST_F(VXCardActionsTest, AUniqueCardHasNoTwinInPlayForItsController)
{
    const int32_t unique = define(2, {{Card::kCardTypeKey, integerValue(kUnitType)},
                                      {Card::kTitleKey, stringValue("Warden")},
                                      {Card::kKeywordsKey, integerListValue({20064})}});
    // Shares the title but has the node type, so a matching title alone does not make a twin.
    const int32_t node = define(3, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                    {Card::kTitleKey, stringValue("Warden")}});
    VXCard* card = addCard(1, unique);
    EXPECT_TRUE(playable(card, mPlayAction));
    addNode(1, node);
    EXPECT_TRUE(playable(card, mPlayAction)) << "a node is no twin";
    addNode(2, unique);
    EXPECT_TRUE(playable(card, mPlayAction)) << "another controller's twin";
    VXCard* twin = addNode(1, unique);
    EXPECT_FALSE(playable(card, mPlayAction));
    EXPECT_FALSE(card->hasPlayableAction(&mEnvironment));
    // The twin stays on the board; its in-play flag decides whether it counts.
    twin->setInPlay(false);
    EXPECT_TRUE(playable(card, mPlayAction));

    // In play itself, the card is still the only one of its title.
    card->moveTo(mBoard, kPlayAreaContainmentType);
    card->setInPlay(true);
    EXPECT_TRUE(playable(card, mPlayAction)) << "the card is not its own twin";
    EXPECT_TRUE(card->hasPlayableAction(&mEnvironment));
    twin->setInPlay(true);
    EXPECT_FALSE(playable(card, mPlayAction));
}

TEST_F(VXCardActionsTest, ReservingAndRefundingMoveTheHoldersReservedTech)
{
    VXAction* order = addAction(600);
    order->setTechCost(VXAction::kLifeTech, 1);
    order->setTechCost(VXAction::kMindTech, 2);
    order->setTechCost(VXAction::kOrderTech, 3);
    // Paying adds to the reserved amounts and leaves the holder's 5 alone: life becomes 1 + 2 = 3.
    ASSERT_TRUE(mUnit->payTechCosts(order, &mEnvironment));
    ASSERT_TRUE(mUnit->payTechCosts(mPlayAction, &mEnvironment));
    EXPECT_EQ(reserved(VXCard::kReservedLifeKey), 3);
    EXPECT_EQ(reserved(VXCard::kReservedMindKey), 2);
    EXPECT_EQ(reserved(VXCard::kReservedOrderKey), 3);
    EXPECT_FALSE(mUnit->checkCosts(order, &mEnvironment)) << "order 5 < 3 + 3";
    // Life (3 + 1) and mind (2 + 2) would still fit within 5, so order is the tech named.
    EXPECT_STREQ(mUnit->costRefusal(order, &mEnvironment), "order is not high enough.");
    ASSERT_TRUE(mUnit->unpayTechCosts(order, &mEnvironment));
    EXPECT_EQ(reserved(VXCard::kReservedLifeKey), 2);
    EXPECT_EQ(reserved(VXCard::kReservedMindKey), 0);
    EXPECT_EQ(reserved(VXCard::kReservedOrderKey), 0);
    EXPECT_TRUE(mUnit->checkCosts(order, &mEnvironment));
    EXPECT_EQ(mUnit->costRefusal(order, &mEnvironment), nullptr);

    // After the turn's reset a refund goes below 0.
    mPlayer->clearReservedTech();
    // Refunds subtract without a floor (0 - 1 = -1 for life) and still report success, so readers
    // of reserved tech can meet negative values.
    ASSERT_TRUE(mUnit->unpayTechCosts(order, &mEnvironment));
    const std::pair<int32_t, int32_t> refunded[] = {{VXCard::kReservedLifeKey, -1}, {VXCard::kReservedMindKey, -2},
                                                    {VXCard::kReservedCyberKey, 0}, {VXCard::kReservedEntropyKey, 0},
                                                    {VXCard::kReservedOrderKey, -3}};
    for (const auto& [key, value] : refunded)
        EXPECT_EQ(reserved(key), value) << key;

    // A card of a player without a seat cannot pay.
    EXPECT_FALSE(addCard(9, 0)->payTechCosts(order, &mEnvironment));
}

TEST_F(VXCardActionsTest, AutomaticActionsAndTheDitchCostNothing)
{
    VXAction* automatic = addAction(700);
    automatic->setTechCost(VXAction::kLifeTech, 9);
    automatic->setAutomatic(true);
    VXAction* ditch = addAction(9000);
    ditch->setTechCost(VXAction::kLifeTech, 9);
    // The play action has type 1 too and does cost, so the type alone is not what frees action
    // 9000.
    ditch->setActionType(1);
    for (Action* action : {static_cast<Action*>(automatic), static_cast<Action*>(ditch)}) {
        // Starting from -1 shows that a free action stores 0 in each output instead of leaving it
        // untouched.
        std::array<int32_t, 5> costs = {-1, -1, -1, -1, -1};
        mUnit->getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], action, &mEnvironment);
        EXPECT_EQ(costs, (std::array<int32_t, 5>{0, 0, 0, 0, 0})) << action->getActionID();
    }
    std::array<int32_t, 5> costs{};
    mUnit->getTechCosts(costs[0], costs[1], costs[2], costs[3], costs[4], mPlayAction, &mEnvironment);
    EXPECT_EQ(costs, (std::array<int32_t, 5>{2, 0, 0, 0, 0}));
    EXPECT_TRUE(mUnit->checkCosts(automatic, &mEnvironment));
    EXPECT_TRUE(mUnit->checkCosts(ditch, &mEnvironment));
}

TEST_F(VXCardActionsTest, AQueuedActionIsForgottenWhateverItsCount)
{
    // The same pair is added twice, yet one removal below clears it, so adds and removals need not
    // balance.
    mUnit->addQueuedAction(10001, 5);
    mUnit->addQueuedAction(10001, 5);
    EXPECT_TRUE(mUnit->isActionQueued(10001, 5));
    EXPECT_FALSE(mUnit->isActionQueued(10001, 6));
    mUnit->removeQueuedAction(10001, 5);
    EXPECT_FALSE(mUnit->isActionQueued(10001, 5));
}
