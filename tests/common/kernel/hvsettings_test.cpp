/*
 * Exercises the settings singleton: the names it needs, the language code, keys kept per account,
 * typed entries and their defaults, size notifications and the sending of changed preferences.
 * TemporarySettings gives each test its settings, and deleting the singleton makes the next access
 * build a new one from what was stored. The account ID set through HVSettings is static state that
 * selects both the key prefix of account entries and the account whose properties are read or
 * compared. The later tests add a registered account and an observer that records the commands
 * sent.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"
#include "testsupport/assertions.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One name at a time is null while the other two are set, and the assertion must name that one.
// Each pointer is put back before the next round, so an earlier gap cannot set off a later
// assertion. The two arrays run in parallel and must keep the same order.
TEST(HVSettingsTest, NeedsItsThreeNamesInOrder)
{
    TemporarySettings temporary;
    const char* const names[] = {"HVSettings::sCompanyName", "HVSettings::sProductName", "HVSettings::sBaseDirName"};
    const char** fields[] = {&HVSettings::sCompanyName, &HVSettings::sProductName, &HVSettings::sBaseDirName};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const char* kept = *fields[i];
        *fields[i] = nullptr;
        EXPECT_HV_ASSERT(HVSettings::instance(), names[i]);
        *fields[i] = kept;
    }
}

TEST(HVSettingsTest, LanguageCodesFollowTheStoredLanguage)
{
    // 0 and 7 both give "en", but only 7, which is no known language, also logs a warning.
    const std::pair<int, const char*> cases[] = {{0, "en"}, {1, "fr"}, {2, "de"}, {3, "it"}, {4, "es"}, {7, "en"}};
    for (const auto& [language, code] : cases) {
        TemporarySettings temporary;
        temporary.settings().writeAccountEntry("/prefs/language", language);
        // The entry was written through the current instance; deleting it makes the call below
        // start from a new one that has to read the language from the store.
        HVSettings::deleteInstance();
        MessageCapture messages;
        EXPECT_EQ(temporary.settings().getLanguageCode().toStdString(), code) << language;
        const std::vector<std::string> expected =
            language == 7 ? std::vector<std::string>{"Invalid language: 7"} : std::vector<std::string>{};
        EXPECT_EQ(messages.texts(), expected) << language;
    }
}

// The system locale is read once per process, so a German one is tried in a
// process of its own.
TEST(HVSettingsDeathTest, AnUnsetLanguageFollowsAGermanSystem)
{
    // This style runs the test program anew for the child, so the locale variable is set before
    // anything there has read the locale.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The inner block destroys the temporary settings before std::exit, which does not unwind the
    // stack. The child's result travels in its exit code, 0 when both the language and its code
    // are German.
    EXPECT_EXIT(
        {
            qputenv("LC_ALL", "de_DE.UTF-8");
            bool german = false;
            {
                TemporarySettings temporary;
                HVSettings& settings = temporary.settings();
                german = settings.getLanguage() == HVSettings::kGerman && settings.getLanguageCode() == "de";
            }
            std::exit(german ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(HVSettingsTest, AccountKeysUseTheLastAccountBeforeLogin)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    // The key is the prefix, the account ID and a slash, followed by the name with its own leading
    // slash, hence the double slash. With nobody logged in and no last account, the ID is 0.
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/0//prefs/volume");
    settings.writeAccountEntry("/prefs/volume", 3);
    settings.writeEntry("/Vexhall/login/lastAccountID", 55);
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/55//prefs/volume");
    // The 3 was written under account 0, so account 55 has no entry yet and the default comes
    // back.
    EXPECT_EQ(settings.readAccountNumEntry("/prefs/volume", 10), 10);
    settings.writeAccountEntry("/prefs/volume", 6);
    // A logged-in account takes precedence over the last one, so the prefix changes from 55 to 8.
    HVSettings::setAccountID(8);
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/8//prefs/volume");
    // Without a login the keys return to account 55 and its 6; once the last account is 0 as well,
    // the 3 written first is found again.
    HVSettings::setAccountID(0);
    EXPECT_EQ(settings.readAccountNumEntry("/prefs/volume", 10), 6);
    settings.writeEntry("/Vexhall/login/lastAccountID", 0);
    EXPECT_EQ(settings.readAccountNumEntry("/prefs/volume", 10), 3);
}

TEST(HVSettingsTest, TypedAccountEntriesComeBackFromTheStore)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    settings.writeAccountEntry("/prefs/soundOn", false);
    settings.writeAccountEntry("/prefs/volume", 4);
    settings.writeAccountEntry("/prefs/scale", 0.75);
    // C++ prefers converting a literal to bool over building a QString from it, so the literal and
    // the QString below are checked separately for coming back as text.
    settings.writeAccountEntry("/prefs/skin", "dark");
    settings.writeAccountEntry("/prefs/name", QString("Ann"));
    settings.writeAccountEntry("/prefs/columns", QStringList{"Qty", "Want"});
    // Written out and then reread by a new instance, so the values below come from the store and
    // not from the old object's memory.
    settings.sync();
    HVSettings::deleteInstance();

    HVSettings& reread = temporary.settings();
    bool ok = false;
    // The defaults passed to these reads differ from the stored values, so a default cannot pass
    // for a successful read.
    EXPECT_FALSE(reread.readAccountBoolEntry("/prefs/soundOn", true, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(reread.readAccountNumEntry("/prefs/volume", 10, &ok), 4);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(reread.readAccountDoubleEntry("/prefs/scale", 1.0, &ok), 0.75);
    EXPECT_TRUE(ok);
    EXPECT_EQ(reread.readAccountEntry("/prefs/skin", "", &ok).toStdString(), "dark");
    EXPECT_TRUE(ok);
    EXPECT_EQ(reread.readAccountEntry("/prefs/name").toStdString(), "Ann");
    EXPECT_EQ(reread.readAccountListEntry("/prefs/columns", &ok), (QStringList{"Qty", "Want"}));
    EXPECT_TRUE(ok);
}

TEST(HVSettingsTest, AbsentOrUnreadableEntriesGiveTheirDefaults)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    // Text that is no number makes this one entry unreadable both as an integer and as a double;
    // the other keys read below were never written.
    settings.writeAccountEntry("/prefs/volume", "loud");
    // Set to true before each read, so that a false afterwards shows that this very call reported
    // the failure.
    bool ok = true;
    EXPECT_EQ(settings.readAccountNumEntry("/prefs/volume", 10, &ok), 10);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_DOUBLE_EQ(settings.readAccountDoubleEntry("/prefs/volume", 2.5, &ok), 2.5);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(settings.readAccountBoolEntry("/prefs/soundOn", true, &ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(settings.readAccountEntry("/prefs/skin", "plain", &ok).toStdString(), "plain");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(settings.readAccountListEntry("/prefs/columns", &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(HVSettingsTest, ListenersHearOfASizeBeforeItIsStored)
{
    testApplication();
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    settings.writeAccountEntry("/prefs/chatFont", 9);
    settings.writeAccountEntry("/buffer/size", 100);
    std::vector<std::pair<int, int>> heard;
    // The lambdas refer to locals of this test while the observer is a singleton. The receiver is
    // declared after those locals and so destroyed before them, which ends the connections in
    // time.
    QObject receiver;
    // Each listener notes the announced size together with the one still stored at that moment, so
    // {12, 9} means that 12 was announced while 9 was in the store.
    QObject::connect(HVSettingsObserver::instance(), &HVSettingsObserver::changeFont, &receiver, [&](int size) {
        heard.emplace_back(size, settings.readAccountNumEntry("/prefs/chatFont", 0));
    });
    QObject::connect(HVSettingsObserver::instance(), &HVSettingsObserver::changeBuffer, &receiver, [&](int size) {
        heard.emplace_back(size, settings.readAccountNumEntry("/buffer/size", 0));
    });

    settings.setFontSize("/prefs/chatFont", 12);
    settings.setBufferSize(500);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{12, 9}, {500, 100}}));
    EXPECT_EQ(settings.readAccountNumEntry("/prefs/chatFont", 0), 12);
    EXPECT_EQ(settings.readAccountNumEntry("/buffer/size", 0), 500);
}

// Settings with a logged-in account whose preferences are known, and a record
// of what reaches the client application's send.
class AccountPreferencesTest : public ::testing::Test
{
protected:
    // SetUp registers only this ID, so the tests use kAccountID + 1 as an account that is not
    // known.
    static constexpr int kAccountID = 41;
    static constexpr int kVolumeKey = 4200;
    static constexpr int kSkinKey = 4201;

    void SetUp() override
    {
        setTestNetworkDefaults();
        // The command is only lent to the observer, so a clone is kept and owned by the list. The
        // cast relies on these tests causing no other kind of command to be sent.
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            sent.emplace_back(static_cast<AccountCommand_SetPreferences*>(command.clone()));
        });
        Account* account = AccountRegistry::instance()->findOrCreate(kAccountID);
        account->setProperty(kVolumeKey, integerValue(7));
        account->setProperty(kSkinKey, stringValue("dark"));
    }
    // The observer captures this fixture, so the application is deleted before the fixture's
    // members go.
    void TearDown() override { delete ClientApplication::instance(); }

    TemporarySettings temporary;
    std::vector<std::unique_ptr<AccountCommand_SetPreferences>> sent;
};

TEST_F(AccountPreferencesTest, OnlyChangedPreferencesAreSent)
{
    HVSettings::setAccountID(kAccountID);
    PropertySet preferences;
    // The volume equals the account's 7 and the skin differs from its "dark", so the command
    // should carry the skin key alone.
    preferences.setProperty(kVolumeKey, integerValue(7));
    preferences.setProperty(kSkinKey, stringValue("light"));

    temporary.settings().storeAccountPreferences(preferences);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->getAccountID(), kAccountID);
    const PropertySet* carried = sent[0]->getProperties();
    ASSERT_NE(carried, nullptr);
    std::vector<int32_t> keys;
    carried->getKeys(keys);
    EXPECT_EQ(keys, std::vector<int32_t>{kSkinKey});
    // Leaving out the unchanged volume must not touch the set passed in, which still has both
    // properties.
    EXPECT_EQ(preferences.getNumProperties(), 2) << "the caller's set is left as it was";
}

TEST_F(AccountPreferencesTest, NothingIsSentWithoutAKnownAccountOrAChange)
{
    // This skin would be sent for the registered account, so the silence below comes from the
    // account: first none is logged in, then an unknown ID is.
    PropertySet changed;
    changed.setProperty(kSkinKey, stringValue("light"));
    temporary.settings().storeAccountPreferences(changed);
    HVSettings::setAccountID(kAccountID + 1);
    temporary.settings().storeAccountPreferences(changed);
    EXPECT_TRUE(sent.empty());

    // Now the account is known but both values equal its own, and no command is sent at all, not
    // even an empty one.
    HVSettings::setAccountID(kAccountID);
    PropertySet same;
    same.setProperty(kVolumeKey, integerValue(7));
    same.setProperty(kSkinKey, stringValue("dark"));
    temporary.settings().storeAccountPreferences(same);
    EXPECT_TRUE(sent.empty());
}

TEST_F(AccountPreferencesTest, AccountPropertiesNeedALoggedInKnownAccount)
{
    struct Case {
        int accountID;
        const char* warning;
    };
    // The warnings are compared in full with the logged text, spelling included, so they have to
    // change together with it.
    const Case cases[] = {{0, "accountID == 0"}, {kAccountID + 1, "coudln't get account"}};
    for (const Case& each : cases) {
        HVSettings::setAccountID(each.accountID);
        // Filled beforehand to show that a refused read leaves the caller's value alone.
        ValueData value = stringValue("untouched");
        MessageCapture messages;
        EXPECT_FALSE(temporary.settings().getAccountProperty(kVolumeKey, value));
        EXPECT_EQ(messages.texts(), std::vector<std::string>{each.warning});
        EXPECT_EQ(value.getValueAsString(), "untouched");
    }
    // With the registered account logged in, the same request succeeds and gives the 7 that SetUp
    // stored.
    HVSettings::setAccountID(kAccountID);
    ValueData value;
    EXPECT_TRUE(temporary.settings().getAccountProperty(kVolumeKey, value));
    EXPECT_EQ(value.getValueAsInteger(), 7);
}

} // namespace
