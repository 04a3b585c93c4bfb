#pragma once

#include <cstdint>
#include <string>

class NetworkCommand;

// The client's transport to the game service: one process-wide object with
// the service host and port, the proxy settings and the connection state.
// This client opens no connection: sending and the periodic update do nothing
// and report failure, so every command handed over is dropped.
class NetworkService
{
public:
    // Connection states.
    static constexpr int32_t kNotConnected = 0;
    static constexpr int32_t kConnecting = 1;
    static constexpr int32_t kConnected = 2;
    static constexpr int32_t kNegotiatingProxy = 3;
    static constexpr int32_t kFailed = 4;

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
    // Stores the proxy settings for every later connection. Turning the
    // proxy on, or changing whether it is used, drops the connection state.
    void setProxy(bool useSocks, int32_t socksVersion, const std::string& proxyHost, int32_t proxyPort,
                  const std::string& proxyUser, const std::string& proxyPassword);

    // The caller keeps the command. Nothing is sent; the result is false.
    bool sendCommand(const NetworkCommand* command);
    // The periodic network step: nothing to do, false.
    bool update();

    const std::string& getServerHost() const { return mServerHost; }
    int32_t getServerPort() const { return mServerPort; }
    const std::string& getConnectHost() const { return mConnectHost; }
    int32_t getConnectPort() const { return mConnectPort; }
    int32_t getState() const { return mState; }
    bool isHostResolved() const { return mHostResolved; }

    static bool isUsingSocks() { return sUseSocks; }
    static int32_t getSocksVersion() { return sSocksVersion; }
    static const std::string& getProxyHost() { return sProxyHost; }
    static int32_t getProxyPort() { return sProxyPort; }
    static const std::string& getProxyUser() { return sProxyUser; }
    // Kept in memory only, for the proxy's user name and password exchange.
    static const std::string& getProxyPassword() { return sProxyPassword; }

private:
    NetworkService();
    void resetConnectionState();

    std::string mConnectHost;
    std::string mServerHost;
    int32_t mConnectPort = 0;
    int32_t mServerPort = 0;
    bool mHostResolved = false;
    int32_t mState = kNotConnected;
    bool mConnectOnDemand = true;

    static NetworkService* sInstance;
    static int32_t sServerPortPreference;
    static bool sUseSocks;
    static int32_t sSocksVersion;
    static std::string sProxyHost;
    static uint16_t sProxyPort;
    static std::string sProxyUser;
    static std::string sProxyPassword;
};
