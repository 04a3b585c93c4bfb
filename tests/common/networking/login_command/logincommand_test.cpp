/*
 * Checks the login commands as bytes, as text and in action. One set of filled commands feeds both
 * the round trip and the description tests, while hand-written byte lists pin the stream layout
 * and the defaults for older versions. The execution tests follow a login: a received challenge
 * makes the login service send a response, which the command observer keeps, and a received result
 * updates the client application and queues a display action. The login service, the application
 * and the server region are shared by the whole process, so the fixture clears them after each
 * test.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/client/clientapplication.h"
#include "common/networking/login_command/logincommand.h"
#include "common/networking/login_command/logincommand_displaymotd.h"
#include "common/networking/login_command/logincommand_getchallenge.h"
#include "common/networking/login_command/logincommand_guestlogin.h"
#include "common/networking/login_command/logincommand_respondtochallenge.h"
#include "common/networking/login_command/logincommand_results.h"
#include "common/networking/login_command/logincommand_sendchallenge.h"
#include "common/networking/login_command/logincommandfactories.h"
#include "common/networking/loginservice.h"
#include "common/networking/commandarchive.h"
#include "common/networking/serverregion.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <QByteArray>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Sixteen different values, so a shifted, swapped or missing byte shows up in a comparison.
constexpr uint8_t kResponse[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// One command of each login class, base class first. The description test pairs them with its
// texts by position, so a new command needs its text at the same place there.
std::vector<std::unique_ptr<NetworkCommand>> filledLoginCommands()
{
    std::vector<std::unique_ptr<NetworkCommand>> commands;
    commands.emplace_back(new LoginCommand);
    auto* get = new LoginCommand_GetChallenge;
    get->setLoginName("ann");
    commands.emplace_back(get);
    auto* send = new LoginCommand_SendChallenge;
    send->setChallenge("c4f3-17");
    commands.emplace_back(send);
    auto* respond = new LoginCommand_RespondToChallenge;
    respond->setResponse(kResponse);
    respond->setVersionEntry(1, 22);
    // A negative entry makes the round trip cover the sign as well.
    respond->setVersionEntry(4, -9);
    respond->setLocale("de_DE");
    respond->setPlatform("winXP");
    commands.emplace_back(respond);
    auto* results = new LoginCommand_Results;
    results->setLoginSucceeded(true);
    results->setExplanation(3);
    // With the server bits the ID is 536870954, the number the description test expects.
    results->setAccountID((1 << 29) | 42);
    results->setUseExplanation(true);
    results->setServerID(1);
    commands.emplace_back(results);
    auto* motd = new LoginCommand_DisplayMOTD;
    motd->setMessageFields("first", 1, 2, "Welcome\nback");
    commands.emplace_back(motd);
    auto* guest = new LoginCommand_GuestLogin;
    guest->setVersionEntry(2, 5);
    guest->setLocale("en_GB");
    commands.emplace_back(guest);
    return commands;
}

// The three headers of a login command.
std::vector<uint8_t> loginHeaders(int32_t classID, int32_t version)
{
    // Each header is the class ID followed by the version, repeated once for each of three class
    // levels.
    return headers(classID, version, 3);
}

class LoginCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        registerLoginCommandFactories();
        // The observer gets only a reference, so a clone is kept for checks made after the send.
        ClientApplication::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }

    void TearDown() override
    {
        // Deleting the service drops the password, login name and platform a test has set; the
        // next instance() starts empty.
        delete LoginService::instance();
        delete ClientApplication::instance();
        // The region is set through a free function, apart from the two objects deleted above, so
        // it is put back separately.
        setServerRegion(0);
    }

    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};

TEST_F(LoginCommandTest, ArchivesCarryThreeHeadersBeforeTheFields)
{
    // The base command has no fields, so its archive is the headers alone. Its ID takes two bytes:
    // 0x2D holds the low four bits, 13, and 0x04 the rest, 4 * 16, which makes 77.
    EXPECT_EQ(archiveBytes(LoginCommand()), (Bytes{0x2D, 0x04, 0x01, 0x2D, 0x04, 0x01}));
    LoginCommand_GetChallenge get;
    get.setLoginName("ann");
    // A text is written as its length, its characters and a closing zero, so "ann" takes five
    // bytes.
    EXPECT_EQ(archiveBytes(get),
              (Bytes{0x2E, 0x04, 0x01, 0x2E, 0x04, 0x01, 0x2E, 0x04, 0x01, 0x03, 'a', 'n', 'n', 0x00}));
    LoginCommand_RespondToChallenge respond;
    respond.setResponse(kResponse);
    respond.setVersionEntry(1, 22);
    // The map {1: 22}, an empty locale and an empty platform.
    const Bytes expected = loginHeaders(80, 5) + Bytes(std::begin(kResponse), std::end(kResponse)) +
                           Bytes{0x01, 0x01, 0x26, 0x01, 0x00, 0x00, 0x00, 0x00};
    // The 16 response bytes stand without a length before them. In the map 22 takes two bytes:
    // 0x26 carries the low four bits, 6, and 0x01 the remaining 1 * 16.
    EXPECT_EQ(archiveBytes(respond), expected);

    LoginCommand_SendChallenge send;
    send.setChallenge("c");
    LoginCommand_Results results;
    results.setLoginSucceeded(true);
    results.setExplanation(3);
    results.setAccountID(42);
    results.setUseExplanation(true);
    results.setServerID(1);
    LoginCommand_DisplayMOTD motd;
    motd.setMessageFields("f", 1, 2, "m");
    LoginCommand_GuestLogin guest;
    guest.setVersionEntry(2, 5);
    guest.setLocale("en");
    // Holds pointers to the locals above, which therefore have to live until the loop is done.
    const std::pair<const NetworkCommand*, Bytes> cases[] = {
        {&send, loginHeaders(79, 1) + Bytes{0x01, 'c', 0x00}},
        // Succeeded, explanation 3, account 42, the explanation used, server 1.
        {&results, loginHeaders(81, 4) + Bytes{0x01, 0x03, 0x2A, 0x02, 0x01, 0x01}},
        // The first text, the display mode, the second number, the message.
        {&motd, loginHeaders(309, 1) + Bytes{0x01, 'f', 0x00, 0x01, 0x02, 0x01, 'm', 0x00}},
        // The map {2: 5}, then the locale.
        {&guest, loginHeaders(323, 2) + Bytes{0x01, 0x02, 0x05, 0x02, 'e', 'n', 0x00}},
    };
    for (const auto& [command, bytes] : cases)
        expectWrittenAs(*command, bytes);
}

TEST_F(LoginCommandTest, EveryLoginCommandRoundTripsThroughTheFactory)
{
    for (const auto& command : filledLoginCommands())
        expectRoundTrip(*command);
    // Another class's bytes fail at the header.
    EXPECT_EQ(readAs(LoginCommand_SendChallenge::kClassID, archiveBytes(LoginCommand_GetChallenge())), nullptr);
}

// The heading "Challenge Response:" is printed with nothing after it, so the digest made from the
// password stays out of described text.
TEST_F(LoginCommandTest, DescriptionsShowNoResponse)
{
    const std::vector<std::string> expected = {
        "",
        "Get Login Challenge\nLogin name: ann\n",
        "Send Login Challenge\nChallenge: c4f3-17\n",
        "Respond to Login Challenge\nChallenge Response:\nLocale: de_DE\nPlatform: winXP\n",
        "Login Results\nLogin Succeeded: 1\nExplanation: 3\nAccount ID: 536870954\nServer ID: 1\n",
        "Display MOTD Command\n",
        "Guest Login Challenge\n",
    };
    const auto commands = filledLoginCommands();
    // Stops here on a mismatch, since the loop indexes both lists with the same counter.
    ASSERT_EQ(commands.size(), expected.size());
    for (size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(describedText(*commands[i]), expected[i]);
}

TEST_F(LoginCommandTest, OlderVersionsReadWithDefaults)
{
    // Bytes 1 to 15 leave out the zero at the front, so the text form has no zero before its end;
    // the 'x' added below fills it up to 16.
    const std::string text(reinterpret_cast<const char*>(kResponse) + 1, 15);
    // Version 2: the response in a text of 16 bytes (1 to 15 and 'x'), then
    // the version map.
    const Bytes respondV2 = loginHeaders(80, 2) + compactInteger(16) + Bytes(text.begin(), text.end()) + Bytes{'x', 0} +
                            Bytes{0x01, 0x01, 0x26, 0x01};
    const auto respond = readAs(80, respondV2);
    ASSERT_NE(respond, nullptr);
    const auto& read = static_cast<const LoginCommand_RespondToChallenge&>(*respond);
    // The text's characters become the response bytes directly, from 1 at index 0 to 'x' at index
    // 15.
    EXPECT_EQ(read.getResponse()[0], 1);
    EXPECT_EQ(read.getResponse()[15], 'x');
    EXPECT_EQ(read.getVersionEntry(1), 22);
    // Version 2 ends after the map, so locale and platform keep their empty defaults.
    EXPECT_EQ(read.getLocale(), "");
    EXPECT_EQ(read.getPlatform(), "");
    // A text shorter than a response holds none.
    EXPECT_EQ(readAs(80, loginHeaders(80, 1) + Bytes{0x03, 'a', 'b', 'c', 0}), nullptr);

    // Version 2 results: a text in place of the explanation, no server id.
    const auto results =
        readAs(81, loginHeaders(81, 2) + Bytes{0x01, 0x02, 'n', 'o', 0x00} + compactInteger(42) + Bytes{0x01});
    ASSERT_NE(results, nullptr);
    const auto& verdict = static_cast<const LoginCommand_Results&>(*results);
    EXPECT_TRUE(verdict.getLoginSucceeded());
    // The old text "no" is read past and not turned into a number. The account after it still
    // comes out as 42, which shows that the text was consumed to its end.
    EXPECT_EQ(verdict.getExplanation(), 0);
    EXPECT_EQ(verdict.getAccountID(), 42);
    EXPECT_EQ(verdict.getServerID(), 0);

    // Version 1 of the guest login stops after the map {2: 5} and has no locale.
    const auto guest = readAs(323, loginHeaders(323, 1) + Bytes{0x01, 0x02, 0x05});
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(static_cast<const LoginCommand_GuestLogin&>(*guest).getVersionEntry(2), 5);
    EXPECT_EQ(static_cast<const LoginCommand_GuestLogin&>(*guest).getLocale(), "");
}

TEST_F(LoginCommandTest, TheChallengeIsAnsweredWithTheDigestOfDigestAndChallenge)
{
    // The two data versions differ from each other, so a mix-up of entries 2 and 4 in the response
    // would show.
    ArchetypeDB::instance().setDataVersion(13);
    ActionDB::instance().setDataVersion(7);
    // Computed apart from the client: MD5(MD5(password) || challenge).
    const std::pair<const char*, const char*> cases[] = {
        {"secret", "24ec93935db094d62fefcbde0ff7bce0"},
        {"", "d46f7704b0557cbe237a677745fa328b"},
    };
    for (const auto& [password, expected] : cases) {
        LoginService::instance()->setPassword(password);
        LoginService::instance()->setPlatform("winXP");
        LoginCommand_SendChallenge challenge;
        challenge.setChallenge("c4f3-17");
        // Executing the received challenge takes the password and platform from the login service
        // and sends the answer, which arrives in mSent through the observer.
        EXPECT_TRUE(challenge.execute());
        ASSERT_EQ(mSent.size(), 1u);
        const auto* response = dynamic_cast<const LoginCommand_RespondToChallenge*>(mSent.front().get());
        ASSERT_NE(response, nullptr);
        const auto& digest = response->getResponse();
        // The 16 raw bytes become 32 lowercase hex digits, the form of the expected values.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest.data()), 16).toHex().toStdString(), expected);
        EXPECT_EQ(response->getVersionEntry(1), 22);
        EXPECT_EQ(response->getVersionEntry(2), 13);
        EXPECT_EQ(response->getVersionEntry(4), 7);
        // Compared with the system's own locale name, so the test passes whatever the machine is
        // set to.
        EXPECT_EQ(response->getLocale(), QLocale::system().name().toStdString());
        EXPECT_EQ(response->getPlatform(), "winXP");
        // Each round expects exactly one sent command and looks at the front one, so the last
        // answer has to go.
        mSent.clear();
    }
}

TEST_F(LoginCommandTest, OnlyASuccessfulLoginMakesTheAccountCurrent)
{
    struct Case {
        bool succeeded;
        bool accountCurrent;
        int32_t region;
    };
    // The failed login comes first: after the successful one an account is current and the region
    // is 2, and the failure could no longer be seen to leave both unset.
    for (const Case c : {Case{false, false, 0}, Case{true, true, 2}}) {
        LoginCommand_Results results;
        results.setLoginSucceeded(c.succeeded);
        results.setExplanation(5);
        results.setAccountID(42);
        // Both rounds carry server 2, yet only the successful one may take it over as the region.
        results.setServerID(2);
        EXPECT_TRUE(results.execute());
        ClientApplication* application = ClientApplication::instance();
        EXPECT_EQ(application->getCurrentAccount() != nullptr, c.accountCurrent);
        EXPECT_EQ(application->getServerRegion(), c.region);
        // A failed login is posted too, so the user interface hears of either outcome through the
        // same action, with success, explanation and account in that order.
        ASSERT_EQ(application->getDisplayActionQueue().size(), 1u);
        const DisplayAction* posted = application->getDisplayActionQueue().front();
        EXPECT_EQ(posted->getType(), 14);
        EXPECT_EQ(posted->getArg(0).getValueAsBoolean(), c.succeeded);
        EXPECT_EQ(posted->getArg(1).getValueAsInteger(), 5);
        EXPECT_EQ(posted->getArg(2).getValueAsInteger(), 42);
        application->clearDisplayActions();
    }
    EXPECT_EQ(ClientApplication::instance()->getCurrentAccount()->getID(), 42);
    // TearDown does not destroy the registry, so the test drops it here together with account 42.
    AccountRegistry::destroyInstance();
}

TEST_F(LoginCommandTest, TheMessageOfTheDayGoesToTheUserInterface)
{
    LoginCommand_DisplayMOTD motd;
    motd.setMessageFields("first", 1, 2, "Welcome");
    EXPECT_TRUE(motd.execute());
    const DisplayActionList& queue = ClientApplication::instance()->getDisplayActionQueue();
    ASSERT_EQ(queue.size(), 1u);
    // The action carries the four message fields in the order they were set.
    EXPECT_EQ(queue.front()->getType(), 84);
    EXPECT_EQ(queue.front()->getArg(0).getValueAsString(), "first");
    EXPECT_EQ(queue.front()->getArg(1).getValueAsInteger(), 1);
    EXPECT_EQ(queue.front()->getArg(2).getValueAsInteger(), 2);
    EXPECT_EQ(queue.front()->getArg(3).getValueAsString(), "Welcome");
}

TEST_F(LoginCommandTest, TheLoginServiceLivesUntilDeleted)
{
    LoginService* login = LoginService::instance();
    login->setLoginName("ann");
    EXPECT_EQ(LoginService::instance(), login);
    delete login;
    // Checked by the empty name and not by the address, as a new object may be placed where the
    // deleted one was.
    EXPECT_EQ(LoginService::instance()->getLoginName(), "");
}

} // namespace
