/*
 * Writes entries into temporary settings, calls readNetworkSettings and checks what the shared
 * NetworkService reports afterwards. The entries must be in place before that call. The proxy
 * password is followed through two places, the settings and the SecretStore made for them, and the
 * settings file itself is searched for clear text.
 */
#include "client/startup/networksettings.h"
#include "common/networking/networkservice.h"
#include "platform/secretstore.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarysettings.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class NetworkSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { setTestNetworkDefaults(); }
    void TearDown() override
    {
        // The service outlives a single test, so the proxy goes back to the values the defaults
        // test expects, version 5 and port 1080, before the instance is released.
        NetworkService::instance()->setProxy(false, 5, "", 1080, "", "");
        NetworkService::release();
    }

    void write(const char* keyText, const QVariant& value)
    {
        // The keys keep their leading slash: "/netconfig/port80" is written as
        // "Vexhall//netconfig/port80". The secret store is given the key without this prefix.
        mSettings.settings().writeEntry(QString("Vexhall/%1").arg(keyText), value);
    }

    TemporarySettings mSettings;
};

TEST_F(NetworkSettingsTest, DefaultsKeepThePortAndUseNoProxy)
{
    readNetworkSettings();
    const NetworkService* network = NetworkService::instance();
    EXPECT_EQ(network->getServerPort(), 3984);
    EXPECT_FALSE(NetworkService::isUsingSocks());
    EXPECT_EQ(NetworkService::getSocksVersion(), 5);
    EXPECT_EQ(NetworkService::getProxyPort(), 1080);
    EXPECT_EQ(NetworkService::getProxyHost(), "");
    EXPECT_EQ(network->getConnectHost(), "play.vexhall.example");
}

TEST_F(NetworkSettingsTest, HandsTheStoredProxyToTheNetworkService)
{
    write("/netconfig/usesocks", true);
    write("/netconfig/socksversion", 4);
    write("/netconfig/proxyhost", "proxy.example");
    write("/netconfig/proxyport", 1081);
    write("/netconfig/proxyuser", "someone");
    // Both places now hold a password under the same key, and the stored "hidden" has to win over
    // the settings entry.
    ASSERT_TRUE(SecretStore::forSettings(mSettings.settings()).store("/netconfig/proxypass", "hidden"));
    write("/netconfig/proxypass", "stale clear text");

    readNetworkSettings();
    EXPECT_TRUE(NetworkService::isUsingSocks());
    EXPECT_EQ(NetworkService::getSocksVersion(), 4);
    EXPECT_EQ(NetworkService::getProxyUser(), "someone");
    EXPECT_EQ(NetworkService::getProxyPassword(), "hidden");
    // With the proxy in use, the connection goes to the proxy's host and port instead of the game
    // server's.
    EXPECT_EQ(NetworkService::instance()->getConnectHost(), "proxy.example");
    EXPECT_EQ(NetworkService::instance()->getConnectPort(), 1081);

    mSettings.settings().sync();
    QFile settingsFile(mSettings.settings().fileName());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settingsFile.readAll().contains("hidden"));
}

TEST_F(NetworkSettingsTest, MovesAClearTextPasswordFromTheSettingsIntoTheSecretStore)
{
    write("/netconfig/proxyuser", "someone");
    write("/netconfig/proxypass", "plain");
    readNetworkSettings();
    EXPECT_EQ(NetworkService::getProxyPassword(), "plain");
    EXPECT_EQ(SecretStore::forSettings(mSettings.settings()).find("/netconfig/proxypass"), "plain");

    mSettings.settings().sync();
    QFile settingsFile(mSettings.settings().fileName());
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray stored = settingsFile.readAll();
    // Finding the user name proves that the entries reached the disk, so the password's absence
    // below means something.
    EXPECT_TRUE(stored.contains("someone"));
    EXPECT_FALSE(stored.contains("plain"));
}

TEST_F(NetworkSettingsTest, Port80SelectsPort80)
{
    write("/netconfig/port80", true);
    readNetworkSettings();
    EXPECT_EQ(NetworkService::instance()->getServerPort(), 80);
}

} // namespace
