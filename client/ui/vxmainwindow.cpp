#include "client/ui/vxmainwindow.h"

#include "common/kernel/hvchangescreenevent.h"

void VXMainWindow::showScreen(HVChangeScreenEvent* event)
{
    qDebug("No screen %d to show yet; the current screen stays.", event->screenId);
    replaceScreen(nullptr);
}
