/*
 * Loads the connection settings from the application settings, writes them back and hands them to
 * the network service. The proxy password takes its own path through the secret store, with an
 * in-memory map, keyed by the store's file, for passwords the store refused. Reading can itself
 * change stored data, because a clear-text password is moved on the way.
 */
#include "common/kernel/hvnetworksettings.h"

#include "common/kernel/hvsettings.h"
#include "common/networking/networkservice.h"
#include "platform/secretstore.h"

#include <QHash>

namespace {

// Passwords that their secret store refused, by the store's file.
QHash<QString, QString>& heldPasswords()
{
    static QHash<QString, QString> held;
    return held;
}

// Looks in the secret store first, then among the held passwords, and last in the settings entry.
QString readProxyPassword(HVSettings& settings)
{
    SecretStore secrets = SecretStore::forSettings(settings);
    if (const auto secret = secrets.find(HVNetworkSettings::kProxyPasswordKey))
        return QString::fromStdString(*secret);
    const auto held = heldPasswords().constFind(secrets.filePath());
    if (held != heldPasswords().cend())
        return *held;
    const QString key = HVNetworkSettings::key(HVNetworkSettings::kProxyPasswordKey);
    const QString clearText = settings.readEntry(key);
    // The entry goes only after the store has taken the password; otherwise it stays, so that the
    // next read still finds it.
    if (!clearText.isEmpty() && secrets.store(HVNetworkSettings::kProxyPasswordKey, clearText.toStdString()))
        settings.removeEntry(key);
    return clearText;
}

void storeProxyPassword(HVSettings& settings, const QString& password)
{
    SecretStore secrets = SecretStore::forSettings(settings);
    // The store gets UTF-8 from toStdString, which matches the fromStdString in readProxyPassword.
    if (secrets.store(HVNetworkSettings::kProxyPasswordKey, password.toStdString())) {
        // An earlier held password must not come back should the store have none later.
        heldPasswords().remove(secrets.filePath());
    } else {
        qWarning("The secret store %s cannot be written: the proxy password is kept until the client ends",
                 qPrintable(secrets.filePath()));
        heldPasswords().insert(secrets.filePath(), password);
    }
    // Removed on both paths, so the clear text leaves the settings even when the password is only
    // held in memory.
    settings.removeEntry(HVNetworkSettings::key(HVNetworkSettings::kProxyPasswordKey));
}

} // namespace

QString HVNetworkSettings::key(const char* keyText)
{
    return QString("%1/%2").arg(HVSettings::sBaseDirName).arg(keyText);
}

HVNetworkSettings HVNetworkSettings::read()
{
    HVSettings* settings = HVSettings::instance();
    HVNetworkSettings values;
    // The members' initial values serve as the defaults: a missing port entry, for example, leaves
    // 1080.
    values.mPort80 = settings->readBoolEntry(key(kPort80Key), values.mPort80);
    values.mUseSocks = settings->readBoolEntry(key(kUseSocksKey), values.mUseSocks);
    values.mSocksVersion = settings->readNumEntry(key(kSocksVersionKey), values.mSocksVersion);
    values.mProxyHost = settings->readEntry(key(kProxyHostKey));
    values.mProxyUser = settings->readEntry(key(kProxyUserKey));
    values.mProxyPort = settings->readNumEntry(key(kProxyPortKey), values.mProxyPort);
    values.mProxyPassword = readProxyPassword(*settings);
    return values;
}

void HVNetworkSettings::write() const
{
    HVSettings* settings = HVSettings::instance();
    settings->writeEntry(key(kPort80Key), mPort80);
    settings->writeEntry(key(kUseSocksKey), mUseSocks);
    settings->writeEntry(key(kSocksVersionKey), mSocksVersion);
    settings->writeEntry(key(kProxyHostKey), mProxyHost);
    settings->writeEntry(key(kProxyUserKey), mProxyUser);
    settings->writeEntry(key(kProxyPortKey), mProxyPort);
    storeProxyPassword(*settings, mProxyPassword);
}

int HVNetworkSettings::serverPort() const
{
    return mPort80 ? kPort80 : NetworkService::sDefaultPort;
}

void HVNetworkSettings::applyToNetworkService() const
{
    NetworkService* network = NetworkService::instance();
    network->setServerPort(serverPort());
    network->setProxy(mUseSocks, mSocksVersion, mProxyHost.toLatin1().toStdString(), mProxyPort,
                      mProxyUser.toLatin1().toStdString(), mProxyPassword.toLatin1().toStdString());
}
