/*
 * Follows the set-preferences command from its bytes to its effect on an account. The tests read
 * and write it with and without a property set, cut its archive short, and execute it for known
 * and unknown accounts. For a known account, execution merges the set into the account's
 * properties and posts one display action; for an unknown one it logs an error and posts nothing.
 * The factories registered in SetUp must be in place before a command is read.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/corefactories.h"
#include "common/all/persistentio.h"
#include "common/client/clientapplication.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"
#include "common/networking/account_command/accountcommandfactories.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class SetPreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerCoreFactories();
        registerAccountCommandFactories();
    }
    void TearDown() override { delete ClientApplication::instance(); }

    // The account holds 4200 = 3, and the one notice posted is display
    // action 18 with the account's id and, when told, the set.
    static void expectPreferencesAndNotice(const Account& account, size_t arguments)
    {
        ValueData value;
        // Asserted before the value is used. A failed assertion leaves this helper alone, and the
        // calling test runs on.
        ASSERT_TRUE(account.getPropertySet().getProperty(4200, value));
        EXPECT_EQ(value.getValueAsInteger(), 3);
        const DisplayActionList& posted = ClientApplication::instance()->getDisplayActionQueue();
        // The size is compared with exactly one, so an extra notice from an earlier execution
        // would show. It also guards the calls of front().
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted.front()->getType(), 18);
        ASSERT_EQ(posted.front()->getNumArgs(), arguments);
        EXPECT_EQ(posted.front()->getArg(0).getValueAsInteger(), account.getID());
    }
};

TEST_F(SetPreferencesTest, ACommandWithoutASetIsItsHeadersTheAccountAndTheNullMarker)
{
    // Class id 0x26 0x07 and version 0x01 appear twice, then come account id 7 and 0x01, the
    // marker for an absent set.
    const std::vector<uint8_t> bytes = {0x26, 0x07, 0x01, 0x26, 0x07, 0x01, 0x07, 0x01};
    BinaryStream stream;
    load(stream, bytes);
    std::unique_ptr<AccountCommand_SetPreferences> command;
    ASSERT_TRUE(readComponent(stream, command));
    EXPECT_EQ(command->getAccountID(), 7);
    EXPECT_EQ(command->getProperties(), nullptr);

    BinaryStream written;
    command->convertComponentToData(written);
    // The missing set is written as the marker again and does not turn into an empty set, which
    // would take more bytes.
    EXPECT_EQ(bytesOf(written), bytes);

    // Executed for a known account, it leaves the account's properties as
    // they are and tells the account's id alone.
    Account* account = AccountRegistry::instance()->findOrCreate(7);
    account->setProperty(4200, integerValue(3));
    EXPECT_TRUE(command->execute());
    // The count stays at the one property set above: a command without a set neither adds nor
    // clears any.
    EXPECT_EQ(account->getPropertySet().getNumProperties(), 1);
    expectPreferencesAndNotice(*account, 1);
}

TEST_F(SetPreferencesTest, PreferencesRoundTripAndTruncationFails)
{
    AccountCommand_SetPreferences command;
    command.setAccountID(41);
    PropertySet preferences;
    preferences.setProperty(4200, integerValue(3));
    command.setProperties(preferences);
    BinaryStream stream;
    command.convertComponentToData(stream);

    const std::vector<uint8_t> bytes = bytesOf(stream);
    std::unique_ptr<AccountCommand_SetPreferences> read;
    BinaryStream copy;
    load(copy, bytes);
    ASSERT_TRUE(readComponent(copy, read));
    // Checked before the set is used, since a command read with the null marker has none.
    ASSERT_NE(read->getProperties(), nullptr);
    ValueData value;
    ASSERT_TRUE(read->getProperties()->getProperty(4200, value));
    EXPECT_EQ(value.getValueAsInteger(), 3);
    std::string text;
    read->describe(text);
    EXPECT_EQ(text, "Set Preferences Account Command\nAccount Command\nAccountID: 41\nProperties: 1 of them\n");

    // Two headers, the account id 41 in two bytes, the presence flag and the
    // first byte of the set's class id; the set reads the rest itself.
    constexpr size_t kAccountLayers = 10;
    // The two headers take 3 bytes each, the account id 2, the flag 1 and the start of the set 1,
    // which makes 10. The longest cut tried is 9 bytes, ending right after the flag that promises
    // a set.
    for (size_t length = 0; length < kAccountLayers; ++length) {
        BinaryStream truncated;
        load(truncated, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        AccountCommand_SetPreferences target;
        EXPECT_FALSE(target.reconstructComponentFromData(truncated)) << length;
    }
}

TEST_F(SetPreferencesTest, ExecutingMergesIntoAKnownAccountOnly)
{
    // Must exist before the command is executed, so that the error lands in the log read below.
    TemporaryLogDirectory logs;
    AccountCommand_SetPreferences command;
    command.setAccountID(41);
    PropertySet preferences;
    preferences.setProperty(4200, integerValue(3));
    command.setProperties(preferences);

    // An unknown account is logged but does not count as failure: execute still returns true.
    EXPECT_TRUE(command.execute());
    EXPECT_TRUE(ClientApplication::instance()->getDisplayActionQueue().empty());
    EXPECT_NE(logs.read("hv_error.log").find("AccountCommand_SetPreferences: Failed to find account for 41"),
              std::string::npos);

    Account* account = AccountRegistry::instance()->findOrCreate(41);
    // The same command runs again now that the account exists. The notice has two arguments this
    // time, the account's id and the set.
    EXPECT_TRUE(command.execute());
    expectPreferencesAndNotice(*account, 2);
}

} // namespace
