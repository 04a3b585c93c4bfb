#include "common/ui/hvmainwindow.h"

#include "common/kernel/hveventsink.h"
#include "common/ui/hvscreen.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include <algorithm>

HVMainWindow* sMainWindow = nullptr;

HVMainWindow::HVMainWindow(QWidget* parent, const char* name, bool fullScreen) : QFrame(parent)
{
    if (name)
        setObjectName(name);
    const QRect area = usableScreenArea(fullScreen);
    resize(std::min(area.width(), kInitialWidth), std::min(area.height(), kInitialHeight));
    limitMaximumSize(fullScreen);
    mScreenLayout = new QHBoxLayout(this);
    mScreenLayout->setContentsMargins(0, 0, 0, 0);
    if (sEventSink)
        sEventSink->installEventFilter(this);
}

QRect HVMainWindow::usableScreenArea(bool fullScreen) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, kInitialWidth, kInitialHeight);
    const bool whole = fullScreen || windowState().testFlag(Qt::WindowFullScreen);
    return whole ? screen->geometry() : screen->availableGeometry();
}

void HVMainWindow::limitMaximumSize(bool fullScreen)
{
    setMaximumSize(usableScreenArea(fullScreen).size());
}

void HVMainWindow::setInitialScreen(HVScreen* screen)
{
    mCurrentScreen = screen;
    screen->resize(size());
    mScreenLayout->addWidget(screen);
}
