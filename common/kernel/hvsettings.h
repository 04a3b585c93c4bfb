#pragma once

#include <QSettings>
#include <QString>

// The client's one settings store: Qt's settings in the user's scope under the
// maker's company name and the product's name, with most keys kept per
// account. It also holds the user's language.
class HVSettings : public QSettings
{
    Q_OBJECT

public:
    // Languages.
    static constexpr int kEnglish = 0;
    static constexpr int kFrench = 1;
    static constexpr int kGerman = 2;
    static constexpr int kItalian = 3;
    static constexpr int kSpanish = 4;
    static constexpr int kUnresolvedLanguage = 5;

    // Set by the start-up code before the first use.
    static const char* sCompanyName;
    static const char* sProductName;
    static const char* sBaseDirName;

    // Created on first use; asserts that the three names are set.
    static HVSettings* instance();
    static void deleteInstance();

    ~HVSettings() override;

    bool readBoolEntry(const QString& key, bool defaultValue) const;
    int readNumEntry(const QString& key, int defaultValue) const;
    QString readEntry(const QString& key, const QString& defaultValue = QString()) const;
    void writeEntry(const QString& key, const QVariant& value);
    void removeEntry(const QString& key);

    static int getAccountID() { return sAccountID; }
    static void setAccountID(int accountID) { sAccountID = accountID; }
    // The current account, or before login the last one that logged in.
    int getEffectiveAccountID() const;
    // "/<base>/<account id>/<key>"; the key brings its own leading slash.
    QString makeAccountKey(const QString& key) const;
    int readAccountNumEntry(const QString& key, int defaultValue) const;
    bool readAccountBoolEntry(const QString& key, bool defaultValue) const;
    void writeAccountEntry(const QString& key, const QVariant& value);

    // The configured language; an unset one is first taken from the system
    // locale.
    int getLanguage();
    void setLanguage(int language);
    // "en", "fr", "de", "it" or "es".
    QString getLanguageCode();

private:
    HVSettings();
    // The store's format, once the names it is kept under are known to be set.
    static QSettings::Format checkedFormat();
    void resolveLanguage();

    static HVSettings* sInstance;
    static int sAccountID;
    static int sLanguage;
};
