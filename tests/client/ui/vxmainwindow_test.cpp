#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "testsupport/qtapplication.h"

#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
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

TEST(HVMainWindowTest, CompactModesFollowTheHeightAndTheMagnifiedCardIsRelayed)
{
    testApplication();
    VXMainWindow window(nullptr, "mainWindow", false);
    int compactChanges = 0;
    int minorChanges = 0;
    QObject::connect(&window, &HVMainWindow::compactModeChanged, [&] { ++compactChanges; });
    QObject::connect(&window, &HVMainWindow::minorCompactModeChanged, [&] { ++minorChanges; });
    struct Step
    {
        int height;
        bool compact;
        bool minor;
        int compactChanges;
        int minorChanges;
    };
    const Step steps[] = {
        {800, false, false, 0, 0}, {699, true, false, 1, 0}, {720, false, true, 2, 1},
        {650, true, true, 3, 1},   {749, false, true, 4, 1}, {750, false, false, 4, 2},
    };
    for (const Step& step : steps) {
        QResizeEvent resize(QSize(1000, step.height), window.size());
        QCoreApplication::sendEvent(&window, &resize);
        EXPECT_EQ(window.isCompactMode(), step.compact) << step.height;
        EXPECT_EQ(window.isMinorCompactMode(), step.minor) << step.height;
        EXPECT_EQ(compactChanges, step.compactChanges) << step.height;
        EXPECT_EQ(minorChanges, step.minorChanges) << step.height;
    }
    std::vector<int> shown;
    QObject::connect(&window, &HVMainWindow::showInMOZ, [&](int element) { shown.push_back(element); });
    window.updateMOZ(17);
    window.updateMOZ(-1);
    EXPECT_EQ(shown, std::vector<int>({17, -1}));
}

// Counts what the navigator does to it.
class WatchedScreen : public HVScreen
{
public:
    using HVScreen::HVScreen;
    void leaveScreen() override { ++left; }
    int left = 0;
};

TEST(VXMainWindowTest, TheNavigatorKnowsNoScreenYetAndKeepsTheCurrentOne)
{
    testApplication();
    HVEventSink* const formerSink = sEventSink;
    HVEventSink sink;
    sEventSink = &sink;
    {
        VXMainWindow window(nullptr, "mainWindow", false);
        auto* screen = new WatchedScreen(&window, "menu");
        window.setInitialScreen(screen);
        for (int id : {1, 2, 3, 12})
            HVChangeScreenEvent::send(id, 8);
        EXPECT_EQ(window.currentScreen(), screen);
        EXPECT_EQ(screen->left, 0);
        EXPECT_EQ(window.layout()->indexOf(screen), 0);
    }
    sEventSink = formerSink;
}

} // namespace
