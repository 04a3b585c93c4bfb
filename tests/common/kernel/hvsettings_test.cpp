#include "common/kernel/hvsettings.h"
#include "testsupport/assertions.h"
#include "testsupport/temporarysettings.h"

#include <gtest/gtest.h>

namespace {

TEST(HVSettingsTest, NeedsItsThreeNamesInOrder)
{
    TemporarySettings temporary;
    const char* const names[] = {"HVSettings::sCompanyName", "HVSettings::sProductName", "HVSettings::sBaseDirName"};
    const char** fields[] = {&HVSettings::sCompanyName, &HVSettings::sProductName, &HVSettings::sBaseDirName};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const char* kept = *fields[i];
        *fields[i] = nullptr;
        EXPECT_HV_ASSERT(HVSettings::instance(), names[i]);
        *fields[i] = kept;
    }
}

TEST(HVSettingsTest, LanguageCodesFollowTheStoredLanguage)
{
    const std::pair<int, const char*> cases[] = {{0, "en"}, {1, "fr"}, {2, "de"}, {3, "it"}, {4, "es"}, {7, "en"}};
    for (const auto& [language, code] : cases) {
        TemporarySettings temporary;
        temporary.settings().writeAccountEntry("/prefs/language", language);
        HVSettings::deleteInstance();
        EXPECT_EQ(temporary.settings().getLanguageCode().toStdString(), code) << language;
    }
}

TEST(HVSettingsTest, AccountKeysUseTheLastAccountBeforeLogin)
{
    TemporarySettings temporary;
    HVSettings& settings = temporary.settings();
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/0//prefs/volume");
    settings.writeEntry("/Vexhall/login/lastAccountID", 55);
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/55//prefs/volume");
    HVSettings::setAccountID(8);
    EXPECT_EQ(settings.makeAccountKey("/prefs/volume").toStdString(), "/Vexhall/8//prefs/volume");
    HVSettings::setAccountID(0);
}

TEST(HVSettingsTest, EntriesAreKeptInTheTemporaryStore)
{
    TemporarySettings temporary;
    temporary.settings().writeEntry("Vexhall/geometry/x", 12);
    temporary.settings().sync();
    EXPECT_TRUE(temporary.settings().fileName().startsWith(temporary.path()));
    HVSettings::deleteInstance();
    EXPECT_EQ(temporary.settings().readNumEntry("Vexhall/geometry/x", 0), 12);
    temporary.settings().removeEntry("Vexhall/geometry/x");
    EXPECT_EQ(temporary.settings().readNumEntry("Vexhall/geometry/x", -1), -1);
}

} // namespace
