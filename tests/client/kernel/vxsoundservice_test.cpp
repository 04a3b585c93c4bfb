#include "client/kernel/vxsoundservice.h"
#include "client/kernel/vxstyle.h"
#include "common/kernel/hvpixmapfactory.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarysettings.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class SoundServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        qputenv("ALSOFT_DRIVERS", "null");
    }
    void TearDown() override { HVSoundService::deleteInstance(); }

    TemporarySettings mSettings;
};

TEST_F(SoundServiceTest, TheGamesServiceIsTheOneService)
{
    HVSoundService* service = VXSoundService::instance();
    EXPECT_NE(qobject_cast<VXSoundService*>(service), nullptr);
    EXPECT_EQ(VXSoundService::instance(), service);
    EXPECT_EQ(HVSoundService::instance(), service);
}

TEST_F(SoundServiceTest, APlatformServiceCreatedFirstStays)
{
    static std::vector<std::string> warnings;
    warnings.clear();
    HVSoundService* platform = HVSoundService::instance();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(text.toStdString()); });
    EXPECT_EQ(VXSoundService::instance(), platform);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<std::string>{"Initialized HVSoundservice first"});
    EXPECT_EQ(platform->soundTable().at(4).fileName, "shuffle");
    EXPECT_EQ(platform->soundTable().at(11).bufferIndex, 11);
}

TEST(VXStyleTest, EveryWidgetBelongsToTheGamesSkin)
{
    testApplication();
    VXStyle style;
    EXPECT_EQ(style.skinNameFor(nullptr), "_VXDefault");
    EXPECT_EQ(HVStyle::instance(), &style);
    // Top-level windows, controls and the widgets inside them alike.
    QWidget window;
    QPushButton button(&window);
    QLabel label(&button);
    for (const QWidget* widget : std::initializer_list<const QWidget*>{&window, &button, &label})
        EXPECT_EQ(style.skinNameFor(widget), "_VXDefault") << widget->metaObject()->className();
    EXPECT_EQ(skinNameForWidget(&label), "_VXDefault");
}

} // namespace
