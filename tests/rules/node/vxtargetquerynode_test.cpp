/*
 * Checks the two operations of VXTargetQueryNode: evaluate, which yields a count or a boolean, and
 * getValidTargets, which rewrites a candidate list in place. The helper query builds a node from
 * pile, card type, modifier and negation; the tests then vary the environment, such as the origin,
 * the galaxy, the last event card or the precondition flag, and compare both results. Where an
 * outcome alone could have several causes, the trace text is checked too. Rule sets are kept in a
 * singleton, which is why the fixture tears it down after each test.
 */
#include "common/node/macronode.h"
#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "common/state/statemachine.h"
#include "rules/node/vxtargetquerynode.h"
#include "rules/state/vxcleanupphasestate.h"
#include "testsupport/assertions.h"
#include "testsupport/values.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

class VXTargetQueryTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        // The board makes these two cards but does not announce them to the game; the galaxy pile
        // needs the ID set here.
        placeGalaxyAndBlackHole();
        mBorne3 = addOn(mShip, 2, mPlainType);
        mEnvironment.setPlayer(mSeat1);
        // mBorne1 lies on the ship, so by default the origin's holder is the ship and its location
        // is mOtherNode.
        mEnvironment.setOriginCard(mBorne1);
    }
    // The rule set database outlives a single test; destroying it keeps rule sets 777 and 778 from
    // showing up in later ones.
    void TearDown() override { RuleSetDB::destroyInstance(); }

    // A query of the pile for cards of the type.
    std::unique_ptr<VXTargetQueryNode> query(int32_t pile, int32_t cardType, int32_t modifier = 0, bool inverted = false)
    {
        auto node = std::make_unique<VXTargetQueryNode>();
        node->setPile(pile);
        node->setPropValue(Card::kCardTypeKey, integerValue(cardType));
        node->setModifierKey(modifier);
        node->setNot(inverted);
        return node;
    }

    VXCard* mBorne3 = nullptr;
};

// The owner piles name the origin card's holder alone: the ship, not the
// plain cards it bears.
TEST_F(VXTargetQueryTest, EvaluationCountsOrNegatesTheMatches)
{
    // A plain query that matches yields a count, while a negated or failed one yields a boolean.
    // With the ship as the holder, "not the ship" is false because the ship passes the type
    // criterion, and "not a plain card" is true because the ship fails it.
    const struct {
        const char* name;
        int32_t pile;
        int32_t cardType;
        bool inverted;
        bool matched;
        ValueData expected;
    } cases[] = {
        {"the ship", 25, VXCard::kShipType, false, true, integerValue(1)},
        {"the ship by the second code", 47, VXCard::kShipType, false, true, integerValue(1)},
        {"not the plain cards it bears", 25, VXCard::kGalaxyType, false, false, booleanValue(false)},
        {"not the ship", 25, VXCard::kShipType, true, false, booleanValue(false)},
        {"not a plain card", 47, VXCard::kGalaxyType, true, true, booleanValue(true)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto node = query(entry.pile, entry.cardType, 0, entry.inverted);
        ValueData result;
        EXPECT_EQ(node->evaluate(result, &mEnvironment), entry.matched);
        // Compared as text because the expected values are of different kinds, integer in some
        // rows and boolean in others.
        EXPECT_EQ(result.toString(), entry.expected.toString());
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

// The origin card's holder (25, 47) and the origin object's bearer (1061)
// as a target search: that one card when it passes, whatever the candidates
// hold; nothing, and a failed evaluation, when the card is held by no card.
TEST_F(VXTargetQueryTest, TheHolderPilesNameOneCardInBothOperations)
{
    const struct {
        const char* name;
        int32_t pile;
        int32_t cardType;
        VXCard* origin;
        bool matched;
        std::function<CardList()> valid;
    } cases[] = {
        {"the owner", 25, VXCard::kShipType, mBorne1, true, [&] { return CardList{mShip}; }},
        {"the owner by the second code", 47, VXCard::kShipType, mBorne2, true, [&] { return CardList{mShip}; }},
        {"an owner of another type", 25, VXCard::kGalaxyType, mBorne1, false, [] { return CardList{}; }},
        {"an origin in hand", 47, VXCard::kGalaxyType, mHand1, false, [] { return CardList{}; }},
        {"the bearer", 1061, VXCard::kShipType, mBorne2, true, [&] { return CardList{mShip}; }},
        {"an origin object in hand", 1061, VXCard::kGalaxyType, mHand1, false, [] { return CardList{}; }},
    };
    startGeneralLog();
    mEnvironment.enableDebugging();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Piles 25 and 47 start from the origin card and 1061 from the origin object; setting both
        // to the same card lets one column serve all rows.
        mEnvironment.setOriginCard(entry.origin);
        mEnvironment.setOriginObject(entry.origin);
        auto node = query(entry.pile, entry.cardType);
        ValueData result;
        EXPECT_EQ(node->evaluate(result, &mEnvironment), entry.matched);
        // The count means something only after a match, so a failed row is judged by the return
        // value alone.
        if (entry.matched) {
            EXPECT_EQ(result.getValueAsInteger(), 1);
        }
        // The log is taken after each operation, so each trace is searched by itself. This matters
        // for 1061, whose name is spelled "Origin Obj Bearer" by one operation and "Origin Object
        // Bearer" by the other.
        const std::string evaluation = takeGeneralLog();
        CardList candidates = {mNode, mShip, mBorne1, mBorne2, mBorne3};
        // Narrowing answers true even when it empties the list, unlike evaluate, which fails when
        // nothing matches; a caller has to look at the list itself.
        EXPECT_TRUE(node->getValidTargets(candidates, &mEnvironment));
        EXPECT_EQ(candidates, entry.valid());
        const std::string narrowing = takeGeneralLog();
        EXPECT_EQ(mEnvironment.getDepth(), 0);
        if (entry.pile == 1061) {
            EXPECT_NE(evaluation.find("pile: Origin Obj Bearer"), std::string::npos) << evaluation;
            // Compares two conditions, so the message must appear for mHand1, which lies in a hand
            // and on no card, and must be absent for mBorne2.
            EXPECT_EQ(evaluation.find("Couldn't get parent card") != std::string::npos, entry.origin == mHand1)
                << evaluation;
            EXPECT_NE(narrowing.find("pile: Origin Object Bearer"), std::string::npos) << narrowing;
        } else {
            EXPECT_NE(evaluation.find("pile: owner"), std::string::npos) << evaluation;
            EXPECT_NE(narrowing.find("pile: owner"), std::string::npos) << narrowing;
        }
    }
}

TEST_F(VXTargetQueryTest, TheGalaxyAndTheOriginsLocationInBothOperations)
{
    // The location of mBorne1 is found past its bearer: the card lies on mShip, and mShip lies on
    // mOtherNode. mHand1 is in a hand, so it has no location.
    const struct {
        const char* name;
        int32_t pile;
        int32_t cardType;
        const Card* origin;
        int32_t count;
        std::function<CardList()> valid;
        // Defaults to true, so only the row without a galaxy has to spell it out.
        bool withGalaxy = true;
    } cases[] = {
        {"the galaxy", 20057, VXCard::kGalaxyType, mBorne1, 1, [&] { return CardList{mGalaxy}; }},
        {"the galaxy of another type", 20057, VXCard::kNodeType, mBorne1, 0, [] { return CardList{}; }},
        {"no galaxy", 20057, VXCard::kGalaxyType, mBorne1, 0, [] { return CardList{}; }, false},
        {"the origin's location", 20163, VXCard::kNodeType, mBorne1, 1, [&] { return CardList{mOtherNode}; }},
        {"an origin at no location", 20163, VXCard::kNodeType, mHand1, 0, [] { return CardList{}; }},
    };
    startGeneralLog();
    mEnvironment.enableDebugging();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Set in every round, since the row without a galaxy would otherwise leave the later rows
        // without one as well.
        mGame.setGalaxyID(entry.withGalaxy ? mGalaxy->getElementID() : 0);
        mEnvironment.setOriginCard(entry.origin);
        auto node = query(entry.pile, entry.cardType);
        ValueData result;
        EXPECT_EQ(node->evaluate(result, &mEnvironment), entry.count > 0);
        if (entry.count > 0) {
            EXPECT_EQ(result.getValueAsInteger(), entry.count);
        }
        // Only a missing galaxy is told; a card of another type and an
        // origin at no location are not missing cards.
        const std::string evaluation = takeGeneralLog();
        EXPECT_EQ(evaluation.find("Couldn't get card") != std::string::npos, !entry.withGalaxy) << evaluation;
        // Neither the galaxy nor mOtherNode is in this list, so finding them afterwards shows that
        // the pile's card replaces the candidates instead of being filtered out of them.
        CardList candidates = {mShip, mNode};
        EXPECT_TRUE(node->getValidTargets(candidates, &mEnvironment));
        EXPECT_EQ(candidates, entry.valid());
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

// While preconditions are tested the narrowed list becomes the target-2 list
// and the caller's candidates are handed back.
TEST_F(VXTargetQueryTest, Target2WhileTestingPreconditions)
{
    mEnvironment.setTestingPreconditions(true);
    // The ship is dropped for its type and the two plain cards stay, which gives the list expected
    // below.
    mEnvironment.setTarget2CardList({mShip, mBorne1, mBorne2});
    auto node = query(2, VXCard::kGalaxyType);
    // Neither card is plain, so a filter wrongly applied to the caller's list would empty it and
    // be noticed.
    CardList candidates = {mUnit, mNode};
    EXPECT_TRUE(node->getValidTargets(candidates, &mEnvironment));
    EXPECT_EQ(candidates, (CardList{mUnit, mNode}));
    EXPECT_EQ(mEnvironment.getTarget2CardList(), (CardList{mBorne1, mBorne2}));
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXTargetQueryTest, NegatedPossessionsAreTheCardsBearingNoMatch)
{
    mEnvironment.setTestingPreconditions(true);
    // Modifier 64 with negation tests what a candidate bears, not the candidate itself. Only cards
    // borne directly count: mNode stays although the unit on it bears a plain card.
    auto node = query(1, VXCard::kGalaxyType, 64, true);
    // The unit and the ship bear plain cards; the node bears the unit.
    CardList candidates = {mUnit, mShip, mNode};
    EXPECT_TRUE(node->getValidTargets(candidates, &mEnvironment));
    EXPECT_EQ(candidates, CardList{mNode});
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

// A criterion that asks for the last event card yields that card when there
// is one and is an ordinary criterion otherwise.
TEST_F(VXTargetQueryTest, LastEventCardCriteriaTakeTheShortCut)
{
    // Rule set 777 holds macro 5 and 778 holds macro 6, so the short cut is shown to depend on the
    // macro and not merely on the tree being a macro node.
    auto* ruleSet = new RuleSetData;
    ruleSet->setRuleSetID(777);
    auto* lastEvent = new MacroNode;
    lastEvent->setMacro(5);
    ruleSet->setExpressionTree(lastEvent);
    RuleSetDB::instance().addRuleSet(ruleSet);
    auto* otherSet = new RuleSetData;
    otherSet->setRuleSetID(778);
    auto* other = new MacroNode;
    other->setMacro(6);
    otherSet->setExpressionTree(other);
    RuleSetDB::instance().addRuleSet(otherSet);
    mEnvironment.setTestingPreconditions(true);
    // The value 779 belongs to no added rule set and stands for a failed lookup, which must not
    // trigger the short cut.
    const struct {
        const char* name;
        int32_t key;
        int32_t value;
        bool shortCut;
    } cases[] = {
        {"the key", 4119, 1, true},
        {"a macro rule set of the last event card", 671, 777, true},
        {"the second macro key", 675, 777, true},
        {"another macro", 674, 778, false},
        {"an unknown rule set", 671, 779, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXTargetQueryNode node;
        node.setPile(1);
        node.setPropValue(entry.key, integerValue(entry.value));
        // Set anew in each round because the round ends by clearing it. mHand1 is not among the
        // candidates, so its presence afterwards means that the query put it there.
        mEnvironment.setLastEventCard(mHand1);
        CardList candidates = {mShip, mBorne1};
        EXPECT_TRUE(node.getValidTargets(candidates, &mEnvironment));
        if (entry.shortCut) {
            EXPECT_EQ(candidates, CardList{mHand1});
        } else {
            // Only the absence of the event card is checked here; which candidates an ordinary
            // criterion keeps is left open.
            EXPECT_EQ(std::find(candidates.begin(), candidates.end(), mHand1), candidates.end());
        }
        // Without a last event card the criterion is applied as it stands.
        mEnvironment.setLastEventCard(nullptr);
        // A fresh list, because the first call has already rewritten candidates.
        CardList plain = {mShip, mBorne1};
        EXPECT_TRUE(node.getValidTargets(plain, &mEnvironment));
        EXPECT_EQ(std::find(plain.begin(), plain.end(), mHand1), plain.end());
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

TEST_F(VXTargetQueryTest, AQueryOnTheOriginCardWithoutOneIsFatal)
{
    // The error text mentions the phase, so the turn is given a state machine with a state on it
    // before the query runs. The cast is unchecked and relies on the current turn being a
    // VXGameTurn.
    StateMachine* machine = static_cast<VXGameTurn*>(mGame.getCurrentTurn())->createStateMachine();
    machine->pushState(new VXCleanupPhaseState(machine));
    mEnvironment.setOriginCard(nullptr);
    auto node = query(17, VXCard::kShipType);
    ValueData result;
    auto thrown = catchException([&] { node->evaluate(result, &mEnvironment); });
    // Stops the test when nothing was thrown, as the next check reads the message through this
    // pointer.
    ASSERT_NE(thrown, nullptr);
    EXPECT_NE(thrown->getErrorMsg().find("Origin card null in vxtargetquerynode phase: "), std::string::npos)
        << thrown->getErrorMsg() << " / " << thrown->getExpression();
}

} // namespace
