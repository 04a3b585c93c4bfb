#include "common/kernel/hvsoundservice.h"
#include "testsupport/assertions.h"
#include "testsupport/messagecapture.h"
#include "testsupport/processstateguard.h"
#include "testsupport/qtapplication.h"
#include "testsupport/soundstore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// 20 ms of a tone, and a theme of half a second, at 22050 Hz in 8 bits.
constexpr int kShortFrames = 441;
constexpr int kThemeFrames = 11025;
constexpr int kExtraSounds = 30;
constexpr int kFirstExtraID = 100;
constexpr int kThemeID = 200;
constexpr int kMissingID = 201;

// The platform's table with thirty more sounds, the theme and a sound that
// the store lacks.
class TableSoundService : public HVSoundService
{
public:
    TableSoundService() { initialize(); }

    void fillSoundTable() override
    {
        HVSoundService::fillSoundTable();
        for (int i = 0; i < kExtraSounds; ++i)
            mSoundTable[kFirstExtraID + i] = SoundEntry{-1, QString("extra_%1").arg(i)};
        mSoundTable[kThemeID] = SoundEntry{-1, "theme"};
        mSoundTable[kMissingID] = SoundEntry{-1, "missing"};
    }
};

// Runs Qt's events until the condition holds or five seconds have passed.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < 5000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

ALint sourceValue(ALuint source, ALenum parameter)
{
    ALint value = 0;
    alGetSourcei(source, parameter, &value);
    return value;
}

ALint bufferSize(ALuint buffer)
{
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// Sounds on the null output, from a store of generated waves in a temporary
// data directory, with temporary settings.
class SoundServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(QDir(QString::fromStdString(mData.path())).mkpath("odbs"));
        writeStore();
    }

    // Writes the store, with the named sound an ADPCM wave when one is named.
    void writeStore(const std::string& adpcmName = std::string())
    {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
        for (int id = HVSoundService::kPageFlip; id <= HVSoundService::kReconcile; ++id)
            sounds.emplace_back(kNames[id], kNames[id] == adpcmName
                                                ? riffWave({formatChunk(17, 1, 22050, 4, 256),
                                                            {"data", std::vector<uint8_t>(512, 3)}})
                                                : pcmWave(1, 8, 22050, kShortFrames));
        for (int i = 0; i < kExtraSounds; ++i)
            sounds.emplace_back("extra_" + std::to_string(i), pcmWave(1, 8, 22050, kShortFrames));
        sounds.emplace_back("theme", pcmWave(1, 8, 22050, kThemeFrames));
        ASSERT_TRUE(writeSoundStore(mData.path() + "/odbs/sounds", sounds));
    }

    static constexpr const char* kNames[] = {"",        "page_flip",     "card_pickup",    "card_drop",
                                             "shuffle", "button_click",  "screen_change",  "single_token",
                                             "multiple_token", "waiting", "launch",        "reconcile"};

    // Writes an OpenAL configuration file and has OpenAL read it; only a
    // process that has not used OpenAL yet reads it.
    void configure(const std::string& text)
    {
        const std::string path = mData.path() + "/alsoft.conf";
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
        file.close();
        qputenv("ALSOFT_CONF", path.c_str());
    }

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
};

// OpenAL reads its drivers and configuration once per process, so each of
// these runs in a process of its own.
using SoundServiceDeathTest = SoundServiceTest;

TEST_F(SoundServiceDeathTest, TheSourcePoolIsWhatTheDeviceGives)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // One of the device's sources is the one-off sound's.
    EXPECT_EXIT(
        {
            configure("sources = 6\n");
            int sources = 0;
            {
                TableSoundService service;
                sources = service.isOpenALUp() ? service.getSourceCount() : -1;
            }
            std::fprintf(stderr, "a pool of %d sources\n", sources);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "a pool of 5 sources");
}

TEST_F(SoundServiceDeathTest, WithoutADeviceEveryRequestIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("ALSOFT_DRIVERS", "nosuchdriver");
            MessageCapture messages;
            bool silent = false;
            {
                TableSoundService service;
                service.playSound(HVSoundService::kShuffle);
                service.playSound(kThemeID, true);
                // With a device this logs "Failed to get Index for soundID
                // 201"; a refused request never reaches the sound table.
                service.playSound(kMissingID);
                service.setMasterVolume(5);
                service.checkForOneOffTermination();
                silent = !service.isOpenALUp() && service.getSourceCount() == 0 && service.beep();
            }
            std::fprintf(stderr, "%s:", silent ? "silent" : "not silent");
            for (const std::string& text : messages.texts())
                std::fprintf(stderr, " [%s]", text.c_str());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "silent: \\[OpenAL failed to open device\\]$");
}

// The 16-bit samples of the data chunk of a wave file.
std::vector<int16_t> waveSamples(const QByteArray& file)
{
    const qsizetype data = file.indexOf("data");
    std::vector<int16_t> samples;
    for (qsizetype at = data + 8; data >= 0 && at + 1 < file.size(); at += 2)
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8));
    return samples;
}

TEST_F(SoundServiceDeathTest, APlayedSoundReachesTheOutput)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process writes where the parent reads.
    const std::string output = mData.path() + "/output.wav";
    if (qEnvironmentVariableIsEmpty("VEXHALL_WAVE_OUTPUT"))
        qputenv("VEXHALL_WAVE_OUTPUT", output.c_str());
    EXPECT_EXIT(
        {
            qputenv("ALSOFT_DRIVERS", "wave");
            configure("sample-type = int16\nchannels = mono\nfrequency = 22050\n[wave]\nfile = "
                      + qEnvironmentVariable("VEXHALL_WAVE_OUTPUT").toStdString() + "\n");
            {
                TableSoundService service;
                service.playSound(kThemeID);
                waitFor([&] { return sourceValue(service.getSource(0), AL_SOURCE_STATE) == AL_STOPPED; });
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    qunsetenv("VEXHALL_WAVE_OUTPUT");

    QFile file(QString::fromStdString(output));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<int16_t> samples = waveSamples(file.readAll());
    int loud = 0;
    for (int16_t sample : samples)
        loud += std::abs(sample) > 1000 ? 1 : 0;
    EXPECT_GT(loud, kThemeFrames * 9 / 10) << samples.size() << " samples";
    EXPECT_LT(loud, kThemeFrames * 11 / 10) << samples.size() << " samples";
}

// A program of tests started where OpenAL's own choice fails (no sound
// device, or a driver named that fails) still plays every test's sound on
// the null output: the tests choose it themselves.
TEST_F(SoundServiceTest, AProgramStartedWithADriverThatFailsPlaysOnTheNullOutput)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ALSOFT_DRIVERS", "nosuchdriver");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=SoundServiceTest.StartsWithTheWholePoolAndTheFirstSoundsLoaded"});
    ASSERT_TRUE(program.waitForFinished(60000));
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

// A service that a test leaves behind, on that test's sound store, goes
// with the test: the guard of the tests' main destroys it.
TEST_F(SoundServiceTest, AServiceATestLeavesBehindGoesWithTheTest)
{
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    ProcessStateGuard guard;
    guard.OnTestStart(test);
    const QPointer<HVSoundService> service = HVSoundService::instance();
    ASSERT_TRUE(service->isOpenALUp());
    guard.OnTestEnd(test);
    EXPECT_TRUE(service.isNull());
}

TEST_F(SoundServiceTest, StartsWithTheWholePoolAndTheFirstSoundsLoaded)
{
    TableSoundService service;
    ASSERT_TRUE(service.isOpenALUp());
    EXPECT_EQ(service.getSourceCount(), HVSoundService::kMaxSources);
    for (int index = 0; index < HVSoundService::kBufferCount; ++index) {
        const bool preloaded = index >= 1 && index <= 11 && index != HVSoundService::kLaunch;
        EXPECT_EQ(bufferSize(service.getBuffer(index)), preloaded ? kShortFrames : 0) << index;
    }
    EXPECT_EQ(service.soundTable().at(HVSoundService::kShuffle).fileName, "shuffle");
}

// A well-formed wave of another format than PCM is an empty sound: it
// silences neither the service nor the sounds preloaded after it.
TEST_F(SoundServiceTest, APreloadedSoundWithoutPCMSamplesLeavesTheOthersPlaying)
{
    writeStore("page_flip");
    MessageCapture messages;
    TableSoundService service;
    ASSERT_TRUE(service.isOpenALUp());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Invalid format: 17 (ADPCM)"});
    ASSERT_EQ(service.getSourceCount(), HVSoundService::kMaxSources);
    EXPECT_EQ(bufferSize(service.getBuffer(HVSoundService::kPageFlip)), 0);
    EXPECT_EQ(bufferSize(service.getBuffer(HVSoundService::kReconcile)), kShortFrames);
    service.playSound(HVSoundService::kShuffle);
    EXPECT_EQ(static_cast<ALuint>(sourceValue(service.getSource(0), AL_BUFFER)),
              service.getBuffer(HVSoundService::kShuffle));
}

TEST_F(SoundServiceTest, IndexesOfSoundsThatCannotBeLoaded)
{
    TableSoundService service;
    MessageCapture messages;
    EXPECT_EQ(service.getIndex(HVSoundService::kNoSound), -2);
    EXPECT_EQ(service.getIndex(999), -1);
    EXPECT_EQ(service.getIndex(kMissingID), 12);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"attempted to load invalid sound id 999.",
                                                          "Failed to open: missing"}));
    // A sound missing from the store keeps the buffer it was given, empty.
    messages.clear();
    EXPECT_EQ(service.soundTable().at(kMissingID).bufferIndex, 12);
    EXPECT_EQ(bufferSize(service.getBuffer(12)), 0);
    EXPECT_EQ(service.getIndex(kMissingID), 12);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(service.getIndex(kFirstExtraID), 13);
    // A sound without a name is no sound to load.
    EXPECT_HV_ASSERT(service.loadSound(QString(), service.getBuffer(13)), "soundFileName");

    messages.clear();
    service.playSound(HVSoundService::kNoSound);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Failed to get Index for soundID 0"});
    for (int number = 0; number < service.getSourceCount(); ++number)
        EXPECT_EQ(sourceValue(service.getSource(number), AL_SOURCE_STATE), AL_INITIAL);

    // Playing the missing sound again and again neither reads the store nor
    // warns.
    messages.clear();
    service.playSound(kMissingID);
    service.playSound(kMissingID);
    EXPECT_TRUE(messages.texts().empty());
}

// Each find of a sound the store lacks is warned of, with its name, and the
// service knows the name for missing: a one-off, loaded anew each time it
// plays, warns each time.
TEST_F(SoundServiceTest, EveryFailedFindOfASoundIsWarned)
{
    TableSoundService service;
    MessageCapture messages;
    service.playSound(kMissingID, true);
    service.playSound(kMissingID, true);
    EXPECT_EQ(messages.texts(), std::vector<std::string>(2, "Failed to open: missing"));
    EXPECT_EQ(service.missingSounds(), std::set<QString>{"missing"});
    EXPECT_EQ(sourceValue(service.getOneOffSource(), AL_SOURCE_STATE), AL_INITIAL);
}

TEST_F(SoundServiceTest, SoundOffPlaysNothingAndRefusesTheBeep)
{
    mSettings.settings().writeAccountEntry("/prefs/soundOn", false);
    TableSoundService service;
    service.playSound(HVSoundService::kShuffle);
    service.playSound(HVSoundService::kShuffle, true);
    EXPECT_FALSE(service.beep());
    EXPECT_EQ(sourceValue(service.getSource(0), AL_BUFFER), 0);
    EXPECT_EQ(sourceValue(service.getOneOffSource(), AL_BUFFER), 0);

    mSettings.settings().writeAccountEntry("/prefs/soundOn", true);
    EXPECT_TRUE(service.beep());
    service.playSound(HVSoundService::kShuffle);
    EXPECT_EQ(static_cast<ALuint>(sourceValue(service.getSource(0), AL_BUFFER)),
              service.getBuffer(HVSoundService::kShuffle));
}

TEST_F(SoundServiceTest, WhenAllBuffersAreHandedOutAnIdleOneFromTenIsTakenBack)
{
    TableSoundService service;
    // Buffers 12 to 28 go to seventeen more sounds and 29 to the theme.
    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(service.getIndex(kFirstExtraID + i), 12 + i);
    service.playSound(kThemeID);
    ASSERT_EQ(service.soundTable().at(kThemeID).bufferIndex, 29);

    // The thirty-first sound: buffer 10 holds the launch sound and no source
    // holds it.
    EXPECT_EQ(service.getIndex(kFirstExtraID + 17), 10);
    EXPECT_EQ(service.soundTable().at(HVSoundService::kLaunch).bufferIndex, -1);
    EXPECT_EQ(bufferSize(service.getBuffer(10)), kShortFrames);

    // Once a source holds buffer 10 the next sound takes buffer 11.
    service.playSound(kFirstExtraID + 17);
    EXPECT_EQ(service.getIndex(kFirstExtraID + 18), 11);
    EXPECT_EQ(service.soundTable().at(HVSoundService::kReconcile).bufferIndex, -1);
    EXPECT_EQ(service.soundTable().at(kFirstExtraID + 17).bufferIndex, 10);

    // A sound the store lacks takes back an idle buffer all the same and
    // keeps it, empty.
    EXPECT_EQ(service.getIndex(kMissingID), 11);
    EXPECT_EQ(service.soundTable().at(kFirstExtraID + 18).bufferIndex, -1);
    EXPECT_EQ(bufferSize(service.getBuffer(11)), 0);
    EXPECT_EQ(service.getIndex(kMissingID), 11);
}

TEST_F(SoundServiceTest, ASecondOneOffReplacesTheFirstAndItsBufferIsRenewedWhenItEnds)
{
    TableSoundService service;
    service.playSound(kThemeID, true);
    const ALuint source = service.getOneOffSource();
    EXPECT_EQ(sourceValue(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(bufferSize(service.getOneOffBuffer()), kThemeFrames);

    MessageCapture messages;
    service.playSound(HVSoundService::kPageFlip, true);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{});
    EXPECT_EQ(static_cast<ALuint>(sourceValue(source, AL_BUFFER)), service.getOneOffBuffer());
    EXPECT_EQ(bufferSize(service.getOneOffBuffer()), kShortFrames);

    ASSERT_TRUE(waitFor([&] { return sourceValue(source, AL_BUFFER) == 0; }));
    EXPECT_NE(sourceValue(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(bufferSize(service.getOneOffBuffer()), 0);
}

TEST_F(SoundServiceTest, TheVolumeIsTheListenersGainInTenths)
{
    mSettings.settings().writeAccountEntry("/prefs/volume", 3);
    TableSoundService service;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f);
    service.setMasterVolume(5);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
    service.setMasterVolume(0.25f);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
}

} // namespace
