#include "common/kernel/hvlaunchservice.h"

#include "common/all/datadirectory.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

HVLaunchService* HVLaunchService::sInstance = nullptr;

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

void HVLaunchService::openURL(const QString& address)
{
    if (address.isEmpty())
        return;
    const QUrl url(address);
    // A local file is opened only when it is the help page the data holds.
    const bool helpPage = url.isLocalFile() && url == QUrl(helpPageAddress());
    if (url.scheme() != "http" && url.scheme() != "https" && !helpPage) {
        qWarning("Not opened, not a web address: %s", qUtf8Printable(address));
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QDesktopServices::openUrl(url);
    QGuiApplication::restoreOverrideCursor();
}

#include "moc_hvlaunchservice.cpp"
