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

// The proxy password from the secret store. One found in clear text in the
// settings (written there by an older client) moves into the secret store and
// leaves the settings file.
std::string readProxyPassword(HVSettings& settings)
{
    SecretStore secrets = SecretStore::forSettings(settings);
    if (const auto secret = secrets.find(kProxyPasswordKey))
        return *secret;
    const QString key = networkKey(kProxyPasswordKey);
    const std::string clearText = settings.readEntry(key).toStdString();
    if (!clearText.empty() && secrets.store(kProxyPasswordKey, clearText))
        settings.removeEntry(key);
    return clearText;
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
