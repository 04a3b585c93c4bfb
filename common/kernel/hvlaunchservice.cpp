#include "common/kernel/hvlaunchservice.h"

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

void HVLaunchService::openURL(const QString& address)
{
    const QUrl url(address);
    if (url.scheme() != "http" && url.scheme() != "https") {
        qWarning("Not opened, not a web address: %s", qUtf8Printable(address));
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QDesktopServices::openUrl(url);
    QGuiApplication::restoreOverrideCursor();
}

#include "moc_hvlaunchservice.cpp"
