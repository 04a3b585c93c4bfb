#include "client/startup/networksettings.h"

#include "common/kernel/hvsettings.h"
#include "common/networking/networkservice.h"
#include "platform/secretstore.h"

namespace {

constexpr int kPort80 = 80;
// Any port but 80 keeps the configured one.
constexpr int kKeepConfiguredPort = 6789;
constexpr const char* kProxyPasswordKey = "/netconfig/proxypass";

QString networkKey(const char* keyText)
{
    return QString("%1/%2").arg(HVSettings::sBaseDirName).arg(keyText);
}

std::string readProxyPassword(const HVSettings& settings)
{
    if (const auto secret = SecretStore::forSettings(settings).find(kProxyPasswordKey))
        return *secret;
    return settings.readEntry(networkKey(kProxyPasswordKey)).toStdString();
}

} // namespace

void readNetworkSettings()
{
    HVSettings* settings = HVSettings::instance();
    NetworkService* network = NetworkService::instance();
    const bool port80 = settings->readBoolEntry(networkKey("/netconfig/port80"), false);
    const bool useSocks = settings->readBoolEntry(networkKey("/netconfig/usesocks"), false);
    const int socksVersion = settings->readNumEntry(networkKey("/netconfig/socksversion"), 5);
    const QString proxyHost = settings->readEntry(networkKey("/netconfig/proxyhost"));
    const QString proxyUser = settings->readEntry(networkKey("/netconfig/proxyuser"));
    const std::string proxyPassword = readProxyPassword(*settings);
    const int proxyPort = settings->readNumEntry(networkKey("/netconfig/proxyport"), 1080);
    network->setServerPort(port80 ? kPort80 : kKeepConfiguredPort);
    network->setProxy(useSocks, socksVersion, proxyHost.toStdString(), proxyPort, proxyUser.toStdString(),
                      proxyPassword);
}
