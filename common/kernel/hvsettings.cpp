/*
 * Reads and writes the user's preferences in an INI store and keeps the current account, guest
 * flag and language in static members, which outlive the instance. The account readers and writers
 * build a key with makeAccountKey and pass it to the plain ones, whose reads all go through
 * readValue. The account id should be set before the first use if that account's language is
 * wanted, because the constructor reads the language under the effective account. Each resolved
 * language is handed on to ClientLanguage.
 */
#include "common/kernel/hvsettings.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clientlanguage.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"

#include <QLocale>

const char* HVSettings::sCompanyName = nullptr;
const char* HVSettings::sProductName = nullptr;
const char* HVSettings::sBaseDirName = nullptr;
HVSettings* HVSettings::sInstance = nullptr;
// Zero means that nobody is logged in: keys then fall back to the last account, while account
// properties are neither read nor sent.
int HVSettings::sAccountID = 0;
bool HVSettings::sGuest = false;
int HVSettings::sLanguage = HVSettings::kUnresolvedLanguage;

namespace {

// Indexed by the language constants, so the order must follow them: kEnglish (0) gives "en" and
// kSpanish (4) gives "es".
constexpr const char* kLanguageCodes[] = {"en", "fr", "de", "it", "es"};

} // namespace

HVSettings* HVSettings::instance()
{
    if (!sInstance)
        sInstance = new HVSettings;
    return sInstance;
}

void HVSettings::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

void HVSettings::syncInstance()
{
    if (sInstance)
        sInstance->sync();
}

HVSettings::HVSettings()
    : QSettings(checkedFormat(), QSettings::UserScope, sCompanyName, sProductName)
{
    sLanguage = readAccountNumEntry("/prefs/language", kUnresolvedLanguage);
    resolveLanguage();
}

QSettings::Format HVSettings::checkedFormat()
{
    // These checks run while the base class's arguments are evaluated, before QSettings is built
    // from the names; in the constructor's body they would come too late.
    hv_assert(HVSettings::sCompanyName);
    hv_assert(HVSettings::sProductName);
    hv_assert(HVSettings::sBaseDirName);
    return QSettings::IniFormat;
}

HVSettings::~HVSettings()
{
    if (sInstance == this)
        sInstance = nullptr;
}

QVariant HVSettings::readValue(const QString& key, bool* ok) const
{
    const QVariant stored = value(key);
    // Here ok tells only that the key is present; the number readers overwrite it with whether the
    // value converted.
    if (ok)
        *ok = stored.isValid();
    return stored;
}

// Each reader gives the default, with ok false, when the key is absent or (for
// numbers) holds no number.
bool HVSettings::readBoolEntry(const QString& key, bool defaultValue, bool* ok) const
{
    const QVariant stored = readValue(key, ok);
    // Any stored value counts as readable. Text is true unless it is empty, "0" or "false", so the
    // default serves only for an absent key.
    return stored.isValid() ? stored.toBool() : defaultValue;
}

int HVSettings::readNumEntry(const QString& key, int defaultValue, bool* ok) const
{
    bool isNumber = false;
    const int number = readValue(key, ok).toInt(&isNumber);
    // A key holding "abc" is present but no number, so ok turns from true to false and the default
    // is returned.
    if (ok)
        *ok = isNumber;
    return isNumber ? number : defaultValue;
}

double HVSettings::readDoubleEntry(const QString& key, double defaultValue, bool* ok) const
{
    bool isNumber = false;
    const double number = readValue(key, ok).toDouble(&isNumber);
    if (ok)
        *ok = isNumber;
    return isNumber ? number : defaultValue;
}

QString HVSettings::readEntry(const QString& key, const QString& defaultValue, bool* ok) const
{
    const QVariant stored = readValue(key, ok);
    return stored.isValid() ? stored.toString() : defaultValue;
}

QStringList HVSettings::readListEntry(const QString& key, bool* ok) const
{
    // An absent key gives an empty list, and a single stored string gives a list of one.
    return readValue(key, ok).toStringList();
}

void HVSettings::writeEntry(const QString& key, const QVariant& value)
{
    setValue(key, value);
}

void HVSettings::removeEntry(const QString& key)
{
    remove(key);
}

int HVSettings::getEffectiveAccountID() const
{
    if (sAccountID != 0)
        return sAccountID;
    // This key lies directly under the base name, not under an account, so reading it does not
    // need the id being looked for. If it was never stored the id is 0.
    return readNumEntry(QString("/%1/login/lastAccountID").arg(sBaseDirName), 0);
}

QString HVSettings::makeAccountKey(const QString& key) const
{
    // With the base name "Base" and account 42, "/prefs/volume" becomes "/Base/42//prefs/volume";
    // QSettings folds the doubled slash into one.
    return QString("/%1/%2/%3").arg(sBaseDirName).arg(getEffectiveAccountID()).arg(key);
}

void HVSettings::writeAccountEntry(const QString& key, bool value)
{
    writeEntry(makeAccountKey(key), value);
}

void HVSettings::writeAccountEntry(const QString& key, int value)
{
    writeEntry(makeAccountKey(key), value);
}

void HVSettings::writeAccountEntry(const QString& key, double value)
{
    writeEntry(makeAccountKey(key), value);
}

// Without this overload a string literal would pick the bool one, since C++ prefers the built-in
// conversion from pointer to bool over building a QString.
void HVSettings::writeAccountEntry(const QString& key, const char* value)
{
    writeEntry(makeAccountKey(key), QString(value));
}

void HVSettings::writeAccountEntry(const QString& key, const QString& value)
{
    writeEntry(makeAccountKey(key), value);
}

void HVSettings::writeAccountEntry(const QString& key, const QStringList& value)
{
    writeEntry(makeAccountKey(key), value);
}

QString HVSettings::readAccountEntry(const QString& key, const QString& defaultValue, bool* ok) const
{
    return readEntry(makeAccountKey(key), defaultValue, ok);
}

int HVSettings::readAccountNumEntry(const QString& key, int defaultValue, bool* ok) const
{
    return readNumEntry(makeAccountKey(key), defaultValue, ok);
}

double HVSettings::readAccountDoubleEntry(const QString& key, double defaultValue, bool* ok) const
{
    return readDoubleEntry(makeAccountKey(key), defaultValue, ok);
}

bool HVSettings::readAccountBoolEntry(const QString& key, bool defaultValue, bool* ok) const
{
    return readBoolEntry(makeAccountKey(key), defaultValue, ok);
}

QStringList HVSettings::readAccountListEntry(const QString& key, bool* ok) const
{
    return readListEntry(makeAccountKey(key), ok);
}

void HVSettings::setFontSize(const QString& key, int size)
{
    // Directly connected listeners run before the write, so they must take the size from the
    // signal; reading the entry would give them the old one. The signal does not carry the key.
    emit HVSettingsObserver::instance()->changeFont(size);
    writeAccountEntry(key, size);
}

void HVSettings::setBufferSize(int size)
{
    emit HVSettingsObserver::instance()->changeBuffer(size);
    writeAccountEntry("/buffer/size", size);
}

bool HVSettings::getAccountProperty(int key, ValueData& value) const
{
    if (sAccountID == 0) {
        qWarning("accountID == 0");
        return false;
    }
    const Account* account = AccountRegistry::instance()->find(sAccountID);
    if (!account) {
        qWarning("coudln't get account");
        return false;
    }
    return account->getSortValue(key, value);
}

void HVSettings::storeAccountPreferences(const PropertySet& preferences) const
{
    if (sAccountID == 0)
        return;
    const Account* account = AccountRegistry::instance()->find(sAccountID);
    if (!account)
        return;
    // Only the keys whose values differ from the account's are sent.
    PropertySet changed;
    // The trimming works on a copy because the caller's set is const; a false result ends the
    // method with nothing sent.
    changed.mergeFrom(preferences);
    if (!account->removeMatchingProperties(changed))
        return;
    AccountCommand_SetPreferences command;
    command.setAccountID(sAccountID);
    command.setProperties(changed);
    ClientApplication::instance()->sendCommand(&command);
}

int HVSettings::getLanguage()
{
    resolveLanguage();
    return sLanguage;
}

void HVSettings::setLanguage(int language)
{
    // This changes the language in memory and does not write "/prefs/language". Passing
    // kUnresolvedLanguage takes it from the system locale again.
    sLanguage = language;
    resolveLanguage();
}

QString HVSettings::getLanguageCode()
{
    const int language = getLanguage();
    // The stored entry and setLanguage accept any number, so the index is checked here: 9 gives a
    // warning and "en". The unresolved value 5 cannot arrive, as getLanguage has already replaced
    // it.
    if (language < kEnglish || language > kSpanish) {
        qWarning("Invalid language: %d", language);
        return kLanguageCodes[kEnglish];
    }
    return kLanguageCodes[language];
}

// The engine reads the language through ClientLanguage, so every resolved
// language is published there.
void HVSettings::resolveLanguage()
{
    // Once replaced, the value is no longer kUnresolvedLanguage, so later calls skip the locale
    // and only publish the language.
    if (sLanguage == kUnresolvedLanguage) {
        switch (QLocale::system().language()) {
        case QLocale::French:
            sLanguage = kFrench;
            break;
        case QLocale::German:
            sLanguage = kGerman;
            break;
        case QLocale::Italian:
            sLanguage = kItalian;
            break;
        case QLocale::Spanish:
            sLanguage = kSpanish;
            break;
        default:
            sLanguage = kEnglish;
            break;
        }
    }
    ClientLanguage::set(sLanguage);
}

#include "moc_hvsettings.cpp"
