/*
 * Checks that the language the settings resolve reaches the engine, both when it is read from a
 * stored entry and when it is set at run time.
 */
#include "common/all/clientlanguage.h"
#include "common/kernel/hvsettings.h"
#include "testsupport/temporarysettings.h"

#include <gtest/gtest.h>

namespace {

// The engine cannot ask the settings, so the settings tell the engine.
TEST(ClientLanguageTest, TheSettingsPublishTheLanguageTheyResolve)
{
    ClientLanguage::set(HVSettings::kEnglish);
    {
        TemporarySettings temporary;
        temporary.settings().writeAccountEntry("/prefs/language", HVSettings::kGerman);
        // Dropping the instance makes the next settings() call start from the stored entry.
        HVSettings::deleteInstance();
        temporary.settings();
        EXPECT_EQ(ClientLanguage::get(), HVSettings::kGerman);
        temporary.settings().setLanguage(HVSettings::kSpanish);
        EXPECT_EQ(ClientLanguage::get(), HVSettings::kSpanish);
        EXPECT_EQ(temporary.settings().getLanguage(), HVSettings::kSpanish);
        // English goes back before the scope ends, so the check after it holds.
        temporary.settings().setLanguage(HVSettings::kEnglish);
    }
    EXPECT_EQ(ClientLanguage::get(), HVSettings::kEnglish);
}

} // namespace
