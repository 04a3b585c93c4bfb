/*
 * Takes the account commands through writing, reading, executing, copying and the translation of
 * account ids. A command is archived into a BinaryStream and read back through the registered
 * factories. Executing it then changes the account registry or the lobby's lists and posts display
 * actions, which the tests compare by type number. The bulk commands carry their lists in a
 * compressed block, and several tests assemble such blocks by hand to get lengths that the
 * commands' own methods would not produce.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/containerwriter.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/account_command/accountcommand_bulkbriefintroduceaccount.h"
#include "common/networking/account_command/accountcommand_bulkintroduceaccount.h"
#include "common/networking/account_command/accountcommand_changepassword.h"
#include "common/networking/account_command/accountcommand_getaccountinfo.h"
#include "common/networking/account_command/accountcommand_introduceaccount.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"
#include "common/networking/account_command/accountcommandfactories.h"
#include "common/networking/account_command/accountlistblock.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_ping.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"
#include "common/networking/commandarchive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class AccountFamilyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factories must be registered before a test reads a command, because reading creates
        // objects by the class id found in the stream.
        setTestNetworkDefaults();
        registerCoreFactories();
        registerAccountCommandFactories();
    }
    // The client application holds the queue of display actions, so deleting it lets the next test
    // begin with an empty one.
    void TearDown() override { delete ClientApplication::instance(); }

    static std::vector<int32_t> postedTypes()
    {
        // The queue is read without being emptied. Types pile up over a test, which is why later
        // checks look at the last one or at differences in the count.
        std::vector<int32_t> types;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue())
            types.push_back(action->getType());
        return types;
    }

    // The two headers of a command of the class and account id 0.
    static void writeHeaders(BinaryStream& stream, int32_t classID)
    {
        // Two layers of the class each write the class id and a version, here 1. The account id
        // follows once, after both.
        for (int i = 0; i < 2; ++i) {
            stream.writeInt(classID);
            stream.writeInt(1);
        }
        stream.writeInt(0);
    }

    // The headers of a brief bulk command and a block of the announced
    // length over the given bytes.
    static void writeBriefBlock(BinaryStream& stream, int32_t announced, const std::vector<uint8_t>& compressed)
    {
        writeHeaders(stream, AccountCommand_BulkBriefIntroduceAccount::kClassID);
        // The block is the length before compression, the compressed size and the compressed
        // bytes. The announced length is a parameter of its own so that it can disagree with what
        // the bytes inflate to.
        stream.writeInt(announced);
        stream.writeInt(static_cast<int32_t>(compressed.size()));
        stream.writeBytes(compressed.data(), static_cast<int32_t>(compressed.size()));
    }

    template <class T>
    static std::unique_ptr<T> roundTrip(const T& command)
    {
        // Gives null after a failed read, and the expectation does not stop the test, so callers
        // check the pointer before using it.
        BinaryStream stream;
        load(stream, archiveBytes(command));
        std::unique_ptr<T> read;
        EXPECT_TRUE(readComponent(stream, read));
        return read;
    }
};

TEST_F(AccountFamilyTest, EveryClassRoundTripsAndFailsWhenCut)
{
    PropertySet properties;
    // Holding one property makes the nested set part of the archive, so cuts inside the set are
    // tried as well.
    properties.setProperty(4200, integerValue(3));
    AccountCommand_BulkBriefIntroduceAccount brief;
    brief.addAccount(3, "Ada");
    AccountCommand_BulkIntroduceAccount full;
    full.addAccount(4, "Bo", 2, properties);
    AccountCommand_ChangePassword password;
    password.setPassword("hunter2");
    AccountCommand_GetAccountInfo info;
    info.setProperties(properties);
    info.setGroupID(12);
    AccountCommand_IntroduceAccount introduce;
    introduce.setAccountName("Cy");
    introduce.setProperties(properties);
    // The list names its element type because pointers to five different classes give no common
    // type to deduce. expectRoundTrip also clones each command and tries each shorter prefix of
    // its archive, down to no bytes at all.
    for (const AccountCommand* command : std::initializer_list<const AccountCommand*>{
             &brief, &full, &password, &info, &introduce}) {
        expectRoundTrip(*command);
    }
}

TEST_F(AccountFamilyTest, APasswordTravelsAsItsDigestAndIsNeverDescribed)
{
    AccountCommand_ChangePassword command;
    command.setAccountID(7);
    command.setPassword("abc");
    const std::string digest = command.getPassword();
    // Sixteen bytes from 0x90 to 0x72 are what MD5 gives for "abc". The size is asserted first
    // because the next lines index into the digest.
    ASSERT_EQ(digest.size(), 16u);
    // Where char is signed, the byte 0x90 would compare as -112 without the cast.
    EXPECT_EQ(static_cast<uint8_t>(digest[0]), 0x90);
    EXPECT_EQ(static_cast<uint8_t>(digest[15]), 0x72);
    std::string text;
    command.describe(text);
    // The whole description is compared, so a line that showed the password or its digest would
    // fail here.
    EXPECT_EQ(text, "Change Password Account Command\nAccount Command\nAccountID: 7\n");
    const std::vector<uint8_t> bytes = archiveBytes(command);
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("abc"), std::end("abc") - 1), bytes.end());
}

TEST_F(AccountFamilyTest, AnEmptyBulkBlockIsTwoZeroCountsCompressed)
{
    AccountCommand_BulkBriefIntroduceAccount empty;
    const std::vector<uint8_t> bytes = archiveBytes(empty);
    // Two headers of class 290 and the account id, then the block.
    const std::vector<uint8_t> head = {0x22, 0x12, 0x01, 0x22, 0x12, 0x01, 0x00, 0x02};
    // The size is asserted before eight bytes are taken from the front. The last of them, 0x02, is
    // the announced length: two empty lists are two counts of one byte each. The compressed bytes
    // are not compared, since they depend on how zlib packs them.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), head);
    EXPECT_NE(roundTrip(empty), nullptr);
}

TEST_F(AccountFamilyTest, BlocksAnnouncingTooMuchFailBeforeInflating)
{
    // The first value is the smallest length above the limit, the second lies far beyond any doubt
    // of being off by one.
    for (const int32_t announced : {AccountListBlock::kMaxInnerLength + 1, 100000}) {
        const std::vector<uint8_t> compressed(4, 0);
        BinaryStream stream;
        writeBriefBlock(stream, announced, compressed);
        AccountCommand_BulkBriefIntroduceAccount command;
        EXPECT_FALSE(command.reconstructComponentFromData(stream)) << announced;
    }
}

// The lists are read only from bytes the inflation filled: a block whose
// bytes inflate to fewer than it announced fails.
TEST_F(AccountFamilyTest, ABlockInflatingShortOfItsLengthFails)
{
    // These bytes are the inner form of two empty lists, the counts of the ids and of the names.
    const uint8_t twoZeroCounts[2] = {};
    uLongf compressedLength = compressBound(2);
    std::vector<uint8_t> compressed(compressedLength);
    // compressedLength goes in as the room available and comes out as the bytes used. The vector
    // is then cut to that size, so that no unused tail enters the block.
    ASSERT_EQ(compress(compressed.data(), &compressedLength, twoZeroCounts, 2), Z_OK);
    compressed.resize(compressedLength);
    // The same bytes inflate to 2 in both rounds. Announced as 2 they are read, announced as 10
    // they leave 8 bytes unfilled and the read fails.
    for (const int32_t announced : {2, 10}) {
        BinaryStream stream;
        writeBriefBlock(stream, announced, compressed);
        AccountCommand_BulkBriefIntroduceAccount command;
        EXPECT_EQ(command.reconstructComponentFromData(stream), announced == 2) << announced;
    }
}

TEST_F(AccountFamilyTest, BulkIntroductionsNameAccountsUpToTheShorterList)
{
    AccountCommand_BulkBriefIntroduceAccount brief;
    brief.addAccount(3, "Ada");
    brief.addAccount(4, "Bo");
    auto read = roundTrip(brief);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->execute());
    EXPECT_EQ(AccountRegistry::instance()->find(4)->getName(), "Bo");
    // One action of type 67 is posted for each of the two accounts.
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{67, 67}));

    PropertySet properties;
    properties.setProperty(4200, integerValue(9));
    AccountCommand_BulkIntroduceAccount full;
    full.addAccount(5, "Cy", 1, properties);
    auto fullRead = roundTrip(full);
    ASSERT_NE(fullRead, nullptr);
    EXPECT_TRUE(fullRead->execute());
    Account* cy = AccountRegistry::instance()->find(5);
    ASSERT_NE(cy, nullptr);
    EXPECT_EQ(cy->getGender(), 1);
    EXPECT_TRUE(cy->getPropertySet().hasProperty(4200));
    // The two actions of the brief command are still in the queue, so the last one is the one to
    // check.
    EXPECT_EQ(postedTypes().back(), 16);

    // Lists of unequal length, as the wire may bring them: three ids and two
    // names introduce two accounts.
    auto countOf = [](int32_t type) {
        const std::vector<int32_t> types = postedTypes();
        return std::count(types.begin(), types.end(), type);
    };
    {
        BinaryStream inner;
        // addAccount takes an id and a name together and so can't make lists of unequal length.
        // The lists are written straight into the inner stream instead, ids first, in the order in
        // which the command reads them.
        ContainerWriter<std::vector<int32_t>>(inner).write({10, 11, 12});
        ContainerWriter<std::vector<std::string>>(inner).write({"Ed", "Flo"});
        BinaryStream stream;
        writeHeaders(stream, AccountCommand_BulkBriefIntroduceAccount::kClassID);
        // Compresses the inner bytes and writes them as the block that must follow the headers.
        AccountListBlock::write(stream, inner);
        AccountCommand_BulkBriefIntroduceAccount uneven;
        ASSERT_TRUE(uneven.reconstructComponentFromData(stream));
        // Counted before execution, because actions of the same type from earlier in the test are
        // still queued.
        const auto named = countOf(67);
        EXPECT_TRUE(uneven.execute());
        EXPECT_EQ(countOf(67) - named, 2);
        ASSERT_NE(AccountRegistry::instance()->find(11), nullptr);
        EXPECT_EQ(AccountRegistry::instance()->find(11)->getName(), "Flo");
        // The third id has no name to go with it, so its account must not come into being.
        EXPECT_EQ(AccountRegistry::instance()->find(12), nullptr);
    }
    // In the full command each of the four lists may be the short one.
    for (int shortList = 0; shortList < 4; ++shortList) {
        SCOPED_TRACE(shortList);
        // Each round has ids of its own (20 to 22, 30 to 32, 40 to 42, 50 to 52). Accounts
        // introduced in an earlier round therefore can't satisfy or spoil the lookups at the end.
        const int32_t first = 20 + 10 * shortList;
        // With shortList 1 there are ids 30, 31 and 32 but two names, so 30 and 31 are introduced
        // and 32 is not.
        const auto lengthOf = [shortList](int list) { return list == shortList ? 2 : 3; };
        std::vector<int32_t> ids;
        std::vector<std::string> names;
        std::vector<int32_t> genders;
        std::vector<std::unique_ptr<PropertySet>> sets;
        for (int i = 0; i < lengthOf(0); ++i)
            ids.push_back(first + i);
        for (int i = 0; i < lengthOf(1); ++i)
            names.push_back("Gus" + std::to_string(i));
        for (int i = 0; i < lengthOf(2); ++i)
            genders.push_back(1);
        for (int i = 0; i < lengthOf(3); ++i)
            sets.push_back(std::make_unique<PropertySet>());
        BinaryStream inner;
        // Ids, names, genders and property sets must be written in this order, as the block holds
        // nothing but the lists one after another.
        ContainerWriter<std::vector<int32_t>>(inner).write(ids);
        ContainerWriter<std::vector<std::string>>(inner).write(names);
        ContainerWriter<std::vector<int32_t>>(inner).write(genders);
        ContainerWriter<std::vector<std::unique_ptr<PropertySet>>>(inner).write(sets);
        BinaryStream stream;
        writeHeaders(stream, AccountCommand_BulkIntroduceAccount::kClassID);
        AccountListBlock::write(stream, inner);
        AccountCommand_BulkIntroduceAccount uneven;
        ASSERT_TRUE(uneven.reconstructComponentFromData(stream));
        const auto introduced = countOf(16);
        EXPECT_TRUE(uneven.execute());
        EXPECT_EQ(countOf(16) - introduced, 2);
        // The second account is the last one that all four lists cover; the third is missing from
        // one of them.
        EXPECT_NE(AccountRegistry::instance()->find(first + 1), nullptr);
        EXPECT_EQ(AccountRegistry::instance()->find(first + 2), nullptr);
    }
}

// A set the sender left out (the null marker in its place) stops the
// introduction before any account is touched.
TEST_F(AccountFamilyTest, AnIntroductionReadWithoutItsPropertySetFailsItsAssertion)
{
    AccountCommand_IntroduceAccount command;
    command.setAccountID(9);
    command.setAccountName("Di");
    command.setGender(1);
    // A set that is present is a 0 followed by its archive. The command was given no properties
    // and writes an empty set, so this sequence can be found in its bytes.
    const std::vector<uint8_t> present = compactInteger(0) + archiveBytes(PropertySet());
    std::vector<uint8_t> bytes = archiveBytes(command);
    const auto at = std::search(bytes.begin(), bytes.end(), present.begin(), present.end());
    ASSERT_NE(at, bytes.end());
    const std::vector<uint8_t> absent = compactInteger(1);
    // erase returns the position after the removed bytes, and the null marker goes in there. The
    // fields around the set keep their values, as the name read below shows.
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(present.size())), absent.begin(), absent.end());
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<AccountCommand_IntroduceAccount> read;
    // Reading accepts the missing set; it is execute that refuses it.
    ASSERT_TRUE(readComponent(stream, read));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getProperties(), nullptr);
    EXPECT_EQ(read->getAccountName(), "Di");
    const std::unique_ptr<Exception> thrown = catchException([&] { read->execute(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getExpression(), "mPropertySet");
    // Just the end is compared because the directories in front depend on where the source was
    // built.
    EXPECT_TRUE(thrown->getFileName().ends_with("accountcommand_introduceaccount.cpp")) << thrown->getFileName();
    EXPECT_EQ(AccountRegistry::instance()->find(9), nullptr);
    EXPECT_TRUE(postedTypes().empty());
}

TEST_F(AccountFamilyTest, IntroducingTheUserFillsTheSocialListsWithoutDuplicates)
{
    // Account 7 becomes the user, the condition for its social lists to reach the lobby.
    ClientApplication::instance()->setCurrentAccount(7);
    // Buddy 30 is already known, so merging {30, 31} must add 31 alone.
    LobbyService::instance()->addBuddy(30);
    PropertySet properties;
    properties.setProperty(4032, integerListValue({30, 31}));
    // A value of the wrong type under this property is passed over: execute still succeeds and the
    // ignore list stays empty.
    properties.setProperty(4115, stringValue("not a list"));
    AccountCommand_IntroduceAccount command;
    command.setAccountID(7);
    command.setAccountName("Me");
    command.setProperties(properties);
    EXPECT_TRUE(command.execute());
    EXPECT_EQ(LobbyService::instance()->getBuddyList(), (std::vector<int32_t>{30, 31}));
    EXPECT_TRUE(LobbyService::instance()->getIgnoreList().empty());

    AccountCommand_IntroduceAccount other;
    other.setAccountID(8);
    PropertySet ignoring;
    // This time the value is a proper list, but account 8 is not the user, so the lobby's ignore
    // list must stay as it was.
    ignoring.setProperty(4115, integerListValue({40}));
    other.setProperties(ignoring);
    EXPECT_TRUE(other.execute());
    EXPECT_TRUE(LobbyService::instance()->getIgnoreList().empty());
}

TEST_F(AccountFamilyTest, AccountInfoOfVersionOneHasNoGroup)
{
    BinaryStream older;
    for (int i = 0; i < 2; ++i) {
        older.writeInt(AccountCommand_GetAccountInfo::kClassID);
        older.writeInt(1);
    }
    // After the headers come account id 7 and the null marker for the property set, and then the
    // stream ends. A reader that expected a group id from version 1 would fail here; the group
    // stays 0.
    older.writeInt(7);
    older.writeInt(1);
    std::unique_ptr<AccountCommand_GetAccountInfo> info;
    ASSERT_TRUE(readComponent(older, info));
    EXPECT_EQ(info->getGroupID(), 0);
    EXPECT_TRUE(info->execute());
    EXPECT_EQ(postedTypes(), std::vector<int32_t>{75});
}

} // namespace

// Every account command qualifies its account id as it travels between the
// servers, and copies only into a command of its own class.
TEST_F(AccountFamilyTest, TheAccountIDIsTranslatedAndCopiedOnlyIntoItsFamily)
{
    // An id carries its server above bit 28 and the account number in the 29 bits below.
    const int32_t serverTwo = 2 << 29;
    struct Case
    {
        int32_t id, fromServer, toServer, expected;
    };
    // Account 5 sent from server 1 to server 2 becomes 536870917, which is server 1's bits and 5.
    // An id already marked with server 2 loses the mark on arriving there, and travel within one
    // server changes nothing.
    const Case cases[] = {
        {5, 1, 2, (1 << 29) | 5},
        {serverTwo | 5, 1, 2, 5},
        {5, 1, 1, 5},
    };
    for (const Case& c : cases) {
        AccountCommand_GetAccountInfo command;
        command.setAccountID(c.id);
        command.translateServerIDs(c.fromServer, c.toServer);
        EXPECT_EQ(command.getAccountID(), c.expected) << c.id << " from " << c.fromServer << " to " << c.toServer;
    }
    AccountCommand_IntroduceAccount source;
    source.setAccountID(7);
    // clone hands over a new object, which the pointer takes ownership of.
    std::unique_ptr<NetworkCommand> copy(source.clone());
    EXPECT_EQ(static_cast<AccountCommand*>(copy.get())->getAccountID(), 7);

    // A target outside the family fails in the base; a sibling account
    // command passes the base and fails in the source's own class.
    AccountCommand_SetPreferences preferences;
    NetworkCommand_Ping ping;
    AccountCommand_GetAccountInfo sibling;
    struct WrongTarget
    {
        const NetworkCommand* source;
        NetworkCommand* target;
        const char* file;
    };
    const WrongTarget wrongTargets[] = {
        {&source, &ping, "accountcommand.cpp"},
        {&source, &sibling, "accountcommand_introduceaccount.cpp"},
        {&preferences, &sibling, "accountcommand_setpreferences.cpp"},
    };
    for (const WrongTarget& wrong : wrongTargets) {
        // copyFrom writes from the source into its argument. The file recorded in the exception
        // tells which class layer rejected the target.
        const std::unique_ptr<Exception> thrown = catchException([&] { wrong.source->copyFrom(*wrong.target); });
        ASSERT_NE(thrown, nullptr) << wrong.file;
        EXPECT_EQ(thrown->getExpression(), "clone") << wrong.file;
        // The slash makes the whole file name match; without it, any longer name with the same
        // ending would pass.
        EXPECT_TRUE(thrown->getFileName().ends_with(std::string("/") + wrong.file)) << thrown->getFileName();
    }
}
