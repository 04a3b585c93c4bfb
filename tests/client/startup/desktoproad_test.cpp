#include "testsupport/bundledcontent.h"
#include "testsupport/distinctcolours.h"
#include "testsupport/qtapplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A step waits this long at most for what it expects to appear.
constexpr int kStepSeconds = 120;

// The output of a short X tool, empty when it failed.
QString toolOutput(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// A window property of the X server as the window ids or numbers it holds.
std::vector<unsigned long> windowProperty(const QStringList& window, const char* property)
{
    std::vector<unsigned long> values;
    const QString line = toolOutput("xprop", window + QStringList{property});
    const QRegularExpression number("(0x[0-9a-fA-F]+|\\b[0-9]+\\b)");
    // "NAME(WINDOW): window id # 0x1, 0x2" or "NAME(CARDINAL) = 12".
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    const qsizetype start = hash >= 0 ? hash : line.indexOf(QLatin1Char('='));
    if (start < 0)
        return values;
    for (const QRegularExpressionMatch& match : number.globalMatch(line.mid(start)))
        values.push_back(match.captured(1).toULong(nullptr, 0));
    return values;
}

// The window manager's managed windows, bottom to top.
std::vector<unsigned long> stacking()
{
    return windowProperty({"-root"}, "_NET_CLIENT_LIST_STACKING");
}

QStringList windowArgument(unsigned long window)
{
    return {"-id", QString::number(window)};
}

// Where the window's inside lies on the screen.
QRect windowGeometry(unsigned long window)
{
    const QString info = toolOutput("xwininfo", windowArgument(window));
    const auto field = [&info](const char* name) {
        const QRegularExpression pattern(QString(name) + ":\\s+(-?[0-9]+)");
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

// The client binary started as a process of its own on a copy of the
// bundled data beside a link to it, with settings of its own, in the X
// server of the test under a window manager the test starts; driven with
// the X server's own input through xdotool and looked at from outside.
class DesktopRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "played in an X server: ctest -R test_startup_desktop";
        for (const char* tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " (tools/install-packages)";
        mWindowManager.start("openbox", {});
        ASSERT_TRUE(mWindowManager.waitForStarted());
        ASSERT_TRUE(waitFor([] { return !windowProperty({"-root"}, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "the window manager did not come up";

        const QFileInfo executable(VEXHALL_EXECUTABLE);
        mClientDirectory = std::make_unique<QTemporaryDir>(executable.dir().filePath("desktop-XXXXXX"));
        ASSERT_TRUE(mClientDirectory->isValid());
        const QString linked = mClientDirectory->filePath(executable.fileName());
        ASSERT_EQ(::link(VEXHALL_EXECUTABLE, linked.toLocal8Bit().constData()), 0);
        for (const char* part : {"data", "odbs"})
            ASSERT_TRUE(copyBundledDirectory(VEXHALL_BUNDLED_STORES, mClientDirectory->path().toStdString(), part))
                << part;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("ALSOFT_DRIVERS", "null");
        environment.insert("XDG_CONFIG_HOME", mSettings.path());
        mClient.setProcessEnvironment(environment);
        mClient.setWorkingDirectory(mClientDirectory->path());
        mClient.setProcessChannelMode(QProcess::MergedChannels);
        mClient.start(linked, {});
        ASSERT_TRUE(mClient.waitForStarted());
        mShots = QStringLiteral(QT_TESTCASE_BUILDDIR) + "/screenshots";
        ASSERT_TRUE(QDir().mkpath(mShots));
    }

    void TearDown() override
    {
        for (QProcess* process : {&mClient, &mWindowManager}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(10000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Polls the condition until it holds or the step's time is up.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > kStepSeconds * 1000)
                return false;
            QThread::msleep(250);
        }
        return true;
    }

    // The client's managed windows, bottom to top.
    std::vector<unsigned long> clientWindows() const
    {
        std::vector<unsigned long> windows;
        for (const unsigned long window : stacking()) {
            const std::vector<unsigned long> pid = windowProperty(windowArgument(window), "_NET_WM_PID");
            if (!pid.empty() && static_cast<qint64>(pid.front()) == mClient.processId())
                windows.push_back(window);
        }
        return windows;
    }

    // Waits until the top-most window is a new window of the client of the
    // size (any size when empty), mapped and still, and returns it; 0 when
    // none came.
    unsigned long awaitNewTopWindow(const QSize& size = {})
    {
        unsigned long found = 0;
        const bool came = waitFor([&] {
            const std::vector<unsigned long> all = stacking();
            if (all.empty() || mSeen.count(all.back()))
                return false;
            const std::vector<unsigned long> ours = clientWindows();
            if (ours.empty() || ours.back() != all.back())
                return false;
            const QRect where = windowGeometry(all.back());
            if (where.isEmpty() || (!size.isEmpty() && where.size() != size))
                return false;
            found = all.back();
            return true;
        });
        if (!came)
            return 0;
        mSeen.insert(found);
        // The window draws once it is mapped.
        QThread::msleep(1500);
        return found;
    }

    // Waits until the window is the top-most one again.
    static bool awaitTop(unsigned long window)
    {
        return waitFor([window] {
            const std::vector<unsigned long> all = stacking();
            return !all.empty() && all.back() == window;
        });
    }

    static void click(unsigned long window, int x, int y)
    {
        const QPoint at = windowGeometry(window).topLeft() + QPoint(x, y);
        toolOutput("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QThread::msleep(700);
    }

    // The screen as the X server shows it, written as desktop_<name>.png;
    // every window of the client lies inside it and the area of the window
    // given in its own coordinates is drawn, within the step's time.
    QImage expectDrawn(const char* name, unsigned long window, const QRect& area)
    {
        SCOPED_TRACE(name);
        QScreen* screen = QGuiApplication::primaryScreen();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return {};
        const QRect onScreen = area.translated(windowGeometry(window).topLeft());
        // A loaded machine draws the window later than it maps it.
        QImage shot;
        const bool drawn = waitFor([&] {
            shot = screen->grabWindow(0).toImage();
            return distinctColours(shot, onScreen) >= 16;
        });
        EXPECT_TRUE(shot.save(mShots + "/desktop_" + name + ".png"));
        for (const unsigned long each : clientWindows())
            EXPECT_TRUE(shot.rect().contains(windowGeometry(each))) << "window " << each << " beyond the screen";
        EXPECT_TRUE(drawn) << "nothing drawn there";
        return shot;
    }

    // The pixels of the window in the shot drawn in the black hole's ring.
    static int blackHoleRingPixels(const QImage& shot, unsigned long window)
    {
        const QColor ring("#C9A0FF");
        const QRect area = windowGeometry(window) & shot.rect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.red() - ring.red()) + std::abs(pixel.green() - ring.green())
                        + std::abs(pixel.blue() - ring.blue())
                    < 24)
                    ++count;
            }
        }
        return count;
    }

    static bool isTransientFor(unsigned long window, unsigned long owner)
    {
        const std::vector<unsigned long> parents = windowProperty(windowArgument(window), "WM_TRANSIENT_FOR");
        return !parents.empty() && parents.front() == owner;
    }

    QProcess mWindowManager;
    QProcess mClient;
    QTemporaryDir mSettings;
    std::unique_ptr<QTemporaryDir> mClientDirectory;
    QString mShots;
    std::set<unsigned long> mSeen;
};

// Along the README's "Playing a campaign" to the first planning: at every
// step the window a person has to answer is the top-most one of the window
// manager, drawn where its content goes; the research choice of the first
// turn opens in front of the board, and once answered the board is in front
// with Go to press.
TEST_F(DesktopRoadTest, UnderAWindowManagerTheWindowToAnswerIsAlwaysInFront)
{
    const QSize dialogSize(490, 520);
    const unsigned long mainWindow = awaitNewTopWindow();
    ASSERT_NE(mainWindow, 0u) << "the main window did not come";
    const QRect mainArea = windowGeometry(mainWindow);
    expectDrawn("startmenu", mainWindow, QRect(mainArea.width() / 4, mainArea.height() / 4, mainArea.width() / 2,
                                               mainArea.height() / 2));
    // The start menu's Campaigns.
    click(mainWindow, 353, 722);

    const unsigned long splash = awaitNewTopWindow(dialogSize);
    ASSERT_NE(splash, 0u) << "the campaign dialog is not in front";
    EXPECT_TRUE(isTransientFor(splash, mainWindow));
    expectDrawn("campaignsplash", splash, QRect(30, 60, 430, 280));
    click(splash, 431, 479);

    const unsigned long campaigns = awaitNewTopWindow(dialogSize);
    ASSERT_NE(campaigns, 0u) << "the list of campaigns is not in front";
    expectDrawn("campaigns", campaigns, QRect(30, 60, 400, 60));
    // "The Silica Awakening", then Begin.
    click(campaigns, 233, 122);
    click(campaigns, 431, 479);

    const unsigned long scenarios = awaitNewTopWindow(dialogSize);
    ASSERT_NE(scenarios, 0u) << "the campaign's scenarios are not in front";
    expectDrawn("scenarios", scenarios, QRect(30, 100, 400, 60));
    // "First Contact", then Begin.
    click(scenarios, 233, 161);
    click(scenarios, 431, 479);

    const unsigned long prologue = awaitNewTopWindow(QSize(380, 430));
    ASSERT_NE(prologue, 0u) << "the prologue is not in front";
    EXPECT_TRUE(isTransientFor(prologue, mainWindow));
    expectDrawn("prologue", prologue, QRect(10, 50, 360, 40));
    click(prologue, 316, 388);

    const unsigned long research = awaitNewTopWindow(QSize(450, 302));
    ASSERT_NE(research, 0u) << "the research choice is not in front of the board";
    EXPECT_TRUE(isTransientFor(research, mainWindow));
    const std::vector<unsigned long> order = stacking();
    EXPECT_NE(std::find(order.begin(), order.end(), mainWindow), order.end()) << "the board's window went";
    expectDrawn("research", research, QRect(40, 40, 370, 160));
    // The first tech, then OK.
    click(research, 93, 133);
    click(research, 391, 260);

    ASSERT_TRUE(awaitTop(mainWindow)) << "the board is not in front once the choice is made";
    QThread::msleep(1500);
    // The galaxy's map in planning.
    const QImage board = expectDrawn("board", mainWindow, QRect(60, 60, 600, 450));

    // The window made smaller and then larger mid-game: the board is laid
    // out again for each size and only the last layout shows, one black
    // hole in one frame.
    const int ring = blackHoleRingPixels(board, mainWindow);
    EXPECT_GT(ring, 0) << "no black hole on the board";
    for (const QSize size : {QSize(1100, 800), QSize(1500, 950)}) {
        toolOutput("xdotool", {"windowsize", QString::number(mainWindow), QString::number(size.width()),
                               QString::number(size.height())});
        EXPECT_TRUE(waitFor([&] { return windowGeometry(mainWindow).size() == size; })) << "not resized";
        QThread::msleep(1500);
        const QImage resized = expectDrawn("resized", mainWindow, QRect(60, 60, 600, 450));
        EXPECT_LT(blackHoleRingPixels(resized, mainWindow), ring * 3 / 2)
            << "the board of the former size is still drawn at " << size.width() << "x" << size.height();
    }
    EXPECT_EQ(mClient.state(), QProcess::Running) << mClient.readAll().toStdString();
}

} // namespace
