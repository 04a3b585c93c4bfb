#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

class PropertySet;
class ValueData;

// The client's one settings store: Qt's settings in the user's scope under the
// maker's company name and the product's name, with most keys kept per
// account. It also holds the login facts the user interface asks everywhere
// (the current account and the guest flag) and the user's language. Readers
// given an ok flag set it to whether the key held a value they could read.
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
    // Writes pending changes when the settings exist.
    static void syncInstance();

    ~HVSettings() override;

    bool readBoolEntry(const QString& key, bool defaultValue, bool* ok = nullptr) const;
    int readNumEntry(const QString& key, int defaultValue, bool* ok = nullptr) const;
    double readDoubleEntry(const QString& key, double defaultValue, bool* ok = nullptr) const;
    QString readEntry(const QString& key, const QString& defaultValue = QString(), bool* ok = nullptr) const;
    QStringList readListEntry(const QString& key, bool* ok = nullptr) const;
    void writeEntry(const QString& key, const QVariant& value);
    void removeEntry(const QString& key);

    static int getAccountID() { return sAccountID; }
    static void setAccountID(int accountID) { sAccountID = accountID; }
    static bool isGuest() { return sGuest; }
    static void setGuest(bool guest) { sGuest = guest; }
    // The current account, or before login the last one that logged in.
    int getEffectiveAccountID() const;
    // "/<base>/<account id>/<key>"; the key brings its own leading slash.
    QString makeAccountKey(const QString& key) const;

    // Entries under the account's key.
    void writeAccountEntry(const QString& key, bool value);
    void writeAccountEntry(const QString& key, int value);
    void writeAccountEntry(const QString& key, double value);
    void writeAccountEntry(const QString& key, const char* value);
    void writeAccountEntry(const QString& key, const QString& value);
    void writeAccountEntry(const QString& key, const QStringList& value);
    QString readAccountEntry(const QString& key, const QString& defaultValue = QString(), bool* ok = nullptr) const;
    int readAccountNumEntry(const QString& key, int defaultValue, bool* ok = nullptr) const;
    double readAccountDoubleEntry(const QString& key, double defaultValue, bool* ok = nullptr) const;
    bool readAccountBoolEntry(const QString& key, bool defaultValue, bool* ok = nullptr) const;
    QStringList readAccountListEntry(const QString& key, bool* ok = nullptr) const;

    // Tell the observer's listeners first, then store the size.
    void setFontSize(const QString& key, int size);
    void setBufferSize(int size);

    // One property of the current account; false, leaving the value, without
    // a logged-in, known account.
    bool getAccountProperty(int key, ValueData& value) const;
    // Sends the preferences that differ from the current account's to the
    // service; nothing without a known account or without a difference.
    void storeAccountPreferences(const PropertySet& preferences) const;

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
    // The value, or an invalid one with ok false when the key is absent.
    QVariant readValue(const QString& key, bool* ok) const;

    static HVSettings* sInstance;
    static int sAccountID;
    static bool sGuest;
    static int sLanguage;
};
