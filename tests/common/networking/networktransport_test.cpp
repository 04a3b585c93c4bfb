#include "common/networking/networkcommand_systemmessage.h"
#include "common/networking/networkingfactories.h"
#include "networkfixture.h"
#include "networkframes.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A service on the loopback interface: it accepts the client's connection and
// reads and writes bytes on it, waiting at most a few seconds for each.
class LoopbackPeer
{
public:
    LoopbackPeer()
    {
        static int argc = 1;
        static char name[] = "test_networking";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* application = new QCoreApplication(argc, argv);
        (void)application;
        mServer.listen(QHostAddress::LocalHost);
    }

    uint16_t port() const { return mServer.serverPort(); }

    bool accept()
    {
        if (!mServer.waitForNewConnection(kWaitMilliseconds))
            return false;
        mPeer.reset(mServer.nextPendingConnection());
        return mPeer != nullptr;
    }

    // Exactly the next length bytes the client sent; fewer when they don't come.
    Bytes read(size_t length)
    {
        while (mPeer->bytesAvailable() < static_cast<qint64>(length) && mPeer->waitForReadyRead(kWaitMilliseconds)) {
        }
        const QByteArray bytes = mPeer->read(static_cast<qint64>(length));
        return Bytes(bytes.begin(), bytes.end());
    }

    void write(const Bytes& bytes)
    {
        mPeer->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        mPeer->waitForBytesWritten(kWaitMilliseconds);
    }

    void close()
    {
        mPeer->disconnectFromHost();
        if (mPeer->state() != QAbstractSocket::UnconnectedState)
            mPeer->waitForDisconnected(kWaitMilliseconds);
    }

private:
    static constexpr int kWaitMilliseconds = 3000;

    QTcpServer mServer;
    std::unique_ptr<QTcpSocket> mPeer;
};

// The client's service pointed at the loopback peer through "host.svr" in a
// temporary working directory; bytes queued before the connection show that
// they reach the service once it is up.
class NetworkTransportTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        registerNetworkingFactories();
    }

    void writeHostFile(const std::string& text)
    {
        QFile file(QString::fromStdString(mDirectory.path("host.svr")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    static NetworkService& network() { return *NetworkService::instance(); }

    // Runs the step until the condition holds, for at most a few seconds.
    static bool runUntil(const std::function<void()>& step, const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 600; ++attempt) {
            step();
            if (condition())
                return true;
            QThread::msleep(5);
        }
        return false;
    }

    // Queues the bytes, connects and waits until the connect completed.
    void connectWith(const Bytes& queued)
    {
        network().queueOutgoing(queued.data(), static_cast<int32_t>(queued.size()));
        ASSERT_TRUE(network().connect());
        ASSERT_TRUE(runUntil([] { network().waitForConnect(10); },
                             [] { return network().getState() != NetworkService::kConnecting; }));
        ASSERT_TRUE(mPeer.accept());
    }

    // One proxy step after another until the step or the state changes.
    static void negotiateUntilNextStep()
    {
        const int32_t step = network().getSocksStep();
        runUntil([] { network().negotiateProxy(); }, [step] {
            return network().getSocksStep() != step || network().getState() != NetworkService::kNegotiatingProxy;
        });
    }

    // Queues a byte and connects to the proxy, which accepts; the
    // negotiation is about to begin.
    static void openThroughProxy(LoopbackPeer& proxy, int32_t version, const std::string& user,
                                 const std::string& password)
    {
        network().setProxy(true, version, "127.0.0.1", proxy.port(), user, password);
        network().queueOutgoing(Bytes{9}.data(), 1);
        ASSERT_TRUE(network().connect());
        ASSERT_TRUE(runUntil([] { network().waitForConnect(10); },
                             [] { return network().getState() == NetworkService::kNegotiatingProxy; }));
        ASSERT_TRUE(proxy.accept());
    }

    // Connects through a SOCKS 5 proxy and answers its greeting with the
    // method; the step after the method choice has run.
    static void greetSocks5(LoopbackPeer& proxy, const std::string& user, uint8_t method)
    {
        openThroughProxy(proxy, 5, user, "pw");
        negotiateUntilNextStep();
        ASSERT_EQ(proxy.read(4), (Bytes{5, 2, 0, 2}));
        proxy.write(Bytes{5, method});
        negotiateUntilNextStep();
    }

    TemporaryWorkingDirectory mDirectory;
    LoopbackPeer mPeer;
};

TEST_F(NetworkTransportTest, ConnectsDirectlyAndRunsTheFramesItReceives)
{
    writeHostFile("host: 127.0.0.1\nPORT, " + std::to_string(mPeer.port()) + "\n");
    connectWith(Bytes{1, 2, 3});
    EXPECT_EQ(network().getState(), NetworkService::kConnected);
    EXPECT_EQ(network().getConnectHost(), "127.0.0.1");
    EXPECT_EQ(network().getConnectPort(), mPeer.port());

    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getSendLength() == 0; }));
    EXPECT_EQ(mPeer.read(3), (Bytes{1, 2, 3}));

    // Two frames in one chunk, then one split across two.
    mPeer.write(frameOf(systemMessage("one")) + frameOf(systemMessage("two")));
    ASSERT_TRUE(runUntil([] { network().poll(); },
                         [] { return ClientApplication::instance()->getDisplayActionQueue().size() == 2; }));
    EXPECT_EQ(takeActions(), (std::vector<std::string>{"24 one", "24 two"}));
    const Bytes split = frameOf(systemMessage("split"));
    mPeer.write(Bytes(split.begin(), split.begin() + 6));
    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getReceiveLength() == 6; }));
    EXPECT_TRUE(takeActions().empty());
    mPeer.write(Bytes(split.begin() + 6, split.end()));
    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getReceiveLength() == 0; }));
    EXPECT_EQ(takeActions(), std::vector<std::string>{"24 split"});

    // The peer closes: the connection is lost once.
    mPeer.close();
    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getState() == NetworkService::kFailed; }));
    network().poll();
    EXPECT_EQ(takeActions(), std::vector<std::string>{"19"});
}

// A peer that sends a last frame and hangs up at once: the frame runs before
// the connection is lost, also when both arrive for the same poll.
TEST_F(NetworkTransportTest, TheLastFrameBeforeThePeerClosesIsRun)
{
    writeHostFile("host: 127.0.0.1\nPORT, " + std::to_string(mPeer.port()) + "\n");
    connectWith(Bytes{1});
    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getSendLength() == 0; }));
    // Two whole receive chunks: the poll reads on after them and finds the
    // end of the stream.
    std::string text(2 * NetworkService::kReceiveChunk, 'x');
    while (frameOf(systemMessage(text)).size() > size_t(2 * NetworkService::kReceiveChunk))
        text.pop_back();
    ASSERT_EQ(frameOf(systemMessage(text)).size(), size_t(2 * NetworkService::kReceiveChunk));
    mPeer.write(frameOf(systemMessage(text)));
    mPeer.close();
    ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getState() == NetworkService::kFailed; }));
    EXPECT_EQ(takeActions(), (std::vector<std::string>{"24 " + text, "19"}));
}

TEST_F(NetworkTransportTest, Socks4GrantsOrRefusesTheConnection)
{
    writeHostFile("host 127.0.0.1\nport 3984\n");
    struct Case {
        uint8_t reply;
        int32_t state;
        std::vector<std::string> actions;
    };
    const Case cases[] = {{90, NetworkService::kConnected, {}}, {91, NetworkService::kFailed, {"14 false 7 0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.reply});
        LoopbackPeer proxy;
        openThroughProxy(proxy, 4, "ann", "");
        negotiateUntilNextStep();
        EXPECT_EQ(proxy.read(12), (Bytes{4, 1, 0x0F, 0x90, 127, 0, 0, 1, 'a', 'n', 'n', 0}));
        // The reply, and a frame behind it, which stays for the frame reader.
        proxy.write(Bytes{0, c.reply, 0, 0, 0, 0, 0, 0} + frameOf(systemMessage("behind")));
        negotiateUntilNextStep();
        EXPECT_EQ(network().getState(), c.state);
        if (c.state == NetworkService::kConnected) {
            ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getSendLength() == 0; }));
            EXPECT_EQ(proxy.read(1), Bytes{9});
            network().poll();
            EXPECT_EQ(takeActions(), std::vector<std::string>{"24 behind"});
        } else {
            EXPECT_EQ(takeActions(), c.actions);
        }
    }
}

TEST_F(NetworkTransportTest, Socks5LogsInAndConnectsByHostName)
{
    struct Case {
        uint8_t loginReply;
        int32_t state;
        std::vector<std::string> actions;
    };
    const Case cases[] = {{0, NetworkService::kConnected, {}}, {1, NetworkService::kFailed, {"14 false 9 0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.loginReply});
        LoopbackPeer proxy;
        openThroughProxy(proxy, 5, "ann", "pw");
        negotiateUntilNextStep();
        EXPECT_EQ(proxy.read(4), (Bytes{5, 2, 0, 2}));
        proxy.write(Bytes{5, 2});
        negotiateUntilNextStep();
        negotiateUntilNextStep();
        EXPECT_EQ(proxy.read(8), (Bytes{1, 3, 'a', 'n', 'n', 2, 'p', 'w'}));
        proxy.write(Bytes{1, c.loginReply});
        negotiateUntilNextStep();
        if (c.state == NetworkService::kFailed) {
            EXPECT_EQ(network().getState(), NetworkService::kFailed);
            EXPECT_EQ(takeActions(), c.actions);
            continue;
        }
        negotiateUntilNextStep();
        const std::string host = "play.vexhall.example";
        const Bytes request = Bytes{5, 1, 0, 3, static_cast<uint8_t>(host.size())} + Bytes(host.begin(), host.end()) +
                              Bytes{0x0F, 0x90};
        EXPECT_EQ(proxy.read(request.size()), request);
        // A reply with a domain-name address, then a frame.
        proxy.write(Bytes{5, 0, 0, 3, 2, 'h', 'i', 0x0F, 0x90} + frameOf(systemMessage("behind")));
        negotiateUntilNextStep();
        EXPECT_EQ(network().getState(), NetworkService::kConnected);
        ASSERT_TRUE(runUntil([] { network().poll(); }, [] { return network().getSendLength() == 0; }));
        EXPECT_EQ(proxy.read(1), Bytes{9});
        network().poll();
        EXPECT_EQ(takeActions(), std::vector<std::string>{"24 behind"});
    }
}

TEST_F(NetworkTransportTest, Socks5ReportsWhatTheProxyRefuses)
{
    struct Case {
        uint8_t reply;
        const char* action;
    };
    const Case cases[] = {{1, "14 false 7 0"},  {2, "14 false 10 0"}, {3, "14 false 6 0"}, {6, "14 false 6 0"},
                          {7, "14 false 7 0"},  {8, "14 false 7 0"},  {9, "14 false 7 0"}, {255, "14 false 7 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.reply});
        LoopbackPeer proxy;
        greetSocks5(proxy, "", 0);
        negotiateUntilNextStep();
        proxy.read(27);
        proxy.write(Bytes{5, c.reply, 0, 1, 10, 0, 0, 1, 0, 80});
        negotiateUntilNextStep();
        EXPECT_EQ(network().getState(), NetworkService::kFailed);
        EXPECT_EQ(takeActions(), std::vector<std::string>{c.action});
    }

    // Neither method accepted.
    LoopbackPeer proxy;
    greetSocks5(proxy, "", 0xFF);
    EXPECT_EQ(network().getState(), NetworkService::kFailed);
    EXPECT_EQ(takeActions(), std::vector<std::string>{"14 false 8 0"});
}

TEST_F(NetworkTransportTest, Socks5SendsNoNameLongerThanItsLengthByte)
{
    LoopbackPeer proxy;
    greetSocks5(proxy, std::string(256, 'u'), 2);
    negotiateUntilNextStep();
    EXPECT_EQ(network().getState(), NetworkService::kFailed);
    EXPECT_EQ(takeActions(), std::vector<std::string>{"14 false 7 0"});
    EXPECT_TRUE(proxy.read(1).empty());
}

TEST_F(NetworkTransportTest, ReportsAProxyThatCannotBeReachedOrResolved)
{
    network().setProxy(true, 5, "", 1080, "", "");
    network().queueOutgoing(Bytes{9}.data(), 1);
    EXPECT_FALSE(network().connect());
    EXPECT_EQ(network().getState(), NetworkService::kFailed);
    EXPECT_EQ(takeActions(), std::vector<std::string>{"14 false 11 0"});

    // A port nobody listens on any more refuses at once or once the connect
    // has run.
    uint16_t closedPort = 0;
    {
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    network().prepareLogin();
    network().setProxy(true, 5, "127.0.0.1", closedPort, "", "");
    network().queueOutgoing(Bytes{9}.data(), 1);
    ASSERT_TRUE(network().connect());
    runUntil([] { network().waitForConnect(10); },
             [] { return network().getState() != NetworkService::kConnecting; });
    EXPECT_EQ(network().getState(), NetworkService::kFailed);
    const std::vector<std::string> actions = takeActions();
    EXPECT_TRUE(actions == std::vector<std::string>{"14 false 13 0"} ||
                actions == std::vector<std::string>{"14 false 43 0"})
        << (actions.empty() ? "" : actions.front());
}

TEST_F(NetworkTransportTest, SendsNothingAndRecoversForTheNextLogin)
{
    NetworkCommand_SystemMessage message;
    EXPECT_FALSE(network().sendCommand(&message));
    EXPECT_FALSE(network().update());
    EXPECT_EQ(network().getSendLength(), 0);
    EXPECT_EQ(network().flushSendBuffer(), 0);

    // Without a connection, queued bytes wait; resetting drops them.
    network().queueOutgoing(Bytes{1, 2}.data(), 2);
    EXPECT_EQ(network().getPendingLength(), 2);
    network().resetConnectionState();
    EXPECT_EQ(network().getPendingLength(), 0);

    // A failed connection may be tried again after prepareLogin.
    network().setProxy(true, 5, "", 1080, "", "");
    network().queueOutgoing(Bytes{9}.data(), 1);
    EXPECT_FALSE(network().connect());
    EXPECT_EQ(network().getState(), NetworkService::kFailed);
    network().prepareLogin();
    EXPECT_EQ(network().getState(), NetworkService::kNotConnected);
}

TEST_F(NetworkTransportTest, HostFileOverridesTheServiceAddressLineByLine)
{
    struct Case {
        const char* text;
        const char* host;
        int32_t port;
    };
    const Case cases[] = {
        {"host: 127.0.0.1\nPORT, 4000\n", "127.0.0.1", 4000},
        {"port\n\nHOST 127.0.0.2 extra\nname x\n", "127.0.0.2", 3984},
        {"host 127.0.0.3\nport 1\nport 2\n", "127.0.0.3", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeHostFile(c.text);
        // A fresh service reads the file on its first resolve.
        delete ClientApplication::instance();
        NetworkService::instance()->setServerPort(3984);
        network().queueOutgoing(Bytes{9}.data(), 1);
        network().connect();
        EXPECT_EQ(network().getServerHost(), c.host);
        EXPECT_EQ(network().getConnectHost(), c.host);
        EXPECT_EQ(network().getServerPort(), c.port);
        EXPECT_EQ(network().getConnectPort(), c.port);
    }
}

} // namespace
