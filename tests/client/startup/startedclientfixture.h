#pragma once

#include "client/startup/startedclient.h"
#include "common/all/picturecheck.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/networkservice.h"
#include "common/synchronization/synchronizationservice.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/qtapplication.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A copy of the bundled data directory for the client to be started on
// (startClient on mData's path), with the start-up's registrations and the
// client's event sink; what the start-up changes of the process is put back
// afterwards.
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
        mFormerStyle = QApplication::style()->name();
        mFormerFont = QApplication::font();
        mFormerSink = sEventSink;
        sEventSink = &mSink;
        for (const char* part : {"data", "odbs"})
            ASSERT_TRUE(copyBundledDirectory(VEXHALL_BUNDLED_STORES, mData.path(), part)) << part;
    }
    void TearDown() override
    {
        mClient.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::setStyle(QStyleFactory::create(mFormerStyle));
        QApplication::setFont(mFormerFont);
        QCoreApplication::removeLibraryPath(QString::fromStdString(mData.path()) + "/plugins/");
        setPictureCheck(PictureCheck());
        sEventSink = mFormerSink;
        delete SynchronizationService::instance();
        delete ClientApplication::existingInstance();
        NetworkService::release();
        HVSoundService::deleteInstance();
        HVTextEngine::deleteInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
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

    TemporarySettings mSettings;
    TemporaryDataDirectory mData;
    HVEventSink mSink;
    HVEventSink* mFormerSink = nullptr;
    QString mFormerStyle;
    QFont mFormerFont;
    std::unique_ptr<StartedClient> mClient;
};
