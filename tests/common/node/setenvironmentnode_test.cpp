/*
 * Checks SetEnvironmentNode, which does one of several jobs on an evaluation environment, picked
 * by the key of its node value: building a target from candidates, storing an object in a slot,
 * clearing a slot, setting numbers and flags, or testing a flag. The node is driven two ways,
 * through evaluate(), which reports by return value and result, and through getValidTargets(),
 * which also keeps, replaces or empties the offered card list. The two ways do not always agree
 * for the same key, so they have separate tables. Evaluation depth has to be back at 0 after a
 * run.
 */
#include "common/node/setenvironmentnode.h"

#include "leafnodefixture.h"

#include "common/node/eplayarea.h"
#include "common/node/macronode.h"
#include "common/node/valuenode.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A key of no job of its own: the node builds a target.
constexpr int32_t kBuildTargetKey = 1;

class SetEnvironmentNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        LeafNodeTest::SetUp();
        // Four cards allow a test to offer some of them as candidates and still have one left that
        // was not offered.
        for (int i = 0; i < 4; ++i)
            mCards.push_back(addToHand(2));
        // treeValueOf wraps a node as an expression tree value. The node under test treats such a
        // rule differently from a plain number or text.
        mAllCandidates = treeValueOf(MacroNode());
        ValueNode falseNode;
        falseNode.setNodeProperty(ValueNode::kFalseNodeProperty);
        mNoCandidates = treeValueOf(falseNode);
    }

    // Lets the rule's candidates be the first count cards.
    void offerCards(size_t count) { mEnvironment.setRevealedCards(CardList(mCards.begin(), mCards.begin() + count)); }

    std::unique_ptr<SetEnvironmentNode> builder(int32_t playArea, const ValueData& value)
    {
        auto node = std::make_unique<SetEnvironmentNode>();
        node->setTargetPlayArea(playArea);
        // The type of the value decides how the target is found: a rule filters the candidates, a
        // number names a slot to copy from, and a text names a game option.
        node->setNodeValue(kBuildTargetKey, value);
        return node;
    }

    // A rule that evaluates to the number.
    static std::unique_ptr<ValueData> numberRule(int32_t number)
    {
        // The result is a rule that yields the number, not the number itself. Storing an object
        // depends on the difference: a plain integer names no element there.
        ValueNode node;
        node.setValue(integerValue(number));
        return treeValueOf(node);
    }

    CardList mCards;
    // Rules whose valid targets are every candidate offered, respectively none.
    std::unique_ptr<ValueData> mAllCandidates;
    std::unique_ptr<ValueData> mNoCandidates;
};

struct JobCase
{
    const char* name;
    int32_t key;
    ValueData value;
    // The slot to fill or clear, or 0 for jobs that are tested without one.
    int32_t playArea;
    std::function<void(EvaluationEnvironment&)> setUp;
    bool succeeds;
    // Looked at only when the job is expected to succeed, so a failing case needs no real
    // condition here.
    std::function<bool(EvaluationEnvironment&)> holds;
};

} // namespace

TEST_F(SetEnvironmentNodeTest, ATargetChoiceBeyondTheCandidatesTakesTheLastAndStays)
{
    offerCards(3);
    auto node = builder(kTargetPlayArea, *mAllCandidates);
    // Three candidates have the indexes 0 to 2, so choice 5 is brought down to 2. The node keeps
    // the reduced number, which is why the getter and the trace show 2 afterwards.
    node->setTargetChoice(5);
    ValueData result;
    ASSERT_TRUE(node->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(booleanValue(true)));
    EXPECT_EQ(mEnvironment.getTarget(), mCards[2]);
    EXPECT_EQ(node->getTargetChoice(), 2u);
    CardList candidates;
    mEnvironment.getTargetCandidates(candidates);
    // All the cards that matched stay listed as candidates, not just the one chosen.
    EXPECT_EQ(candidates, CardList(mCards.begin(), mCards.begin() + 3));
    EXPECT_TRUE(mEnvironment.getTargetRequested());
    EXPECT_NE(trace().find("    targetChoice: 2\n"), std::string::npos);

    // The save writes the choice the evaluation left, after the slot and the
    // empty option name.
    const std::vector<uint8_t> written = archiveBytes(*node);
    // Guards the step back from the end below, which needs at least four bytes.
    ASSERT_GT(written.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(written.end() - 4, written.end()), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x02}));
}

TEST_F(SetEnvironmentNodeTest, AChoiceWithoutCandidatesWrapsAndTheNextBuildTakesTheLast)
{
    auto node = builder(kTargetPlayArea, *mNoCandidates);
    node->setTargetChoice(1);
    ValueData result = stringValue("untouched");
    EXPECT_FALSE(node->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(stringValue("untouched")));
    // The choice becomes the number of candidates minus one, and in unsigned 32-bit arithmetic 0 -
    // 1 gives 0xFFFFFFFF.
    EXPECT_EQ(node->getTargetChoice(), 0xFFFFFFFFu);
    EXPECT_NE(trace().find("    no cards matched!\n"), std::string::npos);

    offerCards(4);
    // Replaces the rule under the same key. The wrapped choice lies far beyond the four
    // candidates, so the last one is taken and the choice settles at 3.
    node->setNodeValue(kBuildTargetKey, *mAllCandidates);
    ASSERT_TRUE(node->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getTarget(), mCards[3]);
    EXPECT_EQ(node->getTargetChoice(), 3u);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(SetEnvironmentNodeTest, ANumberNamesTheSlotTheTargetIsTakenFrom)
{
    // The built target goes to target 2; a card picked by its code becomes
    // the only candidate, and a code that picks nothing leaves the earlier
    // candidates.
    struct CodeCase
    {
        int32_t code;
        std::function<void(EvaluationEnvironment&)> setUp;
        // Null means that the code picks nothing and the evaluation has to fail.
        Card* picked;
        const char* line;
    };
    // A slot code works only if its slot is filled: the dynamic card is recognised in both of its
    // rows, but without a card it yields nothing. The draw deck is no slot to copy from, so that
    // row fails although a target is set.
    const std::vector<CodeCase> cases = {
        {kTargetPlayArea, [this](auto& e) { e.setTarget(mCards[0]); }, mCards[0], "setting target to target1"},
        {kTarget2PlayArea, [this](auto& e) { e.setTarget2(mCards[1]); }, mCards[1], "Setting target to target2"},
        {kThisPlayArea, [this](auto& e) { e.setOriginCard(mCards[2]); }, mCards[2], "Setting target to this"},
        {kDynamicCardPlayArea, [this](auto& e) { e.setDynamicCard(mCards[0]); }, mCards[0],
         "Setting target to dynamiccard"},
        {kDynamicCard2PlayArea, [this](auto& e) { e.setDynamicCard2(mCards[1]); }, mCards[1],
         "Setting target to dynamiccard2"},
        {kDynamicCardPlayArea, [](auto&) {}, nullptr, "Setting target to dynamiccard"},
        {kDrawDeckPlayArea, [this](auto& e) { e.setTarget(mCards[0]); }, nullptr, "couldn't figure out target."},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.picked ? "" : " picking nothing"));
        // A fresh environment per case keeps a card set for one code from answering for another.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        // The fourth card is picked by none of the codes, so finding it afterwards proves that the
        // old candidates were left alone.
        environment.setTargetCandidates({mCards[3]});
        c.setUp(environment);
        auto node = builder(kTarget2PlayArea, integerValue(c.code));
        ValueData result;
        trace();
        EXPECT_EQ(node->evaluate(result, &environment), c.picked != nullptr);
        EXPECT_EQ(environment.getTarget2(), c.picked);
        CardList candidates;
        environment.getTargetCandidates(candidates);
        EXPECT_EQ(candidates, c.picked ? CardList{c.picked} : CardList{mCards[3]});
        // The two lines are searched for as one piece, so they must follow each other directly.
        EXPECT_NE(trace().find("    Setting target to another target.\n    " + std::string(c.line) + "\n"),
                  std::string::npos);
    }
}

TEST_F(SetEnvironmentNodeTest, AHolderCardChosenSelectsItsPlayer)
{
    // A holder card stands for a player. Offering only that of player 2 leaves the rule a single
    // candidate.
    mEnvironment.setRevealedCards({player(2)->getHolderCard()});
    auto node = builder(kDynamicCardPlayArea, *mAllCandidates);
    ValueData result;
    ASSERT_TRUE(node->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getDynamicCard(), player(2)->getHolderCard());
    EXPECT_EQ(mEnvironment.getSelectedPlayer(), player(2));
    // Filling the dynamic card does not mark a target as requested, while filling the target slot
    // does, as the choice test above expects.
    EXPECT_FALSE(mEnvironment.getTargetRequested());
}

TEST_F(SetEnvironmentNodeTest, EachJobSetsOrTestsItsPartOfTheEnvironment)
{
    Card* origin = addToHand(1);
    Card* carried = addToHand(1);
    // Puts one card inside the origin card, for the case that collects carried cards.
    carried->moveTo(origin, kBorneContainmentType);
    const std::unique_ptr<ValueData> firstCardRule = numberRule(mCards[0]->getElementID());
    // An ID that belongs to no element, so looking it up finds nothing.
    const std::unique_ptr<ValueData> unknownElementRule = numberRule(999999);
    // Two placeholders that are easy to mix up: none is a setup that changes nothing, and nothing
    // is a condition that holds in any case.
    const auto none = [](EvaluationEnvironment&) {};
    const auto nothing = [](EvaluationEnvironment&) { return true; };
    // Success does not prove that something was stored. A text for the custom number succeeds and
    // sets no key, and an integer for the expiry flag succeeds and turns the flag off. For the
    // ignore-player flag an integer 0 turns it on, while a boolean is taken as it is. The
    // target-gotten job succeeds once and fails when the flag is already set. An option job
    // without a target succeeds and keeps the old option, here 7.
    const std::vector<JobCase> cases = {
        {"CustomNumber", 52, integerValue(4), 0, none, true, [](auto& e) { return e.getCustomNumber() == 4; }},
        {"CustomNumberNeedsAnInteger", 52, stringValue("4"), 0, none, true,
         [](auto& e) { return !e.hasKey(kCustomNumberKey); }},
        {"CustomNumber2", 53, integerValue(6), 0, none, true, [](auto& e) { return e.getCustomNumber2() == 6; }},
        {"AlternateDuration", 55, integerValue(3), 0, none, true,
         [](auto& e) { return e.getAlternateDuration() == 3; }},
        {"CustomCommandSet", 32, {}, 0, [](auto& e) { e.setCustomCommand(true); }, true, nothing},
        {"CustomCommandUnset", 32, {}, 0, none, false, nothing},
        {"DoingPreventBy", 54, {}, 0, [](auto& e) { e.setDoingPreventBy(true); }, true, nothing},
        {"NotDoingPreventBy", 54, {}, 0, none, false, nothing},
        {"IgnorePlayerFromNumber", 57, integerValue(0), 0, none, true, [](auto& e) { return e.getIgnorePlayer(); }},
        {"IgnorePlayerFromFlag", 57, booleanValue(false), 0, [](auto& e) { e.setIgnorePlayer(true); }, true,
         [](auto& e) { return !e.getIgnorePlayer(); }},
        {"TargetGotten", 58, {}, 0, none, true, [](auto& e) { return e.getTargetGotten(); }},
        {"TargetGottenOnce", 58, {}, 0, [](auto& e) { e.setTargetGotten(true); }, false, nothing},
        {"WillExpire", 59, booleanValue(true), 0, none, true, [](auto& e) { return e.getWillExpire(); }},
        {"WillExpireNeedsAFlag", 59, integerValue(1), 0, [](auto& e) { e.setWillExpire(true); }, true,
         [](auto& e) { return !e.getWillExpire(); }},
        {"Force", 60, booleanValue(true), 0, none, true, [](auto& e) { return e.getForce(); }},
        {"ClearDynamicCard", 56, {}, kDynamicCardPlayArea, [this](auto& e) { e.setDynamicCard(mCards[0]); }, true,
         [](auto& e) { return !e.getDynamicCard(); }},
        {"PlainNumberNamesNothing", 79, integerValue(mCards[0]->getElementID()), kTargetPlayArea,
         [this](auto& e) { e.setTarget(mCards[0]); }, true, [](auto& e) { return !e.getTarget(); }},
        {"ObjectNamesNothing", 79, *unknownElementRule, kTargetPlayArea, [this](auto& e) { e.setTarget(mCards[0]); },
         true, [](auto& e) { return !e.getTarget(); }},
        {"ObjectIsTarget3", 79, *firstCardRule, kTarget3PlayArea, none, true,
         [this](auto& e) { return e.getTarget3() == mCards[0]; }},
        {"OptionFromBuiltTarget", 80, integerValue(kThisPlayArea), 0, [origin](auto& e) { e.setOriginCard(origin); },
         true, [this, origin](auto&) { return mGame.getGameOption("mark") == origin->getElementID(); }},
        {"OptionWithoutTarget", 80, integerValue(kThisPlayArea), 0,
         [this](auto&) { mGame.setGameOption("mark", 7); }, true,
         [this](auto&) { return mGame.getGameOption("mark") == 7; }},
        {"OptionFromObject", 81, *unknownElementRule, 0, none, true,
         [this](auto&) { return mGame.getGameOption("mark") == 999999; }},
        {"CarriedCardsAreCustomCards", kBuildTargetKey, integerListValue({59}), 56,
         [origin](auto& e) { e.setOriginCard(origin); }, true,
         [carried](auto& e) {
             // The carried card is the one card placed in the origin card. It arrives in the
             // custom card list, which is what play area 56 selects, and in no target slot.
             CardList custom;
             e.getCustomCardList(custom);
             return custom == CardList{carried};
         }},
        {"UnknownSlot", kBuildTargetKey, integerValue(kThisPlayArea), 3, none, false, nothing},
        {"TargetNamedByAnOption", kBuildTargetKey, stringValue("mark"), kTargetPlayArea,
         [this](auto&) { mGame.setGameOption("mark", mCards[0]->getElementID()); }, true,
         [this](auto& e) { return e.getTarget() == mCards[0]; }},
        {"TargetOptionAbsent", kBuildTargetKey, stringValue("unset"), kTargetPlayArea, none, false, nothing},
        {"TargetOptionNamesNoElement", kBuildTargetKey, stringValue("mark"), kTargetPlayArea,
         [this](auto&) { mGame.setGameOption("mark", 999999); }, false, nothing},
    };
    for (const JobCase& job : cases) {
        SCOPED_TRACE(job.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        // The environment is new for each case, but the game and its options are shared, so the
        // option is reset. This must come before setUp, which may give it a value of its own.
        mGame.setGameOption("mark", 0);
        job.setUp(environment);
        SetEnvironmentNode node;
        node.setNodeValue(job.key, job.value);
        // Adds a second node value under a higher key. The expected outcomes hold with it present,
        // so it must not displace the job.
        node.setNodeValue(job.key + 100, integerValue(1));
        node.setTargetPlayArea(job.playArea);
        // The option jobs write to the game option of this name. Cases that look a target up by
        // option give the name as their node value instead.
        node.setStringValue("mark");
        ValueData result = booleanValue(false);
        EXPECT_EQ(node.evaluate(result, &environment), job.succeeds);
        // Clearing, key 56, is checked by its return value and the emptied slot only; its result
        // is left out here.
        if (job.key != 56) {
            EXPECT_TRUE(result.equivalentTo(booleanValue(job.succeeds)));
        }
        // Checked for failing jobs too, since an evaluation that gives up halfway must still
        // restore the depth.
        EXPECT_EQ(environment.getDepth(), 0);
        if (job.succeeds) {
            EXPECT_TRUE(job.holds(environment));
        }
    }
}

TEST_F(SetEnvironmentNodeTest, AnObjectIsStoredInTheSlotOfItsPlayArea)
{
    // A play area of no slot stores nothing and says so.
    using Slot = std::function<PlayElement*(EvaluationEnvironment&)>;
    // Each play area is paired with a function that reads its slot back. The draw deck has none,
    // so its reader gives null.
    const std::vector<std::pair<int32_t, Slot>> playAreaSlots = {
        {kTargetPlayArea, [](auto& e) { return e.getTarget(); }},
        {kTarget2PlayArea, [](auto& e) { return e.getTarget2(); }},
        {kThisPlayArea, [](auto& e) { return e.getOriginCard(); }},
        {kDynamicCardPlayArea, [](auto& e) { return e.getDynamicCard(); }},
        {kDynamicCard2PlayArea, [](auto& e) { return e.getDynamicCard2(); }},
        {kTarget3PlayArea, [](auto& e) { return e.getTarget3(); }},
        {kTarget4PlayArea, [](auto& e) { return e.getTarget4(); }},
        {kDrawDeckPlayArea, [](auto&) { return nullptr; }},
    };
    Card* holder = player(2)->getHolderCard();
    const std::unique_ptr<ValueData> cardRule = numberRule(mCards[0]->getElementID());
    const std::unique_ptr<ValueData> holderRule = numberRule(holder->getElementID());
    for (const auto& [playArea, slot] : playAreaSlots) {
        SCOPED_TRACE(playArea);
        const bool noSlot = playArea == kDrawDeckPlayArea;
        // Runs each play area twice, with an ordinary card and with player 2's holder card,
        // because only the second may change the selected player.
        for (const auto& [rule, stored] : {std::pair{cardRule.get(), mCards[0]}, std::pair{holderRule.get(), holder}}) {
            EvaluationEnvironment environment;
            environment.setGame(&mGame);
            SetEnvironmentNode node;
            node.setNodeValue(SetEnvironmentNode::kSetFromObjectKey, *rule);
            node.setTargetPlayArea(playArea);
            ValueData result;
            trace();
            // The evaluation succeeds even when the play area has no slot; then the trace line is
            // the one sign that nothing was stored.
            EXPECT_TRUE(node.evaluate(result, &environment));
            EXPECT_EQ(slot(environment), noSlot ? nullptr : stored);
            // A holder card makes its player the selected one.
            EXPECT_EQ(environment.getSelectedPlayer(), stored == holder ? player(2) : nullptr);
            // Read once into a variable, because reading empties the trace and two messages are
            // looked for.
            const std::string written = trace();
            // Comparing the two booleans checks both directions: the message has to appear for a
            // holder card and must not appear for another card.
            EXPECT_EQ(written.find("got PlayerCard, setting 2 on env.\n") != std::string::npos, stored == holder);
            EXPECT_EQ(written.find("    couldn't get play area to set 6\n") != std::string::npos, noSlot);
        }
    }
}

TEST_F(SetEnvironmentNodeTest, ClearingKeepsAResultOfAnotherType)
{
    SetEnvironmentNode node;
    node.setNodeValue(SetEnvironmentNode::kClearTargetKey, integerValue(0));
    node.setTargetPlayArea(kDynamicCardPlayArea);
    mEnvironment.setDynamicCard(mCards[0]);
    mEnvironment.setTarget2(mCards[1]);
    // An integer result shows whether clearing overwrites what the caller passed in; 8 has to
    // survive.
    ValueData result = integerValue(8);
    EXPECT_TRUE(node.evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(integerValue(8)));
    EXPECT_EQ(mEnvironment.getDynamicCard(), nullptr);
    // Evaluation clears the slot named by the play area and leaves the others alone.
    EXPECT_EQ(mEnvironment.getTarget2(), mCards[1]);

    // Asked for targets, the same node clears target 2.
    mEnvironment.setDynamicCard(mCards[0]);
    // The node still names the dynamic card's play area, yet on this path the dynamic card stays
    // set. The offered list is returned unchanged.
    CardList targets = {mCards[2]};
    EXPECT_TRUE(node.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, CardList{mCards[2]});
    EXPECT_EQ(mEnvironment.getDynamicCard(), mCards[0]);
    EXPECT_EQ(mEnvironment.getTarget2(), nullptr);
}

TEST_F(SetEnvironmentNodeTest, TheTargetQueryAnswersWithTheTargetSet)
{
    offerCards(2);
    // The offered card is not among the two candidates, so an expected list shows whether it is
    // the offered one given back or the target just built.
    const CardList offered = {mCards[3]};
    // A build that finds no card fails; the custom card list still gives the
    // offered list back, the two targets leave it empty. A built target 2
    // becomes the target-2 card list and gives the offered list back.
    struct QueryCase
    {
        int32_t playArea;
        // Tells the environment that target 2 is still needed. It changes the trace when target 2
        // is built, but not the list that is returned.
        bool target2Missing;
        bool built;
        CardList expected;
        bool tracesLeaving;
    };
    // With the default choice of 0 a successful build takes the first card. For the target slot
    // that card replaces the offered list; for target 2 and the custom list the offered list comes
    // back.
    const std::vector<QueryCase> cases = {
        {kTargetPlayArea, false, true, {mCards[0]}, false},
        {kTarget2PlayArea, false, true, offered, false},
        {kTarget2PlayArea, true, true, offered, true},
        {56, false, true, offered, false},
        {kTargetPlayArea, false, false, {}, false},
        {kTarget2PlayArea, true, false, {}, false},
        {56, false, false, offered, false},
    };
    for (const QueryCase& query : cases) {
        SCOPED_TRACE(testing::Message() << query.playArea << (query.built ? " built" : " not built")
                                        << (query.target2Missing ? " target 2 missing" : ""));
        // The environment is shared by the cases, so the flag and the target 2 list are set anew;
        // otherwise a card from an earlier build would pass for one of this case.
        mEnvironment.setTarget2Missing(query.target2Missing);
        mEnvironment.setTarget2CardList({});
        auto node = builder(query.playArea, query.built ? *mAllCandidates : *mNoCandidates);
        // A copy, because the query changes the list it is given.
        CardList targets = offered;
        trace();
        EXPECT_EQ(node->getValidTargets(targets, &mEnvironment), query.built);
        EXPECT_EQ(targets, query.expected);
        EXPECT_EQ(mEnvironment.getDepth(), 0);
        const bool builtTarget2 = query.built && query.playArea == kTarget2PlayArea;
        EXPECT_EQ(mEnvironment.getTarget2CardList(), builtTarget2 ? CardList{mCards[0]} : CardList{});
        EXPECT_EQ(trace().find("needtarget2 and in a settarget2 node, so leaving the valid targets as only what was "
                               "set.\n") != std::string::npos,
                  query.tracesLeaving);
    }

    // A failed test empties the list; a number job gives it back.
    SetEnvironmentNode test;
    // No custom command is set in this environment, so the test fails and takes the offered cards
    // with it.
    test.setNodeValue(SetEnvironmentNode::kCustomCommandsKey, integerValue(0));
    CardList targets = offered;
    EXPECT_FALSE(test.getValidTargets(targets, &mEnvironment));
    EXPECT_TRUE(targets.empty());
    SetEnvironmentNode number;
    number.setNodeValue(SetEnvironmentNode::kSetCustomNumberKey, integerValue(2));
    targets = offered;
    EXPECT_TRUE(number.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, offered);
    EXPECT_EQ(mEnvironment.getCustomNumber(), 2);
}

TEST_F(SetEnvironmentNodeTest, AsATargetFilterAJobKeepsOrEmptiesTheOfferedList)
{
    struct FilterCase
    {
        const char* name;
        int32_t key;
        ValueData value;
        std::function<void(EvaluationEnvironment&)> setUp;
        bool succeeds;
        // Separate from succeeds, because the list does not follow the return value.
        bool keepsList;
    };
    const auto none = [](EvaluationEnvironment&) {};
    // Two rows show the difference: a target already gotten fails but keeps the list, and a text
    // for the alternate duration succeeds but empties it. A text for custom number 2 both fails
    // and empties it.
    const std::vector<FilterCase> cases = {
        {"IgnorePlayer", SetEnvironmentNode::kSetIgnorePlayerKey, booleanValue(true), none, true, true},
        {"TargetGotten", SetEnvironmentNode::kSetTargetGottenKey, {}, none, true, true},
        {"TargetGottenOnce", SetEnvironmentNode::kSetTargetGottenKey, {}, [](auto& e) { e.setTargetGotten(true); },
         false, true},
        {"WillExpire", SetEnvironmentNode::kSetWillExpireKey, booleanValue(true), none, true, true},
        {"CustomNumber2NeedsAnInteger", SetEnvironmentNode::kSetCustomNumber2Key, stringValue("2"), none, false,
         false},
        {"AlternateDurationNeedsAnInteger", SetEnvironmentNode::kSetAlternateDurationKey, stringValue("2"), none,
         true, false},
        {"AlternateDuration", SetEnvironmentNode::kSetAlternateDurationKey, integerValue(2), none, true, true},
        {"DoingPreventBy", SetEnvironmentNode::kCheckDoingPreventByKey, {}, [](auto& e) { e.setDoingPreventBy(true); },
         true, true},
    };
    const CardList offered = {mCards[0], mCards[1]};
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment per case, or the target-gotten flag set by one row would make another
        // fail.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        c.setUp(environment);
        SetEnvironmentNode node;
        node.setNodeValue(c.key, c.value);
        CardList targets = offered;
        EXPECT_EQ(node.getValidTargets(targets, &environment), c.succeeds);
        EXPECT_EQ(targets, c.keepsList ? offered : CardList{});
        EXPECT_EQ(environment.getDepth(), 0);
    }
}

TEST_F(SetEnvironmentNodeTest, AnOlderArchiveEndsBeforeTheTargetChoice)
{
    const std::vector<uint8_t> newer = {0x2A, 0x04, 0x02, 0x2A, 0x04, 0x02, 0x00, 0x01, 0x02, 0x61, 0x62, 0x00, 0x02};
    SetEnvironmentNode node;
    node.setTargetPlayArea(1);
    node.setStringValue("ab");
    node.setTargetChoice(2);
    EXPECT_EQ(archiveBytes(node), newer);

    // Ends one byte earlier than the newer form and has 0x01 where that has 0x02 in its third and
    // sixth bytes. Such data must stay readable.
    const std::vector<uint8_t> older = {0x2A, 0x04, 0x01, 0x2A, 0x04, 0x01, 0x00, 0x01, 0x02, 0x61, 0x62, 0x00};
    // The newer form gives back the stored choice 2; the older one has none, and the choice reads
    // as 0.
    for (const auto& [bytes, choice] : {std::pair{newer, 2u}, std::pair{older, 0u}}) {
        BinaryStream stream;
        load(stream, bytes);
        std::unique_ptr<ExpressionTreeNode> read;
        ASSERT_TRUE(readComponent(stream, read));
        // The reader creates the node from the stream and hands it over as the base type, so the
        // cast also checks that the right type was created.
        auto* readNode = dynamic_cast<SetEnvironmentNode*>(read.get());
        ASSERT_NE(readNode, nullptr);
        EXPECT_EQ(readNode->getTargetPlayArea(), 1);
        EXPECT_EQ(readNode->getStringValue(), "ab");
        EXPECT_EQ(readNode->getTargetChoice(), choice);
        // Holds for both forms: the older one must not make the reader look for a choice that is
        // not there, and the newer one must not leave it behind.
        EXPECT_FALSE(stream.hasMoreData());
    }
}
