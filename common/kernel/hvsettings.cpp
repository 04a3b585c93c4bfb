#include "common/kernel/hvsettings.h"

#include "common/all/clientlanguage.h"
#include "common/all/hverror.h"

#include <QLocale>

const char* HVSettings::sCompanyName = nullptr;
const char* HVSettings::sProductName = nullptr;
const char* HVSettings::sBaseDirName = nullptr;
HVSettings* HVSettings::sInstance = nullptr;
int HVSettings::sAccountID = 0;
int HVSettings::sLanguage = HVSettings::kUnresolvedLanguage;

namespace {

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

HVSettings::HVSettings()
    : QSettings(checkedFormat(), QSettings::UserScope, sCompanyName, sProductName)
{
    sLanguage = readAccountNumEntry("/prefs/language", kUnresolvedLanguage);
    resolveLanguage();
}

QSettings::Format HVSettings::checkedFormat()
{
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

bool HVSettings::readBoolEntry(const QString& key, bool defaultValue) const
{
    return value(key, defaultValue).toBool();
}

int HVSettings::readNumEntry(const QString& key, int defaultValue) const
{
    bool isNumber = false;
    const int number = value(key, defaultValue).toInt(&isNumber);
    return isNumber ? number : defaultValue;
}

QString HVSettings::readEntry(const QString& key, const QString& defaultValue) const
{
    return value(key, defaultValue).toString();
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
    return readNumEntry(QString("/%1/login/lastAccountID").arg(sBaseDirName), 0);
}

QString HVSettings::makeAccountKey(const QString& key) const
{
    return QString("/%1/%2/%3").arg(sBaseDirName).arg(getEffectiveAccountID()).arg(key);
}

int HVSettings::readAccountNumEntry(const QString& key, int defaultValue) const
{
    return readNumEntry(makeAccountKey(key), defaultValue);
}

bool HVSettings::readAccountBoolEntry(const QString& key, bool defaultValue) const
{
    return readBoolEntry(makeAccountKey(key), defaultValue);
}

void HVSettings::writeAccountEntry(const QString& key, const QVariant& value)
{
    writeEntry(makeAccountKey(key), value);
}

int HVSettings::getLanguage()
{
    resolveLanguage();
    return sLanguage;
}

void HVSettings::setLanguage(int language)
{
    sLanguage = language;
    resolveLanguage();
}

QString HVSettings::getLanguageCode()
{
    const int language = getLanguage();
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
