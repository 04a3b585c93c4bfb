#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "testsupport/qtapplication.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(HVMainWindowTest, FitsTheScreenAndShowsItsInitialScreen)
{
    testApplication();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    VXMainWindow window(nullptr, "mainWindow", true);
    EXPECT_EQ(window.objectName(), "mainWindow");
    EXPECT_EQ(window.size(), QSize(std::min(screen.width(), 1024), std::min(screen.height(), 768)));
    EXPECT_EQ(window.maximumSize(), screen);

    auto* menu = new VXMenuScreen(&window, nullptr);
    EXPECT_TRUE(menu->isDataReady());
    menu->setPreloadOnBuild(true);
    EXPECT_FALSE(menu->isDataReady());
    menu->buildScreen();
    window.setInitialScreen(menu);
    EXPECT_EQ(window.currentScreen(), menu);
    EXPECT_EQ(window.layout()->indexOf(menu), 0);
    EXPECT_EQ(menu->minimumSize(), QSize(1024, 768));
    EXPECT_EQ(menu->skinName(), "_VXDefault");
}

} // namespace
