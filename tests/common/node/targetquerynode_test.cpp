/*
 * Runs TargetQueryNode against a small fixed board of cards and checks how it judges one target
 * and how it narrows a list of candidates. Two tables drive evaluate and getValidTargets: a case
 * names a pile and a modifier, a function arranges the node and a fresh environment, and the loop
 * compares the return value, the result or list, and a piece of the trace. The game and its decks
 * are shared by the cases of a table, so what a case changes there lasts until something resets
 * it. The remaining tests cover what the node leaves in the environment, the prompt it passes on,
 * and its archived form, including truncated and mismatched input.
 */
#include "common/node/targetquerynode.h"

#include "leafnodefixture.h"

#include "common/messages/messagedb.h"
#include "common/node/pilequerynode.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Start value of the result in the evaluation table. A case that expects it back shows that
// evaluate failed without writing a result, which differs from writing false.
const ValueData kTargetUntouched = stringValue("untouched");

// Player 1's hand holds, in play, the bearer of the origin card and the
// cards A, B and C, of which B bears a card. The idle card lies in player 2's
// hand out of play; the loose card is in play but in no play area.
class TargetQueryNodeTest : public LeafNodeTest
{
protected:
    // The order in which cards join the hand matters: the alternate container case expects bearer,
    // origin, A, B, held card, C, with each borne card right after its bearer.
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        mBearer = inPlay(addToHand(1));
        mOrigin = inPlay(mGame.addCard(1));
        // Makes mBearer the holder of the origin card, which the cases for piles 25 and 1062 and
        // for modifiers 62 and 71 rely on.
        mOrigin->moveTo(mBearer, kBorneContainmentType);
        mA = inPlay(addToHand(1));
        mB = inPlay(addToHand(1));
        mC = inPlay(addToHand(1));
        mHeld = inPlay(mGame.addCard(1));
        // B becomes the one bearer besides mBearer, so a query for mHeld combined with modifier 64
        // singles out B from A, B and C.
        mHeld->moveTo(mB, kBorneContainmentType);
        // Not passed through inPlay, so this card fails the in-play check unless a case lifts it.
        mIdle = addToHand(2);
        // In play but never put into a hand, which separates the "not active" rejection from the
        // "not in play" one.
        mLoose = inPlay(mGame.addCard(1));
        mEnvironment.setOriginCard(mOrigin);
        // The alternate container of the tests: the acting player's hand.
        PileQueryNode hand;
        hand.setPile(12);
        hand.setComparison(7);
        mHandTree = treeValueOf(hand);
        // The node is reused after its first tree was made. ArchiveBytes still expects pile 12
        // from mHandTree, so that tree must keep the pile it was built with. Pile 11 gives a
        // container in which nothing matches.
        hand.setPile(11);
        mDiscardTree = treeValueOf(hand);
    }

    // Returns its argument so that creating a card, marking it and storing it fit in one
    // expression.
    static Card* inPlay(Card* card)
    {
        card->setInPlay(true);
        return card;
    }

    // Restricts the query to one card by its element ID. Cases use it to show which card the node
    // really compares: the target itself, its holder or a card it holds.
    static void only(TargetQueryNode& node, const Card* card)
    {
        node.setPropValue(kElementIDAttribute, integerValue(card->getElementID()));
    }

    // Plain pointers into the game of the fixture; this class deletes none of them.
    Card* mBearer = nullptr;
    Card* mOrigin = nullptr;
    Card* mA = nullptr;
    Card* mB = nullptr;
    Card* mC = nullptr;
    Card* mHeld = nullptr;
    Card* mIdle = nullptr;
    Card* mLoose = nullptr;
    // Owned by the fixture, so the trees outlive the case functions that pass them to
    // setAltPlayArea.
    std::unique_ptr<ValueData> mHandTree;
    std::unique_ptr<ValueData> mDiscardTree;
};

using TargetArrange = std::function<void(TargetQueryNode&, EvaluationEnvironment&)>;

// One call of evaluate. A modifier of 0 stands for a query without a modifier.
struct TargetEvaluationCase {
    const char* name;
    int32_t pile;
    int32_t modifier;
    // Runs after the loop has set the game, player and origin card, so a case can replace any of
    // these, as NoActingPlayer does with a null player.
    TargetArrange arrange;
    bool outcome;
    // A count of matched cards, a boolean, or the untouched start value when evaluate gives no
    // answer.
    ValueData result;
    // Needs to occur somewhere in the trace. It shows that the expected branch was taken, since
    // several branches share the same outcome and result.
    const char* traceLine;
};

// One call of getValidTargets, which changes the list it is given: candidates is the list before
// the call, targets the list after it.
struct TargetNarrowingCase {
    const char* name;
    int32_t pile;
    int32_t modifier;
    TargetArrange arrange;
    CardList candidates;
    // Independent of the list being empty: NoSingleChosenTarget2 succeeds with no targets left,
    // while NoHolderToLeaveOut fails with none.
    bool outcome;
    CardList targets;
    const char* traceLine;
};

std::unique_ptr<TargetQueryNode> targetQuery(int32_t pile, int32_t modifier)
{
    auto node = std::make_unique<TargetQueryNode>();
    node->setPile(pile);
    node->setModifierKey(modifier);
    return node;
}

} // namespace

TEST_F(TargetQueryNodeTest, EvaluationMatchesTheCardsOfThePile)
{
    using Node = TargetQueryNode;
    using Env = EvaluationEnvironment;
    const ValueData one = integerValue(1);
    // The count for a bearer together with the card it bears: mBearer and the origin for pile 25,
    // B and mHeld for pile 50.
    const ValueData two = integerValue(2);
    const ValueData yes = booleanValue(true);
    const ValueData no = booleanValue(false);
    const ValueData untouched = kTargetUntouched;
    // The inner function copies the pointer because it runs in the loop, long after this helper
    // has returned.
    const auto target = [](Card* card) { return [card](Node&, Env& e) { e.setTarget(card); }; };
    const auto targets = [](Card* card, Card* card2) {
        return [card, card2](Node&, Env& e) {
            e.setTarget(card);
            e.setTarget2(card2);
        };
    };
    // Asks the draw deck for suppress effect 7. The effect is put on the shared deck only when
    // suppressed is true, so the two cases differ in nothing but the deck.
    const auto suppressing = [this](bool suppressed) {
        return [this, suppressed](Node& n, Env&) {
            n.setPropValue(PlayElement::kSuppressEffectKey, integerValue(7));
            only(n, mA);
            if (suppressed)
                player(1)->getPlayArea()->getDrawDeck()->addSuppressEffect(7);
        };
    };
    // Some case functions capture the helpers above by reference, so they can run only while this
    // test is still running.
    const std::vector<TargetEvaluationCase> cases = {
        {"EmptyQueryMatchesTheTarget", 1, 0, target(mA), true, one, "Cards Matched: "},
        {"PropertyRejectsTheTarget", 1, 0, [&](Node& n, Env& e) {
             // The target is A but the query asks for B. The node has a target to judge, so it
             // writes false instead of leaving the result untouched.
             e.setTarget(mA);
             only(n, mB);
         }, false, no,
         "Target Not Matched."},
        {"InvertedWithoutMatch", 1, 0,
         [&](Node& n, Env& e) {
             // The same mismatch as in the case before, now inverted: it succeeds, and the result
             // is true rather than a count.
             e.setTarget(mA);
             only(n, mB);
             n.setNot(true);
         },
         true, yes, "Target is NOT equal to the query."},
        {"InvertedWithMatch", 1, 0,
         [&](Node& n, Env& e) {
             // An empty query matches A, so the inversion turns the match into a failure.
             e.setTarget(mA);
             n.setNot(true);
         },
         false, no, "Target Not Matched."},
        {"NoTarget", 1, 0, [](Node&, Env& e) { e.setWithEnterState(true); }, false, untouched, "don't have a target."},
        {"TargetOutOfPlay", 1, 0, target(mIdle), false, no, "target was not in play!"},
        {"PlayNotRequired", 1, 0,
         [&](Node&, Env& e) {
             // The idle card fails in TargetOutOfPlay; with the requirement switched off the same
             // card counts as one match.
             e.setTarget(mIdle);
             e.setRequireInPlay(false);
         },
         true, one, "Cards Matched: "},
        {"RevealedTargetOutOfPlay", 1, 0,
         [&](Node&, Env& e) {
             // Being on the revealed list lifts the in-play check as well, although the
             // requirement itself stays on.
             e.setTarget(mIdle);
             e.setRevealedCards({mIdle});
         },
         true, one, "Cards Matched: "},
        {"TargetInPlayButInNoArea", 1, 0, target(mLoose), false, no, "Target was not active!"},
        {"ThisNeedsNotBeInPlay", 17, 0, [&](Node&, Env& e) { e.setOriginCard(mIdle); }, true, one, "pile: This"},
        {"HolderAndItsCards", 25, 0, [](Node&, Env&) {}, true, two, "pile: owner"},
        {"NoHolder", 25, 0, [&](Node&, Env& e) { e.setOriginCard(mA); }, false, untouched, "pile: owner"},
        {"Target2AndItsCards", 50, 0, targets(nullptr, mB), true, two, "pile: target2owner"},
        {"Target2OwnerWithoutTarget2", 50, 0,
         [&](Node&, Env& e) {
             // The game has A ready as an answer, yet the node must fail without taking it. The
             // selection stays on the shared game, but no later case in this table turns the enter
             // state on.
             e.setWithEnterState(true);
             mGame.mSelected2 = mA->getElementID();
             e.setCurrentEvaluationState(1);
         },
         false, untouched, "Possible inifite loop detected! target2owner query with no target in effect!"},
        {"DrawDeckSuppressEffect", 6, 0, suppressing(true), true, yes, "Matched SuppressEffect."},
        {"DrawDeckWithoutSuppressEffect", 6, 0, suppressing(false), false, no, "SuppressEffect not matched."},
        {"DrawDeckOtherQuery", 6, 0, [&](Node& n, Env&) { only(n, mA); }, false, no,
         "Unknown targetenum in TargetQueryNode: 6"},
        {"UnknownPile", 99, 0, target(mA), false, no, "Unknown targetenum in TargetQueryNode: 99"},
        {"HolderOfTheTarget", 1, 62,
         [&](Node& n, Env& e) {
             // Modifier 62 compares the holder of the target: the query names mBearer, and the
             // target that matches is the origin it bears.
             e.setTarget(mOrigin);
             only(n, mBearer);
         },
         true, one, "got Parent: "},
        {"SameAsTarget2", 1, 48, targets(mA, mA), true, one, "Match! target1 equal to target2"},
        {"NotSameAsTarget2", 1, 48, targets(mA, mB), false, no, "check target1 == target 2"},
        {"NextCandidateIsTarget2WhileTesting", 1, 48,
         [&](Node& n, Env& e) {
             // A is not B, so a plain comparison would fail as in NotSameAsTarget2. While
             // preconditions are tested, the candidates {A, B} are considered, and B equals target
             // 2.
             targets(mA, mB)(n, e);
             e.setTarget1CardList({mA, mB});
             e.setTestingPreconditions(true);
         },
         true, one, "check target1 == target 2"},
        {"SameAsTarget1", 2, 47, targets(mA, mA), true, one, "Match! target2 equal to target1"},
        {"HolderOfTheOrigin", 1, 71, target(mBearer), true, one, "target is owner"},
        {"NotTheHolderOfTheOrigin", 1, 71, target(mA), false, no, "target is not owner"},
        {"CardsTheTargetHolds", 1, 64, target(mB), true, one, "Checking to see if the target is the owner"},
        {"InTheAlternateContainer", 1, 0,
         [&](Node& n, Env& e) {
             e.setTarget(mA);
             n.setAltPlayArea(*mHandTree);
         },
         true, one, "Matched card:"},
        {"OutsideTheAlternateContainer", 1, 0,
         [&](Node& n, Env& e) {
             // The idle card is in the other player's hand. The in-play requirement is lifted so
             // that the container check, not the earlier one, rejects it.
             e.setTarget(mIdle);
             e.setRequireInPlay(false);
             n.setAltPlayArea(*mHandTree);
         },
         false, no, "target did not match cards in altcontainer"},
        {"TargetIsNoCard", 1, 0, [&](Node&, Env& e) { e.setTarget(player(1)->getPlayArea()->getDrawDeck()); }, false,
         untouched, "not a card in TargetQueryNode::evaluate()(kTarget1)?"},
        {"LastPlayedCard", 29, 0, [&](Node&, Env& e) { e.setLastPlayedCard(mC); }, true, one,
         "pile: last played card"},
        {"NoDynamicCard", 48, 0, [](Node&, Env&) {}, false, untouched, "Couldn't get Dyanmic Card"},
        {"QueryIterator", 1060, 0, [&](Node&, Env& e) { e.setQueryIterator(mC); }, true, one, "pile: queryIter"},
        {"ActingPlayersHolderCard", 1062, 0, [](Node&, Env&) {}, true, one, "pile: activePlayer"},
        {"NoActingPlayer", 1062, 0, [](Node&, Env& e) { e.setPlayer(nullptr); }, false, untouched,
         "Couldn't get activePlayer card"},
    };
    for (const TargetEvaluationCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new environment for each case keeps targets, flags and card lists from reaching the
        // next one.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(player(1));
        environment.setOriginCard(mOrigin);
        // The deck belongs to the shared game. Without this, the effect added for
        // DrawDeckSuppressEffect would still be there for DrawDeckWithoutSuppressEffect.
        player(1)->getPlayArea()->getDrawDeck()->removeSuppressEffect(7);
        const auto node = targetQuery(testCase.pile, testCase.modifier);
        testCase.arrange(*node, environment);
        ValueData result(kTargetUntouched);
        // The text written so far is dropped, so that the trace read after evaluate belongs to
        // this case.
        trace();
        EXPECT_EQ(node->evaluate(result, &environment), testCase.outcome);
        EXPECT_TRUE(result.equivalentTo(testCase.result)) << result.toString();
        const std::string written = trace();
        EXPECT_NE(written.find(testCase.traceLine), std::string::npos) << written;
        // Pile 17 accepts a card that is out of play, but the requirement must still be on in the
        // environment afterwards. Other piles are exempt because some of their cases switch it off
        // themselves.
        EXPECT_TRUE(environment.getRequireInPlay() || testCase.pile != 17);
    }
}

TEST_F(TargetQueryNodeTest, NarrowingKeepsTheValidTargets)
{
    using Node = TargetQueryNode;
    using Env = EvaluationEnvironment;
    // Says that target 1 is still to be chosen. In TargetNotNeeded neither this nor the testing
    // flag is set, and the candidates come back unfiltered.
    const auto missing = [](Node&, Env& e) { e.setTargetMissing(true); };
    const auto missingOnly = [](Card* card) {
        return [card](Node& n, Env& e) {
            e.setTargetMissing(true);
            only(n, card);
        };
    };
    const auto testing = [](Node&, Env& e) { e.setTestingPreconditions(true); };
    const std::vector<TargetNarrowingCase> cases = {
        {"TargetNotNeeded", 1, 0, [&](Node& n, Env&) { only(n, mB); }, {mA, mB}, true, {mA, mB},
         "in a target node when we don't need a target"},
        {"MissingTargetFiltered", 1, 0, missingOnly(mB), {mA, mB, mC}, true, {mB}, "pile: all active cards (target 1)"},
        {"MissingTargetInverted", 1, 0,
         [&](Node& n, Env& e) {
             // The query picks B from {A, B, C}; inverted, it leaves A and C.
             missingOnly(mB)(n, e);
             n.setNot(true);
         },
         {mA, mB, mC}, true, {mA, mC}, "notcardlist: "},
        {"AllButTheOriginsHolder", 1, 71, testing, {mA, mBearer}, true, {mA}, "getting cards not equal to owner."},
        {"NoHolderToLeaveOut", 1, 71, [&](Node&, Env& e) {
             // The case before drops mBearer, the holder of the origin. Here the origin is A,
             // which no card bears, so there is no holder to leave out and the call fails.
             e.setTestingPreconditions(true);
             e.setOriginCard(mA);
         },
         {mA, mBearer}, false, {}, "Failed to Match Owner"},
        {"HeldByAMatchingCard", 1, 62, missingOnly(mBearer), {mOrigin, mHeld}, true, {mOrigin}, "Matched Owner: "},
        {"HoldingAMatchingCard", 1, 64, missingOnly(mHeld), {mA, mB}, true, {mB}, "Targets matched: "},
        {"NotHoldingAMatchingCard", 1, 64,
         [&](Node& n, Env& e) {
             // B is removed because it holds mHeld. A and C stay although they hold nothing at
             // all.
             missingOnly(mHeld)(n, e);
             n.setNot(true);
         },
         {mA, mB, mC}, true, {mA, mC}, "Matching cards that are not this query."},
        {"PlayersHolderCards", 1, 72, missing, {mA},
         true, {player(1)->getHolderCard(), player(2)->getHolderCard()}, "Matched player 2"},
        {"NoSingleChosenTarget2", 1, 48,
         [&](Node&, Env& e) {
             // With both A and B listed for target 2 there is no single card to compare with, so
             // the list is emptied but the call still succeeds.
             e.setTargetMissing(true);
             e.setTarget2CardList({mA, mB});
         },
         {mA, mB}, true, {}, "matching Target2's."},
        {"InTheAlternateContainer", 1, 0,
         [&](Node& n, Env& e) {
             // The hand's cards replace the candidates instead of being intersected with them: the
             // idle card goes in and does not come out.
             e.setTargetMissing(true);
             n.setAltPlayArea(*mHandTree);
         },
         {mIdle}, true, {mBearer, mOrigin, mA, mB, mHeld, mC}, "Checking target1 alternate play area for valid targets"},
        {"NothingInTheAlternateContainer", 1, 0,
         [&](Node& n, Env& e) {
             // Candidate A is no fallback when the container yields nothing: the list ends up
             // empty and the call fails.
             e.setTargetMissing(true);
             n.setAltPlayArea(*mDiscardTree);
         },
         {mA}, false, {}, "Alternate container failed to match anything."},
        {"Target2WhileTesting", 2, 0,
         [&](Node& n, Env& e) {
             // While testing, the caller's list comes back as it was, since it holds candidates
             // for target 1. Target2NarrowingIsKeptAsTheTarget2List checks where the narrowed list
             // goes.
             e.setTestingPreconditions(true);
             e.setTarget2CardList({mA, mB, mC});
             only(n, mB);
         },
         {mA, mC}, true, {mA, mC}, "Target2 card list set equal to: "},
        {"Target2Missing", 2, 0,
         [&](Node& n, Env& e) {
             // With target 2 actually missing, the caller's list is replaced: C goes out, and B
             // comes in from the target 2 list {A, B}.
             e.setTarget2Missing(true);
             e.setTarget2CardList({mA, mB});
             only(n, mB);
         },
         {mC}, true, {mB}, "pile: all active cards (target 2)"},
        {"Target2NotNeeded", 2, 0, [&](Node& n, Env&) { only(n, mB); }, {mA, mC}, true, {mA, mC},
         "in a target2 node when we don't need a target2"},
        {"Target2HoldingAMatchingCard", 2, 64,
         [&](Node& n, Env& e) {
             // The query names mHeld, so from {A, B} only B, its holder, remains.
             e.setTarget2Missing(true);
             e.setTarget2CardList({mA, mB});
             only(n, mHeld);
         },
         {mC}, true, {mB}, "Target2 card list set equal to: "},
        {"Target2IsTheChosenTarget1", 2, 47,
         [&](Node& n, Env& e) {
             // Modifier 47 takes the card already chosen as target 1, so A is returned even though
             // it was not among the candidates B and C.
             e.setTarget(mA);
             only(n, mA);
         },
         {mB, mC}, true, {mA}, "Matched Target1: "},
        {"HoldersOfTheTarget2CandidatesCards", 50, 0,
         [&](Node& n, Env& e) {
             // The query names the borne card, not B. B is kept because one of the cards it bears
             // matches.
             e.setTarget2Missing(true);
             e.setTarget2CardList({mB});
             only(n, mHeld);
         },
         {mC}, true, {mB}, "Target2 card list set equal to: "},
        {"HoldersOfTheCandidatesCards", 25, 0, [](Node&, Env&) {}, {mBearer, mB}, true, {mBearer, mB},
         "Matched Owners: "},
        {"QueryIteratorAndItsCards", 1060, 0, [&](Node&, Env& e) { e.setQueryIterator(mB); }, {mA}, true,
         {mB, mHeld}, "adding QueryIterator"},
    };
    for (const TargetNarrowingCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(player(1));
        environment.setOriginCard(mOrigin);
        const auto node = targetQuery(testCase.pile, testCase.modifier);
        // Arranging comes last so that a case can override the origin card set above, as
        // NoHolderToLeaveOut does.
        testCase.arrange(*node, environment);
        // A copy, because getValidTargets edits its argument and the expected values of the case
        // must stay as they are.
        CardList targets = testCase.candidates;
        trace();
        EXPECT_EQ(node->getValidTargets(targets, &environment), testCase.outcome);
        EXPECT_EQ(targets, testCase.targets);
        const std::string written = trace();
        EXPECT_NE(written.find(testCase.traceLine), std::string::npos) << written;
    }
}

TEST_F(TargetQueryNodeTest, Target2NarrowingIsKeptAsTheTarget2List)
{
    const auto node = targetQuery(2, 0);
    only(*node, mB);
    mEnvironment.setTestingPreconditions(true);
    mEnvironment.setTarget2CardList({mA, mB, mC});
    CardList targets{mA, mC};
    EXPECT_TRUE(node->getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, (CardList{mA, mC}));
    // The target 2 list {A, B, C} shrinks to {B} in the environment, while the list passed in
    // keeps A and C. Both halves matter: mixing them up would narrow the wrong target.
    EXPECT_EQ(mEnvironment.getTarget2CardList(), (CardList{mB}));
}

TEST_F(TargetQueryNodeTest, Target2OfTheHeldCardsIsNotAskedForWhileEffectsAreBuilt)
{
    const auto node = targetQuery(50, 0);
    mEnvironment.setWithEnterState(true);
    // An answer is ready, so a null target 2 at the end means that the choice was not asked for,
    // not that no card was available.
    mGame.mSelected2 = mA->getElementID();
    mEnvironment.setCurrentEvaluationState(1);
    ValueData result;
    EXPECT_FALSE(node->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget2(), nullptr);
}

TEST_F(TargetQueryNodeTest, APromptIsHandedToTheTargetChoice)
{
    // A message the store holds no text for is no prompt.
    constexpr int32_t kPromptID = 9;
    constexpr int32_t kTextlessID = 8;
    // Only this ID gets a text. The loop's second pass uses an ID without one to show that the
    // choice still happens but no prompt is handed over.
    MessageDB::instance().setCachedText(kPromptID, "Choose the fleet.");
    for (const int32_t promptID : {kPromptID, kTextlessID}) {
        SCOPED_TRACE(promptID);
        const auto node = targetQuery(1, 0);
        node->setTarget1Text(promptID);
        const auto node2 = targetQuery(2, 0);
        node2->setTarget2Text(promptID);
        EvaluationEnvironment environment;
        // Each pass starts from the fixture's environment, without the targets chosen in the pass
        // before.
        environment.copyFrom(&mEnvironment);
        environment.setWithEnterState(true);
        mGame.mSelected = mA->getElementID();
        mGame.mSelected2 = mB->getElementID();
        // Marks that no prompt has arrived; it is also the value expected for the ID without text.
        mGame.mPromptText = -1;
        ValueData result;
        node->evaluate(result, &environment);
        EXPECT_EQ(mGame.mPromptText, promptID == kPromptID ? kPromptID : -1);
        EXPECT_EQ(environment.getTarget(), mA);
        // Reset between the two nodes, otherwise the prompt of the first would satisfy the check
        // on the second.
        mGame.mPromptText = -1;
        node2->evaluate(result, &environment);
        EXPECT_EQ(mGame.mPromptText, promptID == kPromptID ? kPromptID : -1);
        EXPECT_EQ(environment.getTarget2(), mB);
    }
}

TEST_F(TargetQueryNodeTest, ArchiveBytes)
{
    const auto node = targetQuery(2, 48);
    node->setNot(true);
    // The second text and the alternate container stay unset for the byte comparison, so it covers
    // a node with absent parts. The round trip below fills them in.
    node->setTarget1Text(5);
    // Pins the exact output, so a change in the order or size of what is written fails here even
    // if the node could still read its own data back.
    const std::vector<uint8_t> bytes = {0x2B, 0x04, 0x02, 0x2B, 0x04, 0x02, 0x2B, 0x04, 0x02, 0x00,
                                        0x00, 0x02, 0x01, 0x00, 0x21, 0x15, 0x01, 0x05, 0x00, 0x01,
                                        0x20, 0x03, 0x01};
    EXPECT_EQ(archiveBytes(*node), bytes);

    node->setTarget2Text(6);
    node->setAltPlayArea(*mHandTree);
    BinaryStream stream;
    node->convertComponentToData(stream);
    TargetQueryNode read;
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getPile(), 2);
    EXPECT_TRUE(read.isNot());
    EXPECT_EQ(read.getModifierKey(), 48);
    EXPECT_EQ(read.getTarget1Text()->getMessageID(), 5);
    EXPECT_EQ(read.getTarget2Text()->getMessageID(), 6);
    ASSERT_NE(read.getAltPlayArea(), nullptr);
    // Checked with ASSERT because the cast below uses the value as an expression tree.
    ASSERT_TRUE(read.getAltPlayArea()->isExpressionTreeValue());
    // The alternate container must come back as its concrete node type, with the pile it was
    // given, not just as some expression tree.
    const auto* alternate = dynamic_cast<PileQueryNode*>(read.getAltPlayArea()->getValueAsExpressionTree());
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(alternate->getPile(), 12);
}

TEST_F(TargetQueryNodeTest, TheFirstVersionDropsItsPromptTexts)
{
    const std::vector<uint8_t> bytes = {0x2B, 0x04, 0x01, 0x2B, 0x04, 0x01, 0x2B, 0x04, 0x01, 0x00, 0x00, 0x01,
                                        0x01, 0x01, 0x61, 0x00, 0x01, 0x62, 0x00, 0x27, 0x04, 0x01};
    BinaryStream stream;
    load(stream, bytes);
    TargetQueryNode read;
    // Set before the read, so the null text expected below shows that reading clears an old prompt
    // rather than leaving it in place.
    read.setTarget1Text(3);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getPile(), 1);
    EXPECT_TRUE(read.isNot());
    EXPECT_EQ(read.getTarget1Text(), nullptr);
    EXPECT_EQ(read.getTarget2Text(), nullptr);
    EXPECT_EQ(read.getModifierKey(), 71);
    EXPECT_EQ(read.getAltPlayArea(), nullptr);
    // Tries each shorter length from 0 to 21 of the 22 bytes. The full length is left out because
    // it was read successfully above.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        BinaryStream truncated;
        truncated.setData(bytes.data(), static_cast<int32_t>(cut));
        // A new node for each length, so nothing from an earlier partial read can influence the
        // next.
        EXPECT_FALSE(TargetQueryNode().reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}

TEST_F(TargetQueryNodeTest, AnObjectOfAnotherKindFailsTheRead)
{
    // A message where the alternate container's value belongs.
    const auto node = targetQuery(1, 0);
    BinaryStream stream;
    node->convertComponentToData(stream);
    std::vector<uint8_t> bytes = bytesOf(stream);
    // The node has no alternate container, and its data ends with this byte. The check guards the
    // edit below, which would otherwise change something else.
    ASSERT_EQ(bytes.back(), 0x01);
    bytes.back() = 0x00;
    // A complete archived object of the wrong kind, so the read has to fail because of its type
    // and not because data runs out.
    const std::vector<uint8_t> message = archiveBytes(Message());
    bytes.insert(bytes.end(), message.begin(), message.end());
    BinaryStream wrong;
    load(wrong, bytes);
    TargetQueryNode read;
    EXPECT_FALSE(read.reconstructComponentFromData(wrong));
}
