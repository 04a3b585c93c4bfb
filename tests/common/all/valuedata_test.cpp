/*
 * Pins down how ValueData, a value with a type tag and a payload to match, is set, copied,
 * compared, described, logged, evaluated and archived. Small builder functions make one value of
 * each kind, and two sample tables name them with their makers so that a test can run over many
 * kinds in one loop. valueContents turns a value into text for comparison, while archiveBytes and
 * readValueBack take it through its stored form. The fixture registers the component classes and
 * caches the text of the test message before each test, and tree and message values rely on that.
 * Misuse is expected to raise an assertion whose exact expression text is checked.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/playerareasturn.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// messageValue uses this ID and SetUp caches the text "count %n" under it, so both must keep the
// same number. With the parameter "%n" set to "2", the message reads "count 2".
constexpr int32_t kValueTestMessageID = 1;

// A rule node of the tests: evaluates to the integer 9 and keeps only the first
// candidate as a valid target.
class ValueTestNode : public ExpressionTreeNode
{
public:
    // The factory finds the class by this number when a tree is read back, so it must differ from
    // that of the other test node, 19991.
    static constexpr int32_t kClassID = 19990;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ValueTestNode"; }

    bool evaluate(ValueData& result, EvaluationEnvironment*) override
    {
        result.setInteger(9);
        return true;
    }

    bool getValidTargets(CardList& targets, EvaluationEnvironment*) override
    {
        // Cuts a longer list down to one entry. An empty list would grow to one null entry
        // instead, so tests hand this node a list that has entries.
        targets.resize(1);
        return true;
    }
};

// A rule node that keeps every candidate it is handed, so that the list a
// value hands its tree can be read back afterwards.
class CandidateKeepingNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19991;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "CandidateKeepingNode"; }
    bool getValidTargets(CardList&, EvaluationEnvironment*) override { return true; }
};

using ValuePointer = std::unique_ptr<ValueData>;

// The builders from here on return a new value on each call, so a test can change one or compare
// two without the values sharing anything.
ValuePointer boolValue(bool flag)
{
    auto value = std::make_unique<ValueData>();
    value->setBoolean(flag);
    return value;
}

ValuePointer intValue(int32_t number)
{
    auto value = std::make_unique<ValueData>();
    value->setInteger(number);
    return value;
}

ValuePointer textValue(const std::string& text)
{
    auto value = std::make_unique<ValueData>();
    value->setString(text);
    return value;
}

ValuePointer intListValue(const IntegerList& numbers)
{
    auto value = std::make_unique<ValueData>();
    // A new value is a boolean, and the list getter asserts its own tag, so the value must become
    // an integer list before the assignment. The other list and map builders follow the same
    // order.
    value->ensureIntegerList();
    value->getValueAsIntegerList() = numbers;
    return value;
}

ValuePointer textListValue(const StringList& texts)
{
    auto value = std::make_unique<ValueData>();
    value->ensureStringList();
    value->getValueAsStringList() = texts;
    return value;
}

// Sets the tag and fills in no contents. It also takes numbers that stand for no kind of value,
// such as 0, 4 and 99, which the tests use to reach the branches for unhandled tags.
ValuePointer taggedValue(int32_t typeID)
{
    auto value = std::make_unique<ValueData>();
    value->setType(typeID);
    return value;
}

// The two elements are moved in, so the list holds the very objects it was given, and they keep
// their owning flag. The elements of a copied list lose that flag.
ValuePointer valueListOf(ValuePointer first, ValuePointer second)
{
    auto value = std::make_unique<ValueData>();
    value->ensureValueDataList();
    value->getValueAsValueDataList().push_back(std::move(first));
    value->getValueAsValueDataList().push_back(std::move(second));
    return value;
}

ValuePointer intValueMapValue()
{
    auto value = std::make_unique<ValueData>();
    // The map stores a copy, so the temporary value may die at the end of the statement.
    value->setIntValueMapEntry(2, intValue(7).get());
    value->setIntValueMapEntry(5, textValue("q").get());
    return value;
}

ValuePointer intIntMapValue(const IntIntMap& entries)
{
    auto value = std::make_unique<ValueData>();
    value->ensureIntIntMap();
    value->getValueAsIntIntMap() = entries;
    return value;
}

ValuePointer propertySetValue()
{
    // The set is local to this function. The value takes over its entries and must not depend on
    // it after the return.
    PropertySet properties;
    properties.setProperty(3, *intValue(1));
    properties.setProperty(8, *textValue("p"));
    auto value = std::make_unique<ValueData>();
    value->setPropertySet(&properties);
    return value;
}

ValuePointer messageValue()
{
    // Like the property set above, the message is gone when the function returns, so the value has
    // to hold contents of its own.
    Message message;
    message.setMessageID(kValueTestMessageID);
    message.addParameter("%n", "2");
    auto value = std::make_unique<ValueData>();
    value->setMessage(&message);
    return value;
}

ValuePointer instanceIDValue()
{
    auto value = std::make_unique<ValueData>();
    value->setInstanceID(InstanceID(1, 2, 3));
    return value;
}

ValuePointer instanceIDListValue()
{
    auto value = std::make_unique<ValueData>();
    value->setInstanceIDList({InstanceID(1, 2, 3), InstanceID(4, 5)});
    return value;
}

// A tree value comes only from an archive (or a copy of such a value): the
// value's header, its tag and owning flag, then the tree as an owned pointer.
ValuePointer treeValueOf(const ExpressionTreeNode& node, int32_t owningFlag = 1)
{
    // The order of these writes is the order in which the value reads them: class ID, the number
    // 4, tag, owning flag, payload. The flag is a parameter so that a test can store 0 and see
    // what the reader makes of it.
    BinaryStream stream;
    stream.writeInt(ValueData::kClassID);
    stream.writeInt(4);
    stream.writeInt(kExpressionTreeTypeID);
    stream.writeInt(owningFlag);
    writeOwnedPointer(stream, &node);
    auto value = std::make_unique<ValueData>();
    value->reconstructComponentFromData(stream);
    return value;
}

ValuePointer treeValue()
{
    // The local node is only written out. The tree in the returned value is a new object made from
    // the bytes, which needs ValueTestNode to be registered first.
    ValueTestNode node;
    node.setNodeValue(4, *intValue(2));
    return treeValueOf(node);
}

// What a value holds, as text: its describe form, with the contents of
// property sets and trees spelled out.
std::string valueContents(const ValueData& value)
{
    // The tag comes first so that values of different kinds cannot give the same text: the integer
    // list 1, 2 becomes "6:(value integer list:1 2 )". Describing a property set or a tree gives
    // only an "unhandled type" text, hence the two branches of their own. The tree branch needs a
    // tree that is not null.
    std::string text = std::to_string(value.getType()) + ":";
    if (value.isPropertySetValue()) {
        std::vector<int32_t> keys;
        value.getValueAsPropertySet().getKeys(keys);
        for (const int32_t key : keys) {
            ValueData* property = nullptr;
            // Hands out a pointer to the set's own value, so there is nothing to free here.
            value.getValueAsPropertySet().getPropertyPointer(key, property);
            text += std::to_string(key) + "=";
            property->describe(text);
        }
    } else if (value.isExpressionTreeValue()) {
        ExpressionTreeNode* tree = value.getValueAsExpressionTree();
        text += tree->getClassName();
        for (const auto& [key, nodeValue] : tree->getNodeKeyMap())
            text += " " + std::to_string(key) + "=" + nodeValue->toString();
    } else {
        value.describe(text);
    }
    return text;
}

// Reads through the component reader, which creates the object from the class ID in the bytes. The
// check that no bytes are left over catches a writer and a reader that disagree about the length
// of a record.
ValuePointer readValueBack(const std::vector<uint8_t>& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<ValueData> value;
    EXPECT_TRUE(readComponent(stream, value));
    EXPECT_FALSE(stream.hasMoreData());
    return value;
}

// Holds a maker and not a finished value: the tables below are filled when the program starts,
// before SetUp has registered the classes that a tree value needs. It also gives each test a value
// of its own.
struct ValueSample
{
    const char* name;
    std::function<ValuePointer()> make;
};

// The kinds that can be written to a stream and read back. Tests of copying onto itself and of
// round trips run over this table, so a kind added here is covered by them as well.
const std::vector<ValueSample> kArchivableSamples = {
    {"boolean", [] { return boolValue(true); }},
    {"integer", [] { return intValue(-100000); }},
    {"string", [] { return textValue("ab"); }},
    {"tree", [] { return treeValue(); }},
    {"integer list", [] { return intListValue({1, -2}); }},
    {"string list", [] { return textListValue({"x", "y"}); }},
    {"value list", [] { return valueListOf(intValue(7), textValue("s")); }},
    {"property set", [] { return propertySetValue(); }},
    {"message", [] { return messageValue(); }},
    {"int-int map", [] { return intIntMapValue({{1, 2}, {3, 4}}); }},
    {"int-value map", [] { return intValueMapValue(); }},
};

// These kinds can be copied, but writing them raises an assertion, so they stay out of the table
// above.
const std::vector<ValueSample> kUnarchivableSamples = {
    {"instance id", [] { return instanceIDValue(); }},
    {"instance-id list", [] { return instanceIDListValue(); }},
};

class ValueDataTest : public ::testing::Test
{
protected:
    // Runs before each test. Registration has to come before a tree value is built, since such a
    // value is made by reading it from a stream.
    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<ValueTestNode>();
        ComponentFactory::registerPersistentClass<CandidateKeepingNode>();
        MessageDB::instance().setCachedText(kValueTestMessageID, "count %n");
    }

    // The message database is one shared instance; destroying it keeps the text cached for one
    // test from reaching the next.
    void TearDown() override { MessageDB::destroyInstance(); }

    // Both members are created before SetUp runs and destroyed after TearDown. Error log lines
    // land in the directory that mLogs stands for, where a test reads them back.
    TemporaryLogDirectory mLogs;
    TemporaryDataDirectory mData;
};

} // namespace

TEST_F(ValueDataTest, NewValueIsAnOwningFalseBoolean)
{
    ValueData value;
    EXPECT_TRUE(value.isBooleanValue());
    EXPECT_FALSE(value.getValueAsBoolean());
    EXPECT_TRUE(value.isOwningReference());
    std::string text;
    value.describe(text);
    EXPECT_EQ(text, "(value boolean false)");
}

TEST_F(ValueDataTest, TypedAccessAssertsTheTag)
{
    const ValueData value;
    const auto integer = intValue(1);
    // Each getter must assert on a value of another tag, and the text of the failed condition is
    // compared, so it names the tag that was asked for. The boolean value serves for the other
    // getters; the boolean getter and getBooleanText need the integer, as a new value is itself a
    // boolean.
    const struct {
        std::function<void()> access;
        const char* expression;
    } cases[] = {
        {[&] { value.getValueAsInteger(); }, "mTypeID == kIntegerTypeID"},
        {[&] { integer->getValueAsBoolean(); }, "mTypeID == kBooleanTypeID"},
        {[&] { value.getValueAsString(); }, "mTypeID == kStringTypeID"},
        {[&] { value.getValueAsExpressionTree(); }, "mTypeID == kExpressionTreeTypeID"},
        {[&] { value.getValueAsIntegerList(); }, "mTypeID == kIntegerListTypeID"},
        {[&] { value.getValueAsStringList(); }, "mTypeID == kStringListTypeID"},
        {[&] { value.getValueAsValueDataList(); }, "mTypeID == kValueDataListTypeID"},
        {[&] { value.getValueAsPropertySet(); }, "mTypeID == kPropertySetTypeID"},
        {[&] { value.getValueAsMessage(); }, "mTypeID == kMessageTypeID"},
        {[&] { value.getValueAsInstanceID(); }, "mTypeID == kInstanceIDTypeID"},
        {[&] { value.getValueAsInstanceIDList(); }, "mTypeID == kInstanceIDListTypeID"},
        {[&] { value.getValueAsIntIntMap(); }, "mTypeID == kIntIntMapTypeID"},
        {[&] { value.getValueAsIntValueMap(); }, "mTypeID == kIntValueMapTypeID"},
        {[&] { integer->getBooleanText(); }, "mTypeID == kBooleanTypeID"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        EXPECT_HV_ASSERT(testCase.access(), testCase.expression);
    }
}

TEST_F(ValueDataTest, EnsureKeepsAValueOfTheTagAndReplacesAnyOther)
{
    // The argument of an ensure call is only a starting value for when the tag has to change: the
    // integer 3 stays 3, while the string becomes the integer 7.
    auto integer = intValue(3);
    integer->ensureInteger(7);
    EXPECT_EQ(integer->getValueAsInteger(), 3);

    auto text = textValue("gone");
    text->ensureInteger(7);
    EXPECT_EQ(text->getValueAsInteger(), 7);

    auto list = intListValue({1, 2});
    list->ensureIntegerList();
    EXPECT_EQ(list->getValueAsIntegerList(), (IntegerList{1, 2}));
    list->ensureStringList();
    EXPECT_TRUE(list->getValueAsStringList().empty());

    auto flag = boolValue(true);
    // The value is already a boolean, so this call keeps it. The first ensureString changes the
    // tag and takes "s"; the second finds a string and ignores "t".
    flag->ensureBoolean(false);
    flag->ensureString("s");
    EXPECT_EQ(flag->getValueAsString(), "s");
    flag->ensureString("t");
    EXPECT_EQ(flag->getValueAsString(), "s");
}

TEST_F(ValueDataTest, SettersOfPayloadObjectsAssertTheirArgument)
{
    // The expected text is the condition that fails, here just the name of the null argument.
    ValueData value;
    EXPECT_HV_ASSERT(value.setMessage(nullptr), "message");
    EXPECT_HV_ASSERT(value.setPropertySet(nullptr), "propertySet");
    EXPECT_HV_ASSERT(value.setIntValueMapEntry(1, nullptr), "value");
}

TEST_F(ValueDataTest, IntValueMapEntriesAreCopiesAndReplaceTheirKeyOnly)
{
    auto map = intValueMapValue();
    const auto replacement = intValue(70);
    map->setIntValueMapEntry(2, replacement.get());
    EXPECT_EQ(valueContents(*map), "14:(IntValueMap Values:(2, 70) (5, q) )");
    // Equal contents alone would not show that the map made a copy, so the addresses are compared
    // too.
    EXPECT_NE(map->getValueAsIntValueMap().at(2).get(), replacement.get());

    // The source is the very entry that is being replaced. Its contents must be taken before the
    // old entry goes away, or "q" would be lost.
    map->setIntValueMapEntry(5, map->getValueAsIntValueMap().at(5).get());
    EXPECT_EQ(valueContents(*map), "14:(IntValueMap Values:(2, 70) (5, q) )");
}

TEST_F(ValueDataTest, SettingAPropertySetMergesIntoTheValuesSet)
{
    auto value = propertySetValue();
    // Key 3 exists only in the value and stays, key 8 is in both and changes from "p" to 80, and
    // key 9 is new.
    PropertySet more;
    more.setProperty(8, *intValue(80));
    more.setProperty(9, *intValue(90));
    value->setPropertySet(&more);
    EXPECT_EQ(valueContents(*value), "9:3=(value integer 1)8=(value integer 80)9=(value integer 90)");
}

TEST_F(ValueDataTest, CopiesHoldTheSameContentsInPayloadsOfTheirOwn)
{
    std::vector<ValueSample> samples = kArchivableSamples;
    samples.insert(samples.end(), kUnarchivableSamples.begin(), kUnarchivableSamples.end());
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        const auto source = sample.make();
        ValueData copy(*source);
        EXPECT_EQ(valueContents(copy), valueContents(*source));
        // The target starts as an integer list, so the copy also has to replace contents of
        // another kind, and not only fill a new value.
        auto target = intListValue({1});
        target->copyFrom(*source);
        EXPECT_EQ(valueContents(*target), valueContents(*source));
    }

    auto list = valueListOf(intValue(7), textValue("s"));
    ValueData copy(*list);
    // Changing an element of the copy must leave the source at 7, which shows that the elements
    // are copied and not just the pointers to them. The elements of the copy are marked as not
    // owning.
    copy.getValueAsValueDataList()[0]->setInteger(8);
    EXPECT_EQ(list->getValueAsValueDataList()[0]->getValueAsInteger(), 7);
    EXPECT_FALSE(copy.getValueAsValueDataList()[1]->isOwningReference());
}

// Copies share the tree, which lives while any of them holds it; a copy is
// archived as non-owning.
TEST_F(ValueDataTest, CopyOfATreeSharesItWithoutOwningIt)
{
    {
        auto read = treeValue();
        ValueData outliving(*read);
        // The value that read the tree goes first. The copy must still be able to evaluate it, so
        // the tree has to live on through the copy.
        read.reset();
        ValueData result;
        EXPECT_TRUE(outliving.evaluate(result, nullptr));
        EXPECT_EQ(result.getValueAsInteger(), 9);
    }

    const auto owner = treeValue();
    {
        // The opposite order: the copy dies at the end of the block and must leave the owner's
        // tree usable.
        ValueData copy(*owner);
        EXPECT_EQ(copy.getValueAsExpressionTree(), owner->getValueAsExpressionTree());
        EXPECT_FALSE(copy.isOwningReference());
    }
    ValueData result;
    EXPECT_TRUE(owner->evaluate(result, nullptr));
    EXPECT_EQ(result.getValueAsInteger(), 9);

    // An owning value that takes another tree lets go of its own; taking back a
    // copy of its own tree keeps it owning.
    auto other = treeValue();
    other->copyFrom(*owner);
    EXPECT_EQ(other->getValueAsExpressionTree(), owner->getValueAsExpressionTree());
    // The copy is marked as not owning but holds the owner's own tree. Taking it back must not
    // carry that mark over to the owner.
    ValueData copy(*owner);
    owner->copyFrom(copy);
    EXPECT_TRUE(owner->isOwningReference());
}

TEST_F(ValueDataTest, CopyingAPropertySetKeepsTheTargetsOtherKeys)
{
    // Copying a property set merges, where copying a list replaces. Key 1 exists only in the
    // target and stays at 10, key 3 changes from 30 to 1, and key 8 is added.
    auto target = std::make_unique<ValueData>();
    PropertySet own;
    own.setProperty(1, *intValue(10));
    own.setProperty(3, *intValue(30));
    target->setPropertySet(&own);
    target->copyFrom(*propertySetValue());
    EXPECT_EQ(valueContents(*target), "9:1=(value integer 10)3=(value integer 1)8=(value string \"p\")");
}

TEST_F(ValueDataTest, CopyOfAnInvalidOrUnusedTagIsLoggedAndAsserted)
{
    // None of these tags can be copied. The target has to stay the boolean it was, so the
    // unhandled tag must not be taken over before the assertion. Each attempt also adds one line
    // to the error log, in the order of this loop.
    for (const int32_t typeID : {0, 4, 99}) {
        SCOPED_TRACE(typeID);
        const auto source = taggedValue(typeID);
        ValueData target;
        EXPECT_HV_ASSERT(target.copyFrom(*source), "!\"Unhandled type in ValueData::copyFrom()\"");
        EXPECT_TRUE(target.isBooleanValue());
    }
    EXPECT_EQ(mLogs.read("hv_error.log"),
              "Unhandled type in ValueData::copyfrom: 0\n"
              "Unhandled type in ValueData::copyfrom: 4\n"
              "Unhandled type in ValueData::copyfrom: 99\n");
}

TEST_F(ValueDataTest, CopyingAValueOntoItselfLeavesItUnchanged)
{
    for (const auto& sample : kArchivableSamples) {
        SCOPED_TRACE(sample.name);
        auto value = sample.make();
        const std::string before = valueContents(*value);
        // The bytes are compared as well because the text leaves out the owning flag: a copy onto
        // itself that turned an owner into a non-owner would show only here.
        const std::vector<uint8_t> bytesBefore = archiveBytes(*value);
        value->copyFrom(*value);
        EXPECT_EQ(valueContents(*value), before);
        EXPECT_EQ(archiveBytes(*value), bytesBefore);
    }
}

TEST_F(ValueDataTest, CopyingOrSettingFromAPartOfItselfTakesThePart)
{
    // In each case of this test the source lies inside the value that is being overwritten.
    // Replacing the old contents destroys the source, so the new contents must be taken out first.
    auto holder = valueListOf(intListValue({1, 2}), textValue("s"));
    holder->copyFrom(*holder->getValueAsValueDataList()[0]);
    EXPECT_EQ(valueContents(*holder), "6:(value integer list:1 2 )");

    // Two steps into the same value: element 0 is the list of 1 and 2, which becomes the whole
    // value, and element 1 of that is the integer 2.
    auto list = valueListOf(valueListOf(intValue(1), intValue(2)), textValue("s"));
    list->copyFrom(*list->getValueAsValueDataList()[0]);
    EXPECT_EQ(valueContents(*list), "8:(value valuedata list:(value integer 1)(value integer 2))");
    list->copyFrom(*list->getValueAsValueDataList()[1]);
    EXPECT_EQ(valueContents(*list), "2:(value integer 2)");

    auto map = intValueMapValue();
    // The string is passed from inside the map that the call replaces, so it must be copied before
    // the map is released.
    map->setString(map->getValueAsIntValueMap().at(5)->getValueAsString());
    EXPECT_EQ(valueContents(*map), "3:(value string \"q\")");

    auto properties = propertySetValue();
    ValueData* inner = nullptr;
    properties->getValueAsPropertySet().getPropertyPointer(8, inner);
    properties->copyFrom(*inner);
    EXPECT_EQ(valueContents(*properties), "3:(value string \"p\")");

    // A set inside the set, holding a key of the outer set.
    PropertySet innerProperties;
    innerProperties.setProperty(1, *textValue("s"));
    ValueData innerSet;
    innerSet.setPropertySet(&innerProperties);
    PropertySet outerProperties;
    // Both sets use key 1. Merging the inner set into the outer one overwrites the entry that
    // holds the inner set, so the source vanishes in the middle of its own copy unless it is kept
    // first.
    outerProperties.setProperty(1, innerSet);
    ValueData outerSet;
    outerSet.setPropertySet(&outerProperties);
    outerSet.getValueAsPropertySet().getPropertyPointer(1, inner);
    outerSet.copyFrom(*inner);
    EXPECT_EQ(valueContents(outerSet), "9:1=(value string \"s\")");

    ValueTestNode node;
    node.setNodeValue(4, *intValueMapValue());
    auto tree = treeValueOf(node);
    // The source hangs on a node of the tree that this value holds, so it must be taken before the
    // value lets go of the tree.
    tree->copyFrom(*tree->getValueAsExpressionTree()->getNodeValue(4));
    EXPECT_EQ(valueContents(*tree), "14:(IntValueMap Values:(2, 7) (5, q) )");
}

TEST_F(ValueDataTest, EquivalenceByTag)
{
    // An integer and an integer list are equivalent, in either order, when the list holds the
    // integer; an integer and a boolean never are. Lists must agree in order and length. Single
    // strings ignore case, but strings in lists do not. Value lists and int-value maps that hold
    // separate elements differ even when the contents match, while two empty value lists are
    // equivalent.
    const struct {
        const char* name;
        ValuePointer first;
        ValuePointer second;
        bool expected;
    } cases[] = {
        {"integer in integer list", intValue(3), intListValue({1, 3}), true},
        {"integer list holding integer", intListValue({1, 3}), intValue(3), true},
        {"integer not in integer list", intValue(2), intListValue({1, 3}), false},
        {"different tags", intValue(1), boolValue(true), false},
        {"same boolean", boolValue(true), boolValue(true), true},
        {"different boolean", boolValue(true), boolValue(false), false},
        {"equal integers", intValue(-4), intValue(-4), true},
        {"strings ignoring case", textValue("Abc"), textValue("aBC"), true},
        {"string and its extension", textValue("Abc"), textValue("Abcd"), false},
        {"equal integer lists", intListValue({1, 2}), intListValue({1, 2}), true},
        {"integer lists in another order", intListValue({1, 2}), intListValue({2, 1}), false},
        {"string lists with case", textListValue({"Abc"}), textListValue({"aBC"}), false},
        {"equal string lists", textListValue({"a", "b"}), textListValue({"a", "b"}), true},
        {"value lists of equal contents", valueListOf(intValue(1), intValue(2)),
         valueListOf(intValue(1), intValue(2)), false},
        {"empty value lists", taggedValue(kValueDataListTypeID), taggedValue(kValueDataListTypeID), true},
        {"equal instance ids", instanceIDValue(), instanceIDValue(), true},
        {"different instance ids", instanceIDValue(), taggedValue(kInstanceIDTypeID), false},
        {"equal int-int maps", intIntMapValue({{1, 2}}), intIntMapValue({{1, 2}}), true},
        {"int-int maps of another value", intIntMapValue({{1, 2}}), intIntMapValue({{1, 3}}), false},
        {"int-value maps of equal contents", intValueMapValue(), intValueMapValue(), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.first->equivalentTo(*testCase.second), testCase.expected);
    }

    // The counterpart of the cases with equal contents: compared with itself, a list or a map
    // holds the very same elements and is equivalent.
    const auto list = valueListOf(intValue(1), intValue(2));
    EXPECT_TRUE(list->equivalentTo(*list));
    const auto map = intValueMapValue();
    EXPECT_TRUE(map->equivalentTo(*map));
}

TEST_F(ValueDataTest, EquivalenceOfTagsWithoutOneAsserts)
{
    const struct {
        const char* name;
        std::function<ValuePointer()> make;
        const char* expression;
    } cases[] = {
        {"tree", [] { return treeValue(); }, "false"},
        {"property set", [] { return propertySetValue(); }, "false"},
        {"message", [] { return messageValue(); }, "false"},
        {"invalid", [] { return taggedValue(0); }, "!\"Unhandled type in ValueData::equivalentTo()\""},
        {"unused", [] { return taggedValue(4); }, "!\"Unhandled type in ValueData::equivalentTo()\""},
        {"instance-id list", [] { return instanceIDListValue(); },
         "!\"Unhandled type in ValueData::equivalentTo()\""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both values get the same tag on purpose, as an integer and a boolean, for example, just
        // compare as not equivalent and raise no assertion.
        const auto first = testCase.make();
        const auto second = testCase.make();
        EXPECT_HV_ASSERT(first->equivalentTo(*second), testCase.expression);
    }
}

TEST_F(ValueDataTest, ComparisonByCode)
{
    // Less and greater look only at the first element of a list: 5, 1 is less than 6. An empty
    // list counts as 0 or as an empty string, so it is not less than the list -1. Strings compare
    // as unsigned bytes: 0xE9 is 233 and comes after "z", 122. The two "or equal" codes work on
    // integers and strings, but give false for the lists 1 and 2.
    const struct {
        const char* name;
        ValuePointer first;
        ValuePointer second;
        int32_t code;
        bool expected;
    } cases[] = {
        {"equal: integer in list", intValue(3), intListValue({1, 3}), kEqualComparison, true},
        {"less: integers", intValue(2), intValue(3), kLessComparison, true},
        {"less: equal integers", intValue(3), intValue(3), kLessComparison, false},
        {"less: strings", textValue("ab"), textValue("ac"), kLessComparison, true},
        {"less: proper prefix", textValue("ab"), textValue("abc"), kLessComparison, true},
        {"less: unsigned bytes", textValue("\xE9"), textValue("z"), kLessComparison, false},
        {"less: first elements", intListValue({5, 1}), intListValue({6}), kLessComparison, true},
        {"less: empty list counts as 0", intListValue({}), intListValue({-1}), kLessComparison, false},
        {"less: first strings", textListValue({"b", "z"}), textListValue({"c"}), kLessComparison, true},
        {"less: empty list counts as empty string", textListValue({}), textListValue({"a"}), kLessComparison,
         true},
        {"less: integer and string", intValue(1), textValue("2"), kLessComparison, false},
        {"greater: integers", intValue(4), intValue(3), kGreaterComparison, true},
        {"greater: first elements", intListValue({6}), intListValue({5, 9}), kGreaterComparison, true},
        {"not equal", intValue(3), intValue(4), kNotEqualComparison, true},
        {"not equal: equal strings", textValue("a"), textValue("A"), kNotEqualComparison, false},
        {"less or equal: integers", intValue(3), intValue(3), kLessOrEqualComparison, true},
        {"less or equal: greater integer", intValue(4), intValue(3), kLessOrEqualComparison, false},
        {"less or equal: strings", textValue("b"), textValue("b"), kLessOrEqualComparison, true},
        {"less or equal: greater string", textValue("c"), textValue("b"), kLessOrEqualComparison, false},
        {"less or equal: lists", intListValue({1}), intListValue({2}), kLessOrEqualComparison, false},
        {"greater or equal: integers", intValue(2), intValue(3), kGreaterOrEqualComparison, false},
        {"greater or equal: strings", textValue("b"), textValue("a"), kGreaterOrEqualComparison, true},
        {"contains: integer", intListValue({1, 2}), intValue(2), kContainsComparison, true},
        {"contains: empty list", intListValue({1, 2}), intListValue({}), kContainsComparison, true},
        {"contains: part of a list", intListValue({1, 2}), intListValue({2, 3}), kContainsComparison, false},
        {"contains: string with case", textListValue({"a", "b"}), textValue("B"), kContainsComparison, false},
        {"contains: string", textListValue({"a", "b"}), textValue("b"), kContainsComparison, true},
        {"contains: string list", textListValue({"a", "b"}), textListValue({"b", "a"}), kContainsComparison,
         true},
        {"contains: integers", intValue(2), intValue(2), kContainsComparison, false},
        {"is in: substring", textValue("ab"), textValue("xaby"), kIsInComparison, true},
        {"is in: substring with case", textValue("AB"), textValue("xaby"), kIsInComparison, false},
        {"is in: integer in list", intValue(2), intListValue({1, 2}), kIsInComparison, true},
        {"is in: integers", intValue(2), intValue(2), kIsInComparison, true},
        {"is in: string in list", textValue("b"), textListValue({"a", "b"}), kIsInComparison, true},
        {"is in: list in list", intListValue({1}), intListValue({1, 2}), kIsInComparison, true},
        {"is in: list not in list", intListValue({3}), intListValue({1, 2}), kIsInComparison, false},
        {"is in: integer and string", intValue(1), textValue("1"), kIsInComparison, false},
        {"intersects: integer lists", intListValue({1, 2}), intListValue({2, 3}), kIntersectsComparison, true},
        {"intersects: disjoint lists", intListValue({1}), intListValue({2}), kIntersectsComparison, false},
        {"intersects: string lists", textListValue({"a"}), textListValue({"b", "a"}), kIntersectsComparison,
         true},
        {"intersects: list and integer", intListValue({1, 2}), intValue(2), kIntersectsComparison, true},
        {"intersects: integer and list", intValue(2), intListValue({1, 2}), kIntersectsComparison, true},
        {"intersects: strings", textValue("ab"), textValue("xaby"), kIntersectsComparison, false},
        {"intersects: booleans", boolValue(true), boolValue(true), kIntersectsComparison, false},
        {"code 0", intValue(1), intValue(1), 0, false},
        {"code 7", intValue(1), intValue(1), 7, false},
        {"code 11", intValue(1), intValue(1), 11, false},
    };
    // Contains wants the whole right side in the left list, so 1, 2 contains an empty list but not
    // 2, 3. Is in turns the sides around, finds substrings with case, and falls back on equality
    // for two integers, where contains gives false. Intersects needs a list on at least one side
    // and one common element. The codes 0, 7 and 11 give false and raise no assertion.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.first->compare(*testCase.second, testCase.code), testCase.expected);
    }
}

TEST_F(ValueDataTest, IntegerAndStringQueries)
{
    EXPECT_TRUE(intValue(4)->containsInteger(4));
    EXPECT_TRUE(intListValue({3, 4})->containsInteger(4));
    EXPECT_FALSE(textValue("4")->containsInteger(4));
    EXPECT_TRUE(intListValue({3, 4})->integerListContains(3));
    EXPECT_FALSE(intListValue({3, 4})->integerListContains(5));

    // The value matches when it begins the given text, ignoring case: "Fleet" fits "FLEETS", but
    // "Fleets" does not fit the shorter "fleet". The match must start at the first character, and
    // an empty value does not even match an empty text.
    const struct {
        const char* value;
        const char* text;
        bool expected;
    } cases[] = {
        {"Fleet", "fleet", true},
        {"Fleet", "FLEETS", true},
        {"Fleets", "fleet", false},
        {"", "", false},
        {"Fleet", "a fleet", false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.value) + " / " + testCase.text);
        EXPECT_EQ(textValue(testCase.value)->equalsString(testCase.text), testCase.expected);
    }
    EXPECT_FALSE(intValue(1)->equalsString("1"));
}

TEST_F(ValueDataTest, DescribeByTag)
{
    // Int-int maps come out in key order, whatever the order in which they were filled. Values
    // inside an int-value map use their short text, so the string appears as q without quotes.
    // Property sets, instance-id lists and the unused tag 4 share the text for an unknown type,
    // while the tree has a name of its own.
    const struct {
        ValuePointer value;
        const char* expected;
    } cases[] = {
        {boolValue(true), "(value boolean true)"},
        {intValue(-5), "(value integer -5)"},
        {textValue("ab"), "(value string \"ab\")"},
        {taggedValue(0), "(value unhandled type: invalid)"},
        {treeValue(), "(value unhandled type: expression tree)"},
        {intListValue({1, 2}), "(value integer list:1 2 )"},
        {textListValue({"x", "y"}), "(value string list:x y )"},
        {valueListOf(intValue(7), textValue("s")), "(value valuedata list:(value integer 7)(value string \"s\"))"},
        {propertySetValue(), "(value unhandled type: unknown type)"},
        {messageValue(), "(value Message: count 2)"},
        {instanceIDValue(), "(value InsanceID: archID=1, seriesID=2, instanceNum=3)"},
        {instanceIDListValue(), "(value unhandled type: unknown type)"},
        {intIntMapValue({{3, 4}, {1, 2}}), "(IntIntMap Type:(1, 2) (3, 4) )"},
        {intValueMapValue(), "(IntValueMap Values:(2, 7) (5, q) )"},
        {taggedValue(4), "(value unhandled type: unknown type)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expected);
        // The text starts out filled to show that describe appends and does not overwrite, which
        // valueContents relies on too.
        std::string text = "> ";
        testCase.value->describe(text);
        EXPECT_EQ(text, std::string("> ") + testCase.expected);
    }

    // Each piece is formatted into a buffer of 1000 bytes.
    std::string text;
    // One byte of the buffer goes to the terminator, which leaves 999 characters. The opening
    // (value string " takes 15 of them, so 984 letters fit, and the closing quote and bracket are
    // cut off as well.
    textValue(std::string(2000, 'a'))->describe(text);
    EXPECT_EQ(text, "(value string \"" + std::string(999 - 15, 'a'));
}

TEST_F(ValueDataTest, TextForms)
{
    EXPECT_EQ(intValue(-5)->toString(), "-5");
    EXPECT_EQ(textValue("ab")->toString(), "ab");
    EXPECT_EQ(messageValue()->toString(), "count 2");
    // Kinds without a short form of their own fall back on the describe text.
    EXPECT_EQ(boolValue(true)->toString(), "(value boolean true)");

    // Zero counts as not negative and gets a plus sign. Strings and messages pass through
    // unchanged.
    EXPECT_EQ(intValue(0)->toSignedString(), "+0");
    EXPECT_EQ(intValue(4)->toSignedString(), "+4");
    EXPECT_EQ(intValue(-3)->toSignedString(), "-3");
    EXPECT_EQ(textValue("ab")->toSignedString(), "ab");
    EXPECT_EQ(messageValue()->toSignedString(), "count 2");
    EXPECT_EQ(intListValue({1})->toSignedString(), "(value unhandled type: unknown type)");

    EXPECT_EQ(boolValue(true)->getBooleanText(), "true");
    EXPECT_EQ(boolValue(false)->getBooleanText(), "false");
}

TEST_F(ValueDataTest, DebugLinesGoToTheGamesGeneralLogByTag)
{
    RulesTestGame game;
    const struct {
        ValuePointer value;
        const char* expected;
    } cases[] = {
        {boolValue(true), "Type was boolean (1), value was 1"},
        {intValue(-5), "Type was integer (2), value was -5"},
        {textValue("ab"), "Type was string (3), value was \"ab\""},
        {intListValue({1, -2}), "Type was IntegerList (6), values: 1, -2, ."},
        {textListValue({"x", "y"}), "Type was StringList (7), values: x, y, ."},
        {intIntMapValue({{3, 4}, {1, 2}}), "Type was IntIntMapTypeID (13), values: (1, 2) (3, 4) ."},
        {intValueMapValue(), "Type was IntValueMapTypeID (14), values: (2, 7) (5, q) ."},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expected);
        testCase.value->printDebug(game);
        // Expects exactly one line in each pass although the game is shared by the whole loop, so
        // reading with true has to leave the log empty for the next pass.
        EXPECT_EQ(game.generalLog(true), std::string(testCase.expected) + "\n");
    }

    // These tags have no debug form. The assertion must come before anything is logged, which the
    // last check of the test confirms; the bare tag is enough, as no contents are read.
    for (const int32_t typeID : std::initializer_list<int32_t>{0, kExpressionTreeTypeID, kPropertySetTypeID,
                                                               kInstanceIDTypeID}) {
        SCOPED_TRACE(typeID);
        EXPECT_HV_ASSERT(taggedValue(typeID)->printDebug(game), "!\"Failed switch:.\"");
    }
    EXPECT_EQ(game.generalLog().find("Type was"), std::string::npos);
}

TEST_F(ValueDataTest, TreesEvaluateResolveAndNarrowTargets)
{
    const auto tree = treeValue();
    ValueData result;
    EXPECT_TRUE(tree->evaluate(result, nullptr));
    EXPECT_EQ(result.getValueAsInteger(), 9);

    // Null cards will do here, because the test node only shortens the list and does not look at
    // the entries.
    CardList targets(3, nullptr);
    EXPECT_TRUE(tree->getValidTargets(targets, nullptr));
    EXPECT_EQ(targets.size(), 1u);

    // Resolving replaces the tree in the value by its result. It has to be the last step on this
    // value, as there is no tree left to evaluate afterwards.
    EXPECT_TRUE(tree->resolveExpression(nullptr));
    EXPECT_EQ(tree->getValueAsInteger(), 9);

    const auto integer = intValue(2);
    // Holds a string beforehand, so that a failed evaluation that still wrote a result would be
    // noticed.
    ValueData untouched;
    untouched.setString("kept");
    EXPECT_FALSE(integer->evaluate(untouched, nullptr));
    EXPECT_EQ(untouched.getValueAsString(), "kept");
    EXPECT_FALSE(integer->getValidTargets(targets, nullptr));
    EXPECT_FALSE(integer->resolveExpression(nullptr));
    EXPECT_EQ(integer->getValueAsInteger(), 2);

    // The base node has no evaluation of its own and asserts when asked for one, in contrast to
    // ValueTestNode.
    const auto plainTree = treeValueOf(ExpressionTreeNode());
    EXPECT_HV_ASSERT(plainTree->evaluate(result, nullptr), "false");
}

TEST_F(ValueDataTest, AnEmptyTargetListStartsFromTheRevealedCardsOrElseThePlayAreas)
{
    RulesTestGame game;
    game.addPlayer(new Player);
    game.addPlayer(new Player);
    auto* turn = new PlayerAreasTurn;
    turn->setGame(&game);
    game.setCurrentTurn(turn);
    CardList inPlay;
    // Player 1 gets one card and player 2 gets two, each moved into the hand so that the search
    // through the play areas can find it.
    for (const int32_t playerID : {1, 2, 2}) {
        Card* card = game.addCard(playerID);
        card->moveTo(game.getPlayer(playerID)->getPlayArea()->getHand(), kPlayAreaContainmentType);
        inPlay.push_back(card);
    }
    // Created but not moved anywhere, so it is missing from the cards that the game collects. It
    // can reach the targets only through the revealed cards or through the caller.
    Card* outOfPlay = game.addCard(1);
    // This node drops nothing, so the list after the call is exactly the list that the value
    // handed to its tree.
    const auto tree = treeValueOf(CandidateKeepingNode());
    EvaluationEnvironment environment;
    environment.setGame(&game);

    // Revealed cards win over the play areas: the result is these two cards, one of them out of
    // play, and not the three cards in the hands.
    environment.setRevealedCards({inPlay[2], outOfPlay});
    CardList targets;
    EXPECT_TRUE(tree->getValidTargets(targets, &environment));
    EXPECT_EQ(targets, (CardList{inPlay[2], outOfPlay}));

    environment.setRevealedCards({});
    // Without this the two cards of the first call would remain, and a list with entries is used
    // as it is.
    targets.clear();
    EXPECT_TRUE(tree->getValidTargets(targets, &environment));
    CardList everything;
    game.collectAllCards(everything);
    ASSERT_EQ(everything.size(), 3u);
    EXPECT_EQ(targets, everything);

    // The caller's own list is kept even though cards are in play; it is filled in only when it is
    // empty.
    targets = {outOfPlay};
    EXPECT_TRUE(tree->getValidTargets(targets, &environment));
    EXPECT_EQ(targets, CardList{outOfPlay});
}

TEST_F(ValueDataTest, ValueWithoutATreeDoesNothing)
{
    BinaryStream stream;
    // Tag 5 is a tree and the last byte is the presence flag, where 1 means that no object
    // follows. The value then has the tag of a tree but a null pointer, so evaluate and
    // getValidTargets must test for it. Writing the value again gives the same six bytes.
    load(stream, {0x26, 0x01, 0x04, 0x05, 0x01, 0x01});
    ValueData value;
    EXPECT_TRUE(value.reconstructComponentFromData(stream));
    ASSERT_TRUE(value.isExpressionTreeValue());
    EXPECT_EQ(value.getValueAsExpressionTree(), nullptr);
    ValueData result;
    CardList targets(2, nullptr);
    EXPECT_FALSE(value.evaluate(result, nullptr));
    EXPECT_FALSE(value.getValidTargets(targets, nullptr));
    EXPECT_EQ(archiveBytes(value), (std::vector<uint8_t>{0x26, 0x01, 0x04, 0x05, 0x01, 0x01}));
}

TEST_F(ValueDataTest, ArchiveBytes)
{
    // A record begins with three bytes of header, then the tag, the owning flag and the payload.
    // For "ab" the payload is the length 2, the two letters and a closing 0 that the length does
    // not count. Lists and maps start with their number of entries, and the int-int map is written
    // in key order. In the int-value map, key 2 is followed by a full record for 7, then key 5 by
    // one for "q"; these inner records carry the owning flag 1.
    const struct {
        const char* name;
        ValuePointer value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"integer 5", intValue(5), {0x26, 0x01, 0x04, 0x02, 0x01, 0x05}},
        {"true", boolValue(true), {0x26, 0x01, 0x04, 0x01, 0x01, 0x01}},
        {"ab", textValue("ab"), {0x26, 0x01, 0x04, 0x03, 0x01, 0x02, 0x61, 0x62, 0x00}},
        {"integer list", intListValue({1, -2}), {0x26, 0x01, 0x04, 0x06, 0x01, 0x02, 0x01, 0x11}},
        {"int-int map", intIntMapValue({{3, 4}, {1, 2}}), {0x26, 0x01, 0x04, 0x0D, 0x01, 0x02, 0x01, 0x02, 0x03, 0x04}},
        // Elements are copies, which do not own trees: their flag is 0.
        {"value list",
         std::make_unique<ValueData>(*valueListOf(intValue(7), boolValue(false))),
         {0x26, 0x01, 0x04, 0x08, 0x01, 0x02, 0x26, 0x01, 0x04, 0x02, 0x00, 0x07, 0x26, 0x01, 0x04, 0x01, 0x00,
          0x00}},
        {"int-value map", intValueMapValue(),
         {0x26, 0x01, 0x04, 0x0E, 0x01, 0x02, 0x02, 0x26, 0x01, 0x04, 0x02, 0x01, 0x07, 0x05, 0x26, 0x01, 0x04,
          0x03, 0x01, 0x01, 0x71, 0x00}},
        // The set's own header (23, 1), its count and its entries follow the
        // presence flag 0.
        {"property set", propertySetValue(),
         {0x26, 0x01, 0x04, 0x09, 0x01, 0x00, 0x27, 0x01, 0x01, 0x02, 0x03, 0x26, 0x01, 0x04, 0x02, 0x01, 0x01,
          0x08, 0x26, 0x01, 0x04, 0x03, 0x01, 0x01, 0x70, 0x00}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(archiveBytes(*testCase.value), testCase.bytes);
    }

    const auto read = readValueBack({0x26, 0x01, 0x04, 0x02, 0x01, 0x05});
    EXPECT_EQ(read->getValueAsInteger(), 5);
    EXPECT_TRUE(read->isOwningReference());
}

TEST_F(ValueDataTest, EveryArchivableTagRoundTripsThroughTheFactory)
{
    for (const auto& sample : kArchivableSamples) {
        SCOPED_TRACE(sample.name);
        const auto value = sample.make();
        // Goes through bytes only, so what the read value holds must come from the stream and the
        // registered classes, not from the first value. Comparing the contents covers trees and
        // messages too, which have no byte table above.
        const auto read = readValueBack(archiveBytes(*value));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(valueContents(*read), valueContents(*value));
        EXPECT_TRUE(read->isOwningReference());
    }
}

TEST_F(ValueDataTest, UnarchivableTagsAssertOnWriting)
{
    // Adds the invalid tag 0 and the unused tag 4 to the kinds that hold contents but have no
    // stored form. The four must fail with the same assertion and not write a record that cannot
    // be read.
    std::vector<ValueSample> samples = kUnarchivableSamples;
    samples.push_back({"invalid", [] { return taggedValue(0); }});
    samples.push_back({"unused", [] { return taggedValue(4); }});
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        const auto value = sample.make();
        BinaryStream stream;
        EXPECT_HV_ASSERT(value->convertComponentToData(stream),
                         "!\"Unhandled type in ValueData::convertComponentToData()\"");
    }
}

TEST_F(ValueDataTest, InvalidAndUnusedTagsAssertOnReading)
{
    for (const uint8_t typeID : {0x00, 0x04}) {
        SCOPED_TRACE(typeID);
        BinaryStream stream;
        // The record stops after the owning flag. No payload is needed, since the tag is already
        // refused when the reader chooses how to go on.
        load(stream, {0x26, 0x01, 0x04, typeID, 0x01});
        ValueData value;
        EXPECT_HV_ASSERT(value.reconstructComponentFromData(stream),
                         "!\"Unhandled type in ValueData::reconstructComponentFromData()\"");
    }
}

TEST_F(ValueDataTest, AReadValueOwnsItsTreeWhateverItsStoredFlag)
{
    ValueTestNode node;
    // The stored flag is 0, as a copy would have written it. The reader has just built the tree
    // and no other value holds it, so the value must count as its owner all the same.
    const auto tree = treeValueOf(node, 0);
    EXPECT_TRUE(tree->isOwningReference());
    ASSERT_NE(tree->getValueAsExpressionTree(), nullptr);
    EXPECT_EQ(tree->getValueAsExpressionTree()->getClassID(), ValueTestNode::kClassID);
}

TEST_F(ValueDataTest, ReadingReplacesWhatTheValueHeld)
{
    // Starts with two elements, so a read that added to the old list would give 8, 9, 1 and fail
    // the check.
    auto value = intListValue({8, 9});
    BinaryStream stream;
    load(stream, archiveBytes(*intListValue({1})));
    EXPECT_TRUE(value->reconstructComponentFromData(stream));
    EXPECT_EQ(value->getValueAsIntegerList(), (IntegerList{1}));
}

TEST_F(ValueDataTest, ShortOrForeignRecordsStillReadAsSuccess)
{
    // A list whose second element is an instance id, not a value: the list
    // read stops, the value keeps the first element and reports success.
    BinaryStream stream;
    // The list announces two elements, but only one value record follows, holding 7.
    load(stream, {0x26, 0x01, 0x04, 0x08, 0x01, 0x02, 0x26, 0x01, 0x04, 0x02, 0x01, 0x07});
    InstanceID(1, 2, 3).convertComponentToData(stream);
    ValueData list;
    EXPECT_TRUE(list.reconstructComponentFromData(stream));
    EXPECT_EQ(valueContents(list), "8:(value valuedata list:(value integer 7))");

    BinaryStream truncated;
    // The string announces 5 bytes and only one is there. The part that was read is dropped, so
    // the result is empty and not "a".
    load(truncated, {0x26, 0x01, 0x04, 0x03, 0x01, 0x05, 0x61});
    ValueData text;
    EXPECT_TRUE(text.reconstructComponentFromData(truncated));
    EXPECT_EQ(text.getValueAsString(), "");

    BinaryStream noFlag;
    load(noFlag, {0x26, 0x01, 0x04, 0x01, 0x01});
    // Starts as the integer 5, so the check also shows that the tag has changed. With the payload
    // missing, the boolean comes out false.
    auto flag = intValue(5);
    EXPECT_TRUE(flag->reconstructComponentFromData(noFlag));
    EXPECT_FALSE(flag->getValueAsBoolean());
}

TEST_F(ValueDataTest, AnAbsentPropertySetOrMessageReadsAsAnEmptyOne)
{
    for (const uint8_t typeID : {kPropertySetTypeID, kMessageTypeID}) {
        SCOPED_TRACE(typeID);
        BinaryStream stream;
        // The last byte is the presence flag, and 1 means absent. The value must still get
        // contents that the getters, the copy and the text form can work with.
        load(stream, {0x26, 0x01, 0x04, typeID, 0x01, 0x01});
        ValueData value;
        EXPECT_TRUE(value.reconstructComponentFromData(stream));
        EXPECT_EQ(value.getType(), typeID);
        ValueData copy(value);
        EXPECT_EQ(valueContents(copy), valueContents(value));
    }
    BinaryStream stream;
    load(stream, {0x26, 0x01, 0x04, 0x09, 0x01, 0x01});
    ValueData value;
    value.reconstructComponentFromData(stream);
    // An absent set must give a real set with no entries, since the getter returns an object that
    // callers use directly.
    EXPECT_EQ(value.getValueAsPropertySet().getNumProperties(), 0);
}
