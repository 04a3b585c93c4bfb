#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_valuelist.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/state/cancellablestatemachinestate.h"
#include "common/state/pickliststate.h"
#include "common/state/playerchoicefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kKindProperty = 9504;

// Cards of player 1 in hand whose kinds are 3, 10, 3 and 9, and one without
// a kind; the pick list is asked for by player 1 with card 1 as its origin.
class PickListTest : public PlayerChoiceTest
{
protected:
    void SetUp() override
    {
        PlayerChoiceTest::SetUp();
        setTestNetworkDefaults();
        auto definition = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(40));
        data->setProperty(Archetype::kTitleKey, stringValue("Scout"));
        definition->setFormatSpecificData(std::move(data));
        definition->computeArchetypeID();
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(definition.get()));
        const int32_t archetypeID = definition.release()->getArchetypeID();
        for (const int32_t kind : {3, 10, 3, 9, 0}) {
            Card* card = mGame.addCard(1);
            card->setArchetypeID(archetypeID);
            if (kind != 0)
                card->setProperty(kKindProperty, integerValue(kind));
            card->moveTo(mGame.getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
            mCards.push_back(card);
        }
        clearDisplayActions();
    }

    void TearDown() override { ArchetypeDB::destroyInstance(); }

    void clearDisplayActions()
    {
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        mGame.getDisplayActions().clear();
    }

    // The map of a pick by the player from the list (a string list or a
    // tree), with the bounds, the property and the "no automatic action".
    ReturnValueMap* pickMap(int32_t playerID, const ValueData& list, int32_t lower, int32_t upper,
                            int32_t propertyKey, const ValueData& noAutoAction) const
    {
        return pickListMap(playerID, mCards[0]->getElementID(), list, lower, upper, *mRule, propertyKey, noAutoAction);
    }

    PickListState* push(ReturnValueMap* map)
    {
        auto* state = new PickListState(mMachine);
        mMachine->pushReturnValueMap(map);
        EXPECT_TRUE(mMachine->pushState(state));
        return state;
    }

    // A pick of the kinds computed from the cards.
    PickListState* pushKindPick(const ValueData& noAutoAction, int32_t upper = 2)
    {
        return push(pickMap(1, *mKinds, 0, upper, kKindProperty, noAutoAction));
    }

    static ValueData texts(const std::vector<std::string>& values)
    {
        ValueData list;
        list.ensureStringList();
        list.getValueAsStringList() = values;
        return list;
    }

    // The texts shown to the players, in order.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> shown;
        for (DisplayAction* action : mGame.getDisplayActions())
            if (action->getType() == 105)
                shown.push_back(action->getArg(1).getValueAsString());
        return shown;
    }

    std::set<int32_t> ruleTargets() const
    {
        std::set<int32_t> targets;
        for (const std::string& note : NotingTestNode::sNotes)
            targets.insert(std::stoi(note.substr(note.find("target ") + 7)));
        return targets;
    }

    std::string picks(const std::string& values) { return mGame.getPlayer(1)->getName() + ": picks " + values + "."; }

    std::unique_ptr<ValueData> mRule = NotingTestNode::tree();
    std::unique_ptr<ValueData> mKinds = NotingTestNode::tree(kKindProperty);
    std::vector<Card*> mCards;
};

} // namespace

// The dialog goes to the picking player alone, with the bounds, the text,
// the plain noun in the second text's place, the flag and the values.
TEST_F(PickListTest, TheDialogGoesToThePickingPlayerOnly)
{
    StackBalance balance(*mMachine);
    push(pickMap(1, texts({"Alpha", "Beta"}), 1, 1, 2, integerValue(0)));
    ASSERT_EQ(mGame.getDisplayActions().size(), 1u);
    const DisplayAction* dialog = mGame.getDisplayActions().front();
    EXPECT_EQ(dialog->getType(), 119);
    ASSERT_EQ(dialog->getNumArgs(), 7u);
    EXPECT_EQ(dialog->getArg(0).getValueAsInteger(), mGame.getGameID());
    EXPECT_EQ(dialog->getArg(1).getValueAsInteger(), 1);
    EXPECT_EQ(dialog->getArg(2).getValueAsInteger(), 1);
    EXPECT_EQ(dialog->getArg(3).getValueAsString(), "Name a kind.");
    EXPECT_EQ(dialog->getArg(4).getValueAsString(), "option");
    EXPECT_TRUE(dialog->getArg(5).getValueAsBoolean());
    EXPECT_EQ(dialog->getArg(6).getValueAsStringList(), (StringList{"Alpha", "Beta"}));
    mMachine->popState();

    clearDisplayActions();
    push(pickMap(2, texts({"Alpha"}), 1, 1, 2, integerValue(0)));
    EXPECT_TRUE(mGame.getDisplayActions().empty());
    mMachine->popState();
}

// Numbers computed from the cards are offered once each, in text order; a
// card that gives no value is logged.
TEST_F(PickListTest, ComputedNumbersAreOfferedInTextOrderWithoutRepeats)
{
    StackBalance balance(*mMachine);
    PickListState* state = pushKindPick(integerValue(0));
    EXPECT_EQ(state->getValues(), (std::vector<std::string>{"10", "3", "9"}));
    EXPECT_TRUE(state->isValueInt());
    EXPECT_NE(mGame.generalLog().find("Picklist: valueExpressionTree return 1 unsupportedType"), std::string::npos);
    mMachine->popState();
}

// The rule runs for the cards matching every pick, or with "no automatic
// action" for those matching none; the picks are announced together and
// written to the command log.
TEST_F(PickListTest, ThePicksSelectTheCardsTheRuleRunsFor)
{
    CardList all;
    mGame.collectAllCards(all);
    std::set<int32_t> unmatched;
    for (const Card* card : all)
        unmatched.insert(card->getElementID());
    for (const Card* card : {mCards[0], mCards[1], mCards[2]})
        unmatched.erase(card->getElementID());
    const struct {
        bool noAutoAction;
        std::vector<std::string> picked;
        std::set<int32_t> targets;
        std::string line;
        std::string announced;
    } cases[] = {
        {false, {"3"}, {mCards[0]->getElementID(), mCards[2]->getElementID()}, "receiveList\t1\t3\n", "3"},
        {true, {"3", "10"}, unmatched, "receiveList\t2\t3\t10\n", "3, 10"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.announced);
        NotingTestNode::sNotes.clear();
        clearDisplayActions();
        QFile::remove(QString::fromStdString(mWorkingDirectory.path("hv_game_7.log")));
        StackBalance balance(*mMachine);
        PickListState* state = pushKindPick(ValueData(integerValue(testCase.noAutoAction ? 1 : 0)));
        NotingTestNode::sNotes.clear();
        EXPECT_TRUE(state->receiveList(1, testCase.picked));
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
        EXPECT_EQ(ruleTargets(), testCase.targets);
        EXPECT_EQ(mWorkingDirectory.read("hv_game_7.log"), testCase.line);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{picks(testCase.announced)});
    }
}

// Told to act once per pick, the rule runs once for each value against the
// origin card: picks of property 2 are announced one by one, others become
// the rule's number. An empty pick selects every card.
TEST_F(PickListTest, OncePerPickTheRuleRunsAgainstTheOriginCard)
{
    const std::string origin = "target " + std::to_string(mCards[0]->getElementID());
    {
        StackBalance balance(*mMachine);
        push(pickMap(1, texts({"A", "B"}), 1, 2, 2, integerValue(2)))->receiveList(1, {"A", "B"});
        EXPECT_EQ(NotingTestNode::sNotes, (std::vector<std::string>{"actor 0 selected 0 " + origin + " number 0",
                                                                     "actor 0 selected 0 " + origin + " number 0"}));
        EXPECT_EQ(shownTexts(), (std::vector<std::string>{picks("A"), picks("B")}));
    }
    NotingTestNode::sNotes.clear();
    clearDisplayActions();
    {
        StackBalance balance(*mMachine);
        push(pickMap(1, texts({"4", "7"}), 1, 2, 5, integerValue(2)))->receiveList(1, {"7", "4"});
        EXPECT_EQ(NotingTestNode::sNotes, (std::vector<std::string>{"actor 0 selected 0 " + origin + " number 7",
                                                                     "actor 0 selected 0 " + origin + " number 4"}));
        EXPECT_TRUE(shownTexts().empty());
    }
    NotingTestNode::sNotes.clear();
    CardList all;
    mGame.collectAllCards(all);
    StackBalance balance(*mMachine);
    PickListState* state = pushKindPick(ValueData(integerValue(0)));
    NotingTestNode::sNotes.clear();
    state->receiveList(1, {});
    EXPECT_EQ(NotingTestNode::sNotes.size(), all.size());
}

// The state copies the rule out of a restored command's map, which then goes.
TEST_F(PickListTest, TheTreesOfARestoredMapOutliveTheMap)
{
    const std::string origin = "target " + std::to_string(mCards[0]->getElementID());
    StackBalance balance(*mMachine);
    std::unique_ptr<ReturnValueMap> map(pickMap(1, texts({"4", "7"}), 1, 2, 5, integerValue(2)));
    PickListState* state = push(restoredCopy(*map).release());
    map.reset();
    mRule.reset();
    state->receiveList(1, {"7"});
    EXPECT_EQ(NotingTestNode::sNotes, std::vector<std::string>{"actor 0 selected 0 " + origin + " number 7"});
}

// A map with an entry of the wrong type fails the entry's assertion; a list
// or a "no automatic action" of no known type is a fatal error.
TEST_F(PickListTest, MalformedEntriesFailTheirAssertionsOrAreFatal)
{
    const struct {
        int32_t key;
        ValueData value;
        const char* expression;
        std::string fatalMessage;
    } cases[] = {
        {kPlayerReturn, stringValue("1"), "returnValueMap->hasIntegerKey(kPlayerReturn)", ""},
        {kCardPlayedReturn, stringValue("1"), "returnValueMap->hasIntegerKey(kCardPlayedReturn)", ""},
        {kLowerBoundReturn, stringValue("0"), "returnValueMap->hasIntegerKey(kLowerBoundReturn)", ""},
        {kUpperBoundReturn, stringValue("2"), "returnValueMap->hasIntegerKey(kUpperBoundReturn)", ""},
        {kMultiActionPhaseDialogTextReturn, integerValue(1),
         "returnValueMap->hasStringKey(kMultiActionPhaseDialogTextReturn)", ""},
        {kMultiActionPhaseDialogText2Return, integerValue(1),
         "returnValueMap->hasStringKey(kMultiActionPhaseDialogText2Return)", ""},
        {kNotClosableReturn, integerValue(1), "returnValueMap->hasBooleanKey(kNotClosableReturn)", ""},
        {kPropertyKeyReturn, stringValue("2"), "returnValueMap->hasIntegerKey(kPropertyKeyReturn)", ""},
        {kStringListReturn, integerValue(4), nullptr, "Picklist couldn't get type! " + std::to_string(kIntegerTypeID)},
        {kNoAutoActionReturn, stringValue("0"), nullptr, "kNoAutoActionReturn not a valid type!"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        StackBalance balance(*mMachine);
        ReturnValueMap* map = pickMap(1, texts({"A"}), 1, 1, 2, integerValue(0));
        map->setValue(testCase.key, testCase.value);
        mMachine->pushReturnValueMap(map);
        auto* state = new PickListState(mMachine);
        const std::unique_ptr<Exception> thrown = catchException([&] { mMachine->pushState(state); });
        ASSERT_NE(thrown, nullptr);
        if (testCase.expression)
            EXPECT_EQ(thrown->getExpression(), testCase.expression);
        else
            EXPECT_EQ(thrown->getErrorMsg(), testCase.fatalMessage);
        while (mMachine->getCurrentState() != mBottom)
            mMachine->popState();
    }
}

// Picks from another player, of values not offered (each offered value
// once) or out of the bounds are refused with a line and change nothing.
TEST_F(PickListTest, OnlyThePickingPlayersOfferedPicksWithinTheBoundsAreTaken)
{
    StackBalance balance(*mMachine);
    PickListState* state = push(pickMap(1, texts({"A", "B", "A"}), 1, 2, 2, integerValue(0)));
    mGame.generalLog(true);
    const struct {
        int32_t playerID;
        std::vector<std::string> picked;
        std::string line;
    } cases[] = {
        {2, {"A"}, "PickListState::receiveList from player 2, expected player 1"},
        {1, {"C"}, "PickListState::receiveList: C was not offered"},
        {1, {"B", "B"}, "PickListState::receiveList: B was not offered"},
        {1, {}, "PickListState::receiveList: 0 values picked, 1 to 2 allowed"},
        {1, {"A", "B", "A"}, "PickListState::receiveList: 3 values picked, 1 to 2 allowed"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        EXPECT_FALSE(state->receiveList(testCase.playerID, testCase.picked));
        EXPECT_NE(mGame.generalLog(true).find(testCase.line), std::string::npos);
        EXPECT_EQ(mMachine->getCurrentState(), state);
    }
    EXPECT_FALSE(mWorkingDirectory.exists("hv_game_7.log"));
    EXPECT_TRUE(NotingTestNode::sNotes.empty());
    // The same value offered twice may be picked twice.
    EXPECT_TRUE(state->receiveList(1, {"A", "A"}));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
}

// A value list from another seat reaches the waiting pick list; one it
// refuses is an error of the sender, which ends this client's match.
TEST_F(PickListTest, ARefusedValueListFromAnotherSeatIsAnError)
{
    push(pickMap(1, texts({"A"}), 1, 1, 2, integerValue(0)));
    GameCommand_ValueList wrongSender(&mGame);
    wrongSender.setPlayerID(2);
    wrongSender.setValues({"A"});
    EXPECT_FALSE(wrongSender.execute());
    EXPECT_NE(mLogs.read("hv_error.log").find("receiveList returned false! playerid: 2, values: 1"),
              std::string::npos);
    EXPECT_TRUE(mGame.isGameOver());
}

TEST_F(PickListTest, AValueListFromThePickingSeatIsTakenAndNothingWaitsWithoutAPickList)
{
    GameCommand_ValueList values(&mGame);
    values.setPlayerID(1);
    values.setValues({"A"});
    EXPECT_TRUE(values.execute());
    {
        StackBalance balance(*mMachine);
        push(pickMap(1, texts({"A"}), 1, 1, 2, integerValue(0)));
        EXPECT_TRUE(values.execute());
        EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    }
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
    // A replayed line is the picking player's, its texts the picks one by one.
    StackBalance balance(*mMachine);
    push(pickMap(1, texts({"Alpha", "Beta"}), 2, 2, 2, integerValue(0)));
    mGame.generalLog(true);
    clearDisplayActions();
    mGame.replayCommandLog("receiveList\t2\tAlpha\tBeta");
    EXPECT_NE(mGame.generalLog().find("receiveList(2, AlphaBeta) => 1"), std::string::npos);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{picks("Alpha, Beta")});
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
}

// After the base part: player 1, origin, bounds 1 and 2, integer values, not
// once per pick; then the property, the flags, the text, the values and the
// rule. A version 3 stream ends after the flags of the values.
TEST_F(PickListTest, TheArchiveCarriesTheWholePick)
{
    StackBalance balance(*mMachine);
    PickListState* state = pushKindPick(integerValue(1));
    BinaryStream base;
    state->CancellableStateMachineState::convertComponentToData(base);
    const std::vector<uint8_t> baseBytes = bytesOf(base);
    const int32_t origin = mCards[0]->getElementID();
    ASSERT_EQ(origin, 100006);
    std::vector<uint8_t> expected{0x2E, 0x13, 0x04};
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    const std::vector<uint8_t> own{0x01, 0x46, 0x6A, 0x18, 0x00, 0x02, 0x01, 0x00};
    expected.insert(expected.end(), own.begin(), own.end());
    const std::vector<uint8_t> version3Tail = expected;
    const std::vector<uint8_t> pick{0x40, 0x52, 0x02, 0x01, 0x01, 0x0C, 'N', 'a', 'm', 'e', ' ', 'a', ' ', 'k',
                                    'i', 'n', 'd', '.', 0x00, 0x03, 0x02, '1', '0', 0x00, 0x01, '3', 0x00, 0x01,
                                    '9', 0x00};
    expected.insert(expected.end(), pick.begin(), pick.end());
    // The rule as a whole value; the state's copy does not own the tree,
    // the copy read back does.
    const std::vector<uint8_t> rule = archiveBytes(*mRule);
    ASSERT_EQ((std::vector<uint8_t>{rule.begin(), rule.begin() + 5}), (std::vector<uint8_t>{0x26, 0x01, 0x04, 0x05, 0x01}));
    std::vector<uint8_t> owningExpected = expected;
    owningExpected.insert(owningExpected.end(), rule.begin(), rule.end());
    expected.insert(expected.end(), rule.begin(), rule.end());
    expected[expected.size() - rule.size() + 4] = 0x00;
    const std::vector<uint8_t> written = archiveBytes(*state);
    EXPECT_EQ(written, expected);

    bool read = false;
    std::vector<uint8_t> rewritten;
    std::unique_ptr<PickListState> restored =
        readStoredState<PickListState>(mMachine, PickListState::kClassID, written, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(rewritten, owningExpected);
    EXPECT_EQ(restored->getValues(), state->getValues());
    EXPECT_TRUE(restored->isNoAutoAction());

    // Version 3: every header says 3, and the stream ends after the flags.
    std::vector<uint8_t> older = version3Tail;
    for (size_t at = 0; at + 2 < older.size(); ++at)
        if (older[at] == 0x2E && older[at + 1] == 0x13 && older[at + 2] == 0x04)
            older[at + 2] = 0x03;
    restored = readStoredState<PickListState>(mMachine, PickListState::kClassID, older, read);
    ASSERT_TRUE(read);
    EXPECT_TRUE(restored->isValueInt());
    EXPECT_TRUE(restored->getValues().empty());
    mMachine->popState();
}
