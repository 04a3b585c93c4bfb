/*
 * Checks how a play node turns a play area into a command: which card it plays, which action it
 * settles on, and what it files in the environment. The fixture sets up a game with a card that
 * has two ordinary play actions and the skipped one. A test sets the environment's cards,
 * evaluates a node, takes the filed command out and reads its state and return values. Filed
 * commands are owned by whoever takes them; what stays in the environment is deleted at teardown.
 * The last test covers the stored forms of the node.
 */
#include "common/all/binarystream.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandobject_reveal.h"
#include "common/game/cardfixture.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/node/actionplaynode.h"
#include "common/node/eplayarea.h"
#include "common/node/valuenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A card that refuses the play actions it is told and notes which actions it
// was asked about, and whether each question was a precondition test of that
// action on this card with the phase ignored.
class EffectPlayCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        // The question is noted before the answer is worked out, so refused actions appear in the
        // list too, in the order they were asked.
        mAsked.push_back(action->getActionID());
        // The flag can go from true to false but not back, so one wrongly prepared question among
        // several is enough to fail the check. Origin card and current action must be switched to
        // the card and action under test, which is why the tests also check that they are put
        // back.
        mTestedProperly = mTestedProperly && environment->getTestingPreconditions() && !environment->getWithEnterState()
                          && environment->getPlayabilityCheck() && environment->getIgnorePhase()
                          && environment->getOriginCard() == this && environment->getCurrentAction() == action;
        return mRefused.count(action->getActionID()) == 0;
    }

    std::set<int32_t> mRefused;
    std::vector<int32_t> mAsked;
    // It is also true for a card that was not asked at all, so it means something only together
    // with the contents of mAsked.
    bool mTestedProperly = true;
};

class EffectPlayTest : public CardTest
{
protected:
    static constexpr int32_t kFirstActionID = 4901;
    static constexpr int32_t kSecondActionID = 4902;
    static constexpr int32_t kTextDisplayAction = 105;
    static constexpr const char* kSeveralActionsText =
        "This card has more than 1 valid action, right-click to select which action to take.";

    void SetUp() override
    {
        CardTest::SetUp();
        // This adds the seat for the other player, whom the test of the unknown card uses as
        // player 2.
        mGame.addPlayer(new Player);
        Archetype* definition = addDefinition(1, "Twin Strike");
        // The skipped action stands between the two others, so a node that stopped at it would
        // miss the second action.
        for (int32_t actionID : {kFirstActionID, Card::kSkippedPlayActionID, kSecondActionID})
            definition->getFormatSpecificData()->addPlayAction(addAction(actionID, 0, 0));
        // The ID has to be stored before addPlayCard runs, which gives it to the new card; without
        // it the card would not have these actions.
        mDefinitionID = definition->getArchetypeID();
        mCard = addPlayCard();
        mEnvironment.setGame(&mGame);
        mEnvironment.setPlayer(mPlayer);
        mEnvironment.setCurrentEvaluationState(kEvaluatingEffects);
        // Reading the log with true empties it, so that the tests do not find lines from the
        // setup.
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        // Commands that a test left filed, for example after a failed assertion, are deleted here,
        // before the base class takes its own part down.
        mEnvironment.deleteEffectCommandObjects();
        CardTest::TearDown();
    }

    EffectPlayCard* addPlayCard()
    {
        auto* card = new EffectPlayCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->setArchetypeID(mDefinitionID);
        return card;
    }

    bool evaluate(ActionPlayNode& node)
    {
        // Every play made through this helper is also checked for writing its outcome as a boolean
        // into the result, so the tests need to look at the returned value only.
        ValueData result;
        const bool outcome = node.evaluate(result, &mEnvironment);
        EXPECT_TRUE(result.isBooleanValue() && result.getValueAsBoolean() == outcome);
        return outcome;
    }

    // The one command the evaluation filed, taken from the environment.
    template <class CommandClass>
    std::unique_ptr<CommandClass> takeOnlyEffect()
    {
        CommandObjectList effects;
        mEnvironment.getEffectCommandObjects(effects);
        // The list held by the environment is cleared once the pointers are copied out. From here
        // on this function owns the commands, and without the clearing the teardown would delete
        // them a second time.
        mEnvironment.clearEffectCommandObjects();
        EXPECT_EQ(effects.size(), 1u);
        // Surplus commands have already failed the count check; they are deleted because the
        // function hands back the first one alone.
        for (size_t index = 1; index < effects.size(); ++index)
            delete effects[index];
        if (effects.empty())
            return nullptr;
        auto* command = dynamic_cast<CommandClass*>(effects.front());
        EXPECT_NE(command, nullptr);
        // A command of another class cannot be returned as CommandClass, so it is deleted here and
        // the caller gets null. Callers assert on that before they use it.
        if (!command)
            delete effects.front();
        return std::unique_ptr<CommandClass>(command);
    }

    // Counts without taking: the commands stay filed and remain the environment's to delete.
    size_t effectCount()
    {
        CommandObjectList effects;
        mEnvironment.getEffectCommandObjects(effects);
        return effects.size();
    }

    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        // Taking the display actions removes those of other types as well; they are dropped at the
        // end of the loop.
        for (const std::unique_ptr<DisplayAction>& action : takeDisplayActions()) {
            if (action->getType() == kTextDisplayAction)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        return texts;
    }

    int32_t mDefinitionID = 0;
    EffectPlayCard* mCard = nullptr;
    EvaluationEnvironment mEnvironment;
};

} // namespace

// The card's play actions but the skipped one are tested; two accepted
// actions and nothing that settles the choice leave it to the player.
TEST_F(EffectPlayTest, TheChosenActionAndWhatSettlesIt)
{
    struct Case {
        const char* name;
        bool playDefault;
        bool playNoEffect;
        bool refuseFirst;
        bool withTarget2;
        int32_t state;
        int32_t action;
        bool emittedEvent;
        bool asksTheCard;
    };
    // With two accepted actions and nothing to settle the choice, the last accepted one is filed,
    // with state 331 and a text for the player. In the other rows the state is 251 and no text is
    // sent. The default play, the no-effect play and a play onto target 2 take the first action
    // without asking the card. Refusing the first action leaves the second as the single valid
    // one, which the card must be asked to find out.
    const Case cases[] = {
        {"two valid actions", false, false, false, false, 331, kSecondActionID, false, true},
        {"the default play", true, false, false, false, 251, kFirstActionID, true, false},
        // The platform's card has no no-effect action: the default is played.
        {"the no-effect play", false, true, false, false, 251, kFirstActionID, true, false},
        {"one valid action", false, false, true, false, 251, kSecondActionID, false, true},
        {"onto target 2", false, false, false, true, 251, kFirstActionID, false, false},
    };
    Card* onto = addCard(0);
    Card* origin = addCard(0);
    // The current action is none of the card's own, so a play that failed to restore it would be
    // noticed.
    Action* current = addAction(4999, 0, 0);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The card is shared by the rows, so its notes and refusals are reset for each. The flag
        // mTestedProperly is not, and a wrong question in one row keeps failing in the later ones.
        mCard->mAsked.clear();
        mCard->mRefused.clear();
        if (row.refuseFirst)
            mCard->mRefused.insert(kFirstActionID);
        mEnvironment.setOriginCard(origin);
        // The card to play is the target while the origin is another card. The card's own check
        // wants itself as the origin, so the node has to swap the origin during the test and put
        // it back.
        mEnvironment.setTarget(mCard);
        mEnvironment.setTarget2(row.withTarget2 ? onto : nullptr);
        mEnvironment.setCurrentAction(current);
        ActionPlayNode node;
        node.setPlayAreaID(kTargetPlayArea);
        node.setPlayDefault(row.playDefault);
        node.setPlayNoEffect(row.playNoEffect);

        ASSERT_TRUE(evaluate(node));

        const std::unique_ptr<CommandObject_PlayCard> play = takeOnlyEffect<CommandObject_PlayCard>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->getStateToPush(), row.state);
        // Taking the map makes the test its owner; the command is not expected to free it
        // afterwards.
        const std::unique_ptr<ReturnValueMap> map(play->takeReturnValueMap());
        EXPECT_EQ(map->getIntegerValue(kCardPlayedReturn), mCard->getElementID());
        EXPECT_EQ(map->getIntegerValue(kActionReturn), row.action);
        EXPECT_EQ(map->getIntegerValue(kPlayerReturn), 1);
        // What is target 2 in the environment becomes target 1 of the play, and without a target 2
        // the key must be absent.
        EXPECT_EQ(map->hasIntegerKey(kTarget1Return), row.withTarget2);
        if (row.withTarget2) {
            EXPECT_EQ(map->getIntegerValue(kTarget1Return), onto->getElementID());
        }
        // A missing key and a stored false count as the same here; just the two rows that ask for
        // a default or no-effect play need a stored true.
        EXPECT_EQ(map->hasBooleanKey(kEmittedEventReturn) && map->getBooleanValue(kEmittedEventReturn),
                  row.emittedEvent);
        const std::vector<std::string> told = row.state == 331 ? std::vector<std::string>{kSeveralActionsText}
                                                                : std::vector<std::string>{};
        EXPECT_EQ(takeTexts(), told);
        // The skipped action is missing from the expected list, and the order is that in which the
        // definition holds the actions.
        const std::vector<int32_t> asked = row.asksTheCard ? std::vector<int32_t>{kFirstActionID, kSecondActionID}
                                                           : std::vector<int32_t>{};
        EXPECT_EQ(mCard->mAsked, asked);
        EXPECT_TRUE(mCard->mTestedProperly);
        // The environment is as it was.
        EXPECT_EQ(mEnvironment.getOriginCard(), origin);
        EXPECT_EQ(mEnvironment.getTarget(), mCard);
        EXPECT_EQ(mEnvironment.getTarget2(), row.withTarget2 ? onto : nullptr);
        EXPECT_EQ(mEnvironment.getCurrentAction(), current);
    }
}

// Target 2 is played with no target 2 during the play, the origin card onto
// target 2; both targets are back afterwards.
TEST_F(EffectPlayTest, PlayingTarget2OrTheOriginCardPlaysThatCard)
{
    EffectPlayCard* target2 = addPlayCard();
    EffectPlayCard* origin = addPlayCard();
    Card* target = addCard(0);
    // Refusing the second action leaves one valid action, so the choice is settled and the first
    // action is expected in both rows.
    for (EffectPlayCard* card : {target2, origin})
        card->mRefused.insert(kSecondActionID);
    // Drops what was logged while the cards were added, because the first row checks how the log
    // begins.
    mGame.generalLog(true);
    struct Case {
        int32_t playArea;
        const char* traceLine;
        Card* played;
        Card* playedOnto;
    };
    // When target 2 itself is played, it must not also become the card played onto, so the row
    // expects a cleared target. When the origin card is played, target 2 stays in place and
    // receives it.
    const Case cases[] = {
        {kTarget2PlayArea, "pile == Target2", target2, nullptr},
        {kThisPlayArea, "pile == This", origin, target2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.traceLine);
        mEnvironment.setOriginCard(origin);
        mEnvironment.setTarget(target);
        mEnvironment.setTarget2(target2);
        ActionPlayNode node;
        node.setPlayAreaID(row.playArea);

        ASSERT_TRUE(evaluate(node));

        const std::unique_ptr<CommandObject_PlayCard> play = takeOnlyEffect<CommandObject_PlayCard>();
        ASSERT_NE(play, nullptr);
        const std::unique_ptr<ReturnValueMap> map(play->takeReturnValueMap());
        EXPECT_EQ(map->getIntegerValue(kCardPlayedReturn), row.played->getElementID());
        EXPECT_EQ(map->getIntegerValue(kActionReturn), kFirstActionID);
        if (row.playedOnto) {
            EXPECT_EQ(map->getIntegerValue(kTarget1Return), row.playedOnto->getElementID());
        } else {
            EXPECT_TRUE(map->getBooleanValue(kClearTargetReturn));
        }
        EXPECT_EQ(mEnvironment.getTarget(), target);
        EXPECT_EQ(mEnvironment.getTarget2(), target2);
        EXPECT_EQ(mEnvironment.getOriginCard(), origin);
        const std::string lines = mGame.generalLog(true);
        // Searching backwards from position 0 can match at the start alone, so this tests that the
        // log begins with the container line.
        EXPECT_EQ(lines.rfind("  (Play action container\n", 0), 0u) << lines;
        EXPECT_NE(lines.find(row.traceLine), std::string::npos);
        EXPECT_TRUE(lines.ends_with("  ) => true\n")) << lines;
    }
}

TEST_F(EffectPlayTest, NothingToPlayIsFalseAndBuildsNothing)
{
    struct Case {
        int32_t playArea;
        const char* traceLine;
    };
    const Case cases[] = {
        {5, nullptr},
        {kTargetPlayArea, "Error! didn't have target in actionplaynode"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.playArea);
        // With no target set, the second row has nothing to play. The first row fails for its play
        // area and has no message of its own to look for.
        mEnvironment.setTarget(nullptr);
        ActionPlayNode node;
        node.setPlayAreaID(row.playArea);
        EXPECT_FALSE(evaluate(node));
        EXPECT_EQ(effectCount(), 0u);
        const std::string lines = mGame.generalLog(true);
        // The closing line on this path has a plain equals sign, unlike the arrow that a
        // successful play writes, and the comparison is exact.
        EXPECT_TRUE(lines.ends_with("  ) = false\n")) << lines;
        if (row.traceLine) {
            EXPECT_NE(lines.find(row.traceLine), std::string::npos) << lines;
        }
    }
}

// This side has not been told what the other seat's card is; the play is
// left to the message that introduces it.
TEST_F(EffectPlayTest, AnUnknownCardThatAnotherSeatPlaysBuildsNothing)
{
    // The card is added without a definition ID, unlike those from addPlayCard, so its play
    // actions cannot be looked up yet.
    Card* unknown = mGame.addCard(2);
    mEnvironment.setPlayer(mGame.getPlayer(2));
    mEnvironment.setTarget(unknown);
    ActionPlayNode node;
    node.setPlayAreaID(kTargetPlayArea);

    // Unlike a play without a target, this one reports success although no command is filed. A
    // rule that goes on after this node is thus not stopped by a card that is still unknown.
    EXPECT_TRUE(evaluate(node));
    EXPECT_EQ(effectCount(), 0u);
    EXPECT_NE(mGame.generalLog(true).find(
                  "Trying to play a card that hasn't been introduced yet. assuming it will be later."),
              std::string::npos);
}

// A pile play offers the pile's cards that the first node value accepts,
// under the node's prompt or the standing one.
TEST_F(EffectPlayTest, APilePlayRevealsThePileWithItsPrompt)
{
    const int32_t promptID = MessageDB::instance().addMessage("Pick a spell");
    const int32_t emptyID = MessageDB::instance().addMessage("");
    // The value must hold an expression tree, since a pile play passes it on as the test for valid
    // targets.
    const std::unique_ptr<ValueData> accepts = treeValueOf(ValueNode());
    struct Case {
        int32_t playArea;
        int32_t promptID;
        const char* prompt;
    };
    // An ID of 0 means that no prompt is set on the node, which gives the standing text.
    const Case cases[] = {
        {kDrawDeckPlayArea, 0, "Choose a card to play"},
        {kDiscardPilePlayArea, promptID, "Pick a spell"},
        {kDrawDeckPlayArea, emptyID, "Choose a card to play"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.prompt);
        ActionPlayNode node;
        node.setPlayAreaID(row.playArea);
        if (row.promptID != 0)
            node.setPlayText(row.promptID);
        // Key 3 is the lowest key, so its value is the one used. The integer under key 9 must be
        // ignored, although it would be refused as a tree if it were picked.
        node.setNodeValue(3, *accepts);
        node.setNodeValue(9, integerValue(1));

        ASSERT_TRUE(evaluate(node));

        const std::unique_ptr<CommandObject_Reveal> reveal = takeOnlyEffect<CommandObject_Reveal>();
        ASSERT_NE(reveal, nullptr);
        EXPECT_EQ(reveal->getStateToPush(), CommandObject_Reveal::kRevealStateClassID);
        const std::unique_ptr<ReturnValueMap> map(reveal->takeReturnValueMap());
        EXPECT_EQ(map->getIntegerValue(kPlayAreaReturn), row.playArea);
        EXPECT_EQ(map->getIntegerValue(kPlayerReturn), 1);
        const ValueData* prompt = map->getValue(kMultiActionPhaseDialogTextReturn);
        // The value is asserted to be there and to be a string before it is read, so that a
        // missing prompt ends the test and does not crash it.
        ASSERT_TRUE(prompt && prompt->isStringValue());
        EXPECT_EQ(prompt->getValueAsString(), row.prompt);
        const ValueData* validTargets = map->getValue(kValidTargetsReturn);
        ASSERT_TRUE(validTargets && validTargets->isExpressionTreeValue());
        // The reveal must carry the very tree that was set under key 3, not a filter made up by
        // the node.
        EXPECT_EQ(validTargets->getValueAsExpressionTree(), accepts->getValueAsExpressionTree());
    }
}

TEST_F(EffectPlayTest, APilePlayNeedsATreeAsItsFirstNodeValue)
{
    ActionPlayNode empty;
    empty.setPlayAreaID(kDrawDeckPlayArea);
    // With no node values at all there is no tree to find valid targets with, and a pile play
    // stops at an assertion instead of returning false.
    EXPECT_HV_ASSERT(evaluate(empty), "validTargets.isExpressionTreeValue()");

    // Only the lowest key counts.
    ActionPlayNode misplaced;
    misplaced.setPlayAreaID(kDiscardPilePlayArea);
    // Key 2 is lower than key 4 and holds an integer. The node does not look further for a tree,
    // so the one under key 4 does not help.
    misplaced.setNodeValue(2, integerValue(7));
    misplaced.setNodeValue(4, *treeValueOf(ValueNode()));
    EXPECT_HV_ASSERT(evaluate(misplaced), "validTargets.isExpressionTreeValue()");
    // Covers both nodes: each assertion must come before a command is filed.
    EXPECT_EQ(effectCount(), 0u);
}

TEST_F(EffectPlayTest, ThePlayNodeNarrowsNothing)
{
    CardList targets{mCard};
    ActionPlayNode node;
    // The node has no play area set. Narrowing does not depend on one; it returns false and leaves
    // the list alone.
    EXPECT_FALSE(node.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, CardList{mCard});
    const std::string lines = mGame.generalLog(true);
    EXPECT_NE(lines.find("(gvt:ActionPlayNode"), std::string::npos);
    EXPECT_TRUE(lines.ends_with(") => false\n")) << lines;
}

// Version 4 holds the prompt as a message and both flags; version 1 the
// prompt as text, which becomes a text of the message store; versions 1 and
// 2 lack the default flag, versions 1 to 3 the no-effect flag.
TEST_F(EffectPlayTest, EveryStoredFormReads)
{
    ActionPlayNode written;
    written.setPlayAreaID(kDiscardPilePlayArea);
    written.setPlayText(5);
    written.setPlayDefault(true);
    written.setPlayNoEffect(true);
    // Headers (49, version 4) of the node and of its base, no node values,
    // the pile, the message (337, version 1, id 5, no parameters), the flags.
    const Bytes version4{0x21, 0x03, 0x04, 0x21, 0x03, 0x04, 0x00, 0x07,
                         0x00, 0x21, 0x15, 0x01, 0x05, 0x00, 0x01, 0x01};
    EXPECT_EQ(archiveBytes(written), version4);

    struct Case {
        const char* name;
        Bytes bytes;
        int32_t playArea;
        int32_t messageID;
        bool playDefault;
        bool playNoEffect;
    };
    const Case cases[] = {
        {"version 4", {0x21, 0x03, 0x04, 0x21, 0x03, 0x04, 0x00, 0x07, 0x00, 0x21, 0x15, 0x01, 0x09, 0x00, 0x00, 0x01},
         7, 9, false, true},
        {"version 3", {0x21, 0x03, 0x03, 0x21, 0x03, 0x03, 0x00, 0x06, 0x01, 0x01}, 6, 0, true, false},
        {"version 2", {0x21, 0x03, 0x02, 0x21, 0x03, 0x02, 0x00, 0x01, 0x01}, 1, 0, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ActionPlayNode read;
        // The node starts with a prompt and both flags set, all different from what the older
        // forms should give. A read that skipped a field its version lacks, without resetting it,
        // would leave these values behind and fail the checks below.
        read.setPlayText(3);
        read.setPlayDefault(true);
        read.setPlayNoEffect(true);
        BinaryStream stream;
        load(stream, row.bytes);
        ASSERT_TRUE(read.reconstructComponentFromData(stream));
        // Nothing may be left over, which shows that the read took exactly the fields of that
        // version and no more.
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(read.getPlayAreaID(), row.playArea);
        // A node without a prompt returns null, which is counted as ID 0 so that one column covers
        // both cases.
        EXPECT_EQ(read.getPlayText() ? read.getPlayText()->getMessageID() : 0, row.messageID);
        EXPECT_EQ(read.getPlayDefault(), row.playDefault);
        EXPECT_EQ(read.getPlayNoEffect(), row.playNoEffect);
    }

    const Bytes version1{0x21, 0x03, 0x01, 0x21, 0x03, 0x01, 0x00, 0x06, 0x03, 'O', 'l', 'd', 0x00};
    ActionPlayNode old;
    BinaryStream oldStream;
    load(oldStream, version1);
    ASSERT_TRUE(old.reconstructComponentFromData(oldStream));
    EXPECT_EQ(old.getPlayAreaID(), 6);
    ASSERT_NE(old.getPlayText(), nullptr);
    // The text is reached through a message, as with the later forms, so callers need not know
    // that this prompt was stored as plain text.
    EXPECT_EQ(old.getPlayText()->getText(), "Old");
    EXPECT_FALSE(old.getPlayDefault() || old.getPlayNoEffect());

    // Cut before the base, the pile, the message, and each flag.
    for (size_t cut : {0, 3, 7, 8, 14, 15}) {
        BinaryStream truncated;
        // The full form has 16 bytes. A cut at 14 loses both flags and one at 15 just the last.
        // Older versions may lack these flags, but the header says version 4, so even one missing
        // flag must fail the read and not fall back to false.
        truncated.setData(version4.data(), static_cast<int32_t>(cut));
        ActionPlayNode shortRead;
        EXPECT_FALSE(shortRead.reconstructComponentFromData(truncated)) << "cut at " << cut;
    }
}
