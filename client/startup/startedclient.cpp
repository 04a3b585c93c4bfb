/*
 * Holds the start-up's objects and ends them in a fixed order, with the translator last, so it
 * outlives the window whose texts it translates.
 */
#include "client/startup/startedclient.h"

#include "client/ui/vxmainwindow.h"

#include <QTranslator>

StartedClient::StartedClient(std::unique_ptr<QTranslator> translator, std::unique_ptr<VXMainWindow> mainWindow,
                             const QPixmap& textIcon)
    : mTranslator(std::move(translator)), mMainWindow(std::move(mainWindow)), mTextIcon(textIcon)
{
}

StartedClient::~StartedClient()
{
    sMainWindow = nullptr;
    mMainWindow.reset();
    mTextIcon = QPixmap();
    mTranslator.reset();
}
