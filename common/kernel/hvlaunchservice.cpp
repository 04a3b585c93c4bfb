#include "common/kernel/hvlaunchservice.h"

#include "common/all/datadirectory.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QUrl>

HVLaunchService* HVLaunchService::sInstance = nullptr;

HVLaunchService::HVLaunchService() : mOpener(&QDesktopServices::openUrl) {}

HVLaunchService* HVLaunchService::instance()
{
    if (!sInstance)
        sInstance = new HVLaunchService;
    return sInstance;
}

void HVLaunchService::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

QString HVLaunchService::helpPageAddress()
{
    return QUrl::fromLocalFile(QString::fromStdString(dataPath(kHelpPagePath))).toString();
}

bool HVLaunchService::isManualPage(const QString& address)
{
    const QString& manual = HVContainerBG::helpURLPrefix();
    return !manual.isEmpty() && address.startsWith(manual);
}

QString HVLaunchService::notOpenedText(const QUrl& url, bool helpPage)
{
    const QString path = QDir::toNativeSeparators(QUrl(helpPageAddress()).toLocalFile());
    if (helpPage)
        return tr("The help page could not be opened on this computer.\n\nIt can be opened by hand in a web "
                  "browser:\n%1")
            .arg(path);
    // The bundled help page stands in only for the manual's pages: a shop
    // or web-site page has nothing to do with it.
    if (!isManualPage(url.toString()))
        return tr("The page %1 could not be opened on this computer.").arg(url.toString());
    return tr("The page %1 could not be opened on this computer.\n\nThe help page that came with the game can be "
              "opened by hand in a web browser:\n%2")
        .arg(url.toString(), path);
}

void HVLaunchService::openURL(const QString& address, QWidget* origin)
{
    if (address.isEmpty())
        return;
    const QUrl url(address);
    // Links in the server's message of the day come from outside: any
    // other scheme or local file would have the desktop start a program or
    // open a document on the player's machine.
    // A local file is opened only when it is the help page the data holds.
    const bool helpPage = url.isLocalFile() && url == QUrl(helpPageAddress());
    if (url.scheme() != "http" && url.scheme() != "https" && !helpPage) {
        qWarning("Not opened, not a web address: %s", qUtf8Printable(address));
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool opened = mOpener(url);
    QGuiApplication::restoreOverrideCursor();
    // The desktop's refusal (no browser, no program for the help page) is
    // the player's to know: a click that shows nothing tells nothing.
    if (opened)
        return;
    qWarning("The desktop did not open %s", qUtf8Printable(address));
    // In a text view, which breaks an address or a path that is longer than
    // a line anywhere and lets the player copy it.
    if (sMainWindow)
        sMainWindow->showWindowNotice(origin ? origin->window() : sMainWindow, tr("Not Opened"),
                                      notOpenedText(url, helpPage), true);
}

#include "moc_hvlaunchservice.cpp"
