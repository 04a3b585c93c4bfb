/*
 * Brings the client up, runs its event loop and takes it down again. runClient makes the event
 * sink, the loop and the QApplication, fills in the static defaults and handlers, and then lets
 * startClient build the services, the style and the main window. startClient hands back a
 * StartedClient that keeps the window and the translator alive while the loop runs. Teardown goes
 * against the order of construction: client, application, loop, sink. The globals sEventSink and
 * sMainWindow point at objects owned here, so they are valid only between those two phases.
 */
#include "client/startup/clientstartup.h"

#include "client/kernel/vxsoundservice.h"
#include "client/kernel/vxstyle.h"
#include "client/startup/cleanupatexit.h"
#include "client/startup/clientdefaults.h"
#include "client/startup/messagehandler.h"
#include "client/startup/networksettings.h"
#include "client/startup/picturelookup.h"
#include "client/startup/startedclient.h"
#include "client/startup/structuredexception.h"
#include "client/startup/windowgeometry.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "common/all/crashreporting.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/networkservice.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvtooltip.h"
#include "rules/state/allcomponentfactories.h"

#include <QApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// QPixmapCache takes its limit in kilobytes, so this is 10 MB.
constexpr int kPixmapCacheKilobytes = 10240;

struct ImageStore {
    const char* name;
    int kind;
};

constexpr ImageStore kImageStores[] = {
    {"demoimages", HVPixmapFactory::kGeneralImage}, {"card_pieces", HVPixmapFactory::kGeneralImage},
    {"_VXDefault", HVPixmapFactory::kSkinImage},    {"cards", HVPixmapFactory::kCardImage},
    {"cards2", HVPixmapFactory::kCardImage},
};

// The pictures that rich text shows as icons, and their names there.
constexpr const char* kTextIcons[][2] = {
    {"table_icon_order", "text_icon_order"},     {"table_icon_mind", "text_icon_mind"},
    {"table_icon_life", "text_icon_life"},       {"table_icon_cyber", "text_icon_cyber"},
    {"table_icon_entropy", "text_icon_entropy"}, {"table_icon_arrow", "text_icon_arrow"},
    {"table_icon_unique", "text_icon_unique"},
};

void registerImageStores()
{
    for (const ImageStore& store : kImageStores)
        HVPixmapFactory::instance()->registerImageODB(store.name, store.kind);
}

// The caller's pixmap is reused for each icon. After the loop it holds the last one,
// text_icon_unique, which startClient passes on to StartedClient.
void registerTextIcons(QPixmap& icon)
{
    for (const auto& textIcon : kTextIcons) {
        HVPaintUtils::getPixmap(textIcon[0], HVPixmapFactory::kGeneralImage, icon);
        HVMimeSourceFactory::setPixmap(textIcon[1], icon);
    }
}

void showMainWindow(HVMainWindow& mainWindow, bool fullScreen, const WindowGeometry& geometry,
                    const QSize& screen)
{
    // Full screen ignores the stored size and the maximized flag.
    if (fullScreen) {
        mainWindow.showFullScreen();
        return;
    }
    // Without a usable stored size the window keeps the size it already has. Resizing comes before
    // show(), so the window does not appear at one size and jump to another.
    if (const std::optional<QSize> size = geometry.size(screen))
        mainWindow.resize(*size);
    // The window is shown at its normal size before it is maximized, which leaves that size to go
    // back to when the user restores it.
    mainWindow.show();
    if (geometry.maximized)
        mainWindow.showMaximized();
}

} // namespace

// Widgets with tips track the mouse themselves.
void applyWidgetSettings()
{
    HVContainerBG::setHelpURLPrefix(kManualAddress);
    HVContainerBG::setHelpURLSuffix(kManualPageExtension);
    QApplication::setFont(QFont("Arial", 9));
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
    HVToolTip::setFont(QFont("Arial", 10));
}

bool isShiftKeyDown()
{
    // The state is queried from the window system, because keyboardModifiers() only reflects
    // events already handled and the event loop is not running yet at start-up.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

std::unique_ptr<StartedClient> startClient(const QString& applicationDirectory)
{
    // A missing translation leaves every text untranslated.
    auto translator = std::make_unique<QTranslator>();
    // The file is looked for in the working directory, not the application's: language code "de"
    // gives "vexhall_de". Installing does not pass ownership, so the translator has to be kept
    // alive, which StartedClient does.
    if (translator->load("vexhall_" + HVSettings::instance()->getLanguageCode(), "."))
        QCoreApplication::installTranslator(translator.get());
    readNetworkSettings();
    QCoreApplication::addLibraryPath(applicationDirectory + "/plugins/");
    registerImageStores();
    installPictureLookup();
    // The result is dropped: the call is there to have the service exist before playSound is
    // reached through HVSoundService further down.
    VXSoundService::instance();
    QPixmap icon;
    registerTextIcons(icon);
    HVTextEngine::instance()->initialize();
    // The main window is given this same pointer below, so it has to be gone before the
    // application deletes the style; runClient resets the client first for that.
    auto* style = new VXStyle;
    QApplication::setStyle(style);

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const WindowGeometry geometry = WindowGeometry::read(*HVSettings::instance(), isShiftKeyDown());
    applyWidgetSettings();
    const bool fullScreen = WindowGeometry::isFullScreen(screen);

    auto mainWindow = std::make_unique<VXMainWindow>(nullptr, "mainWindow", fullScreen);
    mainWindow->setAppStyle(style);
    // The global is set before the menu screen is built, so that code reached from buildScreen
    // already finds the main window.
    sMainWindow = mainWindow.get();
    auto* menuScreen = new VXMenuScreen(mainWindow.get(), nullptr);
    // The flag must be set before buildScreen, the step it applies to.
    menuScreen->setPreloadOnBuild(true);
    menuScreen->buildScreen();
    // The last window closed ends the loop, so the main window is the
    // application's main widget.
    mainWindow->setWindowTitle("Vexhall");
    mainWindow->setInitialScreen(menuScreen);
    mainWindow->move(geometry.position(screen));
    showMainWindow(*mainWindow, fullScreen, geometry, screen);
    HVSoundService::instance()->playSound(VXSoundService::kOpeningTheme, true);
    return std::make_unique<StartedClient>(std::move(translator), std::move(mainWindow), icon);
}

// argc stays a reference because QApplication keeps referring to it, and to argv, for its whole
// life.
int runClient(int& argc, char* argv[], bool quitAfterStart)
{
    // The sink comes first, since the loop is handed its address, and it is destroyed last for the
    // same reason.
    auto sink = std::make_unique<HVEventSink>();
    sEventSink = sink.get();
    auto loop = std::make_unique<HVEventLoop>(nullptr, nullptr, sink.get());
    auto application = std::make_unique<QApplication>(argc, argv);
    // The path can only be asked for once the application exists. The data directory gets a
    // closing slash, so "/opt/vexhall" becomes "/opt/vexhall/".
    const QString applicationDirectory = QCoreApplication::applicationDirPath();
    setDataDirectory(applicationDirectory.toStdString() + "/");

    NetworkService::sDefaultHost = kDefaultServiceHost;
    NetworkService::sDefaultPort = kDefaultServicePort;
    registerAllComponentFactories();
    // These names have to be in place before startClient makes the first call to
    // HVSettings::instance() here.
    HVSettings::sCompanyName = kCompanyName;
    HVSettings::sProductName = kProductName;
    HVSettings::sBaseDirName = kSettingsBaseName;
    qInstallMessageHandler(messageHandler);
    installStructuredExceptionTranslator();
    installCrashReporter(kSupportMailAddress, "Crash Report");
    HVMainWindow::setSupportAddress(kSupportMailAddress);
    QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
    // Qt runs this routine from the application's destructor, so the services are deleted at
    // application.reset() below, when the main window is already gone.
    qAddPostRoutine(cleanUpAtExit);

    std::unique_ptr<StartedClient> client = startClient(applicationDirectory);
    if (quitAfterStart) {
        // Calling exit() before exec() would have no effect, so the check is queued as a zero
        // timer that fires once the loop runs. The lambda refers to the local client, which lives
        // until after exec().
        QTimer::singleShot(0, application.get(),
                           [&] { QCoreApplication::exit(client->mainWindow().isVisible() ? 0 : 1); });
    }
    const int result = loop->exec();

    // Widgets must not outlive the QApplication, so the client goes first. The global is cleared
    // before the sink is deleted, so it does not point at a dead object.
    client.reset();
    application.reset();
    loop.reset();
    sEventSink = nullptr;
    sink.reset();
    return result;
}
