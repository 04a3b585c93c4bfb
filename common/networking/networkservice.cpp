#include "common/networking/networkservice.h"

#include "common/all/hverror.h"

const char* NetworkService::sDefaultHost = nullptr;
int32_t NetworkService::sDefaultPort = 0;
NetworkService* NetworkService::sInstance = nullptr;
int32_t NetworkService::sServerPortPreference = 0;
bool NetworkService::sUseSocks = false;
int32_t NetworkService::sSocksVersion = 5;
std::string NetworkService::sProxyHost;
uint16_t NetworkService::sProxyPort = 0;
std::string NetworkService::sProxyUser;
std::string NetworkService::sProxyPassword;

namespace {

constexpr int32_t kPort80 = 80;

} // namespace

NetworkService* NetworkService::instance()
{
    if (!sInstance)
        sInstance = new NetworkService;
    return sInstance;
}

bool NetworkService::release()
{
    delete sInstance;
    return true;
}

NetworkService::NetworkService()
{
    hv_assert(0 != NetworkService::sDefaultHost);
    hv_assert(0 != NetworkService::sDefaultPort);
    mServerHost = mConnectHost = sDefaultHost;
    mServerPort = mConnectPort = sDefaultPort;
    if (sServerPortPreference != 0)
        (sUseSocks ? mServerPort : mConnectPort) = sServerPortPreference;
    if (sUseSocks) {
        mConnectHost = sProxyHost;
        mConnectPort = sProxyPort;
    }
}

NetworkService::~NetworkService()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void NetworkService::setServerPort(int32_t port)
{
    if (port == kPort80)
        mServerPort = kPort80;
    if (!sUseSocks)
        mConnectPort = mServerPort;
    sServerPortPreference = mServerPort;
}

void NetworkService::setProxy(bool useSocks, int32_t socksVersion, const std::string& proxyHost,
                              int32_t proxyPort, const std::string& proxyUser,
                              const std::string& proxyPassword)
{
    const bool useChanged = useSocks != sUseSocks;
    sUseSocks = useSocks;
    sSocksVersion = socksVersion;
    sProxyHost = proxyHost;
    sProxyPort = static_cast<uint16_t>(proxyPort);
    sProxyUser = proxyUser;
    sProxyPassword = proxyPassword;
    if (sUseSocks) {
        mConnectHost = sProxyHost;
        mConnectPort = sProxyPort;
    } else {
        mConnectHost = mServerHost;
        mConnectPort = mServerPort;
    }
    if (sUseSocks || useChanged)
        resetConnectionState();
}

bool NetworkService::sendCommand(const NetworkCommand* command)
{
    return false;
}

bool NetworkService::update()
{
    return false;
}

void NetworkService::resetConnectionState()
{
    mHostResolved = false;
    mState = kNotConnected;
}
