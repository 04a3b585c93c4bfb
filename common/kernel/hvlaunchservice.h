#pragma once

#include <QObject>
#include <QString>

class QUrl;
class QWidget;

// Opens web addresses, and the help page bundled with the data, with the
// user's default program, and tells the player in a notice over the
// window asked from when the desktop could not open one.
class HVLaunchService : public QObject
{
    Q_OBJECT

public:
    // The bundled help page, under the data directory.
    static constexpr const char* kHelpPagePath = "data/help/index.html";
    // What hands an address to the desktop and answers whether the desktop
    // took it: QDesktopServices::openUrl, unless a test stands in for it.
    using Opener = bool (*)(const QUrl&);

    static HVLaunchService* instance();
    static void deleteInstance();

    // The address of the bundled help page: a file address under the data
    // directory.
    static QString helpPageAddress();
    void setOpener(Opener opener) { mOpener = opener; }

public slots:
    // Opens http and https addresses and the bundled help page; an empty
    // address opens nothing, any other is logged and ignored. The window of
    // the widget asked from (the main window's without one) shows the box
    // of an address the desktop did not open.
    void openURL(const QString& address, QWidget* origin);

private:
    HVLaunchService();

    // Whether the address is a page of the online manual (the panels' help
    // address prefix).
    static bool isManualPage(const QString& address);
    // What the notice says of an address that could not be opened; for
    // the help page and the manual's pages with the help page's path, which
    // the player may open by hand.
    static QString notOpenedText(const QUrl& url, bool helpPage);

    Opener mOpener;

    static HVLaunchService* sInstance;
};
