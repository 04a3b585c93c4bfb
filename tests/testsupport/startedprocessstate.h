#pragma once

#include "common/all/picturecheck.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/networkservice.h"
#include "common/synchronization/synchronizationservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QPixmapCache>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <string>

// What starting the client changes of the test's process: kept when a test
// begins (the test's own event sink put in place) and put back when it ends,
// with the services the start-up made destroyed and the data directory's
// plugins forgotten.
class StartedProcessState
{
public:
    void keep(HVEventSink* sink)
    {
        mFormerStyle = QApplication::style()->name();
        mFormerFont = QApplication::font();
        mFormerSink = sEventSink;
        sEventSink = sink;
    }
    void restore(const std::string& dataPath)
    {
        QApplication::setStyle(QStyleFactory::create(mFormerStyle));
        QApplication::setFont(mFormerFont);
        QCoreApplication::removeLibraryPath(QString::fromStdString(dataPath) + "/plugins/");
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

private:
    QString mFormerStyle;
    QFont mFormerFont;
    HVEventSink* mFormerSink = nullptr;
};
