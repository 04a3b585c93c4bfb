/*
 * Checks how a message becomes readable text. A message holds an id and a list of parameters; the
 * text for the id comes from MessageDB, and the parameters are put into it when the text is asked
 * for. The helpers for substitution, plurals, signed numbers and capitals are tested on their own,
 * and the last tests cover the archive form.
 */
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/messages/messageparameters.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kGainsMessageID = 7;

class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        // Puts the text straight into the database's cache, so the tests need no stored message
        // file.
        MessageDB::instance().setCachedText(kGainsMessageID, "%1 gains %2");
    }

    // The database is a single shared instance, so its cached texts would otherwise reach the next
    // test.
    void TearDown() override { MessageDB::destroyInstance(); }

    // As a member it is created before SetUp and removed after TearDown, so the database never
    // outlives its directory.
    TemporaryDataDirectory mData;
};

Message gainsMessage()
{
    Message message;
    message.setMessageID(kGainsMessageID);
    message.addParameter("%1", "Alpha");
    message.addParameter("%2", "3");
    return message;
}

} // namespace

TEST_F(MessageTest, ResolvesTheStoredTextWithItsParameters)
{
    const Message message = gainsMessage();
    EXPECT_EQ(message.getRawText(), "%1 gains %2");
    EXPECT_EQ(message.getText(), "Alpha gains 3");
    MessageParameterList extra;
    // An extra parameter wins over the message's own of the same name, while the message's %2
    // still applies.
    addMessageParameter(extra, "%1", "Beta");
    EXPECT_EQ(message.getText(extra), "Beta gains 3");
}

TEST_F(MessageTest, NoMessageAndUnknownIdsResolveToTheEmptyText)
{
    Message message;
    message.addParameter("", "x");
    EXPECT_EQ(message.getText(), "");
    EXPECT_EQ(message.getRawText(), "");
    // An id without a text gives the empty text and is not treated as an error.
    message.setMessageID(999);
    EXPECT_EQ(message.getText(), "");
    EXPECT_EQ(MessageDB::instance().getMessage(999), "");
}

// Each parameter works on the result of the one before. With a to b and then b to c, "a" ends as
// "c"; in the other order b is not there yet and the result is "b". Every occurrence is replaced.
TEST_F(MessageTest, ParametersApplyInListOrder)
{
    const struct {
        const char* text;
        MessageParameterList parameters;
        const char* expected;
    } cases[] = {
        {"a", {{"a", "b"}, {"b", "c"}}, "c"},
        {"a", {{"b", "c"}, {"a", "b"}}, "b"},
        {"#n# of #n#", {{"#n#", "2"}}, "2 of 2"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // Old content shows that the result is replaced and not appended to.
        std::string result = "stale";
        substituteMessageParameters(testCase.text, testCase.parameters, result);
        EXPECT_EQ(result, testCase.expected);
    }
}

// A marker is written in its plural form. The singular list removes #s# and #es# but turns #ies#
// into y, so "all#ies#" becomes "ally".
TEST_F(MessageTest, PluralAndSingularMarkers)
{
    MessageParameterList plural;
    makePlural(plural);
    MessageParameterList singular;
    makeSingular(singular);
    const struct {
        const char* text;
        const char* asPlural;
        const char* asSingular;
    } cases[] = {
        {"card#s#", "cards", "card"},
        {"all#ies#", "allies", "ally"},
        {"box#es#", "boxes", "box"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        std::string result;
        substituteMessageParameters(testCase.text, plural, result);
        EXPECT_EQ(result, testCase.asPlural);
        substituteMessageParameters(testCase.text, singular, result);
        EXPECT_EQ(result, testCase.asSingular);
    }
}

TEST_F(MessageTest, NumericParametersAreAdjustedOrAppendedSigned)
{
    MessageParameterList parameters = {{"%n", "+1"}, {"%m", "x"}, {"%n", "5"}};
    // Both entries named %n change: +1 becomes -1 and 5 becomes +3. The sign is written even when
    // the old value had none.
    adjustNumericParameter(parameters, "%n", -2);
    EXPECT_EQ(parameters, (MessageParameterList{{"%n", "-1"}, {"%m", "x"}, {"%n", "+3"}}));

    MessageParameterList empty;
    // No entry has the name, so the amount itself is appended. The next call finds it and reaches
    // zero, written as "+0".
    adjustNumericParameter(empty, "%n", -2);
    EXPECT_EQ(empty, (MessageParameterList{{"%n", "-2"}}));
    adjustNumericParameter(empty, "%n", 2);
    EXPECT_EQ(empty, (MessageParameterList{{"%n", "+0"}}));
}

TEST_F(MessageTest, CapitalizeFirst)
{
    char text[] = "fleet";
    capitalizeFirst(text);
    EXPECT_STREQ(text, "Fleet");
    char empty[] = "";
    capitalizeFirst(empty);
    EXPECT_STREQ(empty, "");
}

TEST_F(MessageTest, CopyTakesIdAndParametersAndAssertsAMessage)
{
    Message copy;
    // copyFrom replaces the list, so this parameter must not survive.
    copy.addParameter("old", "gone");
    const Message source = gainsMessage();
    copy.copyFrom(&source);
    EXPECT_EQ(copy.getMessageID(), kGainsMessageID);
    EXPECT_EQ(copy.getParameters(), source.getParameters());
    EXPECT_HV_ASSERT(copy.copyFrom(nullptr), "message");

    // The id stays, so the text is still found, now with its placeholders visible.
    copy.clearParameters();
    EXPECT_EQ(copy.getText(), "%1 gains %2");
    copy.setParameters({{"%2", "4"}});
    EXPECT_EQ(copy.getText(), "%1 gains 4");
}

TEST_F(MessageTest, ArchiveBytesAndRoundTripThroughTheFactory)
{
    Message message;
    message.setMessageID(5);
    message.addParameter("a", "b");
    BinaryStream stream;
    message.convertComponentToData(stream);
    EXPECT_EQ(bytesOf(stream),
              (std::vector<uint8_t>{0x21, 0x15, 0x01, 0x05, 0x01, 0x01, 0x61, 0x00, 0x01, 0x62, 0x00}));

    std::unique_ptr<Message> read;
    EXPECT_TRUE(readComponent(stream, read));
    EXPECT_EQ(read->getMessageID(), 5);
    EXPECT_EQ(read->getParameters(), (MessageParameterList{{"a", "b"}}));
}

TEST_F(MessageTest, AnUnreadableParameterListAsserts)
{
    BinaryStream stream;
    // The same bytes as in the test above, except that the fifth promises two parameters and only
    // one follows. Reading asserts instead of returning a shortened list.
    load(stream, {0x21, 0x15, 0x01, 0x05, 0x02, 0x01, 0x61, 0x00, 0x01, 0x62, 0x00});
    Message message;
    EXPECT_HV_ASSERT(message.reconstructComponentFromData(stream), "false");
}
