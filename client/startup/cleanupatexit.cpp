/*
 * Takes the process-wide services down one by one and uninstalls the crash reporter last, so crash
 * reporting stays in place while the services are being deleted.
 */
#include "client/startup/cleanupatexit.h"

#include "common/all/crashreporting.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvtextengine.h"

void cleanUpAtExit()
{
    HVSettings::deleteInstance();
    HVPixmapFactory::deleteInstance();
    HVTextEngine::deleteInstance();
    HVLaunchService::deleteInstance();
    HVSoundService::deleteInstance();
    uninstallCrashReporter();
}
