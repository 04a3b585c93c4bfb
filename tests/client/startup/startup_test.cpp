/*
 * Runs the built client as a separate process and judges it by its exit code and by what it
 * printed. Each test makes a temporary settings directory and hands it to runClient, which sets up
 * the environment, waits for the process and returns a ClientRun. Tests that need stored settings
 * or a sound store put them on disk before the run that is to see them.
 */
#include "testsupport/soundstore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Runs the built client with its own settings directory.
struct ClientRun {
    // The starting values describe a failed run, so a client that never starts or never finishes
    // cannot pass a check for a normal exit with code 0.
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    std::string output;
};

// A client that is still running after 60 seconds is killed and reaped, and the caller gets the
// untouched failure values with empty output.
ClientRun runClient(const QStringList& arguments, const QString& configDirectory,
                    const QString& executable = VEXHALL_EXECUTABLE)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform needs no display, and OpenAL Soft's null driver needs no sound
    // device.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ALSOFT_DRIVERS", "null");
    environment.insert("XDG_CONFIG_HOME", configDirectory);
    process.setProcessEnvironment(environment);
    // Standard error joins standard output, so the searches for error texts also see warnings.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable, arguments);
    ClientRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.output = process.readAll().toStdString();
    return run;
}

TEST(StartupTest, RunsTheWholeStartUpShowsTheWindowAndQuits)
{
    QTemporaryDir config;
    const ClientRun run = runClient({"--quit-after-start"}, config.path());
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The exit code is not enough here: a client that fails to open a sound can still exit with 0,
    // as the silent run in the next test does.
    EXPECT_EQ(run.output.find("Fatal"), std::string::npos) << run.output;
    // Every store the start-up opens is bundled.
    for (const char* missing : {"Failed to open", "Cannot find", "couldn't get", "Failed to load"})
        EXPECT_EQ(run.output.find(missing), std::string::npos) << run.output;
}

// The client takes its data from its executable's directory: a hard link to
// it in a directory of its own sees a sound store there.
TEST(StartupTest, StartsAndQuitsWithSoundUp)
{
    QTemporaryDir config;
    const QFileInfo executable(VEXHALL_EXECUTABLE);
    // A hard link cannot cross file systems, so the directory is created beside the executable and
    // not in the system's temporary place.
    QTemporaryDir client(executable.dir().filePath("startup-XXXXXX"));
    const QString linked = client.filePath(executable.fileName());
    ASSERT_EQ(::link(VEXHALL_EXECUTABLE, linked.toLocal8Bit().constData()), 0);
    const ClientRun silent = runClient({"--quit-after-start"}, config.path(), linked);
    EXPECT_EQ(silent.exitCode, 0) << silent.output;
    // This message shows that the linked client does not find the sounds elsewhere, so the second
    // run's silence about them is due to the store written below.
    EXPECT_NE(silent.output.find("Failed to open: card_pickup"), std::string::npos) << silent.output;

    std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
    // The game's preloaded sounds and its opening theme.
    for (const char* name : {"card_pickup", "card_drop", "shuffle", "button_click", "beam", "cannon", "missile",
                             "torpedo", "move", "theme1"})
        sounds.emplace_back(name, pcmWave(1, 16, 22050, 2205));
    ASSERT_TRUE(QDir(client.path()).mkpath("odbs"));
    ASSERT_TRUE(writeSoundStore(client.filePath("odbs/sounds").toStdString(), sounds));
    const ClientRun run = runClient({"--quit-after-start"}, config.path(), linked);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* trouble : {"Failed to open", "Failed to buffer", "OpenAL", "Invalid", "Fatal"})
        EXPECT_EQ(run.output.find(trouble), std::string::npos) << run.output;
}

TEST(StartupTest, ShiftlessStartKeepsTheStoredGeometry)
{
    // The inner scope destroys the QSettings object, which writes the file out before the client
    // starts and reads it.
    QTemporaryDir config;
    {
        QSettings stored(config.filePath("vexhall.example/Vexhall.ini"), QSettings::IniFormat);
        stored.setValue("Vexhall/geometry/width", 900);
        stored.setValue("Vexhall/geometry/maximized", true);
    }
    const ClientRun run = runClient({"--quit-after-start"}, config.path());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const QSettings after(config.filePath("vexhall.example/Vexhall.ini"), QSettings::IniFormat);
    EXPECT_EQ(after.value("Vexhall/geometry/width").toInt(), 900);
}

TEST(StartupTest, PrintsTheVersionBeforeAnythingElse)
{
    QTemporaryDir config;
    const ClientRun run = runClient({"--version"}, config.path());
    EXPECT_EQ(run.exitCode, 0);
    // The comparison is exact and covers both channels, so a single extra warning fails the test.
    EXPECT_EQ(run.output, "vexhall " VEXHALL_VERSION "\n");
}

} // namespace
