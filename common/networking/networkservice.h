#pragma once

#include "platform/platformsocket.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class NetworkCommand;

// The client's transport to the game service: one process-wide object with
// the service host and port, the proxy settings, a non-blocking TCP socket to
// the service (directly or through a SOCKS 4 or 5 proxy), the outgoing and
// incoming bytes and the frame reader, which cuts received bytes into frames
// and executes the command each frame holds. A frame is a 4-byte big-endian
// payload length and the payload, one command's archive.
//
// This client opens no connection: sendCommand and update do nothing and
// report failure, so every command handed over is dropped, and nothing in the
// client calls connect.
class NetworkService
{
public:
    // Connection states.
    static constexpr int32_t kNotConnected = 0;
    static constexpr int32_t kConnecting = 1;
    static constexpr int32_t kConnected = 2;
    static constexpr int32_t kNegotiatingProxy = 3;
    static constexpr int32_t kFailed = 4;

    // The longest frame payload taken; a longer announced length is a lost
    // connection. Without the bound a corrupt or hostile length prefix would
    // keep the reader waiting for ever for its frame while the receive
    // buffer grows with everything that follows.
    static constexpr int32_t kMaxFrameLength = 16 * 1024 * 1024;
    static constexpr int32_t kReceiveChunk = 4096;

    // Set by the start-up code before the service is first created.
    static const char* sDefaultHost;
    static int32_t sDefaultPort;

    // Created on first use.
    static NetworkService* instance();
    // Deletes the service; the next instance() creates a new one.
    static bool release();

    NetworkService(const NetworkService&) = delete;
    NetworkService& operator=(const NetworkService&) = delete;
    ~NetworkService();

    // Port 80 selects 80; any other value keeps the current service port.
    void setServerPort(int32_t port);
    // Forgets the port setServerPort chose, so that the next service starts
    // on the default port again (a process that starts over, such as a test).
    static void forgetServerPortPreference();
    // Stores the proxy settings for every later connection. Turning the
    // proxy on, or changing whether it is used, closes the connection.
    void setProxy(bool useSocks, int32_t socksVersion, const std::string& proxyHost, int32_t proxyPort,
                  const std::string& proxyUser, const std::string& proxyPassword);
    // Before a login: a proxied connection is closed; a failed one may be
    // tried again.
    void prepareLogin();

    // The caller keeps the command. Nothing is sent; the result is false.
    bool sendCommand(const NetworkCommand* command);
    // Shown every command handed to sendCommand; an empty one shows nothing.
    // For tests of the code that sends past the client application.
    using CommandObserver = std::function<void(const NetworkCommand& command)>;
    void setCommandObserver(CommandObserver observer) { mCommandObserver = std::move(observer); }
    // The periodic network step: nothing to do, false.
    bool update();
    // Sends what the socket takes of the send buffer: the bytes sent, -1 when
    // the connection is gone.
    int32_t flushSendBuffer();
    void disconnect() { closeConnection(); }
    // State 0; bytes waiting for a connection are dropped.
    void resetConnectionState();

    // The transport. connect starts connecting (after reading "host.svr" on
    // its first resolve) and is false only when a host name can't be
    // resolved; waitForConnect waits at most the milliseconds for a pending
    // connect; negotiateProxy runs one step of the proxy negotiation; poll
    // runs one step of a connected service: send, receive, execute frames.
    bool connect();
    bool waitForConnect(uint32_t milliseconds);
    bool negotiateProxy();
    bool poll();
    // Appends the bytes to the send buffer when connected, else to the
    // bytes waiting for the connection. 0.
    int32_t queueOutgoing(const uint8_t* bytes, int32_t length);
    // Takes received bytes and executes every whole frame among them.
    void receiveBytes(const uint8_t* bytes, int32_t length);

    const std::string& getServerHost() const { return mServerHost; }
    int32_t getServerPort() const { return mServerPort; }
    const std::string& getConnectHost() const { return mConnectHost; }
    int32_t getConnectPort() const { return mConnectPort; }
    int32_t getState() const { return mState; }
    int32_t getSocksStep() const { return mSocksStep; }
    bool isHostResolved() const { return mHostResolved; }
    int32_t getReceiveLength() const { return static_cast<int32_t>(mReceiveBuffer.size()); }
    int32_t getSendLength() const { return static_cast<int32_t>(mSendBuffer.size()); }
    int32_t getPendingLength() const { return static_cast<int32_t>(mPendingBuffer.size()); }

    static bool isUsingSocks() { return sUseSocks; }
    static int32_t getSocksVersion() { return sSocksVersion; }
    static const std::string& getProxyHost() { return sProxyHost; }
    static int32_t getProxyPort() { return sProxyPort; }
    static const std::string& getProxyUser() { return sProxyUser; }
    // Kept in memory only, for the proxy's user name and password exchange.
    static const std::string& getProxyPassword() { return sProxyPassword; }

private:
    NetworkService();

    void useConnectAddress();
    void readHostFile();
    int32_t openSocket();
    void closeConnection();
    // The TCP connection is up: the proxy negotiation starts, or without a
    // proxy the service is connected.
    void connectionUp();
    void setState(int32_t state);
    bool receiveChunk(int32_t& received);
    int32_t selectNow();
    // 0 when a frame was consumed (executed or skipped), -1 when none is
    // whole yet or the connection was lost over it.
    int32_t processReceivedData();
    void processReceivedFrames();
    void executeFrame(const uint8_t* payload, int32_t length);
    bool connectionLost(bool silent);
    bool postConnectionError(int32_t code);
    bool failNegotiation(int32_t code);
    bool sendNegotiation(const std::vector<uint8_t>& message, int32_t nextStep);
    // 1 when the reply's bytes are there, 0 to call again, -1 on failure.
    int32_t awaitReply(size_t length);
    // The reply's bytes taken from the front of the receive buffer.
    std::vector<uint8_t> takeReply(size_t length);
    bool negotiateSocks4();
    bool negotiateSocks5();
    // The length of the SOCKS 5 connect reply at the front of the receive
    // buffer; 0 while not known yet, -1 for an unknown address type.
    int32_t socks5ConnectReplyLength() const;
    void log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    bool isLogging() const;

    std::string mConnectHost;
    std::string mServerHost;
    int32_t mConnectPort = 0;
    int32_t mServerPort = 0;
    PlatformSocket mSocket;
    uint32_t mHostAddress = 0;
    bool mHostResolved = false;
    std::vector<uint8_t> mReceiveBuffer;
    std::vector<uint8_t> mSendBuffer;
    std::vector<uint8_t> mPendingBuffer;
    CommandObserver mCommandObserver;
    int32_t mState = kNotConnected;
    bool mReadable = false;
    bool mWritable = false;
    bool mConnectOnDemand = true;
    int32_t mSocksStep = 0;

    static NetworkService* sInstance;
    static int32_t sServerPortPreference;
    static bool sUseSocks;
    static int32_t sSocksVersion;
    static std::string sProxyHost;
    static uint16_t sProxyPort;
    static std::string sProxyUser;
    static std::string sProxyPassword;
};
