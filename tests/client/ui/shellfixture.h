#pragma once

#include "client/kernel/vxstyle.h"
#include "client/ui/vxmainwindow.h"
#include "common/all/datadirectory.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/networkcommand.h"
#include "common/networking/networkservice.h"
#include "common/synchronization/synchronizationservice.h"
#include "common/ui/hvscreen.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QDir>
#include <QPixmapCache>
#include <QPointer>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shellskin {
inline const QColor kMenuPicture(20, 40, 160);
inline const QColor kExitPicture(40, 140, 40);
inline const QColor kButton(200, 30, 30);
inline const QColor kLogo(230, 200, 20);
} // namespace shellskin

// The grab's pixel as an opaque colour.
inline QColor shellPixel(const QImage& image, const QPoint& point)
{
    return QColor(image.pixel(point)).toRgb();
}

// Counts what the navigator does to it.
class WatchedScreen : public HVScreen
{
public:
    using HVScreen::HVScreen;
    void leaveScreen() override { ++left; }
    int left = 0;
};

// The game's style and window (as sMainWindow) over a fresh event sink, in a temporary
// data directory with the pictures of the menu and exit screens; the
// commands that reach the network service kept.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        using namespace shellskin;
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
        writePictureStore(mData.path() + "/odbs/_VXDefault", {{"button_lg", {{100, 24}, kButton}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));
        mStyle = std::make_unique<VXStyle>();
        mFormerSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<VXMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        setTestNetworkDefaults();
        // The client application hands its commands on to the network
        // service.
        NetworkService::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }
    void TearDown() override
    {
        mWindow.reset();
        flushDeletes();
        sMainWindow = mFormerWindow;
        mSink.reset();
        sEventSink = mFormerSink;
        delete SynchronizationService::instance();
        delete ClientApplication::existingInstance();
        NetworkService::release();
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->deleteLater();
        flushDeletes();
        mStyle.reset();
        // A button's click sound starts the sound service.
        HVSoundService::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    // The pictures of kind 0, in the store "demoimages".
    void addPictures(const std::map<std::string, SolidPicture>& pictures)
    {
        writePictureStore(mData.path() + "/odbs/demoimages", pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
    }
    WatchedScreen* showWatchedScreen()
    {
        auto* screen = new WatchedScreen(mWindow.get(), "watched");
        mWindow->setInitialScreen(screen);
        return screen;
    }
    static void deliver(DisplayAction& action)
    {
        HVDisplayActionEvent event(&action);
        QCoreApplication::sendEvent(sEventSink, &event);
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The text engine on the bundled font store; the test's data directory
    // stays where it was.
    static void startBundledFonts()
    {
        const std::string data = getDataDirectory().value_or("");
        setDataDirectory(VEXHALL_BUNDLED_STORES);
        HVTextEngine::instance()->initialize();
        setDataDirectory(data);
    }

    std::vector<std::string> sentClassNames() const
    {
        std::vector<std::string> names;
        for (const auto& command : mSent)
            names.push_back(command->getClassName());
        return names;
    }

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
    std::unique_ptr<VXStyle> mStyle;
    HVEventSink* mFormerSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<VXMainWindow> mWindow;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
