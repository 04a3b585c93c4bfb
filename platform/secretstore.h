#pragma once

#include <QString>

#include <optional>
#include <string>

class QSettings;

// Secrets of the current user (the proxy password) kept apart from the
// settings: in a file of their own beside the settings file that only the
// user may read and write. Secrets are stored and found by name.
class SecretStore
{
public:
    explicit SecretStore(const QString& filePath);
    // The store that belongs to the settings: the settings file's name with
    // the extension ".secrets".
    static SecretStore forSettings(const QSettings& settings);

    bool store(const std::string& name, const std::string& secret);
    std::optional<std::string> find(const std::string& name) const;
    void remove(const std::string& name);

    const QString& filePath() const { return mFilePath; }

private:
    QString mFilePath;
};
