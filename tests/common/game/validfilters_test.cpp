/*
 * Tests two kinds of filter that put a question to a rule: action filters, which block an action,
 * and modifier filters, which let an attribute modifier through. The rules are RuleTestNode
 * objects with a fixed answer; they note what the environment held in static fields, which some
 * tests read afterwards. A rule that succeeds with false frees an action but still refuses a
 * modifier. The archive tests write a filter to bytes, load these into a second filter of the same
 * game, and compare fields, bytes or behaviour.
 */
#include "rulescardfixture.h"

#include "common/all/binarystream.h"
#include "common/game/validactionfilter.h"
#include "common/game/validattrmodfilter.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class ValidFilterTest : public RulesCardTest
{
protected:
    // A node that answers the value, kept by the test.
    RuleTestNode* answering(const ValueData& answer, bool fails = false)
    {
        auto node = std::make_unique<RuleTestNode>();
        node->setNodeValue(RuleTestNode::kResultKey, answer);
        if (fails)
            node->setNodeValue(RuleTestNode::kFailsKey, answer);
        mNodes.push_back(std::move(node));
        // Taken from the vector because node is empty after the move. The pointer stays good as
        // mNodes grows, since only the owning pointers move, not the nodes.
        return mNodes.back().get();
    }

    // setup() leaves the filter enabled, so tests can evaluate it straight away; a test that skips
    // setup() has to call enable() itself.
    ValidActionFilter* addActionFilter(ExpressionTreeNode* tree, Card* origin)
    {
        auto* filter = new ValidActionFilter;
        filter->addToGame(&mGame);
        filter->setup(tree, origin);
        return filter;
    }

    std::vector<std::unique_ptr<RuleTestNode>> mNodes;
};

// A filter that writes the header of an older format.
class OlderActionFilter : public ValidActionFilter
{
public:
    explicit OlderActionFilter(int32_t version) : mVersion(version) {}
    // Changes only the version number. The fields are still written in the current layout, so a
    // test has to cut off what the older format lacks.
    int32_t getVersion() const override { return mVersion; }

private:
    int32_t mVersion;
};

} // namespace

TEST_F(ValidFilterTest, AnActionIsBlockedUnlessTheRuleFailsOrAnswersFalse)
{
    Card* origin = addCardInPlay();
    // Only a boolean false counts as a no: the integer 0 still blocks. Failure outweighs the
    // answer, so the last row answers 1 and blocks nothing.
    const struct {
        ValueData answer;
        bool fails;
        bool blocks;
    } cases[] = {
        {integerValue(0), false, true},
        {booleanValue(true), false, true},
        {booleanValue(false), false, false},
        {integerValue(1), true, false},
    };
    for (const auto& ruleCase : cases) {
        ValidActionFilter* filter = addActionFilter(answering(ruleCase.answer, ruleCase.fails), origin);
        EXPECT_EQ(filter->evaluateFilter(&mEnvironment, 0, 0), ruleCase.blocks) << ruleCase.answer.toString();
        filter->disable();
        EXPECT_FALSE(filter->evaluateFilter(&mEnvironment, 0, 0));
    }
    EXPECT_HV_ASSERT(ValidActionFilter().setup(nullptr, origin), "expressionTree");
}

TEST_F(ValidFilterTest, TheRuleSeesTheOriginCardAsDynamicCardForTheTimeOfTheTest)
{
    Card* origin = addCardInPlay();
    Card* dynamic = addCardInPlay();
    // A card other than the origin, so that the check after the call can tell a restored dynamic
    // card from one left on the origin.
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setCurrentAction(addAction(9501, 5, 27));
    ValidActionFilter* filter = addActionFilter(answering(integerValue(1)), origin);
    EXPECT_TRUE(filter->evaluateFilter(&mEnvironment, 0, 0));
    EXPECT_EQ(RuleTestNode::sSeenDynamicCard, origin);
    EXPECT_EQ(mEnvironment.getDynamicCard(), dynamic);
    EXPECT_EQ(mEnvironment.getOriginCard(), mSource);
    EXPECT_EQ(mEnvironment.getCurrentAction()->getActionID(), 9501);
}

TEST_F(ValidFilterTest, AFilterWorksOnlyWhileItsOriginIsInPlayUnlessForced)
{
    Card* origin = addCardInPlay();
    ValidActionFilter* filter = addActionFilter(answering(integerValue(1)), origin);
    // Out of play, the filter returns false and logs why, though its rule would block. With the
    // activity check off, the same filter and card block again.
    origin->setInPlay(false);
    mGame.generalLog(true);
    EXPECT_FALSE(filter->evaluateFilter(&mEnvironment, 0, 0));
    EXPECT_EQ(mGame.generalLog(), "Originating Card is not active.\n");
    filter->setCheckActive(false);
    EXPECT_TRUE(filter->evaluateFilter(&mEnvironment, 0, 0));
}

TEST_F(ValidFilterTest, AnActionFilterArchiveReadsBackWithItsTree)
{
    Card* origin = addCardInPlay();
    auto* tree = answering(integerValue(2));
    ValidActionFilter* written = addActionFilter(tree, origin);
    written->setCheckActive(false);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    BinaryStream elementPart;
    // The qualified call skips the virtual override and writes just the PlayElement fields; their
    // length tells where the filter's own fields begin.
    written->PlayElement::convertComponentToData(elementPart);
    // The tree's class id 19991, its archive, then enabled, the origin card
    // and check-active.
    const std::vector<uint8_t> treeBytes = archiveBytes(*tree);
    std::vector<uint8_t> ownFields = {0x47, 0xE1, 0x04};
    ownFields.insert(ownFields.end(), treeBytes.begin(), treeBytes.end());
    ownFields.insert(ownFields.end(), {0x01, 0x46, 0x6A, 0x18, 0x00});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 3 + elementPart.getLength(), bytes.end()), ownFields);

    ValidActionFilter read;
    read.setGame(&mGame);
    read.setElementID(written->getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(archiveBytes(read), bytes);
    // Blocking with the origin out of play shows two things at once: the tree works after loading,
    // and check-active came back as false.
    origin->setInPlay(false);
    EXPECT_TRUE(read.evaluateFilter(&mEnvironment, 0, 0));
}

// A damaged save can hold an enabled filter without its rule (class id 0):
// it restores, and asking it must block nothing instead of following the
// missing rule.
TEST_F(ValidFilterTest, ARestoredFilterWithoutItsRuleBlocksNothing)
{
    ValidActionFilter written;
    written.addToGame(&mGame);
    // Without setup() there is no tree and no origin, so the filter is switched on by hand. If it
    // stayed disabled, the final check would pass for that reason alone.
    written.enable();
    const std::vector<uint8_t> bytes = archiveBytes(written);
    ValidActionFilter read;
    read.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    ASSERT_TRUE(read.isEnabled());
    ASSERT_EQ(read.getExpressionTree(), nullptr);
    EXPECT_FALSE(read.evaluateFilter(&mEnvironment, 0, 0));
}

TEST_F(ValidFilterTest, AFirstFormatActionFilterHasNoOriginAndChecksActivity)
{
    OlderActionFilter written(1);
    written.addToGame(&mGame);
    written.setup(answering(integerValue(2)), addCardInPlay());
    written.setCheckActive(false);
    // The four bytes cut off below are the origin card's three and the single one of check-active.
    std::vector<uint8_t> bytes = archiveBytes(written);
    // The first format ends with the enabled flag.
    bytes.resize(bytes.size() - 4);
    ValidActionFilter read;
    read.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(stream.remaining(), 0);
    const std::vector<uint8_t> rewritten = archiveBytes(read);
    // read writes the current format: no origin, then check-active on. The second is the default
    // for old data, since written had it switched off.
    EXPECT_EQ(std::vector<uint8_t>(rewritten.end() - 2, rewritten.end()), (std::vector<uint8_t>{0x00, 0x01}));

    BinaryStream truncated;
    // One byte less removes the enabled flag itself, and the load has to report failure.
    load(truncated, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    ValidActionFilter broken;
    broken.setGame(&mGame);
    EXPECT_FALSE(broken.reconstructComponentFromData(truncated));
}

TEST_F(ValidFilterTest, AModifierFilterLetsAModifierThroughOnlyWhenItsRuleFails)
{
    Card* target = addCardInPlay();
    Card* parent = addCardInPlay();
    Card* dynamic = addCardInPlay();
    AttributeModifier* modifier = newModifier(kStrengthKey, integerValue(2), kStaticAttributeModifierType, mSource);
    // A rule that succeeds refuses the modifier even when it answers false. Failing is needed but
    // not enough: the third row fails too, yet is refused because the node stored true in the
    // result before failing.
    const struct {
        ValueData answer;
        bool fails;
        bool accepts;
    } cases[] = {
        {booleanValue(false), false, false},
        {integerValue(3), false, false},
        {booleanValue(true), true, false},
        {booleanValue(false), true, true},
        {integerValue(1), true, true},
    };
    for (const auto& ruleCase : cases) {
        ValidAttrModFilter filter;
        filter.setGame(&mGame);
        filter.setKey(kStrengthKey);
        const auto rule = RuleTestNode::answering(ruleCase.answer, ruleCase.fails);
        filter.setFilterExpression(rule.get());
        filter.setParentCard(parent);
        filter.setDynamicCard(dynamic);
        EXPECT_EQ(filter.accepts(modifier, target, &mEnvironment), ruleCase.accepts)
            << ruleCase.answer.toString() << (ruleCase.fails ? " failing" : "");
        // mEnvironment has mSource as its origin, so seeing parent here shows that the filter puts
        // in its own cards for the evaluation.
        EXPECT_EQ(RuleTestNode::sSeenTarget, target);
        EXPECT_EQ(RuleTestNode::sSeenOrigin, parent);
        EXPECT_EQ(RuleTestNode::sSeenDynamicCard, dynamic);

        // Modifiers of other keys and filters of suppressed game text judge
        // nothing.
        filter.setKey(kStrengthKey + 1);
        // For the first three rows, refused a moment ago, the switch to true shows that the rule
        // is passed over.
        EXPECT_TRUE(filter.accepts(modifier, target, &mEnvironment));
        filter.setKey(kStrengthKey);
        mGame.suppressGameText(parent);
        EXPECT_TRUE(filter.accepts(modifier, target, &mEnvironment));
        mGame.unsuppressGameText(parent);
    }
    ValidAttrModFilter filter;
    const ValueData number = integerValue(1);
    EXPECT_HV_ASSERT(filter.setFilterExpression(&number), "valueData->isExpressionTreeValue()");
    // newModifier() allocates it and no card takes it here, so the test frees it.
    delete modifier;
}

TEST_F(ValidFilterTest, AModifierFilterArchiveNamesItsCards)
{
    Card* parent = addCardInPlay();
    const auto rule = RuleTestNode::answering(integerValue(1));
    auto* written = new ValidAttrModFilter;
    written->addToGame(&mGame);
    written->setKey(kStrengthKey);
    written->setFilterExpression(rule.get());
    written->setParentCard(parent);
    const std::vector<uint8_t> bytes = archiveBytes(*written);
    // The key 40, the expression, the parent card and no dynamic card.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0x46, 0x6A, 0x18, 0x00}));

    ValidAttrModFilter read;
    read.setGame(&mGame);
    read.setElementID(written->getElementID());
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_EQ(read.getKey(), kStrengthKey);
    EXPECT_EQ(read.getParentCard(), parent);
    EXPECT_EQ(read.getDynamicCard(), nullptr);
    EXPECT_TRUE(read.getFilterExpression().isExpressionTreeValue());

    // A stored card id must name a card of the game.
    delete parent;
    // The same bytes loaded above; with parent deleted, the stored id finds no card and the load
    // fails. The deletion comes after the checks that still compare with parent.
    ValidAttrModFilter orphan;
    orphan.setGame(&mGame);
    BinaryStream again;
    load(again, bytes);
    EXPECT_FALSE(orphan.reconstructComponentFromData(again));
}
