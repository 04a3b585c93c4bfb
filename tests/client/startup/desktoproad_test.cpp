#include "common/all/clock.h"
#include "client/startup/clientstartup.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxelementdisplay.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcheckbox.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/cuttexts.h"
#include "testsupport/distinctcolours.h"
#include "testsupport/qtapplication.h"
#include "testsupport/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Set in the environment of the road's client: the test program started
// again by the road runs the client's whole start-up and event loop, as the
// executable does, and looks at the board's side panels from inside.
constexpr const char* kClientRole = "VEXHALL_DESKTOP_CLIENT";
// The client's fixed clock, from which its match is dealt.
constexpr int64_t kDesktopClockMilliseconds = int64_t(1760000000) * 1000;
// What the client writes of each side panel it looks at:
// "side panel <class>: <texts> texts; cut: <the cut texts, | between>".
const QRegularExpression kSidePanelLine("side panel (\\w+): ([0-9]+) texts; cut: ([^\\n]*)\\n");
// What the client writes of each dialog it shows, places in the dialog's
// own coordinates: "dialog <class>: <texts> texts; cut: <the cut texts, |
// between>; options: <option>@<x>,<y>|...; okay: <x>,<y>".
const QRegularExpression kDialogLine("dialog (\\w+): ([0-9]+) texts; cut: ([^;\\n]*); options: ([^;\\n]*); "
                                     "okay: ([0-9]+),([0-9]+)\\n");

// A step waits this long at most for what it expects to appear.
constexpr int kStepSeconds = 120;
// The main window as the client first opens it.
constexpr QSize kFirstWindowSize(1024, 768);
// A turn from Go to the next planning, at the board's own pace.
constexpr int kTurnSeconds = 300;

// Where the board at this window size lays out the controls the road
// presses, in the window's coordinates.
constexpr QSize kBoardSize(1500, 950);
// The home world's panel: the cruiser's production "+" and its picture.
constexpr QPoint kCruiserPlus(1256, 438);
const QRect kCruiserEditor(1230, 365, 180, 95);
constexpr QPoint kGoButton(1364, 917);
// The navigation bar's Help and Exit tabs.
constexpr QPoint kHelpTab(1482, 178);
constexpr QPoint kExitTab(1482, 278);
// The hand's cards, left to right, each kHandCardWidth wide.
constexpr QPoint kFirstHandCard(85, 841);
constexpr int kHandCardPitch = 123;
constexpr int kHandCardWidth = 120;
constexpr int kHandCardHeight = 166;
constexpr int kHandCards = 6;
// The fixed clock's deal holds Crystal Purge III as the hand's last card,
// which the first turn can pay for beside the card played on the home world.
constexpr int kHandPurge = 5;
// In the second planning's hand, Crystal Hull Plating I, which goes on any
// ship and which the first turn's cards left no tech to pay for, and the
// first fleet row of the side panel at kBoardSize, which a card dropped on
// it goes on.
constexpr int kHandShipCard = 2;
constexpr QPoint kBoardPanelFirstRow(1240, 80);
// The galaxy map, below the player panels and above the hand.
const QRect kMapArea(15, 80, 1150, 600);
// The black hole's ring on the map, and the count of the cards ditched.
const QColor kBlackHoleRing("#C9A0FF");
// The start menu's and the exit screen's picture, centred in the window, and
// their buttons on it.
constexpr QSize kPictureSize(1024, 768);
constexpr QPoint kPictureCorner((kBoardSize.width() - kPictureSize.width()) / 2,
                                (kBoardSize.height() - kPictureSize.height()) / 2);
// The start menu's six buttons of 106 pixels fill their row from its left,
// 6 pixels apart: the middle of the fourth (Campaigns) and of the sixth
// (Exit).
constexpr QPoint kMenuCampaignsButton(3 * 112 + 53, 722);
constexpr QPoint kMenuExitButton(5 * 112 + 53, 722);
const QRect kExitScreenExitButton(793, 600, 94, 26);
// The concession's question and its Yes.
constexpr QSize kQuestionSize(330, 160);
constexpr QPoint kQuestionYes(264, 117);
// The research choice: its first tech and OK.
constexpr QSize kResearchSize(450, 316);
constexpr QPoint kResearchFirstTech(93, 147);
constexpr QPoint kResearchOk(391, 274);
// A change a person sees takes this many pixels at least.
constexpr int kChangedPixels = 20;
// The galaxy map's view in the window at its first size, the council's
// system in its middle.
const QRect kFirstMapView(10, 10, 714, 537);
// Where the game menu would show below the research choice at the first
// size: the menu opens in the middle of the window, the choice covers its
// upper part.
const QRect kBelowResearch(362, 419, 300, 121);
// The side panel beside the map's view, at the first size and at kBoardSize.
const QRect kFirstPanel(734, 10, 247, 532);
const QRect kBoardPanel(1180, 20, 260, 600);
// The texts a side panel shows at least: its heading and a row.
constexpr int kPanelTexts = 2;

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

// The pure green the player's seat frames its fleets and rings its home
// world in.
bool isSeatGreen(QRgb pixel)
{
    return qRed(pixel) < 80 && qGreen(pixel) > 200 && qBlue(pixel) < 80;
}

// The top-left corners of the seat's fleet markers in the image's area: a
// pixel of the seat's green that starts a straight run of it to the right and
// downwards, which a ring has nowhere.
std::vector<QPoint> fleetCorners(const QImage& image, const QRect& area)
{
    constexpr int kSide = 14;
    const auto green = [&image](int x, int y) { return image.rect().contains(x, y) && isSeatGreen(image.pixel(x, y)); };
    std::vector<QPoint> corners;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!green(x, y) || green(x - 1, y) || green(x, y - 1))
                continue;
            bool frame = true;
            for (int step = 1; step < kSide && frame; ++step)
                frame = green(x + step, y) && green(x, y + step);
            if (frame)
                corners.emplace_back(x, y);
        }
    }
    return corners;
}

// The star systems' discs in the image's area: bright, round and filled,
// unlike the stars, the name plates, the rings and the lanes.
std::vector<QRect> systemDiscs(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    const auto bright = [&image](const QPoint& at) {
        const QRgb pixel = image.pixel(at);
        return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 110 && !isSeatGreen(pixel);
    };
    std::vector<char> seen(static_cast<size_t>(inside.width()) * inside.height(), 0);
    const auto visit = [&](const QPoint& at) {
        if (!inside.contains(at))
            return false;
        char& slot = seen[static_cast<size_t>(at.y() - inside.top()) * inside.width() + (at.x() - inside.left())];
        if (slot || !bright(at))
            return false;
        slot = 1;
        return true;
    };
    std::vector<QRect> discs;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!visit(QPoint(x, y)))
                continue;
            std::vector<QPoint> open{QPoint(x, y)};
            QRect bounds(x, y, 1, 1);
            int pixels = 0;
            while (!open.empty()) {
                const QPoint at = open.back();
                open.pop_back();
                ++pixels;
                bounds |= QRect(at, QSize(1, 1));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    if (visit(at + step))
                        open.push_back(at + step);
            }
            const bool sized = bounds.width() >= 40 && bounds.height() >= 40 && bounds.width() <= 100
                               && bounds.height() <= 100;
            if (sized && pixels * 100 >= bounds.width() * bounds.height() * 55)
                discs.push_back(bounds);
        }
    }
    return discs;
}

int seatGreenPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += isSeatGreen(image.pixel(x, y));
    return count;
}

// The pixels that differ between two pictures of the same size in the area.
int changedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int count = 0;
    const QRect inside = area & before.rect() & after.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += before.pixel(x, y) != after.pixel(x, y);
    return count;
}

int squaredDistance(const QPoint& one, const QPoint& other)
{
    const QPoint apart = one - other;
    return apart.x() * apart.x() + apart.y() * apart.y();
}

// The board as the player's seat sees it at the start of its first turn:
// its home world, ringed in its green, a fleet of its own standing there and
// the system nearest to it.
struct HomeGround
{
    QRect home;
    QPoint fleet;
    QRect neighbour;
};

std::optional<HomeGround> findHomeGround(const QImage& board, const QRect& view = kMapArea)
{
    const std::vector<QRect> discs = systemDiscs(board, view);
    const auto ringed = [&board](const QRect& disc) { return seatGreenPixels(board, disc.adjusted(-12, -12, 12, 12)); };
    const auto home = std::max_element(discs.begin(), discs.end(),
                                       [&](const QRect& one, const QRect& other) { return ringed(one) < ringed(other); });
    if (home == discs.end() || ringed(*home) == 0)
        return std::nullopt;
    HomeGround ground{*home, {}, {}};
    const std::vector<QPoint> fleets = fleetCorners(board, home->adjusted(-30, -30, 30, 30));
    if (fleets.empty())
        return std::nullopt;
    // The marker's picture, left of its number.
    ground.fleet = *std::min_element(fleets.begin(), fleets.end(),
                                     [](const QPoint& one, const QPoint& other) { return one.x() < other.x(); })
                   + QPoint(10, 10);
    int nearest = std::numeric_limits<int>::max();
    for (const QRect& disc : discs) {
        const int distance = squaredDistance(disc.center(), home->center());
        if (disc != *home && distance < nearest) {
            nearest = distance;
            ground.neighbour = disc;
        }
    }
    if (ground.neighbour.isNull())
        return std::nullopt;
    return ground;
}

// The place of the view farthest from everything shown on it, and at least
// as far from the view's edges, where its overlays stand.
QPoint emptyPlace(const QRect& view, const std::vector<QRect>& shown)
{
    const auto clearance = [&](const QPoint& at) {
        int least = std::min({at.x() - view.left(), view.right() - at.x(), at.y() - view.top(), view.bottom() - at.y()});
        for (const QRect& thing : shown) {
            const int dx = std::max({thing.left() - at.x(), 0, at.x() - thing.right()});
            const int dy = std::max({thing.top() - at.y(), 0, at.y() - thing.bottom()});
            least = std::min(least, std::max(dx, dy));
        }
        return least;
    };
    QPoint best = view.center();
    for (int y = view.top(); y <= view.bottom(); y += 10)
        for (int x = view.left(); x <= view.right(); x += 10)
            if (clearance(QPoint(x, y)) > clearance(best))
                best = QPoint(x, y);
    return best;
}

// In the client's role: each side panel the board comes to show is looked
// at with the cut-text checks once it has stood for one look, and written
// on the output as kSidePanelLine reads it.
void watchSidePanels()
{
    auto* look = new QTimer(QCoreApplication::instance());
    auto reported = std::make_shared<QPointer<VXElementDisplay>>();
    auto standing = std::make_shared<QPointer<VXElementDisplay>>();
    QObject::connect(look, &QTimer::timeout, [reported, standing] {
        VXGameScreen* board = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!board)
                board = window->findChild<VXGameScreen*>();
        VXElementDisplay* panel = board && board->isVisible() ? board->getElementDisplay() : nullptr;
        QWidget* area = board ? board->findChild<QWidget*>("displayArea") : nullptr;
        if (!panel || !area || !panel->isVisible() || panel == *reported)
            return;
        if (panel != *standing) {
            *standing = panel;
            return;
        }
        *reported = panel;
        int checked = 0;
        QString cut = QString::fromStdString(allCutTexts(*area, checked)).trimmed();
        cut.replace(QLatin1Char('\n'), QStringLiteral(" | "));
        std::cout << "side panel " << panel->metaObject()->className() << ": " << checked << " texts; cut: "
                  << cut.toStdString() << std::endl;
    });
    look->start(250);
}

// In the client's role: each dialog the client shows is looked at with the
// cut-text checks once it has stood for one look, and written on the output
// as kDialogLine reads it, with the places of its check boxes and of its
// first button.
void watchDialogs()
{
    auto* look = new QTimer(QCoreApplication::instance());
    auto reported = std::make_shared<std::set<const QObject*>>();
    auto standing = std::make_shared<std::set<const QObject*>>();
    QObject::connect(look, &QTimer::timeout, [reported, standing] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<HVGenericDialog*>(window);
            if (!dialog || !dialog->isVisible() || reported->count(dialog))
                continue;
            if (standing->insert(dialog).second)
                continue;
            reported->insert(dialog);
            const auto place = [dialog](const QWidget& widget) {
                const QPoint at = widget.mapTo(dialog, widget.rect().center());
                return QString::number(at.x()) + "," + QString::number(at.y());
            };
            QStringList options;
            for (const HVCheckBox* box : dialog->findChildren<HVCheckBox*>())
                options << box->text() + "@" + place(*box);
            const auto* button = dialog->findChild<QAbstractButton*>("leftbutton");
            const QString okay = button ? place(*button) : QStringLiteral("0,0");
            int checked = 0;
            QString cut = QString::fromStdString(allCutTexts(*dialog, checked)).trimmed();
            cut.replace(QLatin1Char('\n'), QStringLiteral(" | "));
            std::cout << "dialog " << dialog->metaObject()->className() << ": " << checked << " texts; cut: "
                      << cut.toStdString() << "; options: " << options.join("|").toStdString()
                      << "; okay: " << okay.toStdString() << std::endl;
        }
    });
    look->start(250);
}

// The road's client: the client's start-up and event loop, as the
// executable runs them, with its side panels looked at; started by the
// road only.
TEST(DesktopRoadClient, RunsTheClientAndLooksAtItsSidePanels)
{
    if (qEnvironmentVariableIsEmpty(kClientRole))
        GTEST_SKIP() << "the desktop road's client, which the road starts";
    qAddPreRoutine(watchSidePanels);
    qAddPreRoutine(watchDialogs);
    // The road's desktop opens no page: every run meets the same desktop,
    // whatever programs the machine has for web pages.
    HVLaunchService::instance()->setOpener([](const QUrl&) { return false; });
    // The match is dealt and decided from the clock: on a clock of its own
    // the road plays the same match every run. On the system clock one deal
    // in several let the computer's Ion Lance destroy, in the deploy phase,
    // the scout that was to carry the fleet sent off, which then never left
    // and failed the road's look at its goal.
    Clock::setFixedTime(kDesktopClockMilliseconds);
    static int argc = 1;
    static char name[] = "vexhall";
    static char* argv[] = {name, nullptr};
    EXPECT_EQ(runClient(argc, argv, false), 0);
}

// The client started as a process of its own (this program in the
// client's role) on a copy of the bundled data beside a link to it, with
// settings of its own, in the X server of the test under a window manager
// the test starts; driven with the X server's own input through xdotool and
// looked at from outside, its side panels also from inside.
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
        // The window manager claims the screen before it has finished
        // starting, which takes a while when fontconfig's cache is still
        // being built, as at the start of a fresh tree's tests, and a window
        // a client made meanwhile stayed unmapped and unmanaged for good:
        // the client starts once the window manager has run the command it
        // runs when it has started.
        const QString started = mWindowManagerDirectory.filePath("started");
        mWindowManager.start("openbox", {"--startup", QStringLiteral("touch '%1'").arg(started)});
        ASSERT_TRUE(mWindowManager.waitForStarted());
        ASSERT_TRUE(waitFor([&started] { return QFileInfo::exists(started); })) << "the window manager did not come up";

        const QFileInfo program(QCoreApplication::applicationFilePath());
        mClientDirectory = std::make_unique<QTemporaryDir>(program.dir().filePath("desktop-XXXXXX"));
        ASSERT_TRUE(mClientDirectory->isValid());
        const QString linked = mClientDirectory->filePath(program.fileName());
        ASSERT_EQ(::link(program.filePath().toLocal8Bit().constData(), linked.toLocal8Bit().constData()), 0);
        for (const char* part : {"data", "odbs"})
            ASSERT_TRUE(copyBundledDirectory(VEXHALL_BUNDLED_STORES, mClientDirectory->path().toStdString(), part))
                << part;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_CONFIG_HOME", mSettings.path());
        environment.insert(kClientRole, "1");
        mClient.setProcessEnvironment(environment);
        mClient.setWorkingDirectory(mClientDirectory->path());
        mClient.setProcessChannelMode(QProcess::MergedChannels);
        mClient.start(linked, {"--gtest_brief=1", "--gtest_filter=DesktopRoadClient.*"});
        ASSERT_TRUE(mClient.waitForStarted());
    }

    void TearDown() override
    {
        if (HasFailure()) {
            mClient.waitForReadyRead(1000);
            std::cout << "The client " << processState(mClient) << "; it wrote:\n" << clientOutput().toStdString()
                      << "The window manager " << processState(mWindowManager)
                      << "; its windows, bottom to top:" << managedWindows()
                      << "; the client's windows it does not manage:" << unmanagedClientWindows() << "\n";
        }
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
    static bool waitFor(const std::function<bool()>& condition, int seconds = kStepSeconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > seconds * 1000)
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

    // Whether the process has ended, noticed without an event loop.
    static bool hasEnded(QProcess& process)
    {
        return process.waitForFinished(0) || process.state() == QProcess::NotRunning;
    }

    bool bothRun() { return !hasEnded(mClient) && !hasEnded(mWindowManager); }

    // Waits until the top-most window is a new window of the client of the
    // size, mapped and still, and returns it; 0 when none came, at once when
    // the client or the window manager ended.
    unsigned long awaitNewTopWindow(const QSize& size)
    {
        unsigned long found = 0;
        const bool came = waitFor([&] {
            found = 0;
            if (!bothRun())
                return true;
            found = newTopWindow(size);
            if (found == 0)
                return false;
            // The window draws once it is mapped; one that went meanwhile
            // was not the one looked for.
            QThread::msleep(1500);
            return newTopWindow(size) == found;
        });
        if (!came || found == 0)
            return 0;
        mSeen.insert(found);
        return found;
    }

    // The top-most window when it is a new window of the client of the size,
    // mapped; otherwise 0.
    unsigned long newTopWindow(const QSize& size) const
    {
        const std::vector<unsigned long> all = stacking();
        if (all.empty() || mSeen.count(all.back()))
            return 0;
        const std::vector<unsigned long> ours = clientWindows();
        if (ours.empty() || ours.back() != all.back())
            return 0;
        const QRect where = windowGeometry(all.back());
        if (where.size() != size)
            return 0;
        return all.back();
    }

    void takeNewWindow(unsigned long window)
    {
        mSeen.insert(window);
        // The window draws once it is mapped.
        QThread::msleep(1500);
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

    static void click(unsigned long window, const QPoint& at) { click(window, at.x(), at.y()); }

    // A drag with the left button from one place of the window to another,
    // in steps past the drag distance, released at the end; by way of a
    // place where it rests a second, when one is given.
    static void drag(unsigned long window, const QPoint& from, const QPoint& to,
                     const std::optional<QPoint>& resting = std::nullopt)
    {
        const QPoint corner = windowGeometry(window).topLeft();
        const auto moveTo = [&corner](const QPoint& at) {
            toolOutput("xdotool", {"mousemove", QString::number(corner.x() + at.x()), QString::number(corner.y() + at.y())});
            QThread::msleep(100);
        };
        moveTo(from);
        toolOutput("xdotool", {"mousedown", "1"});
        moveTo(from + QPoint(12, -12));
        constexpr int kSteps = 8;
        QPoint leg = from;
        if (resting) {
            for (int step = 1; step <= kSteps; ++step)
                moveTo(from + (*resting - from) * step / kSteps);
            QThread::msleep(1000);
            leg = *resting;
        }
        for (int step = 1; step <= kSteps; ++step)
            moveTo(leg + (to - leg) * step / kSteps);
        QThread::msleep(400);
        toolOutput("xdotool", {"mouseup", "1"});
        QThread::msleep(1500);
    }

    // The whole screen as the X server shows it.
    static QImage screenShot()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage() : QImage();
    }

    // The window as the screen shows it, in the window's coordinates.
    static QImage windowShot(unsigned long window) { return screenShot().copy(windowGeometry(window)); }

    // The research choice, answered with its first tech; the board comes
    // back in front.
    void answerResearch(unsigned long research, unsigned long mainWindow, const char* name)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(isTransientFor(research, mainWindow));
        const std::vector<unsigned long> order = stacking();
        EXPECT_NE(std::find(order.begin(), order.end(), mainWindow), order.end()) << "the board's window went";
        expectDrawn(name, research, QRect(40, 40, 370, 160));
        click(research, kResearchFirstTech);
        click(research, kResearchOk);
        EXPECT_TRUE(awaitTop(mainWindow)) << "the board is not in front once the choice is made";
        QThread::msleep(1500);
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
        EXPECT_TRUE(saveScreenshot(shot, QString("desktop_") + name));
        for (const unsigned long each : clientWindows())
            EXPECT_TRUE(shot.rect().contains(windowGeometry(each))) << "window " << each << " beyond the screen";
        EXPECT_TRUE(drawn) << "nothing drawn there";
        return shot;
    }

    // The pixels of the window's area (in its coordinates, as the result is)
    // that the shot draws in about the colour.
    static std::vector<QPoint> pixelsOf(const QImage& shot, unsigned long window, const QColor& colour,
                                        const std::optional<QRect>& within = std::nullopt)
    {
        const QRect place = windowGeometry(window);
        const QRect area = (within ? within->translated(place.topLeft()) : place) & place & shot.rect();
        std::vector<QPoint> pixels;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                        + std::abs(pixel.blue() - colour.blue())
                    < 24)
                    pixels.push_back(QPoint(x, y) - place.topLeft());
            }
        }
        return pixels;
    }

    // The pixels of the window in the shot drawn in the black hole's ring,
    // in the window's coordinates.
    static std::vector<QPoint> blackHoleRing(const QImage& shot, unsigned long window)
    {
        return pixelsOf(shot, window, kBlackHoleRing);
    }

    static int blackHoleRingPixels(const QImage& shot, unsigned long window)
    {
        return static_cast<int>(blackHoleRing(shot, window).size());
    }

    static bool isTransientFor(unsigned long window, unsigned long owner)
    {
        const std::vector<unsigned long> parents = windowProperty(windowArgument(window), "WM_TRANSIENT_FOR");
        return !parents.empty() && parents.front() == owner;
    }

    // The first turn planned as the README tells: a cruiser queued at the
    // home world in its panel, the cards of the hand dropped on the home world
    // until one is taken, a purge dropped on its fleet, another card ditched
    // on the black hole, the fleet dragged onto the system nearest to it.
    // Each shows on the board.
    void planFirstTurn(unsigned long mainWindow)
    {
        const QImage start = windowShot(mainWindow);
        mGround = findHomeGround(start);
        ASSERT_TRUE(mGround) << "no home world with a fleet of the seat's green on the map";

        click(mainWindow, kCruiserPlus);
        EXPECT_TRUE(awaitChange(mainWindow, start, kCruiserEditor)) << "the queued cruiser is not shown";

        bool played = false;
        int card = 0;
        for (; card < kHandCards && !played; ++card) {
            const QPoint centre = kFirstHandCard + QPoint(card * kHandCardPitch, 0);
            const QRect face(centre - QPoint(kHandCardWidth / 2, kHandCardHeight / 2),
                             QSize(kHandCardWidth, kHandCardHeight));
            const QImage before = windowShot(mainWindow);
            drag(mainWindow, centre, mGround->home.center());
            ASSERT_EQ(stacking().back(), mainWindow) << "a window came up over the board after a card's drop";
            // A refused card goes back as it was.
            played = changedPixels(before, windowShot(mainWindow), face) >= kChangedPixels * 10;
        }
        // The deal is the match's own, seeded by the clock: about one hand in
        // ten of the campaign's deck holds no card that goes onto a system,
        // and then every card came back as it was.
        RecordProperty("cardPlayed", played ? "on the home world" : "none: the hand holds no card for a system");
        if (!played)
            std::cout << "No card of this hand goes onto a system: each came back as it was\n";

        // The purge on the home world's fleet marker, whose ships it may go
        // on: it asks for a design when it is deployed.
        const QPoint purge = kFirstHandCard + QPoint(kHandPurge * kHandCardPitch, 0);
        const QRect purgeFace(purge - QPoint(kHandCardWidth / 2, kHandCardHeight / 2),
                              QSize(kHandCardWidth, kHandCardHeight));
        const QImage beforePurge = windowShot(mainWindow);
        drag(mainWindow, purge, mGround->fleet);
        EXPECT_GE(changedPixels(beforePurge, windowShot(mainWindow), purgeFace), kChangedPixels * 10)
            << "the purge dropped on the home world's fleet was not taken";

        // A card neither played nor the purge, dropped on the black hole's
        // ring, is ditched: the board takes it as a card on its way. The
        // ring's left side: inside it lies the galaxy.
        const int playedCard = played ? card - 1 : -1;
        const int ditchedCard = playedCard == kHandPurge - 1 ? kHandPurge - 2 : kHandPurge - 1;
        const QPoint ditched = kFirstHandCard + QPoint(ditchedCard * kHandCardPitch, 0);
        const QRect ditchedFace(ditched - QPoint(kHandCardWidth / 2, kHandCardHeight / 2),
                                QSize(kHandCardWidth, kHandCardHeight));
        // The ring's colour in the map's lower right, above the hand: the
        // marks of the player panels share it.
        const QRect corner(kMapArea.center(), kMapArea.bottomRight() + QPoint(100, 70));
        std::vector<QPoint> ring = blackHoleRing(screenShot(), mainWindow);
        ring.erase(std::remove_if(ring.begin(), ring.end(), [&corner](const QPoint& pixel) {
                       return !corner.contains(pixel);
                   }),
                   ring.end());
        ASSERT_FALSE(ring.empty()) << "no black hole on the board";
        QRect hole;
        for (const QPoint& pixel : ring)
            hole |= QRect(pixel, QSize(1, 1));
        mHole = hole;
        const QPoint left(hole.left(), hole.center().y());
        const QPoint onRing = *std::min_element(ring.begin(), ring.end(), [&left](const QPoint& one, const QPoint& other) {
            return squaredDistance(one, left) < squaredDistance(other, left);
        });
        mRingLeft = onRing;
        const QImage beforeDitch = windowShot(mainWindow);
        drag(mainWindow, ditched, onRing);
        EXPECT_GE(changedPixels(beforeDitch, windowShot(mainWindow), ditchedFace), kChangedPixels * 10)
            << "the card dropped on the black hole was not taken";
        expectDrawn("ditched", mainWindow, kMapArea);

        const QImage beforeMove = windowShot(mainWindow);
        drag(mainWindow, mGround->fleet, mGround->neighbour.center());
        EXPECT_TRUE(awaitChange(mainWindow, beforeMove, mGround->neighbour.adjusted(-12, -12, 12, 12)))
            << "the fleet's goal is not marked";
        expectDrawn("planned", mainWindow, kMapArea);
    }

    // In the second planning, the home world's fleet opened in the side
    // panel with a click on its marker after one on the home world, and a
    // card for a ship carried from the hand to the panel's first row the way
    // a person carries it, resting on the black hole between them past the
    // board's half second: the board shows no other panel on the way, and
    // the card is taken as a card on its way.
    void carryOverTheBlackHole(unsigned long mainWindow)
    {
        // The home world's panel first: the fleet's may stand already, and
        // a click on it then shows no new panel.
        ASSERT_NO_FATAL_FAILURE(expectSidePanelWhole(mainWindow, mGround->home.center(), "VXStarSystemDisplay",
                                                     "panel_homebeforefleet", kBoardPanel));
        ASSERT_NO_FATAL_FAILURE(
            expectSidePanelWhole(mainWindow, mGround->fleet, "VXFleetDisplay", "panel_homefleet", kBoardPanel));
        const qsizetype from = clientOutput().size();
        const QPoint card = kFirstHandCard + QPoint(kHandShipCard * kHandCardPitch, 0);
        const QRect face(card - QPoint(kHandCardWidth / 2, kHandCardHeight / 2), QSize(kHandCardWidth, kHandCardHeight));
        const QImage before = windowShot(mainWindow);
        ASSERT_FALSE(mRingLeft.isNull()) << "no black hole on the planned board";
        drag(mainWindow, card, kBoardPanelFirstRow, mRingLeft);
        expectDrawn("carriedoverblackhole", mainWindow, kBoardPanel);
        EXPECT_GE(changedPixels(before, windowShot(mainWindow), face), kChangedPixels * 10)
            << "the card carried over the black hole to the fleet's row was not taken";
        QThread::msleep(600);
        for (const QRegularExpressionMatch& each : kSidePanelLine.globalMatch(clientOutput(), from))
            EXPECT_EQ(each.captured(1).toStdString(), "VXFleetDisplay") << "a panel shown while the card was carried";
    }

    // The client's report of the first dialog of the class it showed after
    // the offset of its output, within the time.
    QRegularExpressionMatch awaitDialogReport(const QString& dialogClass, qsizetype from, int seconds)
    {
        QRegularExpressionMatch report;
        waitFor(
            [&] {
                for (const QRegularExpressionMatch& each : kDialogLine.globalMatch(clientOutput(), from)) {
                    if (each.captured(1) == dialogClass) {
                        report = each;
                        return true;
                    }
                }
                return !bothRun();
            },
            seconds);
        return report;
    }

    // The reported dialog is the top-most window, the main window's own, with
    // every text whole, and drawn; the screen is written as desktop_<name>.png.
    // 0 when another window is in front.
    unsigned long expectDialogInFront(const QRegularExpressionMatch& report, unsigned long mainWindow,
                                      const char* name)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(report.captured(3).toStdString(), "") << "cut or drawn over";
        const std::vector<unsigned long> all = stacking();
        const unsigned long dialog = all.empty() ? 0 : all.back();
        if (dialog == 0 || dialog == mainWindow) {
            ADD_FAILURE() << "the dialog is not in front of the main window";
            return 0;
        }
        EXPECT_TRUE(isTransientFor(dialog, mainWindow));
        takeNewWindow(dialog);
        const QRect inside(QPoint(0, 0), windowGeometry(dialog).size());
        expectDrawn(name, dialog, inside.adjusted(10, 10, -10, -10));
        return dialog;
    }

    // The board's Help tab on a desktop that opens no page: a box in front
    // of the board says so, with every text whole; its OK brings the board
    // back in front.
    void expectHelpToldWithoutBrowser(unsigned long mainWindow)
    {
        const qsizetype from = clientOutput().size();
        click(mainWindow, kHelpTab);
        const QRegularExpressionMatch report = awaitDialogReport("HVGenericDialog", from, kStepSeconds);
        ASSERT_TRUE(report.hasMatch()) << "no box for the help page the desktop did not open";
        EXPECT_GE(report.captured(2).toInt(), 2) << "the title and the text";
        const unsigned long box = expectDialogInFront(report, mainWindow, "helpnotopened");
        ASSERT_NE(box, 0u);
        ASSERT_NE(report.captured(5).toInt(), 0) << "the box has no OK";
        click(box, report.captured(5).toInt(), report.captured(6).toInt());
        EXPECT_TRUE(awaitTop(mainWindow)) << "the board is not in front once the box is closed";
    }

    // The purge's pick list, when it is deployed: it opens in front of the
    // board with every text whole, and its choice of an Android design, the
    // other side's, and Okay close it with the board in front again.
    void answerPickList(unsigned long mainWindow, qsizetype from)
    {
        const QRegularExpressionMatch report = awaitDialogReport("HVPickListDialog", from, kTurnSeconds);
        ASSERT_TRUE(report.hasMatch()) << "the purge's pick list did not come";
        EXPECT_GE(report.captured(2).toInt(), 3) << "the title, the heading, the button";
        const unsigned long pickList = expectDialogInFront(report, mainWindow, "picklist");
        ASSERT_NE(pickList, 0u);
        QPoint android;
        for (const QString& option : report.captured(4).split(QLatin1Char('|'))) {
            const QStringList nameAndPlace = option.split(QLatin1Char('@'));
            const QStringList place = nameAndPlace.value(1).split(QLatin1Char(','));
            if (nameAndPlace.front().startsWith("Android") && place.size() == 2)
                android = QPoint(place[0].toInt(), place[1].toInt());
        }
        ASSERT_FALSE(android.isNull()) << "no Android design among " << report.captured(4).toStdString();
        ASSERT_NE(report.captured(5).toInt(), 0) << "the pick list has no Okay";
        click(pickList, android);
        click(pickList, report.captured(5).toInt(), report.captured(6).toInt());
        EXPECT_TRUE(awaitTop(mainWindow)) << "the board is not in front once the design is named";
    }

    // Go: the turn plays at the board's own pace up to the next planning,
    // where the research choice comes in front or Go is pressable again; the
    // fleet sent off stands at its goal, and the column of the cards played
    // on the map shows its icons above the black hole.
    void playTurn(unsigned long mainWindow)
    {
        const QImage planned = windowShot(mainWindow);
        const qsizetype from = clientOutput().size();
        const QRect go(kGoButton - QPoint(30, 10), QSize(60, 20));
        QElapsedTimer turn;
        turn.start();
        click(mainWindow, kGoButton);
        // Off the window, so that Go shows as in planning once it may be
        // pressed again.
        toolOutput("xdotool", {"mousemove", "0", "0"});
        ASSERT_TRUE(awaitChange(mainWindow, planned, go)) << "Go does not grey while the turn plays";
        ASSERT_NO_FATAL_FAILURE(answerPickList(mainWindow, from));
        unsigned long research = 0;
        const bool nextPlanning = waitFor(
            [&] {
                research = newTopWindow(kResearchSize);
                return research != 0 || changedPixels(planned, windowShot(mainWindow), go) == 0;
            },
            kTurnSeconds);
        ASSERT_TRUE(nextPlanning) << "the turn did not come to the next planning";
        const qint64 turnTime = turn.elapsed();
        RecordProperty("turnMilliseconds", std::to_string(turnTime));
        std::cout << "The first turn took " << turnTime / 1000.0 << " s from Go to the next planning\n";
        if (research) {
            takeNewWindow(research);
            answerResearch(research, mainWindow, "nextresearch");
        }
        const QImage next = expectDrawn("nextplanning", mainWindow, kMapArea).copy(windowGeometry(mainWindow));
        EXPECT_FALSE(fleetCorners(next, mGround->neighbour.adjusted(-30, -30, 30, 30)).empty())
            << "no fleet of the seat's green at the system it was sent to";
        // The cards the turn played on the map show in the column at the
        // map's right edge, right above the black hole, not under it.
        // The black hole where the planning found it, before any icon stood
        // beside it.
        ASSERT_FALSE(mHole.isEmpty()) << "no black hole on the planned board";
        const QRect column(mHole.right() - 34, mHole.top() - 56, 30, 54);
        EXPECT_GT(distinctColours(next, column), distinctColours(planned, column) + 16)
            << "no card's icon above the black hole at " << column.x() << "," << column.y();
    }

    // The first board at the window's first size shows the player's home
    // world, ringed in the seat's green, and the council's system in the
    // middle of the map's view, each disc whole inside the view: its whole
    // height drawn, clear of the view's edges.
    void expectHomeAndCouncilWhole(unsigned long mainWindow)
    {
        const QImage board = windowShot(mainWindow);
        const std::vector<QRect> discs = systemDiscs(board, kFirstMapView);
        const auto ringed = [&board](const QRect& disc) {
            return seatGreenPixels(board, disc.adjusted(-12, -12, 12, 12));
        };
        const auto home = std::max_element(discs.begin(), discs.end(), [&](const QRect& one, const QRect& other) {
            return ringed(one) < ringed(other);
        });
        ASSERT_TRUE(home != discs.end() && ringed(*home) > 0) << "no home world ringed in the seat's green";
        const QPoint middle = kFirstMapView.center();
        const auto council = std::min_element(discs.begin(), discs.end(), [&](const QRect& one, const QRect& other) {
            return squaredDistance(one.center(), middle) < squaredDistance(other.center(), middle);
        });
        ASSERT_NE(council, home) << "no system in the middle of the map";
        EXPECT_LE(squaredDistance(council->center(), middle), 20 * 20) << "the council's system off the middle";
        // Both pictures are 77 pixels high, of which the disc's lit part
        // counts; the fleets' marks stand over their sides.
        const QRect inside = kFirstMapView.adjusted(2, 2, -2, -2);
        for (const QRect& disc : {*home, *council}) {
            SCOPED_TRACE(std::to_string(disc.x()) + "," + std::to_string(disc.y()));
            EXPECT_TRUE(inside.contains(disc)) << "cut at the view's edge";
            EXPECT_GE(disc.height(), 55) << "cut";
        }
    }

    // Whether the process still runs, or how it ended.
    static std::string processState(QProcess& process)
    {
        if (!hasEnded(process))
            return "runs as process " + std::to_string(process.processId());
        if (process.exitStatus() == QProcess::CrashExit)
            return "ended by a signal";
        return "ended with status " + std::to_string(process.exitCode());
    }

    // Each window the window manager manages: its id, its owner's process
    // and its size.
    static std::string managedWindows()
    {
        std::string windows;
        for (const unsigned long window : stacking()) {
            const std::vector<unsigned long> pid = windowProperty(windowArgument(window), "_NET_WM_PID");
            const QRect where = windowGeometry(window);
            windows += " " + std::to_string(window) + " (process "
                       + (pid.empty() ? std::string("unknown") : std::to_string(pid.front())) + ", "
                       + std::to_string(where.width()) + "x" + std::to_string(where.height()) + ")";
        }
        return windows.empty() ? " none" : windows;
    }

    // Each window of the client outside the window manager's list: its id,
    // its size and whether it is mapped.
    std::string unmanagedClientWindows() const
    {
        const std::vector<unsigned long> managed = stacking();
        std::string windows;
        const QStringList found = toolOutput("xdotool", {"search", "--all", "--pid",
                                                         QString::number(mClient.processId())})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : found) {
            const unsigned long window = id.toULong();
            if (std::find(managed.begin(), managed.end(), window) != managed.end())
                continue;
            const QRect where = windowGeometry(window);
            const bool mapped = !toolOutput("xwininfo", windowArgument(window)).contains("IsUnMapped");
            windows += " " + id.toStdString() + " (" + std::to_string(where.width()) + "x"
                       + std::to_string(where.height()) + (mapped ? ", mapped)" : ", unmapped)");
        }
        return windows.empty() ? " none" : windows;
    }

    // What the client wrote so far.
    QString clientOutput()
    {
        mClient.waitForReadyRead(100);
        mClientOutput += QString::fromLocal8Bit(mClient.readAll());
        return mClientOutput;
    }

    // A click at the place of the window opens the side panel of the class,
    // which the client looks at once it stands: none of its texts is cut or
    // drawn over. The screen is written as desktop_<name>.png.
    void expectSidePanelWhole(unsigned long mainWindow, const QPoint& at, const QString& panelClass, const char* name,
                              const QRect& panel)
    {
        SCOPED_TRACE(name);
        const qsizetype from = clientOutput().size();
        click(mainWindow, at);
        QRegularExpressionMatch report;
        const bool reported = waitFor(
            [&] {
                for (const QRegularExpressionMatch& each : kSidePanelLine.globalMatch(clientOutput(), from))
                    if (each.captured(1) == panelClass)
                        report = each;
                return report.hasMatch();
            },
            20);
        ASSERT_TRUE(reported) << "no " << panelClass.toStdString() << " for a click at " << at.x() << "," << at.y();
        EXPECT_EQ(report.captured(3).toStdString(), "") << "cut or drawn over";
        EXPECT_GE(report.captured(2).toInt(), kPanelTexts) << "texts looked at";
        expectDrawn(name, mainWindow, panel);
    }

    // The side panels of the first board at the window's first size, each
    // opened with a click as a player opens it: the star system nearest the
    // home world, the black hole, the galaxy at an empty place of the map,
    // and the home world's again, with its build editors.
    void expectFirstSidePanelsWhole(unsigned long mainWindow)
    {
        const QImage board = windowShot(mainWindow);
        const std::optional<HomeGround> ground = findHomeGround(board, kFirstMapView);
        ASSERT_TRUE(ground) << "no home world with a fleet of the seat's green on the map";
        const std::vector<QPoint> ring = blackHoleRing(screenShot(), mainWindow);
        ASSERT_FALSE(ring.empty()) << "no black hole on the board";
        QRect hole;
        for (const QPoint& pixel : ring)
            hole |= QRect(pixel, QSize(1, 1));
        std::vector<QRect> shown = systemDiscs(board, kFirstMapView);
        shown.push_back(hole);
        expectSidePanelWhole(mainWindow, ground->neighbour.center(), "VXStarSystemDisplay", "panel_system",
                             kFirstPanel);
        expectSidePanelWhole(mainWindow, emptyPlace(kFirstMapView, shown), "VXGalaxyDisplay", "panel_galaxy",
                             kFirstPanel);
        // The hole inside the ring is the galaxy's: the ring's left side.
        const QPoint left(hole.left(), hole.center().y());
        const QPoint onRing = *std::min_element(ring.begin(), ring.end(), [&left](const QPoint& one, const QPoint& other) {
            return squaredDistance(one, left) < squaredDistance(other, left);
        });
        expectSidePanelWhole(mainWindow, onRing, "VXBlackHoleDisplay", "panel_blackhole", kFirstPanel);
        expectSidePanelWhole(mainWindow, ground->home.center(), "VXStarSystemDisplay", "panel_home", kFirstPanel);
    }

    // Once the turn is played, the galaxy's panel, the panel that a click on
    // the column's lowest icon opens, and the home world's with the cards
    // deployed there.
    void expectPlayedSidePanelsWhole(unsigned long mainWindow)
    {
        const QImage board = windowShot(mainWindow);
        std::vector<QRect> shown = systemDiscs(board, kMapArea);
        QRect hole;
        for (const QPoint& pixel : blackHoleRing(screenShot(), mainWindow))
            hole |= QRect(pixel, QSize(1, 1));
        shown.push_back(hole);
        expectSidePanelWhole(mainWindow, emptyPlace(kMapArea, shown), "VXGalaxyDisplay", "panel_galaxyplayed",
                             kBoardPanel);
        // The lowest icon of the column, right above the black hole: a card
        // this deal plays on a system, whose panel the click opens.
        ASSERT_FALSE(mHole.isEmpty());
        expectSidePanelWhole(mainWindow, QPoint(mHole.right() - 19, mHole.top() - 14), "VXStarSystemDisplay",
                             "panel_columnplayed", kBoardPanel);
        expectSidePanelWhole(mainWindow, mGround->home.center(), "VXStarSystemDisplay", "panel_homeplayed",
                             kBoardPanel);
    }

    // The player panel dropped down with a click on the seat's own portrait,
    // the left one above the map, shows its counts' pictures below it, where
    // the board had none of their colours: the black hole's ring of the
    // cards ditched, the pale faces of the hand and the discard pile and the
    // deck's blue backs. A second click on the portrait takes it up.
    void expectPlayerCountsDrawn(unsigned long mainWindow)
    {
        const QImage before = screenShot();
        const QRect top(0, 0, kMapArea.right(), kMapArea.top());
        const std::vector<QPoint> skin = pixelsOf(before, mainWindow, QColor("#E2B48E"), top);
        ASSERT_FALSE(skin.empty()) << "no portrait above the map";
        const int left = std::min_element(skin.begin(), skin.end(), [](const QPoint& one, const QPoint& other) {
                             return one.x() < other.x();
                         })->x();
        QRect face;
        for (const QPoint& pixel : skin)
            if (pixel.x() < left + 40)
                face |= QRect(pixel, QSize(1, 1));
        click(mainWindow, face.center());
        const QImage after = expectDrawn("playercounts", mainWindow, kMapArea);
        const QRect below(face.left() - 40, face.bottom() + 30, 200, 200);
        for (const auto& [what, colour] : {std::pair{"the black hole's ring", kBlackHoleRing},
                                           std::pair{"a card's face", QColor("#F4ECD6")},
                                           std::pair{"the deck's backs", QColor("#4A6FB8")}}) {
            SCOPED_TRACE(what);
            EXPECT_TRUE(pixelsOf(before, mainWindow, colour, below).empty()) << "on the board already";
            EXPECT_GE(pixelsOf(after, mainWindow, colour, below).size(), 4u) << "not below the portrait";
        }
        click(mainWindow, face.center());
    }

    // Escape while the research choice stands in front of the board is the
    // choice's: it stays the top-most window, and no game menu opens on the
    // board behind it.
    void expectEscapeLeavesTheResearchInFront(unsigned long research, unsigned long mainWindow)
    {
        const QImage before = windowShot(mainWindow);
        toolOutput("xdotool", {"key", "Escape"});
        QThread::msleep(1500);
        EXPECT_EQ(stacking().back(), research) << "the research choice is no more in front";
        EXPECT_LT(changedPixels(before, windowShot(mainWindow), kBelowResearch), kChangedPixels * 10)
            << "something opened behind the research choice";
    }

    // The board's Exit tab asks whether to concede; Yes ends the match and
    // brings the start menu back.
    void concede(unsigned long mainWindow)
    {
        click(mainWindow, kExitTab);
        const unsigned long question = awaitNewTopWindow(kQuestionSize);
        ASSERT_NE(question, 0u) << "the concession's question is not in front";
        EXPECT_TRUE(isTransientFor(question, mainWindow));
        expectDrawn("concede", question, QRect(10, 10, 310, 80));
        click(question, kQuestionYes);
        ASSERT_TRUE(awaitTop(mainWindow)) << "the main window is not in front once the match is conceded";
        // The menu's picture in the middle, black around it.
        const QRect picture(kPictureCorner, kPictureSize);
        const QRect margin(0, 0, kPictureCorner.x() - 1, kBoardSize.height());
        EXPECT_TRUE(waitFor([&] {
            const QImage shot = windowShot(mainWindow);
            return distinctColours(shot, margin) == 1 && distinctColours(shot, picture) >= 16;
        })) << "the start menu did not come back";
        expectDrawn("startmenuagain", mainWindow, picture);
    }

    // The start menu's Exit shows the exit screen, whose Exit button lies on
    // its picture inside the window; pressing it ends the client with status 0.
    void leaveThroughTheExitScreen(unsigned long mainWindow)
    {
        click(mainWindow, kPictureCorner + kMenuExitButton);
        // The exit screen's picture is blue where the menu's is red.
        const QPoint middle = kPictureCorner + QPoint(512, 200);
        EXPECT_TRUE(waitFor([&] {
            const QColor shown = windowShot(mainWindow).pixelColor(middle);
            return shown.blue() > shown.red() + 20;
        })) << "the exit screen did not come";
        const QRect button = kExitScreenExitButton.translated(kPictureCorner);
        expectDrawn("exit", mainWindow, QRect(kPictureCorner, kPictureSize));
        const QImage shot = windowShot(mainWindow);
        QRect pictured;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qMax(qMax(qRed(shot.pixel(x, y)), qGreen(shot.pixel(x, y))), qBlue(shot.pixel(x, y))) > 20)
                    pictured |= QRect(x, y, 1, 1);
        EXPECT_TRUE(shot.rect().contains(button)) << "the Exit button lies beyond the window";
        EXPECT_TRUE(pictured.contains(button)) << "the Exit button lies off the exit screen's picture";
        EXPECT_GE(distinctColours(shot, button), kTextColours) << "the Exit button is blank";
        click(mainWindow, button.center());
        ASSERT_TRUE(mClient.waitForFinished(kStepSeconds * 1000)) << "the client did not end";
        EXPECT_EQ(mClient.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mClient.exitCode(), 0) << clientOutput().toStdString();
    }

    // Waits until the area of the window differs from the picture taken
    // before in a few pixels at least.
    static bool awaitChange(unsigned long window, const QImage& before, const QRect& area)
    {
        return waitFor([&] { return changedPixels(before, windowShot(window), area) >= kChangedPixels; });
    }

    QProcess mWindowManager;
    QProcess mClient;
    std::optional<HomeGround> mGround;
    QString mClientOutput;
    QTemporaryDir mSettings;
    QTemporaryDir mWindowManagerDirectory;
    std::unique_ptr<QTemporaryDir> mClientDirectory;
    std::set<unsigned long> mSeen;
    // The black hole's ring on the planned board, in the window's
    // coordinates, and the point of its left side where a card was ditched.
    QRect mHole;
    QPoint mRingLeft;
};

// Along the README's "Playing a campaign" from the start menu to Exit: at
// every step the window a person has to answer is the top-most one of the
// window manager, drawn where its content goes. The research choice of the
// first turn opens in front of the board and stays there on Escape, and
// once answered the board is in front, showing the home world and the
// council's system whole at the window's first size, and the side panels of
// a star system, the galaxy, the black hole and the home world, each opened
// with a click, show their texts whole; the Help tab, on a desktop that opens
// no page, brings a box in front of the board that says so; the first turn is planned (a cruiser
// queued, a card played on the home world, a purge on its fleet, another card
// ditched on the black hole, a fleet sent
// to the nearest system) and played, the purge's pick list opening in front
// with its texts whole and answered; the next turn's research choice opens in front again, the fleet stands at its
// goal, and the galaxy's and the home world's panels show their texts whole
// again, as does the panel of the system a click on the column's lowest
// icon opens, and the player panel dropped down from the seat's portrait
// shows the pictures of its counts; a card for a ship carried from the hand
// over the black hole to the fleet panel's row is played there, the panel
// standing all the way. The match is conceded through the board's Exit, whose question opens in front; the start menu
// comes back, its Exit shows the exit screen with its Exit button on its
// picture, and that button ends the client with status 0.
TEST_F(DesktopRoadTest, UnderAWindowManagerANewcomerPlaysATurnConcedesAndExits)
{
    const QSize dialogSize(490, 520);
    const unsigned long mainWindow = awaitNewTopWindow(kFirstWindowSize);
    ASSERT_NE(mainWindow, 0u) << "the main window did not come";
    const QRect mainArea = windowGeometry(mainWindow);
    expectDrawn("startmenu", mainWindow, QRect(mainArea.width() / 4, mainArea.height() / 4, mainArea.width() / 2,
                                               mainArea.height() / 2));
    // The start menu's Campaigns.
    click(mainWindow, kMenuCampaignsButton);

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

    // The prologue's box is as tall as its text: 6 pixels above the least
    // in this server's fonts, with Begin as much lower.
    const unsigned long prologue = awaitNewTopWindow(QSize(380, 520));
    ASSERT_NE(prologue, 0u) << "the prologue is not in front";
    EXPECT_TRUE(isTransientFor(prologue, mainWindow));
    expectDrawn("prologue", prologue, QRect(10, 50, 360, 40));
    click(prologue, 316, 464);

    const unsigned long research = awaitNewTopWindow(kResearchSize);
    ASSERT_NE(research, 0u) << "the research choice is not in front of the board";
    expectEscapeLeavesTheResearchInFront(research, mainWindow);
    answerResearch(research, mainWindow, "research");
    ASSERT_EQ(stacking().back(), mainWindow);
    // The galaxy's map in planning.
    const QImage board = expectDrawn("board", mainWindow, QRect(60, 60, 600, 450));
    expectHomeAndCouncilWhole(mainWindow);
    ASSERT_NO_FATAL_FAILURE(expectFirstSidePanelsWhole(mainWindow));

    // The window made smaller and then larger mid-game: the board is laid
    // out again for each size and only the last layout shows, one black
    // hole in one frame.
    const int ring = blackHoleRingPixels(board, mainWindow);
    EXPECT_GT(ring, 0) << "no black hole on the board";
    for (const QSize size : {QSize(1100, 800), kBoardSize}) {
        toolOutput("xdotool", {"windowsize", QString::number(mainWindow), QString::number(size.width()),
                               QString::number(size.height())});
        EXPECT_TRUE(waitFor([&] { return windowGeometry(mainWindow).size() == size; })) << "not resized";
        QThread::msleep(1500);
        const QImage resized = expectDrawn("resized", mainWindow, QRect(60, 60, 600, 450));
        EXPECT_LT(blackHoleRingPixels(resized, mainWindow), ring * 3 / 2)
            << "the board of the former size is still drawn at " << size.width() << "x" << size.height();
    }
    ASSERT_EQ(windowGeometry(mainWindow).size(), kBoardSize);
    EXPECT_EQ(mClient.state(), QProcess::Running) << clientOutput().toStdString();

    ASSERT_NO_FATAL_FAILURE(expectHelpToldWithoutBrowser(mainWindow));
    ASSERT_NO_FATAL_FAILURE(planFirstTurn(mainWindow));
    ASSERT_NO_FATAL_FAILURE(playTurn(mainWindow));
    ASSERT_NO_FATAL_FAILURE(expectPlayedSidePanelsWhole(mainWindow));
    ASSERT_NO_FATAL_FAILURE(expectPlayerCountsDrawn(mainWindow));
    ASSERT_NO_FATAL_FAILURE(carryOverTheBlackHole(mainWindow));
    ASSERT_NO_FATAL_FAILURE(concede(mainWindow));
    leaveThroughTheExitScreen(mainWindow);
}

} // namespace
