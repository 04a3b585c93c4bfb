/*
 * Exercises the network service's settings and the ping command without opening a connection. The
 * service is a singleton built on demand from static default address fields, so the fixture sets
 * those defaults before each test and releases the service afterwards. Settings can outlive a
 * release, which is why tests release and ask for a new instance to see what stays. The ping tests
 * need no service and work on byte streams alone.
 */
#include "common/all/binarystream.h"
#include "common/networking/networkcommand_ping.h"
#include "common/networking/networkservice.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

namespace {

class NetworkServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { setTestNetworkDefaults(); }
    void TearDown() override
    {
        NetworkService::release();
        // Turning the proxy off takes an instance, so one is created just for this call and
        // released again.
        NetworkService::instance()->setProxy(false, 5, "", 1080, "", "");
        NetworkService::release();
    }
};

TEST_F(NetworkServiceTest, RefusesToStartWithoutTheDefaultAddress)
{
    NetworkService::sDefaultHost = nullptr;
    EXPECT_HV_ASSERT(NetworkService::instance(), "0 != NetworkService::sDefaultHost");
    // Puts the host back so that the port is the one default missing in the second check.
    setTestNetworkDefaults();
    NetworkService::sDefaultPort = 0;
    EXPECT_HV_ASSERT(NetworkService::instance(), "0 != NetworkService::sDefaultPort");
    // The teardown calls instance() as well, which asserts unless both defaults are back.
    setTestNetworkDefaults();
}

TEST_F(NetworkServiceTest, OnlyPort80ReplacesTheConfiguredPort)
{
    NetworkService* network = NetworkService::instance();
    network->setServerPort(6789);
    // 6789 is ignored and the default 3984 stays.
    EXPECT_EQ(network->getServerPort(), 3984);
    EXPECT_EQ(network->getConnectPort(), 3984);
    network->setServerPort(80);
    EXPECT_EQ(network->getServerPort(), 80);
    EXPECT_EQ(network->getConnectPort(), 80);

    // The choice outlives the service, until the process forgets it.
    NetworkService::release();
    EXPECT_EQ(NetworkService::instance()->getConnectPort(), 80);
    NetworkService::forgetServerPortPreference();
    NetworkService::release();
    EXPECT_EQ(NetworkService::instance()->getConnectPort(), 3984);
}

TEST_F(NetworkServiceTest, ConnectsThroughTheProxyWhileOneIsUsed)
{
    NetworkService* network = NetworkService::instance();
    network->setProxy(true, 4, "proxy.example", 1081, "user", "secret");
    EXPECT_EQ(network->getConnectHost(), "proxy.example");
    EXPECT_EQ(network->getConnectPort(), 1081);
    EXPECT_EQ(NetworkService::getSocksVersion(), 4);
    EXPECT_EQ(NetworkService::getProxyUser(), "user");
    EXPECT_EQ(NetworkService::getProxyPassword(), "secret");

    // The flag decides: a proxy host and port are still passed here, but the connect address goes
    // back to the server's.
    network->setProxy(false, 5, "proxy.example", 1081, "", "");
    EXPECT_EQ(network->getConnectHost(), "play.vexhall.example");
    EXPECT_EQ(network->getConnectPort(), network->getServerPort());
    EXPECT_EQ(network->getState(), NetworkService::kNotConnected);
}

TEST_F(NetworkServiceTest, DropsEveryCommand)
{
    NetworkCommand_Ping ping;
    EXPECT_FALSE(NetworkService::instance()->sendCommand(&ping));
    EXPECT_FALSE(NetworkService::instance()->update());
}

TEST(NetworkCommandPingTest, IsItsHeaderAndTheSpoofValue)
{
    NetworkCommand_Ping ping;
    BinaryStream stream;
    ping.convertComponentToData(stream);
    EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x20, 0x07, 0x01, 0x00}));

    NetworkCommand_Ping spoofed;
    spoofed.setSpoofValue(9);
    BinaryStream written;
    spoofed.convertComponentToData(written);
    NetworkCommand_Ping read;
    // A separate object does the reading, so the 9 can come from nowhere but the stream.
    ASSERT_TRUE(read.reconstructComponentFromData(written));
    EXPECT_EQ(read.getSpoofValue(), 9);

    // The caller owns the clone.
    std::unique_ptr<NetworkCommand> copy(spoofed.clone());
    EXPECT_EQ(static_cast<NetworkCommand_Ping*>(copy.get())->getSpoofValue(), 9);
    std::string description;
    copy->describe(description);
    EXPECT_EQ(description, "Ping Network Command\nSpoof value: 9\n");
}

TEST(NetworkCommandPingTest, OtherCommandsDoNotReadItsBytes)
{
    NetworkCommand_Ping ping;
    BinaryStream stream;
    ping.convertComponentToData(stream);
    NetworkCommand base;
    // The plain base command refuses bytes that begin with a ping's header.
    EXPECT_FALSE(base.reconstructComponentFromData(stream));
}

} // namespace
