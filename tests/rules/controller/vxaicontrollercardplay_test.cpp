/*
 * Checks what the seat thinks a target is worth for each kind of card, and which plays it orders
 * in the planning phase. Each test gets the same board with known strategic values, and the
 * expected worths are sums over it. evaluateCardTarget values one target, cardPlay joins these
 * worths with the play action's target rule and the tech on the holder card, and chooseCardsToPlay
 * settles which cards can be paid for together. playCards reads the resulting orders back as rows
 * of five numbers, which plays predicts. Tech, hand and accepted targets have to be in place
 * before playCards is called.
 */
#include "aiseatfixture.h"

#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/node/expressiontreenode.h"
#include "common/property/actiondb.h"
#include "common/property/rulesetdb.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/property/vxaction.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/testnodes.h"

#include <set>

namespace {

// The first four are property keys that card play reads. On a card they name the kind of
// valuation, the rule set that kind 20005 asks and a bonus to the card's worth; the third is set
// on a target and excludes it.
constexpr int32_t kEvaluationKindKey = 20803;
constexpr int32_t kSpecialRuleSetKey = 20804;
constexpr int32_t kNeverTargetedKey = 20806;
constexpr int32_t kWorthBonusKey = 20807;
constexpr int32_t kTargetRuleSetID = 700;
constexpr int32_t kEventCardType = 20016;

// Answers whether the environment's target is one of the accepted cards.
class AcceptedTargetNode : public ExpressionTreeNode
{
public:
    // Keeps a reference and not a copy, so targets accepted after the set-up count at the next
    // evaluation. The set has to outlive this node.
    explicit AcceptedTargetNode(const std::set<int32_t>& accepted) : mAccepted(accepted) {}
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // A missing target answers false instead of failing. The return value only tells that the
        // evaluation came to a result; the answer itself is in result.
        const PlayElement* target = environment->getTarget();
        result.setBoolean(target && mAccepted.count(target->getElementID()) > 0);
        return true;
    }

private:
    const std::set<int32_t>& mAccepted;
};

} // namespace

// A board of the seat's, Ana's and the neutral seat's nodes and units with
// strategic values; the cards' play action accepts the targets the test
// names, and the planning phase takes the seat's orders.
class AICardPlayTest : public AISeatTest
{
protected:
    void SetUp() override
    {
        AISeatTest::SetUp();
        playStandalone();
        mSeat.setStrategy(kMilitaryStrategy, kInvalidSubStrategy);
        // The card types are defined before buildBoard runs, because it makes cards of them.
        mModificationType = define(1, 61, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        mGroupType = define(1, 62, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
        mEventType = define(1, 63, {{Card::kCardTypeKey, integerValue(kEventCardType)}});
        // The play action uses this rule set as its test for targets, so the valid targets of the
        // test cards are exactly the ones in mAccepted.
        auto* precondition = new RuleSetData;
        precondition->setRuleSetID(kTargetRuleSetID);
        precondition->setExpressionTree(new AcceptedTargetNode(mAccepted));
        RuleSetDB::instance().addRuleSet(precondition);
        auto* play = new VXAction;
        play->setActionID(Card::kDefaultPlayActionID);
        play->setActionType(1);
        play->setTargetRuleSet(precondition);
        ActionDB::instance().addToCache(play);
        buildBoard();
    }

    // Strategic values: mine 100, Ana's 50, the neutral node 20.
    void buildBoard()
    {
        // With its value of 100, one production at 30, two culture at 30 each and 25 off for the
        // modification already there, this node is worth 165 to a helpful card. That is more than
        // the own ship's 82, so it is the first choice when both are accepted.
        mMine = addNode(kComputer, 0);
        mMine->setProperty(VXCard::kProductionKey, integerValue(1));
        mMine->setProperty(VXCard::kCultureKey, integerValue(2));
        addCard(kComputer, mModificationType, mMine);
        mAnas = addNode(kAna, 0);
        mAnas->setProperty(VXCard::kCultureKey, integerValue(1));
        addCard(kAna, mModificationType, mAnas);
        mNeutral = addNode(3, 0);
        // The map is keyed by element IDs, so it can only be filled once all three nodes have been
        // added.
        mSeat.setMapValue(VXAIValueKeys::kStrategicPlanetaryValuesKey,
                          {{mMine->getElementID(), 100}, {mAnas->getElementID(), 50}, {mNeutral->getElementID(), 20}});

        mOwnShip = addShip(kComputer, mMine, 7);
        mOwnShip->setProperty(VXCard::kInfluenceKey, integerValue(1));
        mOwnShip->setProperty(VXCard::kLeadershipKey, integerValue(2));
        // The ship stands at the seat's node of 100 but is valued by where it is bound, Ana's node
        // of 50. Adding 5 for Influence, 2 x 10 for Leadership and 7 for strength makes 82.
        mOwnShip->setTaskTarget(mAnas->getElementID());
        mEnemyShip = addShip(kAna, mAnas, 4);
        mEnemyShip->setProperty(VXCard::kInfluenceKey, integerValue(1));
        mEnemyShip->setProperty(VXCard::kLeadershipKey, integerValue(1));
        mEnemyShip->setProperty(VXCard::kDurabilityKey, integerValue(3));
        // The modification adds nothing to the ship's 117 under kind 20002. Under kind 20003 it is
        // what counts: 30 for the modification and 50 for the place.
        addCard(kAna, mModificationType, mEnemyShip);
        mNeutralShip = addShip(3, mNeutral, 3);
        // Lies in no container and so has no place to take a strategic value from. It has no
        // Influence or Leadership set either, which leaves it worth 0 as an enemy.
        mLostPersona = addCard(kAna, mPersonaType, nullptr);
        VXCard* group = addCard(kAna, mGroupType, nullptr);
        // Cards in the group are valued by this destination and not by where the group is: 20 for
        // the neutral node and 2 x 20 for Influence make the traveller worth 60.
        group->setProperty(VXCard::kDestinationKey, integerValue(mNeutral->getElementID()));
        mTravelling = addCard(kAna, mPersonaType, group);
        mTravelling->setProperty(VXCard::kInfluenceKey, integerValue(2));
        mSeatCard = addCard(kComputer, mUnitType, nullptr);
    }

    // Nothing reserved by earlier plays.
    void setTech(int32_t order, int32_t mind)
    {
        // The holder card lives on through the loops of a test, so tech reserved by a play in one
        // case would be lacking in the next if it were not reset here.
        for (const int32_t key : {VXCard::kLifeKey, VXCard::kCyberKey, VXCard::kEntropyKey,
                                  VXCard::kReservedLifeKey, VXCard::kReservedMindKey, VXCard::kReservedCyberKey,
                                  VXCard::kReservedEntropyKey, VXCard::kReservedOrderKey})
            setHolder(kComputer, key, 0);
        setHolder(kComputer, VXCard::kOrderKey, order);
        setHolder(kComputer, VXCard::kMindKey, mind);
    }

    // A card of the evaluation kind, Order and Mind costs and worth bonus in
    // the seat's hand.
    VXCard* inHand(int32_t kind, int32_t order = 0, int32_t mind = 0, int32_t bonus = 0)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&mGame, kComputer);
        card->setArchetypeID(mEventType);
        card->setProperty(kEvaluationKindKey, integerValue(kind));
        card->setProperty(VXCard::kOrderKey, integerValue(order));
        card->setProperty(VXCard::kMindKey, integerValue(mind));
        card->setProperty(kWorthBonusKey, integerValue(bonus));
        card->moveTo(mGame.getPlayer(kComputer)->getPlayArea()->getHand(), kPlayAreaContainmentType);
        return card;
    }

    void accept(std::initializer_list<VXCard*> targets)
    {
        mAccepted.clear();
        for (VXCard* target : targets)
            mAccepted.insert(target->getElementID());
    }

    // Runs card play in the planning phase; the seat's orders as {card,
    // action, origin, target 1, target 2}.
    std::vector<std::array<int32_t, 5>> playCards()
    {
        // Planning is opened anew for every call, so a test can run card play once for each of its
        // cases.
        startPlanning();
        mSeat.cardPlay();
        std::vector<std::array<int32_t, 5>> list;
        for (const IntIntMap& values : seatOrderValues()) {
            const auto entry = [&](int32_t key) {
                // A key that the order lacks reads as -1, so it cannot pass for the 0 that plays
                // expects as the second target.
                const auto value = values.find(key);
                return value == values.end() ? -1 : value->second;
            };
            list.push_back({entry(QueuedCommand_PlayCard::kCardIDKey), entry(QueuedCommand_PlayCard::kActionIDKey),
                            entry(QueuedCommand_PlayCard::kOriginCardIDKey),
                            entry(QueuedCommand_PlayCard::kTarget1Key), entry(QueuedCommand_PlayCard::kTarget2Key)});
        }
        return list;
    }
    // The plays of the cards on the targets, as the seat orders them.
    static std::vector<std::array<int32_t, 5>> plays(std::initializer_list<std::pair<VXCard*, VXCard*>> played)
    {
        std::vector<std::array<int32_t, 5>> list;
        // A card played from the hand is its own origin, and these plays have a single target,
        // hence the 0 at the end.
        for (const auto& [card, target] : played)
            list.push_back({card->getElementID(), Card::kDefaultPlayActionID, card->getElementID(),
                            target->getElementID(), 0});
        return list;
    }

    std::set<int32_t> mAccepted;
    int32_t mModificationType = 0;
    int32_t mGroupType = 0;
    int32_t mEventType = 0;
    VXCard* mMine = nullptr;
    VXCard* mAnas = nullptr;
    VXCard* mNeutral = nullptr;
    VXCard* mOwnShip = nullptr;
    VXCard* mEnemyShip = nullptr;
    VXCard* mNeutralShip = nullptr;
    VXCard* mLostPersona = nullptr;
    VXCard* mTravelling = nullptr;
    VXCard* mSeatCard = nullptr;
};

TEST_F(AICardPlayTest, EachKindValuesItsTargets)
{
    // The kind is passed as an argument of its own, so this one card serves all the cases although
    // its own kind is 20001.
    VXCard* played = inHand(20001);
    const struct {
        const char* what;
        int32_t kind;
        VXCard* target;
        // A worth of -1 marks a target that the kind does not apply to, 0 one without gain. Kind
        // 20008 goes on to the neutral valuation only when the enemy one gives 0. The persona
        // without a place gives 0 and then -1, as it is not neutral; the neutral ship already gets
        // -1 as an enemy and so never reaches the 23 it has under kind 20007.
        int32_t worth;
    } cases[] = {
        {"own node: value, production, culture, own modification", 20001, mMine, 100 + 30 + 60 - 25},
        {"own ship: its task target, influence, leadership, strength", 20001, mOwnShip, 50 + 5 + 20 + 7},
        {"own seat card", 20001, mSeatCard, 40},
        {"an enemy's node is not own", 20001, mAnas, -1},
        {"enemy node: value, culture, Ana's modification", 20002, mAnas, 50 + 30 + 25},
        {"enemy ship: its place, influence, leadership, attack, hull", 20002, mEnemyShip, 50 + 20 + 40 + 4 + 3},
        {"enemy in a travel group: its destination", 20002, mTravelling, 20 + 40},
        {"enemy without a location", 20002, mLostPersona, 0},
        {"a neutral ship is no enemy", 20002, mNeutralShip, -1},
        {"own ship is no enemy", 20002, mOwnShip, -1},
        {"neutral node", 20007, mNeutral, 20},
        {"neutral ship", 20007, mNeutralShip, 20 + 3},
        {"an enemy ship is not neutral", 20007, mEnemyShip, -1},
        {"enemy, else neutral: the enemy's worth", 20008, mEnemyShip, 117},
        {"enemy, else neutral: 0 falls to neutral", 20008, mLostPersona, -1},
        {"enemy, else neutral: a neutral ship", 20008, mNeutralShip, -1},
        {"modified: Ana's modification on a ship and its place", 20003, mEnemyShip, 30 + 50},
        {"modified: Ana's modification on her node", 20003, mAnas, 30 + 50},
        {"modified: own modification only", 20003, mMine, 0},
        {"modified: nothing attached", 20003, mSeatCard, 0},
        {"deploy of an event card", 20004, mMine, 0},
        {"a kind of no valuation", 20006, mMine, 0},
        {"no kind", 0, mOwnShip, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(mSeat.evaluateCardTarget(test.kind, played, test.target, 0), test.worth);
    }
}

TEST_F(AICardPlayTest, DeployingAUnitIsWorthWhatTheCourseWants)
{
    VXCard* ship = addShip(kComputer, mMine, 1);
    VXCard* leader = addCard(kComputer, mPersonaType, mMine);
    leader->setProperty(VXCard::kLeadershipKey, integerValue(1));
    VXCard* citizen = addCard(kComputer, mPersonaType, mMine);
    const struct {
        int32_t strategy;
        // The strategy picks the row, the deployed unit and its target the column. Military rates
        // a persona onto a ship highest with 80, while destiny and political give their 80 to a
        // citizen at a node. Leadership is what sets the second column apart from the third, and a
        // ship deployed at a node is worth as much as a citizen there.
        std::array<int32_t, 3> worths; // onto a ship, a leader, a citizen
    } cases[] = {
        {kMilitaryStrategy, {80, 60, 30}},
        {kDestinyStrategy, {60, 40, 80}},
        {kPoliticalStrategy, {40, 20, 80}},
        {kInvalidStrategy, {0, 0, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.strategy);
        mSeat.setStrategy(test.strategy, kInvalidSubStrategy);
        EXPECT_EQ(mSeat.evaluateDeployTarget(citizen, mOwnShip), test.worths[0]);
        EXPECT_EQ(mSeat.evaluateDeployTarget(leader, mMine), test.worths[1]);
        EXPECT_EQ(mSeat.evaluateDeployTarget(citizen, mMine), test.worths[2]);
        EXPECT_EQ(mSeat.evaluateDeployTarget(ship, mMine), test.worths[2]);
    }
}

TEST_F(AICardPlayTest, SpecialKindAsksItsRuleSet)
{
    // Rule sets are looked up by ID, so 701 and 702 are registered and 799 is left out on purpose
    // of the third case. A missing ID gives -1, which keeps it apart from the 0 of an unknown rule
    // set or a failed evaluation.
    auto* special = new RuleSetData;
    special->setRuleSetID(701);
    special->setExpressionTree(new TargetIDTestNode);
    RuleSetDB::instance().addRuleSet(special);
    auto* failing = new RuleSetData;
    failing->setRuleSetID(702);
    failing->setExpressionTree(ConstantTestNode::failing());
    RuleSetDB::instance().addRuleSet(failing);
    VXCard* played = inHand(20005);
    const struct {
        const char* what;
        int32_t ruleSetID;
        int32_t worth;
    } cases[] = {
        {"the rule set's integer for the target", 701, mNeutral->getElementID()},
        {"no rule set id", 0, -1},
        {"an unknown rule set", 799, 0},
        {"an evaluation without result", 702, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(mSeat.evaluateCardTarget(20005, played, mNeutral, test.ruleSetID), test.worth);
    }
}

// A play is ordered only if the card can be paid for and a valid target is worth more than 0. With
// 3 Order a cost of 4 is too dear. In the second case the own node's 165 beats the own ship's 82,
// and Ana's node is accepted by the rule but is not the seat's. For the neutral card the ship's 20
// + 3 beats the node's 20.
TEST_F(AICardPlayTest, OnlyAffordableCardsOfTheValuedKindsArePlayed)
{
    const struct {
        const char* what;
        int32_t kind;
        int32_t orderCost;
        std::set<VXCard*> targets;
        VXCard* target; // null: nothing queued
    } cases[] = {
        {"one own card, queued", 20001, 1, {mMine}, mMine},
        {"the best of the valid targets", 20001, 0, {mOwnShip, mMine, mAnas}, mMine},
        {"too dear", 20001, 4, {mMine}, nullptr},
        {"no valid target", 20001, 0, {}, nullptr},
        {"kind 20006", 20006, 0, {mMine}, nullptr},
        {"kind 20009", 20009, 0, {mMine}, nullptr},
        {"no kind", 0, 0, {mMine}, nullptr},
        {"an enemy card on neutral units only", 20002, 0, {mNeutralShip, mNeutral}, nullptr},
        {"a neutral card on them", 20007, 0, {mNeutralShip, mNeutral}, mNeutralShip},
        {"special with an unknown rule set", 20005, 0, {mMine}, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        mAccepted.clear();
        setTech(3, 0);
        VXCard* card = inHand(test.kind, test.orderCost);
        // Every card names the unregistered rule set, but only kind 20005 asks it. The worth is
        // then 0, which is not enough for a play.
        card->setProperty(kSpecialRuleSetKey, integerValue(799));
        for (VXCard* target : test.targets)
            mAccepted.insert(target->getElementID());
        if (test.target)
            EXPECT_EQ(playCards(), plays({{card, test.target}}));
        else
            EXPECT_TRUE(playCards().empty());
        // Taken out of the hand so that the next case has only its own card to consider.
        card->moveTo(mBoard, kPlayAreaContainmentType);
    }
}

// A special card without a rule set is reported as it is considered, before
// its tech is looked at: a card too dear to play is reported too.
TEST_F(AICardPlayTest, ASpecialCardWithoutARuleSetIsReportedBeforeTheTechCheck)
{
    constexpr const char* kReport = "[cardplay] ERROR: Invalid special evaluation argTree value for ";
    constexpr const char* kTooDear = "[cardplay] ...not enough tech";
    const struct {
        const char* what;
        int32_t kind;
        int32_t ruleSetID;
        bool reported;
    } cases[] = {
        {"special without a rule set", 20005, 0, true},
        {"special with a negative rule set", 20005, -2, true},
        {"special with a rule set", 20005, 799, false},
        {"another kind without a rule set", 20001, 0, false},
    };
    mGame.setMatchID(33);
    mSeat.setLogging(true);
    const QString trace = QString::fromStdString(mData.path() + "/hv_ai_33.log");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The trace is deleted before each case, or a report written by an earlier one could be
        // found again here.
        QFile::remove(trace);
        setTech(3, 0);
        // The cost of 4 against 3 Order keeps the card from being played in all the cases, so the
        // report is the only thing that differs between them.
        VXCard* card = inHand(test.kind, 4);
        card->setProperty(kSpecialRuleSetKey, integerValue(test.ruleSetID));
        EXPECT_TRUE(playCards().empty());
        QFile file(trace);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string log = file.readAll().toStdString();
        const size_t report = log.find(kReport);
        const size_t tooDear = log.find(kTooDear);
        ASSERT_NE(tooDear, std::string::npos) << log;
        // find gives npos, the largest size_t, when there is no report. The comparison therefore
        // fails both for a report that comes too late and for one that is missing.
        if (test.reported)
            EXPECT_LT(report, tooDear) << log;
        else
            EXPECT_EQ(report, std::string::npos) << log;
        card->moveTo(mBoard, kPlayAreaContainmentType);
    }
}

TEST_F(AICardPlayTest, ATargetMarkedNeverTargetedIsPassedOver)
{
    // Any value other than 0 marks the target, a negative one included. Unmarked, the node wins
    // with 165; marked, it gives way to the ship with 82, although the rule set still accepts
    // both.
    for (const int32_t marked : {0, 1, -3}) {
        SCOPED_TRACE(marked);
        setTech(3, 0);
        mMine->setProperty(kNeverTargetedKey, integerValue(marked));
        VXCard* card = inHand(20001);
        accept({mMine, mOwnShip});
        EXPECT_EQ(playCards(), plays({{card, marked == 0 ? mMine : mOwnShip}}));
        card->moveTo(mBoard, kPlayAreaContainmentType);
    }
}

TEST_F(AICardPlayTest, CardsThatEachNeedAllTheOrderTechAreNeverBothQueued)
{
    // Either card alone uses up the 3 Order. The two are alike except for the bonus of 100, so the
    // one with the bonus is worth more and gets the tech.
    setTech(3, 0);
    accept({mMine});
    inHand(20001, 3, 0, 0);
    VXCard* greater = inHand(20001, 3, 0, 100);
    EXPECT_EQ(playCards(), plays({{greater, mMine}}));
}

TEST_F(AICardPlayTest, TheStartOfMostWorthTakesItsCards)
{
    VXCard* allOrder = inHand(20001, 3);
    VXCard* twoOrder = inHand(20001, 2);
    VXCard* oneOrder = inHand(20001, 1);
    VXCard* oneMind = inHand(20001, 0, 1);
    using Worths = std::vector<std::pair<VXCard*, int32_t>>;
    // From each start in the list, cards are taken in order as long as the remaining tech pays for
    // them, and the start with the greatest sum wins. With 3 Order and 1 Mind the first case takes
    // 300, skips the 50 and adds 40. In the second the first start yields 200 and the next one 150
    // + 140 = 290. In the third both yield 200, and the earlier stays.
    const struct {
        const char* what;
        int32_t orderTech;
        Worths byWorth;
        std::vector<VXCard*> chosen;
    } cases[] = {
        {"the first takes what it can still pay", 3, {{allOrder, 300}, {oneOrder, 50}, {oneMind, 40}},
         {allOrder, oneMind}},
        {"a later start of more worth", 3, {{allOrder, 200}, {twoOrder, 150}, {oneOrder, 140}}, {twoOrder, oneOrder}},
        {"a tie goes to the earlier start", 3, {{allOrder, 200}, {twoOrder, 100}, {oneOrder, 100}}, {allOrder}},
        {"one card", 3, {{oneOrder, 30}}, {oneOrder}},
        {"nothing affordable", 2, {{allOrder, 30}}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        setTech(test.orderTech, 1);
        EXPECT_EQ(mSeat.chooseCardsToPlay(test.byWorth), test.chosen);
    }
}
