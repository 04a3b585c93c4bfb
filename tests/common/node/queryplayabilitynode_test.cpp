/*
 * Tests a node that asks whether one card can be played onto another. In evaluate it takes the two
 * cards from two piles and checks the first card's default action in a child environment; as a
 * target filter it forms pairs of a possession and a companion and narrows the list to one side of
 * them. The card and the precondition node defined below answer with what a test has set and
 * record the flags they were called with, which shows the child environment from the inside. The
 * last test fixes the archive layout of versions 1 and 2.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/game/cardfixture.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/message.h"
#include "common/node/eplayarea.h"
#include "common/node/queryplayabilitynode.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A card whose default play action plays only onto the card it is told,
// whose drag names the drop targets it is given, and whose hinting adds its
// companions to the target-2 list. It notes the environment of its checks.
class PairingTestCard : public Card
{
public:
    Action* getDefaultAction() override { return mAction; }

    // Accepts only if the flag is true and the target card is mPlaysOnto, so the node has to offer
    // the second card as the target of the child and not as its target 2. The notes are taken
    // before the answer, and each call overwrites those of the call before.
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        mCheckedAction = action;
        mCheckedOrigin = environment->getOriginCard();
        mCheckedWithoutTarget2 = environment->getTarget2() == nullptr;
        mCheckedTestingPreconditions = environment->getTestingPreconditions();
        mCheckedWithEnterState = environment->getWithEnterState();
        mCheckedIgnorePhase = environment->getIgnorePhase();
        return flag && environment->getTargetCard() == mPlaysOnto;
    }

    // Player and environment are ignored; an empty drop list answers false, as for a card that can
    // be dropped nowhere.
    bool getValidTargetsFroDragWithEnv(IntegerList& elementIDs, Player* player,
                                       EvaluationEnvironment* environment) override
    {
        elementIDs = mDropTargets;
        return !elementIDs.empty();
    }

    // The hints travel through the target-2 list of the environment, and the targets argument
    // stays as it is. mHintedFlags needs all four conditions at once: the first target not
    // missing, the second missing, preconditions being tested and the phase ignored.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        mHintedFlags = !environment->getTargetMissing() && environment->getTarget2Missing()
                       && environment->getTestingPreconditions() && environment->getIgnorePhase();
        environment->setTarget2CardList(mHinted);
        return true;
    }

    Action* mAction = nullptr;
    Card* mPlaysOnto = nullptr;
    IntegerList mDropTargets;
    CardList mHinted;
    Action* mCheckedAction = nullptr;
    Card* mCheckedOrigin = nullptr;
    // These flags start at the opposite of what the tests expect, so a check that never ran cannot
    // pass: the enter state starts true and must turn false, the others start false and must turn
    // true.
    bool mCheckedWithoutTarget2 = false;
    bool mCheckedTestingPreconditions = false;
    bool mCheckedWithEnterState = true;
    bool mCheckedIgnorePhase = false;
    bool mHintedFlags = false;
};

// A precondition tree that hints its companions into the target-2 list and
// notes whether it was asked as a hinting child is.
class HintingPreconditionNode : public ExpressionTreeNode
{
public:
    // The class is registered with the factory under this ID, so no other registered class may use
    // it.
    static constexpr int32_t kClassID = 19992;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "HintingPreconditionNode"; }

    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        mHintedFlags = !environment->getTargetMissing() && environment->getTarget2Missing()
                       && environment->getTestingPreconditions() && environment->getIgnorePhase();
        environment->setTarget2CardList(mHinted);
        return true;
    }

    CardList mHinted;
    bool mHintedFlags = false;
};

class QueryPlayabilityNodeTest : public CardTest
{
protected:
    static constexpr int32_t kPlayActionID = 4101;

    void SetUp() override
    {
        // Runs first because the lines below need the game and the player.
        CardTest::SetUp();
        mAction = addAction(kPlayActionID, 0, 0);
        mDefinitionID = addDefinition(1, "Possession")->getArchetypeID();
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(mPlayer);
        // Drops what the setup has logged; passing true empties the log as it is read.
        mGame.generalLog(true);
    }

    // A card of the player in hand; with a definition unless told.
    PairingTestCard* addPairingCard(bool defined = true)
    {
        auto* card = new PairingTestCard;
        // The card joins the game before it is moved into the hand and before idsOf can ask for
        // its element ID.
        card->addCardToGameForPlayer(&mGame, 1);
        if (defined)
            card->setArchetypeID(mDefinitionID);
        // The pairing cards share one action, so a check is told apart by the card that recorded
        // it, not by the action.
        card->mAction = mAction;
        card->moveTo(mPlayer->getPlayArea()->getHand(), kPlayAreaContainmentType);
        return card;
    }

    // Keeps order and duplicates, which the pairing test depends on.
    static IntegerList idsOf(const std::vector<Card*>& cards)
    {
        IntegerList ids;
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
        return ids;
    }

    std::string trace() { return mGame.generalLog(true); }

    Action* mAction = nullptr;
    int32_t mDefinitionID = 0;
    EvaluationEnvironment mEnvironment;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST_F(QueryPlayabilityNodeTest, EvaluationAsksWhetherTheFirstCardPlaysOntoTheSecond)
{
    PairingTestCard* first = addPairingCard();
    PairingTestCard* second = addPairingCard();
    struct Case {
        const char* name;
        int32_t pile;
        Card* playsOnto;
        bool withPlayer;
        bool succeeds;
        const char* line;
    };
    // In the second row the first card accepts only itself, so the offer of second is refused. The
    // third row finds the same first card through the origin card instead of the target. The last
    // row has no acting player and names no line of its own, just the closing false.
    const std::vector<Case> cases = {
        {"PlaysOntoTheSecond", kTargetPlayArea, second, true, true, "QPNe target1 can be played on target2"},
        {"RefusesTheSecond", kTargetPlayArea, first, true, false, "QPNe target1 is not a valid target for target2"},
        {"FirstFromAPlayArea", kThisPlayArea, second, true, true, "QPNe target1 can be played on target2"},
        {"WithoutAnActingPlayerNobodyPlays", kTargetPlayArea, second, false, false, ") => false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(c.withPlayer ? mPlayer : nullptr);
        environment.setOriginCard(first);
        environment.setTarget(first);
        environment.setTarget2(second);
        environment.setWithEnterState(true);
        // Set anew for each case because the same first card serves the whole table.
        first->mPlaysOnto = c.playsOnto;
        QueryPlayabilityNode node;
        node.setPile(c.pile);
        node.setPile2(kTarget2PlayArea);
        ValueData result(stringValue("untouched"));
        trace();
        EXPECT_EQ(node.evaluate(result, &environment), c.succeeds);
        // Success writes true; a refusal leaves the text in place.
        EXPECT_TRUE(result.equivalentTo(c.succeeds ? booleanValue(true) : stringValue("untouched")));
        const std::string written = trace();
        EXPECT_TRUE(contains(written, c.line)) << written;
        EXPECT_TRUE(contains(written, c.succeeds ? ") => true\n" : ") => false\n")) << written;
    }
    // A first target still to be chosen is asked for with the node's prompt
    // when it has a text, and plainly otherwise.
    constexpr int32_t kPromptID = 7;
    MessageDB::instance().setCachedText(kPromptID, "Choose the possession.");
    for (const int32_t promptID : {kPromptID, 0}) {
        SCOPED_TRACE(promptID);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(mPlayer);
        environment.setWithEnterState(true);
        QueryPlayabilityNode node;
        node.setPile(kTargetPlayArea);
        node.setPile2(kTarget2PlayArea);
        node.setTarget1Text(promptID);
        // The game outlives one pass of the loop, so -1 is put back to show whether this pass sets
        // a prompt: with 7 the value becomes 7, with 0 it stays at -1.
        mGame.mPromptText = -1;
        ValueData result;
        EXPECT_FALSE(node.evaluate(result, &environment));
        EXPECT_EQ(mGame.mPromptText, promptID == 0 ? -1 : kPromptID);
        // The false above does not stand for a refusal; this flag tells the caller that the choice
        // of a target is still open.
        EXPECT_TRUE(environment.getTargetRequested());
    }
    // The check ran in a child that only tests preconditions.
    EXPECT_EQ(first->mCheckedAction, mAction);
    EXPECT_EQ(first->mCheckedOrigin, first);
    // The outer environment had second as target 2. The child has none, because second has become
    // its target.
    EXPECT_TRUE(first->mCheckedWithoutTarget2);
    EXPECT_TRUE(first->mCheckedTestingPreconditions);
    // The outer environment had this set to true, so the node has to reset it for the child.
    EXPECT_FALSE(first->mCheckedWithEnterState);
    EXPECT_TRUE(first->mCheckedIgnorePhase);
}

TEST_F(QueryPlayabilityNodeTest, AMissingFirstCardFailsBeforeTheSecondIsAsked)
{
    PairingTestCard* card = addPairingCard();
    struct Case {
        const char* name;
        PlayElement* target;
        const char* line;
    };
    // The hand is a play element but not a card, so it passes the test for a missing target and
    // fails at the next one with a line of its own. The origin card is set in both rows and must
    // not step in for the target.
    const std::vector<Case> cases = {
        {"NoTarget", nullptr, "No valid target?"},
        {"NotACard", mPlayer->getPlayArea()->getHand(), "not a card in  QueryContainerNode::evaluate()(kTarget1)?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(mPlayer);
        environment.setOriginCard(card);
        environment.setTarget(c.target);
        // With the state's selection as the source, nothing is selected.
        environment.setWithEnterState(true);
        QueryPlayabilityNode node;
        node.setPile(kTargetPlayArea);
        node.setPile2(kTarget2PlayArea);
        ValueData result;
        trace();
        EXPECT_FALSE(node.evaluate(result, &environment));
        const std::string written = trace();
        EXPECT_TRUE(contains(written, c.line)) << written;
        // This fragment belongs to the lookup of the second pile; its absence shows that evaluate
        // stopped after the first.
        EXPECT_FALSE(contains(written, "pile: target 2")) << written;
    }
}

TEST_F(QueryPlayabilityNodeTest, TheTargetFilterNarrowsToOneSideOfThePairs)
{
    PairingTestCard* possession = addPairingCard();
    PairingTestCard* other = addPairingCard();
    PairingTestCard* undefined = addPairingCard(false);
    PairingTestCard* companion = addPairingCard();
    PairingTestCard* companion2 = addPairingCard();
    // Duplicates occur in both ways: companion is listed twice by this card and again by the two
    // cards below.
    possession->mDropTargets = idsOf({companion, companion2, companion});
    other->mDropTargets = idsOf({companion});
    undefined->mDropTargets = idsOf({companion});
    // companion is left out, which shows later that the filter can bring in cards the list never
    // held. companion2 has no drop targets and so cannot be the first half of a pair.
    const CardList total = {possession, other, undefined, companion2};

    struct Case {
        const char* name;
        Card* target;
        bool target2Missing;
        CardList companions;
        CardList expected;
        CardList expectedCompanions;
    };
    // In row 1 both possession and other can be dropped on companion; undefined could be too but
    // has no definition and falls out. Row 3 returns the other side of the pairs: the list becomes
    // the companions, in the order of possession's drop targets and not in that of the
    // environment's list. Row 4 offers possession as the companion, and no card names it as a drop
    // target.
    const std::vector<Case> cases = {
        {"WithoutATargetThePossessionsStay", nullptr, false, {companion}, {possession, other}, {companion}},
        {"ATargetWithoutKey6StaysAlone", possession, false, {companion, companion2}, {possession},
         {companion, companion2}},
        {"ATargetWithKey6GivesItsCompanions", possession, true, {companion2, companion}, {companion, companion2},
         {companion, companion2}},
        {"NoPairFails", nullptr, false, {possession}, {}, {}},
        {"NoCompanionFails", nullptr, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(mPlayer);
        environment.setTarget(c.target);
        environment.setTarget2Missing(c.target2Missing);
        environment.setTestingPreconditions(true);
        environment.setTarget2CardList(c.companions);
        // Filled beforehand so that a search without pairs has something to forget.
        environment.setTarget1CardList({other});
        CardList targets = total;
        QueryPlayabilityNode node;
        trace();
        // The call succeeds exactly when a target is left in the list.
        EXPECT_EQ(node.getValidTargets(targets, &environment), !c.expected.empty());
        EXPECT_EQ(targets, c.expected);
        EXPECT_EQ(environment.getTarget2CardList(), c.expectedCompanions);
        // A search without pairs also forgets the target-1 candidates.
        if (c.expected.empty() && !c.companions.empty()) {
            EXPECT_TRUE(environment.getTarget1CardList().empty());
        }
        // Each companion is added once, however often it is found.
        const std::string written = trace();
        // Row 1 finds companion through two cards, and row 3 finds it twice through one card; the
        // trace must report it as new once in each row.
        size_t added = 0;
        for (size_t at = written.find("QPN Companion is not a dupe"); at != std::string::npos;
             at = written.find("QPN Companion is not a dupe", at + 1))
            ++added;
        EXPECT_EQ(added, c.expectedCompanions.size());
    }
}

TEST_F(QueryPlayabilityNodeTest, CompanionsComeFromTheSecondTargetOrTheOriginsHints)
{
    PairingTestCard* possession = addPairingCard();
    PairingTestCard* companion = addPairingCard();
    possession->mDropTargets = idsOf({companion});

    // A second target alone is the companion.
    EvaluationEnvironment environment;
    environment.setGame(&mGame);
    environment.setPlayer(mPlayer);
    environment.setTarget2(companion);
    CardList targets = {possession};
    QueryPlayabilityNode node;
    // No target-2 list and no origin card are set, so the companion can only come from the second
    // target.
    EXPECT_TRUE(node.getValidTargets(targets, &environment));
    EXPECT_EQ(targets, CardList{possession});

    // Otherwise the origin card hints them in a child that tests preconditions.
    EvaluationEnvironment hinting;
    hinting.setGame(&mGame);
    hinting.setPlayer(mPlayer);
    hinting.setOriginCard(possession);
    // The first target is missing for the caller, but mHintedFlags demands the opposite in the
    // child, so the node has to set the flags for the child itself.
    hinting.setTargetMissing(true);
    possession->mHinted = {companion};
    targets = {possession};
    trace();
    EXPECT_TRUE(node.getValidTargets(targets, &hinting));
    EXPECT_TRUE(possession->mHintedFlags);
    // The card wrote its hints into the child, so the node has to carry them over to the caller's
    // environment.
    EXPECT_EQ(hinting.getTarget2CardList(), CardList{companion});
    EXPECT_TRUE(contains(trace(), "QPN got new Target2 cardlist from hinting"));

    // A precondition tree of the environment hints them instead of the origin.
    ComponentFactory::registerPersistentClass<HintingPreconditionNode>();
    const auto tree = treeValueOf(HintingPreconditionNode());
    // Fetched from the value because the temporary passed in is gone after the line above; the
    // hints are set and the flag is read on the node that the environment asks.
    auto* hintingTree = dynamic_cast<HintingPreconditionNode*>(tree->getValueAsExpressionTree());
    ASSERT_NE(hintingTree, nullptr);
    PairingTestCard* treeCompanion = addPairingCard();
    hintingTree->mHinted = {treeCompanion};
    EvaluationEnvironment fromTree;
    fromTree.setGame(&mGame);
    fromTree.setPlayer(mPlayer);
    fromTree.setOriginCard(possession);
    fromTree.setTargetMissing(true);
    fromTree.setPreconditionValue(*tree);
    fromTree.setRevealedCards({treeCompanion});
    // The run with the origin card set this flag, so it is cleared to show whether the origin is
    // asked again.
    possession->mHintedFlags = false;
    // Only a card that names treeCompanion as a drop target can form a pair with it. mHinted still
    // holds companion, so a list from the origin would differ from the expected one.
    possession->mDropTargets = idsOf({treeCompanion});
    targets = {possession};
    trace();
    EXPECT_TRUE(node.getValidTargets(targets, &fromTree));
    EXPECT_TRUE(hintingTree->mHintedFlags);
    EXPECT_FALSE(possession->mHintedFlags);
    EXPECT_EQ(fromTree.getTarget2CardList(), CardList{treeCompanion});
    EXPECT_TRUE(contains(trace(), "checking preconditions from environment."));
}

TEST_F(QueryPlayabilityNodeTest, ArchivesCarryTheTextsAsMessagesFromVersion2)
{
    QueryPlayabilityNode node;
    node.setPile(kTargetPlayArea);
    // Play areas have a numbering of their own: the hand is 11 (0x0b) where the pile nodes use 12.
    node.setPile2(kHandPlayArea);
    node.setTarget1Text(7);
    Message text;
    text.setMessageID(7);
    // 53 in version 2 on each of three levels, empty maps, the piles, the
    // first text present and the second absent.
    std::vector<uint8_t> expected;
    // 53 is 3 * 16 + 5, hence 0x25 0x03; the third byte is the version, on which the reader
    // chooses the layout of the texts.
    for (int level = 0; level < 3; ++level)
        expected.insert(expected.end(), {0x25, 0x03, 0x02});
    expected.insert(expected.end(), {0x00, 0x00, 0x01, 0x0b, 0x00});
    // The message is archived whole inside the node, so its bytes are taken from a separate
    // Message with the same ID.
    const std::vector<uint8_t> message = archiveBytes(text);
    expected.insert(expected.end(), message.begin(), message.end());
    expected.push_back(0x01);
    EXPECT_EQ(archiveBytes(node), expected);

    BinaryStream stream;
    load(stream, expected);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto& readNode = dynamic_cast<QueryPlayabilityNode&>(*read);
    EXPECT_EQ(readNode.getPile2(), kHandPlayArea);
    ASSERT_NE(readNode.getTarget1Text(), nullptr);
    EXPECT_EQ(readNode.getTarget1Text()->getMessageID(), 7);
    EXPECT_EQ(readNode.getTarget2Text(), nullptr);

    // Version 1 kept plain texts, which are read and dropped.
    std::vector<uint8_t> version1;
    for (int level = 0; level < 3; ++level)
        version1.insert(version1.end(), {0x25, 0x03, 0x01});
    // Pile 2 and pile 11 are followed by the text "ab" behind its length of 2. The check of
    // hasMoreData makes sure that the old fields are consumed to the last byte although no text is
    // kept.
    version1.insert(version1.end(), {0x00, 0x00, 0x02, 0x0b, 0x02, 'a', 'b', 0x00, 0x00, 0x00});
    BinaryStream old;
    load(old, version1);
    QueryPlayabilityNode oldNode;
    // Set beforehand, so that a read which merely skipped the field would leave the old text
    // visible.
    oldNode.setTarget2Text(3);
    ASSERT_TRUE(oldNode.reconstructComponentFromData(old));
    EXPECT_FALSE(old.hasMoreData());
    EXPECT_EQ(oldNode.getPile(), kTarget2PlayArea);
    EXPECT_EQ(oldNode.getTarget1Text(), nullptr);
    EXPECT_EQ(oldNode.getTarget2Text(), nullptr);

    // A text that names a class which is no message fails the read.
    std::vector<uint8_t> wrongKind(expected.begin(), expected.begin() + 14);
    // A complete archive of a known class, so the failure comes from the kind of object and not
    // from missing bytes.
    const std::vector<uint8_t> notAMessage = archiveBytes(QueryPlayabilityNode());
    wrongKind.insert(wrongKind.end(), notAMessage.begin(), notAMessage.end());
    wrongKind.push_back(0x01);
    BinaryStream wrong;
    load(wrong, wrongKind);
    QueryPlayabilityNode wrongNode;
    EXPECT_FALSE(wrongNode.reconstructComponentFromData(wrong));
}
