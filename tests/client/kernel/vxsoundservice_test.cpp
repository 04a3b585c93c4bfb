/*
 * Runs the game's sound service against generated sound stores and reads the results back from its
 * sound table, from OpenAL and from the messages it logs; a last test checks the skin name the
 * style gives to widgets. The service is a process-wide singleton that loads its first sounds when
 * it is created. A test therefore writes its store and starts capturing messages before the first
 * instance() call, and both fixtures delete the service afterwards.
 */
#include "client/kernel/vxsoundservice.h"
#include "client/kernel/vxstyle.h"
#include "common/kernel/hvpixmapfactory.h"
#include "testsupport/messagecapture.h"
#include "testsupport/qtapplication.h"
#include "testsupport/soundstore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QDir>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes no sound store, so its tests look at which service exists and at its table, not at loaded
// sound.
class SoundServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { testApplication(); }
    // The singleton would otherwise outlive the test, and the next test would get this service
    // instead of creating its own.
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
    // Static so that the lambda below can reach it without a capture, since a capturing lambda
    // does not convert to the function pointer Qt takes. Cleared because it keeps its content when
    // the test is repeated in one process.
    static std::vector<std::string> warnings;
    warnings.clear();
    HVSoundService* platform = HVSoundService::instance();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.push_back(text.toStdString()); });
    // The base instance() ran first, so this call hands back that object and logs the one warning.
    EXPECT_EQ(VXSoundService::instance(), platform);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, std::vector<std::string>{"Initialized HVSoundservice first"});
    EXPECT_EQ(platform->soundTable().at(4).fileName, "shuffle");
    EXPECT_EQ(platform->soundTable().at(11).bufferIndex, 11);
}

// The game's service on the null output, its sound store generated with the
// names given (each 20 ms at 22050 Hz).
class GameSoundTest : public ::testing::Test
{
protected:
    // 22050 samples a second for 0.02 seconds make 441; at one byte a sample that is also the
    // buffer's size in bytes.
    static constexpr int kFrames = 441;

    void SetUp() override { testApplication(); }
    void TearDown() override { HVSoundService::deleteInstance(); }

    // Has to run before the first instance() call. A failed ASSERT in here leaves this helper
    // alone; the test body goes on.
    void writeStore(const std::vector<std::string>& names)
    {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
        for (const std::string& name : names)
            sounds.emplace_back(name, pcmWave(1, 8, 22050, kFrames));
        ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("odbs"));
        ASSERT_TRUE(writeSoundStore(mData.path() + "/odbs/sounds", sounds));
    }

    static ALint bufferSize(ALuint buffer)
    {
        // Stays at -1 when the query writes nothing, which matches no real size.
        ALint size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    }
    static ALint oneOffBuffer(const HVSoundService& service)
    {
        ALint buffer = -1;
        alGetSourcei(service.getOneOffSource(), AL_BUFFER, &buffer);
        return buffer;
    }

    // Enough for a successful start; the test that leaves "beam" out shows sound staying off.
    static inline const std::vector<std::string> kPreloadNames = {
        "card_pickup", "card_drop", "shuffle", "button_click", "beam", "cannon", "missile", "torpedo", "move"};

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
};

TEST_F(GameSoundTest, TheGamesTableAndPreloadReplaceThePlatforms)
{
    std::vector<std::string> names = kPreloadNames;
    names.push_back("launch");
    writeStore(names);
    HVSoundService* service = VXSoundService::instance();
    ASSERT_TRUE(service->isOpenALUp());
    const std::map<int, HVSoundService::SoundEntry>& table = service->soundTable();
    EXPECT_EQ(table.size(), 204u);
    EXPECT_EQ(table.count(0), 0u);
    for (int id : {20117, 20118, 20130, 20145})
        EXPECT_EQ(table.count(id), 0u) << id;
    for (int id : {1, 6, 7, 8})
        EXPECT_TRUE(table.at(id).fileName.isEmpty()) << id;
    EXPECT_EQ(table.at(29101).fileName, "theme1");
    EXPECT_EQ(table.at(29102).fileName, "voting");
    EXPECT_EQ(table.at(20196).fileName, "beamneutral");

    // The nine preloaded sounds hold buffers 0 to 8 in load order; id 6
    // takes none.
    const int preloaded[] = {2, 3, 4, 5, 20007, 20015, 20060, 20100, 20169};
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(table.at(preloaded[index]).bufferIndex, index) << preloaded[index];
        EXPECT_EQ(bufferSize(service->getBuffer(index)), kFrames) << index;
    }
    EXPECT_EQ(table.at(6).bufferIndex, -1);
    // -1 in the table means not loaded, while getIndex() answers -2 for this id without a file
    // name.
    EXPECT_EQ(service->getIndex(6), -2);

    // Two ids of "launch", two buffers.
    EXPECT_EQ(service->getIndex(10), 9);
    // Loading on request takes the next free buffer: 9 after the preloaded 0 to 8, then 10.
    // Swapping the two calls would swap the numbers.
    EXPECT_EQ(service->getIndex(20053), 10);
    EXPECT_EQ(bufferSize(service->getBuffer(10)), kFrames);
    for (int silent : {1, 6, 7, 8}) {
        // New for each id, so that an earlier id's message cannot satisfy the check.
        MessageCapture messages;
        service->playSound(silent);
        EXPECT_TRUE(messages.contains("Failed to get Index for soundID " + std::to_string(silent))) << silent;
    }
}

TEST_F(GameSoundTest, AFailedPreloadKeepsSoundOff)
{
    // "beam" is missing: the ids after it stay unloaded.
    writeStore({"card_pickup", "card_drop", "shuffle", "button_click", "cannon", "missile", "torpedo", "move",
                "theme1"});
    MessageCapture messages;
    HVSoundService* service = VXSoundService::instance();
    EXPECT_TRUE(messages.contains("unable to load for sound id 20007"));
    EXPECT_FALSE(service->isOpenALUp());
    EXPECT_EQ(service->getSourceCount(), 0);
    EXPECT_EQ(service->soundTable().at(20015).bufferIndex, -1);
    service->playSound(VXSoundService::kOpeningTheme, true);
    EXPECT_EQ(service->soundTable().at(VXSoundService::kOpeningTheme).bufferIndex, -1);
}

TEST_F(GameSoundTest, TheOpeningThemeIsAOneOffThatSoundOffSilences)
{
    std::vector<std::string> names = kPreloadNames;
    names.push_back("theme1");
    writeStore(names);
    HVSoundService* service = VXSoundService::instance();
    ASSERT_TRUE(service->isOpenALUp());
    // Written after the service exists, as is the change back below: the setting takes effect at
    // the next playSound(), without a new service.
    mSettings.settings().writeAccountEntry("/prefs/soundOn", false);
    service->playSound(VXSoundService::kOpeningTheme, true);
    // 0 is OpenAL's name for no buffer.
    EXPECT_EQ(oneOffBuffer(*service), 0);
    mSettings.settings().writeAccountEntry("/prefs/soundOn", true);
    service->playSound(VXSoundService::kOpeningTheme, true);
    EXPECT_EQ(static_cast<ALuint>(oneOffBuffer(*service)), service->getOneOffBuffer());
    // A one-off is not cached in the table's buffers.
    EXPECT_EQ(service->soundTable().at(VXSoundService::kOpeningTheme).bufferIndex, -1);
}

TEST(VXStyleTest, EveryWidgetBelongsToTheGamesSkin)
{
    testApplication();
    VXStyle style;
    EXPECT_EQ(style.skinNameFor(nullptr), "_VXDefault");
    EXPECT_EQ(HVStyle::instance(), &style);
    // Top-level windows, controls and the widgets inside them alike.
    QWidget window;
    // Declared after its parent, as the label is after the button, so that children are destroyed
    // first; a parent going first would delete an object on the stack.
    QPushButton button(&window);
    QLabel label(&button);
    for (const QWidget* widget : std::initializer_list<const QWidget*>{&window, &button, &label})
        EXPECT_EQ(style.skinNameFor(widget), "_VXDefault") << widget->metaObject()->className();
    EXPECT_EQ(skinNameForWidget(&label), "_VXDefault");
}

} // namespace
