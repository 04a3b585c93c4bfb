#pragma once

#include "client/startup/startedclient.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtextengine.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/qtapplication.h"
#include "testsupport/startedprocessstate.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A copy of the bundled data directory for the client to be started on
// (startClient on mData's path), with the start-up's registrations, the
// client's event sink and its event loop, which hands a match's display
// actions on to the screens; what the start-up and a match change of the
// process is put back afterwards.
class StartedClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        setTestNetworkDefaults();
        // The start-up's registrations, as the client's main makes them.
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        mProcess.keep(&mSink);
        mLoop = std::make_unique<HVEventLoop>(nullptr, nullptr, &mSink);
        QObject::connect(&mPump, &QTimer::timeout, [this] { mLoop->pumpDisplayActions(); });
        mPump.start(2);
        for (const char* part : {"data", "odbs"})
            ASSERT_TRUE(copyBundledDirectory(VEXHALL_BUNDLED_STORES, mData.path(), part)) << part;
    }
    void TearDown() override
    {
        stopClient();
        mPump.stop();
        mLoop.reset();
        mProcess.restore(mData.path());
    }

    // The client closed and its match gone: the game screen's data source
    // stops and deletes the match. Once more does nothing.
    void stopClient()
    {
        mClient.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        VXMainController::stopRunningController();
        ClientApplication::instance()->clearDisplayActions();
        Game::setCurrentGame(nullptr);
    }

    // The pictures, sounds and fonts asked for so far that the bundled
    // content does not hold.
    static std::vector<std::string> missingContent()
    {
        std::vector<std::string> missing;
        for (const auto& [name, kind] : HVPixmapFactory::instance()->missingNames())
            missing.push_back("picture " + name.toStdString() + " of kind " + std::to_string(kind));
        for (const QString& name : HVSoundService::instance()->missingSounds())
            missing.push_back("sound " + name.toStdString());
        for (const int font : HVTextEngine::instance()->missingFonts())
            missing.push_back("font " + std::to_string(font));
        return missing;
    }

    // The widget's place on the screen as the X server shows it, with
    // whatever stands in front of it.
    static QImage screenGrab(const QWidget& widget)
    {
        const QRect place(widget.mapToGlobal(QPoint(0, 0)), widget.size());
        return widget.screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
    }

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
    HVEventSink mSink;
    StartedProcessState mProcess;
    std::unique_ptr<HVEventLoop> mLoop;
    QTimer mPump;
    std::unique_ptr<StartedClient> mClient;
};
