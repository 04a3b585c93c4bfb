/*
 * Proxy and port settings are followed from their defaults through writing and reading back to the
 * network service that uses them. The password goes a separate way, into the secret store or, when
 * that refuses, into memory, and the raw settings file is searched to show that it did not land
 * there. The network service outlives a single test, so the fixture sets its defaults first and
 * puts the proxy back afterwards.
 */
#include "common/kernel/hvnetworksettings.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/networkservice.h"
#include "platform/secretstore.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarysettings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class NetworkSettingsValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { setTestNetworkDefaults(); }
    void TearDown() override
    {
        // The proxy is read through static getters, so it is put back to off, version 5 and port
        // 1080 before the instance is released. Otherwise one test's proxy could reach the next.
        NetworkService::instance()->setProxy(false, 5, "", 1080, "", "");
        NetworkService::release();
    }

    QByteArray settingsFile()
    {
        // Without the sync, recent values might not be on disk yet, and a search for the password
        // could miss it for that reason alone.
        mSettings.settings().sync();
        QFile file(mSettings.settings().fileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Each field differs from its default, such as version 4 against 5 and port 1081 against 1080,
    // so a value lost on the way shows up. The host has a non-ASCII letter to test the text
    // conversion.
    static HVNetworkSettings proxyValues()
    {
        HVNetworkSettings values;
        values.mPort80 = true;
        values.mUseSocks = true;
        values.mSocksVersion = 4;
        values.mProxyHost = QString::fromUtf8("pr\u00f6xy.example");
        values.mProxyUser = "someone";
        values.mProxyPort = 1081;
        values.mProxyPassword = "s3cret-word";
        return values;
    }

    TemporarySettings mSettings;
};

TEST_F(NetworkSettingsValuesTest, AFreshInstallationReadsTheDefaults)
{
    const HVNetworkSettings values = HVNetworkSettings::read();
    EXPECT_FALSE(values.mPort80);
    EXPECT_FALSE(values.mUseSocks);
    EXPECT_EQ(values.mSocksVersion, 5);
    EXPECT_EQ(values.mProxyHost, "");
    EXPECT_EQ(values.mProxyUser, "");
    EXPECT_EQ(values.mProxyPort, 1080);
    EXPECT_EQ(values.mProxyPassword, "");
}

TEST_F(NetworkSettingsValuesTest, WrittenValuesAreReadBackUnderTheBaseNameAndThePasswordOnlyFromTheSecretStore)
{
    proxyValues().write();
    HVSettings& settings = mSettings.settings();
    // The key has a double slash after the base name, while the reads below use a single one and
    // must still find the entries.
    EXPECT_EQ(HVNetworkSettings::key(HVNetworkSettings::kPort80Key), "Vexhall//netconfig/port80");
    EXPECT_TRUE(settings.readBoolEntry("Vexhall/netconfig/port80", false));
    EXPECT_TRUE(settings.readBoolEntry("Vexhall/netconfig/usesocks", false));
    EXPECT_EQ(settings.readNumEntry("Vexhall/netconfig/socksversion", 0), 4);
    EXPECT_EQ(settings.readEntry("Vexhall/netconfig/proxyhost"), QString::fromUtf8("pr\u00f6xy.example"));
    EXPECT_EQ(settings.readEntry("Vexhall/netconfig/proxyuser"), "someone");
    EXPECT_EQ(settings.readNumEntry("Vexhall/netconfig/proxyport", 0), 1081);
    // "absent" is the fallback passed in, so getting it back shows that there is no such entry,
    // not even an empty one.
    EXPECT_EQ(settings.readEntry("Vexhall/netconfig/proxypass", "absent"), "absent");
    EXPECT_EQ(SecretStore::forSettings(settings).find("/netconfig/proxypass"), "s3cret-word");
    EXPECT_FALSE(settingsFile().contains("s3cret-word"));

    const HVNetworkSettings read = HVNetworkSettings::read();
    EXPECT_TRUE(read.mPort80);
    EXPECT_TRUE(read.mUseSocks);
    EXPECT_EQ(read.mSocksVersion, 4);
    EXPECT_EQ(read.mProxyHost, QString::fromUtf8("pr\u00f6xy.example"));
    EXPECT_EQ(read.mProxyUser, "someone");
    EXPECT_EQ(read.mProxyPort, 1081);
    EXPECT_EQ(read.mProxyPassword, "s3cret-word");
}

TEST_F(NetworkSettingsValuesTest, TheNetworkServiceGetsThePortAndTheProxyAsEightBitText)
{
    // Port 80 sticks in the network service for the rest of the process,
    // so the service here only sees the default port.
    HVNetworkSettings values = proxyValues();
    EXPECT_EQ(values.serverPort(), 80);
    values.mPort80 = false;
    EXPECT_EQ(values.serverPort(), NetworkService::sDefaultPort);
    values.applyToNetworkService();
    const NetworkService* network = NetworkService::instance();
    EXPECT_EQ(network->getServerPort(), NetworkService::sDefaultPort);
    EXPECT_TRUE(NetworkService::isUsingSocks());
    EXPECT_EQ(NetworkService::getSocksVersion(), 4);
    // U+00F6 must arrive as the single byte F6, not as the two bytes of UTF-8.
    EXPECT_EQ(NetworkService::getProxyHost(), "pr\xf6xy.example");
    EXPECT_EQ(NetworkService::getProxyPort(), 1081);
    EXPECT_EQ(NetworkService::getProxyUser(), "someone");
    EXPECT_EQ(NetworkService::getProxyPassword(), "s3cret-word");
    // With the proxy on, the connection goes to the proxy's host and port, while getServerPort()
    // still names the server's own.
    EXPECT_EQ(network->getConnectHost(), "pr\xf6xy.example");
    EXPECT_EQ(network->getConnectPort(), 1081);

    HVNetworkSettings().applyToNetworkService();
    EXPECT_FALSE(NetworkService::isUsingSocks());
    EXPECT_EQ(network->getConnectPort(), NetworkService::sDefaultPort);
}

TEST_F(NetworkSettingsValuesTest, APasswordTheSecretStoreRefusesIsHeldInMemoryAndNeverWrittenToTheSettings)
{
    // A directory where the store's file would be cannot be written.
    const QString storePath = SecretStore::forSettings(mSettings.settings()).filePath();
    ASSERT_TRUE(QDir().mkpath(storePath));
    HVNetworkSettings values;
    values.mProxyPassword = "kept-in-memory";
    MessageCapture messages;
    values.write();
    // An assertion, because the next line reads the first message.
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("proxy password is kept until the client ends"), std::string::npos);
    // read() builds a new object, so the password must be held somewhere that outlives the one
    // that wrote it.
    EXPECT_EQ(HVNetworkSettings::read().mProxyPassword, "kept-in-memory");
    EXPECT_FALSE(settingsFile().contains("kept-in-memory"));

    // Once the store can be written again, it holds the password.
    ASSERT_TRUE(QDir(storePath).removeRecursively());
    // A different password shows that the stored one now wins over the one still held from the
    // failed write.
    values.mProxyPassword = "stored-again";
    values.write();
    EXPECT_EQ(SecretStore::forSettings(mSettings.settings()).find("/netconfig/proxypass"), "stored-again");
    EXPECT_EQ(HVNetworkSettings::read().mProxyPassword, "stored-again");
}

} // namespace
