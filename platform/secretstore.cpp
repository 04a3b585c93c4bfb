/*
 * Keeps named secrets as string values in an INI file of their own. Storing first creates the file
 * or narrows its permissions, then writes through QSettings; finding and removing open the same
 * path afresh, so no secret stays in the object between calls.
 */
#include "platform/secretstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString keyOf(const std::string& name)
{
    return QString::fromStdString(name);
}

// Creates the file readable by its owner alone before anything is written
// into it; rewrites of the file keep its permissions.
bool createPrivateFile(const QString& path)
{
    // An existing file has its permissions narrowed again before each store; if that fails,
    // nothing is written.
    if (QFile::exists(path))
        return QFile::setPermissions(path, kOwnerOnly);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening creates the file empty, so its permissions are set before it holds a secret.
    return file.open(QIODevice::WriteOnly) && file.setPermissions(kOwnerOnly);
}

} // namespace

SecretStore::SecretStore(const QString& filePath) : mFilePath(filePath) {}

SecretStore SecretStore::forSettings(const QSettings& settings)
{
    const QFileInfo settingsFile(settings.fileName());
    // Only the last extension is replaced: "client.v2.ini" gives "client.v2.secrets" in the same
    // directory.
    return SecretStore(settingsFile.absolutePath() + "/" + settingsFile.completeBaseName() + ".secrets");
}

bool SecretStore::store(const std::string& name, const std::string& secret)
{
    if (!createPrivateFile(mFilePath))
        return false;
    QSettings secrets(mFilePath, QSettings::IniFormat);
    secrets.setValue(keyOf(name), QString::fromStdString(secret));
    // setValue changes only memory; without the sync, status couldn't report a failed write.
    secrets.sync();
    return secrets.status() == QSettings::NoError;
}

std::optional<std::string> SecretStore::find(const std::string& name) const
{
    const QSettings secrets(mFilePath, QSettings::IniFormat);
    const QVariant secret = secrets.value(keyOf(name));
    // An invalid variant means the name isn't there, which differs from a secret stored empty.
    if (!secret.isValid())
        return std::nullopt;
    return secret.toString().toStdString();
}

void SecretStore::remove(const std::string& name)
{
    QSettings secrets(mFilePath, QSettings::IniFormat);
    secrets.remove(keyOf(name));
}
