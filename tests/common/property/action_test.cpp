/*
 * Checks how an Action stores its fields, reads them back from current and older archives, and
 * takes over actions inherited from archetypes. The current format is pinned byte by byte and by a
 * round trip, while writeOldAction produces earlier layouts for the reader to convert. Reading an
 * old record can also add entries to the message and rule-set stores, so those tests look at the
 * ids handed out. The remaining tests cover id allocation, inheritance through the archetype store
 * and the log text.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/messages/message.h"
#include "common/property/action.h"
#include "recordstorefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

namespace {

class ActionTest : public RecordStoreTest
{
};

// The archive of an action of an older version, field by field as that
// version stored it: presentation text "Strike #title#", effect rule set
// inline (id 0) or by id 31, duration 2, event 5, phase 6, automatic, value 4
// = 8, values 2, 3 and 13 = 9, 10, 11, default action, owner 3000001, type 1,
// discard area 4 at 5, flags 19 and 16, value 14 = 12.
void writeOldAction(BinaryStream& stream, int32_t version)
{
    // Version 8 refers to a rule set by id, with 0 for none. Earlier versions write the integer 1
    // for none, or else the whole rule set in place.
    const auto ruleSet = [&](bool present) {
        if (version == 8) {
            stream.writeInt(present ? 31 : 0);
        } else if (!present) {
            stream.writeInt(1);
        } else {
            RuleSetData inlineRuleSet;
            writeOwnedPointer(stream, &inlineRuleSet);
        }
    };
    // The fields carry no keys, so their order is the format: one write moved or left out shifts
    // everything the reader takes after it.
    stream.writeInt(Action::kClassID);
    stream.writeInt(version);
    stream.writeInt(44);
    // Up to version 5 the text itself is in the record. From version 6 an owned message takes its
    // place, here a null one, which is why the text is checked only for the older versions.
    if (version < 6)
        stream.writeString("Strike #title#");
    else
        writeOwnedPointer(stream, nullptr);
    for (bool present : {false, false, false})
        ruleSet(present);
    stream.writeInt(2);
    ruleSet(false);
    stream.writeInt(5);
    // The one rule set that is present among the six written. It must come back as the action's
    // effect rule set, while the target rule set stays 0.
    ruleSet(true);
    ruleSet(false);
    for (int32_t value : {6, 1, 8})
        stream.writeInt(value);
    ValueData messageValue;
    messageValue.convertComponentToData(stream);
    // Writes the lists {1}, {2} and {3}. The third is expected back as the inherited ids of kind
    // 4, so list position and kind number are not the same.
    for (int i = 0; i < 3; ++i)
        writeElement(stream, std::vector<int32_t>{i + 1});
    for (int32_t value : {9, 10, 11, 1})
        stream.writeInt(value);
    // Each newer version appends its fields at the end, so a version 1 record stops before this
    // point and the reader must fall back to defaults for the rest.
    if (version >= 2)
        stream.writeInt(3000001);
    if (version >= 3)
        stream.writeInt(1);
    if (version >= 4) {
        stream.writeInt(4);
        stream.writeInt(5);
    }
    if (version >= 5) {
        stream.writeInt(1);
        stream.writeInt(1);
    }
    if (version >= 7)
        stream.writeInt(12);
}

} // namespace

TEST_F(ActionTest, ANewActionHasItsDefaults)
{
    Action action;
    EXPECT_EQ(action.getActionType(), 4);
    EXPECT_EQ(action.getDiscardAreaPosition(), 2);
    EXPECT_EQ(action.getValue2(), -1);
    EXPECT_FALSE(action.isAutomatic());
    EXPECT_EQ(action.getTargetRuleSet(), nullptr);
    // The getter answers null for an action without a target rule set, and the value map has no
    // entry for it either.
    EXPECT_FALSE(action.hasValue(kTargetRuleSetKey));
    EXPECT_EQ(action.getPresentationName(), nullptr);

    // Flag access through the key of a plain value does nothing useful: value 3 still reads 0
    // after being set as a flag, and the action type reads as false although it is 4.
    action.setFlag(kValue3Key, true);
    EXPECT_EQ(action.getValue(kValue3Key), 0);
    EXPECT_FALSE(action.getFlag(kActionTypeKey));
    EXPECT_HV_ASSERT(action.setOwnerArchetypeID(0), "foo != 0");
    EXPECT_HV_ASSERT(action.copyFrom(nullptr), "action");
}

// Pins the archive of an untouched action. A changed default, an extra entry in the value map or a
// different order of keys alters these bytes and with them the stored records.
TEST_F(ActionTest, ArchiveBytesOfANewAction)
{
    Action action;
    BinaryStream stream;
    action.convertComponentToData(stream);
    const std::vector<uint8_t> integer = {0x26, 0x01, 0x04, 0x02, 0x01};
    std::vector<uint8_t> expected = {0x22, 0x01, 0x09, 0x00, 0x01, 0x26, 0x01, 0x04, 0x01, 0x01, 0x00,
                                     0x00, 0x00, 0x00, 0x0a};
    // Pairs each key with the final byte of its value; the loop puts the bytes shared by all
    // integer entries between the two.
    const std::vector<std::pair<std::vector<uint8_t>, uint8_t>> entries = {
        {{0x01}, 0x04}, {{0x02}, 0x10}, {{0x03}, 0x00}, {{0x04}, 0x00}, {{0x08}, 0x00},
        {{0x09}, 0x02}, {{0x0a}, 0x00}, {{0x0e}, 0x00}, {{0x0f}, 0x00}, {{0x22, 0x01}, 0x00}};
    for (const auto& [key, value] : entries) {
        expected.insert(expected.end(), key.begin(), key.end());
        expected.insert(expected.end(), integer.begin(), integer.end());
        expected.push_back(value);
    }
    EXPECT_EQ(bytesOf(stream), expected);
}

TEST_F(ActionTest, ARoundTripKeepsEveryField)
{
    Action action;
    action.setActionID(9);
    action.setPresentationMessageID(4);
    action.addPresentationParameter("#n#", "2");
    action.addInheritedID(3, 1000001);
    action.setAutomatic(true);
    action.setEffectLimit(6);
    action.setMessageValue(stringValue("note"));
    BinaryStream stream;
    action.convertComponentToData(stream);

    std::unique_ptr<Action> read;
    ASSERT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getActionID(), 9);
    ASSERT_NE(read->getPresentationName(), nullptr);
    EXPECT_EQ(read->getPresentationName()->getMessageID(), 4);
    EXPECT_EQ(read->getPresentationName()->getParameters(), (MessageParameterList{{"#n#", "2"}}));
    // Ids were added for kind 3 only, so kind 2 must stay empty: the kinds do not share a list.
    EXPECT_EQ(read->getInheritedIDs(2), std::vector<int32_t>());
    EXPECT_EQ(read->getInheritedIDs(3), (std::vector<int32_t>{1000001}));
    EXPECT_TRUE(read->isAutomatic());
    EXPECT_EQ(read->getEffectLimit(), 6);
    EXPECT_EQ(read->getMessageValue().getValueAsString(), "note");

    // Comparing archives of the copy and the original also covers fields that the checks above do
    // not name.
    Action copy;
    copy.copyFrom(read.get());
    BinaryStream again;
    copy.convertComponentToData(again);
    EXPECT_EQ(bytesOf(again), bytesOf(stream));

    // A short record fails; inside the message it fails the message's
    // assertion. (A value read on leniently, so the last value's 6 bytes may
    // be cut short.)
    for (int32_t cut = 0; cut < stream.getLength() - 6; ++cut) {
        BinaryStream shortened;
        shortened.setData(bytesOf(stream).data(), cut);
        Action partial;
        // Starts as true so that an exception leaves it unchanged; a cut then counts as detected
        // either by the exception or by a false return.
        bool read = true;
        const auto thrown = catchException([&] { read = partial.reconstructComponentFromData(shortened); });
        EXPECT_TRUE(thrown || !read) << cut;
    }
}

// The versions chosen cover both text formats, both rule-set formats and records with and without
// the appended fields.
TEST_F(ActionTest, OlderRecordsSpreadTheirFieldsOverTheValueMap)
{
    for (int32_t version : {1, 5, 7, 8}) {
        SCOPED_TRACE(version);
        BinaryStream stream;
        writeOldAction(stream, version);
        Action action;
        ASSERT_TRUE(action.reconstructComponentFromData(stream));
        // The reader must use up exactly the fields its version wrote; leftover data would mean it
        // stopped early or misjudged the version.
        EXPECT_FALSE(stream.hasMoreData());
        EXPECT_EQ(action.getActionID(), 44);
        EXPECT_EQ(action.getDuration(), 2);
        EXPECT_EQ(action.getEvent(), 5);
        EXPECT_EQ(action.getPhase(), 6);
        EXPECT_TRUE(action.isAutomatic());
        EXPECT_EQ(action.getValue4(), 8);
        EXPECT_EQ(action.getValue2(), 9);
        EXPECT_EQ(action.getValue3(), 10);
        EXPECT_EQ(action.getEffectLimit(), 11);
        EXPECT_TRUE(action.isDefaultAction());
        EXPECT_EQ(action.getInheritedIDs(4), (std::vector<int32_t>{3}));
        // Fields that a version did not store keep the defaults of a new action, such as 0 for the
        // owner and 4 for the action type.
        EXPECT_EQ(action.getOwnerArchetypeID(), version >= 2 ? 3000001 : 0);
        EXPECT_EQ(action.getActionType(), version >= 3 ? 1 : 4);
        EXPECT_EQ(action.getDiscardArea(), version >= 4 ? 4 : 0);
        EXPECT_EQ(action.getFlag19(), version >= 5);
        EXPECT_EQ(action.getValue14(), version >= 7 ? 12 : 0);
        EXPECT_EQ(action.getTargetRuleSetID(), 0);
        if (version < 6) {
            const std::string text = action.getPresentationName()->getRawText();
            EXPECT_EQ(text, "Strike #title#");
        }
        if (version < 8) {
            // The inline rule set went to the rule-set store, which numbered it.
            RuleSetData* effect = action.getRuleSet();
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getRuleSetID(), action.getRuleSetID());
            EXPECT_GT(action.getRuleSetID(), RuleSetDB::kFirstRuleSetCounter);
        } else {
            // A version 8 record already holds an id, so it is kept as stored and no new number is
            // given.
            EXPECT_EQ(action.getRuleSetID(), 31);
        }
    }
}

TEST_F(ActionTest, InlineTextsGetNewMessageIds)
{
    // Occupies an id beforehand, so the inline text has to be added as message 2 and cannot
    // replace an existing one.
    MessageDB::instance().addMessage("first");
    BinaryStream stream;
    writeOldAction(stream, 5);
    Action action;
    ASSERT_TRUE(action.reconstructComponentFromData(stream));
    EXPECT_EQ(action.getPresentationName()->getMessageID(), 2);
}

TEST_F(ActionTest, IdsAreAllocatedFromOne)
{
    // The counter is shared by all actions, so the test counts from the current value instead of
    // assuming a fixed start. Peeking must not use up an id.
    const int32_t next = Action::peekNextActionID();
    EXPECT_EQ(Action::allocateActionID(), next);
    EXPECT_EQ(Action::allocateActionID(), next + 1);
    EXPECT_EQ(Action::peekNextActionID(), next + 2);
}

TEST_F(ActionTest, InheritedActionsComeFromTheArchetypesOfTheKind)
{
    std::unique_ptr<Archetype> source = makeArchetype(7, 1, "Source");
    auto* inherited = new Action;
    inherited->setActionID(501);
    ActionDB::instance().addToCache(inherited);
    source->getFormatSpecificData()->addPlayAction(inherited);
    // The store takes over the archetype here; it is found later under 7000001, made up of the 7
    // and the 1 given above.
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(source.release()));

    Action action;
    action.addInheritedID(2, 7000001);
    // No archetype has this id. It is skipped, and the call still succeeds with the one action
    // found.
    action.addInheritedID(2, 7000099);
    ActionList actions;
    EXPECT_TRUE(action.appendInheritedPlayActions(actions, 2));
    EXPECT_EQ(actions, (ActionList{inherited}));
    EXPECT_EQ(inherited->getOwnerArchetypeID(), 7000001);
    // The archetype has only a play action, so asking for its other actions adds nothing. Kinds 1
    // and 3 have no inherited ids. All three calls still return true, so true does not mean that
    // something was appended.
    EXPECT_TRUE(action.appendInheritedActions(actions, 2));
    EXPECT_TRUE(action.appendInheritedPlayActions(actions, 1));
    EXPECT_TRUE(action.appendInheritedPlayActions(actions, 3));
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(ActionTest, LogLinesNameTheActionAndItsText)
{
    MessageDB::instance().setCachedText(3, "Strike");
    RulesTestGame game;
    Action action;
    action.setActionID(12);
    // Without a presentation message the log line shows NULL in place of the text.
    action.logAction(&game);
    action.setPresentationMessageID(3);
    action.logAction(&game);
    EXPECT_EQ(game.generalLog(), "Action: 12, NULL\nAction: 12, Strike\n");
}
