#include "client/startup/clientstartup.h"
#include "client/startup/startedclient.h"
#include "client/kernel/vxsoundservice.h"
#include "client/ui/vxexitscreen.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmenuscreen.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/menuarchetypes.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Which of the menu's six buttons are enabled, in their order.
std::vector<bool> menuButtonsEnabled(const QWidget& menu)
{
    std::vector<bool> enabled;
    for (const char* name : {"loginButton", "deckBuilderButton", "collectionManagerButton", "campaignButton",
                             "singlePlayerButton", "exitButton"}) {
        const auto* button = menu.findChild<HVPushButton*>(name);
        enabled.push_back(button && button->isEnabled());
    }
    return enabled;
}

// The start-up steps in the test's application, on a data directory with a
// few generated archetypes and pictures; what they change of the process is
// put back afterwards.
class StartClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        setTestNetworkDefaults();
        mProcess.keep(&mSink);
        ASSERT_TRUE(writeMenuArchetypes(12, [](int number) { return "card" + std::to_string(number % 3); }));
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
        writePictureStore(mData.path() + "/odbs/demoimages", {{"menubackground", {{800, 600}, Qt::darkBlue}},
                                                               {"demo_bg", {{1000, 740}, Qt::darkGreen}}});
        writePictureStore(mData.path() + "/odbs/_VXDefault", {{"button_lg", {{100, 24}, Qt::red}}});
        writePictureStore(mData.path() + "/odbs/cards", {{"small_card0", {{8, 8}, Qt::yellow}},
                                                         {"small_card1", {{8, 8}, Qt::yellow}},
                                                         {"small_card2", {{8, 8}, Qt::yellow}}});
    }
    void TearDown() override
    {
        mClient.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"small_card0", "small_card1", "small_card2"})
            HVMimeSourceFactory::setPixmap(name, QPixmap());
        mProcess.restore(mData.path());
    }

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
    HVEventSink mSink;
    StartedProcessState mProcess;
    std::unique_ptr<StartedClient> mClient;
};

TEST_F(StartClientTest, TheMenuWaitsForThePreloadAndExitLeadsToTheEndOfTheLoop)
{
    mClient = startClient(QString::fromStdString(mData.path()));
    VXMainWindow& window = mClient->mainWindow();
    EXPECT_EQ(sMainWindow, &window);
    EXPECT_EQ(window.objectName(), "mainWindow");
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(qobject_cast<VXSoundService*>(HVSoundService::instance()), nullptr);
    auto* menu = qobject_cast<VXMenuScreen*>(window.currentScreen());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuButtonsEnabled(*menu), std::vector<bool>(6, false));

    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isDataReady(); }));
    EXPECT_EQ(menuButtonsEnabled(*menu), std::vector<bool>({false, false, false, true, false, true}));
    EXPECT_EQ(HVMimeSourceFactory::pixmap("small_card2").size(), QSize(8, 8));

    QTest::mouseClick(menu->findChild<HVPushButton*>("exitButton"), Qt::LeftButton);
    auto* exit = qobject_cast<VXExitScreen*>(window.currentScreen());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->objectName(), "exitScreen");

    // The exit screen's Exit ends the loop with 0; a loop still running after
    // ten seconds ends with 1. That guard goes with the test: fired later, its
    // exit would end every event loop that the next tests' dialogs and menus
    // run until the application's loop ran again.
    QTimer::singleShot(0, exit, [exit] { QTest::mouseClick(exit->findChild<HVPushButton*>("exitButton"), Qt::LeftButton); });
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stillRunning.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
}

} // namespace
