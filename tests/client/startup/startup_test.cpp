#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built client with its own settings directory.
struct ClientRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    std::string output;
};

ClientRun runClient(const QStringList& arguments, const QString& configDirectory)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ALSOFT_DRIVERS", "null");
    environment.insert("XDG_CONFIG_HOME", configDirectory);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(VEXHALL_EXECUTABLE, arguments);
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
    EXPECT_EQ(run.output.find("Fatal"), std::string::npos) << run.output;
}

TEST(StartupTest, ShiftlessStartKeepsTheStoredGeometry)
{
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
    EXPECT_EQ(run.output, "vexhall " VEXHALL_VERSION "\n");
}

} // namespace
